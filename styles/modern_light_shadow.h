// The light look of the modern style: its palettes and pictures come from the
// bundle ":/Styles/ModernLightShadow/".
#pragma once

#include "styles/modern_shadow.h"

namespace Bramo::Style {

class ModernLightShadow : public ModernShadow
{
    Q_OBJECT

public:
    ModernLightShadow();
    ~ModernLightShadow() override;

    QPalette standardPalette() const override;
    const ExtendedPalette* extendedPalette() const override;
};

} // namespace Bramo::Style
