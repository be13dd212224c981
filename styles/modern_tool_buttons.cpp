// Tool buttons and their primitives.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

#include "styles/style_options.h"

namespace Bramo::Style {

void ModernShadow::drawToolButtonComplexControl(const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_ToolButton, option, painter, widget);
}

void ModernShadow::drawPanelButtonToolPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_PanelButtonTool, option, painter, widget);
}

void ModernShadow::drawIndicatorButtonDropDownPrimitive(const QStyleOption* option,
                                                        QPainter* painter,
                                                        const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorButtonDropDown, option, painter, widget);
}

void ModernShadow::drawToolButtonOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_ToolButtonOutline), option, painter, widget);
}

void ModernShadow::drawToolButtonFillPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_ToolButtonFill), option, painter, widget);
}

void ModernShadow::drawToolButtonMenuArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                                    const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PrimitiveElement(PE_ToolButtonMenuArrow), option, painter, widget);
}

} // namespace Bramo::Style
