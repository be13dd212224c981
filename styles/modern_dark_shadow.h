// The dark look of the modern style: its palettes and pictures come from the
// bundle ":/Styles/ModernDarkShadow/".
#pragma once

#include "styles/modern_shadow.h"

namespace Bramo::Style {

class ModernDarkShadow : public ModernShadow
{
    Q_OBJECT

public:
    ModernDarkShadow();
    ~ModernDarkShadow() override;

    QPalette standardPalette() const override;
    const ExtendedPalette* extendedPalette() const override;
};

} // namespace Bramo::Style
