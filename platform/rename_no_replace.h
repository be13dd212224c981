// rename(2) that never replaces what already has the target name, also on file
// systems that lack RENAME_NOREPLACE.
#pragma once

#include <QByteArray>

namespace Platform {

// 0 on success, else the errno value: EEXIST when the target name is taken,
// EXDEV when the two names are on different file systems.
int renameNoReplace(const QByteArray& from, const QByteArray& to);

} // namespace Platform
