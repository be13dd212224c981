// A tab widget over the framework's tab bar.
#pragma once

#include <QTabWidget>

namespace Bramo::GUI {

class TabBar;

class TabWidget : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(bool dragableTabs READ dragableTabs WRITE setDragableTabs)

public:
    explicit TabWidget(QWidget* parent = nullptr);

    // Returns the installed bar, created with the widget and parented to it, for callers that need
    // its tab movies or blinking.
    TabBar* bramoTabBar() const { return bar; }
    bool dragableTabs() const;
    void setDragableTabs(bool value);

signals:
    void contextMenuClicked(QPoint position);
    void tabCloseClicked(int index);

private:
    // Set once in the constructor and never null afterwards.
    TabBar* bar;
};

} // namespace Bramo::GUI
