// The extended colour map of a look and the colour lookup with a fallback.
#pragma once

#include "styles/extended_color_role.h"

#include <QColor>

#include <map>

namespace Bramo::Style {

// Role number to ARGB; a role the map lacks has no colour.
using ExtendedPalette = std::map<int, QRgb>;

// The stored colour (alpha kept), else `fallback`; also when there is no map.
QColor paletteColor(const ExtendedPalette* palette, int role, const QColor& fallback);

// `paletteColor` of the current application style's extended palette when that
// style is one of the modern looks; otherwise `fallback`.
QColor extendedColor(int role, const QColor& fallback);

} // namespace Bramo::Style
