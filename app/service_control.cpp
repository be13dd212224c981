/*
 * Starts, stops and queries a named service through the platform service manager, and logs each
 * failed system call by name through log_last_error(). start_service() keeps its outcome in a
 * file-level code that start_service_error() returns until the next start. service_state() queries
 * without logging, and service_running() and wait_for_service_end() are built on it.
 */
#include "app/service_control.h"

#include "platform/error_text.h"
#include "platform/last_error.h"
#include "platform/service_control.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QThread>

namespace {

// What the last start_service() that failed failed with.
quint32 start_error = Platform::ErrorSuccess;

// Opens the manager, then the service in it; each failure is logged with the name of the call that
// failed and gives null, with the system's last error left set for the caller.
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
    // Cleared first, so a failure below never reports the code of an earlier call.
    start_error = Platform::ErrorSuccess;
    const auto service = open_service(name);
    if (!service) {
        start_error = Platform::lastError();
        return false;
    }
    // A status query that fails leaves this at Stopped, so the start is still attempted.
    Platform::ServiceState state = Platform::ServiceState::Stopped;
    if (service->queryStatus(&state) && state != Platform::ServiceState::Stopped) {
        // The reason the caller tells; the system's own start would fail with it.
        start_error = Platform::ErrorServiceAlreadyRunning;
        // Set as the last error too, so a caller that reads it sees the same code as
        // start_service_error().
        Platform::setLastError(start_error);
        return false;
    }
    if (!service->start()) {
        start_error = Platform::lastError();
        // Another start came first, after the query: the service is pending, which
        // is left alone as a running one is.
        if (start_error != Platform::ErrorServiceAlreadyRunning)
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

quint32 start_service_error()
{
    return start_error;
}

ServiceState service_state(const QString& name)
{
    const auto service = Platform::ServiceManager::open()->openService(name);
    if (!service)
        return ServiceState::Unregistered;
    // A failed status query counts as Stopped; StopPending maps to Stopping, and every other state
    // but Stopped maps to Running.
    Platform::ServiceState state = Platform::ServiceState::Stopped;
    if (!service->queryStatus(&state) || state == Platform::ServiceState::Stopped)
        return ServiceState::Stopped;
    return state == Platform::ServiceState::StopPending ? ServiceState::Stopping : ServiceState::Running;
}

bool service_running(const QString& name)
{
    const ServiceState state = service_state(name);
    return state == ServiceState::Running || state == ServiceState::Stopping;
}

QString service_last_words(const QString& name)
{
    // The end is enough, whatever the service wrote before it.
    constexpr qint64 tail = 4096;
    // Trimmed before the split, so a trailing newline leaves no empty last line; a log with no
    // text gives a single empty line, and so an empty result.
    const QList<QByteArray> lines = Platform::serviceLogTail(name, tail).trimmed().split('\n');
    return QString::fromLocal8Bit(lines.constLast().trimmed());
}

bool wait_for_service_end(const QString& name, int timeout_ms)
{
    // The deadline is checked only after each running check, so the state is always queried at
    // least once; a negative timeout never expires.
    const QDeadlineTimer deadline(timeout_ms);
    while (service_running(name)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
