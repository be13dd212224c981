/*
 * Makes the mid-grey look: it acquires the shared mid style bundle when built, releases it when
 * destroyed, and returns that look's standard and extended palettes.
 */
#include "styles/modern_mid_shadow.h"

#include "styles/style_bundle.h"

namespace Bramo::Style {

ModernMidShadow::ModernMidShadow()
{
    midStyleBundle().acquire();
    becomeLook(QStringLiteral("ModernMidShadow"));
}

ModernMidShadow::~ModernMidShadow()
{
    midStyleBundle().release();
}

QPalette ModernMidShadow::standardPalette() const
{
    return lookStandardPalette();
}

const ExtendedPalette* ModernMidShadow::extendedPalette() const
{
    return lookExtendedPalette();
}

} // namespace Bramo::Style
