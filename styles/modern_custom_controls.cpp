// The framework's own control elements. Each reads only its own option type;
// with any other option it draws nothing. The four that take their widget's
// geometry, properties or palette draw nothing without a widget.
#include "styles/modern_shadow.h"

#include "gui/docks/drop_shadow.h"
#include "gui/ui_scale.h"
#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace Bramo::Style {

namespace {

// Each side moves in by d; a negative d grows the rect.
QRectF inset(const QRectF& rect, qreal d)
{
    return rect.adjusted(d, d, -d, -d);
}

// Solid pens with square caps and the given join, used for every frame below.
QPen linePen(const QBrush& brush, qreal width, Qt::PenJoinStyle join)
{
    return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, join);
}

// The colour, or its grey value when the swatch is shown as disabled.
QColor swatchColor(const ColorSwatchStyleOption& swatch)
{
    const QColor& c = swatch.color;
    if (swatch.colorEnabled)
        return c;
    // The integer weights are 11, 16 and 5 out of 32. Pure red (255,0,0) becomes grey 87, and the
    // alpha is kept.
    const int grey = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
    return QColor(grey, grey, grey, c.alpha());
}

// The selected frame's gradient; the corner stops sit the radius away from
// each end, at most in the middle (also for a swatch without height).
QLinearGradient selectedFrameGradient(const QRect& rect, int radius)
{
    // Radius 4 on a 20-pixel-high swatch puts the stops at 0, 0.2, 0.8 and 1. Radius 15 would give
    // 0.75, which is capped to 0.5 so both middle stops meet.
    const qreal corner = rect.height() > 0 ? std::min(qreal(radius) / rect.height(), 0.5) : 0.5;
    // The gradient is vertical and runs between the rect's own top and bottom, so it follows the
    // swatch's position.
    QLinearGradient gradient(0, rect.top(), 0, rect.bottom());
    const QColor middle = extendedColor(ColorPaletteGradient1, QColor(185, 185, 185));
    gradient.setColorAt(0, extendedColor(ColorPaletteGradient0, QColor(119, 119, 119)));
    gradient.setColorAt(corner, middle);
    gradient.setColorAt(1 - corner, middle);
    gradient.setColorAt(1, extendedColor(ColorPaletteGradient2, QColor(Qt::white)));
    return gradient;
}

QRectF markerRect(const QRect& rect, int b)
{
    // For rect (0,0,20,20) with b=2 this gives (1.5,2.5,17,15). The selected swatch's inner frame
    // and the swatch marker both use it, so they land on the same path.
    return QRectF(rect.x() + b - 0.5, rect.y() + b + 0.5, rect.width() - 2 * b + 1,
                  rect.height() - 2 * b - 1);
}

} // namespace

void ModernShadow::drawDockPanelBackgroundControl(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    const auto* panel = qstyleoption_cast<const DockPanelBackgroundStyleOption*>(option);
    if (!panel || !widget)
        return;
    {
        PainterStateKeeper keeper(painter);
        AntialiasingKeeper antialiasing(painter);
        // The bottom scaled(1) pixels and the last column are left unpainted.
        const QRectF r(0, 0, widget->width() - 1, widget->height() - 1 - scaled(1));
        const QColor window = panel->palette.color(QPalette::Window);
        painter->setPen(window);
        painter->setBrush(window);
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Corners are rounded only while the panel sits inside a floating dock; otherwise a plain
        // rect is filled.
        if (insideFloatingDock(widget))
            path.addRoundedRect(r, scaled(8), scaled(8));
        else
            path.addRect(r);
        painter->drawPath(path);
    }
    if (!panel->hasHandle)
        return;
    const QRect handle = subElementRect(SE_ToolBarHandle, panel, widget);
    // An invalid handle rect means there is no room for the handle, so nothing more is drawn.
    if (!handle.isValid())
        return;
    // The copy keeps every field of the option and only moves its rect onto the handle area.
    DockPanelBackgroundStyleOption handleOption(*panel);
    handleOption.rect = handle;
    drawPrimitive(PE_IndicatorToolBarHandle, &handleOption, painter, widget);
}

