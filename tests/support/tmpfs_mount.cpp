/*
 * Mounts and unmounts tmpfs by running the system mount and umount tools. isMounted records
 * whether the last mount command succeeded.
 */
#include "tests/support/tmpfs_mount.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace TestSupport {

TmpfsMount::TmpfsMount(const QString& folder, qint64 size, Access access)
    : folder(folder)
{
    QDir().mkpath(folder);
    QStringList options;
    if (size > 0)
        options << QStringLiteral("size=%1").arg(size);
    if (access == Access::ReadOnly)
        options << QStringLiteral("ro");
    QStringList arguments{QStringLiteral("-t"), QStringLiteral("tmpfs")};
    if (!options.isEmpty())
        arguments << QStringLiteral("-o") << options.join(QLatin1Char(','));
    // A 1048576-byte read-only mount runs: mount -t tmpfs -o size=1048576,ro tmpfs folder.
    arguments << QStringLiteral("tmpfs") << folder;
    isMounted = QProcess::execute(QStringLiteral("mount"), arguments) == 0;
}

TmpfsMount::~TmpfsMount()
{
    unmount();
}

bool TmpfsMount::unmount()
{
    // Lazily: a file the program under test still holds open must not keep the mount.
    if (!isMounted)
        return false;
    // A failed umount leaves isMounted true, so a later call tries again.
    isMounted = QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder}) != 0;
    return !isMounted;
}

bool TmpfsMount::makeReadOnly()
{
    // Remounting keeps the tmpfs contents; with nothing mounted there is nothing to remount.
    return isMounted
        && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}) == 0;
}

} // namespace TestSupport
