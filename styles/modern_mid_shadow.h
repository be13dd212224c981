// The mid-grey look of the modern style: its palettes and pictures come from the
// bundle ":/Styles/ModernMidShadow/".
#pragma once

#include "styles/modern_shadow.h"

namespace Bramo::Style {

class ModernMidShadow : public ModernShadow
{
    Q_OBJECT

public:
    ModernMidShadow();
    ~ModernMidShadow() override;

    QPalette standardPalette() const override;
    const ExtendedPalette* extendedPalette() const override;
};

} // namespace Bramo::Style
