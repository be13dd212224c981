// Stands in for GlobalMemoryStatusEx: the figures come from /proc/meminfo. The load
// is the share of physical memory not available (MemAvailable), and the page file
// is the swap space (SwapFree of SwapTotal), not Windows' commit limit.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Platform {

struct MemoryStatus
{
    quint32 memoryLoad = 0;  // percent of physical memory in use
    quint64 totalPhysical = 0;
    quint64 availablePhysical = 0;
    quint64 totalPageFile = 0;
    quint64 availablePageFile = 0;
};

bool memoryStatus(MemoryStatus* status);

// The rule on a /proc/meminfo text, apart from where it is read.
bool parseMeminfo(const QByteArray& text, MemoryStatus* status);

} // namespace Platform
