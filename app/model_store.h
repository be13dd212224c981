// The models folder: one sub-folder per model kind, each catalog file under its
// catalog name. Every answer is a fresh query of the file system.
#pragma once

#include "app/model_file.h"
#include "app/workload.h"

#include <cstdint>
#include <filesystem>
#include <string>

// The models folder and its kind folders: owner and group write (the program and
// the service share them), others only read, so that no other user can swap the
// model files the service loads.
constexpr std::filesystem::perms models_folder_perms = std::filesystem::perms(0775);

class ModelStore
{
public:
    // Makes sure all eight kind folders exist in a models folder that exists.
    explicit ModelStore(const std::string& root);

    // The kind's folder name, after making sure root/name exists when the
    // models folder does.
    std::string kind_folder(ModelKind kind);
    // The models folder is set but not there: its disk may not be connected.
    // Nothing is made in its place.
    bool folder_missing() const;
    // root / kind folder / file name, UTF-8.
    std::string file_path(const GNN::ModelFile& file);
    // 0 when the size cannot be read (no file, a folder, no access).
    std::uint64_t size_on_disk(const GNN::ModelFile& file);
    // A download in progress: "<file>.part" beside the file, which no query
    // above counts, so that a file has its name only once it is complete.
    std::string part_path(const GNN::ModelFile& file);
    // 0 without a part.
    std::uint64_t part_size(const GNN::ModelFile& file);
    bool file_complete(const GNN::ModelFile& file);
    bool workload_complete(const Workload& workload);

    std::string root;   // UTF-8, exactly as given
};
