/*
 * Picks the largest unit the count reaches, with two decimals for GB and one for MB and KB: 1536
 * gives "1.5 KB" and 1023 gives "1023 B".
 */
#include "app/format_size.h"

QString format_size(quint64 bytes)
{
    constexpr quint64 kilo = 1024;
    constexpr quint64 mega = kilo * 1024;
    constexpr quint64 giga = mega * 1024;
    const double value = double(bytes);
    if (bytes >= giga)
        return QString::number(value / double(giga), 'f', 2) + QStringLiteral(" GB");
    if (bytes >= mega)
        return QString::number(value / double(mega), 'f', 1) + QStringLiteral(" MB");
    if (bytes < kilo)
        return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(value / double(kilo), 'f', 1) + QStringLiteral(" KB");
}
