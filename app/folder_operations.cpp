#include "app/folder_operations.h"

#include "app/service_control.h"
#include "platform/create_folder.h"
#include "platform/last_error.h"
#include "platform/file_move.h"
#include "platform/recycle_bin.h"

#include <QDebug>
#include <QDir>
#include <QProgressDialog>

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

} // namespace

bool recycle_file(const QString& path)
{
    return Platform::moveToRecycleBin(path);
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
    qDebug() << "move_folder " << source << " to " << target;
    const QString base = QDir::toNativeSeparators(QFileInfo(target).canonicalFilePath());
    for (const QFileInfo& entry : folderEntries(source)) {
        const QString origin = QDir::toNativeSeparators(
            entry.isSymLink() ? entry.absoluteFilePath() : entry.canonicalFilePath());
        const QString destination = base + QDir::separator() + entry.fileName();
        if (isFolder(entry)) {
            // Without its copy an emptied source folder would be removed, and lost.
            if (!Platform::createFolder(destination) && !QFileInfo(destination).isDir()) {
                const quint32 code = Platform::lastError();
                qCritical() << "Create folder error " << code << ", " << system_error_text(code);
                return int(code);
            }
            const int result = move_folder(origin, destination, dialog);
            if (result != 0)
                return result;
            QDir().rmdir(origin);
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
    }
    return 0;
}
