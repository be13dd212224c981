// A main window with line docks at its sides. A floating dock dropped at an
// edge of the central area without a shown line dock opens one there.
#pragma once

#include "gui/docks/base_dock.h"

namespace Bramo::GUI {

class LineDock;
class MainDockLayout;

class BramoMainWindow : public BaseDock
{
    Q_OBJECT

public:
    explicit BramoMainWindow(QWidget* parent = nullptr);
    ~BramoMainWindow() override;

    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const;
    // The line dock of the left or right side, made on first use.
    LineDock* lineDock(DockArea area);
    MainDockLayout* dockLayout() const { return layout_; }

    bool acceptsArea(fDockArea areas) const override;
    fDockType dockTypes() const override;
    PDockOptions dockZoneAt(const QPoint& globalPosition, fDockArea areas,
                            FloatingDock* floating) const override;
    void takeDock(QObject* floating, PDockOptions options) override;

signals:
    void myStateChanged(Qt::WindowStates states);

protected:
    void changeEvent(QEvent* event) override;

private:
    MainDockLayout* layout_;
};

} // namespace Bramo::GUI
