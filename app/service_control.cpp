#include "app/service_control.h"

#include "platform/error_text.h"
#include "platform/last_error.h"
#include "platform/service_control.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QThread>

namespace {

std::unique_ptr<Platform::ServiceHandle> open_service(const QString& name)
{
    auto manager = Platform::ServiceManager::open();
    if (!manager) {
        log_last_error("OpenSCManagerW()");
        return nullptr;
    }
    qDebug() << "OpenSCManagerW() == " << static_cast<const void*>(manager.get());
    auto service = manager->openService(name);
    if (!service) {
        log_last_error("OpenServiceW()");
        return nullptr;
    }
    qDebug() << "OpenServiceW() == " << static_cast<const void*>(service.get());
    return service;
}

} // namespace

QString system_error_text(quint32 code)
{
    return Platform::systemErrorText(code);
}

void log_last_error(const char* call)
{
    const quint32 code = Platform::lastError();
    qCritical() << call << " last error = " << code << ": " << system_error_text(code);
}

bool start_service(const QString& name)
{
    const auto service = open_service(name);
    if (!service)
        return false;
    Platform::ServiceState state = Platform::ServiceState::Stopped;
    if (service->queryStatus(&state) && state != Platform::ServiceState::Stopped) {
        // The reason the caller tells; the system's own start would fail with it.
        Platform::setLastError(Platform::ErrorServiceAlreadyRunning);
        return false;
    }
    if (!service->start()) {
        log_last_error("StartServiceW()");
        return false;
    }
    qInfo() << "Service started.";
    return true;
}

bool stop_service(const QString& name)
{
    const auto service = open_service(name);
    if (!service)
        return false;
    if (!service->stop()) {
        log_last_error("ControlService()");
        return false;
    }
    qInfo() << "Service stopped.";
    return true;
}

QString start_found_running_text()
{
    if (Platform::lastError() != Platform::ErrorServiceAlreadyRunning)
        return QString();
    return system_error_text(Platform::ErrorServiceAlreadyRunning).trimmed();
}

ServiceState service_state(const QString& name)
{
    const auto service = Platform::ServiceManager::open()->openService(name);
    if (!service)
        return ServiceState::Unregistered;
    Platform::ServiceState state = Platform::ServiceState::Stopped;
    return service->queryStatus(&state) && state != Platform::ServiceState::Stopped
               ? ServiceState::Running
               : ServiceState::Stopped;
}

bool service_running(const QString& name)
{
    return service_state(name) == ServiceState::Running;
}

QString service_last_words(const QString& name)
{
    QFile log(Platform::serviceLogFile(name));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    // The end is enough, whatever the service wrote before it.
    constexpr qint64 tail = 4096;
    if (log.size() > tail)
        log.seek(log.size() - tail);
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    return QString::fromLocal8Bit(lines.constLast().trimmed());
}

bool wait_for_service_end(const QString& name, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (service_running(name)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
