/*
 * Closes each visible modal message box it finds on a timer. Before answering Ok, it stores the
 * box's title, text and icon, plus the class names of the other visible top-level windows. While
 * hold returns true, the box stays open and is checked again on the next tick.
 */
#include "tests/app/message_box_catcher.h"

#include "gui/bramo_message_box.h"

#include <QApplication>

MessageBoxCatcher::MessageBoxCatcher()
{
    connect(&poll, &QTimer::timeout, this, &MessageBoxCatcher::closeOpenBox);
    poll.start(5);
}

namespace {

QStringList windowsBehind(const QWidget* box)
{
    QStringList names;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != box && window->isVisible())
            names.append(QString::fromLatin1(window->metaObject()->className()));
    }
    return names;
}

} // namespace

void MessageBoxCatcher::closeOpenBox()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // The lambda is generic, so the same record-and-close step serves both box types.
    const auto close = [this](auto* box) {
        if (hold && hold())
            return;
        boxes.append({box->windowTitle(), box->text(), box->icon(), windowsBehind(box)});
        box->done(QMessageBox::Ok);
    };
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        close(box);
    else if (auto* box = qobject_cast<BramoMessageBox*>(modal))
        close(box);
}
