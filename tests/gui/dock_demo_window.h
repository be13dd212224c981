// The window of the dock demonstration: a main window with two panels in its
// left line dock, a floating dock at the central area's top-right corner and a
// tab bar over the central area.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace Bramo::GUI {
class BramoMainWindow;
class CornerHolder;
class DockPanel;
class DockPanelGroup;
class FloatingDock;
class LineDock;
class TabBar;
} // namespace Bramo::GUI

struct DockDemo
{
    DockDemo();
    ~DockDemo();

    std::unique_ptr<Bramo::GUI::BramoMainWindow> window;
    Bramo::GUI::LineDock* left = nullptr;
    Bramo::GUI::DockPanelGroup* leftGroup = nullptr;
    // Gone once a dock has taken it.
    QPointer<Bramo::GUI::FloatingDock> floating;
    Bramo::GUI::DockPanel* navigator = nullptr;
    Bramo::GUI::TabBar* tabs = nullptr;
    Bramo::GUI::CornerHolder* holder = nullptr;

    // Shows everything and waits until the windows are on screen.
    bool show();
    // The place below the left group where the floating dock joins the line dock.
    QPoint dropPoint() const;
    // Drags the floating dock by its top strip until the cursor is at `global`.
    void dragFloatingTo(const QPoint& global);
    void releaseFloating();
    // The main window with the floating dock over it, as a compositor would show them.
    QImage screenshot() const;

private:
    QPoint grip;
};
