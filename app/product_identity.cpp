#include "runtime/product_identity.h"

QString productName()
{
    static const QString name = QStringLiteral("Harbell");
    return name;
}

QString productVersion()
{
    // Version number, edition tag and architecture tag.
    return QStringLiteral("1.1.210.31782") + QStringLiteral(" app") + QStringLiteral(" (64bit)");
}

int productId()
{
    return -1;
}
