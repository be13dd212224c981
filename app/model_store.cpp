#include "app/model_store.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ModelStore::ModelStore(const std::string& root) : root(root)
{
    for (int kind = 0; kind < static_cast<int>(ModelKind::unknown); ++kind)
        kind_folder(static_cast<ModelKind>(kind));
}

std::string ModelStore::kind_folder(ModelKind kind)
{
    const std::string name = kind_name(kind);
    // Without a models folder (the service is not installed) there is nowhere to
    // make one: a relative path would land in whatever folder the program runs in.
    if (root.empty())
        return name;
    const fs::path path = fs::u8path(root) / fs::u8path(name);

    // Anything already there counts, even a plain file; a folder we cannot even
    // look at is left for the file queries to fail on.
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() != fs::file_type::not_found)
        return name;

    // The kind folder alone: a models folder that is missing may be on a disk
    // that is not connected, and is not made again on the disk beneath.
    if (fs::create_directory(path, ec)) {
        fs::permissions(path, models_folder_perms, fs::perm_options::replace, ec);
        return name;
    }
    if (!ec || ec == std::errc::no_such_file_or_directory)
        return name;
    const QString text =
        QCoreApplication::translate("UIWorkload", "Error creating directory %1 : %2")
            .arg(QString::fromStdString(path.u8string()), QString::fromLocal8Bit(ec.message().c_str()));
    QMessageBox::critical(nullptr, QCoreApplication::translate("UIWorkload", "Error"), text,
                          QMessageBox::Ok);
    QCoreApplication::quit();
    return name;
}

bool ModelStore::folder_missing() const
{
    if (root.empty())
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(fs::u8path(root), ec);
    return status.type() == fs::file_type::not_found && ec == std::errc::no_such_file_or_directory;
}

std::string ModelStore::file_path(const GNN::ModelFile& file)
{
    return (fs::u8path(root) / fs::u8path(kind_folder(file.kind)) / fs::u8path(file.filename))
        .u8string();
}

namespace {

std::uint64_t sizeOf(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fs::u8path(path), ec);
    return ec ? 0 : size;
}

} // namespace

// Without a models folder nothing is installed: a relative path would read the
// files of whatever folder the program runs in.
std::uint64_t ModelStore::size_on_disk(const GNN::ModelFile& file)
{
    return root.empty() ? 0 : sizeOf(file_path(file));
}

std::string ModelStore::part_path(const GNN::ModelFile& file)
{
    return file_path(file) + ".part";
}

std::uint64_t ModelStore::part_size(const GNN::ModelFile& file)
{
    return root.empty() ? 0 : sizeOf(part_path(file));
}

bool ModelStore::file_complete(const GNN::ModelFile& file)
{
    return size_on_disk(file) == file.size;
}

bool ModelStore::workload_complete(const Workload& workload)
{
    for (const GNN::ModelFile& file : workload.models) {
        if (!file.filename.empty() && !file_complete(file))
            return false;
    }
    return true;
}
