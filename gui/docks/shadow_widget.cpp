#include "gui/docks/shadow_widget.h"

#include "gui/docks/drop_shadow.h"
#include "gui/ui_scale.h"

#include <QPainter>

namespace Bramo::GUI {

ShadowWidget::ShadowWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int ShadowWidget::shadowWidth()
{
    return qRound(4 * Style::currentScale());
}

void ShadowWidget::paintEvent(QPaintEvent*)
{
    const int band = shadowWidth();
    const int radius = qRound(6 * Style::currentScale());
    const QRect panel(0, 0, width() - band, height() - band);
    QPainter painter(this);
    drawDropShadow(&painter, panel, band, radius, 0.3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace Bramo::GUI
