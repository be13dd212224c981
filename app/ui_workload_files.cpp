// "Delete Checked" and "Move Models Folder".
#include "app/config_json.h"
#include "app/fmodel.h"
#include "app/folder_operations.h"
#include "app/move_progress_dialog.h"
#include "app/part_lock.h"
#include "app/format_size.h"
#include "app/program_data.h"
#include "app/service_control.h"
#include "app/service_paths.h"
#include "app/ui_workload.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QStorageInfo>

namespace {

// `path` is `folder` or lies below it. A sibling whose name merely begins with
// the folder's ("models2" beside "models") is not inside.
bool pathInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QString base = folder;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return path == folder || path == base || path.startsWith(base + QLatin1Char('/'));
}

// The new folder lies in the old one (or is it): the move would reach its own files.
bool insideFolder(const QString& candidate, const QString& folder)
{
    const QString inner = QFileInfo(candidate).canonicalFilePath();
    return !inner.isEmpty() && pathInside(inner, QFileInfo(folder).canonicalFilePath());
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

// The service's own record of where its files are, pointed at the new folder.
// False when the machine settings could not be written.
bool moveServiceSettings(const QString& oldRoot, const QString& newRoot)
{
    auto service = Platform::openSettings(Platform::Scope::Machine, QStringLiteral("BRAMO"),
                                          QStringLiteral("Quelmo"));
    const QString config = service->value(QStringLiteral("config")).toString();
    if (pathInside(config, oldRoot))
        service->setValue(QStringLiteral("config"),
                          QDir::cleanPath(newRoot + QLatin1Char('/') + config.mid(oldRoot.size())));
    service->setValue(QStringLiteral("models-root-path"), newRoot);
    service->sync();
    return service->status() == QSettings::NoError;
}

// Top-level paths into the old folder become relative to the models folder.
// Why config.json was left as it is, unless its reading has told so already.
QString moveConfigJson(const QString& oldRoot, const QString& newRoot)
{
    QString error;
    nlohmann::json document = read_config_json(false, &error);
    if (!error.isEmpty())
        return QString();
    if (document.is_null())
        document = nlohmann::json::object();
    if (!document.is_object())
        return QCoreApplication::translate("UIWorkload", "config.json is not a JSON object; it was left as it is");
    const std::size_t prefix = oldRoot.toStdString().size();
    for (auto& [key, value] : document.items()) {
        if (!value.is_string())
            continue;
        const std::string text = value.get<std::string>();
        if (!pathInside(QString::fromStdString(text), oldRoot))
            continue;
        const std::size_t rest = text.find_first_not_of("/\\", prefix);
        value = rest == std::string::npos ? std::string() : text.substr(rest);
    }
    document["models-root-path"] = newRoot.toStdString();
    write_config_json(document, &error);
    return error;
}

} // namespace

void UIWorkload::on_delete_checked()
{
    const ModelsFolderLock lock = share_models_folder();
    if (lock.refused())
        return;
    // The checks were made on the files of the folder the window showed.
    if (follow_others() || refuse_without_models_folder() || tell_missing_models_folder(true))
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
    // From the checks to the service's restart the move is one step to every
    // other window.
    ModelsFolderLock lock = ModelsFolderLock::exclusive(root);
    if (lock.refused()) {
        QMessageBox::critical(this, tr("Error"), lock.reason(), QMessageBox::Ok);
        return;
    }
    // Another window's move may have ended while the picker was open.
    if (follow_others())
        return;
    if (!QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        QMessageBox::critical(this, tr("Error"), tr("Directory \"%1\" is not empty").arg(chosen),
                              QMessageBox::Ok);
        return;
    }
    if (insideFolder(chosen, root)) {
        QMessageBox::critical(this, tr("Error"),
                              tr("The new models folder lies inside the current one: %1").arg(chosen),
                              QMessageBox::Ok);
        return;
    }
    const FolderStats stats = folder_statistics(root);
    const QStorageInfo target(chosen);
    if (target.rootPath() != QStorageInfo(root).rootPath() && target.bytesAvailable() < stats.total) {
        QMessageBox::critical(this, tr("Error"),
                              tr("On drive %1 only %2 MB available (%3 MB needed)")
                                  .arg(target.rootPath(), megabytes(target.bytesAvailable()),
                                       megabytes(stats.total)),
                              QMessageBox::Ok);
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
    after_service_end([this, root, chosen, dialog] { move_models_folder(root, chosen, dialog); }, true);
}

void UIWorkload::move_models_folder(const QString& root, const QString& chosen, MoveProgressDialog* dialog)
{
    // Closed before any box: left open behind it, it paints as an empty frame.
    const auto closeDialog = [dialog] { dialog->finish(); };
    moved_file_count = 0;
    // A models folder whose disk is gone has nothing to move: the move points
    // the service and the program at the new folder, and says so.
    const bool nothingThere = !QFileInfo(root).isDir();
    const int result = move_folder(root, chosen, dialog);
    moving = false;
    if (result != 0) {
        closeDialog();
        // The service stays stopped: should a file not have gone back, it would
        // run on part of its files.
        restarting = false;
        show_current_status();
        QMessageBox::critical(this, tr("Error"),
                              tr("Error moving folder: ") + system_error_text(quint32(result)),
                              QMessageBox::Ok);
        load_server_settings();
        move_lock = ModelsFolderLock();
        return;
    }
    QString newRoot = QDir::toNativeSeparators(chosen);
    if (!newRoot.endsWith(QDir::separator()))
        newRoot += QDir::separator();
    if (!moveServiceSettings(root, newRoot)) {
        restarting = false;
        move_lock = ModelsFolderLock();
        show_current_status();
        closeDialog();
        show_error(tr("The files are in %1, but the machine settings could not be written: the service "
                      "and the program still use %2")
                       .arg(newRoot, root));
        return;
    }
    // At once: a look at the old folder from here on would make its kind folders again.
    program_store().root = ModelStore(models_root_path()).root;
    const QString configError = moveConfigJson(root, newRoot);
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
