/*
 * Locks a download's part with flock, then checks that the locked file is still the part.
 */
#include "app/part_lock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

bool lock_part(QFile& part)
{
    const int fd = part.handle();
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat open{};
        struct stat named{};
        // The open file and the name must share device and inode, so a part its former holder
        // renamed or removed fails.
        return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(part.fileName()).constData(), &named) == 0
               && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    }
    if (errno == EWOULDBLOCK)
        return false;
    // Any other failure is only logged, and the part counts as taken.
    qWarning().noquote() << "Error locking " + part.fileName() + ": " + QString::fromLocal8Bit(std::strerror(errno));
    return true;
}

QString part_in_use_text()
{
    return QCoreApplication::translate("Transfer", "The file is being downloaded by another program");
}
