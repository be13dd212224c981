/*
 * Registers the running program as a service in the machine-scope settings, records a models
 * folder when none is configured, creates the models folder, and writes a default configuration
 * file if none exists. Each settings write is synced and checked before the next step; any failure
 * logs a line and returns exit status 1.
 */
#include "service/service_install.h"

#include "app/config_json.h"
#include "app/service_paths.h"
#include "platform/registry.h"
#include "platform/service_image_path.h"
#include "platform/well_known_folders.h"
#include "service/service_log.h"

#include <QFileInfo>

namespace {

QString own_program()
{
    // This executable's path, as joinImagePath forms an image path from a one-element list.
    return Platform::joinImagePath({Platform::programFilePath()});
}

bool saved(QSettings& settings)
{
    // sync() writes the settings out, so that status() reports a write error.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    log_line(QStringLiteral("cannot write %1").arg(settings.fileName()));
    return false;
}

} // namespace

int install_service(const QString& modelsFolder)
{
    const auto services = Platform::openSettings(Platform::Scope::Machine, QStringLiteral("BRAMO"),
                                                 QStringLiteral("Services"));
    services->setValue(QStringLiteral("BramoQuelmo/ImagePath"), own_program());
    if (!saved(*services))
        return 1;

    const auto quelmo = Platform::openSettings(Platform::Scope::Machine, QStringLiteral("BRAMO"),
                                               QStringLiteral("Quelmo"));
    // An existing "config" or "models-root-path" entry wins over the folder given on the command
    // line, so a reinstall does not move the models.
    const bool pathsSet = !quelmo->value(QStringLiteral("config")).toString().isEmpty()
                          || !quelmo->value(QStringLiteral("models-root-path")).toString().isEmpty();
    if (!pathsSet && !modelsFolder.isEmpty()) {
        quelmo->setValue(QStringLiteral("models-root-path"), modelsFolder);
        if (!saved(*quelmo))
            return 1;
    }
    // The installation sets up the models folder; the program only uses it.
    make_models_folder(models_root_path());
    // A fresh installation starts configured, with the settings' defaults.
    const QString config = config_file_path();
    // Checked again after the possible write above, so a folder given in this run now counts.
    const bool located = !quelmo->value(QStringLiteral("config")).toString().isEmpty()
                         || !quelmo->value(QStringLiteral("models-root-path")).toString().isEmpty();
    // An existing configuration file is kept; only a missing one is created, holding the server
    // defaults.
    if (located && !QFileInfo::exists(config)) {
        nlohmann::json document = nlohmann::json::object();
        document["server"] = ServerConfig().to_json();
        if (!write_config_json(document)) {
            log_line(QStringLiteral("cannot write %1").arg(config));
            return 1;
        }
    }
    log_line(QStringLiteral("installed as BramoQuelmo in %1; models folder \"%2\", configuration %3")
                 .arg(services->fileName(), QString::fromStdString(models_root_path()),
                      config_file_path()));
    return 0;
}
