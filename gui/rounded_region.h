// The rounded shape of the frameless windows as a region: the shadow is made
// from it, and it is the window mask where no compositor blends the corners.
#pragma once

#include <QRect>
#include <QRegion>

namespace Bramo::Style {

// Corner radii 8 times the UI scale; empty for an invalid rectangle.
QRegion roundedRegion(const QRect& rect);
QRegion roundedRegion(const QRect& rect, double scale);

} // namespace Bramo::Style
