/*
 * Shared drawing helpers for the style: a rounded frame panel with plain or shaded edges, a tiled
 * splitter grip made from a recoloured picture, colour mixing and contrast measures that choose
 * readable label and focus colours, and a test for sitting inside a floating dock. The panel falls
 * back to Qt's square drawing at radius 0. Otherwise it switches to device pixels on scaled
 * screens and insets the rectangle by half a line before drawing the rounded outline.
 */
#include "styles/style_drawing.h"

#include "gui/pixmap_loading.h"
#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace Bramo::Style {

namespace {

QPen edgePen(const QBrush& brush, int lineWidth)
{
    // Square caps carry each straight edge half a line width past its ends, toward the corner
    // arcs.
    return QPen(brush, lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Raised or sunken: top and left edges in one colour, bottom and right in the
// other, and the two remaining corners blend from one into the other.
void drawShadedRoundedPanel(QPainter* painter, const QRectF& r, const QPalette& palette,
                            bool sunken, int lineWidth, qreal radius, const QBrush* fill)
{
    const QColor topLeft = palette.color(sunken ? QPalette::Dark : QPalette::Light);
    const QColor bottomRight = palette.color(sunken ? QPalette::Light : QPalette::Dark);
    if (fill) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(*fill);
        painter->drawRoundedRect(r, radius, radius, Qt::AbsoluteSize);
    }
    painter->setBrush(Qt::NoBrush);
    // The straight edges stop a truncated radius short of each corner, where the quarter arcs of
    // diameter d take over; a radius of 4.5 gives 4.
    const int straight = int(radius);
    const qreal d = 2 * radius;

    painter->setPen(edgePen(topLeft, lineWidth));
    painter->drawLine(QPointF(r.left() + straight, r.top()),
                      QPointF(r.right() - straight, r.top()));
    painter->drawLine(QPointF(r.left(), r.top() + straight),
                      QPointF(r.left(), r.bottom() - straight));
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so a
    // start of 90 with a span of 90 is the top-left quarter.
    painter->drawArc(QRectF(r.left(), r.top(), d, d), 90 * 16, 90 * 16);

    painter->setPen(edgePen(bottomRight, lineWidth));
    painter->drawLine(QPointF(r.left() + straight, r.bottom()),
                      QPointF(r.right() - straight, r.bottom()));
    painter->drawLine(QPointF(r.right(), r.top() + straight),
                      QPointF(r.right(), r.bottom() - straight));
    // The quarter from -90 to 0 degrees is the bottom-right corner.
    painter->drawArc(QRectF(r.right() - d, r.bottom() - d, d, d), -90 * 16, 90 * 16);

    // The gradient runs across the corner from where the top edge ends to where the right edge
    // begins, so the arc passes from the top-left colour into the bottom-right one.
    QLinearGradient topRight(QPointF(r.right() - radius, r.top()),
                             QPointF(r.right(), r.top() + radius));
    topRight.setColorAt(0, topLeft);
    topRight.setColorAt(1, bottomRight);
    painter->setPen(edgePen(topRight, lineWidth));
    painter->drawArc(QRectF(r.right() - d, r.top(), d, d), 0, 90 * 16);

    QLinearGradient bottomLeft(QPointF(r.left(), r.bottom() - radius),
                               QPointF(r.left() + radius, r.bottom()));
    bottomLeft.setColorAt(0, topLeft);
    bottomLeft.setColorAt(1, bottomRight);
    painter->setPen(edgePen(bottomLeft, lineWidth));
    painter->drawArc(QRectF(r.left(), r.bottom() - d, d, d), 180 * 16, 90 * 16);
}

} // namespace

void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette,
                     QFrame::Shadow shadow, int lineWidth, int radius, const QBrush* fill)
{
    // A zero width or height draws nothing; negative sizes are only warned about, and only on the
    // rounded path.
    if (rect.width() == 0 || rect.height() == 0)
        return;
    // Plain uses the Midlight colour; Raised and Sunken use Qt's shaded panel.
    if (radius == 0) {
        if (shadow == QFrame::Plain)
            qDrawPlainRect(painter, rect, palette.color(QPalette::Midlight), lineWidth, fill);
        else
            qDrawShadePanel(painter, rect, palette, shadow == QFrame::Sunken, lineWidth, fill);
        return;
    }
    if (rect.width() < 0 || rect.height() < 0 || lineWidth < 0)
        qWarning("qDrawStylePanel: Invalid parameters");

    PainterRestoreCounter restorer(painter);
    QRectF area(rect);
    qreal cornerRadius = radius;
    // Example: at ratio 1.5 the painter is scaled by 1/1.5, a width-1 line becomes qRound(1.5) = 2
    // device pixels, and a radius of 4 becomes 6.
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (!qFuzzyCompare(ratio, qreal(1))) {
        // Draw in device pixels so that the line width stays whole on high-dpi screens.
        restorer.save();
        painter->scale(1 / ratio, 1 / ratio);
        lineWidth = qRound(lineWidth * ratio);
        area = QRectF(area.topLeft() * ratio, area.size() * ratio);
        cornerRadius *= ratio;
    }

    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the path, so an inset of half the line width keeps it inside the
    // area: lineWidth 2 in an area 100 wide gives r from 1 to 99, width 98.
    const qreal half = lineWidth / 2.0;
    const QRectF r(area.left() + half, area.top() + half, area.width() - lineWidth,
                   area.height() - lineWidth);
    if (shadow == QFrame::Plain) {
        painter->setPen(edgePen(palette.color(QPalette::Midlight), lineWidth));
        painter->setBrush(fill ? *fill : QBrush(Qt::NoBrush));
        painter->drawRoundedRect(r, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    } else {
        drawShadedRoundedPanel(painter, r, palette, shadow == QFrame::Sunken, lineWidth,
                               cornerRadius, fill);
    }
}

void drawHandleGrip(QPainter* painter, const QStyleOption* option, const QRect& rect,
                    Qt::Orientation orientation, const QWidget* widget)
{
    const QPalette& palette = option->palette;
    // darker(220) keeps about 100/220 of the Window colour's value; the grip background lies
    // halfway between this and the widget's background role, at alpha 170.
    const QColor base = palette.color(QPalette::Window).darker(220);
    QColor background =
        mixColors(palette.color(widget ? widget->backgroundRole() : QPalette::Window), base, 50);
    background.setAlpha(170);

    const QString name = QLatin1String(Picture::handleGrip);
    // The grip is looked up through iconPath first, then in the bundle folder named after the
    // current application style; if both fail, nothing is drawn.
    QImage grip(iconPath(name));
    if (grip.isNull())
        grip.load(QStringLiteral(":/Styles/%1/%2").arg(QApplication::style()->objectName(), name));
    if (grip.isNull())
        return;
    const QColor light = palette.color(QPalette::Light);
    // Colour-table entries 1 to 3 become the background, a half mix toward Light, and Light
    // itself.
    grip.setColor(1, background.rgba());
    grip.setColor(2, mixColors(background, light, 50).rgba());
    grip.setColor(3, light.rgba());

    if (orientation == Qt::Vertical) {
        const int step = grip.width() + 2;
        // Whole tiles only, with a 2-pixel gap: a rect 50 wide and a grip 4 wide give step 6 and 8
        // tiles.
        for (int i = 0, count = rect.width() / step; i < count; ++i)
            painter->drawImage(QPoint(rect.left() + i * step, rect.top()), grip);
    } else {
        const int step = grip.height() + 2;
        for (int i = 0, count = rect.height() / step; i < count; ++i)
            painter->drawImage(QPoint(rect.left(), rect.top() + i * step), grip);
    }
}

QColor mixColors(const QColor& first, const QColor& second, int percent)
{
    // Integer arithmetic truncates: percent 30, a = 200, b = 100 gives (100 × 70 + 200 × 30) / 100
    // = 130.
    const auto mix = [percent](int a, int b) { return (b * (100 - percent) + a * percent) / 100; };
    QColor mixed = first.toRgb();
    mixed.setRgb(mix(first.red(), second.red()), mix(first.green(), second.green()),
                 mix(first.blue(), second.blue()), first.alpha());
    // The mix is computed in RGB, then converted back to the first colour's model unless that is
    // RGB or invalid.
    return first.spec() == QColor::Rgb || !first.isValid() ? mixed : mixed.convertTo(first.spec());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double c) {
            // This is the sRGB transfer curve that turns each channel into linear light before the
            // luminance weights apply.
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = color.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
            + 0.0722 * linear(rgb.blueF());
    };
    const double a = luminance(first);
    const double b = luminance(second);
    // The 0.05 offset keeps the quotient finite: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableLabelColor(const QColor& label, const QColor& fillText, const QColor& fill)
{
    constexpr double readable = 4.5;
    const double ratio = contrastRatio(label, fill);
    // The label is also kept when fillText does no better; for example, label at 3:1 and fillText
    // at 7:1 gives fillText, but fillText at 2:1 keeps the label.
    return ratio >= readable || contrastRatio(fillText, fill) <= ratio ? label : fillText;
}

QColor focusMarkColor(const QColor& focus, const QColor& under, const QColor& contrast)
{
    // Colours nearer than this in red, green and blue look alike at a glance;
    // the focus colour and the greys of the looks lie well apart.
    constexpr double alike = 100;
    if (!under.isValid() || !contrast.isValid())
        return focus;
    const QColor a = focus.toRgb();
    const QColor b = under.toRgb();
    // This is the Euclidean RGB distance: channel differences of 60 each give about 104 and keep
    // focus, while differences of 50 each give about 87 and switch to contrast.
    const double distance = std::hypot(std::hypot(a.red() - b.red(), a.green() - b.green()), a.blue() - b.blue());
    return distance < alike ? contrast : focus;
}

bool insideFloatingDock(const QWidget* widget)
{
    // The walk starts at the widget itself and follows QObject parents, matching by class name; a
    // null widget returns false.
    for (const QObject* object = widget; object; object = object->parent()) {
        if (object->inherits(floatingDockClassName))
            return true;
    }
    return false;
}

} // namespace Bramo::Style
