// The built-in workload catalog: reading and validating the document, and its order.
#pragma once

#include "app/workload.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

// Reads, validates and sorts the catalog at `path`. Never throws: an error ends
// the reading with the parse-error box and keeps the workloads read before it,
// unsorted.
std::vector<Workload> load_catalog(const QString& path);

// The readers of one workload and one model file; they throw the JSON library's
// exceptions on type errors, and std::invalid_argument for a file name that is
// not a plain name (a separator, a control character, "." or ".."). A model
// file that is to be dropped comes back without kind, name or size.
Workload parse_workload(const nlohmann::json& object);
GNN::ModelFile parse_model_file(const nlohmann::json& element);

// Hexadecimal digits to bytes, two digits a byte, high half first; any other
// character counts as 0 and a lone last digit gives the high half of a byte.
std::string decode_hex(std::string_view text);
