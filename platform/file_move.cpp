/*
 * Moves a file without ever replacing an existing target and reports the result as a Windows error
 * number through setLastError. moveFile first tries renameNoReplace; only EXDEV, a move across
 * file systems, falls through to copyThenRemove. That path copies into the hidden moveCopyName
 * file beside the target and syncs it. It then renames the copy into place without replacement,
 * syncs the folder, and only after that deletes the source, removing the copy again when the
 * source cannot be deleted.
 */
#include "platform/file_move.h"

#include "platform/last_error.h"
#include "platform/rename_no_replace.h"
#include "platform/whole_file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool fail(int error)
{
    setLastError(windowsErrorFromErrno(error));
    return false;
}

bool exists(const QByteArray& path)
{
    struct stat info {};
    return lstat(path.constData(), &info) == 0;
}

// ENOENT is "file not found" for a missing source, "path not found" for a missing folder.
bool failMissing(const QByteArray& source)
{
    const int slash = source.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? source.left(slash) : QByteArray(".");
    // For source "/a/b/f", a missing f with an existing /a/b gives file not found, while a missing
    // /a/b gives path not found.
    setLastError(!exists(source) && exists(folder) ? ErrorFileNotFound : ErrorPathNotFound);
    return false;
}

// Moving onto an existing name fails the way MoveFileW does.
bool failExisting()
{
    setLastError(ErrorAlreadyExists);
    return false;
}

bool copyContents(int in, int out)
{
    for (;;) {
        // Null offsets advance both file positions, so a fallback after a partial copy resumes
        // where it stopped; 1 << 30 caps each call at 1 GiB.
        const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (copied == 0)
            return true;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        // These errnos mean the kernel cannot copy between this pair of files; any other errno is
        // a real failure.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof(buffer));
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = write(out, buffer + done, static_cast<size_t>(n - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += written;
        }
    }
}

bool copyThenRemove(const QByteArray& from, const QByteArray& to)
{
    // Checked first, so an existing target fails before any data is copied.
    if (exists(to))
        return failExisting();
    const int in = open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(errno);
    struct stat info {};
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A source that is not a regular file, such as a folder, is refused as access denied.
        const int error = S_ISREG(info.st_mode) ? errno : EACCES;
        close(in);
        return fail(error);
    }
    const QByteArray copy = QFile::encodeName(moveCopyName(QFile::decodeName(to)));
    // Left by a copy that was cut short; the source is still whole.
    unlink(copy.constData());
    // O_EXCL after the unlink guarantees a fresh file, which takes the source's permission bits.
    const int out = open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        close(in);
        return fail(error);
    }
    bool ok = copyContents(in, out);
    int error = ok ? 0 : errno;
    // The data reaches the disk before the copy takes the target's name.
    if (ok && fsync(out) != 0) {
        ok = false;
        error = errno;
    }
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    close(in);
    if (ok) {
        error = renameNoReplace(copy, to);
        ok = error == 0;
    }
    if (!ok) {
        unlink(copy.constData());
        // EEXIST here means the target appeared while the copy was being made.
        return error == EEXIST ? failExisting() : fail(error);
    }
    // The whole copy keeps its name after a power cut before the source goes.
    syncFolderOf(QFile::decodeName(to));
    if (unlink(from.constData()) != 0) {
        // The copy stands; keep one file only, the original.
        error = errno;
        unlink(to.constData());
        return fail(error);
    }
    syncFolderOf(QFile::decodeName(from));
    return true;
}

} // namespace

bool moveFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    switch (const int error = renameNoReplace(source, target)) {
    case 0:
        setLastError(ErrorSuccess);
        return true;
    case EEXIST:
        return failExisting();
    case ENOENT:
        return failMissing(source);
    case EXDEV:
        break;
    default:
        return fail(error);
    }
    if (!copyThenRemove(source, target))
        return false;
    setLastError(ErrorSuccess);
    return true;
}

QString moveCopyName(const QString& to)
{
    const QFileInfo target(to);
    return target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".moving");
}

} // namespace Platform
