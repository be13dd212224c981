/*
 * Looks every 50 ms for a modal file dialog, bound to `context`, then cancels it or sets the
 * folder and accepts.
 */
#include "tests/app/folder_picker_answer.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

void answerFolderPicker(const QString& folder, QObject* context)
{
    QTimer::singleShot(50, context, [folder, context] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog is not open yet, so it looks again later.
        if (!dialog)
            return answerFolderPicker(folder, context);
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}
