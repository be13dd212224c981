// Stands in for the session-id and token queries: a process runs as a service
// when it has neither a terminal nor a login session, or runs as a system user
// (1 to 999; root at a terminal is a person at work).
#pragma once

#include <QString>

namespace Platform {

bool runsInServiceSession();

// The rule itself: `sessionId` is the text of /proc/self/sessionid.
bool isServiceSessionOf(bool hasTerminal, const QString& sessionId, unsigned userId);

} // namespace Platform
