/*
 * The group's layout holds the list of all panels in order and the subset shown as tabs, with
 * current indexing into that subset or -1 for none. Panels join and leave through addPanel and
 * removePanel, while showPanel and hidePanel add or drop their tabs and keep current, the tab bar
 * and the title label in step; whether the group shows follows the solo rules. The header is the
 * first layout item and the panels' contents follow it; setGeometry shows only the current
 * content, and only while the expand button is checked, which also caps the group's height.
 */
#include "gui/docks/dock_panel_group_layout.h"

#include "gui/docks/dock_panel.h"
#include "gui/docks/dock_panel_group.h"
#include "gui/docks/line_dock.h"
#include "gui/themed_icons.h"
#include "styles/modern_shadow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace Bramo::GUI {

namespace {

QToolButton* headerButton(QWidget* header, const char* icon, const QString& text)
{
    auto* button = new QToolButton(header);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Only the modern looks carry these icons; elsewhere the button shows its text.
    const int side = dockScaled(16);
    if (*icon && Style::currentModernStyle())
        button->setIcon(Style::themedIcon(QString::fromLatin1(icon), QSize(side, side)));
    // Falls back to text whenever no icon was set or the theme had none for the name; the pin
    // button, with its empty icon name, always takes this path.
    if (button->icon().isNull())
        button->setText(text);
    button->setToolTip(text);
    return button;
}

} // namespace

// Opens at the button's bottom-left and is slid only left and up, so a menu larger than the area
// still overflows at the left or top. Example: bottom-left (1900, 500), size 200x100 and an
// available right edge of 1919 give a right edge of 1919 and a left edge of 1720.
QRect menuBelowButton(const QRect& button, const QSize& size, const QRect& available)
{
    QRect menu(button.bottomLeft(), size);
    if (menu.right() > available.right())
        menu.moveRight(available.right());
    if (menu.bottom() > available.bottom())
        menu.moveBottom(available.bottom());
    return menu;
}

DockPanelGroupLayout::DockPanelGroupLayout(DockPanelGroup* group)
    : QLayout(group)
    , group(group)
{
    setContentsMargins(0, 0, 0, 0);
    header = new QWidget(group);
    tabs = new QTabBar(header);
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->setMovable(true);
    tabs->hide();
    title = new QLabel(header);
    menuButton_ = headerButton(header, "std-menu_expander", tr("Menu"));
    pinButton = headerButton(header, "", tr("Pin"));
    pinButton->setCheckable(true);
    expandButton_ = headerButton(header, "std-arrow_down", tr("Minimize"));
    expandButton_->setCheckable(true);
    // Checked means expanded, so a new group starts expanded.
    expandButton_->setChecked(true);
    closeButton = headerButton(header, "std-top-icon-closew", tr("Close"));

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(dockScaled(4), 0, dockScaled(2), 0);
    row->setSpacing(0);
    row->addWidget(tabs);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(menuButton_);
    row->addWidget(pinButton);
    row->addWidget(expandButton_);
    row->addWidget(closeButton);
    addWidget(header);

    connect(tabs, &QTabBar::currentChanged, this, &DockPanelGroupLayout::currentTabChanged);
    // A tab that was left without a panel is taken again by a click.
    connect(tabs, &QTabBar::tabBarClicked, this, &DockPanelGroupLayout::currentTabChanged);
    connect(tabs, &QTabBar::tabMoved, this, &DockPanelGroupLayout::tabMoved);
    connect(tabs, &QTabBar::tabCloseRequested, this, &DockPanelGroupLayout::onCloseTab);
    connect(closeButton, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonCloseClick);
    connect(expandButton_, &QToolButton::clicked, this,
            &DockPanelGroupLayout::buttonMinimizeClick);
    connect(menuButton_, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonMenuClick);
    connect(pinButton, &QToolButton::clicked, this, &DockPanelGroupLayout::buttonPinnedClick);
}

