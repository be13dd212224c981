// A widget that floating docks can be dropped on. Every dock is in the
// registry from its construction to its destruction.
#pragma once

#include "gui/docks/dock_types.h"

#include <QWidget>

namespace Bramo::GUI {

class FloatingDock;

class BaseDock : public QWidget
{
    Q_OBJECT

public:
    explicit BaseDock(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~BaseDock() override;

    virtual bool acceptsArea(fDockArea area) const;
    virtual fDockType dockTypes() const;
    // The zone at `globalPosition`, empty when there is none.
    virtual PDockOptions dockZoneAt(const QPoint& globalPosition, fDockArea areas,
                                    FloatingDock* floating) const;
    virtual void takeDock(QObject* floating, PDockOptions options);

    // Shows the proposed drop area; a DockZoneIndicator child of this dock.
    QWidget* zoneIndicator;
};

} // namespace Bramo::GUI
