#include "tests/app/message_box_catcher.h"

#include <QApplication>

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&poll, &QTimer::timeout, this, &MessageBoxCatcher::closeOpenBox);
    poll.start(5);
}

void MessageBoxCatcher::closeOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes.append({box->windowTitle(), box->text(), box->icon()});
    box->done(QMessageBox::Ok);
}
