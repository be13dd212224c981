// A line dock in a window of its own, dragged by its top strip. While it is
// dragged the registry shows the drop zone under the cursor; on release the
// zone's dock takes its groups.
#pragma once

#include "gui/docks/line_dock.h"

#include <QMargins>
#include <QSize>

namespace Bramo::GUI {

class ShadowWidget;

struct FloatingDockLimits
{
    QSize minimum;
    QSize maximum;
    QSize size;
};

// The size limits and size of a floating dock around its layout: the height
// follows the layout's hint up to nine tenths of the screen's available height.
FloatingDockLimits floatingDockLimits(const QSize& layoutMinimum, const QSize& layoutMaximum,
                                      int layoutHintHeight, const QMargins& margins,
                                      const QSize& current, int availableHeight);

class FloatingDock : public LineDock
{
    Q_OBJECT

public:
    explicit FloatingDock(QWidget* parent = nullptr);
    ~FloatingDock() override;

    // The areas of the docks it may join.
    fDockArea allowedAreas() const { return allowed; }
    void setAllowedAreas(fDockArea areas) { allowed = areas; }

signals:
    void showDockZone(QPoint position, fDockType type, fDockArea areas);
    void takeMe();

public slots:
    void adjustSize();
    void onParentStateChanged(Qt::WindowStates states);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ShadowWidget* background;
    fDockArea allowed = AllDockAreas;
    bool dragging = false;
    QPoint dragOffset;
};

} // namespace Bramo::GUI
