// Stands in for SHGetFolderPathW, SHGetSpecialFolderPathW and GetModuleFileNameW:
// the Windows shell folders mapped onto the XDG folders of the user and the FHS.
#pragma once

#include <QString>

namespace Platform {

// The shell folders the framework asks for. On Linux: local application data is
// $XDG_DATA_HOME, roaming application data $XDG_CONFIG_HOME (each default below the
// home folder; a relative value is ignored, as XDG asks), common application data
// /var/lib, Program Files /opt, the common files /usr/local/share; there is no
// 32-bit Program Files, so that one is empty.
enum class ShellFolder {
    LocalAppData,
    AppData,
    CommonAppData,
    CommonDocuments,
    ProgramFiles,
    ProgramFilesX86,
    ProgramFilesCommon,
};

// The folder's path without a trailing '/', or empty when there is none.
QString shellFolder(ShellFolder folder);

// The public documents folder, which holds the maker's log, rule file and crash
// dumps: $XDG_DATA_HOME (default ~/.local/share), per user, since a folder every
// user can write into is unsafe on Linux.
QString publicDocumentsFolder();

// Stands in for "<system folder>\spool\drivers\color": the system's ICC profiles.
QString colorProfilesFolder();

// The running program file, from /proc/self/exe; empty when it cannot be read.
QString programFilePath();

} // namespace Platform