DockPanelGroupLayout::~DockPanelGroupLayout()
{
    // Detaches every panel so that its destructor no longer asks this layout to remove it.
    for (DockPanel* panel : all)
        panel->group_ = nullptr;
    // Deletes only the layout items; the widgets they wrap stay alive.
    qDeleteAll(items);
}

DockPanel* DockPanelGroupLayout::currentPanel() const
{
    return current >= 0 && current < visible.size() ? visible[current] : nullptr;
}

QWidget* DockPanelGroupLayout::currentWidget() const
{
    DockPanel* panel = currentPanel();
    return panel ? panel->widget() : nullptr;
}

int DockPanelGroupLayout::headerHeight() const
{
    // Takes the taller of the tab bar and the header row's minimum, so the header fits both the
    // tabs and the buttons.
    return std::max(tabs->sizeHint().height(), header->layout()->minimumSize().height());
}

bool DockPanelGroupLayout::expanded() const
{
    return expandButton_->isChecked();
}

void DockPanelGroupLayout::addPanel(DockPanel* panel)
{
    // Adding a panel twice does nothing; a panel from another group is first removed there, which
    // also drops its tab in that group.
    if (all.contains(panel))
        return;
    if (DockPanelGroup* old = panel->group())
        old->groupLayout()->removePanel(panel);
    all.append(panel);
    panel->group_ = group;
    if (QWidget* content = panel->widget()) {
        // Contents start hidden; setGeometry shows only the current one.
        content->hide();
        addWidget(content);
    }
    // A panel already flagged visible gets its tab here straight away.
    if (panel->isVisible())
        showPanel(panel);
}

void DockPanelGroupLayout::removePanel(DockPanel* panel)
{
    if (!all.contains(panel))
        return;
    // Drops the tab and fixes current before the panel leaves the lists; the panel's own visible
    // flag is not changed.
    hidePanel(panel);
    all.removeAll(panel);
    panel->group_ = nullptr;
    if (QWidget* content = panel->widget())
        removeWidget(content);
}

void DockPanelGroupLayout::showPanel(DockPanel* panel)
{
    // The visible list is rebuilt in the order of all, so a tab lands at the panel's place in the
    // panel order rather than at the end. Example: all A B C and visible A C; showing B gives A B
    // C at position 1, and a current of 1 (C) becomes 2.
    if (!visible.contains(panel)) {
        QList<DockPanel*> rebuilt;
        for (DockPanel* p : all)
            if (p == panel || visible.contains(p))
                rebuilt.append(p);
        const int position = rebuilt.indexOf(panel);
        visible = rebuilt;
        if (current >= position)
            ++current;
        tabs->insertTab(position, panel->icon(), panel->action()->text());
    }
    applyTabBarRules();
    // The solo rules are applied again even when the tab already existed.
    if (groupShouldShow())
        group->show();
    else
        group->hide();
    invalidate();
    // The line dock is shown even when the solo rules have just hidden the group.
    if (LineDock* line = group->lineDock())
        line->show();
}

void DockPanelGroupLayout::hidePanel(DockPanel* panel)
{
    const int index = visible.indexOf(panel);
    if (index < 0)
        return;
    // Hiding the current tab leaves no current panel instead of picking a neighbour; hiding a tab
    // before the current one shifts current down so it still names the same panel. Example:
    // current 2, hiding index 0 gives current 1.
    if (index == current) {
        if (QWidget* content = panel->widget())
            content->hide();
        current = -1;
    } else if (index < current) {
        --current;
    }
    visible.removeAt(index);
    {
        // Blocked so the tab bar's own choice of a new current tab does not reach
        // currentTabChanged; current stays -1 until a tab is clicked.
        const QSignalBlocker blocker(tabs);
        tabs->removeTab(index);
    }
    applyTabBarRules();
    if (visible.isEmpty())
        group->hide();
    invalidate();
}

