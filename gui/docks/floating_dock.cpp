/*
 * A frameless tool window that holds a line of panel groups over a shadow background. A press in
 * its top margin starts a drag: each move repositions the window and asks the dock registry to
 * show a zone, and the release asks the registry to hand the dock over. Its size follows the line
 * layout's limits through floatingDockLimits, and it hides while the main window is minimized.
 */
#include "gui/docks/floating_dock.h"

#include "gui/docks/bramo_main_window.h"
#include "gui/docks/dock_list.h"
#include "gui/docks/line_dock_layout.h"
#include "gui/docks/shadow_widget.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

namespace Bramo::GUI {

namespace {

constexpr int widgetSizeMax = 16777215;

QSize withMargins(const QSize& size, const QMargins& m)
{
    // Capped at the widget size maximum, so margins added to an unbounded layout maximum cannot
    // pass it.
    return QSize(std::min(size.width() + m.left() + m.right(), widgetSizeMax),
                 std::min(size.height() + m.top() + m.bottom(), widgetSizeMax));
}

} // namespace

FloatingDockLimits floatingDockLimits(const QSize& layoutMinimum, const QSize& layoutMaximum,
                                      int layoutHintHeight, const QMargins& margins,
                                      const QSize& current, int availableHeight)
{
    FloatingDockLimits limits;
    limits.minimum = withMargins(layoutMinimum, margins);
    // The maximum is never below the minimum.
    limits.maximum = withMargins(layoutMaximum, margins).expandedTo(limits.minimum);
    // Height is the layout's preferred height plus margins, at most nine tenths of the available
    // screen height, then clamped to the limits; width keeps the current width within the limits.
    // Example: hint 500, margins 16 and available 400 give min(516, 360) = 360.
    const int height = std::min(layoutHintHeight + margins.top() + margins.bottom(),
                                9 * availableHeight / 10);
    limits.size = QSize(std::clamp(current.width(), limits.minimum.width(), limits.maximum.width()),
                        std::clamp(height, limits.minimum.height(), limits.maximum.height()));
    return limits;
}

FloatingDock::FloatingDock(QWidget* parent)
    : LineDock(AllDockAreas, parent, Qt::Tool | Qt::FramelessWindowHint)
    , background(new ShadowWidget(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    background->lower();
    const int band = ShadowWidget::shadowWidth();
    const int edge = dockScaled(4);
    // The top margin is the drag handle, and the right and bottom margins leave room for the
    // shadow band.
    setContentsMargins(edge, dockScaled(12), edge + band, edge + band);
    DockList* registry = DockList::instance();
    connect(this, &FloatingDock::showDockZone, registry, &DockList::updateDockZone);
    connect(this, &FloatingDock::takeMe, registry, &DockList::comeToMe);
    connect(lineLayout(), &LineDockLayout::FloatingDockAdjustSize, this, &FloatingDock::adjustSize);
    if (auto* window = qobject_cast<BramoMainWindow*>(parent))
        connect(window, &BramoMainWindow::myStateChanged, this,
                &FloatingDock::onParentStateChanged);
}

FloatingDock::~FloatingDock() = default;

void FloatingDock::adjustSize()
{
    if (!isVisible())
        return;
    // The screen under the window's top-left corner, or the primary screen when that point is on
    // no screen.
    QScreen* screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    LineDockLayout* layout = lineLayout();
    const FloatingDockLimits limits
        = floatingDockLimits(layout->minimumSize(), layout->maximumSize(),
                             layout->sizeHint().height(), contentsMargins(), size(),
                             screen->availableGeometry().height());
    setMinimumSize(limits.minimum);
    setMaximumSize(limits.maximum);
    if (size() != limits.size)
        resize(limits.size);
}

void FloatingDock::onParentStateChanged(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized) {
        hide();
        return;
    }
    LineDockLayout* layout = lineLayout();
    bool holdsSomething = false;
    // Shown again only when some layout item is not empty, so an empty dock stays hidden after the
    // main window is restored.
    for (int i = 0; i < layout->count() && !holdsSomething; ++i)
        holdsSomething = !layout->itemAt(i)->isEmpty();
    setVisible(holdsSomething);
}

void FloatingDock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < contentsMargins().top()) {
        dragging = true;
        // The offset from the frame's corner keeps the grab point under the cursor while moving.
        dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    LineDock::mousePressEvent(event);
}

void FloatingDock::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging) {
        LineDock::mouseMoveEvent(event);
        return;
    }
    move(event->globalPos() - dragOffset);
    emit showDockZone(event->globalPos(), dockTypes(), allowed);
}

void FloatingDock::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging || event->button() != Qt::LeftButton) {
        LineDock::mouseReleaseEvent(event);
        return;
    }
    dragging = false;
    // takeMe reaches the registry's comeToMe, which handles the drop.
    emit takeMe();
}

void FloatingDock::resizeEvent(QResizeEvent* event)
{
    // Keeps the shadow background covering the whole window.
    background->setGeometry(rect());
    LineDock::resizeEvent(event);
}

} // namespace Bramo::GUI
