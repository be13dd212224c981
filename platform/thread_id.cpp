#include "platform/thread_id.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

quint64 currentThreadId()
{
    // One system call per thread, not one per log line.
    thread_local const quint64 id = static_cast<quint64>(syscall(SYS_gettid));
    return id;
}

} // namespace Platform
