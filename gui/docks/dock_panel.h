// One tool panel: a content widget shown as a tab of a panel group, with the
// checkable action that menus use to show and hide it.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;

namespace Bramo::GUI {

class DockPanelGroup;

class DockPanel : public QObject
{
    Q_OBJECT

public:
    DockPanel(const QString& title, QWidget* content, QObject* parent = nullptr);
    ~DockPanel() override;

    QWidget* widget() const { return content; }
    DockPanelGroup* group() const { return group_; }
    QAction* action() const { return action_; }
    QMenu* menu() const { return menu_; }
    void setMenu(QMenu* menu) { menu_ = menu; }
    QIcon icon() const { return icon_; }
    void setIcon(const QIcon& icon) { icon_ = icon; }
    bool isVisible() const { return visible; }
    bool isPinned() const { return pinned; }

    // A solo panel, while visible, keeps the other groups of its line dock
    // hidden, except those with a panel that keeps company with it.
    bool isSolo() const { return solo; }
    void setSolo(bool value) { solo = value; }
    bool keepsSoloCompany() const { return soloCompany; }
    void setKeepsSoloCompany(bool value) { soloCompany = value; }

signals:
    void hidden_by_close();

public slots:
    void show();
    void hide();
    void hide_by_close();
    void setVisible(bool visible);
    void setPinned(bool pinned);

private:
    friend class DockPanelGroupLayout;

    QPointer<QWidget> content;
    QPointer<DockPanelGroup> group_;
    QAction* action_;
    QPointer<QMenu> menu_;
    QIcon icon_;
    bool visible = false;
    bool pinned = false;
    bool solo = false;
    bool soloCompany = false;
};

} // namespace Bramo::GUI
