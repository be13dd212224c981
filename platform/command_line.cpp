/*
 * Reads the process's own arguments from /proc/self/cmdline, which holds them separated by NULs.
 */
#include "platform/command_line.h"

#include <QFile>

namespace Platform {

bool processArguments(QStringList* arguments)
{
    arguments->clear();
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    if (data.isEmpty())
        return false;
    // Each argument ends in a NUL, so without this chop the split would yield an extra empty
    // argument.
    if (data.endsWith('\0'))
        data.chop(1);
    for (const QByteArray& argument : data.split('\0'))
        arguments->append(QString::fromLocal8Bit(argument));
    return true;
}

} // namespace Platform
