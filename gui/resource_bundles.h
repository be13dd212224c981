// Registration of the framework's two resource bundles: shared resources and
// the framework's translations. Each function returns 1, as Qt's do.
#pragma once

// The bundles are compiled into static libraries; calling these also keeps
// the linker from dropping them (their own static initialisers then register
// them before main as well).
int registerSharedResources();
int unregisterSharedResources();
int registerFrameworkTranslations();
int unregisterFrameworkTranslations();
