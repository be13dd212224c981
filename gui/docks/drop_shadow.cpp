/*
 * Builds the shadow from three radial-gradient corner squares and two linear-gradient strips,
 * which share a fade from full opacity through 90% and 10% to clear.
 */
#include "gui/docks/drop_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace Bramo::GUI {

namespace {

QColor shadowColor(double alpha)
{
    QColor color(Qt::black);
    color.setAlphaF(alpha);
    return color;
}

void fillCorner(QPainter* painter, const QRectF& square, const QPointF& centre,
                const QGradientStops& stops, double radius)
{
    QRadialGradient gradient(centre, radius, centre);
    gradient.setStops(stops);
    painter->fillRect(square, gradient);
}

} // namespace

void drawDropShadow(QPainter* painter, const QRect& rect, int w, int r, double o)
{
    const QColor c0 = shadowColor(o);
    const QColor c1 = shadowColor(0.9 * o);
    const QColor c2 = shadowColor(0.1 * o);
    const QColor c3 = shadowColor(0);
    // e is the side of each corner square and its gradient radius; zero or less leaves nothing to
    // paint.
    const int e = w + r;
    if (e <= 0)
        return;
    // Up to k the corner gradient stays at full opacity before the fade starts; with w 8 and r 4,
    // e is 12 and k is 4/12, about 0.33.
    const double k = double(r) / e;
    // The top-right and bottom-left pieces start s + 2 pixels in from the top and the left, so the
    // shadow begins below and right of those corners.
    const int s = w / 2;
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();

    const QGradientStops corner = {
        {0, c0}, {k, c0}, {k + 0.2 * (1 - k), c1}, {k + 0.8 * (1 - k), c2}, {1, c3}};
    const QGradientStops edge = {{0, c0}, {0.2, c1}, {0.8, c2}, {1, c3}};

    const QRectF topRight(x2 + 1 - r, y1 + s + 2, e, e);
    fillCorner(painter, topRight, topRight.bottomLeft(), corner, e);
    const QRectF bottomRight(x2 + 1 - r, y2 + 1 - r, e, e);
    fillCorner(painter, bottomRight, bottomRight.topLeft(), corner, e);
    const QRectF bottomLeft(x1 + s + 2, y2 + 1 - r, e, e);
    fillCorner(painter, bottomLeft, bottomLeft.topRight(), corner, e);

    const QRect bottom(QPoint(x1 + s + 2 + e, y2 + 1), QPoint(x2 - r, y2 + 1 + w));
    QLinearGradient down(0, bottom.top(), 0, bottom.bottom());
    down.setStops(edge);
    painter->fillRect(bottom, down);

    const QRect right(QPoint(x2 + 1, y1 + s + 2 + e), QPoint(x2 + 1 + w, y2 - r));
    QLinearGradient across(right.left(), 0, right.right(), 0);
    across.setStops(edge);
    painter->fillRect(right, across);
}

} // namespace Bramo::GUI
