// Stands in for the Service Control Manager: services are registered in the
// machine settings "BRAMO/Services" (group <name>, value "ImagePath") and run
// detached in a session of their own, their pid kept in <folder>/<name>.pid and
// their output in <name>.log beside it; a start holds <name>.lock there, and a
// stop names the process it told to end in <name>.stopping.
#pragma once

#include <QStringList>

#include <memory>

namespace Platform {

enum class ServiceState { Stopped, StopPending, Running };

class ServiceHandle;

// Opening the manager always succeeds here; it is kept for the callers' shape.
class ServiceManager
{
public:
    static std::unique_ptr<ServiceManager> open();

    // Null with lastError() 1060 when no service of that name is registered.
    std::unique_ptr<ServiceHandle> openService(const QString& name);
};

class ServiceHandle
{
public:
    ServiceHandle(QString name, QString program, QStringList arguments);

    // Running when the recorded process is alive and is the registered program;
    // StopPending once it was told to stop, until it has ended.
    bool queryStatus(ServiceState* state) const;
    // One start at a time: fails with 1056 while running or while another start
    // is under way, and empties the log only for a service it starts. The pid is
    // on record before the program runs, so that a starter killed at any step
    // leaves no service that the pid file does not name. Else fails
    // with the error of starting the program or of writing its files: 19 on a
    // read-only disk, 112 on a full one, 5 where the folder is not the user's own
    // or a link or another user's file stands where a file goes.
    bool start();
    // Sends SIGTERM and notes the process as stopping; fails with 1062 when the
    // service is not running.
    bool stop();

    QString name() const { return serviceName; }

private:
    qint64 runningPid() const;
    QString stoppingFile() const;

    QString serviceName;
    QString program;
    QStringList arguments;
};

// Where a service's pid file lives: /run/BRAMO, or, when /run cannot be written
// or the machine settings are not /etc/xdg, BRAMO (0700) in the user's runtime
// folder: $XDG_RUNTIME_DIR, without it <temp>/runtime-<user> (0700). A folder
// that another user owns or others can write into is refused.
QString servicePidFile(const QString& name);
// Opens, for flock, the lock file `fileName` beside the pid files, with the folder
// made and checked as a start makes and checks it; -1 with `error` (errno) when
// the folder or the file is refused.
int openServiceLockFile(const QString& fileName, int* error);
// What the service writes to its standard output and error, from its last start.
QString serviceLogFile(const QString& name);
// The last `maxBytes` of that log; empty when there is none of the user's own.
QByteArray serviceLogTail(const QString& name, qint64 maxBytes);

} // namespace Platform
