// Frames and panels.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

void ModernShadow::drawFramePrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_Frame, option, painter, widget);
}

void ModernShadow::drawOmittedPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

void ModernShadow::drawFrameDockWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameDockWidget, option, painter, widget);
}

void ModernShadow::drawFrameGroupBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameGroupBox, option, painter, widget);
}

void ModernShadow::drawFrameLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameLineEdit, option, painter, widget);
}

void ModernShadow::drawFrameMenuPrimitive(PrimitiveElement element, const QStyleOption* option,
                                          QPainter* painter, const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

void ModernShadow::drawFrameTabWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameTabWidget, option, painter, widget);
}

void ModernShadow::drawFrameWindowPrimitive(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameWindow, option, painter, widget);
}

void ModernShadow::drawFrameTabBarBasePrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_FrameTabBarBase, option, painter, widget);
}

void ModernShadow::drawPanelButtonCommandPrimitive(const QStyleOption* option, QPainter* painter,
                                                   const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_PanelButtonCommand, option, painter, widget);
}

void ModernShadow::drawPanelLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_PanelLineEdit, option, painter, widget);
}

void ModernShadow::drawPanelStatusBarPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(PE_PanelStatusBar, option, painter, widget);
}

} // namespace Bramo::Style