void ModernShadow::drawPopupPanelControl(const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    if (!option || !widget)
        return;
    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    const int sh = qRound(4 * scale);
    const int r = qRound(6 * scale);
    // The panel leaves a band at the right and bottom for its shadow.
    const QRect panel(QPoint(0, 0), QPoint(widget->width() - 1 - sh, widget->height() - 1 - sh));
    GUI::drawDropShadow(painter, panel, sh, r, 0.3);
    QColor fill;
    // The property checks run in order, so a widget marked both as a news container and as
    // TXTpopup uses the Window colour.
    if (hasTrueProperty(widget, Property::NewsWidgetsContainer))
        fill = option->palette.color(QPalette::Window);
    else if (hasTrueProperty(widget, Property::TXTpopup))
        fill = paletteColor(extendedPalette(), ComboboxNormalColor, QColor());
    else
        fill = option->palette.color(QPalette::Base);
    painter->setPen(option->palette.color(QPalette::Midlight));
    painter->setBrush(fill);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawRoundedRect(
        QRectF(panel.left() + 0.5, panel.top() + 0.5, panel.width() - 1, panel.height() - 1), r, r);
}

void ModernShadow::drawColorButtonControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const ColorButtonStyleOption*>(option);
    if (!button || !widget)
        return;
    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    const QRectF swatch(button->swatchRect);
    const double c = currentScale();
    const qreal u = qRound(c);
    const qreal h = u / 2;
    // u is the whole-pixel line width, h half of it, and k the unrounded corner radius. At scale
    // 1.5, u is 2, h is 1 and k is 6.
    const qreal k = 4 * c;
    const bool disabled = !widget->isEnabled();
    const QPalette& widgetPalette = widget->palette();
    painter->setRenderHint(QPainter::Antialiasing);

    if (button->framed) {
        QBrush fill;
        if (disabled)
            fill = widgetPalette.brush(QPalette::Window);
        else if (button->colorSet)
            fill = QBrush(button->color);
        else
            fill = QBrush(emptyPattern());
        // A disabled button shows the Window brush; an unset colour shows the empty pattern.
        painter->setBrush(fill);
        painter->setPen(
            linePen(widgetPalette.color(QPalette::Active, QPalette::Mid), u, Qt::BevelJoin));
        painter->drawRoundedRect(inset(swatch, 1.5 * u), k, k);
        const bool focused = button->state.testFlag(State_HasFocus);
        const qreal f = focused ? 2 : u;
        const QColor edge = focused ? paletteColor(extendedPalette(), OnKeyBoardFocusColor, QColor())
                                    : button->palette.color(QPalette::Midlight);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(linePen(edge, f, Qt::BevelJoin));
        // Insetting by half the width keeps the stroke inside the swatch. A focused edge is 2
        // pixels wide in the focus colour; otherwise it is u wide in Midlight.
        painter->drawRoundedRect(inset(swatch, f / 2), f + k, f + k);
    } else {
        // The unframed form draws a thin outline h in, then a fill 2 pixels further in. An unset
        // colour there gets a grey diagonal cross.
        painter->setPen(linePen(QColor(disabled ? Qt::gray : Qt::black), u, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(inset(swatch, h), k, k);
        if (disabled)
            painter->setBrush(widgetPalette.brush(QPalette::Window));
        else if (button->colorSet)
            painter->setBrush(button->color);
        else
            painter->setBrush(QBrush(Qt::gray, Qt::DiagCrossPattern));
        painter->drawRoundedRect(inset(swatch, h + 2), k, k);
    }

    if (!button->marked)
        return;
    // At scale 1, m is 2.5 and the radius is 3. The white line is drawn first and the mark pen
    // then strokes the same path over it.
    const qreal m = 2 * u + 0.5;
    const qreal radius = k - (h + 0.5);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::white);
    painter->drawRoundedRect(inset(swatch, m), radius, radius);
    QPen mark = button->markPen;
    mark.setWidth(button->markPenWidth);
    painter->setPen(mark);
    painter->drawRoundedRect(inset(swatch, m), radius, radius);
}

