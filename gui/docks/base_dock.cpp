/*
 * Registers each dock with DockList for its whole lifetime. The default virtuals accept no area or
 * type and offer no zone, so a plain BaseDock never receives drops.
 */
#include "gui/docks/base_dock.h"

#include "gui/docks/dock_list.h"
#include "gui/docks/dock_zone_indicator.h"
#include "gui/frameless_geometry.h"
#include "gui/ui_scale.h"

namespace Bramo::GUI {

// Scales a pixel distance by the current style scale for dock drop geometry.
int dockScaled(int pixels)
{
    return truncated(pixels * Style::currentScale());
}

BaseDock::BaseDock(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , zoneIndicator(new DockZoneIndicator(this))
{
    DockList::instance()->addDock(this);
}

BaseDock::~BaseDock()
{
    DockList::instance()->removeDock(this);
}

bool BaseDock::acceptsArea(fDockArea) const
{
    return false;
}

fDockType BaseDock::dockTypes() const
{
    return {};
}

PDockOptions BaseDock::dockZoneAt(const QPoint&, fDockArea, FloatingDock*) const
{
    return {};
}

void BaseDock::takeDock(QObject*, PDockOptions) {}

} // namespace Bramo::GUI
