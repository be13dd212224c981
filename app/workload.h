// One workload of the catalog: a named set of model files, and the catalog's order.
#pragma once

#include "app/model_file.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct Workload
{
    std::string type;                 // model family, kept as read
    std::string name;                 // UTF-8
    std::string tag;                  // groups workloads; empty for the main group
    std::string description;
    std::vector<GNN::ModelFile> models;
    nlohmann::json context;           // passed on to config.json
    nlohmann::json constrains;        // passed on to config.json (spelled so)
    int min_gb = 0;
};

// By tag, then by name, byte-wise: untagged workloads first, each tag contiguous.
bool workload_less(const Workload& a, const Workload& b);
