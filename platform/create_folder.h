// Stands in for CreateDirectoryW: one folder, its parent must exist.
#pragma once

#include <QString>

namespace Platform {

// False on failure, with the Windows error number in lastError(): 183 when the
// name exists, 3 when the parent folder is missing.
bool createFolder(const QString& path);

} // namespace Platform
