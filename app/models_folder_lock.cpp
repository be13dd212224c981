#include "app/models_folder_lock.h"

#include "app/move_record.h"
#include "app/part_lock.h"
#include "platform/service_control.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>

#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const QString lockName = QStringLiteral("BramoQuelmo.models.lock");

// One open lock file per process: flock counts open files, so two of them in
// one process would lock each other out.
struct ProcessHold
{
    int fd = -1;
    int shared = 0;
    bool exclusive = false;
};

ProcessHold& process()
{
    static ProcessHold hold;
    return hold;
}

// -1 when the service's folder or the file is refused: then nothing is locked,
// and nothing refused, as on a file system without locks.
int lockFile()
{
    ProcessHold& hold = process();
    if (hold.fd < 0) {
        int error = 0;
        hold.fd = Platform::openServiceLockFile(lockName, &error);
        if (hold.fd < 0)
            qWarning().noquote() << "The models folder cannot be locked: "
                                        + QString::fromLocal8Bit(std::strerror(error));
    }
    return hold.fd;
}

int lockWith(int fd, int operation)
{
    int result = 0;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

ModelsFolderLock::ModelsFolderLock(ModelsFolderLock&& other) noexcept
    : hold(std::exchange(other.hold, Hold::Nothing)), refusal(other.refusal), parts(std::move(other.parts))
{
}

ModelsFolderLock& ModelsFolderLock::operator=(ModelsFolderLock&& other) noexcept
{
    if (this != &other) {
        release();
        hold = std::exchange(other.hold, Hold::Nothing);
        refusal = other.refusal;
        parts = std::move(other.parts);
    }
    return *this;
}

ModelsFolderLock::~ModelsFolderLock()
{
    release();
}

void ModelsFolderLock::release()
{
    parts.clear();
    ProcessHold& process_hold = process();
    if (hold == Hold::Shared && --process_hold.shared == 0)
        lockWith(process_hold.fd, LOCK_UN);
    if (hold == Hold::Exclusive) {
        process_hold.exclusive = false;
        lockWith(process_hold.fd, LOCK_UN);
    }
    hold = Hold::Nothing;
}

ModelsFolderLock ModelsFolderLock::shared(bool wait)
{
    ModelsFolderLock lock;
    ProcessHold& process_hold = process();
    // The moving window's own steps.
    if (process_hold.exclusive)
        return lock;
    const int fd = lockFile();
    if (fd < 0)
        return lock;
    if (process_hold.shared == 0 && lockWith(fd, LOCK_SH | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno == EWOULDBLOCK)
            lock.refusal = Refusal::Moving;
        else
            qWarning().noquote() << "Error locking the models folder: " + QString::fromLocal8Bit(std::strerror(errno));
        return lock;
    }
    // Its files may lie in two folders: nothing is written until it has ended.
    if (process_hold.shared == 0 && MoveRecord::exists()) {
        lockWith(fd, LOCK_UN);
        lock.refusal = Refusal::CutOff;
        return lock;
    }
    ++process_hold.shared;
    lock.hold = Hold::Shared;
    return lock;
}

ModelsFolderLock ModelsFolderLock::exclusive(const QString& root)
{
    ModelsFolderLock lock;
    ProcessHold& process_hold = process();
    if (process_hold.exclusive) {
        lock.refusal = Refusal::Moving;
        return lock;
    }
    if (process_hold.shared > 0) {
        lock.refusal = Refusal::Downloading;
        return lock;
    }
    const int fd = lockFile();
    if (fd >= 0) {
        if (lockWith(fd, LOCK_EX | LOCK_NB) != 0) {
            // Writers share the lock; only a move holds it alone.
            if (lockWith(fd, LOCK_SH | LOCK_NB) == 0) {
                lockWith(fd, LOCK_UN);
                lock.refusal = Refusal::Downloading;
            } else {
                lock.refusal = Refusal::Moving;
            }
            return lock;
        }
        lock.hold = Hold::Exclusive;
        process_hold.exclusive = true;
    }
    // No folder named: an empty path would stand for the working folder.
    if (root.isEmpty())
        return lock;
    // A download of another user's, or of a program that takes no folder lock,
    // still holds its part.
    QDirIterator found(root, {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        auto part = std::make_unique<QFile>(found.next());
        if (!part->open(QIODevice::ReadOnly))
            continue;
        if (!lock_part(*part)) {
            lock.release();
            lock.refusal = Refusal::Downloading;
            return lock;
        }
        lock.parts.push_back(std::move(part));
    }
    return lock;
}

bool ModelsFolderLock::moving_elsewhere()
{
    const ProcessHold& process_hold = process();
    if (process_hold.exclusive || process_hold.shared > 0)
        return false;
    const int fd = lockFile();
    if (fd < 0)
        return false;
    if (lockWith(fd, LOCK_SH | LOCK_NB) == 0) {
        lockWith(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

bool ModelsFolderLock::moving_here()
{
    return process().exclusive;
}

QString ModelsFolderLock::reason() const
{
    switch (refusal) {
    case Refusal::Moving:
        return moving_text();
    case Refusal::Downloading:
        return QCoreApplication::translate("UIWorkload", "A download is running in another window");
    case Refusal::CutOff:
        return cut_off_text();
    case Refusal::None:
        break;
    }
    return QString();
}

QString ModelsFolderLock::moving_text()
{
    return QCoreApplication::translate("UIWorkload", "The models folder is being moved by another program");
}

QString ModelsFolderLock::cut_off_text()
{
    return QCoreApplication::translate("UIWorkload", "The last move of the models folder was cut off "
                                                     "and has not been ended yet");
}
