// Stands in for SHFileOperationW's delete to the Recycle Bin: the file goes to
// the freedesktop.org trash of the user ($XDG_DATA_HOME/Trash, or the trash
// folder of the user's own on the file's disk), from where it can be restored.
// Each file's record names where it was as every trash program reads it back:
// percent-encoded, and from the disk's top in a disk's own trash.
// Where no trash can take it the file stays: nothing is deleted for good.
#pragma once

#include <QString>

namespace Platform {

// Why a file did not go to the trash.
struct RecycleFailure
{
    // The system's reason, such as "Permission denied".
    QString reason;
    // Instead of a reason: the top folder of the file's disk, which holds no trash
    // folder of the user's and where none could be made. The user's own trash is
    // on another disk, and a file cannot be renamed across disks.
    QString diskWithoutTrash;
};

bool moveToRecycleBin(const QString& path, RecycleFailure* failure = nullptr);

} // namespace Platform
