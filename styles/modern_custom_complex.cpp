// The framework's own complex controls and primitives.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

#include "styles/style_options.h"

namespace Bramo::Style {

void ModernShadow::drawIconToggleComplexControl(const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_IconToggle), option, painter, widget);
}

void ModernShadow::drawDockLayoutLinesComplexControl(const QStyleOptionComplex* option,
                                                     QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_DockLayoutLines), option, painter, widget);
}

void ModernShadow::drawDockAreaFrameComplexControl(const QStyleOptionComplex* option,
                                                   QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_DockAreaFrame), option, painter, widget);
}

void ModernShadow::drawRoundedGroupPanelComplexControl(const QStyleOptionComplex* option,
                                                       QPainter* painter,
                                                       const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_RoundedGroupPanel), option, painter, widget);
}

void ModernShadow::drawPanelHeaderComplexControl(const QStyleOptionComplex* option,
                                                 QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_PanelHeader), option, painter, widget);
}

void ModernShadow::drawColorPairSwatchComplexControl(ComplexControl control,
                                                     const QStyleOptionComplex* option,
                                                     QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(control, option, painter, widget);
}

void ModernShadow::drawColorBarSliderComplexControl(const QStyleOptionComplex* option,
                                                    QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_ColorBarSlider), option, painter, widget);
}

void ModernShadow::drawRangeSliderComplexControl(const QStyleOptionComplex* option,
                                                 QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(ComplexControl(CC_RangeSlider), option, painter, widget);
}

void ModernShadow::drawItemBaseFillPrimitive(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_ItemBaseFill), option, painter, widget);
}

void ModernShadow::drawRoundedBaseBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_RoundedBaseBox), option, painter, widget);
}

void ModernShadow::drawRoundedOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_RoundedOutline), option, painter, widget);
}

} // namespace Bramo::Style
