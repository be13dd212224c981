// "Delete Checked" and "Move Models Folder".
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/folder_operations.h"
#include "app/models_folder_switch.h"
#include "app/move_record.h"
#include "app/move_progress_dialog.h"
#include "app/part_lock.h"
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/service_control.h"
#include "app/service_paths.h"
#include "app/ui_workload.h"
#include "platform/last_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QStorageInfo>

namespace {

// The new folder lies in the old one (or is it): the move would reach its own files.
bool insideFolder(const QString& candidate, const QString& folder)
{
    const QString inner = QFileInfo(candidate).canonicalFilePath();
    return !inner.isEmpty() && path_inside(inner, QFileInfo(folder).canonicalFilePath());
}

// `folder`, or the nearest folder above it that exists: a picker opened at a
// missing folder would take its name for the choice.
QString existingFolderAt(QString folder)
{
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    return folder;
}

// How long the reload after a move is sent again while the started service
// comes up, and how often.
constexpr int reloadTime = 10000;
constexpr int reloadInterval = 250;
constexpr int reloadTimeout = 5000;

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1048576.0, 'g', 3);
}

} // namespace

void UIWorkload::on_delete_checked()
{
    ModelsFolderLock lock = share_models_folder();
    if (lock.refused())
        return;
    // The checks were made on the files of the folder the window showed.
    if (follow_others() || !models_folder_usable(lock))
        return;
    show_info(QStringLiteral("Deleting files..."));
    ModelStore& store = program_store();
    int count = 0;
    quint64 bytes = 0;
    // Files that stayed, and why the first one did.
    int kept = 0;
    QString first_kept;
    const auto keep = [&](const QString& told) {
        if (kept++ == 0)
            first_kept = told;
    };
    const auto recycle = [&](const QString& path, quint64 size) {
        // A file never downloaded is nothing to tell.
        if (!QFileInfo::exists(path))
            return;
        QString why;
        if (recycle_file(path, &why)) {
            ++count;
            bytes += size;
        } else {
            keep(path + QLatin1Char(' ') + why);
        }
    };
    for (const GNN::ModelFile* file : model->delete_list()) {
        // What the file held, not what it would hold complete: it may be partial.
        recycle(QString::fromStdString(store.file_path(*file)), store.size_on_disk(*file));
        // An interrupted download goes with its file; one that another program
        // is writing stays with it. Held until it is in the trash, so that no
        // download takes it up meanwhile.
        QFile part(QString::fromStdString(store.part_path(*file)));
        if (part.open(QIODevice::ReadOnly) && !lock_part(part))
            keep(part.fileName() + QStringLiteral(": ") + part_in_use_text());
        else
            recycle(part.fileName(), store.part_size(*file));
    }
    model->clear_checks();
    model->refresh();
    update_storage_info();
    update_buttons();
    // config.json must stop listing what went to the trash.
    apply_settings();
    const QString deleted = QStringLiteral("Deleted files: %1 (%2)").arg(count).arg(format_size(bytes));
    if (kept == 0)
        show_info(deleted);
    else
        show_error(deleted + QStringLiteral("; ")
                   + tr("files not deleted: %1; %2").arg(QString::number(kept), first_kept));
}

