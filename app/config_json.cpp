#include "app/config_json.h"

#include "app/json_input.h"
#include "app/service_paths.h"

#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

using nlohmann::json;

namespace {

bool without_content(const json& value)
{
    return value.is_null() || (value.is_structured() && value.empty());
}

json models_entry(const Workload& workload, ModelStore& store, bool* installed)
{
    json entry = json::object();
    entry["name"] = workload.name;
    if (!without_content(workload.constrains))
        entry["constrains"] = workload.constrains;
    if (!without_content(workload.context))
        entry["context"] = workload.context;
    if (!workload.tag.empty())
        entry["tag"] = workload.tag;

    *installed = true;
    for (const GNN::ModelFile& file : workload.models) {
        if (file.kind == ModelKind::unknown)
            continue;
        const std::string relative = store.kind_folder(file.kind) + '/' + file.filename;
        if (store.file_complete(file)) {
            if (file.kind == ModelKind::lora)
                entry["loras"].push_back(relative);
            else
                entry[kind_config_key(file.kind)] = relative;
        } else if (file.kind != ModelKind::lora) {
            *installed = false;
        }
    }
    return entry;
}

// A hand-edited file with one typo still holds the user's values.
void keep_rejected(const QString& path, const QByteArray& bytes)
{
    QSaveFile backup(path + QStringLiteral(".bak"));
    if (backup.open(QIODevice::WriteOnly) && backup.write(bytes) == bytes.size() && backup.commit())
        return;
    qCritical().noquote() << "Cannot keep" << path << "as" << backup.fileName() << ":"
                          << backup.errorString();
}

} // namespace

json read_config_json(bool quiet)
{
    const QString path = config_file_path();
    if (!QFileInfo::exists(path))
        return nullptr;
    const QByteArray bytes = read_all_bytes(path);
    if (bytes.isEmpty())
        return nullptr;
    std::string problem;
    try {
        json document = parse_json(bytes);
        if (document.is_object() || without_content(document))
            return document;
        problem = json_type_error(document, "object").what();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    keep_rejected(path, bytes);
    if (quiet)
        qCritical().noquote() << "Error parsing" << path << QString::fromStdString(problem);
    else
        show_parse_error(path, problem.c_str());
    return nullptr;
}

bool settings_from_config_json(const json& document, ServerConfig& settings)
{
    if (without_content(document))
        return false;
    std::string problem;
    if (document.is_object() && document.contains("server")) {
        settings = ServerConfig::from_json(document.at("server"), &problem);
    } else {
        settings = ServerConfig::from_json(document, &problem);
        settings.clear_extra();
    }
    if (!problem.empty())
        show_parse_error(config_file_path(), problem.c_str());
    return true;
}

json build_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                       ModelStore& store)
{
    json document = json::object();
    document["server"] = settings.to_json();
    json models = json::array();
    for (const Workload& workload : catalog) {
        bool installed = false;
        json entry = models_entry(workload, store, &installed);
        if (installed || workload.name == settings.default_model)
            models.push_back(std::move(entry));
    }
    if (!models.empty())
        document["models"] = std::move(models);
    return document;
}

QByteArray config_json_text(const json& document)
{
    // Replacing bad UTF-8 instead of throwing: this also runs from the window's
    // destructor, where an exception would end the process.
    const std::string text = document.dump(2, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

bool write_config_json(const json& document)
{
    QSaveFile file(config_file_path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(config_json_text(document));
    return file.commit();
}

bool update_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                        ModelStore& store)
{
    const json previous = read_config_json(true);
    const json document = build_config_json(settings, catalog, store);
    if (document == previous)
        return false;
    write_config_json(document);
    return true;
}
