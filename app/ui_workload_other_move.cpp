// Another window's models folder move, as this window lives through it, and
// one that was cut short.
#include "app/cut_off_move.h"
#include "app/fmodel.h"
#include "app/move_progress_dialog.h"
#include "app/service_control.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QTreeView>

namespace {

// How often the end of another program's move is looked for.
constexpr int moveWatchInterval = 250;

} // namespace

void UIWorkload::await_other_move(const QString& refusal)
{
    if (!refusal.isEmpty())
        show_error(refusal);
    if (closing || other_move_watch.isActive())
        return;
    // Checks would look at the files of a folder on its way elsewhere, and a
    // look at it makes its kind folders again.
    ui->tvWorkloads->setEnabled(false);
    other_move_watch.start(moveWatchInterval);
}

ModelsFolderLock UIWorkload::share_models_folder()
{
    ModelsFolderLock lock = ModelsFolderLock::shared();
    // A move cut short is ended first; one that cannot be ended yet has told why.
    if (lock.cut_off() && !finish_cut_off_move(true))
        return lock;
    if (lock.cut_off())
        lock = ModelsFolderLock::shared();
    if (lock.refused())
        await_other_move(lock.reason());
    return lock;
}

bool UIWorkload::cut_off_move_pending() const
{
    return !cut_off_failed && !ModelsFolderLock::moving_here() && MoveRecord::exists();
}

QString UIWorkload::end_cut_off_move_files(bool* ended)
{
    *ended = false;
    QString unreadable;
    const std::optional<MoveRecord> seen = MoveRecord::read();
    if (!seen)
        return QString();
    // Alone, so that two windows never end it twice; another window's end of
    // it, or a move of its own, is waited for.
    const ModelsFolderLock lock = ModelsFolderLock::exclusive(seen->from);
    if (lock.refused())
        return QString();
    const std::optional<MoveRecord> record = MoveRecord::read(&unreadable);
    *ended = true;
    if (!record)
        return QString();
    if (!unreadable.isEmpty()) {
        // Nothing can be done from it: the files stay where they are.
        MoveRecord::remove();
        return tr("The record of the last move of the models folder (%1) cannot be read: %2. It was removed; "
                  "the files were left where they are.")
            .arg(MoveRecord::path(), unreadable);
    }
    const CutOffMoveEnd end = end_cut_off_move(*record);
    if (end.outcome == CutOffMoveEnd::Outcome::Failed) {
        *ended = false;
        cut_off_failed = true;
        return end.text;
    }
    return end.config_error.isEmpty() ? end.text : end.text + QStringLiteral("; ") + end.config_error;
}

bool UIWorkload::finish_cut_off_move(bool tell)
{
    if (ModelsFolderLock::moving_here() || !MoveRecord::exists())
        return true;
    // One that could not be ended is not tried again before the next window.
    if (cut_off_failed) {
        if (tell)
            show_error(ModelsFolderLock::cut_off_text());
        return false;
    }
    bool ended = false;
    const QString told = end_cut_off_move_files(&ended);
    if (!ended && told.isEmpty()) {
        await_other_move(tell ? ModelsFolderLock::moving_text() : QString());
        return false;
    }
    follow_others();
    model->refresh();
    update_storage_info();
    update_buttons();
    if (!ended) {
        // Stopped by the move, the service stays so: it would run on part of its files.
        show_current_status();
        QMessageBox::critical(this, tr("Error"), told, QMessageBox::Ok);
        return false;
    }
    if (!told.isEmpty())
        restart_after_cut_off_move(told);
    return true;
}

void UIWorkload::restart_after_cut_off_move(const QString& told)
{
    // The move stopped the service; it comes back on the folder now on record.
    if (!service_running(QStringLiteral("BramoQuelmo")))
        on_start_service();
    show_info(told);
}

void UIWorkload::end_other_move()
{
    if (ModelsFolderLock::moving_elsewhere())
        return;
    // Its mover ended before the move did.
    if (cut_off_move_pending() && !finish_cut_off_move(false) && !cut_off_failed)
        return;
    other_move_watch.stop();
    ui->tvWorkloads->setEnabled(!busy);
    follow_others();
    model->refresh();
    update_storage_info();
    update_buttons();
    if (close_wait) {
        close_wait->finish();
        close_wait = nullptr;
        close();
    }
}

void UIWorkload::closeEvent(QCloseEvent* e)
{
    if (!close_wait && !ModelsFolderLock::moving_elsewhere()) {
        FileOptionsDialog::closeEvent(e);
        return;
    }
    e->ignore();
    if (!close_wait) {
        close_wait = new MoveProgressDialog(ModelsFolderLock::moving_text(), 0, this);
        close_wait->show();
    }
    await_other_move(QString());
}
