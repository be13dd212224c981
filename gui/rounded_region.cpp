/*
 * Paints an antialiased rounded rectangle into a one-bit bitmap and turns its set pixels into a
 * region moved to the rectangle's top-left. The one-argument form uses the current UI scale.
 */
#include "gui/rounded_region.h"

#include "gui/ui_scale.h"

#include <QBitmap>
#include <QPainter>

namespace Bramo::Style {

QRegion roundedRegion(const QRect& rect)
{
    return roundedRegion(rect, currentScale());
}

QRegion roundedRegion(const QRect& rect, double scale)
{
    if (!rect.isValid())
        return QRegion();
    QBitmap bitmap(rect.size());
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    // At scale 1.5 the radius is 12 pixels.
    const double radius = 8 * scale;
    painter.drawRoundedRect(QRectF(0.5, 0.5, rect.width() - 1, rect.height() - 1), radius, radius,
                            Qt::AbsoluteSize);
    painter.end();
    return QRegion(bitmap).translated(rect.topLeft());
}

} // namespace Bramo::Style