void ModernShadow::drawSegmentButtonControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    const auto* segment = qstyleoption_cast<const SegmentButtonStyleOption*>(option);
    if (!segment || !widget)
        return;
    const bool after = hasTrueProperty(widget, Property::After);
    // After wins when both properties are set. With neither set the path stays empty and only the
    // fill and bottom line show.
    const bool before = hasTrueProperty(widget, Property::Before) && !after;
    const QRect& rect = segment->rect;
    const QPalette& widgetPalette = widget->palette();
    PainterStateKeeper keeper(painter);
    painter->fillRect(rect, widgetPalette.brush(QPalette::Window));
    {
        AntialiasingKeeper antialiasing(painter);
        painter->setRenderHint(QPainter::Antialiasing);
        const double c = currentScale();
        const int u = qRound(c);
        // u is an int here, so h is 0 at scale 1 and 1 at scale 2.
        const int h = u / 2;
        const qreal k = 5 * c;
        QPen pen(widgetPalette.brush(QPalette::Midlight), u, Qt::SolidLine, Qt::SquareCap,
                 Qt::MiterJoin);
        painter->setBrush(widgetPalette.brush(QPalette::Base));
        const int w = rect.width();
        const int height = rect.height();
        if (segment->active || segment->outlined) {
            // An outlined but inactive segment draws its outline dashed.
            if (!segment->active)
                pen.setStyle(Qt::DashLine);
            const int hw = w / 2;
            const int x = rect.left();
            const int y = rect.top();
            const int cx = x + hw;
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            // The square rect on the left hides the rounded rect's left corners. The rect over the
            // lower right quarter squares its bottom-right corner, so only the top-right corner
            // stays rounded. After mirrors this on the left half. Winding fill and simplified()
            // merge the parts into one outline.
            if (before) {
                path.addRect(x - h, y - h, hw, height + 2 * h);
                path.addRoundedRect(cx - k, y - h, k + w - hw - h, height + 2 * h, k, k);
                path.addRect(cx, y + height / 2, w - hw - h, height + h - height / 2);
            } else if (after) {
                path.addRoundedRect(x + h, y - h, hw - 2 * h, height + 2 * h, k, k);
                path.addRect(cx - k, y - h, h + w - hw + k, height + 2 * h);
                path.addRect(x + h, y + height / 2, hw - 2 * h, height + h - height / 2);
            }
            painter->setPen(pen);
            painter->drawPath(path.simplified());
        }
        if (!segment->active) {
            pen.setStyle(Qt::SolidLine);
            painter->setPen(pen);
            // This solid line sits at y=height-h in painter coordinates, from x=h to w-h, even
            // when the outline above is dashed.
            painter->drawLine(h, height - h, w - h, height - h);
        }
    }
    // The label is bold only for the active segment, and the painter's font is put back after the
    // text.
    const QFont font = painter->font();
    QFont labelFont = segment->font;
    labelFont.setWeight(segment->active ? QFont::Bold : QFont::Normal);
    painter->setFont(labelFont);
    QApplication::style()->drawItemText(painter, rect, Qt::AlignCenter, widgetPalette,
                                        segment->textEnabled, segment->label,
                                        QPalette::ButtonText);
    painter->setFont(font);
}

