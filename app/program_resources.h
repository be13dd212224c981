// The program's own resource bundles (the catalog and icons). They are registered
// before main by a static initialiser; main calls the function too, which also
// keeps the static-library linker from dropping the bundles. Each returns 1, as
// Qt's functions do.
#pragma once

int registerProgramResources();
int unregisterProgramResources();
