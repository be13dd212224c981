// Stands in for GetCommandLineW and CommandLineToArgvW: the process's own
// arguments, read from /proc/self/cmdline.
#pragma once

#include <QStringList>

namespace Platform {

// False when the command line cannot be read; `arguments` is then left empty.
bool processArguments(QStringList* arguments);

} // namespace Platform
