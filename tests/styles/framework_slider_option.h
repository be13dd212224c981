// The framework's slider option with the fields of a plain one.
#pragma once

#include "styles/style_options.h"

#include <QBrush>
#include <QStyleOption>

inline Bramo::Style::StyleOptionSlider frameworkOptionFrom(
    const QStyleOptionSlider& plain, const QBrush& grooveBrush = QBrush(Qt::transparent))
{
    using Bramo::Style::StyleOptionSlider;
    StyleOptionSlider own;
    static_cast<QStyleOptionSlider&>(own) = plain;
    own.type = StyleOptionSlider::Type;
    own.version = StyleOptionSlider::Version;
    own.grooveBrush = grooveBrush;
    return own;
}
