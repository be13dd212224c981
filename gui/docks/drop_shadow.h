// The soft shadow below and right of floating panels and popups.
#pragma once

class QPainter;
class QRect;

namespace Bramo::GUI {

// Paints a band `width` wide outside the right and bottom edges of `rect`,
// black at `opacity` next to the edge fading to nothing, with corners of
// `radius`.
void drawDropShadow(QPainter* painter, const QRect& rect, int width, int radius, double opacity);

} // namespace Bramo::GUI
