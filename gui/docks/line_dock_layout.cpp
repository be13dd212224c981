/*
 * Lays out the dock's shown groups top to bottom at their clamped hint heights, shifted up by the
 * scroll bar's value. When their total height exceeds the inner height, setGeometry shows the
 * dock's scroll bar at the right, narrows the groups by its width and sets its range to the
 * overflow. Otherwise it hides the bar and resets the offset to zero. Scroll bar moves, tab
 * changes and scroll requests from groups feed back through invalidate or setValue. Every
 * invalidate queues at most one FloatingDockAdjustSize per event-loop turn.
 */
#include "gui/docks/line_dock_layout.h"

#include "gui/docks/dock_panel_group.h"
#include "gui/docks/line_dock.h"
#include "gui/docks/line_dock_scroll_bar.h"

#include <algorithm>

namespace Bramo::GUI {

namespace {

int itemHeight(const QLayoutItem* item)
{
    // The hint height kept between the item's minimum and maximum heights. Every size computation
    // and setGeometry use it, so they agree.
    return std::clamp(item->sizeHint().height(), item->minimumSize().height(),
                      item->maximumSize().height());
}

} // namespace

// The value is unchanged when the widget already fits in the page; otherwise the widget's top is
// aligned with the page top, or its bottom with the page bottom. With value 100, pageStep 200, top
// 250 and height 100 the widget ends at 350, past 300, so the result is 350 - 200 = 150.
int scrollValueToShow(int value, int pageStep, int top, int height)
{
    if (top >= value && top + height <= value + pageStep)
        return value;
    // A widget taller than the page, or one above it, is aligned by its top, so its start shows.
    if (height > pageStep || top < value)
        return top;
    return top + height - pageStep;
}

LineDockLayout::LineDockLayout(LineDock* dock)
    : QLayout(dock)
    , dock(dock)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(dockScaled(4));
    // The dock's scroll bar must already exist; LineDock declares bar before layout_, so it is
    // built first.
    LineDockScrollBar* bar = dock->scrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &LineDockLayout::onValueChanged);
    connect(bar, &LineDockScrollBar::showing, this, &LineDockLayout::onShowScrollBar);
    connect(this, &LineDockLayout::scrollToWidget, this, &LineDockLayout::onScrollToWidget);
}

LineDockLayout::~LineDockLayout()
{
    // The layout owns its QLayoutItems but not their widgets.
    qDeleteAll(items);
}

void LineDockLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    // Out-of-range indices insert at the nearest end.
    items.insert(std::clamp(index, 0, int(items.size())), new QWidgetItem(widget));
    if (auto* group = qobject_cast<DockPanelGroup*>(widget)) {
        // UniqueConnection keeps a group that is inserted again from being connected twice.
        connect(group, &DockPanelGroup::currentChanged, this,
                &LineDockLayout::onChildGroupTabChanged, Qt::UniqueConnection);
        connect(group, &DockPanelGroup::scrollGroup, this, &LineDockLayout::onScrollGroup,
                Qt::UniqueConnection);
    }
    invalidate();
}

void LineDockLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

QLayoutItem* LineDockLayout::itemAt(int index) const
{
    return items.value(index);
}

QLayoutItem* LineDockLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index);
    // Clears the pending scroll target so setGeometry never uses an item that has been removed.
    if (item == toScroll)
        toScroll = nullptr;
    if (QWidget* widget = item->widget())
        disconnect(widget, nullptr, this, nullptr);
    invalidate();
    return item;
}

int LineDockLayout::count() const
{
    return items.size();
}

int LineDockLayout::contentHeight() const
{
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        height += itemHeight(item);
        ++shown;
    }
    // Spacing counts only between shown items: three groups of 100 with spacing 4 give 308.
    return height + std::max(0, shown - 1) * spacing();
}

QSize LineDockLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem* item : items)
        if (!item->isEmpty())
            width = std::max(width, item->sizeHint().width());
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), contentHeight() + m.top() + m.bottom());
}

