/*
 * Keeps the registry of docks and the current drop zone while a floating dock is dragged. The
 * floating dock reports its position to updateDockZone, which takes the first dock by priority
 * that offers a zone and shows that dock's indicator. comeToMe then hands the sender to that dock.
 * zone pairs the dock with its options.
 */
#include "gui/docks/dock_list.h"

#include "gui/docks/base_dock.h"
#include "gui/docks/dock_panel_group.h"
#include "gui/docks/dock_zone_indicator.h"
#include "gui/docks/floating_dock.h"

#include <algorithm>
#include <vector>

namespace Bramo::GUI {

namespace {

// Made before the application object and destroyed after it.
DockList registry;

// True when `floating` is `dock` or holds it within the same window.
bool isSelfOrAncestor(const QWidget* floating, const QWidget* dock)
{
    for (const QWidget* w = dock; w; w = w->parentWidget()) {
        if (w == floating)
            return true;
        // The walk stops at the first window, dialog or popup, so a dock in another window never
        // counts as inside the floating one.
        if (w->windowFlags() & (Qt::Window | Qt::Dialog | Qt::Popup))
            break;
    }
    return false;
}

} // namespace

// Lower values are asked first: line docks, then panel groups, then any other dock.
int dockPriority(const BaseDock* dock)
{
    if (qobject_cast<const LineDock*>(dock))
        return 1;
    if (qobject_cast<const DockPanelGroup*>(dock))
        return 10;
    return 100;
}

DockList::DockList() = default;

DockList::~DockList() = default;

DockList* DockList::instance()
{
    return &registry;
}

void DockList::addDock(BaseDock* dock)
{
    docks.emplace_back(dock);
}

void DockList::removeDock(BaseDock* dock)
{
    if (zone && zone->first == dock)
        hideDockZone();
    // Entries whose dock is already gone are pruned as well.
    docks.remove_if([dock](const QPointer<BaseDock>& d) { return d.isNull() || d == dock; });
}

std::shared_ptr<DockList::Zone> DockList::findZone(const QPoint& position, FloatingDock* floating,
                                                   fDockType type, fDockArea areas) const
{
    std::vector<BaseDock*> sorted;
    for (const auto& dock : docks)
        if (dock)
            sorted.push_back(dock);
    // A stable sort keeps registration order among docks of equal priority.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BaseDock* a, const BaseDock* b) {
        return dockPriority(a) < dockPriority(b);
    });
    for (BaseDock* dock : sorted) {
        if (!dock->acceptsArea(areas) || !(dock->dockTypes() & type)
            || (dock->window()->windowState() & Qt::WindowMinimized))
            continue;
        // A floating dock cannot be dropped onto itself or onto a dock it contains.
        if (floating && isSelfOrAncestor(floating, dock))
            continue;
        if (PDockOptions options = dock->dockZoneAt(position, areas, floating))
            return std::make_shared<Zone>(dock, options);
    }
    return {};
}

void DockList::updateDockZone(QPoint position, fDockType type, fDockArea areas)
{
    // The floating dock is the signal's sender; a direct call gives null and skips the self test.
    auto* floating = qobject_cast<FloatingDock*>(sender());
    hideDockZone();
    zone = findZone(position, floating, type, areas);
    if (!zone)
        return;
    QWidget* indicator = zone->first->zoneIndicator;
    const QRect rect = zone->second->zone;
    indicator->setGeometry(rect);
    if (auto* zoneIndicator = qobject_cast<DockZoneIndicator*>(indicator))
        zoneIndicator->setZoneRect(QRect(0, 0, rect.width(), rect.height()));
    if (rect.isValid()) {
        indicator->show();
        indicator->raise();
        indicator->repaint();
    }
}

void DockList::comeToMe()
{
    if (zone && zone->first)
        zone->first->takeDock(sender(), zone->second);
    hideDockZone();
}

void DockList::hideDockZone()
{
    if (!zone)
        return;
    if (BaseDock* dock = zone->first) {
        dock->zoneIndicator->hide();
        dock->zoneIndicator->setGeometry(QRect());
        dock->zoneIndicator->repaint();
    }
    zone.reset();
}

} // namespace Bramo::GUI
