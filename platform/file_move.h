// Stands in for MoveFileW: rename(2) that never replaces an existing target;
// across file systems the file is copied, then the source removed.
#pragma once

#include <QString>

namespace Platform {

// False on failure, with the Windows error number in lastError(). A failed move
// leaves the source as it was and no partial target behind.
bool moveFile(const QString& from, const QString& to);

} // namespace Platform
