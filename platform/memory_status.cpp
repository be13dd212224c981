/*
 * Turns /proc/meminfo text into a MemoryStatus. memoryStatus reads the file, and parseMeminfo does
 * all the parsing, so the parser can be fed any text. It works in two passes: first it collects
 * every "Name: amount [unit]" line into a map in bytes, then it picks the named figures out of
 * that map and derives the load.
 */
#include "platform/memory_status.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <map>

namespace Platform {

bool parseMeminfo(const QByteArray& text, MemoryStatus* status)
{
    // "MemTotal:       24682084 kB"
    std::map<QByteArray, quint64> values;
    for (const QByteArray& line : text.split('\n')) {
        // A line with no colon, or one that starts with a colon, has no name and is skipped.
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 amount = fields.value(0).toULongLong(&ok);
        if (!ok)
            continue;
        // Only "kB" scales. For example, "MemTotal: 24682084 kB" gives 24682084 × 1024 =
        // 25274454016 bytes.
        const quint64 unit = fields.value(1) == "kB" ? 1024 : 1;
        // If a name appears twice, the later line wins.
        values[line.left(colon)] = amount * unit;
    }
    const auto value = [&](const char* name, quint64* out) {
        const auto found = values.find(name);
        if (found == values.end())
            return false;
        *out = found->second;
        return true;
    };

    // The caller's status is written only once everything has parsed, so on a false return it
    // keeps its old contents.
    MemoryStatus result;
    if (!value("MemTotal", &result.totalPhysical) || result.totalPhysical == 0)
        return false;
    // Kernels before 3.14 have no MemAvailable; free memory is the nearest figure.
    if (!value("MemAvailable", &result.availablePhysical)
        && !value("MemFree", &result.availablePhysical))
        return false;
    // The clamp keeps total minus available from wrapping below zero in the load sum.
    result.availablePhysical = std::min(result.availablePhysical, result.totalPhysical);
    // The swap figures are optional and stay 0 when absent.
    value("SwapTotal", &result.totalPageFile);
    value("SwapFree", &result.availablePageFile);
    // MemTotal is already known to be nonzero here, so the division is safe. For example, 1000
    // total with 250 available gives a load of 75.
    result.memoryLoad = static_cast<quint32>(
        (result.totalPhysical - result.availablePhysical) * 100 / result.totalPhysical);
    *status = result;
    return true;
}

bool memoryStatus(MemoryStatus* status)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parseMeminfo(file.readAll(), status);
}

} // namespace Platform