void DockPanelGroupLayout::applyTabBarRules()
{
    // With one tab the bar ignores the mouse and is hidden, and the title label names the panel
    // instead; with two or more the tabs show and the title hides.
    tabs->setAttribute(Qt::WA_TransparentForMouseEvents, visible.size() == 1);
    tabs->setVisible(visible.size() >= 2);
    const DockPanel* shown = currentPanel();
    // A lone visible panel is still named when none is current, as after the current tab was
    // hidden.
    if (!shown && visible.size() == 1)
        shown = visible.first();
    title->setText(shown ? shown->action()->text() : QString());
    title->setVisible(visible.size() < 2);
}

bool DockPanelGroupLayout::groupShouldShow() const
{
    if (visible.isEmpty())
        return false;
    // A group holding a solo panel, or a panel that keeps solo company, always shows.
    const bool flagged = std::any_of(visible.begin(), visible.end(), [](const DockPanel* p) {
        return p->isSolo() || p->keepsSoloCompany();
    });
    if (flagged)
        return true;
    // Otherwise the group hides when another group of the same line dock has a visible solo panel;
    // a group outside any line dock is not subject to this rule.
    const LineDock* line = group->lineDock();
    if (!line)
        return true;
    for (const DockPanelGroup* other : line->groups()) {
        if (other == group)
            continue;
        const QList<DockPanel*> shown = other->groupLayout()->visiblePanels();
        if (std::any_of(shown.begin(), shown.end(), [](const DockPanel* p) { return p->isSolo(); }))
            return false;
    }
    return true;
}

void DockPanelGroupLayout::currentTabChanged(int index)
{
    // Ignores indexes out of range, panels without content, and a click on the tab that is already
    // current.
    if (visible.isEmpty() || index < 0 || index >= visible.size())
        return;
    QWidget* widget = visible[index]->widget();
    QWidget* old = currentWidget();
    if (!widget || widget == old)
        return;
    if (old) {
        // Focus is moved off the old content before it hides, so it does not stay on a hidden
        // widget.
        if (old->isAncestorOf(QApplication::focusWidget()) || old->hasFocus())
            old->clearFocus();
        old->hide();
    }
    current = index;
    {
        // Blocked because this slot is itself connected to the tab bar's currentChanged.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(index);
    }
    {
        // The pin button takes the pinned state of the new current panel without its signals
        // firing.
        const QSignalBlocker blocker(pinButton);
        pinButton->setChecked(visible[index]->isPinned());
    }
    // A new tab opens a collapsed group: button and height change together.
    if (!expanded()) {
        expandButton_->setChecked(true);
        followExpandButton();
    }
    applyTabBarRules();
    invalidate();
    emit currentChanged(index);
}

void DockPanelGroupLayout::tabMoved(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= visible.size() || to >= visible.size())
        return;
    // all keeps every panel, hidden ones included; the loop rewrites only the slots held by
    // visible panels, in the new tab order, so hidden panels keep their places. Example: all A X B
    // C with X hidden, moving tab 0 to 2 gives visible B C A and all B X C A.
    QList<DockPanel*> order = visible;
    order.move(from, to);
    int next = 0;
    for (DockPanel*& p : all)
        if (visible.contains(p))
            p = order[next++];
    // Example for current: tab 0 moved to 2 with current 1 gives current 0, since that tab slid
    // left by one.
    visible = order;
    // The current panel follows its tab, wherever the move took it.
    if (current == from)
        current = to;
    else if (from < to && current > from && current <= to)
        --current;
    else if (from > to && current >= to && current < from)
        ++current;
}

void DockPanelGroupLayout::onCloseTab(int index)
{
    // Closing goes through the panel, which hides itself and emits hidden_by_close.
    if (index >= 0 && index < visible.size())
        visible[index]->hide_by_close();
}

