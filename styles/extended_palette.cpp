/*
 * Looks a role up in an extended colour map, or in the current modern style's map, and returns the
 * fallback whenever the map or the role is missing.
 */
#include "styles/extended_palette.h"

#include "styles/modern_shadow.h"

namespace Bramo::Style {

QColor paletteColor(const ExtendedPalette* palette, int role, const QColor& fallback)
{
    if (!palette)
        return fallback;
    const auto found = palette->find(role);
    return found == palette->end() ? fallback : QColor::fromRgba(found->second);
}

QColor extendedColor(int role, const QColor& fallback)
{
    const ModernShadow* style = currentModernStyle();
    return style ? paletteColor(style->extendedPalette(), role, fallback) : fallback;
}

} // namespace Bramo::Style
