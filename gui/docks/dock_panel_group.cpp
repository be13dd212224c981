/*
 * A panel group paints its own background, header strip and frame, and leaves the placing of
 * header and contents to its DockPanelGroupLayout, whose current-tab signal it forwards. As a drop
 * target it offers its whole rect only while the cursor is over its header, and on a drop it takes
 * the panels of each group of the floating dock. A header flash runs through a BlinkColor whose
 * values repaint the header strip until it finishes.
 */
#include "gui/docks/dock_panel_group.h"

#include "gui/docks/blink_color.h"
#include "gui/docks/dock_panel.h"
#include "gui/docks/dock_panel_group_layout.h"
#include "gui/docks/floating_dock.h"

#include <QPainter>
#include <QTabBar>

namespace Bramo::GUI {

DockPanelGroup::DockPanelGroup(QWidget* parent)
    : BaseDock(parent)
    , layout_(new DockPanelGroupLayout(this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    hide();
    connect(layout_, &DockPanelGroupLayout::currentChanged, this, &DockPanelGroup::currentChanged);
}

DockPanelGroup::~DockPanelGroup() = default;

void DockPanelGroup::addPanel(DockPanel* panel)
{
    layout_->addPanel(panel);
}

LineDock* DockPanelGroup::lineDock() const
{
    return qobject_cast<LineDock*>(parentWidget());
}

void DockPanelGroup::startBlink(const QColor& flash)
{
    // Ends any running flash first, so only one BlinkColor drives the header at a time.
    On_BlickColorFinished();
    blink = new BlinkColor(palette().color(QPalette::Button), flash, this);
    connect(blink, &BlinkColor::valueChanged, this, &DockPanelGroup::On_BlickColorChanged);
    connect(blink, &BlinkColor::finished, this, &DockPanelGroup::On_BlickColorFinished);
    blink->start();
}

bool DockPanelGroup::acceptsArea(fDockArea) const
{
    return true;
}

fDockType DockPanelGroup::dockTypes() const
{
    return PanelDock;
}

PDockOptions DockPanelGroup::dockZoneAt(const QPoint& globalPosition, fDockArea,
                                        FloatingDock*) const
{
    if (!isVisible())
        return {};
    const QPoint local = mapFromGlobal(globalPosition);
    // Only the header band accepts a drop; a position over the body is left to other docks.
    if (!QRect(0, 0, width(), layout_->headerHeight()).contains(local))
        return {};
    auto options = std::make_shared<DockOptions>();
    options->zone = rect();
    options->index = layout_->visiblePanels().size();
    return options;
}

void DockPanelGroup::takeDock(QObject* floating, PDockOptions)
{
    auto* dock = qobject_cast<FloatingDock*>(floating);
    if (!dock)
        return;
    for (DockPanelGroup* source : dock->groups()) {
        const QList<DockPanel*> panels = source->groupLayout()->panels();
        // addPanel moves each panel out of its source group, so the loop walks a copy of that
        // group's list rather than the live one.
        for (DockPanel* panel : panels)
            addPanel(panel);
    }
    dock->hide();
    dock->deleteLater();
}

QRect DockPanelGroup::headerStrip() const
{
    return QRect(QPoint(1, 1), QPoint(width() - 2, layout_->tabBar()->sizeHint().height() - 2));
}

void DockPanelGroup::On_BlickColorChanged(QColor color)
{
    if (!isVisible())
        return;
    header = color;
    repaint(headerStrip());
}

void DockPanelGroup::On_BlickColorFinished()
{
    if (!blink)
        return;
    // When the BlinkColor itself signals the end, the header colour is only reset; a call from
    // elsewhere, such as startBlink or a panel being hidden, also repaints the whole group to
    // clear the flash colour.
    const bool fromBlink = sender() == blink;
    disconnect(blink, nullptr, this, nullptr);
    blink->deleteLater();
    blink = nullptr;
    header = QColor();
    if (!fromBlink)
        repaint();
}

void DockPanelGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect strip(0, 0, width(), layout_->headerHeight());
    painter.fillRect(strip, header.isValid() ? header : palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace Bramo::GUI
