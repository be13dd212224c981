/*
 * Implements a tool palette. Each added action becomes a button, or a separator line for separator
 * actions, placed by the palette's own single-line layout, horizontal or vertical. Orientation,
 * icon size and button style changes are pushed to the child widgets and announced by signals.
 * Buttons open their action menus themselves, either at once or after the style's press-and-hold
 * delay, at a position that keeps the menu on screen beside the palette. The layout gives fixed
 * items their size hint along the line and shares the rest among expanding items.
 */
#include "gui/tool_palette.h"

#include <QAction>
#include <QActionEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>

#include <algorithm>

namespace Bramo::GUI {

QPoint toolPaletteMenuPosition(const QRect& button, const QSize& menu, const QRect& available,
                               bool verticalPalette, bool rightToLeft)
{
    // Horizontal palettes open the menu below the button, or above it when it would pass the
    // screen bottom. Left-to-right vertical palettes open it to the right, or to the left when it
    // would pass the right edge.
    QPoint p;
    if (!verticalPalette) {
        if (button.bottom() + menu.height() <= available.bottom())
            p = button.bottomLeft();
        else
            p = QPoint(button.left(), button.top() - menu.height());
        // Right-to-left aligns the menu's right edge with the button's; for example, a button 30
        // wide and a menu 100 wide shift the menu 70 to the left.
        if (rightToLeft)
            p.rx() += button.width() - menu.width();
    } else if (!rightToLeft) {
        if (button.right() + menu.width() <= available.right())
            p = button.topRight();
        else
            p = QPoint(button.left() - menu.width(), button.top());
    } else {
        // Right-to-left vertical palettes prefer the left side and use the right only when the
        // menu would cross the screen's left edge.
        if (button.left() - menu.width() < available.left())
            p = button.topRight();
        else
            p = QPoint(button.left() - menu.width(), button.top());
    }
    // The x position is clamped into the screen, and the left edge wins when the menu is wider
    // than the screen. For example, with an available area of 0..1919, a 300-wide menu at x 1700
    // moves to 1619.
    p.setX(std::max(available.left(), std::min(p.x(), available.right() - menu.width())));
    // Every position is then moved down by one pixel.
    p.ry() += 1;
    return p;
}

ToolPaletteSpacer::ToolPaletteSpacer(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
{
    setOrientation(orientation);
}

void ToolPaletteSpacer::setOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    // The spacer grows along the palette's line and stays at most its hint across it.
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    else
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
}

ToolPaletteSeparator::ToolPaletteSeparator(Qt::Orientation orientation, QWidget* parent)
    : QFrame(parent)
{
    setOrientation(orientation);
}

void ToolPaletteSeparator::setOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    // The line runs across the palette, so a horizontal palette gets a vertical line.
    setFrameStyle((orientation == Qt::Horizontal ? QFrame::VLine : QFrame::HLine) | QFrame::Plain);
}

ToolPaletteButton::ToolPaletteButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // The palette opens the menus itself, placed along the palette.
    disconnect(this, SIGNAL(pressed()), this, SLOT(_q_buttonPressed()));
    connect(this, &QToolButton::pressed, this, &ToolPaletteButton::onButtonPressed);
}

ToolPaletteButton::~ToolPaletteButton() = default;

QMenu* ToolPaletteButton::actionMenu() const
{
    QAction* action = defaultAction();
    return action ? action->menu() : nullptr;
}

bool ToolPaletteButton::inVerticalPalette() const
{
    auto* palette = qobject_cast<const ToolPalette*>(parentWidget());
    // The button counts as vertical only when its direct parent is a tool palette laid out
    // vertically.
    return palette && palette->paletteLayout()->orientation() == Qt::Vertical;
}

void ToolPaletteButton::showMenu()
{
    QMenu* menu = actionMenu();
    if (!menu)
        return;
    // The screen under the button's centre, or else the primary screen, bounds the menu.
    QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QPoint position = toolPaletteMenuPosition(button, menu->sizeHint(),
                                                    screen->availableGeometry(),
                                                    inVerticalPalette(), isRightToLeft());
    // Both connections last only for this exec, so a menu shared with other buttons does not
    // report to this one later. Hiding the menu releases the pressed look.
    const auto hidden = connect(menu, &QMenu::aboutToHide, this,
                                &ToolPaletteButton::onUpdateButtonDown);
    const auto triggered = connect(menu, &QMenu::triggered, this,
                                   &ToolPaletteButton::onMenuTriggered);
    // exec runs a nested event loop and returns when the menu closes.
    menu->exec(position);
    disconnect(hidden);
    disconnect(triggered);
}

