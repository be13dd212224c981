// "bramo-quelmo --install": registers the stand-in as the service "BramoQuelmo" in
// the machine settings and gives it a models folder, as an installer would.
#pragma once

#include <QString>

// Returns the process exit code. `modelsFolder` is recorded as "models-root-path"
// unless the service's paths are already set.
int install_service(const QString& modelsFolder);
