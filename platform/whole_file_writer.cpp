#include "platform/whole_file_writer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

WholeFileWriter::WholeFileWriter(const QString& path) : file(path)
{
}

bool WholeFileWriter::fail(int error, const QString& why)
{
    if (!failed) {
        reason = why;
        reasonErrno = error;
    }
    failed = true;
    // The new file goes when `file` does; the old one stays.
    file.cancelWriting();
    return false;
}

bool WholeFileWriter::open()
{
    // Unbuffered: a full disk is told by the write that meets it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    // For a file it may not replace, QSaveFile only says "Existing file ... is
    // not writable"; the system's reason is the one to tell.
    const int error = errno;
    const QByteArray name = QFile::encodeName(file.fileName());
    if (::access(name.constData(), W_OK) != 0 && errno != ENOENT)
        return fail(errno, errnoText(errno));
    return fail(error, file.errorString());
}

bool WholeFileWriter::write(const QByteArray& bytes)
{
    if (failed)
        return false;
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = file.write(data, left);
        if (written <= 0)
            return fail(errno, file.errorString());
        data += written;
        left -= written;
    }
    return true;
}

bool WholeFileWriter::commit()
{
    if (failed)
        return false;
    // Some file systems tell a full disk only when the blocks are allocated.
    if (!file.flush())
        return fail(errno, file.errorString());
    if (::fsync(file.handle()) != 0)
        return fail(errno, errnoText(errno));
    if (!file.commit())
        return fail(errno, file.errorString());
    // The new name is on the disk only once its folder is.
    syncFolderOf(file.fileName());
    return true;
}

bool syncFolderOf(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* failure, int* failureErrno)
{
    WholeFileWriter writer(path);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (!written && failure)
        *failure = writer.failure();
    if (!written && failureErrno)
        *failureErrno = writer.failureErrno();
    return written;
}

} // namespace Platform
