// A column of panel groups at one side of a window, scrolled when it
// overflows. A floating dock dropped near a gap between groups joins there.
#pragma once

#include "gui/docks/base_dock.h"

#include <QList>

namespace Bramo::GUI {

class DockPanelGroup;
class LineDockLayout;
class LineDockScrollBar;

class LineDock : public BaseDock
{
    Q_OBJECT

public:
    explicit LineDock(fDockArea area, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~LineDock() override;

    void addGroup(DockPanelGroup* group);
    void insertGroup(int index, DockPanelGroup* group);
    // In layout order.
    QList<DockPanelGroup*> groups() const;
    fDockArea area() const { return area_; }
    LineDockLayout* lineLayout() const { return layout_; }
    LineDockScrollBar* scrollBar() const { return bar; }

    bool acceptsArea(fDockArea areas) const override;
    fDockType dockTypes() const override;
    PDockOptions dockZoneAt(const QPoint& globalPosition, fDockArea areas,
                            FloatingDock* floating) const override;
    void takeDock(QObject* floating, PDockOptions options) override;

private:
    fDockArea area_;
    LineDockScrollBar* bar;
    LineDockLayout* layout_;
};

} // namespace Bramo::GUI
