// Tabs, progress bars and the scroll-bar slider.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

void ModernShadow::drawTabBarTabControl(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_TabBarTab, option, painter, widget);
}

void ModernShadow::drawTabBarTabShapeControl(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_TabBarTabShape, option, painter, widget);
}

void ModernShadow::drawTabBarTabLabelControl(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_TabBarTabLabel, option, painter, widget);
}

void ModernShadow::drawProgressBarGrooveControl(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ProgressBarGroove, option, painter, widget);
}

void ModernShadow::drawProgressBarContentsControl(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ProgressBarContents, option, painter, widget);
}

void ModernShadow::drawProgressBarLabelControl(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ProgressBarLabel, option, painter, widget);
}

void ModernShadow::drawScrollBarLineControl(ControlElement element, const QStyleOption* option,
                                            QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawControl(element, option, painter, widget);
}

void ModernShadow::drawScrollBarSliderControl(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawControl(CE_ScrollBarSlider, option, painter, widget);
}

} // namespace Bramo::Style
