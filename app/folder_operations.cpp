#include "app/folder_operations.h"

#include "app/service_control.h"
#include "platform/create_folder.h"
#include "platform/last_error.h"
#include "platform/file_move.h"
#include "platform/recycle_bin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QProgressDialog>

#include <utility>
#include <vector>

int moved_file_count = 0;

namespace {

QFileInfoList folderEntries(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
}

bool isFolder(const QFileInfo& entry)
{
    return entry.isDir() && !entry.isSymLink();
}

// What a move did, so that a failed one can be undone.
struct MoveJournal
{
    // Origin and destination of each file moved, in order.
    std::vector<std::pair<QString, QString>> files;
    // Folders made in the target, parents first.
    QStringList madeFolders;
    // Source folders to remove once all went well, children first.
    QStringList emptiedFolders;
};

int moveEntries(const QString& source, const QString& target, QProgressDialog* dialog, MoveJournal& journal)
{
    qDebug() << "move_folder " << source << " to " << target;
    const QString base = QDir::toNativeSeparators(QFileInfo(target).canonicalFilePath());
    for (const QFileInfo& entry : folderEntries(source)) {
        const QString origin = QDir::toNativeSeparators(
            entry.isSymLink() ? entry.absoluteFilePath() : entry.canonicalFilePath());
        const QString destination = base + QDir::separator() + entry.fileName();
        if (isFolder(entry)) {
            if (Platform::createFolder(destination)) {
                journal.madeFolders.append(destination);
            } else if (!QFileInfo(destination).isDir()) {
                const quint32 code = Platform::lastError();
                qCritical() << "Create folder error " << code << ", " << system_error_text(code);
                return int(code);
            }
            const int result = moveEntries(origin, destination, dialog, journal);
            if (result != 0)
                return result;
            journal.emptiedFolders.append(origin);
            continue;
        }
        qDebug() << "Move file " << origin << " to " << destination;
        if (dialog) {
            dialog->setLabelText(entry.fileName());
            dialog->setValue(moved_file_count);
        }
        ++moved_file_count;
        if (!Platform::moveFile(origin, destination)) {
            const quint32 code = Platform::lastError();
            qCritical() << "Move file error " << code << ", " << system_error_text(code);
            return int(code);
        }
        journal.files.emplace_back(origin, destination);
    }
    return 0;
}

} // namespace

bool recycle_file(const QString& path, QString* failure)
{
    Platform::RecycleFailure why;
    if (Platform::moveToRecycleBin(path, &why))
        return true;
    if (!failure)
        return false;
    if (why.diskWithoutTrash.isEmpty())
        *failure = QCoreApplication::translate("UIWorkload", "cannot be moved to the trash: %1").arg(why.reason);
    else
        *failure = QCoreApplication::translate("UIWorkload", "cannot be moved to the trash on this disk: "
                                                             "it holds no trash folder of yours, and none "
                                                             "can be made in %1")
                       .arg(why.diskWithoutTrash);
    return false;
}

FolderStats folder_statistics(const QString& folder)
{
    FolderStats stats;
    for (const QFileInfo& entry : folderEntries(folder)) {
        if (isFolder(entry)) {
            const FolderStats inner = folder_statistics(entry.absoluteFilePath());
            stats.count += inner.count;
            stats.total += inner.total;
        } else {
            ++stats.count;
            stats.total += entry.size();
        }
    }
    return stats;
}

int move_folder(const QString& source, const QString& target, QProgressDialog* dialog)
{
    MoveJournal journal;
    const int result = moveEntries(source, target, dialog, journal);
    if (result != 0) {
        // A retry starts clean: the files go back, the folders made go.
        for (auto move = journal.files.crbegin(); move != journal.files.crend(); ++move) {
            if (!Platform::moveFile(move->second, move->first))
                qCritical() << "Move back error " << Platform::lastError() << ", " << move->second;
        }
        for (auto folder = journal.madeFolders.crbegin(); folder != journal.madeFolders.crend(); ++folder)
            QDir().rmdir(*folder);
        return result;
    }
    // Only now: an emptied kind folder removed during the move would be made
    // again by the window's next look at the old folder.
    for (const QString& folder : journal.emptiedFolders)
        QDir().rmdir(folder);
    return 0;
}
