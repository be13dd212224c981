#include "app/format_size.h"

#include <QCoreApplication>

QString format_size(quint64 bytes)
{
    constexpr quint64 kilo = 1024;
    constexpr quint64 mega = kilo * 1024;
    constexpr quint64 giga = mega * 1024;
    const double value = double(bytes);
    const auto unit = [](const char* name) { return QCoreApplication::translate("UIWorkload", name); };
    if (bytes >= giga)
        return QString::number(value / double(giga), 'f', 2) + unit(" GB");
    if (bytes >= mega)
        return QString::number(value / double(mega), 'f', 1) + unit(" MB");
    if (bytes < kilo)
        return QString::number(bytes) + unit(" B");
    return QString::number(value / double(kilo), 'f', 1) + unit(" KB");
}
