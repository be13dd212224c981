// The highlight over the place where a dragged floating dock would go.
#pragma once

#include <QWidget>

namespace Bramo::GUI {

class DockZoneIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit DockZoneIndicator(QWidget* parent);

    // In the indicator's own coordinates.
    QRect zoneRect() const { return rect_; }
    void setZoneRect(const QRect& rect) { rect_ = rect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rect_;
};

} // namespace Bramo::GUI