void ToolPaletteButton::onButtonPressed()
{
    // Buttons with no menu, and buttons in MenuButtonPopup mode, are not opened by this handler.
    if (!actionMenu() || popupMode() == QToolButton::MenuButtonPopup)
        return;
    const int delay = style()->styleHint(QStyle::SH_ToolButton_PopupDelay, nullptr, this);
    // DelayedPopup with a positive delay starts a timer unless one is pending. InstantPopup, or a
    // zero delay, opens the menu at once.
    if (popupMode() == QToolButton::DelayedPopup && delay > 0 && popupTimer == 0)
        popupTimer = startTimer(delay, Qt::CoarseTimer);
    else if (popupMode() == QToolButton::InstantPopup || delay == 0)
        showMenu();
}

void ToolPaletteButton::onMenuTriggered(QAction* action)
{
    // Re-emits the chosen menu action as the button's triggered signal, which the palette forwards
    // as actionTriggered.
    if (action)
        emit triggered(action);
}

void ToolPaletteButton::onUpdateButtonDown()
{
    if (isDown())
        setDown(false);
}

void ToolPaletteButton::setDefaultAction(QAction* action)
{
    QToolButton::setDefaultAction(action);
}

void ToolPaletteButton::timerEvent(QTimerEvent* event)
{
    // Other timers go to the base class.
    if (event->timerId() != popupTimer) {
        QToolButton::timerEvent(event);
        return;
    }
    // The timer is used once: it is killed and reset to 0 so the next press can start a new one.
    killTimer(popupTimer);
    popupTimer = 0;
    // Held down for the delay: the menu instead of a click.
    if (isDown())
        showMenu();
}

ToolPaletteLayout::ToolPaletteLayout(QWidget* palette)
    : QLayout(palette)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ToolPaletteLayout::~ToolPaletteLayout()
{
    // The layout deletes its items; the widgets themselves remain children of the palette.
    qDeleteAll(items);
}

void ToolPaletteLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    // Out-of-range indices go to the nearest end; for example, index 9 with 3 items appends, and
    // -1 inserts first.
    items.insert(std::clamp(index, 0, int(items.size())), new QWidgetItem(widget));
    invalidate();
}

void ToolPaletteLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

QLayoutItem* ToolPaletteLayout::itemAt(int index) const
{
    // QList::value returns null for an index out of range.
    return items.value(index);
}

QLayoutItem* ToolPaletteLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    invalidate();
    // The caller takes ownership of the returned item.
    return items.takeAt(index);
}

int ToolPaletteLayout::count() const
{
    return items.size();
}

// Sums the shown items along the line, adds spacing between them, takes the largest extent across,
// and adds the margins. For example, visible items 24, 24 and 10 wide with spacing 0 give a width
// of 58.
QSize ToolPaletteLayout::lineSize(bool minimum) const
{
    const bool horizontal = orientation_ != Qt::Vertical;
    int along = 0;
    int across = 0;
    int shown = 0;
    for (const QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        const QSize size = minimum ? item->minimumSize() : item->sizeHint();
        along += horizontal ? size.width() : size.height();
        across = std::max(across, horizontal ? size.height() : size.width());
        ++shown;
    }
    // Spacing counts only between shown items, so three items get two gaps.
    along += std::max(0, shown - 1) * spacing();
    const QMargins m = contentsMargins();
    const QSize size = horizontal ? QSize(along, across) : QSize(across, along);
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ToolPaletteLayout::sizeHint() const
{
    return lineSize(false);
}

QSize ToolPaletteLayout::minimumSize() const
{
    return lineSize(true);
}

void ToolPaletteLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const bool horizontal = orientation_ != Qt::Vertical;
    const Qt::Orientation axis = horizontal ? Qt::Horizontal : Qt::Vertical;
    int fixed = 0;
    int growing = 0;
    int shown = 0;
    for (const QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        ++shown;
        if (item->expandingDirections() & axis)
            ++growing;
        else
            fixed += horizontal ? item->sizeHint().width() : item->sizeHint().height();
    }
    const int length = horizontal ? inner.width() : inner.height();
    // The room left for growing items after fixed hints and gaps, never negative.
    const int room = std::max(0, length - fixed - std::max(0, shown - 1) * spacing());
    int position = horizontal ? inner.left() : inner.top();
    int grown = 0;
    for (QLayoutItem* item : items) {
        if (item->isEmpty())
            continue;
        // Fixed items always get their hint, even when that overruns the line.
        int size = horizontal ? item->sizeHint().width() : item->sizeHint().height();
        if (item->expandingDirections() & axis) {
            // The last growing item takes what division leaves over.
            ++grown;
            // For example, a room of 100 over 3 growing items gives 33, 33 and 34.
            size = grown == growing ? room - (growing - 1) * (room / growing) : room / growing;
        }
        item->setGeometry(horizontal ? QRect(position, inner.top(), size, inner.height())
                                     : QRect(inner.left(), position, inner.width(), size));
        position += size + spacing();
    }
}

