#include "app/config_json.h"

#include "app/json_input.h"
#include "app/service_paths.h"
#include "platform/whole_file_writer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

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

// A hand-edited file with one typo still holds the user's values. The file is
// copied, not the bytes read: those stop at the reader's limit.
void keep_rejected(const QString& path)
{
    QFile source(path);
    Platform::WholeFileWriter backup(path + QStringLiteral(".bak"));
    QString unopened;
    bool copied = open_regular_file(source, &unopened) && backup.open();
    while (copied && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        copied = !chunk.isEmpty() && backup.write(chunk);
    }
    if (copied && backup.commit())
        return;
    qCritical().noquote() << "Cannot keep" << path << "as" << backup.fileName() << ":"
                          << (!unopened.isEmpty()                    ? unopened
                              : source.error() != QFileDevice::NoError ? source.errorString()
                                                                       : backup.failure());
}

QString file_error(const char* what, const QString& path, const QString& reason)
{
    return QCoreApplication::translate("UIWorkload", what).arg(path, reason);
}

// The document at `path`: null when there is no file, it is empty, or it cannot
// be used; then `unreadable` or `problem` tells why, when it is known.
json config_document(const QString& path, QString* unreadable, std::string* problem)
{
    if (!QFileInfo::exists(path))
        return nullptr;
    QString error;
    const QByteArray bytes = read_all_bytes(path, &error);
    if (!error.isEmpty()) {
        *unreadable = file_error(QT_TRANSLATE_NOOP("UIWorkload", "Error reading %1: %2"), path, error);
        return nullptr;
    }
    if (bytes.isEmpty())
        return nullptr;
    try {
        json document = parse_json(bytes);
        if (document.is_object() || without_content(document))
            return document;
        *problem = json_type_error(document, "object").what();
    } catch (const std::exception& e) {
        *problem = e.what();
    }
    return nullptr;
}

// The record from a "server" object. A "listen-port" number that names no port
// is not taken either, and is told as the library tells a number its type
// cannot hold.
ServerConfig read_server(const json& server, std::string* problem)
{
    std::string found;
    ServerConfig settings = ServerConfig::from_json(server, &found);
    const auto port = server.is_object() ? server.find("listen-port") : server.end();
    if (port != server.end() && port->is_number()
        && (settings.listen_port < 1 || settings.listen_port > highest_listen_port)) {
        if (found.empty())
            found = json::out_of_range::create(406, "number out of range: " + port->dump(), &*port).what();
        settings.listen_port = ServerConfig().listen_port;
    }
    if (problem && problem->empty())
        *problem = found;
    return settings;
}

} // namespace

json read_config_json(bool quiet, QString* unreadable)
{
    const QString path = config_file_path();
    QString error;
    std::string problem;
    const json document = config_document(path, &error, &problem);
    if (!error.isEmpty()) {
        if (quiet)
            qCritical().noquote() << error;
        else
            show_file_error(error);
        if (unreadable)
            *unreadable = error;
        return nullptr;
    }
    if (problem.empty())
        return document;
    keep_rejected(path);
    if (quiet)
        qCritical().noquote() << "Error parsing" << path << QString::fromStdString(problem);
    else
        show_parse_error(path, problem.c_str());
    return nullptr;
}

json peek_config_json()
{
    QString unreadable;
    std::string problem;
    return config_document(config_file_path(), &unreadable, &problem);
}

std::optional<ServerConfig> config_json_settings(const json& document, std::string* problem)
{
    if (without_content(document))
        return std::nullopt;
    if (document.is_object() && document.contains("server"))
        return read_server(document.at("server"), problem);
    ServerConfig settings = read_server(document, problem);
    settings.clear_extra();
    return settings;
}

bool settings_from_config_json(const json& document, ServerConfig& settings)
{
    std::string problem;
    const std::optional<ServerConfig> read = config_json_settings(document, &problem);
    if (!read)
        return false;
    settings = *read;
    if (!problem.empty()) {
        // The keys it could not use get their defaults, which the next write holds.
        keep_rejected(config_file_path());
        show_parse_error(config_file_path(), problem.c_str());
    }
    return true;
}

