// Stands in for MoveFileW: rename(2) that never replaces an existing target;
// across file systems the file is copied under a hidden name beside the target,
// which it takes once whole and synced, then the source is removed.
#pragma once

#include <QString>

namespace Platform {

// False on failure, with the Windows error number in lastError(). A failed move
// leaves the source as it was and no partial target behind.
bool moveFile(const QString& from, const QString& to);

// The hidden name a copy to `to` has until it is whole: a move cut short leaves
// at most this behind, never a half file under the target's name.
QString moveCopyName(const QString& to);

} // namespace Platform
