// The one rule by which the style turns 96-dpi lengths into pixels at its UI scale.
#pragma once

namespace Bramo::Style {

// The value times the scale, truncated toward zero, as every scaled length of the look is.
constexpr int scaled(double value, double scale)
{
    return static_cast<int>(value * scale);
}

} // namespace Bramo::Style
