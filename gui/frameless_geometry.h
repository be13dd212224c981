// Geometry of the frameless dialogs as pure functions of the UI scale, so it
// can be checked at any scale whatever the screen allows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <Qt>

namespace Bramo::GUI {

enum class TitleButton { Close, Maximize, Menu };

// Resize zones of the dialog's edges and corners; 0 is none.
enum ResizeZone {
    NoZone = 0,
    LeftZone = 1,
    TopZone = 2,
    RightZone = 3,
    BottomZone = 4,
    TopLeftZone = 5,
    TopRightZone = 6,
    BottomLeftZone = 7,
    BottomRightZone = 8
};

int truncated(double value);
int roundedHalfUp(double value);

int titleBandHeight(double scale);
// `options` are the dialog's option bits.
QRect titleButtonRect(TitleButton button, int dialogWidth, int options, double scale);
// The square the title-band icon is painted in; without an icon a zero-height
// rectangle whose width still sets where the title starts.
QRect titleIconRect(bool showIcon, double scale);

ResizeZone resizeZoneAt(const QPoint& point, const QSize& size, bool resizable, double scale);
Qt::CursorShape resizeZoneCursor(ResizeZone zone);

struct ResizeStep
{
    QRect geometry;
    // The mouse position after the step: moved back onto the edge where a size limit held it.
    QPoint cursor;
};

ResizeStep resizeStep(const QRect& geometry, ResizeZone zone, const QPoint& lastGlobal,
                      const QPoint& global, const QSize& minimum, const QSize& maximum);

QRect maximizedGeometry(const QRect& available);
QPoint centredOverWindow(const QRect& window, const QSize& size);
QPoint centredOnScreen(const QRect& available, const QSize& size);
// `position` moved as little as needed for a window of `size` to lie inside
// `available`; a window larger than that keeps its top-left corner in it.
QPoint keptInside(const QRect& available, const QPoint& position, const QSize& size);
// The one of `screens` (their areas left to windows) that holds the most of
// `window`; `fallback` when none holds any of it.
QRect screenHolding(const QVector<QRect>& screens, const QRect& window, const QRect& fallback);
// Where a dialog of `size` opens, inside one screen: the screen of `owner` (the
// window of the dialog's parent) when there is one, else the one it is placed
// on. It is centred over `over` (the window it belongs to) when that is on that
// screen, else centred in it; without an owner or `over`, in `primary`.
QPoint dialogPosition(const QVector<QRect>& screens, const QRect& primary, const QRect& owner,
                      const QRect& over, const QSize& size);

} // namespace Bramo::GUI
