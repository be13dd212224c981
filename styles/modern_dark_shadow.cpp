/*
 * Dark variant of ModernShadow: holds a reference on the dark style bundle for its whole lifetime
 * and answers palette queries from the look's own palettes.
 */
#include "styles/modern_dark_shadow.h"

#include "styles/style_bundle.h"

namespace Bramo::Style {

ModernDarkShadow::ModernDarkShadow()
{
    darkStyleBundle().acquire();
    becomeLook(QStringLiteral("ModernDarkShadow"));
}

ModernDarkShadow::~ModernDarkShadow()
{
    darkStyleBundle().release();
}

QPalette ModernDarkShadow::standardPalette() const
{
    return lookStandardPalette();
}

const ExtendedPalette* ModernDarkShadow::extendedPalette() const
{
    return lookExtendedPalette();
}

} // namespace Bramo::Style
