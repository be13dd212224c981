/*
 * Tells whether this process runs as a service, from its user id, whether it has a terminal and
 * the session id in /proc/self/sessionid.
 */
#include "platform/service_session.h"

#include "platform/console.h"

#include <QFile>

#include <unistd.h>

namespace Platform {

namespace {

// login.defs' SYS_UID_MAX on Debian.
constexpr unsigned lastSystemUserId = 999;

} // namespace

bool isServiceSessionOf(bool hasTerminal, const QString& sessionId, unsigned userId)
{
    // Root, user 0, falls outside this range and passes only by the session test.
    if (userId >= 1 && userId <= lastSystemUserId)
        return true;
    return !hasTerminal && sessionId.trimmed() == QLatin1String("4294967295");
}

bool runsInServiceSession()
{
    QFile file(QStringLiteral("/proc/self/sessionid"));
    // An unreadable file keeps this default and so meets the session test.
    QString sessionId = QStringLiteral("4294967295");
    if (file.open(QIODevice::ReadOnly))
        sessionId = QString::fromLatin1(file.readAll());
    return isServiceSessionOf(hasTerminal(), sessionId, getuid());
}

} // namespace Platform
