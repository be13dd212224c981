/*
 * Moves a folder tree file by file and can undo a move that fails. moveEntries works depth first:
 * it makes each subfolder at the target, moves the files through the platform layer, and collects
 * the emptied source folders children first. Before each file moves, the optional MoveRecord is
 * written, so a move that is cut off can be taken up later. moveEntries also advances the shared
 * moved_file_count and the progress dialog. move_folder and move_remaining remove the emptied
 * folders only after a full success. Trash and folder statistics helpers round out the file.
 */
#include "app/folder_operations.h"

#include "app/move_record.h"
#include "app/service_control.h"
#include "platform/create_folder.h"
#include "platform/last_error.h"
#include "platform/file_move.h"
#include "platform/recycle_bin.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QProgressDialog>


// Only ever increased here, so it counts across calls, including the files that a failed move puts
// back.
int moved_file_count = 0;

namespace {

QFileInfoList folderEntries(const QString& folder)
{
    // Without QDir::Hidden or QDir::System, such entries are never listed, so they are neither
    // moved nor counted.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
}

bool isFolder(const QFileInfo& entry)
{
    // A link to a folder is treated as a file, so it is moved itself and not descended into.
    return entry.isDir() && !entry.isSymLink();
}

// Source folders emptied by a move, children first: removed only once all went
// well.
using EmptiedFolders = QStringList;

int moveEntries(const QString& source, const QString& target, QProgressDialog* dialog, MoveRecord* record,
                EmptiedFolders& emptied)
{
    qDebug() << "move_folder " << source << " to " << target;
    // The canonical path is empty when the target does not exist.
    const QString base = QDir::toNativeSeparators(QFileInfo(target).canonicalFilePath());
    // Without it every destination would lie in the file system's root.
    if (base.isEmpty())
        return int(Platform::ErrorPathNotFound);
    for (const QFileInfo& entry : folderEntries(source)) {
        // A link keeps its own path; the canonical path would name what it points to.
        const QString origin = QDir::toNativeSeparators(
            entry.isSymLink() ? entry.absoluteFilePath() : entry.canonicalFilePath());
        const QString destination = base + QDir::separator() + entry.fileName();
        if (isFolder(entry)) {
            // An existing folder counts as success, such as one left by an earlier attempt.
            if (!Platform::createFolder(destination) && !QFileInfo(destination).isDir()) {
                const quint32 code = Platform::lastError();
                qCritical() << "Create folder error " << code << ", " << system_error_text(code);
                return int(code);
            }
            const int result = moveEntries(origin, destination, dialog, record, emptied);
            if (result != 0)
                return result;
            // Appended after its own children were handled, so deeper folders come first and rmdir
            // can work through the list in order.
            emptied.append(origin);
            continue;
        }
        qDebug() << "Move file " << origin << " to " << destination;
        if (dialog) {
            dialog->setLabelText(entry.fileName());
            dialog->setValue(moved_file_count);
        }
        // Counted before the move, so the count includes a file whose move then fails.
        ++moved_file_count;
        // On record before it goes: a kill from here on may leave a copy on both sides.
        QString unrecorded;
        if (record && !record->write_file(origin, destination, &unrecorded)) {
            qCritical().noquote() << "Move record error " + unrecorded;
            return int(Platform::lastError());
        }
        if (!Platform::moveFile(origin, destination)) {
            const quint32 code = Platform::lastError();
            qCritical() << "Move file error " << code << ", " << system_error_text(code);
            return int(code);
        }
    }
    return 0;
}

void removeEmptied(const EmptiedFolders& emptied)
{
    for (const QString& folder : emptied)
        QDir().rmdir(folder);
}

} // namespace

bool recycle_file(const QString& path, QString* failure)
{
    Platform::RecycleFailure why;
    if (Platform::moveToRecycleBin(path, &why))
        return true;
    if (!failure)
        return false;
    // With no disk named, the general reason is given; otherwise the message names the disk where
    // no trash folder could be made.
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

int move_folder(const QString& source, const QString& target, QProgressDialog* dialog, MoveRecord* record,
                bool* put_back)
{
    // True unless a failed move could not put everything back.
    if (put_back)
        *put_back = true;
    EmptiedFolders emptied;
    const int result = moveEntries(source, target, dialog, record, emptied);
    if (result != 0) {
        // A retry starts clean: the target held no files before, so all it
        // holds goes back, and the folders made there go.
        const int back = move_remaining(target, source, record);
        if (put_back)
            *put_back = back == 0;
        return result;
    }
    // Only now: an emptied kind folder removed during the move would be made
    // again by the window's next look at the old folder.
    removeEmptied(emptied);
    return 0;
}

int move_remaining(const QString& source, const QString& target, MoveRecord* record)
{
    EmptiedFolders emptied;
    const int result = moveEntries(source, target, nullptr, record, emptied);
    if (result != 0)
        qCritical() << "Move error " << result << ", " << system_error_text(quint32(result));
    else
        removeEmptied(emptied);
    return result;
}
