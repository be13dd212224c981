/*
 * A QStyle that forwards each drawing, geometry, metric, hint and icon call to a Fusion style it
 * holds, so that subclasses override only what they change. The one behaviour of its own is the
 * slider hint, which makes a left click jump to the clicked value. The standard palette is copied
 * from Fusion on first use and kept. extendedPalette() returns whatever extended palette is
 * cached, or null when none is.
 */
#include "styles/base_style.h"

#include <QStyleFactory>

namespace Bramo::Style {

// The wrapped Fusion style is created once per BaseStyle, and every forwarding method below goes
// through it.
BaseStyle::BaseStyle() : baseStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

BaseStyle::~BaseStyle() = default;

void BaseStyle::drawItemText(QPainter* painter, const QRect& rect, int alignment,
                             const QPalette& palette, bool enabled, const QString& text,
                             QPalette::ColorRole textRole) const
{
    // Forwarded as is, so text placement matches Fusion's.
    baseStyle->drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
}

QPalette BaseStyle::standardPalette() const
{
    // Built on the first call and reused, so each later call returns a copy of the cached palette
    // without asking Fusion again.
    if (!standardPaletteCache)
        standardPaletteCache = std::make_unique<QPalette>(baseStyle->standardPalette());
    return *standardPaletteCache;
}

void BaseStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    // The widget is passed along so Fusion can still adapt its drawing to each widget.
    baseStyle->drawPrimitive(element, option, painter, widget);
}

void BaseStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    baseStyle->drawControl(element, option, painter, widget);
}

void BaseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const
{
    baseStyle->drawComplexControl(control, option, painter, widget);
}

QStyle::SubControl BaseStyle::hitTestComplexControl(ComplexControl control,
                                                    const QStyleOptionComplex* option,
                                                    const QPoint& position,
                                                    const QWidget* widget) const
{
    // Hit testing and subControlRect both come from Fusion, so what is clicked matches what is
    // drawn.
    return baseStyle->hitTestComplexControl(control, option, position, widget);
}

QRect BaseStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl subControl, const QWidget* widget) const
{
    return baseStyle->subControlRect(control, option, subControl, widget);
}

int BaseStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const
{
    // Sizes come from Fusion unchanged, keeping layouts as Fusion sets them.
    return baseStyle->pixelMetric(metric, option, widget);
}

int BaseStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // A left click on a slider's groove jumps straight to the clicked value.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    // Every hint except the slider one keeps Fusion's answer, including any data it puts into
    // returnData.
    return baseStyle->styleHint(hint, option, widget, returnData);
}

QIcon BaseStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                              const QWidget* widget) const
{
    return baseStyle->standardIcon(standardIcon, option, widget);
}

const ExtendedPalette* BaseStyle::extendedPalette() const
{
    // Hands out the cached object's address without giving up ownership, and gives null while the
    // cache holds nothing.
    return extendedPaletteCache.get();
}

} // namespace Bramo::Style
