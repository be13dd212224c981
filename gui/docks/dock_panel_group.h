// Panels under one header: the group shows one panel at a time, picked by the
// header's tabs, and takes floating docks dropped on its header as new tabs.
#pragma once

#include "gui/docks/base_dock.h"

#include <QColor>
#include <QPointer>

namespace Bramo::GUI {

class BlinkColor;
class DockPanel;
class DockPanelGroupLayout;
class LineDock;

class DockPanelGroup : public BaseDock
{
    Q_OBJECT

public:
    explicit DockPanelGroup(QWidget* parent = nullptr);
    ~DockPanelGroup() override;

    void addPanel(DockPanel* panel);
    DockPanelGroupLayout* groupLayout() const { return layout_; }
    // The line dock that holds the group, null when none.
    LineDock* lineDock() const;
    // Flashes the header from its own colour to `flash` and back.
    void startBlink(const QColor& flash);

    bool acceptsArea(fDockArea area) const override;
    fDockType dockTypes() const override;
    PDockOptions dockZoneAt(const QPoint& globalPosition, fDockArea areas,
                            FloatingDock* floating) const override;
    void takeDock(QObject* floating, PDockOptions options) override;

signals:
    void currentChanged(int index);
    void scrollGroup();
    void forcePushing();

public slots:
    void On_BlickColorFinished();

private slots:
    void On_BlickColorChanged(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect headerStrip() const;

    DockPanelGroupLayout* layout_;
    QPointer<BlinkColor> blink;
    // Invalid while the header is not flashing.
    QColor header;
};

} // namespace Bramo::GUI
