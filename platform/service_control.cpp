#include "platform/service_control.h"

#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/service_image_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

const QString systemFolder = QStringLiteral("/run/BRAMO");

// The user's name as Qt's runtime location spells it; the number where the user
// has no name.
QString userName()
{
    const uid_t uid = geteuid();
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name[0])
        return QFile::decodeName(found->pw_name);
    return QString::number(uid);
}

bool inSession()
{
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
}

// The user's runtime folder: $XDG_RUNTIME_DIR, or without a login session (su,
// cron, ssh) Qt's rule, <temp>/runtime-<user>; never one that all users share.
QString runtimeFolder()
{
    return inSession() ? qEnvironmentVariable("XDG_RUNTIME_DIR")
                       : QDir::tempPath() + QStringLiteral("/runtime-") + userName();
}

// The pid belongs with the registration: services registered in relocated machine
// settings (a test, a portable run) are not the system's, whatever rights we have.
QString pidFolder()
{
    if (settingsFolder(Scope::Machine) == QLatin1String("/etc/xdg") && QDir().mkpath(systemFolder)
        && access(QFile::encodeName(systemFolder).constData(), W_OK) == 0)
        return systemFolder;
    return runtimeFolder() + QStringLiteral("/BRAMO");
}

// Whoever else may write into a folder can put a link where our files go, or
// replace them: such a folder, or one of another user's, holds none of ours.
bool ownFolder(const QString& folder, bool followLink, int* error)
{
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder);
    if ((followLink ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info)) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *error = EACCES;
        return false;
    }
    return true;
}

bool makeFolder(const QString& folder, mode_t mode, int* error)
{
    if (::mkdir(QFile::encodeName(folder).constData(), mode) == 0 || errno == EEXIST)
        return true;
    *error = errno;
    return false;
}

// The folder of the service's files and the runtime folder it lies in, checked
// and, with `create`, made where missing (0700: only the user may enter).
bool serviceFolderReady(const QString& folder, bool create, int* error)
{
    if (folder != systemFolder) {
        // The session's folder is the user's choice, a link to it too; a name in
        // the temporary folder is anyone's to plant.
        const bool session = inSession();
        const QString runtime = runtimeFolder();
        if (create && !session && !makeFolder(runtime, 0700, error))
            return false;
        if (!ownFolder(runtime, session, error))
            return false;
    }
    if (create && !makeFolder(folder, 0700, error))
        return false;
    return ownFolder(folder, false, error);
}

bool readAll(int fd, void* data, size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The pid file, written by the service's own process before it runs the program:
// a starter killed at any step then leaves either no service or one that the file
// names. The start's lock, inherited across the fork, is held until that exec.
// Only async-signal-safe calls: the starter may have other threads. Returns 0 or
// the errno of the failed step; a failed write leaves no part of the file.
int recordOwnPid(const char* pidFile, const char* newPidFile, const char* folder)
{
    char text[24];
    char* digits = text + sizeof(text);
    *--digits = '\n';
    for (pid_t pid = getpid(); pid > 0; pid /= 10)
        *--digits = char('0' + pid % 10);
    const int fd = open(newPidFile, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == ELOOP ? EACCES : errno;
    int failure = 0;
    for (const char* left = digits; failure == 0 && left < text + sizeof(text);) {
        const ssize_t n = write(fd, left, size_t(text + sizeof(text) - left));
        if (n > 0)
            left += n;
        else if (n == 0 || errno != EINTR)
            failure = n == 0 ? ENOSPC : errno;
    }
    if (failure == 0 && fsync(fd) != 0)
        failure = errno;
    if (close(fd) != 0 && failure == 0 && errno != EINTR)
        failure = errno;
    if (failure == 0 && rename(newPidFile, pidFile) != 0)
        failure = errno;
    if (failure != 0) {
        unlink(newPidFile);
        return failure;
    }
    // The new name is on the disk only once its folder is.
    const int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return 0;
}

// Double fork: the service is re-parented to init at once and leaves no zombie
// behind; the pipe carries its pid, then either nothing (exec worked) or errno,
// both written by the service's process, so that they cannot come out of order.
// `log` becomes the service's standard output and error, emptied for the program.
bool spawnDetached(const QString& program, const QStringList& arguments, int log, const QString& pidFile,
                   int* error)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    const QByteArray pidPath = QFile::encodeName(pidFile);
    const QByteArray newPidPath = pidPath + ".new";
    const QByteArray folder = QFile::encodeName(QFileInfo(pidFile).path());

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        *error = errno;
        return false;
    }
    const pid_t middle = fork();
    if (middle < 0) {
        *error = errno;
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (middle == 0) {
        close(channel[0]);
        setsid();
        const pid_t service = fork();
        if (service < 0) {
            const qint64 value = service;
            (void)!write(channel[1], &value, sizeof(value));
        }
        if (service != 0)
            _exit(0);
        const qint64 own = getpid();
        (void)!write(channel[1], &own, sizeof(own));
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            close(null);
        }
        // A service has no terminal: what it says goes to its log.
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        int failure = recordOwnPid(pidPath.constData(), newPidPath.constData(), folder.constData());
        if (failure == 0) {
            // No service runs that writes to the log: the start's lock is held.
            (void)!ftruncate(log, 0);
            execv(argv[0], argv.data());
            failure = errno;
            // No program runs under the recorded pid: the file must not name a
            // process that is gone, or one that later gets its number.
            unlink(pidPath.constData());
        }
        (void)!write(channel[1], &failure, sizeof(failure));
        _exit(127);
    }
    close(channel[1]);
    int status = 0;
    waitpid(middle, &status, 0);
    qint64 value = 0;
    bool ok = readAll(channel[0], &value, sizeof(value)) && value > 0;
    int failure = 0;
    if (ok && readAll(channel[0], &failure, sizeof(failure))) {
        ok = false;
        *error = failure;
    } else if (!ok) {
        *error = EAGAIN;
    }
    close(channel[0]);
    return ok;
}

