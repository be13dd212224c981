// The background of a floating dock: a rounded panel with a drop shadow in a
// band at its right and bottom, and a grip in the dock's top margin.
// Transparent for the mouse.
#pragma once

#include <QWidget>

namespace Bramo::GUI {

class ShadowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShadowWidget(QWidget* parent);

    // The width of the shadow band at the current scale.
    static int shadowWidth();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Bramo::GUI
