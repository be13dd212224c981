// The halo behind the text of a hovered text-only tool button.
#pragma once

class QColor;
class QImage;

namespace Bramo::Style {

// `color` around every pixel of `text` whose alpha is above 20: strongest
// (alpha 128) at half of radius + 1 from the nearest such pixel, gone at
// radius + 1, and clear on the text itself.
QImage toolButtonGlow(const QImage& text, int radius, const QColor& color);

} // namespace Bramo::Style