// The program a process runs, also after an upgrade replaced its file: the
// link then names the old path with " (deleted)" after it.
QString runningProgram(const QString& exeLink)
{
    char target[PATH_MAX];
    const ssize_t length = readlink(QFile::encodeName(exeLink).constData(), target, sizeof(target));
    if (length <= 0 || size_t(length) >= sizeof(target))
        return QString();
    QString path = QFile::decodeName(QByteArray(target, int(length)));
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

// The service's files are opened only as files of their own: a link planted
// where one goes is refused, never followed.
int openServiceFile(const QString& path, int flags, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (fd < 0)
        *error = errno == ELOOP ? EACCES : errno;
    return fd;
}

// A lock file of the service's folder, opened for flock: only a regular file of
// the user's own. -1 with `error` set when refused.
int openLockFile(const QString& path, int* error)
{
    const int fd = openServiceFile(path, O_RDWR | O_CREAT, error);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid())
        return fd;
    *error = EACCES;
    close(fd);
    return -1;
}

// Starts are one at a time, as the manager's: the lock is the service's own file
// in its own folder, held from the check for a running service until the program
// runs under its recorded pid. The kernel releases the lock once the starter and
// the forked service have both let it go (died or run the program), so none is
// left stale. Returns the locked file; -1 with `error` 0 when another start holds it.
int lockStart(const QString& path, int* error)
{
    *error = 0;
    const int fd = openLockFile(path, error);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno != EWOULDBLOCK)
        *error = errno;
    close(fd);
    return -1;
}

// The pid a file of the service's folder holds; 0 when it holds none.
qint64 readPid(const QString& path)
{
    int error = 0;
    const int fd = openServiceFile(path, O_RDONLY, &error);
    if (fd < 0)
        return 0;
    char text[32];
    const ssize_t length = read(fd, text, sizeof(text));
    close(fd);
    bool ok = false;
    const qint64 pid = length > 0 ? QByteArray(text, int(length)).trimmed().toLongLong(&ok) : 0;
    return ok && pid > 0 ? pid : 0;
}

} // namespace

QString servicePidFile(const QString& name)
{
    return pidFolder() + QLatin1Char('/') + name + QStringLiteral(".pid");
}

int openServiceLockFile(const QString& fileName, int* error)
{
    *error = 0;
    const QString folder = pidFolder();
    if (!serviceFolderReady(folder, true, error))
        return -1;
    return openLockFile(folder + QLatin1Char('/') + fileName, error);
}

QString serviceLogFile(const QString& name)
{
    return pidFolder() + QLatin1Char('/') + name + QStringLiteral(".log");
}

QByteArray serviceLogTail(const QString& name, qint64 maxBytes)
{
    const QString logFile = serviceLogFile(name);
    int error = 0;
    if (!serviceFolderReady(QFileInfo(logFile).path(), false, &error))
        return QByteArray();
    const int fd = openServiceFile(logFile, O_RDONLY, &error);
    QFile log;
    if (fd < 0 || !log.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QByteArray();
    if (log.size() > maxBytes)
        log.seek(log.size() - maxBytes);
    return log.readAll();
}

std::unique_ptr<ServiceManager> ServiceManager::open()
{
    setLastError(ErrorSuccess);
    return std::make_unique<ServiceManager>();
}

std::unique_ptr<ServiceHandle> ServiceManager::openService(const QString& name)
{
    auto services = openSettings(Scope::Machine, QStringLiteral("BRAMO"), QStringLiteral("Services"));
    const QString imagePath = services->value(name + QStringLiteral("/ImagePath")).toString();
    QStringList command = splitImagePath(imagePath);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || command.isEmpty()) {
        setLastError(ErrorServiceDoesNotExist);
        return nullptr;
    }
    QString program = command.takeFirst();
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    setLastError(ErrorSuccess);
    return std::make_unique<ServiceHandle>(name, program, command);
}

