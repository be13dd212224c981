// Pictures of widgets and style elements in a given look at a given UI scale.
#pragma once

#include <QColor>
#include <QImage>
#include <QMetaType>
#include <QPoint>
#include <QSize>
#include <QStyle>
#include <QVector>

#include <functional>

class QPainter;
class QStyleOption;
class QStyleOptionComplex;
class QWidget;

namespace Bramo::Style {
class ModernShadow;
}

namespace TestSupport {

// Makes `look` the application style at `scale` as the program's style switch
// does (palette, pixmap cache, application font), without bounding the scale by
// the screen. The application then owns the look and deletes the previous style.
void installLook(Bramo::Style::ModernShadow* look, double scale);

// The widget in the application style: scaled to the style's scale, laid out at
// its size hint unless `size` is given, and grabbed into an image.
QImage renderWidget(QWidget& widget, const QSize& size = QSize());
// installLook, then renderWidget.
QImage renderWidget(QWidget& widget, Bramo::Style::ModernShadow* look, double scale,
                    const QSize& size = QSize());

// An image of `size`, transparent, painted by `draw`.
QImage renderImage(const QSize& size, const std::function<void(QPainter&)>& draw);
// One element drawn by `style` with `option` (whose rectangle gives the image size).
QImage renderPrimitive(const QStyle& style, QStyle::PrimitiveElement element,
                       const QStyleOption& option, const QWidget* widget = nullptr);
QImage renderControl(const QStyle& style, QStyle::ControlElement element,
                     const QStyleOption& option, const QWidget* widget = nullptr);
QImage renderComplexControl(const QStyle& style, QStyle::ComplexControl control,
                            const QStyleOptionComplex& option, const QWidget* widget = nullptr);

// A pixel a drawing must give exactly; an invalid colour stands for transparent.
struct KeyPixel
{
    QPoint at;
    QColor color;
};
using KeyPixels = QVector<KeyPixel>;

// The key pixels that `image` gets wrong, one line each; empty when all match.
QString wrongPixels(const QImage& image, const KeyPixels& pixels);

} // namespace TestSupport

Q_DECLARE_METATYPE(TestSupport::KeyPixels)
