/*
 * Creates a single folder with mkdir and records the outcome as a Windows error number, readable
 * through lastError().
 */
#include "platform/create_folder.h"

#include "platform/last_error.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

bool createFolder(const QString& path)
{
    if (mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
        setLastError(ErrorSuccess);
        return true;
    }
    setLastError(errno == ENOENT ? ErrorPathNotFound : windowsErrorFromErrno(errno));
    return false;
}

} // namespace Platform
