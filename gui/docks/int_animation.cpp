/*
 * Converts each interpolated variant value to an int and emits it.
 */
#include "gui/docks/int_animation.h"

namespace Bramo::GUI {

void IntAnimation::updateCurrentValue(const QVariant& value)
{
    emit valueChanged(value.toInt());
}

} // namespace Bramo::GUI
