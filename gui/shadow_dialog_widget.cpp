/*
 * Paints a blurred drop shadow for a frameless dialog in a separate window that takes no input.
 * The contents margins reserve room for the blur around the dialog, with more room on the right
 * and bottom, where the shadow is offset. On the first paint after a resize or style change, the
 * dialog's rounded shape is drawn as a translucent mask, blurred in place and cached as a pixmap.
 * Every paint then draws that pixmap and the style's rounded outline. Nothing is painted while no
 * dialog is set.
 */
#include "gui/shadow_dialog_widget.h"

#include "gui/file_options_dialog.h"
#include "gui/gaussian_blur.h"
#include "gui/rounded_region.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

namespace Bramo::GUI {

namespace {

// The style's rounded outline around a dialog's place in its shadow window.
const auto PE_RoundedOutline = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 6);

} // namespace

ShadowDialogWidget::ShadowDialogWidget(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                          | Qt::NoDropShadowWindowHint)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("JustShadow"));
    // With width 4 and offset 3, the margins are 4 on the top and left and 10 on the right and
    // bottom.
    const int near = shadowWidth - shadowOffset + 3;
    const int far = shadowWidth + shadowOffset + 3;
    setContentsMargins(near, near, far, far);
}

QImage ShadowDialogWidget::shadowMask(const QRegion& shape, const QSize& windowSize,
                                      const QPoint& shapeOffset)
{
    // Alpha8 stores one byte per pixel, so a width padded to a multiple of 4 gives rows with no
    // padding bytes; for example, width 101 becomes 104.
    QImage image((windowSize.width() + 3) / 4 * 4, windowSize.height(), QImage::Format_Alpha8);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QRect& rect : shape) {
        if (rect.isValid())
            painter.fillRect(rect.translated(shapeOffset), QColor(0, 0, 0, 96));
    }
    return image;
}

void ShadowDialogWidget::paintEvent(QPaintEvent*)
{
    if (!dialog)
        return;
    if (cache.isNull()) {
        QRegion shape = Bramo::Style::roundedRegion(QRect(QPoint(0, 0), dialog->size()));
        // The dialog's mask and child areas are used only when the rounded region is empty, which
        // happens for an invalid dialog size.
        if (shape.isEmpty())
            shape = dialog->mask() | dialog->childrenRegion();
        const QMargins margins = contentsMargins();
        // The shape is placed at the margin plus the offset, so the blurred shadow sits shifted
        // right and down.
        QImage image = shadowMask(shape, size(),
                                  QPoint(margins.left() + shadowOffset, margins.top() + shadowOffset));
        recursiveGaussianBlur(image.bits(), image.width(), image.height(), shadowWidth);
        cache = QPixmap::fromImage(image);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache);

    QStyleOptionGraphicsItem option;
    option.initFrom(this);
    option.palette = dialog->palette();
    option.exposedRect = QRectF(0, 0, dialog->width(), dialog->height());
    style()->drawPrimitive(PE_RoundedOutline, &option, &painter, this);
}

void ShadowDialogWidget::resizeEvent(QResizeEvent* event)
{
    cache = QPixmap();
    QWidget::resizeEvent(event);
}

void ShadowDialogWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        cache = QPixmap();
    QWidget::changeEvent(event);
}

} // namespace Bramo::GUI
