/*
 * Installs its own tab bar at construction and forwards that bar's context-menu and middle-click
 * close signals as its own. It also passes the draggable-tabs setting through to the bar.
 */
#include "gui/tab_widget.h"

#include "gui/tab_bar.h"

namespace Bramo::GUI {

TabWidget::TabWidget(QWidget* parent)
    : QTabWidget(parent)
    , bar(new TabBar(this))
{
    setTabBar(bar);
    connect(bar, &TabBar::contextMenuClicked, this, &TabWidget::contextMenuClicked);
    connect(bar, &TabBar::tabCloseClicked, this, &TabWidget::tabCloseClicked);
}

bool TabWidget::dragableTabs() const
{
    return bar->dragableTabs();
}

void TabWidget::setDragableTabs(bool value)
{
    bar->setDragableTabs(value);
}

} // namespace Bramo::GUI
