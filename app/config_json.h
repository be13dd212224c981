// config.json, the file the program shares with the image-generation service:
// {"server": the service settings, "models": the installed workloads}.
#pragma once

#include "app/model_store.h"
#include "app/server_config.h"
#include "app/workload.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <vector>

// The document at config_file_path(); null when there is no file, it is empty, or
// it cannot be used. An object, an empty array or null comes back as read. A file
// that cannot be used is kept as "config.json.bak" beside it, since the next
// write replaces it; the parse-error box names the fault, or with `quiet` only
// the log does.
nlohmann::json read_config_json(bool quiet = false);

// Takes the service settings from a read document: its "server" object, or the
// whole document for an older flat file (whose other keys are then not carried
// along). False, with `settings` untouched, for a document without content (null,
// {} or []). Keys of the wrong type keep their defaults and are reported.
bool settings_from_config_json(const nlohmann::json& document, ServerConfig& settings);

// The document the program writes: "server" from `settings`, and "models" with
// each workload in catalog order that is complete on disk (missing LoRA files
// aside) or is the default model's; no "models" key when none qualifies.
nlohmann::json build_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                                 ModelStore& store);

// Two-space indentation, keys in byte order, no newline at the end.
QByteArray config_json_text(const nlohmann::json& document);

// Replaces config_file_path() with the document's text in one step, so a crash
// or a full disk never leaves half a file. False when it could not be written.
bool write_config_json(const nlohmann::json& document);

// Builds the document and writes it when it differs from the file's. True when it
// differed, that is when the service should reload, even if the write failed.
// A file that cannot be used is reported to the log only: the window has shown
// it when it read the file.
bool update_config_json(const ServerConfig& settings, const std::vector<Workload>& catalog,
                        ModelStore& store);
