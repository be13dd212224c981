// Stands in for SHFileOperationW's delete to the Recycle Bin: the file goes to
// the freedesktop.org trash of the user ($XDG_DATA_HOME/Trash), from where it can be restored.
#pragma once

#include <QString>

namespace Platform {

bool moveToRecycleBin(const QString& path);

} // namespace Platform
