// Registration of the framework's two resource bundles: shared resources and
// the framework's translations. Each function returns 1, as Qt's do.
#pragma once

int registerSharedResources();
int unregisterSharedResources();
int registerFrameworkTranslations();
int unregisterFrameworkTranslations();
