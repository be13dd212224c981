/*
 * Paints a floating dock's background: a drop shadow along the right and bottom, a rounded
 * outlined panel over it, and a grip centred in the dock's top margin. The widget ignores the
 * mouse.
 */
#include "gui/docks/shadow_widget.h"

#include "gui/docks/drop_shadow.h"
#include "gui/ui_scale.h"
#include "styles/style_drawing.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace Bramo::GUI {

ShadowWidget::ShadowWidget(QWidget* parent)
    : QWidget(parent)
{
    // Presses pass through to the dock beneath, where dragging is handled.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int ShadowWidget::shadowWidth()
{
    return qRound(4 * Style::currentScale());
}

void ShadowWidget::paintEvent(QPaintEvent*)
{
    const int band = shadowWidth();
    const int radius = qRound(6 * Style::currentScale());
    // The panel leaves a shadowWidth band free at the right and bottom for the shadow.
    const QRect panel(0, 0, width() - band, height() - band);
    QPainter painter(this);
    drawDropShadow(&painter, panel, band, radius, 0.3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(palette().color(QPalette::Window));
    // A half-pixel inset puts the antialiased one-pixel outline on whole pixels.
    painter.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The grip in the parent's top margin, where a drag starts.
    if (QWidget* dock = parentWidget()) {
        const int strip = dock->contentsMargins().top();
        // The grip's length is at most a third of the panel and at most 60 scaled units.
        const int length = std::min(panel.width() / 3, qRound(60 * Style::currentScale()));
        QStyleOption option;
        option.initFrom(this);
        Style::drawHandleGrip(&painter, &option,
                              QRect(panel.center().x() - length / 2, strip / 2 - 2, length, strip),
                              Qt::Vertical, this);
    }
}

} // namespace Bramo::GUI
