// Spin box, combo box, scroll bar and slider.
// Until the look draws an element itself, Qt's common style draws it.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

void ModernShadow::drawSpinBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_SpinBox, option, painter, widget);
}

void ModernShadow::drawComboBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                              const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_ComboBox, option, painter, widget);
}

void ModernShadow::drawScrollBarComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                               const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_ScrollBar, option, painter, widget);
}

void ModernShadow::drawSliderComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                            const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_Slider, option, painter, widget);
}

} // namespace Bramo::Style
