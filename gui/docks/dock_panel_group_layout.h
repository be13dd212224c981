// The layout of a panel group: a header with the tab bar of the visible panels
// and the group's buttons, and below it the content of the current panel.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>

class QLabel;
class QTabBar;
class QToolButton;

namespace Bramo::GUI {

class DockPanel;
class DockPanelGroup;

// A menu of `size` below `button` (both global), moved left and up as needed
// to end inside `available`.
QRect menuBelowButton(const QRect& button, const QSize& size, const QRect& available);

class DockPanelGroupLayout : public QLayout
{
    Q_OBJECT

public:
    explicit DockPanelGroupLayout(DockPanelGroup* group);
    ~DockPanelGroupLayout() override;

    // Adds the panel at the end of the panel order, hidden until it is shown.
    void addPanel(DockPanel* panel);
    void removePanel(DockPanel* panel);
    void showPanel(DockPanel* panel);
    void hidePanel(DockPanel* panel);

    QList<DockPanel*> panels() const { return all; }
    QList<DockPanel*> visiblePanels() const { return visible; }
    int currentIndex() const { return current; }
    DockPanel* currentPanel() const;
    QTabBar* tabBar() const { return tabs; }
    int headerHeight() const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;

signals:
    void currentChanged(int index);

private slots:
    void currentTabChanged(int index);
    void tabMoved(int from, int to);
    void onCloseTab(int index);
    void buttonCloseClick();
    void buttonMinimizeClick(bool checked);
    void buttonMenuClick();
    void buttonPinnedClick(bool pinned);

private:
    DockPanelGroup* group;
    void applyTabBarRules();
    bool groupShouldShow() const;
    bool expanded() const;
    // The group's maximum height: the header's while collapsed, none while expanded.
    void followExpandButton();
    QWidget* currentWidget() const;

    QList<DockPanel*> all;
    QList<DockPanel*> visible;
    QTabBar* tabs;
    QToolButton* menuButton_;
    QToolButton* expandButton_;
    QToolButton* pinButton;
    QToolButton* closeButton;
    QLabel* title;
    QWidget* header;
    int current = -1;
    // The header first, then the panels' contents.
    QList<QLayoutItem*> items;
};

} // namespace Bramo::GUI
