// The workload tree: one group row per catalog tag, one check-box row per
// workload with its status on disk, and the files the checks ask to fetch or delete.
#pragma once

#include "app/model_store.h"
#include "app/workload.h"

#include <QAbstractItemModel>

#include <string>
#include <utility>
#include <vector>

class FModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    struct Group
    {
        std::string tag;
        int count = 0;
    };

    // Neither pointer is owned; the catalog is sorted by tag, then name.
    FModel(ModelStore* store, const std::vector<Workload>* catalog, QObject* parent = nullptr);

    void rebuild();
    // Re-reads the sizes on disk and announces the statuses that changed.
    void refresh();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Files of the checked workloads not complete on disk, each name once.
    std::vector<const GNN::ModelFile*> download_list() const;
    // Files of the checked workloads, each name once, except those that an
    // unchecked workload complete on disk uses too.
    std::vector<const GNN::ModelFile*> delete_list() const;
    // (bytes still to download, bytes on disk to delete), asked afresh.
    std::pair<qint64, qint64> totals() const;
    void clear_checks();
    QString root_path() const;

signals:
    void check_toggled();

private:
    static constexpr quintptr group_id = 1024;

    int first_row(int group) const;
    bool is_group(const QModelIndex& index) const;
    // The catalog index of a child row; -1 for anything else or out of range.
    int workload_of(const QModelIndex& index) const;
    int checked_count(int group) const;

    ModelStore* store;
    const std::vector<Workload>* catalog;
    std::vector<Group> groups;
    std::vector<std::pair<qint64, qint64>> sizes;   // (on disk, expected) per workload
    std::string checked;                             // one byte per workload, 0 = unchecked
};
