/*
 * Maps each shell folder to a fixed system path or to an XDG variable with a fallback below the
 * home folder; the XDG results go through cleanPath, so none ends in '/'.
 */
#include "platform/well_known_folders.h"

#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {

QString xdgFolder(const char* variable, const QString& belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An empty or relative value is ignored: XDG_DATA_HOME=data gives <home>/.local/share.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + belowHome);
}

} // namespace

QString shellFolder(ShellFolder folder)
{
    switch (folder) {
    // Both map to the same per-user folder.
    case ShellFolder::LocalAppData:
    case ShellFolder::CommonDocuments:
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    case ShellFolder::AppData:
        return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case ShellFolder::CommonAppData:
        return QStringLiteral("/var/lib");
    case ShellFolder::ProgramFiles:
        return QStringLiteral("/opt");
    case ShellFolder::ProgramFilesX86:
        return QString();
    case ShellFolder::ProgramFilesCommon:
        return QStringLiteral("/usr/local/share");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QString publicDocumentsFolder()
{
    return shellFolder(ShellFolder::CommonDocuments);
}

QString colorProfilesFolder()
{
    return QStringLiteral("/usr/share/color/icc");
}

QString programFilePath()
{
    // /proc/self/exe is a link the kernel keeps to the running program; its target is returned as
    // read.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace Platform
