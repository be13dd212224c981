/*
 * Maps look names to new style objects and picks a default look from the product name. Only the
 * three modern looks count as known. "BramoOldStyle" still builds the base style, and any other
 * name builds the default. Whether the modern look is active depends on both a current modern
 * style and the product id being in a fixed list.
 */
#include "styles/style_factory.h"

#include "runtime/product_identity.h"
#include "styles/base_style.h"
#include "styles/modern_dark_shadow.h"
#include "styles/modern_light_shadow.h"
#include "styles/modern_mid_shadow.h"

#include <algorithm>

namespace Bramo::Style {

namespace {

// Products of the maker that use the modern frameless look.
constexpr int modernStyleProducts[] = {-1};

} // namespace

QStringList styleNames()
{
    return {QStringLiteral("ModernDarkShadow"), QStringLiteral("ModernLightShadow"),
            QStringLiteral("ModernMidShadow")};
}

QString defaultStyleName()
{
    // Any product name containing "Video" defaults to the light look, and every other name
    // defaults to the dark one.
    return productName().contains(QLatin1String("Video")) ? QStringLiteral("ModernLightShadow")
                                                          : QStringLiteral("ModernDarkShadow");
}

bool isKnownStyleName(const QString& name)
{
    // An empty name is rejected before the search, and the comparison is case-sensitive.
    return !name.isEmpty() && styleNames().contains(name);
}

QString resolveStyleName(const QString& name)
{
    return isKnownStyleName(name) ? name : defaultStyleName();
}

QStyle* createStyle(const QString& name)
{
    if (name == QLatin1String("ModernDarkShadow"))
        return new ModernDarkShadow;
    if (name == QLatin1String("ModernLightShadow"))
        return new ModernLightShadow;
    if (name == QLatin1String("ModernMidShadow"))
        return new ModernMidShadow;
    // This name is not in styleNames, so resolveStyleName would replace it with the default.
    if (name == QLatin1String("BramoOldStyle"))
        return new BaseStyle;
    // The default is always one of the names handled above, so this recursion ends after one step.
    return createStyle(defaultStyleName());
}

bool productUsesModernStyle()
{
    // Only an exact match of productId() against an entry in the list counts.
    return std::find(std::begin(modernStyleProducts), std::end(modernStyleProducts), productId())
           != std::end(modernStyleProducts);
}

bool isModernStyleActive()
{
    return currentModernStyle() && productUsesModernStyle();
}

} // namespace Bramo::Style
