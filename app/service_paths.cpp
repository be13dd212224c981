/*
 * Finds the service's models folder and config.json from the machine settings under BRAMO/Quelmo.
 * The models folder comes from the "models-root-path" value first, then from the file named by
 * "config". config_file_path() goes the other way, from "config" to the models folder.
 */
#include "app/service_paths.h"

#include "app/json_input.h"
#include "app/model_store.h"
#include "platform/registry.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The folder the service's installation uses when its config.json names none.
const char* const defaultModelsRoot = "/var/lib/BRAMO/Quelmo/models";

QString service_value(const char* name)
{
    const auto settings = Platform::openSettings(Platform::Scope::Machine,
                                                 QStringLiteral("BRAMO"), QStringLiteral("Quelmo"));
    return settings->value(QLatin1String(name)).toString();
}

// A missing or empty key falls back to the default folder; a read or parse failure goes to the log
// with `quiet`, otherwise to show_parse_error(), and gives an empty root.
std::string root_from_config_file(const QString& config, bool quiet)
{
    try {
        const nlohmann::json document = parse_json(read_all_bytes(config));
        const std::string root = document.value("models-root-path", std::string());
        return root.empty() ? defaultModelsRoot : root;
    } catch (const std::exception& e) {
        if (quiet)
            qCritical().noquote() << "Error parsing" << config << e.what();
        else
            show_parse_error(config, e.what());
    }
    return {};
}

} // namespace

void make_models_folder(const std::string& root)
{
    const QString path = QString::fromStdString(root);
    // An empty path, an existing folder or a failed mkpath() leaves everything as it is; the
    // permissions go only on a folder just made, and their failure is ignored through `ec`.
    if (path.isEmpty() || QFileInfo(path).isDir() || !QDir().mkpath(path))
        return;
    std::error_code ec;
    std::filesystem::permissions(std::filesystem::u8path(root), models_folder_perms, ec);
}

std::string models_root_path(bool quiet)
{
    std::string root = service_value("models-root-path").toStdString();
    if (root.empty()) {
        const QString config = service_value("config");
        if (!config.isEmpty())
            root = root_from_config_file(config, quiet);
    }
    return root;
}

QString config_file_path()
{
    const QString config = service_value("config");
    if (!config.isEmpty())
        return config;
    // With no models folder either, this gives "/config.json".
    return QString::fromStdString(models_root_path()) + QStringLiteral("/config.json");
}
