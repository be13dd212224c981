/*
 * Creates a vertical scroll bar, hidden at first and tagged for styling, that emits showing
 * whenever it is shown.
 */
#include "gui/docks/line_dock_scroll_bar.h"

#include "styles/widget_properties.h"

namespace Bramo::GUI {

LineDockScrollBar::LineDockScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setProperty(Style::Property::LineDockScrollBar, true);
    hide();
}

void LineDockScrollBar::showEvent(QShowEvent* event)
{
    QScrollBar::showEvent(event);
    // Emitted after the base class has handled the show, so the layout recomputes.
    emit showing();
}

} // namespace Bramo::GUI
