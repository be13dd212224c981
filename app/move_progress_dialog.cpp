#include "app/move_progress_dialog.h"

#include <QCloseEvent>

MoveProgressDialog::MoveProgressDialog(const QString& label, int files, QWidget* parent)
    : QProgressDialog(label, QString(), 0, files, parent)
{
    setCancelButton(nullptr);
    setMinimumDuration(0);
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(400);
}

void MoveProgressDialog::finish()
{
    finished = true;
    close();
    deleteLater();
}

void MoveProgressDialog::reject()
{
    // Escape: the move goes on, and so does its dialog.
    if (finished)
        QProgressDialog::reject();
}

void MoveProgressDialog::closeEvent(QCloseEvent* event)
{
    if (finished)
        QProgressDialog::closeEvent(event);
    else
        event->ignore();
}
