// Reading the JSON documents the program is given (the catalog, config.json) and
// reporting what is wrong with them.
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// Larger or deeper documents are refused: neither file needs anything near this,
// and a deeper one would exhaust the stack when it is copied or compared.
constexpr qint64 max_json_bytes = 16 * 1024 * 1024;
constexpr int max_json_depth = 256;

// The whole file; empty when it cannot be opened. Reads at most one byte beyond
// max_json_bytes, so an oversized file is never held whole.
QByteArray read_all_bytes(const QString& path);

// Strict JSON (no comments, nothing after the value). Throws the library's
// parse_error, or std::length_error for a document beyond the limits above.
nlohmann::json parse_json(const QByteArray& bytes);

// The library's own type error for `value` where a value of `expected` type
// ("object", "number", ...) belongs.
nlohmann::json::type_error json_type_error(const nlohmann::json& value, const char* expected);

// The modal "Error" box with "Error parsing <file> <message>". Without an
// application object to show it (the stand-in service) the text goes to the log.
void show_parse_error(const QString& file, const char* message);
