#include "gui/placement_keeper.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace Bramo::GUI {

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShowToParent && type != QEvent::Move && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const QWindow* handle = window->windowHandle();
    // Once on the screen, a move is the window manager's or the user's.
    if (type == QEvent::Hide || !handle || handle->isExposed()) {
        placements.remove(window);
        return false;
    }
    // Sent after the window's own show handling placed it. Qt places every
    // dialog; a window the program never moved is the window manager's to place.
    if (type == QEvent::ShowToParent) {
        if (window->testAttribute(Qt::WA_Moved) || qobject_cast<const QDialog*>(window))
            placements.insert(window, window->pos());
        return false;
    }
    const auto placed = placements.constFind(window);
    if (placed == placements.constEnd())
        return false;
    const QPoint placement = placed.value();
    if (!event->spontaneous())
        placements.insert(window, window->pos());
    else if (window->pos() != placement)
        window->move(placement);
    return false;
}

} // namespace Bramo::GUI
