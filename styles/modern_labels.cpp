// Button labels, menus, headers, combo labels, items, shaped frames and splitters.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

void ModernShadow::drawPushButtonLabelControl(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_PushButtonLabel, option, painter, widget);
}

void ModernShadow::drawMenuItemControl(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_MenuItem, option, painter, widget);
}

void ModernShadow::drawMenuBarItemControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_MenuBarItem, option, painter, widget);
}

void ModernShadow::drawHeaderSectionControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_HeaderSection, option, painter, widget);
}

void ModernShadow::drawHeaderLabelControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_HeaderLabel, option, painter, widget);
}

void ModernShadow::drawSplitterControl(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_Splitter, option, painter, widget);
}

void ModernShadow::drawComboBoxLabelControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ComboBoxLabel, option, painter, widget);
}

void ModernShadow::drawItemViewItemControl(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ItemViewItem, option, painter, widget);
}

void ModernShadow::drawShapedFrameControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ShapedFrame, option, painter, widget);
}

} // namespace Bramo::Style
