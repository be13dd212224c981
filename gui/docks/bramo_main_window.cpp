/*
 * Places a central widget and optional left and right line docks through MainDockLayout, and
 * accepts panel docks dropped near the side edges of the central area. dockZoneAt proposes a zone;
 * takeDock then appends the floating dock to that side's line dock, creating the dock if needed.
 */
#include "gui/docks/bramo_main_window.h"

#include "gui/docks/line_dock.h"
#include "gui/docks/main_dock_layout.h"

#include <QEvent>

namespace Bramo::GUI {

BramoMainWindow::BramoMainWindow(QWidget* parent)
    : BaseDock(parent)
    , layout_(new MainDockLayout(this))
{
}

BramoMainWindow::~BramoMainWindow() = default;

void BramoMainWindow::setCentralWidget(QWidget* widget)
{
    layout_->setAreaWidget(NoDockArea, widget);
}

QWidget* BramoMainWindow::centralWidget() const
{
    return layout_->areaWidget(NoDockArea);
}

LineDock* BramoMainWindow::lineDock(DockArea area)
{
    if (auto* dock = qobject_cast<LineDock*>(layout_->areaWidget(area)))
        return dock;
    // A new line dock starts hidden, and dockZoneAt treats a hidden one as absent.
    auto* dock = new LineDock(area, this);
    dock->hide();
    layout_->setAreaWidget(area, dock);
    return dock;
}

bool BramoMainWindow::acceptsArea(fDockArea areas) const
{
    return areas & (LeftDockArea | RightDockArea);
}

fDockType BramoMainWindow::dockTypes() const
{
    return PanelDock;
}

PDockOptions BramoMainWindow::dockZoneAt(const QPoint& globalPosition, fDockArea areas,
                                         FloatingDock*) const
{
    if (!isVisible())
        return {};
    const QPoint local = mapFromGlobal(globalPosition);
    const QRect central = layout_->centralRect();
    if (!central.contains(local))
        return {};
    // At scale 1, with a central area from x 0 to 999, a point left of 40 proposes the left strip
    // 0 to 59, and a point right of 959 the right strip 940 to 999. The left side is checked
    // first.
    const int reach = dockScaled(40);
    const int side = dockScaled(60);
    auto options = std::make_shared<DockOptions>();
    for (const DockArea area : {LeftDockArea, RightDockArea}) {
        if (!(areas & area))
            continue;
        const QWidget* dock = layout_->areaWidget(area);
        // A side whose line dock is shown offers no zone.
        if (dock && !dock->isHidden())
            continue;
        const bool near = area == LeftDockArea ? local.x() < central.left() + reach
                                               : local.x() > central.right() - reach;
        if (!near)
            continue;
        options->area = area;
        options->zone = area == LeftDockArea
                            ? QRect(central.left(), central.top(), side, central.height())
                            : QRect(central.right() + 1 - side, central.top(), side,
                                    central.height());
        return options;
    }
    return {};
}

void BramoMainWindow::takeDock(QObject* floating, PDockOptions options)
{
    if (!options || !(options->area & (LeftDockArea | RightDockArea)))
        return;
    // Left wins when the options name both sides.
    const DockArea area = options->area & LeftDockArea ? LeftDockArea : RightDockArea;
    LineDock* dock = lineDock(area);
    auto append = std::make_shared<DockOptions>(*options);
    // The index equals the current group count, so the dock is appended after the existing groups.
    append->index = dock->groups().size();
    dock->takeDock(floating, append);
}

void BramoMainWindow::changeEvent(QEvent* event)
{
    BaseDock::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit myStateChanged(windowState());
}

} // namespace Bramo::GUI
