// config.json, the file the program shares with the image-generation service:
// {"server": the service settings, "models": the installed workloads}.
#pragma once

#include "app/model_store.h"
#include "app/server_config.h"
#include "app/workload.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// The highest port the service may be given; 65535 is not taken, and 0 would
// let it listen on any.
constexpr int highest_listen_port = 65534;

// The document at config_file_path(); null when there is no file, it is empty, or
// it cannot be used. An object, an empty array or null comes back as read. A file
// that cannot be used is kept whole as "config.json.bak" beside it, since the
// next write replaces it; the parse-error box names the fault, or with `quiet`
// only the log does. A file that exists but cannot be read is no file to
// replace: its "Error reading" text is shown the same way and set in
// `unreadable`.
nlohmann::json read_config_json(bool quiet = false, QString* unreadable = nullptr);

// The same document, read without telling anyone or keeping anything: a look at
// what others may have written since.
nlohmann::json peek_config_json();

// The service settings a read document holds: its "server" object, or the whole
// document for an older flat file (whose other keys are then not carried along);
// nothing for a document without content (null, {} or []). Keys of the wrong
// type, and a "listen-port" outside 1..highest_listen_port, keep their
// defaults, the first of them named in `problem`.
std::optional<ServerConfig> config_json_settings(const nlohmann::json& document,
                                                 std::string* problem = nullptr);

// A read document whose "listen-port" (or whose whole "server" value) is there
// in a form its reader cannot take, or names no port, so that
// config_json_settings gives the default in its place.
bool config_json_port_unreadable(const nlohmann::json& document);

// Takes the service settings from a read document (config_json_settings). False,
// with `settings` untouched, for a document without content. Keys of the wrong
// type keep their defaults and are reported, and the file is kept as
// "config.json.bak", since the next write holds the defaults.
bool settings_from_config_json(const nlohmann::json& document, ServerConfig& settings);

// The document the program writes: "server" from `settings`, and "models" with
// each workload in catalog order that is complete on disk (missing LoRA files
// aside) or is the default model's; no "models" key when none qualifies.
nlohmann::json build_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                                 ModelStore& store);

// Two-space indentation, keys in byte order, no newline at the end.
QByteArray config_json_text(const nlohmann::json& document);

// Replaces config_file_path() with the document's text in one step, so a crash
// or a full disk never leaves half a file. False when it could not be written,
// with "Error writing <path>: <the system's reason>" in `error`.
bool write_config_json(const nlohmann::json& document, QString* error = nullptr);

// Reads the file again and writes over it what the window holds when it read or
// last wrote `read` and holds `settings`: the record's keys that `settings`
// changed (and those the file holds in a form its reader cannot take) on top of
// the file's; the file's other keys, at any level, as they are; "models" built
// anew from `store`. An older flat file gives its record keys to a "server"
// object; a file without content gets the whole build_config_json document.
// Nothing is written when neither the settings nor the models list changed, or
// the file holds the result already. True when it was written, that is when the
// service should reload; `settings` then holds what the file holds. False, with
// `error` set, when the file could not be read (it is left as it is) or written.
// A file that cannot be used is reported to the log only: the window has shown
// it when it read the file. Without `store` (the models folder is missing) the
// file's "models" list stays as it is.
bool update_config_json(const ServerConfig& read, ServerConfig& settings, const std::vector<Workload>& catalog,
                        ModelStore* store, QString* error = nullptr);
