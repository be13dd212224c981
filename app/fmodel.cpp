/*
 * Presents the catalog as a two-level item model. The top-level rows are groups of workloads that
 * share a tag, and their children are the workloads, in three columns of which the second shows
 * the status. A child index carries its group's position as internal id and a group index carries
 * group_id, so parent() and workload_of() can find the catalog row by summing the counts of the
 * earlier groups; this relies on each group's workloads being consecutive in the catalog. Checks
 * live in `checked` in catalog order, and `sizes` caches the byte counts that refresh() compares.
 * rebuild() resets groups, checks and sizes together.
 */
#include "app/fmodel.h"

#include "gui/ui_scale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The catalog's tags title their groups in the window's language; listed here
// so that the translation tools find them.
[[maybe_unused]] constexpr const char* catalogTags[] = {QT_TRANSLATE_NOOP("UIWorkload", "sparo")};

// 8 x 8 at scale 1, growing with the UI scale as the text beside it does. The
// view's margins between a decoration and its text are fixed pixels: the part
// of the gap that the scale adds is transparent room at the dot's right.
QPixmap status_dot(const QColor& colour)
{
    // Example: at scale 1.5 the side is lround(12) = 12; if the style's focus frame margin is 1,
    // gap is 4 and lround(6) - 4 adds 2 transparent pixels, so the pixmap is 14 x 12.
    const double scale = Bramo::Style::currentScale();
    const int side = int(std::lround(8 * scale));
    const int gap = 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QPixmap dot(side + std::max(0, int(std::lround(gap * scale)) - gap), side);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, scale));
    painter.setBrush(colour);
    // Inset by one pen width on every side, so the antialiased stroke of width `scale` stays
    // inside the pixmap.
    painter.drawEllipse(QRectF(scale, scale, side - 2 * scale, side - 2 * scale));
    return dot;
}

} // namespace

FModel::FModel(ModelStore* store, const std::vector<Workload>* catalog, QObject* parent)
    : QAbstractItemModel(parent), store(store), catalog(catalog)
{
    // The groups are built at once, so both pointers must already be valid here.
    rebuild();
}

void FModel::rebuild()
{
    beginResetModel();
    groups.clear();
    for (const Workload& workload : *catalog) {
        // The search covers every group, so a tag met again counts towards its earlier group. The
        // row mapping is then only right if the catalog keeps that group's workloads together.
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const Group& g) { return g.tag == workload.tag; });
        if (group != groups.end())
            ++group->count;
        else
            groups.push_back({workload.tag, 1});
    }
    // Every rebuild clears all checks. The sizes are zeroed so that the refresh below announces
    // each workload that has any expected bytes.
    checked.assign(catalog->size(), '\0');
    sizes.assign(catalog->size(), {0, 0});
    endResetModel();
    // After endResetModel, so that the dataChanged signals refer to indices of the new layout.
    refresh();
}

void FModel::refresh()
{
    // `row` walks the catalog in step with (group, child), which matches only while each group's
    // workloads sit next to each other in the catalog.
    int row = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int child = 0; child < groups[g].count; ++child, ++row) {
            std::pair<qint64, qint64> now{0, 0};
            // Each file's bytes on disk and its catalog size are summed. A file listed by two
            // workloads counts in both.
            for (const GNN::ModelFile& file : (*catalog)[row].models) {
                now.first += static_cast<qint64>(store->size_on_disk(file));
                now.second += static_cast<qint64>(file.size);
            }
            if (now == sizes[row])
                continue;
            sizes[row] = now;
            // Only column 1 is announced, as only the status there depends on the sizes; the
            // internal id g ties the index to its group.
            const QModelIndex status = createIndex(child, 1, static_cast<quintptr>(g));
            emit dataChanged(status, status, {Qt::DisplayRole});
        }
    }
}

// Linear in the number of groups. Example: with counts {3, 2, 4}, first_row(2) is 3 + 2 = 5.
int FModel::first_row(int group) const
{
    int row = 0;
    for (int g = 0; g < group; ++g)
        row += groups[g].count;
    return row;
}

bool FModel::is_group(const QModelIndex& index) const
{
    // Children carry their group's position as internal id, so they stay apart from groups only
    // while there are fewer than group_id groups.
    return index.isValid() && index.internalId() == group_id;
}

