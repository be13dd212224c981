/*
 * Renders widgets and single style elements into images for pixel tests, then reports which
 * expected pixels differ. installLook puts a look in place the way the style switch does. The
 * renderWidget overloads lay a widget out off screen and grab it. The element renderers all go
 * through renderImage, painting onto a transparent image whose size comes from the option's
 * rectangle.
 */
#include "tests/support/style_rendering.h"

#include "gui/widget_scaling.h"
#include "styles/modern_shadow.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStringList>
#include <QStyleOption>
#include <QWidget>

namespace TestSupport {

void installLook(Bramo::Style::ModernShadow* look, double scale)
{
    look->setScale(scale);
    QApplication::setPalette(look->standardPalette());
    // Without this, pixmaps cached under the previous look or scale would be drawn again.
    QPixmapCache::clear();
    QApplication::setStyle(look);
    Bramo::Style::scaleApplicationFont(qApp);
}

QImage renderWidget(QWidget& widget, const QSize& size)
{
    Bramo::Style::scaleWidgetToStyle(&widget, true);
    // Polishing first lets the style apply its settings, so the size hint read below reflects
    // them.
    widget.ensurePolished();
    // With no size given, a hint of 80x20 and a minimum of 100x10 give 100x20.
    widget.resize(size.isValid() ? size : widget.sizeHint().expandedTo(widget.minimumSize()));
    // Layouts settle on show; the widget never reaches a screen.
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    widget.hide();
    return image;
}

QImage renderWidget(QWidget& widget, Bramo::Style::ModernShadow* look, double scale,
                    const QSize& size)
{
    installLook(look, scale);
    return renderWidget(widget, size);
}

QImage renderImage(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

namespace {

QSize imageSize(const QStyleOption& option)
{
    // right()+1 equals x+width, so the image also covers the rectangle's offset: a 40x20 rect at
    // (5,5) gives a 45x25 image. An empty rect still yields a 1x1 image.
    return QSize(option.rect.right() + 1, option.rect.bottom() + 1).expandedTo(QSize(1, 1));
}

} // namespace

QImage renderPrimitive(const QStyle& style, QStyle::PrimitiveElement element,
                       const QStyleOption& option, const QWidget* widget)
{
    return renderImage(imageSize(option), [&](QPainter& painter) {
        style.drawPrimitive(element, &option, &painter, widget);
    });
}

QImage renderControl(const QStyle& style, QStyle::ControlElement element,
                     const QStyleOption& option, const QWidget* widget)
{
    return renderImage(imageSize(option), [&](QPainter& painter) {
        style.drawControl(element, &option, &painter, widget);
    });
}

QImage renderComplexControl(const QStyle& style, QStyle::ComplexControl control,
                            const QStyleOptionComplex& option, const QWidget* widget)
{
    return renderImage(imageSize(option), [&](QPainter& painter) {
        style.drawComplexControl(control, &option, &painter, widget);
    });
}

QString wrongPixels(const QImage& image, const KeyPixels& pixels)
{
    QStringList wrong;
    for (const KeyPixel& pixel : pixels) {
        const QColor want = pixel.color.isValid() ? pixel.color : QColor(Qt::transparent);
        const QColor got = image.pixelColor(pixel.at);
        // All four channels must match exactly, so a pixel one alpha step off counts as wrong. A
        // reported line reads like "(3, 4): #ff0a0a0a instead of #00000000".
        if (got.rgba() != want.rgba())
            wrong << QStringLiteral("(%1, %2): %3 instead of %4")
                         .arg(pixel.at.x())
                         .arg(pixel.at.y())
                         .arg(got.name(QColor::HexArgb), want.name(QColor::HexArgb));
    }
    return wrong.join('\n');
}

} // namespace TestSupport