void DockPanelGroupLayout::buttonCloseClick()
{
    // With no current tab the close button does nothing.
    if (current >= 0)
        onCloseTab(current);
}

void DockPanelGroupLayout::buttonMinimizeClick(bool)
{
    // With no visible panels the click only changes the button's check state.
    if (visible.isEmpty())
        return;
    // Caps or frees the group's height to match the new button state; scrollGroup is emitted only
    // when expanding.
    followExpandButton();
    if (expanded())
        emit group->scrollGroup();
}

void DockPanelGroupLayout::followExpandButton()
{
    group->setMaximumSize(maximumSize());
    invalidate();
}

void DockPanelGroupLayout::buttonMenuClick()
{
    DockPanel* panel = currentPanel();
    if (!panel || !panel->menu())
        return;
    QMenu* menu = panel->menu();
    // The button's rect in global coordinates; the menu is fitted inside the primary screen's
    // available area.
    const QRect button(menuButton_->mapToGlobal(QPoint(0, 0)), menuButton_->size());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect geometry = menuBelowButton(button, menu->sizeHint(), available);
    menu->setGeometry(geometry);
    menu->popup(geometry.topLeft());
}

void DockPanelGroupLayout::buttonPinnedClick(bool pinned)
{
    if (DockPanel* panel = currentPanel()) {
        // Pinning applies to the current panel only; the button is set again on each tab change.
        panel->setPinned(pinned);
        invalidate();
    }
}

void DockPanelGroupLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

QLayoutItem* DockPanelGroupLayout::itemAt(int index) const
{
    // value gives null for an index out of range, which is how QLayout learns that the items have
    // run out.
    return items.value(index);
}

QLayoutItem* DockPanelGroupLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index);
    invalidate();
    return item;
}

int DockPanelGroupLayout::count() const
{
    return items.size();
}

QSize DockPanelGroupLayout::sizeHint() const
{
    QSize size(header->sizeHint().width(), headerHeight());
    // Content adds its size only while expanded, so a collapsed group asks for the header alone.
    // Example: a header 24 high and a content hint of 200x300 give 324 high and 200 wide, or the
    // header's width if that is larger.
    if (QWidget* content = currentWidget(); content && expanded()) {
        const QSize hint = content->sizeHint().expandedTo(content->minimumSizeHint());
        size = QSize(std::max(size.width(), hint.width()), size.height() + hint.height());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize DockPanelGroupLayout::minimumSize() const
{
    QSize size(header->minimumSizeHint().width(), headerHeight());
    if (QWidget* content = currentWidget(); content && expanded()) {
        const QSize minimum = content->minimumSizeHint().expandedTo(content->minimumSize());
        size = QSize(std::max(size.width(), minimum.width()), size.height() + minimum.height());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize DockPanelGroupLayout::maximumSize() const
{
    // While collapsed, the height is capped at the header plus margins; followExpandButton copies
    // this cap onto the group.
    if (expanded())
        return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
    const QMargins m = contentsMargins();
    return QSize(QLAYOUTSIZE_MAX, headerHeight() + m.top() + m.bottom());
}

void DockPanelGroupLayout::setGeometry(const QRect& rect)
{
    // The header takes the top band; the rest goes to the current content, or to nothing while
    // collapsed.
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int headerSide = headerHeight();
    header->setGeometry(inner.left(), inner.top(), inner.width(), headerSide);
    QWidget* shown = expanded() ? currentWidget() : nullptr;
    // Every other panel's content is hidden on each pass, including contents still shown from
    // before a tab change or a collapse.
    for (DockPanel* panel : all) {
        QWidget* content = panel->widget();
        if (!content || content == shown)
            continue;
        content->hide();
    }
    if (shown) {
        shown->setGeometry(inner.left(), inner.top() + headerSide, inner.width(),
                           std::max(0, inner.height() - headerSide));
        shown->show();
    }
}

} // namespace Bramo::GUI