ServiceHandle::ServiceHandle(QString name, QString program, QStringList arguments)
    : serviceName(std::move(name)), program(std::move(program)), arguments(std::move(arguments))
{
}

qint64 ServiceHandle::runningPid() const
{
    const QString pidFile = servicePidFile(serviceName);
    int error = 0;
    if (!serviceFolderReady(QFileInfo(pidFile).path(), false, &error))
        return 0;
    const qint64 pid = readPid(pidFile);
    if (pid <= 0)
        return 0;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile stat(proc + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // A zombie has ended; only the state letter after the command name tells.
    const QByteArray fields = stat.readAll();
    const int close = fields.lastIndexOf(')');
    if (close < 0 || fields.mid(close + 2, 1) == "Z")
        return 0;
    if (runningProgram(proc + QStringLiteral("/exe")) != QFileInfo(program).canonicalFilePath())
        return 0;
    return pid;
}

QString ServiceHandle::stoppingFile() const
{
    return pidFolder() + QLatin1Char('/') + serviceName + QStringLiteral(".stopping");
}

bool ServiceHandle::queryStatus(ServiceState* state) const
{
    const qint64 pid = runningPid();
    *state = pid <= 0                         ? ServiceState::Stopped
             : readPid(stoppingFile()) == pid ? ServiceState::StopPending
                                              : ServiceState::Running;
    setLastError(ErrorSuccess);
    return true;
}

bool ServiceHandle::start()
{
    const QString pidFile = servicePidFile(serviceName);
    const QString logFile = serviceLogFile(serviceName);
    const QString folder = QFileInfo(pidFile).path();
    int error = 0;
    if (!serviceFolderReady(folder, true, &error)) {
        setLastError(windowsErrorFromErrno(error));
        return false;
    }
    // A start that finds the lock held is the second one of that instant: it fails
    // as the manager fails a start while one is pending.
    const int lock = lockStart(folder + QLatin1Char('/') + serviceName + QStringLiteral(".lock"), &error);
    if (lock < 0) {
        setLastError(error == 0 ? quint32(ErrorServiceAlreadyRunning) : windowsErrorFromErrno(error));
        return false;
    }
    const auto unlock = qScopeGuard([lock] { close(lock); });
    if (runningPid() > 0) {
        setLastError(ErrorServiceAlreadyRunning);
        return false;
    }
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        setLastError(ErrorFileNotFound);
        return false;
    }
    // The process it names has ended; the new one may get its number.
    ::unlink(QFile::encodeName(stoppingFile()).constData());
    // Opened before the spawn, so that a log that cannot be written fails the
    // start with its reason; emptied only by the service's process as it runs the
    // program, so that a start killed before leaves the last service's words.
    const int log = openServiceFile(logFile, O_WRONLY | O_CREAT | O_APPEND, &error);
    if (log < 0) {
        setLastError(windowsErrorFromErrno(error));
        return false;
    }
    // The new pid file replaces whatever stood at its name, a link too, and follows none.
    const bool started = spawnDetached(program, arguments, log, pidFile, &error);
    // A start that failed leaves no empty log behind to be taken for the service's.
    struct stat written {};
    if (!started && fstat(log, &written) == 0 && written.st_size == 0)
        ::unlink(QFile::encodeName(logFile).constData());
    close(log);
    if (!started) {
        setLastError(windowsErrorFromErrno(error));
        return false;
    }
    setLastError(ErrorSuccess);
    return true;
}

bool ServiceHandle::stop()
{
    const qint64 pid = runningPid();
    if (pid <= 0) {
        setLastError(ErrorServiceNotActive);
        return false;
    }
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0) {
        setLastError(windowsErrorFromErrno(errno));
        return false;
    }
    // Until it has ended the service is stopping, for every caller. Without the
    // note it reads as running meanwhile; the stop itself is sent.
    int error = 0;
    const int fd = openServiceFile(stoppingFile(), O_WRONLY | O_CREAT | O_TRUNC, &error);
    if (fd >= 0) {
        const QByteArray text = QByteArray::number(pid) + '\n';
        (void)!write(fd, text.constData(), size_t(text.size()));
        close(fd);
    }
    setLastError(ErrorSuccess);
    return true;
}

} // namespace Platform