void ModernShadow::drawColorSwatchControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget*) const
{
    const auto* swatch = qstyleoption_cast<const ColorSwatchStyleOption*>(option);
    // A negative border width draws nothing.
    if (!swatch || swatch->borderWidth < 0)
        return;
    const QColor color = swatchColor(*swatch);
    // Alpha is checked after the grey conversion, which keeps alpha, so a fully transparent colour
    // shows the empty pattern in either case.
    const QBrush fill = color.alpha() != 0 ? QBrush(color) : QBrush(emptyPattern());
    const int b = swatch->borderWidth;
    const int r = swatch->radius;
    QRect rect = swatch->rect;
    // Without a border the radius plays no part.
    if (b == 0) {
        painter->fillRect(rect, fill);
        return;
    }
    // With a border, a negative radius draws nothing.
    if (r < 0)
        return;
    PainterStateKeeper keeper(painter);
    if (r > 0) {
        AntialiasingKeeper antialiasing(painter);
        painter->setRenderHint(QPainter::Antialiasing);
        QBrush frame(swatch->frameColor);
        if (swatch->selected) {
            painter->setPen(extendedColor(ColorPaletteInnerFrame, QColor(217, 217, 217)));
            if (!swatch->inset)
                painter->setBrush(fill);
            painter->drawRoundedRect(markerRect(rect, b), r, r);
            // When selected, the inner frame and fill are drawn on the marker rect first. The
            // outer frame then takes the grey gradient instead of frameColor.
            frame = QBrush(selectedFrameGradient(rect, r));
        }
        painter->setPen(linePen(frame, b, Qt::MiterJoin));
        painter->setBrush(swatch->selected || swatch->inset ? QBrush(Qt::NoBrush) : fill);
        // The stroke is b wide and inset by b/2, so it lies inside the rect. The fill is drawn
        // here only when the swatch is neither selected nor inset.
        painter->drawRoundedRect(inset(QRectF(rect), b / 2.0), r, r);
        const int extra = swatch->selected ? 1 : 0;
        // Content shrinks by the border, plus one more pixel at top and bottom when selected.
        rect.adjust(b, b + extra, -b, -b - extra);
        if (swatch->inset) {
            painter->setBrush(fill);
            painter->setPen(extendedColor(ColorPaletteDelimiter, QColor(Qt::white)));
            painter->drawRoundedRect(inset(QRectF(rect), 0.5), r, r);
        }
        return;
    }
    // Integer halving: b=3 gives d=1.
    const int d = b / 2;
    painter->setBrush(Qt::NoBrush);
    // The selected square form is bevelled: top and left edges in ColorPalette1, dark translucent
    // by default, and right and bottom edges in ColorPalette2, light translucent by default.
    if (swatch->selected) {
        painter->setPen(linePen(extendedColor(ColorPalette1, QColor(0, 0, 0, 100)), b,
                                Qt::MiterJoin));
        painter->drawLine(rect.left() + d, rect.top() + d, rect.right() - d - 1, rect.top() + d);
        painter->drawLine(rect.left() + d, rect.bottom() - d - 1, rect.left() + d,
                          rect.top() + d + 1);
        painter->setPen(linePen(extendedColor(ColorPalette2, QColor(255, 255, 255, 155)), b,
                                Qt::MiterJoin));
        painter->drawLine(rect.right() - d, rect.bottom() - d, rect.right() - d, rect.top() + d);
        painter->drawLine(rect.right() - d - 1, rect.bottom() - d, rect.left() + d,
                          rect.bottom() - d);
    } else {
        painter->setPen(linePen(swatch->frameColor, b, Qt::MiterJoin));
        painter->drawRect(QRect(QPoint(rect.left() + d, rect.top() + d),
                                QPoint(rect.right() - d - 1, rect.bottom() - d - 1)));
    }
    rect.adjust(b, b, -b, -b);
    // An inset swatch gets a 1-pixel Window-coloured ring inside the border, and the fill shrinks
    // by one more pixel.
    if (swatch->inset) {
        painter->setPen(swatch->palette.color(QPalette::Window));
        painter->drawRect(QRect(rect.topLeft(), QPoint(rect.right() - 1, rect.bottom() - 1)));
        rect.adjust(1, 1, -1, -1);
    }
    painter->fillRect(rect, fill);
}

void ModernShadow::drawSwatchMarkerControl(const QStyleOption* option, QPainter* painter,
                                           const QWidget*) const
{
    const auto* marker = qstyleoption_cast<const SwatchMarkerStyleOption*>(option);
    if (!marker)
        return;
    PainterStateKeeper keeper(painter);
    // The marker uses markerRect, like the selected swatch's inner frame, so with the same rect
    // and border width it traces that frame.
    painter->setPen(extendedColor(ColorWidget2Pen, QColor(200, 0, 0)));
    painter->drawRoundedRect(markerRect(marker->rect, marker->borderWidth), marker->radius,
                             marker->radius);
}

} // namespace Bramo::Style
