#include "app/models_folder_switch.h"

#include "app/config_json.h"
#include "app/program_data.h"
#include "app/service_paths.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>

#include <nlohmann/json.hpp>

namespace {

// The service's own record of where its files are, pointed at the new folder.
// False when the machine settings could not be written.
bool moveServiceSettings(const QString& oldRoot, const QString& newRoot)
{
    auto service = Platform::openSettings(Platform::Scope::Machine, QStringLiteral("BRAMO"),
                                          QStringLiteral("Quelmo"));
    const QString config = service->value(QStringLiteral("config")).toString();
    if (path_inside(config, oldRoot))
        service->setValue(QStringLiteral("config"),
                          QDir::cleanPath(newRoot + QLatin1Char('/') + config.mid(oldRoot.size())));
    service->setValue(QStringLiteral("models-root-path"), newRoot);
    service->sync();
    return service->status() == QSettings::NoError;
}

// Top-level paths into the old folder become relative to the models folder.
QString moveConfigJson(const QString& oldRoot, const QString& newRoot)
{
    QString error;
    nlohmann::json document = read_config_json(false, &error);
    if (!error.isEmpty())
        return QString();
    if (document.is_null())
        document = nlohmann::json::object();
    if (!document.is_object())
        return QCoreApplication::translate("UIWorkload", "config.json is not a JSON object; it was left as it is");
    const std::size_t prefix = oldRoot.toStdString().size();
    for (auto& [key, value] : document.items()) {
        if (!value.is_string())
            continue;
        const std::string text = value.get<std::string>();
        if (!path_inside(QString::fromStdString(text), oldRoot))
            continue;
        const std::size_t rest = text.find_first_not_of("/\\", prefix);
        value = rest == std::string::npos ? std::string() : text.substr(rest);
    }
    document["models-root-path"] = newRoot.toStdString();
    write_config_json(document, &error);
    return error;
}

} // namespace

bool path_inside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString base = folder;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return path == folder || path == base || path.startsWith(base + QLatin1Char('/'));
}

bool switch_models_folder(const QString& old_root, const QString& new_root, QString* config_error)
{
    if (!moveServiceSettings(old_root, new_root))
        return false;
    // At once: a look at the old folder from here on would make its kind folders again.
    program_store().root = ModelStore(models_root_path()).root;
    const QString error = moveConfigJson(old_root, new_root);
    if (config_error)
        *config_error = error;
    return true;
}
