/*
 * Builds the window menu afresh at each opening from windowMenuCommands(), enables each entry
 * through commandEnabled() for the record, and reports the choice through commandChosen. A second
 * press on the caption icon within the double-click interval of opening closes the window instead.
 */
#include "styles/native_frame_menu.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace Bramo::Style {

WindowMenu::WindowMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("NativeFrameWindowMenu"));
}

// Ampersands mark the mnemonic letters; FrameCommand::None falls through to an empty string.
QString WindowMenu::commandText(FrameCommand command)
{
    switch (command) {
    case FrameCommand::Restore:
        return tr("&Restore");
    case FrameCommand::Move:
        return tr("&Move");
    case FrameCommand::Size:
        return tr("&Size");
    case FrameCommand::Minimize:
        return tr("Mi&nimize");
    case FrameCommand::Maximize:
        return tr("Ma&ximize");
    case FrameCommand::Close:
        return tr("&Close");
    case FrameCommand::None:
        break;
    }
    return QString();
}

void WindowMenu::open(const FrameRecord& record, const QPoint& at, const QRect& icon, bool pressed)
{
    // Built at every opening, so the texts follow a language switch.
    clear();
    for (FrameCommand command : windowMenuCommands()) {
        if (command == FrameCommand::Close)
            addSeparator();
        QAction* action = addAction(commandText(command));
        action->setEnabled(commandEnabled(record, command));
        if (command == FrameCommand::Close)
            action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
        // The command is captured by value, so each action reports its own entry.
        connect(action, &QAction::triggered, this, [this, command] { emit commandChosen(command); });
    }
    // An empty rectangle contains no point, so a menu not opened by an icon press never takes the
    // close path in mousePressEvent; the interval is timed from this opening.
    iconArea = pressed ? icon : QRect();
    sinceIconPress.start();
    popup(at);
}

void WindowMenu::mousePressEvent(QMouseEvent* event)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (event->button() == Qt::LeftButton && iconArea.contains(event->globalPos())
        && sinceIconPress.elapsed() <= interval) {
        hide();
        emit commandChosen(FrameCommand::Close);
        return;
    }
    QMenu::mousePressEvent(event);
}

} // namespace Bramo::Style
