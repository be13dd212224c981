// Arrows, branches, check boxes, radios, menu checks, handles and drop marks.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

void ModernShadow::drawIndicatorArrowPrimitive(PrimitiveElement element, const QStyleOption* option,
                                               QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

void ModernShadow::drawIndicatorBranchPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorBranch, option, painter, widget);
}

void ModernShadow::drawIndicatorCheckBoxPrimitive(PrimitiveElement element,
                                                  const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

void ModernShadow::drawIndicatorHeaderArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                                     const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorHeaderArrow, option, painter, widget);
}

void ModernShadow::drawIndicatorMenuCheckMarkPrimitive(const QStyleOption* option,
                                                       QPainter* painter,
                                                       const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorMenuCheckMark, option, painter, widget);
}

void ModernShadow::drawIndicatorRadioButtonPrimitive(const QStyleOption* option, QPainter* painter,
                                                     const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorRadioButton, option, painter, widget);
}

void ModernShadow::drawIndicatorToolBarHandlePrimitive(const QStyleOption* option,
                                                       QPainter* painter,
                                                       const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorToolBarHandle, option, painter, widget);
}

void ModernShadow::drawIndicatorToolBarSeparatorPrimitive(const QStyleOption* option,
                                                          QPainter* painter,
                                                          const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorToolBarSeparator, option, painter, widget);
}

void ModernShadow::drawIndicatorItemViewItemDropPrimitive(const QStyleOption* option,
                                                          QPainter* painter,
                                                          const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_IndicatorItemViewItemDrop, option, painter, widget);
}

void ModernShadow::drawPanelItemViewRowPrimitive(const QStyleOption* option, QPainter* painter,
                                                 const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_PanelItemViewRow, option, painter, widget);
}

} // namespace Bramo::Style
