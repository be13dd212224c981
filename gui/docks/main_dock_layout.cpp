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

MainWindowItem* MainDockLayout::item(fDockArea area) const
{
    for (MainWindowItem* i : items)
        if (i->area() == area)
            return i;
    return nullptr;
}

void MainDockLayout::setAreaWidget(fDockArea area, QWidget* widget)
{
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
    // Widgets come through setAreaWidget; anything else is central.
    items.append(new MainWindowItem(layoutItem->widget(), NoDockArea));
    delete layoutItem;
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
    return std::clamp(i->sizeHint().width(), i->minimumSize().width(), i->maximumSize().width());
}

QSize MainDockLayout::sizeHint() const
{
    QSize size(0, 0);
    int width = 0;
    for (const MainWindowItem* i : items) {
        if (i->isEmpty())
            continue;
        width += i->sizeHint().width() + spacing();
        size.setHeight(std::max(size.height(), i->sizeHint().height()));
    }
    size.setWidth(std::max(0, width - spacing()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize MainDockLayout::minimumSize() const
{
    QSize size(0, 0);
    int width = 0;
    for (const MainWindowItem* i : items) {
        if (i->isEmpty())
            continue;
        width += i->minimumSize().width() + spacing();
        size.setHeight(std::max(size.height(), i->minimumSize().height()));
    }
    size.setWidth(std::max(0, width - spacing()));
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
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
        central.setLeft(inner.left() + left + spacing());
    }
    if (right > 0) {
        item(RightDockArea)
            ->setGeometry(QRect(inner.right() + 1 - right, inner.top(), right, inner.height()));
        central.setRight(inner.right() - right - spacing());
    }
    if (MainWindowItem* middle = item(NoDockArea))
        middle->setGeometry(central);
    if (QWidget* window = parentWidget()) {
        emit newTopLeft(window->mapToGlobal(central.topLeft()));
        emit newTopRight(window->mapToGlobal(central.topRight()));
    }
}

} // namespace Bramo::GUI
