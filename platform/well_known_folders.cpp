#include "platform/well_known_folders.h"

#include <QDir>

namespace Platform {

QString publicDocumentsFolder()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    return data.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : data;
}

} // namespace Platform
