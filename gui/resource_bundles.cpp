#include "gui/resource_bundles.h"

int registerSharedResources()
{
    return 1;
}

int unregisterSharedResources()
{
    return 1;
}

int registerFrameworkTranslations()
{
    return 1;
}

int unregisterFrameworkTranslations()
{
    return 1;
}
