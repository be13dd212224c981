#include "platform/recycle_bin.h"

#include "platform/well_known_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform {

bool moveToRecycleBin(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Without the data folder Qt reports success and drops the file into the working folder.
    const QString data = shellFolder(ShellFolder::LocalAppData);
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    return !QFileInfo::exists(path) && inTrash.startsWith(QDir::rootPath()) && QFileInfo::exists(inTrash);
}

} // namespace Platform
