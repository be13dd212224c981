#include "platform/recycle_bin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform {

bool moveToRecycleBin(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Without the data folder Qt reports success and drops the file into the working folder.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    if (!QDir().mkpath(data))
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    return !QFileInfo::exists(path) && inTrash.startsWith(QDir::rootPath()) && QFileInfo::exists(inTrash);
}

} // namespace Platform
