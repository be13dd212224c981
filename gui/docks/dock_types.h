// The vocabulary the docks share: the kinds of dock a floating dock can join,
// the areas of a window, and what a drop zone tells the dock that takes it.
#pragma once

#include <QFlags>
#include <QRect>

#include <memory>

namespace Bramo::GUI {

enum DockType {
    PanelDock = 0x1,
    ToolPaletteDock = 0x2,
};
Q_DECLARE_FLAGS(fDockType, DockType)

enum DockArea {
    NoDockArea = 0x0,
    LeftDockArea = 0x1,
    RightDockArea = 0x2,
    TopDockArea = 0x4,
    BottomDockArea = 0x8,
    AllDockAreas = 0xf,
};
Q_DECLARE_FLAGS(fDockArea, DockArea)

struct DockOptions
{
    // In the coordinates of the indicator's parent.
    QRect zone;
    // Where the floating dock's groups go among the taker's own.
    int index = 0;
    fDockArea area;
};

// Empty for no zone.
using PDockOptions = std::shared_ptr<DockOptions>;

// Design pixels at the current UI scale, truncated.
int dockScaled(int pixels);

} // namespace Bramo::GUI

Q_DECLARE_OPERATORS_FOR_FLAGS(Bramo::GUI::fDockType)
Q_DECLARE_OPERATORS_FOR_FLAGS(Bramo::GUI::fDockArea)
