// Stands in for SHGetFolderPathW and SHGetSpecialFolderPathW: the Windows
// well-known folders mapped onto the XDG folders of the user.
#pragma once

#include <QString>

namespace Platform {

// The public documents folder, which holds the maker's log, rule file and crash
// dumps: $XDG_DATA_HOME (default ~/.local/share), per user, since a folder every
// user can write into is unsafe on Linux.
QString publicDocumentsFolder();

} // namespace Platform
