// The registry of docks: it finds the drop zone under a dragged floating dock,
// shows it, and hands the floating dock to the zone's dock on release. One
// instance lives for the whole process.
#pragma once

#include "gui/docks/dock_types.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <list>
#include <memory>
#include <utility>

namespace Bramo::GUI {

class BaseDock;
class FloatingDock;

// Lower ranks are asked first: line docks (floating docks too), then panel groups, then the rest.
int dockPriority(const BaseDock* dock);

class DockList : public QObject
{
    Q_OBJECT

public:
    using Zone = std::pair<QPointer<BaseDock>, PDockOptions>;

    DockList();
    ~DockList() override;

    static DockList* instance();

    void addDock(BaseDock* dock);
    // Also drops the zone shown on that dock.
    void removeDock(BaseDock* dock);

    // The first zone offered at `position`, in priority order; empty when none.
    std::shared_ptr<Zone> findZone(const QPoint& position, FloatingDock* floating, fDockType type,
                                   fDockArea areas) const;
    // The zone shown now, empty when none.
    std::shared_ptr<Zone> shownZone() const { return zone; }

public slots:
    void comeToMe();
    void updateDockZone(QPoint position, fDockType type, fDockArea areas);

private:
    void hideDockZone();

    // Guarded: a destroyed dock is skipped even before it has left.
    std::list<QPointer<BaseDock>> docks;
    std::shared_ptr<Zone> zone;
};

} // namespace Bramo::GUI