namespace {

// The keys of the "server" object that the record holds; all others ride along.
const char* const recordKeys[] = {"default-model", "listen-ip",  "listen-port",
                                  "offload-to-cpu", "mmap",      "free-after",
                                  "delay-init",     "max-vram",  "lora-model-dir"};

// The record's own keys as it writes them, without the keys it carries along.
json record_keys(ServerConfig config)
{
    config.clear_extra();
    return config.to_json();
}

json key_or_null(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? json() : *it;
}

// A value of the record's key that its reader cannot take.
bool unreadable_value(const char* key, const json& value)
{
    std::string problem;
    read_server(json{{key, value}}, &problem);
    return !problem.empty();
}

json models_list(const std::string& default_model, const std::vector<Workload>& catalog, ModelStore& store)
{
    json models = json::array();
    for (const Workload& workload : catalog) {
        bool installed = false;
        json entry = models_entry(workload, store, &installed);
        if (installed || workload.name == default_model)
            models.push_back(std::move(entry));
    }
    return models;
}

void set_models(json& document, json models)
{
    if (models.empty())
        document.erase("models");
    else
        document["models"] = std::move(models);
}

// The "server" object of `current` with the record's keys that `settings` has
// other than `read` on top. An older flat file gives its record keys up to it.
json merged_server(json& current, const ServerConfig& read, const ServerConfig& settings)
{
    json server = json::object();
    if (current.contains("server")) {
        server = current.at("server");
    } else {
        for (const char* key : recordKeys) {
            if (current.contains(key)) {
                server[key] = current.at(key);
                current.erase(key);
            }
        }
    }
    // One the reader could not take at all holds the defaults, as the window told.
    if (!server.is_object())
        return settings.to_json();
    const json mine = record_keys(settings);
    const json before = record_keys(read);
    for (const char* key : recordKeys) {
        const json value = key_or_null(mine, key);
        const bool changed = value != key_or_null(before, key);
        if (!changed && !(server.contains(key) && unreadable_value(key, server.at(key))))
            continue;
        if (value.is_null())
            server.erase(key);
        else
            server[key] = value;
    }
    return server;
}

// The document written over `current`, the file as it is now: the merged
// "server" object, the file's other keys as they are, and "models" built anew
// from `store`, or kept as the file has it without one. A file without content
// gets the whole document.
json merged_document(const json& current, const ServerConfig& read, const ServerConfig& settings,
                     const std::vector<Workload>& catalog, ModelStore* store)
{
    if (without_content(current) || !current.is_object()) {
        if (store)
            return build_config_json(settings, catalog, *store);
        json document = json::object();
        document["server"] = settings.to_json();
        return document;
    }
    json document = current;
    document["server"] = merged_server(document, read, settings);
    if (store) {
        const std::string default_model = ServerConfig::from_json(document.at("server")).default_model;
        set_models(document, models_list(default_model, catalog, *store));
    }
    return document;
}

} // namespace

bool config_json_port_unreadable(const json& document)
{
    if (without_content(document))
        return false;
    const json& server = document.is_object() && document.contains("server") ? document.at("server") : document;
    if (!server.is_object())
        return true;
    const auto port = server.find("listen-port");
    return port != server.end() && unreadable_value("listen-port", *port);
}

json build_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                       ModelStore& store)
{
    json document = json::object();
    document["server"] = settings.to_json();
    set_models(document, models_list(settings.default_model, catalog, store));
    return document;
}

QByteArray config_json_text(const json& document)
{
    // Replacing bad UTF-8 instead of throwing: this also runs from the window's
    // destructor, where an exception would end the process.
    const std::string text = document.dump(2, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

bool write_config_json(const json& document, QString* error)
{
    const QString path = config_file_path();
    QString failure;
    if (Platform::writeWholeFile(path, config_json_text(document), &failure))
        return true;
    if (error)
        *error = file_error(QT_TRANSLATE_NOOP("UIWorkload", "Error writing %1: %2"), path, failure);
    return false;
}

bool update_config_json(const ServerConfig& read, ServerConfig& settings, const std::vector<Workload>& catalog,
                        ModelStore* store, QString* error)
{
    QString unreadable;
    const json current = read_config_json(true, &unreadable);
    if (!unreadable.isEmpty()) {
        if (error)
            *error = unreadable;
        return false;
    }
    const json document = merged_document(current, read, settings, catalog, store);
    // Neither the user's settings nor the models list changed: a file others
    // rewrote in another form is theirs to keep.
    const json current_models = current.is_object() ? key_or_null(current, "models") : json();
    const json models = key_or_null(document, "models");
    const bool models_changed = (models.is_null() ? json::array() : models)
                                != (current_models.is_null() ? json::array() : current_models);
    if (!without_content(current) && current.is_object() && record_keys(settings) == record_keys(read)
        && !models_changed)
        return false;
    if (document == current)
        return false;
    if (!write_config_json(document, error))
        return false;
    settings = ServerConfig::from_json(document.at("server"));
    return true;
}
