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

class WindowMenu;

// The caption band, border and resize zones of one decorated window: a child
// covering the window, masked to the frame, always on top of its siblings. The
// frame adds to the window: the contents keep the sizes the program gave. Its
// room is the window's contents margins, which layouts honour; a child placed
// by hand belongs in contentsRect(), or the caption is drawn over it (as over
// QProgressDialog's own placing, which starts at the window's top edge).
class FrameDecoration : public QWidget
{
    Q_OBJECT

public:
    FrameDecoration(QWidget* window, bool addedFrameless);

    // Follows the window's size, state and caption metrics.
    void relayout();
    // The window is shown: from now on the frame adds to its sizes. Its size has
    // the frame already when its layout gave it.
    void windowShown(bool sizeHasFrame);
    // Forgets a press and the buttons' looks (the window hid).
    void resetTracking();
    // Gives the window its own frame, flags, margins and sizes back; the caller
    // deletes the decoration then.
    void release();
    // True when the window had a frame that the decoration took away.
    bool addedFramelessHint() const { return addedFrameless; }
    // Opens the window menu under the caption's icon.
    void openWindowMenu();
    WindowMenu* windowMenu() const { return menu; }
    // Runs a command of the caption, a double click or the window menu.
    void execute(FrameCommand command);

    // The decoration of a window, null when it has none.
    static FrameDecoration* of(const QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Mode { Idle, PressedOnCaption, Moving, Resizing };

    FrameRecord* record() const;
    void repaintArea(const QRect& area);
    void openMenuAt(bool iconPressed);
    void grabUntilClick();
    void startMove(const QPoint& global, const QPoint& pressed);
    void startResize(int part, const QPoint& global);
    void endMode();
    void fitSizes(const QSize& frame);

    QWidget* frameWindow;
    bool addedFrameless;
    QMargins ownMargins;
    CaptionButtonTracker tracker;
    WindowMenu* menu = nullptr;
    // Moving and resizing by hand where the window manager cannot do it.
    Mode mode = Mode::Idle;
    // Set for a move or resize begun from the menu: it ends with the next click,
    // or with Escape, which puts the window back where it was.
    bool grabbing = false;
    QRect grabStart;
    QPoint pressPoint;
    QPoint dragOffset;
    int resizePart = PartNowhere;
    QPoint lastGlobal;
    // The program's own limits; those the frame set last, without the layout's
    // (a limit found otherwise was set by the program since); the frame added.
    bool sizesKept = false;
    bool fitting = false;
    QSize ownMinimum;
    QSize ownMaximum;
    QSize keptMinimum;
    QSize keptMaximum;
    QSize addedFrame;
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
