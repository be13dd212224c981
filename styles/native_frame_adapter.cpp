/*
 * Connects the frame logic to Qt widgets. A Qt-backed FramePlatform answers the window questions,
 * an application event filter watches top-level windows, and a FrameDecoration child widget over
 * each managed window paints the caption and borders and takes the mouse over them. Decorating a
 * window adds the frameless hint in place, remembering whether it was added, adds the frame to the
 * contents margins and to the program's size limits, and grows the window by the frame; release
 * undoes each step. The decoration's mask limits it to the caption band and the resize zones, so
 * the rest of the window gets its own input. Moves and resizes go to the window system first and
 * fall back to following the pointer by hand.
 */
#include "styles/native_frame_adapter.h"

#include "gui/frameless_geometry.h"
#include "gui/widget_scaling.h"
#include "styles/native_frame_menu.h"
#include "styles/style_scale.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace Bramo::Style {

namespace {

// Answers every record's questions to the window system through Qt and lives as long as the
// program.
QtFramePlatform qtPlatform;
// Set when the program loads.
[[maybe_unused]] const bool platformSet = (setFramePlatform(&qtPlatform), true);
// The application's filter while a modern look is active; being a QPointer it reads null once
// deleted, which the queued check in removeFilter relies on.
QPointer<NativeFrameFilter> filter;

// The window's flags as the application set them, before the decoration took the frame.
Qt::WindowFlags ownFlags(const QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags();
    const FrameDecoration* decoration = FrameDecoration::of(window);
    // The decoration adds the frameless hint itself when the window lacked it; taking it out again
    // lets windowInfo see a framed window with caption and border.
    if (decoration && decoration->addedFramelessHint())
        flags &= ~Qt::FramelessWindowHint;
    return flags;
}

void setWindowFlagsInPlace(QWidget* window, Qt::WindowFlags flags)
{
    // Without recreating the native window: the window manager follows the hints.
    window->overrideWindowFlags(flags);
    // A native window, when it exists, gets the same flags; without one only the widget's flags
    // change.
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

// The client area's distance from each window edge.
QMargins clientMargins(const FrameRecord& record)
{
    // Example: a client rect from (1,24) to (798,598) in an 800x600 window gives margins 1, 24, 1
    // (799 - 798) and 1 (599 - 598).
    const QRect client = partRect(record, PartClient);
    const QSize size = record.size();
    return QMargins(client.left(), client.top(), size.width() - 1 - client.right(),
                    size.height() - 1 - client.bottom());
}

// What the decoration answers for: the caption band and the resize zones.
QRegion frameMask(const FrameRecord& record)
{
    // The caption band is always in; the border zones are added only for a bordered window that is
    // not maximised.
    QRegion region(captionArea(record));
    const QRect frame = partRect(record, PartBorder);
    if (!record.info.border || record.info.maximized)
        return region;
    // Three-pixel strips along the left, right and bottom edges, plus triangles with ten-pixel
    // legs at the bottom corners; the top edge lies under the caption band.
    const int zone = 3;
    const int corner = 10;
    region += QRect(frame.left(), frame.top(), zone, frame.height());
    region += QRect(frame.right() - zone + 1, frame.top(), zone, frame.height());
    region += QRect(frame.left(), frame.bottom() - zone + 1, frame.width(), zone);
    // bottom() and right() of a QRect are inclusive, so the corner points sit one past them and
    // the triangles reach the frame's last row and column.
    const QPoint bottomLeft = frame.bottomLeft() + QPoint(0, 1);
    const QPoint bottomRight = frame.bottomRight() + QPoint(1, 1);
    region += QRegion(QPolygon({bottomLeft, bottomLeft - QPoint(0, corner + 1),
                                bottomLeft + QPoint(corner + 1, 0)}));
    region += QRegion(QPolygon({bottomRight, bottomRight - QPoint(0, corner + 1),
                                bottomRight - QPoint(corner + 1, 0)}));
    return region;
}

// How each resize part of the frame meets the frameless dialogs' zones (and
// their cursors) and the window system's edges.
struct ResizePart
{
    int part;
    GUI::ResizeZone zone;
    Qt::Edges edges;
};

// Each resize part with its zone and edges; any part not listed has neither.
constexpr ResizePart resizeParts[] = {
    {PartLeft, GUI::LeftZone, Qt::LeftEdge},
    {PartRight, GUI::RightZone, Qt::RightEdge},
    {PartTop, GUI::TopZone, Qt::TopEdge},
    {PartBottom, GUI::BottomZone, Qt::BottomEdge},
    {PartTopLeft, GUI::TopLeftZone, Qt::TopEdge | Qt::LeftEdge},
    {PartTopRight, GUI::TopRightZone, Qt::TopEdge | Qt::RightEdge},
    {PartBottomLeft, GUI::BottomLeftZone, Qt::BottomEdge | Qt::LeftEdge},
    {PartBottomRight, GUI::BottomRightZone, Qt::BottomEdge | Qt::RightEdge},
};

// The row of `part`; no zone and no edges for a part that does not resize.
ResizePart resizePartOf(int part)
{
    for (const ResizePart& row : resizeParts) {
        if (row.part == part)
            return row;
    }
    return {part, GUI::NoZone, {}};
}

// The frame's total width and height: margins 1, 24, 1, 1 give 2x25.
QSize extentOf(const QMargins& margins)
{
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The window's limits that the program set, without those its layout sets
// (0 and the largest size there): the layout goes on setting them, frame included.
QSize explicitMinimum(const QWidget* window)
{
    // With the default constraint the layout sets the window's minimum to its total minimum size,
    // so a dimension equal to that counts as the layout's and is reported as 0.
    QSize minimum = window->minimumSize();
    const QLayout* layout = window->layout();
    if (!layout)
        return minimum;
    switch (layout->sizeConstraint()) {
    case QLayout::SetDefaultConstraint: {
        const QSize fromLayout = layout->totalMinimumSize();
        if (minimum.width() == fromLayout.width())
            minimum.setWidth(0);
        if (minimum.height() == fromLayout.height())
            minimum.setHeight(0);
        return minimum;
    }
    // These constraints leave the minimum to the program.
    case QLayout::SetNoConstraint:
    case QLayout::SetMaximumSize:
        return minimum;
    // SetMinimumSize, SetMinAndMaxSize and SetFixedSize make the minimum the layout's alone.
    default:
        return QSize(0, 0);
    }
}

// When the layout's constraint sets the maximum, the program's own counts as the largest size;
// otherwise the window's maximum stands.
QSize explicitMaximum(const QWidget* window)
{
    const QLayout* layout = window->layout();
    const QLayout::SizeConstraint constraint =
        layout ? layout->sizeConstraint() : QLayout::SetNoConstraint;
    if (constraint == QLayout::SetMaximumSize || constraint == QLayout::SetMinAndMaxSize
        || constraint == QLayout::SetFixedSize)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return window->maximumSize();
}

// A limit other than the one the frame last set was set by the program since,
// whenever that was: it becomes its own, a lifted limit too.
QSize followedLimit(const QSize& own, const QSize& now, const QSize& kept)
{
    // Per dimension: with own width 300 and kept 302, a current 302 leaves 300 as the program's,
    // while a current 500 makes 500 the program's.
    return QSize(now.width() != kept.width() ? now.width() : own.width(),
                 now.height() != kept.height() ? now.height() : own.height());
}

void setLimits(QWidget* window, const QSize& minimum, const QSize& maximum)
{
    // Lifting the maximum first keeps the new minimum from meeting an older, smaller maximum.
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setMinimumSize(minimum);
    window->setMaximumSize(maximum);
    if (QLayout* layout = window->layout()) {
        // The layout reapplies its own limits, which the calls above may have overwritten.
        layout->invalidate();
        layout->activate();
    }
}

// Creates the decoration once per window; addedFrameless tells release whether to take the hint
// away again.
void decorate(QWidget* window)
{
    FrameDecoration* decoration = FrameDecoration::of(window);
    if (!decoration) {
        const bool addedFrameless = !(window->windowFlags() & Qt::FramelessWindowHint);
        decoration = new FrameDecoration(window, addedFrameless);
        if (addedFrameless)
            setWindowFlagsInPlace(window, window->windowFlags() | Qt::FramelessWindowHint);
        // A child created under a window that is already visible stays hidden until shown.
        decoration->show();
    }
    decoration->relayout();
    // An already visible window gets no Show event for the filter, so its sizes are taken now;
    // false because its size holds only the client, and it grows by the frame.
    if (window->isVisible())
        decoration->windowShown(false);
    decoration->update();
}

void releaseAll()
{
    // Each recorded window gets back its margins, limits and flags before its decoration is
    // deleted.
    for (FrameRecord* record : frameRecords()) {
        if (FrameDecoration* decoration = FrameDecoration::of(record->widget)) {
            decoration->release();
            delete decoration;
        }
    }
}

void installFilter(QApplication* application)
{
    // At most one filter lives; a second call meanwhile does nothing.
    if (filter || !application)
        return;
    // Parented to the application, so it goes with it.
    filter = new NativeFrameFilter(application);
    application->installEventFilter(filter);
}

void removeFilter(QApplication* application)
{
    if (!filter)
        return;
    if (application)
        application->removeEventFilter(filter);
    delete filter;
    // A switch between two modern looks installs the next filter at once; the
    // windows keep their decoration then instead of flickering through the system frame.
    if (application)
        QTimer::singleShot(0, application, [] {
            // Only when no new filter arrived in the meantime.
            if (!filter)
                releaseAll();
        });
    else
        releaseAll();
}

void updateCaptionMetrics()
{
    // The metrics follow the caption height, which follows the screen's dpi.
    setCaptionMetrics(captionMetricsFor(qtPlatform.captionHeight()));
}

void repaintFrame(QWidget* window, bool create)
{
    // A window losing its handle (on its way out, too) keeps what it has.
    if (!filter || !window || !window->isWindow() || !window->internalWinId())
        return;
    // refresh makes the record take the window's current state; a window that gets no record stays
    // undecorated.
    if (findRecord(window, create, true))
        decorate(window);
}

} // namespace

bool QtFramePlatform::windowInfo(const QWidget* window, WindowInfo& info) const
{
    if (!window)
        return false;
    const Qt::WindowFlags flags = ownFlags(window);
    const bool framed = !(flags & Qt::FramelessWindowHint);
    // The widget's own origin on the screen: the frame is drawn inside this rect, not around it.
    info.rect = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    // A window that is frameless by the application's own flags has neither caption nor border.
    info.caption = framed && (flags & Qt::WindowTitleHint);
    info.systemMenu = bool(flags & Qt::WindowSystemMenuHint);
    info.border = framed;
    // A window whose minimum equals its maximum counts as fixed in size.
    info.sizable = !(flags & Qt::MSWindowsFixedSizeDialogHint)
                   && window->minimumSize() != window->maximumSize();
    info.minimizeBox = bool(flags & Qt::WindowMinimizeButtonHint);
    info.maximizeBox = (flags & Qt::WindowMaximizeButtonHint) && info.sizable;
    info.maximized = window->isMaximized();
    info.minimized = window->isMinimized();
    info.child = !window->isWindow();
    info.active = window->isActiveWindow();
    return true;
}

QMargins QtFramePlatform::frameThickness(const WindowInfo& info) const
{
    // One pixel at the sides and bottom; with a caption the top holds the caption height plus a
    // one-pixel line.
    return QMargins(1, info.caption ? captionHeight() + 1 : 1, 1, 1);
}

int QtFramePlatform::captionHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 23 pixels at 96 logical dpi, scaled by the primary screen's ratio (144 dpi gives a factor of
    // 1.5); the factor is 1.0 without a screen.
    return scaled(23, screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0);
}

QFont QtFramePlatform::captionFont() const
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

QString QtFramePlatform::windowText(const QWidget* window) const
{
    if (!window)
        return QString();
    // The native window's title has the "[*]" placeholder resolved.
    const QWindow* handle = window->windowHandle();
    return handle ? handle->title() : window->windowTitle();
}

// ownMargins keeps the application's contents margins, to which the frame's are added and which
// release puts back.
FrameDecoration::FrameDecoration(QWidget* window, bool addedFrameless)
    : QWidget(window), frameWindow(window), addedFrameless(addedFrameless),
      ownMargins(window->contentsMargins())
{
    setObjectName(QStringLiteral("NativeFrameDecoration"));
    // Qt fills no background before paintEvent; the frame painting draws what is needed.
    setAttribute(Qt::WA_NoSystemBackground);
    // Hover looks and cursors update without a button held.
    setMouseTracking(true);
    // Its size is the window's, never a design size.
    setIgnoreScale(this, true, false);
    // The shortcut's default window context lets Alt+Space open the menu while any widget of the
    // window has focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(shortcut, &QShortcut::activated, this, &FrameDecoration::openWindowMenu);
}

FrameDecoration* FrameDecoration::of(const QWidget* window)
{
    // Only direct children, where the constructor puts the decoration.
    return window ? window->findChild<FrameDecoration*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

FrameRecord* FrameDecoration::record() const
{
    // refresh false reads the stored state; null once the window is no longer managed.
    return findRecord(frameWindow, false, false);
}

void FrameDecoration::relayout()
{
    const FrameRecord* frame = findRecord(frameWindow, false, true);
    if (!frame)
        return;
    const QMargins margins = clientMargins(*frame);
    // The window's layout then places its content inside the client area.
    frameWindow->setContentsMargins(ownMargins + margins);
    // fitSizes resizes the window, whose Resize event comes back here; fitting stops that
    // re-entry, and nothing is fitted before the first show.
    if (sizesKept && !fitting)
        fitSizes(extentOf(margins));
    setGeometry(frameWindow->rect());
    setMask(frameMask(*frame));
    // Raised above the window's content so that the masked frame gets its input.
    raise();
}

void FrameDecoration::windowShown(bool sizeHasFrame)
{
    const FrameRecord* frame = findRecord(frameWindow, false, true);
    // Runs once between a show and a release; sizesKept guards it.
    if (sizesKept || !frame)
        return;
    sizesKept = true;
    // own and kept start equal, since the program has changed nothing yet.
    ownMinimum = keptMinimum = explicitMinimum(frameWindow);
    ownMaximum = keptMaximum = explicitMaximum(frameWindow);
    const QSize extent = extentOf(clientMargins(*frame));
    // When the size already holds the frame, addedFrame equals the extent and fitSizes finds no
    // growth; otherwise the window grows by the frame.
    addedFrame = sizeHasFrame ? extent : QSize(0, 0);
    fitSizes(extent);
}

void FrameDecoration::fitSizes(const QSize& frame)
{
    QWidget* window = frameWindow;
    // A pending layout sets its limits first, so that they are not taken for the program's.
    if (QLayout* layout = window->layout())
        layout->activate();
    ownMinimum = followedLimit(ownMinimum, explicitMinimum(window), keptMinimum);
    ownMaximum = followedLimit(ownMaximum, explicitMaximum(window), keptMaximum);
    // Example: frame 2x25, nothing added yet, window 400x300: growth 2x25, target 402x325, and an
    // own minimum of 200x100 becomes 202x125. A zero frame later shrinks it back.
    const QSize growth = frame - addedFrame;
    const QSize target = window->size() + growth;
    addedFrame = frame;
    // Setting the limits resizes the window, which calls back here.
    const QScopedValueRollback<bool> guard(fitting, true);
    setLimits(window, limitWithFrame(ownMinimum, frame), limitWithFrame(ownMaximum, frame));
    // Read back after setting, so the next call can tell a program's change from the frame's own.
    keptMinimum = explicitMinimum(window);
    keptMaximum = explicitMaximum(window);
    // A maximised or full-screen window keeps the size it has.
    if (!growth.isNull() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        window->resize(target);
}

void FrameDecoration::resetTracking()
{
    // Clears a pressed button, any move, resize or grab, the open menu and every button look.
    tracker.reset();
    endMode();
    if (menu)
        menu->hide();
    if (FrameRecord* frame = record())
        repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
}

void FrameDecoration::release()
{
    QWidget* window = frameWindow;
    endMode();
    // Margins first, then the limits and size without frame, then the flags.
    window->setContentsMargins(ownMargins);
    if (sizesKept) {
        // A zero frame takes the added frame out of the limits and the size.
        fitSizes(QSize(0, 0));
        sizesKept = false;
    }
    if (addedFrameless)
        setWindowFlagsInPlace(window, window->windowFlags() & ~Qt::FramelessWindowHint);
}

void FrameDecoration::paintEvent(QPaintEvent*)
{
    // Nothing is painted while the window is not managed.
    if (const FrameRecord* frame = record()) {
        QPainter painter(this);
        paintFrame(painter, *frame);
    }
}

void FrameDecoration::repaintArea(const QRect& area)
{
    if (!area.isEmpty())
        update(area);
}

void FrameDecoration::openWindowMenu()
{
    openMenuAt(false);
}

void FrameDecoration::openMenuAt(bool iconPressed)
{
    const FrameRecord* frame = record();
    if (!frame || !frame->info.systemMenu)
        return;
    // Any move, resize or grab ends before the menu opens.
    endMode();
    if (!menu) {
        menu = new WindowMenu(this);
        // Queued: Close may delete the window, the decoration and the menu.
        connect(menu, &WindowMenu::commandChosen, this, [this](FrameCommand command) {
            QTimer::singleShot(0, this, [this, command] { execute(command); });
        });
    }
    const QRect icon = partRect(*frame, PartSysMenu);
    // Just below the caption, at the icon's left edge, in screen coordinates.
    const QPoint under(icon.left(), captionArea(*frame).bottom() + 1);
    menu->open(*frame, frameWindow->mapToGlobal(under),
               QRect(frameWindow->mapToGlobal(icon.topLeft()), icon.size()), iconPressed);
}

void FrameDecoration::startMove(const QPoint& global, const QPoint& pressed)
{
    QWindow* handle = frameWindow->windowHandle();
    // When the window system takes the move the decoration stays idle; otherwise it follows the
    // pointer by hand.
    if (handle && handle->startSystemMove()) {
        mode = Mode::Idle;
        return;
    }
    mode = Mode::Moving;
    // Example: window at (100,100), press at (150,110): offset (50,10), so a pointer at (300,200)
    // puts the window at (250,190).
    dragOffset = pressed - frameWindow->pos();
    frameWindow->move(global - dragOffset);
}

void FrameDecoration::startResize(int part, const QPoint& global)
{
    QWindow* handle = frameWindow->windowHandle();
    // The system resize gets the part's edges; by hand, each mouse move is measured from
    // lastGlobal.
    if (handle && handle->startSystemResize(resizePartOf(part).edges)) {
        mode = Mode::Idle;
        return;
    }
    mode = Mode::Resizing;
    resizePart = part;
    lastGlobal = global;
}

void FrameDecoration::endMode()
{
    mode = Mode::Idle;
    // Releases only the grab that grabUntilClick took.
    if (grabbing) {
        grabbing = false;
        releaseMouse();
        releaseKeyboard();
    }
}

void FrameDecoration::mousePressEvent(QMouseEvent* event)
{
    FrameRecord* frame = record();
    if (!frame)
        return;
    // The click that ends a move or resize begun from the menu.
    if (grabbing) {
        endMode();
        return;
    }
    const int part = hitTest(*frame, event->globalPos());
    if (event->button() == Qt::RightButton) {
        // A right click on the caption, the icon or a button opens the menu; elsewhere it does
        // nothing.
        if (part == PartCaption || part == PartSysMenu || isCaptionButton(part))
            openMenuAt(false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // press succeeds only for a caption button, which shows pressed until released.
    if (tracker.press(part, buttonSlot(*frame, part), event->pos())) {
        repaintArea(setButtonState(*frame, part, ButtonPressed, true));
        return;
    }
    if (part == PartSysMenu) {
        openMenuAt(true);
    } else if (part == PartCaption) {
        // The move starts once the pointer leaves the press, so that a double click
        // reaches the window instead of the window manager.
        mode = Mode::PressedOnCaption;
        pressPoint = event->globalPos();
    } else if (isResizePart(part)) {
        startResize(part, event->globalPos());
    }
}

void FrameDecoration::mouseMoveEvent(QMouseEvent* event)
{
    FrameRecord* frame = record();
    if (!frame)
        return;
    if (tracker.tracking()) {
        // Repaints only when the pointer crosses the slot's edge; the look follows whether it is
        // inside.
        if (tracker.move(event->pos()))
            repaintArea(setButtonState(*frame, tracker.trackedButton(), ButtonPressed,
                                       tracker.pressedShown()));
        return;
    }
    switch (mode) {
    case Mode::PressedOnCaption:
        if ((event->globalPos() - pressPoint).manhattanLength() >= QApplication::startDragDistance())
            startMove(event->globalPos(), pressPoint);
        return;
    case Mode::Moving:
        frameWindow->move(event->globalPos() - dragOffset);
        return;
    case Mode::Resizing: {
        // resizeStep gives the new geometry within the window's limits and a cursor point; the
        // pointer is placed there when they differ, and that point is the base of the next step.
        const GUI::ResizeStep step =
            GUI::resizeStep(frameWindow->geometry(), resizePartOf(resizePart).zone, lastGlobal,
                            event->globalPos(), frameWindow->minimumSize(), frameWindow->maximumSize());
        if (step.cursor != event->globalPos())
            QCursor::setPos(step.cursor);
        frameWindow->setGeometry(step.geometry);
        lastGlobal = step.cursor;
        return;
    }
    case Mode::Idle:
        break;
    }
    // Hover looks and resize cursors only while no button is held.
    if (event->buttons() != Qt::NoButton)
        return;
    const int part = hitTest(*frame, event->globalPos());
    repaintArea(setButtonState(*frame, part, ButtonHovered, true));
    setCursor(GUI::resizeZoneCursor(resizePartOf(part).zone));
}

void FrameDecoration::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || grabbing)
        return;
    mode = Mode::Idle;
    FrameRecord* frame = record();
    // A release that follows no caption-button press does nothing more.
    if (!frame || !tracker.tracking())
        return;
    const FrameCommand command = tracker.release(event->pos(), frame->info.maximized);
    // Looks are cleared before execute, which may delete this decoration.
    repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
    execute(command);
}

void FrameDecoration::mouseDoubleClickEvent(QMouseEvent* event)
{
    FrameRecord* frame = record();
    if (!frame || event->button() != Qt::LeftButton || grabbing)
        return;
    // Only the caption and the icon give a command.
    const FrameCommand command = doubleClickCommand(*frame, hitTest(*frame, event->globalPos()));
    if (command == FrameCommand::None) {
        // A quick second click on a caption button is a click of its own.
        mousePressEvent(event);
        return;
    }
    mode = Mode::Idle;
    execute(command);
}

void FrameDecoration::keyPressEvent(QKeyEvent* event)
{
    if (!grabbing || event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Escape puts back the geometry from before the menu's Move or Size.
    endMode();
    frameWindow->setGeometry(grabStart);
}

void FrameDecoration::leaveEvent(QEvent*)
{
    // A pressed button keeps its look while the pointer is outside.
    if (tracker.tracking())
        return;
    unsetCursor();
    if (FrameRecord* frame = record())
        repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
}

void FrameDecoration::execute(FrameCommand command)
{
    // Closing may delete the window and this decoration with it: nothing after it.
    switch (command) {
    case FrameCommand::Minimize:
        frameWindow->showMinimized();
        break;
    case FrameCommand::Maximize:
        frameWindow->showMaximized();
        break;
    case FrameCommand::Restore:
        frameWindow->showNormal();
        break;
    case FrameCommand::Close:
        frameWindow->close();
        break;
    case FrameCommand::Move:
        // grabStart keeps the geometry that Escape restores.
        grabStart = frameWindow->geometry();
        // From the menu there is no press point: the current pointer serves as both, so the window
        // does not jump.
        startMove(QCursor::pos(), QCursor::pos());
        grabUntilClick();
        break;
    case FrameCommand::Size:
        grabStart = frameWindow->geometry();
        // Sizing from the menu pulls the bottom-right corner.
        startResize(PartBottomRight, QCursor::pos());
        grabUntilClick();
        break;
    case FrameCommand::None:
        break;
    }
}

void FrameDecoration::grabUntilClick()
{
    // By hand: the pointer moves or sizes the window until the next click.
    if (mode == Mode::Idle)
        return;
    // Mouse and keyboard are grabbed so the next click, or Escape, reaches this decoration.
    grabbing = true;
    grabMouse();
    grabKeyboard();
}

bool NativeFrameFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Only these events can change what the frame shows or where it lies.
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::Hide:
    case QEvent::Show:
    case QEvent::ChildAdded:
    case QEvent::StyleChange:
        break;
    default:
        return false;
    }
    // Only top-level widgets have a frame.
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A window shown before a modern look came gets its record now.
    if (event->type() == QEvent::StyleChange && !FrameDecoration::of(window))
        repaintFrame(window, true);
    FrameDecoration* decoration = FrameDecoration::of(window);
    if (!decoration)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Before the window's own show handling, which may centre it on its size.
        decoration->windowShown(!window->testAttribute(Qt::WA_Resized));
        break;
    case QEvent::StyleChange:
        break;
    case QEvent::Hide:
        // A hidden window drops its pressed, hovered and grabbed state.
        decoration->resetTracking();
        break;
    case QEvent::ChildAdded:
        // A new child would stack above the decoration; raising keeps the frame on top.
        decoration->raise();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // Size and state change the parts, the margins and the mask.
        decoration->relayout();
        decoration->update();
        break;
    default:
        decoration->update();
        break;
    }
    // Never consumes: the window still gets every event.
    return false;
}

NativeFrameFilter* nativeFrameFilter()
{
    return filter;
}

NativeFrameHooks nativeFrameAdapterHooks()
{
    // The style side calls the adapter through these functions, which stay in this file's
    // anonymous namespace.
    NativeFrameHooks hooks;
    hooks.installFilter = installFilter;
    hooks.removeFilter = removeFilter;
    hooks.updateCaptionMetrics = updateCaptionMetrics;
    hooks.repaintFrame = repaintFrame;
    return hooks;
}

} // namespace Bramo::Style