int FModel::workload_of(const QModelIndex& index) const
{
    // Example: with counts {3, 2, 4}, row 1 under group 2 maps to catalog row 5 + 1 = 6.
    // Out-of-range groups or rows give -1.
    if (!index.isValid() || is_group(index))
        return -1;
    const auto group = static_cast<std::size_t>(index.internalId());
    if (group >= groups.size() || index.row() >= groups[group].count)
        return -1;
    return first_row(static_cast<int>(group)) + index.row();
}

int FModel::checked_count(int group) const
{
    const int first = first_row(group);
    // Counts the nonzero bytes in the group's slice of `checked`.
    return static_cast<int>(std::count_if(checked.begin() + first,
                                          checked.begin() + first + groups[group].count,
                                          [](char c) { return c != 0; }));
}

QModelIndex FModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0)
        return {};
    if (!parent.isValid())
        return row < static_cast<int>(groups.size()) ? createIndex(row, column, group_id)
                                                      : QModelIndex();
    // Only a group index has children, and they carry the parent's row, which keeps the tree two
    // levels deep.
    if (is_group(parent))
        return createIndex(row, column, static_cast<quintptr>(parent.row()));
    return {};
}

QModelIndex FModel::parent(const QModelIndex& index) const
{
    if (!index.isValid() || is_group(index))
        return {};
    // The parent of a child is always column 0 of its group's row.
    return createIndex(static_cast<int>(index.internalId()), 0, group_id);
}

int FModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(groups.size());
    // Only column 0 of a group has children, and only if the row is within range.
    if (is_group(parent) && parent.column() == 0 && parent.row() < static_cast<int>(groups.size()))
        return groups[parent.row()].count;
    return 0;
}

int FModel::columnCount(const QModelIndex&) const
{
    // The third column has neither data nor a header text.
    return 3;
}

bool FModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !groups.empty();
    return is_group(parent) && parent.row() < static_cast<int>(groups.size())
           && groups[parent.row()].count > 0;
}

Qt::ItemFlags FModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return is_group(index) ? flags | Qt::ItemIsAutoTristate : flags;
}

QVariant FModel::data(const QModelIndex& index, int role) const
{
    if (is_group(index)) {
        const int group = index.row();
        if (group >= static_cast<int>(groups.size()) || index.column() != 0)
            return {};
        if (role == Qt::DisplayRole) {
            const std::string& tag = groups[group].tag;
            // A workload without a tag falls into a group with a fixed translated title.
            if (tag.empty())
                return QCoreApplication::translate("UIWorkload", "Vivenzo");
            // The tag itself is the source text, so a tag without a translation shows as it is.
            return QCoreApplication::translate("UIWorkload", tag.c_str());
        }
        if (role == Qt::CheckStateRole) {
            // The group's state is derived from its children: none checked is unchecked, all
            // checked is checked, and anything between is partial.
            const int count = checked_count(group);
            if (count == 0)
                return Qt::Unchecked;
            return count == groups[group].count ? Qt::Checked : Qt::PartiallyChecked;
        }
        return {};
    }

    const int row = workload_of(index);
    if (row < 0)
        return {};
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return QString::fromStdString((*catalog)[row].name);
        if (role == Qt::CheckStateRole)
            return checked[row] ? Qt::Checked : Qt::Unchecked;
        // Gives the catalog row, so a view index can be mapped back to its workload.
        if (role == Qt::UserRole + 1)
            return row;
    } else if (index.column() == 1) {
        // Cases: no expected bytes gives an empty text and a yellow dot; equal sizes give Ready
        // and a green dot. Any other pair, including more bytes on disk than expected, gives Not
        // loaded and a red dot.
        const auto [onDisk, expected] = sizes[row];
        if (role == Qt::DisplayRole) {
            if (expected == 0)
                return QString();
            if (onDisk == expected)
                return QCoreApplication::translate("UIWorkload", "Ready");
            return QCoreApplication::translate("UIWorkload", "Not loaded");
        }
        if (role == Qt::DecorationRole) {
            if (expected == 0)
                return status_dot(Qt::yellow);
            return status_dot(onDisk == expected ? Qt::green : Qt::red);
        }
    }
    return {};
}

