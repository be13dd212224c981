/*
 * A QWidgetItem that also records the dock area it fills.
 */
#include "gui/docks/main_window_item.h"

namespace Bramo::GUI {

MainWindowItem::MainWindowItem(QWidget* widget, fDockArea area)
    : QWidgetItem(widget)
    , area_(area)
{
}

} // namespace Bramo::GUI