QString UIWorkload::move_refusal(const QString& root, const QString& chosen, FolderStats* stats) const
{
    if (!QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        return tr("Directory \"%1\" is not empty").arg(chosen);
    if (insideFolder(chosen, root))
        return tr("The new models folder lies inside the current one: %1").arg(chosen);
    *stats = folder_statistics(root);
    const QStorageInfo target(chosen);
    if (target.rootPath() != QStorageInfo(root).rootPath() && target.bytesAvailable() < stats->total)
        return tr("On drive %1 only %2 MB available (%3 MB needed)")
            .arg(target.rootPath(), megabytes(target.bytesAvailable()), megabytes(stats->total));
    return QString();
}

void UIWorkload::on_move_models_folder()
{
    if (busy) {
        show_error(QStringLiteral("Loading in progress"));
        return;
    }
    if (ModelsFolderLock::moving_elsewhere()) {
        await_other_move(ModelsFolderLock::moving_text());
        return;
    }
    // A move cut short is ended before another begins.
    if (!finish_cut_off_move(true))
        return;
    follow_others();
    const QString root = QString::fromStdString(models_root_path());
    // Without a models folder an empty root would stand for the working folder.
    if (root.isEmpty()) {
        show_error(tr("No models folder is set up (is the service installed?); nothing was moved"));
        return;
    }
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select New Models Folder"),
                                                             existingFolderAt(root), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    QString newRoot = QDir::toNativeSeparators(chosen);
    if (!newRoot.endsWith(QDir::separator()))
        newRoot += QDir::separator();
    // From the checks to the service's restart the move is one step to every
    // other window.
    ModelsFolderLock lock = ModelsFolderLock::exclusive(root);
    FolderStats stats;
    QString refusal = lock.reason();
    // Another window's move may have ended while the picker was open.
    if (refusal.isEmpty() && follow_others())
        return;
    if (refusal.isEmpty())
        refusal = move_refusal(root, chosen, &stats);
    // On record before the service stops and the first file goes, so that a
    // move cut short is ended by the next window.
    MoveRecord record;
    record.from = root;
    record.to = chosen;
    record.new_root = newRoot;
    QString unrecorded;
    if (refusal.isEmpty() && !record.write(&unrecorded))
        refusal = tr("The move cannot be put on record in %1 (%2); nothing was moved")
                      .arg(MoveRecord::path(), unrecorded);
    if (!refusal.isEmpty()) {
        // The other windows go on while the box waits for the user.
        lock = ModelsFolderLock();
        QMessageBox::critical(this, tr("Error"), refusal, QMessageBox::Ok);
        return;
    }
    // The service must not hold the files while they move. While it ends the
    // window stays usable behind the dialog, which keeps the page as it is.
    on_stop_service();
    move_lock = std::move(lock);
    auto* dialog = new MoveProgressDialog(tr("Waiting for the service to stop..."), stats.count, this);
    dialog->show();
    restarting = true;
    moving = true;
    show_status_restarting();
    after_service_end([this, record, dialog]() mutable { move_models_folder(record, dialog); }, true);
}

void UIWorkload::move_models_folder(MoveRecord& record, MoveProgressDialog* dialog)
{
    const QString& root = record.from;
    const QString& newRoot = record.new_root;
    // Closed before any box: left open behind it, it paints as an empty frame.
    const auto closeDialog = [dialog] { dialog->finish(); };
    moved_file_count = 0;
    // A models folder whose disk is gone has nothing to move: the move points
    // the service and the program at the new folder, and says so.
    const bool nothingThere = !QFileInfo(root).isDir();
    bool putBack = true;
    int result = move_folder(root, record.to, dialog, &record, &putBack);
    QString why;
    if (result == 0) {
        // From here on the move is finished, never undone.
        record.switched = true;
        if (!record.write(&why)) {
            result = int(Platform::lastError());
            putBack = move_remaining(record.to, root) == 0;
        }
    }
    QString configError;
    if (result == 0 && !switch_models_folder(root, newRoot, &configError)) {
        result = int(Platform::ErrorAccessDenied);
        putBack = move_remaining(record.to, root) == 0;
        why = tr("the machine settings cannot be written");
    }
    // What could not go back stays on record, for the next window to end.
    if ((result == 0 || putBack) && !MoveRecord::remove(&why))
        qCritical().noquote() << "Move record error " + why;
    moving = false;
    if (result != 0) {
        closeDialog();
        // The service stays stopped: should a file not have gone back, it would
        // run on part of its files.
        restarting = false;
        show_current_status();
        move_lock = ModelsFolderLock();
        QString text = tr("Error moving folder: ") + (why.isEmpty() ? system_error_text(quint32(result)) : why);
        if (!putBack)
            text += QStringLiteral("\n")
                    + tr("Not every file could go back to %1; the others are in %2. The next Harbell "
                         "window puts them back.")
                          .arg(root, record.to);
        QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
        load_server_settings();
        return;
    }
    // The field follows the store now: the service's reply may come late or not at all.
    settings_to_form();
    // Whatever the start's outcome: a service that runs (its stop failed, or it
    // came up anyway) takes the new folder.
    restart_on_moved_folder([this] {
        reload_when_listening(status_round, QDeadlineTimer(reloadTime));
        move_lock = ModelsFolderLock();
    });
    closeDialog();
    // Boxes, as for the move's other faults: the service's messages that follow
    // would replace a line.
    if (!configError.isEmpty())
        QMessageBox::critical(this, tr("Error"), configError, QMessageBox::Ok);
    if (nothingThere)
        QMessageBox::information(this, tr("Move Models Folder"),
                                 tr("No files were moved: %1 is missing, its disk may not be connected. "
                                    "The models folder is now %2.")
                                     .arg(root, newRoot),
                                 QMessageBox::Ok);
}

void UIWorkload::reload_when_listening(int round, QDeadlineTimer until)
{
    server_request(
        QStringLiteral("bramo/v1/reload"), [this](const QByteArray&) { load_server_settings(); },
        [this, round, until](const QString& message) {
            // A service that ended or was stopped meanwhile has been told of.
            if (round != status_round)
                return;
            if (until.hasExpired()) {
                show_error(message);
                return;
            }
            QTimer::singleShot(reloadInterval, this,
                               [this, round, until] { reload_when_listening(round, until); });
        },
        reloadTimeout);
}
