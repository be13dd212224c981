/*
 * Moves a guarded widget so that one of its corners sits at a reported point.
 */
#include "gui/docks/corner_holder.h"

namespace Bramo::GUI {

CornerHolder::CornerHolder(QWidget* widget, QObject* parent)
    : QObject(parent)
    , widget(widget)
{
}

void CornerHolder::onNewTopLeft(QPoint point)
{
    if (widget && widget->pos() != point)
        widget->move(point);
}

void CornerHolder::onNewTopRight(QPoint point)
{
    if (!widget)
        return;
    const QRect frame = widget->frameGeometry();
    // A frame width of 100 and the point (500, 10) give (401, 10), since a rectangle's right edge
    // is left plus width minus one.
    const QPoint target(point.x() - frame.width() + 1, point.y());
    if (frame.topLeft() != target)
        widget->move(target);
}

} // namespace Bramo::GUI
