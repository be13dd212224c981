/*
 * Draws the zone rect as a translucent highlight with a solid border, on a widget that starts
 * hidden and lets mouse events pass through.
 */
#include "gui/docks/dock_zone_indicator.h"

#include <QPainter>

namespace Bramo::GUI {

DockZoneIndicator::DockZoneIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void DockZoneIndicator::paintEvent(QPaintEvent*)
{
    // Nothing is drawn until a non-empty zone is set.
    if (rect_.isEmpty())
        return;
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Highlight);
    painter.setPen(fill);
    fill.setAlpha(96);
    painter.setBrush(fill);
    painter.drawRect(rect_.adjusted(0, 0, -1, -1));
}

} // namespace Bramo::GUI
