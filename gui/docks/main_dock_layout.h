// The main window's layout: line docks at the left and right, the central
// widget between them. Items added in other ways (widgets, spacers, layouts)
// fill the central area too. After each pass it reports the central area's top
// corners, in global coordinates, for widgets that stay there.
#pragma once

#include "gui/docks/dock_types.h"

#include <QLayout>
#include <QList>
#include <QPoint>

namespace Bramo::GUI {

class MainWindowItem;

class MainDockLayout : public QLayout
{
    Q_OBJECT

public:
    explicit MainDockLayout(QWidget* window);
    ~MainDockLayout() override;

    // A widget in `area`, or the central widget for NoDockArea; replaces the one there.
    void setAreaWidget(fDockArea area, QWidget* widget);
    QWidget* areaWidget(fDockArea area) const;
    // The central area in the window's coordinates after the last pass.
    QRect centralRect() const { return central; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

signals:
    void newTopLeft(QPoint point);
    void newTopRight(QPoint point);

private:
    MainWindowItem* item(fDockArea area) const;
    int sideWidth(fDockArea area) const;
    QSize combinedSize(QSize (QLayoutItem::*measure)() const) const;

    QList<QLayoutItem*> items;
    QRect central;
};

} // namespace Bramo::GUI
