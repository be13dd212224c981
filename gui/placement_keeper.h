// Keeps each window where the program opened it while the window manager takes
// it in. A reparenting window manager (openbox) first puts its frame at the
// screen's top-left corner; when Qt reads the window's place in that moment,
// it takes the corner for a move, and the window's next resize makes it real.
// A move reported before the window is first exposed is such a reading: the
// window goes back to where the program put it.
#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>

namespace Bramo::GUI {

// An application-wide event filter for every top-level window.
class PlacementKeeper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the program put each window shown and not yet exposed.
    QHash<const QObject*, QPoint> placements;
};

} // namespace Bramo::GUI
