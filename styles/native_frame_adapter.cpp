#include "styles/native_frame_adapter.h"

#include "gui/widget_scaling.h"
#include "styles/style_scale.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace Bramo::Style {

namespace {

QtFramePlatform qtPlatform;
// Set when the program loads.
[[maybe_unused]] const bool platformSet = (setFramePlatform(&qtPlatform), true);
QPointer<NativeFrameFilter> filter;

// The window's flags as the application set them, before the decoration took the frame.
Qt::WindowFlags ownFlags(const QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags();
    const FrameDecoration* decoration = FrameDecoration::of(window);
    if (decoration && decoration->addedFramelessHint())
        flags &= ~Qt::FramelessWindowHint;
    return flags;
}

void setWindowFlagsInPlace(QWidget* window, Qt::WindowFlags flags)
{
    // Without recreating the native window: the window manager follows the hints.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

// The client area's distance from each window edge.
QMargins clientMargins(const FrameRecord& record)
{
    const QRect client = partRect(record, PartClient);
    const QSize size = record.size();
    return QMargins(client.left(), client.top(), size.width() - 1 - client.right(),
                    size.height() - 1 - client.bottom());
}

// What the decoration answers for: the caption band and the resize zones.
QRegion frameMask(const FrameRecord& record)
{
    QRegion region(captionArea(record));
    const QRect frame = partRect(record, PartBorder);
    if (!record.info.border || record.info.maximized)
        return region;
    const int zone = 3;
    const int corner = 10;
    region += QRect(frame.left(), frame.top(), zone, frame.height());
    region += QRect(frame.right() - zone + 1, frame.top(), zone, frame.height());
    region += QRect(frame.left(), frame.bottom() - zone + 1, frame.width(), zone);
    const QPoint bottomLeft = frame.bottomLeft() + QPoint(0, 1);
    const QPoint bottomRight = frame.bottomRight() + QPoint(1, 1);
    region += QRegion(QPolygon({bottomLeft, bottomLeft - QPoint(0, corner + 1),
                                bottomLeft + QPoint(corner + 1, 0)}));
    region += QRegion(QPolygon({bottomRight, bottomRight - QPoint(0, corner + 1),
                                bottomRight - QPoint(corner + 1, 0)}));
    return region;
}

Qt::CursorShape cursorFor(int part)
{
    switch (part) {
    case PartLeft:
    case PartRight:
        return Qt::SizeHorCursor;
    case PartTop:
    case PartBottom:
        return Qt::SizeVerCursor;
    case PartTopLeft:
    case PartBottomRight:
        return Qt::SizeFDiagCursor;
    case PartTopRight:
    case PartBottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

Qt::Edges edgesOf(int part)
{
    switch (part) {
    case PartLeft:
        return Qt::LeftEdge;
    case PartRight:
        return Qt::RightEdge;
    case PartTop:
        return Qt::TopEdge;
    case PartBottom:
        return Qt::BottomEdge;
    case PartTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case PartTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case PartBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case PartBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

void decorate(QWidget* window)
{
    FrameDecoration* decoration = FrameDecoration::of(window);
    if (!decoration) {
        const bool addedFrameless = !(window->windowFlags() & Qt::FramelessWindowHint);
        decoration = new FrameDecoration(window, addedFrameless);
        if (addedFrameless)
            setWindowFlagsInPlace(window, window->windowFlags() | Qt::FramelessWindowHint);
        decoration->show();
    }
    decoration->relayout();
    decoration->update();
}

void releaseAll()
{
    for (FrameRecord* record : frameRecords()) {
        if (FrameDecoration* decoration = FrameDecoration::of(record->widget)) {
            decoration->release();
            delete decoration;
        }
    }
}

void installFilter(QApplication* application)
{
    if (filter || !application)
        return;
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
            if (!filter)
                releaseAll();
        });
    else
        releaseAll();
}

void updateCaptionMetrics()
{
    setCaptionMetrics(captionMetricsFor(qtPlatform.captionHeight()));
}

void repaintFrame(QWidget* window, bool create)
{
    // A window losing its handle (on its way out, too) keeps what it has.
    if (!filter || !window || !window->isWindow() || !window->internalWinId())
        return;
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
    info.rect = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    info.caption = framed && (flags & Qt::WindowTitleHint);
    info.systemMenu = bool(flags & Qt::WindowSystemMenuHint);
    info.border = framed;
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
    return QMargins(1, info.caption ? captionHeight() + 1 : 1, 1, 1);
}

int QtFramePlatform::captionHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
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

FrameDecoration::FrameDecoration(QWidget* window, bool addedFrameless)
    : QWidget(window), frameWindow(window), addedFrameless(addedFrameless),
      ownMargins(window->contentsMargins())
{
    setObjectName(QStringLiteral("NativeFrameDecoration"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // Its size is the window's, never a design size.
    setIgnoreScale(this, true, false);
}

FrameDecoration* FrameDecoration::of(const QWidget* window)
{
    return window ? window->findChild<FrameDecoration*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

FrameRecord* FrameDecoration::record() const
{
    return findRecord(frameWindow, false, false);
}

void FrameDecoration::relayout()
{
    const FrameRecord* frame = findRecord(frameWindow, false, true);
    if (!frame)
        return;
    frameWindow->setContentsMargins(ownMargins + clientMargins(*frame));
    setGeometry(frameWindow->rect());
    setMask(frameMask(*frame));
    raise();
}

void FrameDecoration::resetTracking()
{
    tracker.reset();
    dragging = false;
    if (FrameRecord* frame = record())
        repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
}

void FrameDecoration::release()
{
    QWidget* window = frameWindow;
    window->setContentsMargins(ownMargins);
    if (addedFrameless)
        setWindowFlagsInPlace(window, window->windowFlags() & ~Qt::FramelessWindowHint);
}

void FrameDecoration::paintEvent(QPaintEvent*)
{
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

void FrameDecoration::mousePressEvent(QMouseEvent* event)
{
    FrameRecord* frame = record();
    if (!frame || event->button() != Qt::LeftButton)
        return;
    const int part = hitTest(*frame, event->globalPos());
    if (tracker.press(part, buttonSlot(*frame, part), event->pos())) {
        repaintArea(setButtonState(*frame, part, ButtonPressed, true));
        return;
    }
    QWindow* handle = frameWindow->windowHandle();
    if (part == PartCaption && !(handle && handle->startSystemMove())) {
        dragging = true;
        dragOffset = event->globalPos() - frameWindow->pos();
    } else if (isResizePart(part) && handle) {
        handle->startSystemResize(edgesOf(part));
    }
}

void FrameDecoration::mouseMoveEvent(QMouseEvent* event)
{
    FrameRecord* frame = record();
    if (!frame)
        return;
    if (tracker.tracking()) {
        if (tracker.move(event->pos()))
            repaintArea(setButtonState(*frame, tracker.trackedButton(), ButtonPressed,
                                       tracker.pressedShown()));
        return;
    }
    if (dragging) {
        frameWindow->move(event->globalPos() - dragOffset);
        return;
    }
    if (event->buttons() != Qt::NoButton)
        return;
    const int part = hitTest(*frame, event->globalPos());
    repaintArea(setButtonState(*frame, part, ButtonHovered, true));
    setCursor(cursorFor(part));
}

void FrameDecoration::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = false;
    FrameRecord* frame = record();
    if (!frame || !tracker.tracking())
        return;
    const FrameCommand command = tracker.release(event->pos(), frame->info.maximized);
    repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
    execute(command);
}

void FrameDecoration::leaveEvent(QEvent*)
{
    if (tracker.tracking())
        return;
    unsetCursor();
    if (FrameRecord* frame = record())
        repaintArea(setButtonState(*frame, PartNowhere, ButtonNormal, false));
}

void FrameDecoration::execute(FrameCommand command)
{
    // Last: closing may delete the window and this decoration with it.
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
    case FrameCommand::None:
        break;
    }
}

bool NativeFrameFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::Hide:
    case QEvent::ChildAdded:
        break;
    default:
        return false;
    }
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return false;
    FrameDecoration* decoration = FrameDecoration::of(static_cast<QWidget*>(watched));
    if (!decoration)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
        decoration->resetTracking();
        break;
    case QEvent::ChildAdded:
        decoration->raise();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        decoration->relayout();
        decoration->update();
        break;
    default:
        decoration->update();
        break;
    }
    return false;
}

NativeFrameFilter* nativeFrameFilter()
{
    return filter;
}

NativeFrameHooks nativeFrameAdapterHooks()
{
    NativeFrameHooks hooks;
    hooks.installFilter = installFilter;
    hooks.removeFilter = removeFilter;
    hooks.updateCaptionMetrics = updateCaptionMetrics;
    hooks.repaintFrame = repaintFrame;
    return hooks;
}

} // namespace Bramo::Style