bool FModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole)
        return false;

    if (is_group(index)) {
        const int group = index.row();
        if (group >= static_cast<int>(groups.size()))
            return false;
        const int state = value.toInt();
        const int count = groups[group].count;
        // A partial state asked for a group is accepted without change, and a group without
        // children has nothing to set.
        if (state == Qt::PartiallyChecked || count == 0)
            return true;
        const int first = first_row(group);
        // Every child of the group takes the same state, whatever each child held before.
        std::fill_n(checked.begin() + first, count, state != 0 ? '\1' : '\0');
        emit dataChanged(this->index(0, 0, index), this->index(count - 1, 0, index),
                         {Qt::CheckStateRole});
        // The group's own box follows its children.
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(0), {Qt::CheckStateRole});
        emit check_toggled();
        return true;
    }

    const int row = workload_of(index);
    if (row < 0)
        return false;
    const char state = value.toInt() != 0 ? '\1' : '\0';
    // The same state returns true without signals, so check_toggled fires only on a real change.
    if (checked[row] == state)
        return true;
    checked[row] = state;
    const QModelIndex box = index.siblingAtColumn(0);
    emit dataChanged(box, box, {Qt::CheckStateRole});
    // The group's derived tri-state may change with any one child, so its box is announced too.
    const QModelIndex group = parent(index);
    emit dataChanged(group, group, {Qt::CheckStateRole});
    emit check_toggled();
    return true;
}

QVariant FModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == 0)
            return QCoreApplication::translate("UIWorkload", "Model Name");
        if (section == 1)
            return QCoreApplication::translate("UIWorkload", "Status");
        // The third header is kept blank rather than left to the base class's default text.
        if (section == 2)
            return {};
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

std::vector<const GNN::ModelFile*> FModel::download_list() const
{
    std::vector<const GNN::ModelFile*> files;
    // Files are told apart by filename: a file shared by several checked workloads is listed once,
    // as the first catalog entry that names it.
    std::set<std::string> names;
    for (std::size_t row = 0; row < catalog->size(); ++row) {
        if (!checked[row])
            continue;
        for (const GNN::ModelFile& file : (*catalog)[row].models) {
            // Complete files are skipped before their name is recorded, so the check for an
            // incomplete file with the same name still lets that file in.
            if (store->file_complete(file) || !names.insert(file.filename).second)
                continue;
            files.push_back(&file);
        }
    }
    return files;
}

std::vector<const GNN::ModelFile*> FModel::delete_list() const
{
    // Names used by any unchecked workload that is complete on disk. Example: if A is checked and
    // B unchecked and both use f, then f stays when B is complete and goes when B is not.
    std::set<std::string> kept;
    for (std::size_t row = 0; row < catalog->size(); ++row) {
        const Workload& workload = (*catalog)[row];
        if (checked[row] || !store->workload_complete(workload))
            continue;
        for (const GNN::ModelFile& file : workload.models)
            kept.insert(file.filename);
    }

    std::vector<const GNN::ModelFile*> files;
    std::set<std::string> met;
    for (std::size_t row = 0; row < catalog->size(); ++row) {
        if (!checked[row])
            continue;
        for (const GNN::ModelFile& file : (*catalog)[row].models) {
            // The pointers point into the catalog, so they stay valid only until the catalog
            // changes.
            if (met.insert(file.filename).second && !kept.count(file.filename))
                files.push_back(&file);
        }
    }
    return files;
}

std::pair<qint64, qint64> FModel::totals() const
{
    std::pair<qint64, qint64> result{0, 0};
    // Example: a 100-byte file with 0 bytes on disk and a 40-byte part adds 60; with a 120-byte
    // part it adds nothing.
    for (const GNN::ModelFile* file : download_list()) {
        // A file larger than the catalog says has nothing left to fetch; a
        // download in progress continues its part.
        const auto onDisk = std::max(store->size_on_disk(*file), store->part_size(*file));
        if (onDisk < file->size)
            result.first += static_cast<qint64>(file->size - onDisk);
    }
    // An interrupted download goes with its file.
    for (const GNN::ModelFile* file : delete_list())
        result.second += static_cast<qint64>(store->size_on_disk(*file) + store->part_size(*file));
    return result;
}

void FModel::clear_checks()
{
    // Walks the groups as refresh() does. It announces each cleared box and each affected group
    // once, and emits no check_toggled.
    int row = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        bool cleared = false;
        for (int child = 0; child < groups[g].count; ++child, ++row) {
            if (!checked[row])
                continue;
            checked[row] = '\0';
            cleared = true;
            const QModelIndex box = createIndex(child, 0, static_cast<quintptr>(g));
            emit dataChanged(box, box, {Qt::CheckStateRole});
        }
        if (cleared) {
            const QModelIndex group = createIndex(static_cast<int>(g), 0, group_id);
            emit dataChanged(group, group, {Qt::CheckStateRole});
        }
    }
}

QString FModel::root_path() const
{
    // The store's root is converted from its std::string as UTF-8.
    return QString::fromStdString(store->root);
}
