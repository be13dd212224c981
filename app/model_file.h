// One model file of the catalog, and the choice of the URL it is fetched from.
#pragma once

#include "app/model_kind.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace GNN {

struct ModelFile
{
    std::string filename;                       // name inside the kind folder, UTF-8
    std::array<std::uint8_t, 32> sha2{};        // SHA-256 of the complete file
    std::uint64_t size = 0;                     // size of the complete file
    ModelKind kind = ModelKind::unknown;
    std::map<std::string, std::string> urls;    // by source name, in byte order

    // The URL of "RegRu" for the second cloud choice, else of the first other
    // source; the first source when none matches; empty without sources.
    std::string url(bool second_cloud) const;
};

} // namespace GNN
