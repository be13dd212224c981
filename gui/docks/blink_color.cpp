/*
 * Drives a ColorAnimation from base through flash at its midpoint and back to base, relaying each
 * colour and the end.
 */
#include "gui/docks/blink_color.h"

#include "gui/docks/color_animation.h"

namespace Bramo::GUI {

BlinkColor::BlinkColor(const QColor& base, const QColor& flash, QObject* parent, int times,
                       int periodMs)
    : QObject(parent)
    , animation(new ColorAnimation(this))
{
    animation->setDuration(periodMs);
    // Each loop lasts periodMs, so the defaults flash three times over 1.5 seconds.
    animation->setLoopCount(times);
    animation->setStartValue(base);
    animation->setKeyValueAt(0.5, flash);
    animation->setEndValue(base);
    connect(animation, qOverload<QColor>(&ColorAnimation::valueChanged), this,
            &BlinkColor::valueChanged);
    connect(animation, &ColorAnimation::finished, this, &BlinkColor::finished);
}

void BlinkColor::start()
{
    animation->start();
}

} // namespace Bramo::GUI
