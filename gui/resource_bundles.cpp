/*
 * Registers and releases the linked-in shared and translation resource bundles, outside any
 * namespace as Q_INIT_RESOURCE needs; each returns 1.
 */
#include "gui/resource_bundles.h"

#include <QtGlobal>

int registerSharedResources()
{
    Q_INIT_RESOURCE(bramo_shared);
    return 1;
}

int unregisterSharedResources()
{
    Q_CLEANUP_RESOURCE(bramo_shared);
    return 1;
}

int registerFrameworkTranslations()
{
    Q_INIT_RESOURCE(bramo_translations);
    return 1;
}

int unregisterFrameworkTranslations()
{
    Q_CLEANUP_RESOURCE(bramo_translations);
    return 1;
}
