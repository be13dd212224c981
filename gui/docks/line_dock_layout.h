// Stacks the panel groups of a line dock top to bottom; when they overflow,
// the dock's scroll bar appears at the right and moves them.
#pragma once

#include <QLayout>
#include <QList>

namespace Bramo::GUI {

class LineDock;

// The scroll value that brings a widget into a page: `top` is the widget's
// top in scrolled content coordinates (its top minus the page top plus `value`).
int scrollValueToShow(int value, int pageStep, int top, int height);

class LineDockLayout : public QLayout
{
    Q_OBJECT

public:
    explicit LineDockLayout(LineDock* dock);
    ~LineDockLayout() override;

    void insertWidget(int index, QWidget* widget);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

signals:
    // At most once per event-loop turn, after the layout changed.
    void FloatingDockAdjustSize();
    void scrollToWidget(const QWidget* widget);

private slots:
    void onValueChanged(int value);
    void onChildGroupTabChanged(int index);
    void onScrollToWidget(const QWidget* widget);
    void onShowScrollBar();
    void onScrollGroup();

private:
    int contentHeight() const;

    LineDock* dock;
    QList<QLayoutItem*> items;
    int offset = 0;
    // Brought into view at the next geometry pass.
    QLayoutItem* toScroll = nullptr;
    bool adjustPending = false;
};

} // namespace Bramo::GUI
