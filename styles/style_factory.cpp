#include "styles/style_factory.h"

#include "runtime/product_identity.h"

#include <QStyleFactory>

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
    return productName().contains(QLatin1String("Video")) ? QStringLiteral("ModernLightShadow")
                                                          : QStringLiteral("ModernDarkShadow");
}

bool isKnownStyleName(const QString& name)
{
    return !name.isEmpty() && styleNames().contains(name);
}

QString resolveStyleName(const QString& name)
{
    return isKnownStyleName(name) ? name : defaultStyleName();
}

QStyle* createStyle(const QString& name)
{
    Q_UNUSED(name);
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

bool productUsesModernStyle()
{
    return std::find(std::begin(modernStyleProducts), std::end(modernStyleProducts), productId())
           != std::end(modernStyleProducts);
}

bool isModernStyleActive()
{
    return false;
}

} // namespace Bramo::Style
