/*
 * Fixed identity strings of the maker, plus a registry path and a logging category derived from
 * them and from the product's productName().
 */
#include "runtime/product_identity.h"

QString companyName()
{
    return QStringLiteral("BRAMO");
}

QString companyDomain()
{
    return QStringLiteral("bramo.com");
}

QString supportAddress()
{
    return QStringLiteral("support@bramo.com");
}

QString productRegistryKey()
{
    return QStringLiteral("SOFTWARE\\") + companyName() + QLatin1Char('\\') + productName();
}

const QLoggingCategory& lcKernel()
{
    // A function-local static, so every caller gets the same category object.
    static const QLoggingCategory category("lib.kernel");
    return category;
}
