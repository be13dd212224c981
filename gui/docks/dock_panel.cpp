/*
 * Keeps a panel's visible flag, its action's check mark and its tab in the group layout in step;
 * show, hide, hide_by_close and the action's trigger all end in setVisible.
 */
#include "gui/docks/dock_panel.h"

#include "gui/docks/dock_panel_group.h"
#include "gui/docks/dock_panel_group_layout.h"

#include <QAction>

namespace Bramo::GUI {

DockPanel::DockPanel(const QString& title, QWidget* content, QObject* parent)
    : QObject(parent)
    , content(content)
    , action_(new QAction(title, this))
{
    action_->setCheckable(true);
    connect(action_, &QAction::triggered, this, &DockPanel::setVisible);
}

DockPanel::~DockPanel()
{
    if (group_)
        group_->groupLayout()->removePanel(this);
}

void DockPanel::show()
{
    if (!visible || (group_ && group_->isHidden()))
        setVisible(true);
}

void DockPanel::hide()
{
    setVisible(false);
}

void DockPanel::hide_by_close()
{
    setVisible(false);
    emit hidden_by_close();
}

void DockPanel::setVisible(bool value)
{
    // Returns early only when the flag already matches and the group's shown state agrees with it;
    // a visible panel in a hidden group still goes on to showPanel, which can show the group
    // again.
    if (value == visible && !(group_ && group_->isHidden() == value))
        return;
    visible = value;
    action_->setChecked(value);
    if (value && content && group_) {
        group_->groupLayout()->showPanel(this);
    } else if (!value && group_) {
        group_->On_BlickColorFinished();
        group_->groupLayout()->hidePanel(this);
    }
}

void DockPanel::setPinned(bool value)
{
    pinned = value;
}

} // namespace Bramo::GUI
