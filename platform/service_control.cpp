#include "platform/service_control.h"

#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/whole_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// The pid belongs with the registration: services registered in relocated machine
// settings (a test, a portable run) are not the system's, whatever rights we have.
QString pidFolder()
{
    const QString system = QStringLiteral("/run/BRAMO");
    if (settingsFolder(Scope::Machine) == QLatin1String("/etc/xdg") && QDir().mkpath(system)
        && access(QFile::encodeName(system).constData(), W_OK) == 0)
        return system;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
    return runtime + QStringLiteral("/BRAMO");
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

// Double fork: the service is re-parented to init at once and leaves no zombie
// behind; the pipe carries its pid, then either nothing (exec worked) or errno.
bool spawnDetached(const QString& program, const QStringList& arguments, const QString& logFile,
                   qint64* pid, int* error)
{
    const QByteArray logName = QFile::encodeName(logFile);
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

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
        if (service != 0) {
            const qint64 value = service;
            (void)!write(channel[1], &value, sizeof(value));
            _exit(0);
        }
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            close(null);
        }
        // A service has no terminal: what it says goes to its log, at its end
        // whoever else writes there.
        const int log = open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0640);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        execv(argv[0], argv.data());
        const int failure = errno;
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
    *pid = value;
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

} // namespace

QString servicePidFile(const QString& name)
{
    return pidFolder() + QLatin1Char('/') + name + QStringLiteral(".pid");
}

QString serviceLogFile(const QString& name)
{
    return pidFolder() + QLatin1Char('/') + name + QStringLiteral(".log");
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
    QStringList command = QProcess::splitCommand(imagePath);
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
    QFile file(servicePidFile(serviceName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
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

bool ServiceHandle::queryStatus(ServiceState* state) const
{
    *state = runningPid() > 0 ? ServiceState::Running : ServiceState::Stopped;
    setLastError(ErrorSuccess);
    return true;
}

bool ServiceHandle::start()
{
    if (runningPid() > 0) {
        setLastError(ErrorServiceAlreadyRunning);
        return false;
    }
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        setLastError(ErrorFileNotFound);
        return false;
    }
    const QString pidFile = servicePidFile(serviceName);
    QDir().mkpath(QFileInfo(pidFile).path());
    qint64 pid = 0;
    int error = 0;
    if (!spawnDetached(program, arguments, serviceLogFile(serviceName), &pid, &error)) {
        setLastError(windowsErrorFromErrno(error));
        return false;
    }
    if (!writeWholeFile(pidFile, QByteArray::number(pid) + '\n', nullptr, &error)) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        setLastError(error ? windowsErrorFromErrno(error) : ErrorAccessDenied);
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
    setLastError(ErrorSuccess);
    return true;
}

} // namespace Platform
