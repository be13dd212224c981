// Stands in for FormatMessageW: English texts of our own for the Windows error
// numbers the platform layers produce, each ending in CR LF like the system's.
#pragma once

#include <QString>

namespace Platform {

// The empty text for a number we have no text for.
QString systemErrorText(quint32 code);

} // namespace Platform
