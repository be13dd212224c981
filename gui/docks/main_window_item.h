// One widget of a main window's layout and the area it stands in: a line
// dock's side, or no area for the central widget.
#pragma once

#include "gui/docks/dock_types.h"

#include <QWidgetItem>

namespace Bramo::GUI {

class MainWindowItem : public QWidgetItem
{
public:
    MainWindowItem(QWidget* widget, fDockArea area);

    fDockArea area() const { return area_; }

private:
    fDockArea area_;
};

} // namespace Bramo::GUI
