// The framework's own control elements.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

#include "styles/style_options.h"

namespace Bramo::Style {

void ModernShadow::drawDockPanelBackgroundControl(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_DockPanelBackground), option, painter, widget);
}

void ModernShadow::drawPopupPanelControl(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_PopupPanel), option, painter, widget);
}

void ModernShadow::drawColorButtonControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_ColorButton), option, painter, widget);
}

void ModernShadow::drawSegmentButtonControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_SegmentButton), option, painter, widget);
}

void ModernShadow::drawColorSwatchControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_ColorSwatch), option, painter, widget);
}

void ModernShadow::drawSwatchMarkerControl(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    QCommonStyle::drawControl(ControlElement(CE_SwatchMarker), option, painter, widget);
}

} // namespace Bramo::Style