ToolPalette::ToolPalette(QWidget* parent)
    : QWidget(parent)
    , layout_(new ToolPaletteLayout(this))
{
    // The palette starts with the style's toolbar icon size as a square.
    const int side = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this);
    layout_->setIconSize(QSize(side, side));
}

ToolPalette::~ToolPalette() = default;

Qt::Orientation ToolPalette::orientation() const
{
    return layout_->orientation();
}

void ToolPalette::setOrientation(Qt::Orientation orientation)
{
    // An unchanged orientation does nothing and emits no signal.
    if (orientation == layout_->orientation())
        return;
    layout_->setOrientation(orientation);
    // Only direct children are updated.
    for (QObject* child : children()) {
        if (auto* spacer = qobject_cast<ToolPaletteSpacer*>(child))
            spacer->setOrientation(orientation);
        else if (auto* separator = qobject_cast<ToolPaletteSeparator*>(child))
            separator->setOrientation(orientation);
    }
    layout_->invalidate();
    emit orientationChanged(orientation);
}

void ToolPalette::setAllowedAreas(fDockArea areas)
{
    if (areas == allowed)
        return;
    allowed = areas;
    emit allowedAreasChanged(areas);
}

void ToolPalette::setMovable(bool value)
{
    if (value == movable)
        return;
    movable = value;
    emit movableChanged(value);
}

QSize ToolPalette::iconSize() const
{
    return layout_->iconSize();
}

ToolPaletteSpacer* ToolPalette::addSpacer()
{
    auto* spacer = new ToolPaletteSpacer(orientation(), this);
    layout_->insertWidget(layout_->count(), spacer);
    return spacer;
}

void ToolPalette::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void ToolPalette::setIconSize(QSize size)
{
    // Negative sizes and the current size are ignored.
    if (size.width() < 0 || size.height() < 0 || size == layout_->iconSize())
        return;
    layout_->setIconSize(size);
    for (QObject* child : children())
        if (auto* button = qobject_cast<ToolPaletteButton*>(child))
            button->setIconSize(size);
    emit iconSizeChanged(size);
    layout_->invalidate();
}

void ToolPalette::setToolButtonStyle(Qt::ToolButtonStyle style)
{
    if (style == buttonStyle)
        return;
    buttonStyle = style;
    for (QObject* child : children())
        if (auto* button = qobject_cast<ToolPaletteButton*>(child))
            button->setToolButtonStyle(style);
    // Clears any explicit minimum size so the new button sizes decide it.
    setMinimumSize(0, 0);
    emit toolButtonStyleChanged(style);
}

void ToolPalette::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget* widget = nullptr;
        if (action->isSeparator()) {
            // Every non-separator action gets a button set up with the palette's current icon size
            // and button style.
            widget = new ToolPaletteSeparator(orientation(), this);
        } else {
            auto* button = new ToolPaletteButton(this);
            button->setIconSize(layout_->iconSize());
            button->setToolButtonStyle(buttonStyle);
            button->setDefaultAction(action);
            connect(button, &QToolButton::triggered, this, &ToolPalette::actionTriggered);
            widget = button;
        }
        // The widget goes before the widget of the `before` action; an unknown or null `before`
        // appends it.
        QWidget* before = actionWidgets.value(event->before());
        layout_->insertWidget(before ? layout_->indexOf(before) : layout_->count(), widget);
        actionWidgets.insert(action, widget);
        break;
    }
    case QEvent::ActionRemoved:
        // The action's widget is deleted and removed from the map; for an action with no widget
        // this deletes a null pointer.
        delete actionWidgets.take(action);
        break;
    default:
        break;
    }
    // The base class still receives every action event.
    QWidget::actionEvent(event);
}

} // namespace Bramo::GUI
