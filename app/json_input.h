// Reading the JSON documents the program is given (the catalog, config.json) and
// reporting what is wrong with them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// Larger or deeper documents are refused: neither file needs anything near this,
// and a deeper one would exhaust the stack when it is copied or compared.
constexpr qint64 max_json_bytes = 16 * 1024 * 1024;
constexpr int max_json_depth = 256;

// Opens `file` for reading when it is a regular file (or one of the program's
// resources). Anything else (a FIFO, a device, a folder) is refused before a
// read could wait on it or never end: false, with the reason in `error`.
bool open_regular_file(QFile& file, QString* error = nullptr);

// The whole file; empty when it cannot be opened or read, with the reason in
// `error`. Reads at most one byte beyond max_json_bytes, so an oversized file
// is never held whole.
QByteArray read_all_bytes(const QString& path, QString* error = nullptr);

// Strict JSON (no comments, nothing after the value). Throws the library's
// parse_error, or std::length_error for a document beyond the limits above.
nlohmann::json parse_json(const QByteArray& bytes);

// The library's own type error for `value` where a value of `expected` type
// ("object", "number", ...) belongs.
nlohmann::json::type_error json_type_error(const nlohmann::json& value, const char* expected);

// The library converts any number to an integer type without a range check; this
// throws its out_of_range (406) for a number that T cannot hold (after dropping a
// fraction). Values that are not numbers are left to the conversion.
template <typename T>
void check_number_range(const nlohmann::json& value)
{
    static_assert(std::is_integral_v<T>);
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    bool inside = true;
    if (value.is_number_unsigned()) {
        inside = value.get<std::uint64_t>() <= max;
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        inside = number >= 0 ? static_cast<std::uint64_t>(number) <= max
                             : std::is_signed_v<T> && number >= std::int64_t(std::numeric_limits<T>::min());
    } else if (value.is_number_float()) {
        // One beyond each end, both powers of two, exact as doubles.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double number = value.get<double>();
        inside = number < limit && (std::is_signed_v<T> ? number > -limit - 1 : number > -1);
    }
    if (!inside)
        throw nlohmann::json::out_of_range::create(406, "number out of range: " + value.dump(), &value);
}

// The modal "Error" box with "Error parsing <file> <message>". Without an
// application object to show it (the stand-in service) the text goes to the log.
void show_parse_error(const QString& file, const char* message);

// The same box, or the log, with `text`.
void show_file_error(const QString& text);
