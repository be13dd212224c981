// Stands in for the Service Control Manager: services are registered in the
// machine settings "BRAMO/Services" (group <name>, value "ImagePath") and run
// detached in a session of their own, their pid kept in /run/BRAMO/<name>.pid and
// their output in <name>.log beside it.
#pragma once

#include <QStringList>

#include <memory>

namespace Platform {

enum class ServiceState { Stopped, Running };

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

    // Running when the recorded process is alive and is the registered program.
    bool queryStatus(ServiceState* state) const;
    // Fails with 1056 while running, or with the error of starting the program.
    bool start();
    // Sends SIGTERM; fails with 1062 when the service is not running.
    bool stop();

    QString name() const { return serviceName; }

private:
    qint64 runningPid() const;

    QString serviceName;
    QString program;
    QStringList arguments;
};

// Where a service's pid file lives: /run/BRAMO, or $XDG_RUNTIME_DIR/BRAMO when
// /run cannot be written or the machine settings are not /etc/xdg.
QString servicePidFile(const QString& name);
// What the service writes to its standard output and error, from its last start.
QString serviceLogFile(const QString& name);

} // namespace Platform
