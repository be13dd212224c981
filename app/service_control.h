// Starting and stopping the image-generation service, and the log line for a
// failed system call.
#pragma once

#include <QString>

// True when this call started the service; a running or pending one is left
// alone, with the last error 1056 (already running).
bool start_service(const QString& name);
// True when the stop request was accepted; does not wait for the service to end.
bool stop_service(const QString& name);
// The Windows error of the last start_service(): 0 when it started the service,
// 1056 when it found it running or pending.
quint32 start_service_error();
// Stopping: told to stop, its process has not ended yet.
enum class ServiceState { Unregistered, Stopped, Stopping, Running };
// Asked quietly: nothing is logged for a service that is not registered.
ServiceState service_state(const QString& name);
// True while the service's process runs, stopping or not; false also when it
// is not registered.
bool service_running(const QString& name);
// Waits until the service has ended, at most `timeout_ms`; true when it has.
// Holds the calling thread: only for when no window is left to keep usable.
bool wait_for_service_end(const QString& name, int timeout_ms);
// The last line the service wrote since its last start; empty when it wrote none.
QString service_last_words(const QString& name);
// One critical line: the call's name, " last error = ", the number and its text.
void log_last_error(const char* call);
QString system_error_text(quint32 code);
