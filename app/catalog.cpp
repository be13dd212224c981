/*
 * Reads the workload catalog: load_catalog parses the file at a path as JSON, passes each array
 * element to parse_workload, and sorts the result with workload_less. parse_workload takes the
 * type, the optional fields and the "models" array, sends each model element to parse_model_file,
 * and keeps only files with a kind, a name and a nonzero size. parse_model_file checks that the
 * file name is a plain name, range-checks the size, decodes the hex "sha2" digest into the fixed
 * digest array, and copies the url map. Any exception ends the whole load through
 * show_parse_error, which keeps the workloads read so far.
 */
#include "app/catalog.h"

#include "app/json_input.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

using nlohmann::json;

namespace {

// The value of one hex digit in either case; any other character gives 0 instead of failing, so
// decode_hex never throws.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// An optional string member: `fallback` when absent; any other type throws.
std::string string_member(const json& object, const char* key, const std::string& fallback = {})
{
    const auto it = object.find(key);
    return it == object.end() ? fallback : it->get<std::string>();
}

// Null, {} or [] count as no element, and a model entry like that comes back as an empty file that
// kept() drops.
bool empty_element(const json& element)
{
    return element.is_null() || (element.is_structured() && element.empty());
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (0xC2 0x80-0x9F in UTF-8).
bool has_control_character(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // A C1 control is the byte 0xC2 followed by a byte no higher than 0x9F; the bounds check
        // keeps a trailing 0xC2 from reading past the end.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

bool kept(const GNN::ModelFile& file)
{
    // parse_model_file drops an entry by returning early with these fields unset, so checking them
    // here filters out every dropped entry.
    return file.kind != ModelKind::unknown && !file.filename.empty() && file.size != 0;
}

} // namespace

std::string decode_hex(std::string_view text)
{
    std::string bytes;
    // Two digits make one byte, rounding up: 5 digits reserve 3 bytes.
    bytes.reserve((text.size() + 1) / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_digit(text[i]);
        // An odd last digit fills only the high half: "abc" gives 0xAB, then 0xC0.
        const int low = i + 1 < text.size() ? hex_digit(text[i + 1]) : 0;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

GNN::ModelFile parse_model_file(const json& element)
{
    GNN::ModelFile file;
    if (empty_element(element))
        return file;
    if (!element.is_object())
        throw json_type_error(element, "object");

    // When kind_from_name gives unknown, reading stops before the name is checked, so such an
    // entry is dropped without an error even if its name is bad.
    file.kind = kind_from_name(string_member(element, "kind"));
    if (file.kind == ModelKind::unknown)
        return file;
    file.filename = string_member(element, "filename");
    if (file.filename.empty())
        return file;
    // The name is joined to the kind folder: anything but a plain name would
    // write or delete outside the models folder. A NUL ends the path early
    // ("..\u0000.gguf" names the parent), so no control character is let through.
    if (file.filename == "." || file.filename == ".."
        || file.filename.find_first_of("/\\") != std::string::npos || has_control_character(file.filename))
        throw std::invalid_argument("file name is not a plain name inside its kind folder: "
                                    + json(file.filename).dump(-1, ' ', false, json::error_handler_t::replace));

    if (const auto size = element.find("size"); size != element.end()) {
        // The library would turn a boolean into 0 or 1; a size must be a number.
        if (!size->is_number())
            throw json_type_error(*size, "number");
        // The range check comes before get<std::uint64_t>, which casts without checking the range
        // itself.
        check_number_range<std::uint64_t>(*size);
        file.size = size->get<std::uint64_t>();
    }

    if (const auto sha2 = element.find("sha2"); sha2 != element.end()) {
        const std::string digest = decode_hex(sha2->get<std::string>());
        // At most the array's size is copied: a short digest leaves the remaining bytes untouched,
        // and a long one is cut.
        std::copy_n(digest.begin(), std::min(digest.size(), file.sha2.size()), file.sha2.begin());
    }

    // An empty or null "urls" counts as absent; a non-string address throws.
    if (const auto urls = element.find("urls"); urls != element.end() && !empty_element(*urls)) {
        if (!urls->is_object())
            throw json_type_error(*urls, "object");
        for (const auto& [source, address] : urls->items())
            file.urls[source] = address.get<std::string>();
    }
    return file;
}

Workload parse_workload(const json& object)
{
    Workload workload;
    // An element without "type" or without a "models" array gives a default Workload, which
    // load_catalog still appends.
    if (!object.is_object() || !object.contains("type"))
        return workload;
    const auto models = object.find("models");
    if (models == object.end() || !models->is_array())
        return workload;

    workload.type = object.at("type").get<std::string>();
    if (const auto minGb = object.find("min_gb"); minGb != object.end()) {
        check_number_range<int>(*minGb);
        workload.min_gb = minGb->get<int>();
    }
    workload.name = string_member(object, "name");
    workload.description = string_member(object, "description");
    // value() gives null for a missing key, so an absent "constrains" or "context" stays null
    // instead of throwing.
    workload.constrains = object.value("constrains", json());
    workload.context = object.value("context", json());
    workload.tag = string_member(object, "tag");
    for (const json& element : *models) {
        GNN::ModelFile file = parse_model_file(element);
        if (kept(file))
            workload.models.push_back(std::move(file));
    }
    return workload;
}

std::vector<Workload> load_catalog(const QString& path)
{
    std::vector<Workload> catalog;
    try {
        const json document = parse_json(read_all_bytes(path));
        if (document.is_array()) {
            for (const json& element : document)
                catalog.push_back(parse_workload(element));
        }
        // Sorting happens only once every element has been parsed; a throw above skips it.
        std::sort(catalog.begin(), catalog.end(), workload_less);
    } catch (const std::exception& e) {
        show_parse_error(path, e.what());
    }
    return catalog;
}
