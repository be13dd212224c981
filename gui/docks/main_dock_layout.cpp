/*
 * Places up to one MainWindowItem per side area, plus central items, within the window.
 * setAreaWidget replaces whatever stands in an area. The left and right docks get columns at their
 * clamped hint widths. Every item without an area gets the whole rectangle between them, so
 * central items overlap. After each geometry pass the central rectangle's top corners are emitted
 * in global coordinates.
 */
#include "gui/docks/main_dock_layout.h"

#include "gui/docks/main_window_item.h"

#include <QWidget>

#include <algorithm>

namespace Bramo::GUI {

MainDockLayout::MainDockLayout(QWidget* window)
    : QLayout(window)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(dockScaled(4));
}

MainDockLayout::~MainDockLayout()
{
    qDeleteAll(items);
}

namespace {

// The layout's own items stand in their area; any other item is central.
fDockArea areaOf(const QLayoutItem* item)
{
    const auto* own = dynamic_cast<const MainWindowItem*>(item);
    return own ? own->area() : NoDockArea;
}

} // namespace

MainWindowItem* MainDockLayout::item(fDockArea area) const
{
    // Returns the first item of this area; setAreaWidget keeps at most one.
    for (QLayoutItem* i : items)
        if (auto* own = dynamic_cast<MainWindowItem*>(i); own && own->area() == area)
            return own;
    return nullptr;
}

void MainDockLayout::setAreaWidget(fDockArea area, QWidget* widget)
{
    // The old item is deleted but its widget stays a child of the window.
    if (MainWindowItem* old = item(area)) {
        items.removeAll(old);
        delete old;
    }
    if (widget) {
        addChildWidget(widget);
        items.append(new MainWindowItem(widget, area));
    }
    invalidate();
}

QWidget* MainDockLayout::areaWidget(fDockArea area) const
{
    MainWindowItem* i = item(area);
    return i ? i->widget() : nullptr;
}

void MainDockLayout::addItem(QLayoutItem* layoutItem)
{
    // Area widgets come through setAreaWidget; anything else shares the central area.
    if (QLayout* sub = layoutItem->layout(); sub && !sub->parent())
        addChildLayout(sub);
    items.append(layoutItem);
    invalidate();
}

QLayoutItem* MainDockLayout::itemAt(int index) const
{
    return items.value(index);
}

QLayoutItem* MainDockLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    // Invalidated before removal; the caller takes ownership of the returned item.
    invalidate();
    return items.takeAt(index);
}

int MainDockLayout::count() const
{
    return items.size();
}

int MainDockLayout::sideWidth(fDockArea area) const
{
    const MainWindowItem* i = item(area);
    if (!i || i->isEmpty())
        return 0;
    // A missing or empty side takes no width, and setGeometry then leaves no column or spacing for
    // it.
    return std::clamp(i->sizeHint().width(), i->minimumSize().width(), i->maximumSize().width());
}

QSize MainDockLayout::combinedSize(QSize (QLayoutItem::*measure)() const) const
{
    // The sides stand next to each other and to the central area, whose items overlap.
    int width = 0;
    int parts = 0;
    int height = 0;
    QSize centre;
    for (const QLayoutItem* i : items) {
        if (i->isEmpty())
            continue;
        const QSize size = (i->*measure)();
        height = std::max(height, size.height());
        // Central items overlap, so only their largest size counts, once.
        if (areaOf(i) == NoDockArea) {
            centre = centre.expandedTo(size);
            continue;
        }
        width += size.width();
        ++parts;
    }
    // A default QSize is invalid, so the centre adds width and a part only when some central item
    // is shown.
    if (centre.isValid()) {
        width += centre.width();
        ++parts;
    }
    // With a left side of 200, a right side of 150, a centre of 400 and spacing 4 the width is 750
    // + 2 * 4 = 758.
    width += std::max(0, parts - 1) * spacing();
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize MainDockLayout::sizeHint() const
{
    return combinedSize(&QLayoutItem::sizeHint);
}

QSize MainDockLayout::minimumSize() const
{
    return combinedSize(&QLayoutItem::minimumSize);
}

void MainDockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int left = sideWidth(LeftDockArea);
    const int right = sideWidth(RightDockArea);
    central = inner;
    if (left > 0) {
        item(LeftDockArea)->setGeometry(QRect(inner.left(), inner.top(), left, inner.height()));
        // The central area starts one spacing after the left column.
        central.setLeft(inner.left() + left + spacing());
    }
    if (right > 0) {
        item(RightDockArea)
            ->setGeometry(QRect(inner.right() + 1 - right, inner.top(), right, inner.height()));
        // The right column starts at inner.right() + 1 - right, so the central area ends one
        // spacing before it.
        central.setRight(inner.right() - right - spacing());
    }
    for (QLayoutItem* i : items)
        if (areaOf(i) == NoDockArea)
            i->setGeometry(central);
    // Mapped to global coordinates for widgets in other windows that follow the central area's
    // corners.
    if (QWidget* window = parentWidget()) {
        emit newTopLeft(window->mapToGlobal(central.topLeft()));
        emit newTopRight(window->mapToGlobal(central.topRight()));
    }
}

} // namespace Bramo::GUI