QSize LineDockLayout::minimumSize() const
{
    // Overflow scrolls, so the tallest minimum of one group is enough.
    QSize size(0, 0);
    for (const QLayoutItem* item : items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    // Adds the bar's width whenever there are items, since any of them may overflow.
    if (!items.isEmpty())
        size.rwidth() += dock->scrollBar()->sizeHint().width();
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize LineDockLayout::maximumSize() const
{
    // Summed in 64 bits and capped at QLAYOUTSIZE_MAX so large item maximums cannot overflow.
    qint64 height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        height += item->maximumSize().height();
        ++shown;
    }
    height += std::max(0, shown - 1) * spacing();
    const QMargins m = contentsMargins();
    return QSize(QLAYOUTSIZE_MAX,
                 int(std::min<qint64>(height + m.top() + m.bottom(), QLAYOUTSIZE_MAX)));
}

Qt::Orientations LineDockLayout::expandingDirections() const
{
    return Qt::Vertical;
}

void LineDockLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    LineDockScrollBar* bar = dock->scrollBar();
    const int total = contentHeight();
    // Example: content 500 high in an inner height of 300 gives a range of 0 to 200 with a page
    // step of 300.
    const bool overflow = total > inner.height();
    int width = inner.width();
    if (overflow) {
        const int barWidth = bar->sizeHint().width();
        width -= barWidth;
        bar->setGeometry(inner.right() + 1 - barWidth, inner.top(), barWidth, inner.height());
        {
            // Blocked so that a clamped value does not emit valueChanged, which would invalidate
            // again from inside the geometry pass.
            const QSignalBlocker blocker(bar);
            bar->setRange(0, total - inner.height());
            bar->setPageStep(inner.height());
            bar->setSingleStep(dockScaled(20));
        }
        // Reads the value after the new range has clamped it.
        offset = -bar->value();
        bar->show();
        bar->raise();
    } else {
        bar->hide();
        const QSignalBlocker blocker(bar);
        // Reset without a signal, so the next overflow starts at the top.
        bar->setValue(0);
        offset = 0;
    }
    int y = inner.top() + offset;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const int height = itemHeight(item);
        const QRect place(inner.left(), y, width, height);
        // Groups scrolled away lie above the top, where QWidgetItem would clamp them.
        if (QWidget* widget = item->widget())
            widget->setGeometry(place);
        else
            item->setGeometry(place);
        y += height + spacing();
    }
    // The target is cleared first so that it runs once. It only scrolls when there is overflow,
    // and the widgets have their new geometry by then.
    if (QLayoutItem* item = toScroll) {
        toScroll = nullptr;
        if (overflow)
            emit scrollToWidget(item->widget());
    }
}

void LineDockLayout::invalidate()
{
    QLayout::invalidate();
    // A scroll invalidates at every step: the floating dock is sized once per turn.
    if (adjustPending)
        return;
    adjustPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            adjustPending = false;
            emit FloatingDockAdjustSize();
        },
        Qt::QueuedConnection);
}

void LineDockLayout::onValueChanged(int value)
{
    offset = -value;
    invalidate();
}

void LineDockLayout::onChildGroupTabChanged(int)
{
    if (auto* widget = qobject_cast<QWidget*>(sender()))
        onScrollToWidget(widget);
}

void LineDockLayout::onScrollToWidget(const QWidget* widget)
{
    if (!widget)
        return;
    LineDockScrollBar* bar = dock->scrollBar();
    const int value = bar->value();
    // Converts the widget's top from dock coordinates to scrolled content coordinates, with the
    // bar's top as the page top.
    const int top = widget->geometry().top() - bar->geometry().top() + value;
    bar->setValue(scrollValueToShow(value, bar->pageStep(), top, widget->height()));
}

void LineDockLayout::onShowScrollBar()
{
    invalidate();
}

void LineDockLayout::onScrollGroup()
{
    // Without a visible bar nothing is hidden, so there is nothing to bring into view.
    if (!dock->scrollBar()->isVisible())
        return;
    auto* group = qobject_cast<DockPanelGroup*>(sender());
    if (!group)
        return;
    for (QLayoutItem* item : items) {
        if (!item->isEmpty() && item->widget() == group) {
            // Remembered until the next setGeometry, when the group's place in the content is
            // known.
            toScroll = item;
            break;
        }
    }
    invalidate();
}

} // namespace Bramo::GUI
