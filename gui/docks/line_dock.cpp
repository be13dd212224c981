/*
 * Holds a dock's panel groups in a LineDockLayout and answers drop queries from a floating dock
 * that is being dragged. dockZoneAt maps the cursor into the dock and collects the top edge of
 * each shown group, plus the bottom edge of the last one. The first edge close enough to the
 * cursor gives the insertion index and a thin strip to highlight. takeDock then inserts the
 * floating dock's groups at that index and disposes of the floating dock.
 */
#include "gui/docks/line_dock.h"

#include "gui/docks/dock_panel_group.h"
#include "gui/docks/dock_panel_group_layout.h"
#include "gui/docks/floating_dock.h"
#include "gui/docks/line_dock_layout.h"
#include "gui/docks/line_dock_scroll_bar.h"

#include <cstdlib>

namespace Bramo::GUI {

LineDock::LineDock(fDockArea area, QWidget* parent, Qt::WindowFlags flags)
    : BaseDock(parent, flags)
    , area_(area)
    , bar(new LineDockScrollBar(this))
    , layout_(new LineDockLayout(this))
{
}

LineDock::~LineDock() = default;

void LineDock::addGroup(DockPanelGroup* group)
{
    insertGroup(layout_->count(), group);
}

void LineDock::insertGroup(int index, DockPanelGroup* group)
{
    // A group with no visible panels is inserted hidden, so the layout and dockZoneAt skip it.
    const bool shown = !group->groupLayout()->visiblePanels().isEmpty();
    layout_->insertWidget(index, group);
    group->setVisible(shown);
}

QList<DockPanelGroup*> LineDock::groups() const
{
    QList<DockPanelGroup*> result;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* group = qobject_cast<DockPanelGroup*>(layout_->itemAt(i)->widget()))
            result.append(group);
    return result;
}

bool LineDock::acceptsArea(fDockArea areas) const
{
    return areas & area_;
}

fDockType LineDock::dockTypes() const
{
    return PanelDock;
}

PDockOptions LineDock::dockZoneAt(const QPoint& globalPosition, fDockArea, FloatingDock*) const
{
    if (!isVisible())
        return {};
    const QPoint local = mapFromGlobal(globalPosition);
    if (!rect().contains(local))
        return {};
    const int contentWidth = bar->isVisible() ? width() - bar->width() : width();
    // The gaps between the shown groups, with the place a new group would take.
    QList<std::pair<int, int>> gaps;
    int index = 0;
    int bottom = -1;
    for (int i = 0; i < layout_->count(); ++i) {
        QWidget* widget = layout_->itemAt(i)->widget();
        if (!widget || widget->isHidden())
            continue;
        gaps.append({index, widget->geometry().top()});
        bottom = widget->geometry().bottom() + 1;
        // The index after the last shown group, so hidden groups come before a drop. With A shown,
        // B hidden and C shown the gaps are (0, top of A), (1, top of C) and (3, bottom of C).
        index = i + 1;
    }
    auto options = std::make_shared<DockOptions>();
    options->area = area_;
    const int band = dockScaled(12);
    const int line = dockScaled(6);
    // With no shown group the whole dock is the zone and index keeps its DockOptions value.
    if (gaps.isEmpty()) {
        options->zone = rect();
        return options;
    }
    gaps.append({index, bottom});
    for (const auto& [at, y] : gaps) {
        // The first edge within the band wins; a cursor farther from every edge gets no zone.
        if (std::abs(local.y() - y) > band)
            continue;
        options->index = at;
        // A strip one line high, centred on the edge and clipped to the dock so the first and last
        // strips stay inside it.
        options->zone = QRect(0, y - line / 2, contentWidth, line).intersected(rect());
        return options;
    }
    return {};
}

void LineDock::takeDock(QObject* floating, PDockOptions options)
{
    auto* dock = qobject_cast<FloatingDock*>(floating);
    if (!dock || dock == this)
        return;
    // Without options the groups go at the end; index++ keeps their order.
    int index = options ? options->index : layout_->count();
    for (DockPanelGroup* group : dock->groups())
        insertGroup(index++, group);
    show();
    dock->hide();
    dock->deleteLater();
}

} // namespace Bramo::GUI
