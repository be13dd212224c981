/*
 * Builds the dock demonstration and drives it with mouse events sent straight to its widgets. The
 * constructor builds the main window with a tab bar, two panels in the left line dock, and a
 * floating dock that a CornerHolder keeps at the central area's top-right corner. show() waits
 * until both windows are on screen. dragFloatingTo and releaseFloating share the grip point: the
 * first drag presses, later drags go on moving from it, and the release ends the drag.
 * screenshot() joins both windows into a single image.
 */
#include "tests/gui/dock_demo_window.h"

#include "gui/docks/bramo_main_window.h"
#include "gui/docks/corner_holder.h"
#include "gui/docks/dock_panel.h"
#include "gui/docks/dock_panel_group.h"
#include "gui/docks/floating_dock.h"
#include "gui/docks/main_dock_layout.h"
#include "gui/tab_bar.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace Bramo::GUI;

namespace {

QListWidget* listOf(const QStringList& rows)
{
    auto* list = new QListWidget;
    list->addItems(rows);
    // The minimum size keeps each panel's list readable inside the dock.
    list->setMinimumSize(180, 150);
    return list;
}

// The event goes straight to the widget, with the global point turned into widget coordinates. The
// button that changed is always the left one, and buttons is the state after the event, so a
// release passes NoButton.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

DockDemo::DockDemo()
    : window(std::make_unique<BramoMainWindow>())
{
    window->setWindowTitle("Docks");
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    tabs = new TabBar;
    tabs->setDragableTabs(true);
    tabs->setExpanding(false);
    for (const char* title : {"Canvas", "Preview", "Queue"})
        tabs->addTab(title);
    column->addWidget(tabs);
    auto* canvas = new QLabel("Drag the floating dock by its top strip onto the left dock.");
    canvas->setAlignment(Qt::AlignCenter);
    canvas->setAutoFillBackground(true);
    canvas->setBackgroundRole(QPalette::Base);
    column->addWidget(canvas, 1);
    window->setCentralWidget(central);

    left = window->lineDock(LeftDockArea);
    leftGroup = new DockPanelGroup;
    left->addGroup(leftGroup);
    for (const auto& [title, rows] :
         {std::pair<QString, QStringList>{"Layers", {"Background", "Sketch", "Colour"}},
          std::pair<QString, QStringList>{"History", {"Open", "Brush", "Erase"}}}) {
        // Each panel is parented to the window first, then placed in the left group and shown.
        auto* panel = new DockPanel(title, listOf(rows), window.get());
        leftGroup->addPanel(panel);
        panel->show();
    }

    floating = new FloatingDock(window.get());
    auto* floatingGroup = new DockPanelGroup;
    floating->addGroup(floatingGroup);
    navigator = new DockPanel("Navigator", listOf({"Zoom 100%", "Fit", "Rotate"}), window.get());
    floatingGroup->addPanel(navigator);
    navigator->show();
    // The holder reacts to the layout's newTopRight, which is how the floating dock stays at the
    // corner until a drag breaks that link.
    holder = new CornerHolder(floating, window.get());
    QObject::connect(window->dockLayout(), &MainDockLayout::newTopRight, holder,
                     &CornerHolder::onNewTopRight);
}

DockDemo::~DockDemo() = default;

bool DockDemo::show()
{
    window->setGeometry(40, 40, 960, 600);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    floating->resize(230, 260);
    floating->show();
    if (!QTest::qWaitForWindowExposed(floating))
        return false;
    // The layout places the floating dock at the corner on its next pass.
    window->dockLayout()->invalidate();
    // invalidate comes first so that activate really runs a layout pass now instead of treating
    // the layout as up to date.
    window->dockLayout()->activate();
    QTest::qWait(50);
    return true;
}

QPoint DockDemo::dropPoint() const
{
    return left->mapToGlobal(QPoint(left->width() / 2, leftGroup->geometry().bottom() + 6));
}

void DockDemo::dragFloatingTo(const QPoint& global)
{
    // Only the first drag presses, 4 px below the top middle of the floating dock, on its top
    // strip; later drags carry on from where grip stopped.
    if (grip.isNull()) {
        grip = floating->mapToGlobal(QPoint(floating->width() / 2, 4));
        // Moved by hand, the dock no longer follows the corner.
        QObject::disconnect(window->dockLayout(), nullptr, holder, nullptr);
        sendMouse(floating, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    }
    // A few steps, as a hand would move it.
    const QPoint start = grip;
    for (int step = 1; step <= 4; ++step) {
        // Moves in four even steps; from (100, 100) to (200, 140) the cursor passes (125, 110),
        // (150, 120), (175, 130) and ends exactly on (200, 140).
        grip = start + (global - start) * step / 4;
        sendMouse(floating, QEvent::MouseMove, grip, Qt::LeftButton);
    }
}

void DockDemo::releaseFloating()
{
    sendMouse(floating, QEvent::MouseButtonRelease, grip, Qt::NoButton);
    // Clearing grip means the next drag starts with a fresh press.
    grip = QPoint();
}

QImage DockDemo::screenshot() const
{
    const QRect main = window->frameGeometry();
    // floating is a QPointer and becomes null once a dock has taken it, so it is checked before
    // use; then the image covers only the main window.
    const QRect area = floating && floating->isVisible() ? main.united(floating->geometry()) : main;
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(QColor(90, 110, 130));
    QPainter painter(&image);
    // grab() gives the window's content without its frame, placed at its content position inside
    // the frame area, so the frame band keeps the fill colour.
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    if (floating && floating->isVisible())
        painter.drawPixmap(floating->geometry().topLeft() - area.topLeft(), floating->grab());
    return image;
}
