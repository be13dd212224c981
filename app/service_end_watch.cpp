/*
 * Polls service_running() every 20 ms from construction; when the service has ended it stops the
 * timer, emits ended() and deletes itself, and past the allowed time it emits overdue() once and
 * slows to 250 ms.
 */
#include "app/service_end_watch.h"

#include "app/service_control.h"

namespace {

constexpr int pollInterval = 20;
// A service that outlives its time is looked at less often.
constexpr int latePollInterval = 250;

} // namespace

ServiceEndWatch::ServiceEndWatch(const QString& name, int allowed_ms, QObject* parent)
    : QObject(parent), name(name), allowed(allowed_ms)
{
    connect(&timer, &QTimer::timeout, this, &ServiceEndWatch::poll);
    timer.start(pollInterval);
}

void ServiceEndWatch::poll()
{
    if (!service_running(name)) {
        timer.stop();
        emit ended();
        deleteLater();
        return;
    }
    if (!told && allowed.hasExpired()) {
        told = true;
        timer.setInterval(latePollInterval);
        emit overdue();
    }
}
