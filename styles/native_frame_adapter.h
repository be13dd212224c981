// The frame logic on real windows. Stands in for the system's non-client area:
// while a modern look is the application style, a framed main window or dialog
// becomes frameless and a FrameDecoration child draws the caption band and the
// border, and hands moves and resizes to the window manager. Removing the look
// gives the window its system frame back.
#pragma once

#include "styles/native_frame.h"
#include "styles/native_frame_hooks.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QWidget>

class QApplication;

namespace Bramo::Style {

// The window system as Qt shows it. There is no system border around a
// frameless window, so the frame is the 1-pixel line the look draws and the
// caption part is the system caption height: 23 pixels at 96 dpi, growing with
// the screen's logical dpi.
class QtFramePlatform : public FramePlatform
{
public:
    bool windowInfo(const QWidget* window, WindowInfo& info) const override;
    QMargins frameThickness(const WindowInfo& info) const override;
    int captionHeight() const override;
    QFont captionFont() const override;
    QString windowText(const QWidget* window) const override;
};

// The caption band, border and resize zones of one decorated window: a child
// covering the window, masked to the frame, always on top of its siblings.
class FrameDecoration : public QWidget
{
    Q_OBJECT

public:
    FrameDecoration(QWidget* window, bool addedFrameless);

    // Follows the window's size, state and caption metrics.
    void relayout();
    // Forgets a press and the buttons' looks (the window hid).
    void resetTracking();
    // Gives the window its own frame, flags and margins back; the caller deletes
    // the decoration then.
    void release();
    // True when the window had a frame that the decoration took away.
    bool addedFramelessHint() const { return addedFrameless; }

    // The decoration of a window, null when it has none.
    static FrameDecoration* of(const QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FrameRecord* record() const;
    void repaintArea(const QRect& area);
    void execute(FrameCommand command);

    QWidget* frameWindow;
    bool addedFrameless;
    QMargins ownMargins;
    CaptionButtonTracker tracker;
    // Moving by hand when the window manager cannot move the window itself.
    bool dragging = false;
    QPoint dragOffset;
};

// The application-wide filter that keeps decorated windows' frames current.
class NativeFrameFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The filter while a modern look is the application style, else null.
NativeFrameFilter* nativeFrameFilter();

// The adapter's functions behind the style's native-frame hooks.
NativeFrameHooks nativeFrameAdapterHooks();

} // namespace Bramo::Style
