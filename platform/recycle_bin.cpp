#include "platform/recycle_bin.h"

#include "platform/rename_no_replace.h"
#include "platform/well_known_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool fail(RecycleFailure* failure, const QString& reason)
{
    if (failure)
        failure->reason = reason;
    return false;
}

bool failWithErrno(RecycleFailure* failure, int error)
{
    return fail(failure, QString::fromLocal8Bit(std::strerror(error)));
}

// A folder of the trash, made for the user alone where it is missing.
bool trashFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
        return true;
    errno = ENOTDIR;
    return false;
}

// The user's trash folder at a disk's top, empty where there is none and none
// can be made. A shared .Trash serves only when sticky and no link, so that no
// other user can have put a folder of theirs in place of ours.
QByteArray diskTrash(const QString& top)
{
    const QByteArray base = top == QDir::rootPath() ? QByteArray() : QFile::encodeName(top);
    const QByteArray user = QByteArray::number(::getuid());
    const QByteArray shared = base + "/.Trash";
    struct stat info {};
    if (::lstat(shared.constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)
        && trashFolder(shared + '/' + user))
        return shared + '/' + user;
    const QByteArray own = base + "/.Trash-" + user;
    return trashFolder(own) ? own : QByteArray();
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            done += written;
    }
    return true;
}

// Makes the record first, exclusively, so that no two files share a name in the
// trash, then renames the file next to it. 0 or the errno value.
int moveWithRecord(const QByteArray& source, const QByteArray& trash, const QByteArray& name,
                   const QByteArray& record)
{
    for (int attempt = 0;; ++attempt) {
        const QByteArray entry = attempt == 0 ? name : name + '-' + QByteArray::number(attempt).rightJustified(4, '0');
        const QByteArray recordPath = trash + "/info/" + entry + ".trashinfo";
        const int fd = ::open(recordPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        int error = writeAll(fd, record) ? 0 : errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0)
            error = renameNoReplace(source, trash + "/files/" + entry);
        if (error == 0)
            return 0;
        ::unlink(recordPath.constData());
        // A file without its record holds the name.
        if (error != EEXIST)
            return error;
    }
}

} // namespace

bool moveToRecycleBin(const QString& path, RecycleFailure* failure)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failWithErrno(failure, ENOENT);
    if (!info.isFile())
        return fail(failure, QStringLiteral("Not a regular file"));
    // The home trash lives there, and the disk it is on decides which trash takes the file.
    const QString data = shellFolder(ShellFolder::LocalAppData);
    if (data.isEmpty() || !QDir().mkpath(data))
        return fail(failure, QStringLiteral("The data folder %1 cannot be made").arg(data));
    // Where the file is, through no links, for the record to name.
    const QString original = QDir(info.dir().canonicalPath()).filePath(info.fileName());
    const QStorageInfo disk(info.dir().canonicalPath());
    QByteArray trash;
    QString recorded;
    if (!disk.isValid() || disk.rootPath() == QStorageInfo(data).rootPath()) {
        trash = QFile::encodeName(data) + "/Trash";
        recorded = original;
    } else {
        // A file cannot be renamed across disks: its disk's own trash takes it.
        trash = diskTrash(disk.rootPath());
        if (trash.isEmpty()) {
            if (failure)
                failure->diskWithoutTrash = disk.rootPath();
            return false;
        }
        // From the disk's top, so that the record holds wherever the disk is mounted.
        recorded = QDir(disk.rootPath()).relativeFilePath(original);
    }
    if (!trashFolder(trash) || !trashFolder(trash + "/files") || !trashFolder(trash + "/info"))
        return failWithErrno(failure, errno);
    const QByteArray record = "[Trash Info]\nPath=" + QFile::encodeName(recorded).toPercentEncoding("/")
        + "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';
    const int error = moveWithRecord(QFile::encodeName(info.absoluteFilePath()), trash,
                                     QFile::encodeName(info.fileName()), record);
    return error == 0 || failWithErrno(failure, error);
}

} // namespace Platform
