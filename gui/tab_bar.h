// The framework's tab bar: draggable tabs, animated tab icons, a tab that
// flashes, and tab sizes measured the way the framework's look draws them.
#pragma once

#include <QList>
#include <QPointer>
#include <QTabBar>

namespace Bramo::GUI {

class BlinkColor;
class Movie;

class TabBar : public QTabBar
{
    Q_OBJECT
    Q_PROPERTY(bool dragableTabs READ dragableTabs WRITE setDragableTabs)
    Q_PROPERTY(bool usesContextMenuButton READ usesContextMenuButton WRITE setUsesContextMenuButton)

public:
    explicit TabBar(QWidget* parent = nullptr);
    ~TabBar() override;

    bool dragableTabs() const { return isMovable(); }
    void setDragableTabs(bool value) { setMovable(value); }
    bool usesContextMenuButton() const { return usesContextMenuButton_; }
    void setUsesContextMenuButton(bool value) { usesContextMenuButton_ = value; }

    // The tab's icon follows the movie's frames; null stops that.
    void setTabMovie(int index, Movie* movie);
    Movie* tabMovie(int index) const;
    // Flashes tab `index` while it is the current tab.
    void startBlink(int index, const QColor& flash);
    int blinkingTab() const { return blinkIndex; }

signals:
    void contextMenuClicked(QPoint position);
    void tabCloseClicked(int index);

private slots:
    void onNextAnimationFrame();
    void onTabMoved(int from, int to);
    void _q_closeTab();
    void onCurrentChanged(int index);
    QSize tabSizeHint(int index, const QString& text, const QIcon& icon) const;
    void On_BlickColorChanged(QColor color);
    void On_BlickColorFinished();

protected:
    QSize tabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TabRecord
    {
        QPointer<Movie> movie;
    };

    bool usesContextMenuButton_ = false;
    QList<TabRecord> records;
    int blinkIndex = -1;
    QPointer<BlinkColor> blink;
};

} // namespace Bramo::GUI
