#include "gui/docks/color_animation.h"

namespace Bramo::GUI {

// Re-emits each interpolated value as a QColor.
void ColorAnimation::updateCurrentValue(const QVariant& value)
{
    emit valueChanged(value.value<QColor>());
}

} // namespace Bramo::GUI
