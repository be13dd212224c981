/*
 * Computes the frameless dialog's geometry from the UI scale and plain rectangles: title band and
 * button places, which edge or corner a point resizes, the rectangle one resize drag yields, and
 * where a dialog opens among several screens. Nothing here reads a widget, so every result follows
 * from the arguments alone. Placement is layered: screenHolding picks a screen by overlap area,
 * the centring helpers give a top-left corner, and keptInside pulls that corner back onto the
 * chosen screen.
 */
#include "gui/frameless_geometry.h"

#include "gui/file_options_dialog.h"

#include <algorithm>
#include <cmath>

namespace Bramo::GUI {

namespace {

// Edge bands keep their thickness at every scale; only the corners grow.
constexpr int edgeBand = 10;

// Both bounds are inclusive, so inside(x, 0, w - 1) covers exactly the w pixels of a row.
bool inside(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

// Drops the fraction toward zero; for positive values that is a floor, so 27 * 1.5 = 40.5 gives
// 40.
int truncated(double value)
{
    return static_cast<int>(value);
}

// Halves go up: 8 * 1.3125 = 10.5 gives 11, and -2.5 gives -2 rather than -3.
int roundedHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

int titleBandHeight(double scale)
{
    return truncated(27 * scale);
}

QRect titleButtonRect(TitleButton button, int dialogWidth, int options, double scale)
{
    const bool close = options & FileOptionsDialog::CloseButton;
    const bool maximize = options & FileOptionsDialog::MaximizeButton;
    // k is how far the button's left edge sits left of the dialog's right side, in unscaled
    // pixels; Close always takes 24, and each button present to its right adds 24. At scale 1,
    // width 400, with Close and Maximize shown, the Menu button is the 16-pixel square at (328,
    // 6).
    int k = 24;
    if (button == TitleButton::Maximize && close)
        k = 48;
    else if (button == TitleButton::Menu)
        k = close && maximize ? 72 : close ? 48 : 24;
    const int side = truncated(16 * scale);
    return QRect(dialogWidth - truncated(k * scale), truncated(6 * scale), side, side);
}

QRect titleIconRect(bool showIcon, double scale)
{
    if (!showIcon)
        return QRect(0, 0, truncated(8 * scale), 0);
    const int side = truncated(21 * scale);
    // Centred in the band: at scale 1 the band is 27 high and the side 21, so the top is (27 - 21)
    // / 2 = 3.
    return QRect(truncated(8 * scale), (titleBandHeight(scale) - side) / 2, side, side);
}

ResizeZone resizeZoneAt(const QPoint& p, const QSize& size, bool resizable, double scale)
{
    const int w = size.width();
    const int h = size.height();
    if (!resizable || !inside(p.x(), 0, w - 1) || !inside(p.y(), 0, h - 1))
        return NoZone;
    // Corner squares grow with scale while edge bands stay 10 wide; edges are tested before
    // corners. At scale 1 in a 300x200 dialog f is 8: (3, 100) is LeftZone, (3, 3) TopLeftZone,
    // and (9, 3) TopZone.
    const int f = roundedHalfUp(8 * scale);
    const int x = p.x();
    const int y = p.y();
    if (inside(x, 0, edgeBand - 1) && inside(y, f, h - 1 - f))
        return LeftZone;
    if (inside(x, f, w - 1 - f) && inside(y, 0, edgeBand - 1))
        return TopZone;
    if (inside(x, w - edgeBand, w - 1) && inside(y, f, h - 1 - f))
        return RightZone;
    if (inside(x, f, w - 1 - f) && inside(y, h - edgeBand, h - 1))
        return BottomZone;
    if (inside(x, 0, f - 1) && inside(y, 0, f - 1))
        return TopLeftZone;
    if (inside(x, w - f, w - 1) && inside(y, 0, f - 1))
        return TopRightZone;
    if (inside(x, 0, f - 1) && inside(y, h - f, h - 1))
        return BottomLeftZone;
    if (inside(x, w - f, w - 1) && inside(y, h - f, h - 1))
        return BottomRightZone;
    return NoZone;
}

Qt::CursorShape resizeZoneCursor(ResizeZone zone)
{
    switch (zone) {
    case LeftZone:
    case RightZone:
        return Qt::SizeHorCursor;
    case TopZone:
    case BottomZone:
        return Qt::SizeVerCursor;
    case TopLeftZone:
    case BottomRightZone:
        return Qt::SizeFDiagCursor;
    case TopRightZone:
    case BottomLeftZone:
        return Qt::SizeBDiagCursor;
    case NoZone:
        break;
    }
    return Qt::ArrowCursor;
}

ResizeStep resizeStep(const QRect& geometry, ResizeZone zone, const QPoint& lastGlobal,
                      const QPoint& global, const QSize& minimum, const QSize& maximum)
{
    const bool left = zone == LeftZone || zone == TopLeftZone || zone == BottomLeftZone;
    const bool right = zone == RightZone || zone == TopRightZone || zone == BottomRightZone;
    const bool top = zone == TopZone || zone == TopLeftZone || zone == TopRightZone;
    const bool bottom = zone == BottomZone || zone == BottomLeftZone || zone == BottomRightZone;
    // A left or top drag moves the edge the other way from the size, so moving the left edge 20
    // pixels right shrinks the width by 20.
    const QPoint d = global - lastGlobal;

    int requestedWidth = geometry.width();
    if (left)
        requestedWidth -= d.x();
    else if (right)
        requestedWidth += d.x();
    int requestedHeight = geometry.height();
    if (top)
        requestedHeight -= d.y();
    else if (bottom)
        requestedHeight += d.y();

    // std::max keeps the upper bound at least the minimum, as std::clamp requires; a maximum below
    // the minimum fixes the size at the minimum.
    const int width = std::clamp(requestedWidth, minimum.width(), std::max(minimum.width(), maximum.width()));
    const int height =
        std::clamp(requestedHeight, minimum.height(), std::max(minimum.height(), maximum.height()));

    const int rightEdge = geometry.x() + geometry.width() - 1;
    const int bottomEdge = geometry.y() + geometry.height() - 1;
    // Left and top drags keep the opposite edge where it was and move the origin instead.
    const int x = left ? rightEdge - width + 1 : geometry.x();
    const int y = top ? bottomEdge - height + 1 : geometry.y();

    // Keep the pointer on the edge that a size limit stopped.
    QPoint cursor = global;
    // With width 300, minimum 200 and a left drag of +150, the request is 150, the width 200, and
    // the cursor goes back 50 to the left edge.
    cursor.rx() += left ? requestedWidth - width : width - requestedWidth;
    cursor.ry() += top ? requestedHeight - height : height - requestedHeight;
    return {QRect(x, y, width, height), cursor};
}

QRect maximizedGeometry(const QRect& available)
{
    // Leaves a 3-pixel margin on every side: an available (0, 0, 1920, 1040) gives (3, 3, 1914,
    // 1034).
    return available.adjusted(3, 3, -3, -3);
}

QPoint centredOverWindow(const QRect& window, const QSize& size)
{
    // Rounds half up, so 401 pixels to spare put the dialog 201 in.
    return window.topLeft()
           + QPoint(roundedHalfUp((window.width() - size.width()) / 2.0),
                    roundedHalfUp((window.height() - size.height()) / 2.0));
}

QPoint centredOnScreen(const QRect& available, const QSize& size)
{
    // Integer division here instead: the same 401 pixels to spare give 200.
    return QPoint(available.left() + (available.width() - size.width()) / 2,
                  available.top() + (available.height() - size.height()) / 2);
}

QPoint keptInside(const QRect& available, const QPoint& position, const QSize& size)
{
    // With available (0, 0, 1920, 1080), size 400x300 and position (1700, -50), the min gives
    // (1520, -50) and the max (1520, 0).
    const int x = std::min(position.x(), available.left() + available.width() - size.width());
    const int y = std::min(position.y(), available.top() + available.height() - size.height());
    return QPoint(std::max(x, available.left()), std::max(y, available.top()));
}

QRect screenHolding(const QVector<QRect>& screens, const QRect& window, const QRect& fallback)
{
    QRect choice = fallback;
    qint64 most = 0;
    // A strict comparison keeps the first screen on ties and never picks one that holds none of
    // the window.
    for (const QRect& screen : screens) {
        const QRect common = screen.intersected(window);
        // In 64 bits, so the product of two large sides cannot overflow int.
        const qint64 area = qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            choice = screen;
        }
    }
    return choice;
}

QPoint dialogPosition(const QVector<QRect>& screens, const QRect& primary, const QRect& owner,
                      const QRect& over, const QSize& size)
{
    QRect screen = primary;
    if (owner.isValid())
        screen = screenHolding(screens, owner, primary);
    else if (over.isValid())
        screen = screenHolding(screens, QRect(centredOverWindow(over, size), size), primary);
    const bool overOnScreen = over.isValid() && screenHolding(screens, over, primary) == screen;
    const QPoint centred = overOnScreen ? centredOverWindow(over, size) : centredOnScreen(screen, size);
    return keptInside(screen, centred, size);
}

} // namespace Bramo::GUI
