// Geometry and cache keys of the modern look's indicators, as plain functions
// (defined in modern_indicators.cpp).
#pragma once

#include <QColor>
#include <QPolygon>
#include <QString>
#include <QStyle>

namespace Bramo::Style {

// The arrow's triangle inside its square image of side `size` rounded down to
// even, already moved to the image's middle. `toolForm`: the down arrow of tool
// buttons, a right-angled triangle in the lower-right corner.
QPolygon arrowTriangle(QStyle::PrimitiveElement element, int size, bool toolForm);

// The pixmap-cache key of an arrow picture. It holds everything the pixels
// depend on: besides the look, state, element, size, palette and form, the two
// colours actually used (they also come from the palette's current group, which
// the palette's key does not cover) and the UI scale.
QString arrowCacheKey(const char* className, QStyle::State state,
                      QStyle::PrimitiveElement element, int size, qint64 paletteKey,
                      bool toolForm, const QColor& fill, const QColor& shadow, double scale);

} // namespace Bramo::Style
