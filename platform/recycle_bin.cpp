#include "platform/recycle_bin.h"

#include "platform/well_known_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Platform {

namespace {

bool fail(RecycleFailure* failure, const QString& reason)
{
    if (failure)
        failure->reason = reason;
    return false;
}

// The trash folders of the freedesktop.org specification at a disk's top.
bool hasOwnTrash(const QString& top)
{
    const QDir disk(top);
    const QString user = QString::number(::getuid());
    return QFileInfo(disk.filePath(QStringLiteral(".Trash-") + user)).isDir()
        || QFileInfo(disk.filePath(QStringLiteral(".Trash/") + user)).isDir();
}

} // namespace

bool moveToRecycleBin(const QString& path, RecycleFailure* failure)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(failure, info.exists() ? QStringLiteral("Not a regular file")
                                           : QString::fromLocal8Bit(std::strerror(ENOENT)));
    // Without the data folder Qt reports success and drops the file into the working folder.
    const QString data = shellFolder(ShellFolder::LocalAppData);
    if (data.isEmpty() || !QDir().mkpath(data))
        return fail(failure, QStringLiteral("The data folder %1 cannot be made").arg(data));
    QFile file(path);
    if (file.moveToTrash()) {
        const QString inTrash = file.fileName();
        if (!QFileInfo::exists(path) && inTrash.startsWith(QDir::rootPath()) && QFileInfo::exists(inTrash))
            return true;
        return fail(failure, QStringLiteral("The trash did not take the file"));
    }
    // Qt falls back on the user's own trash for a disk without one, and the
    // rename there fails across disks.
    const QStorageInfo disk(info.absolutePath());
    if (disk.isValid() && disk.rootPath() != QStorageInfo(data).rootPath() && !hasOwnTrash(disk.rootPath())) {
        if (failure)
            failure->diskWithoutTrash = disk.rootPath();
        return false;
    }
    return fail(failure, file.errorString());
}

} // namespace Platform
