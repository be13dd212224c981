// Another window's models folder move, as this window lives through it.
#include "app/fmodel.h"
#include "app/move_progress_dialog.h"
#include "app/ui_workload.h"
#include "app/ui_workload_form.h"

#include <QCloseEvent>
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
    if (lock.refused())
        await_other_move(lock.reason());
    return lock;
}

void UIWorkload::end_other_move()
{
    if (ModelsFolderLock::moving_elsewhere())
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
