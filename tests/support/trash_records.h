// Reads a freedesktop.org trash folder back as trash programs do, to check
// that each file would be restored to where it was.
#pragma once

#include <QMap>
#include <QString>

namespace TestSupport {

// For each file in `trash`/files, the path its record names: percent-decoded
// and, where relative, taken from `top`, the folder the trash belongs to.
// A record that is not well formed (no "[Trash Info]" first, a Path with bytes
// that should have been encoded, no valid DeletionDate) names an empty path.
QMap<QString, QString> trashedFrom(const QString& trash, const QString& top);

} // namespace TestSupport
