/*
 * Holds the light style bundle for the object's whole lifetime, acquiring it in the constructor
 * and releasing it in the destructor, and answers both palettes from the look it becomes.
 */
#include "styles/modern_light_shadow.h"

#include "styles/style_bundle.h"

namespace Bramo::Style {

ModernLightShadow::ModernLightShadow()
{
    lightStyleBundle().acquire();
    becomeLook(QStringLiteral("ModernLightShadow"));
}

ModernLightShadow::~ModernLightShadow()
{
    lightStyleBundle().release();
}

QPalette ModernLightShadow::standardPalette() const
{
    return lookStandardPalette();
}

const ExtendedPalette* ModernLightShadow::extendedPalette() const
{
    return lookExtendedPalette();
}

} // namespace Bramo::Style
