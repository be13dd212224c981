// Stands in for GetCurrentThreadId: the kernel's thread id (gettid), which is what
// ps, top and debuggers show; the main thread's id equals the process id.
#pragma once

#include <QtGlobal>

namespace Platform {

quint64 currentThreadId();

} // namespace Platform
