// The framework's own complex controls and primitives. Each reads only its own
// option type; with any other option it draws nothing.
#include "styles/modern_shadow.h"

#include "gui/docks/main_window_item.h"
#include "gui/ui_scale.h"
#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <algorithm>

namespace Bramo::Style {

namespace {

// Builds a path holding one rounded rectangle with the same radius on both axes, for the fillPath
// and drawPath calls below.
QPainterPath roundedPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Only the brush colour is compared, by QColor equality with fully transparent; the brush style
// plays no part. The range slider treats a transparent brush as "none given" and falls back to a
// theme colour.
bool isTransparent(const QBrush& brush)
{
    return brush.color() == QColor(Qt::transparent);
}

// The edge lines of one main-window item, by the list it came from.
void drawItemLines(QPainter* painter, QLayoutItem* layoutItem, int list)
{
    // Null entries, items that are not main-window items, and empty items are skipped without
    // drawing.
    auto* item = dynamic_cast<GUI::MainWindowItem*>(layoutItem);
    if (!item || item->isEmpty())
        return;
    const QRect g = item->geometry();
    // The margins come only from the item's widget; without one they are all zero, so lists 0, 2
    // and 3 draw nothing for that item, while list 1 still draws.
    const QMargins margins = item->widget() ? item->widget()->contentsMargins() : QMargins();
    // QRect right and bottom are inclusive. For geometry (10,20) 100x50 the bottom is 69, so list
    // 1 draws from (10,19) to (10,70), one pixel beyond each end. List 0 draws side lines only
    // where the left or right margin is positive. Lists 2 and 3 draw top and bottom lines only
    // where those margins are positive.
    switch (list) {
    case 0:
        if (margins.left() > 0)
            painter->drawLine(g.left(), g.top() - 1, g.left(), g.bottom());
        if (margins.right() > 0)
            painter->drawLine(g.right(), g.top() - 1, g.right(), g.bottom());
        break;
    case 1:
        painter->drawLine(g.left(), g.top() - 1, g.left(), g.bottom() + 1);
        break;
    default:
        if (margins.top() > 0)
            painter->drawLine(g.left(), g.top(), g.right(), g.top());
        if (margins.bottom() > 0)
            painter->drawLine(g.left(), g.bottom(), g.right(), g.bottom());
        break;
    }
}

} // namespace

void ModernShadow::drawIconToggleComplexControl(const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget*) const
{
    // qstyleoption_cast yields null for an option of another type. In that case nothing is drawn,
    // not even the focus frame.
    const auto* toggle = qstyleoption_cast<const IconToggleStyleOption*>(option);
    if (!toggle)
        return;
    if (!toggle->icon.isNull()) {
        // The checks run in order, so Disabled wins over Selected, and Selected wins over hover. A
        // disabled, selected toggle paints in Disabled mode. The checked flag picks the On or Off
        // state apart from the mode.
        QIcon::Mode mode = QIcon::Normal;
        if (!toggle->state.testFlag(State_Enabled))
            mode = QIcon::Disabled;
        else if (toggle->selected)
            mode = QIcon::Selected;
        else if (toggle->state.testFlag(State_MouseOver))
            mode = QIcon::Active;
        toggle->icon.paint(painter, toggle->rect, Qt::AlignCenter, mode,
                           toggle->checked ? QIcon::On : QIcon::Off);
    }
    // Drawn after the icon so it sits over it. It is also drawn when the icon is null.
    drawFocusFrame(toggle, painter);
}

void ModernShadow::drawDockLayoutLinesComplexControl(const QStyleOptionComplex* option,
                                                     QPainter* painter, const QWidget*) const
{
    const auto* lines = qstyleoption_cast<const DockLayoutLinesStyleOption*>(option);
    if (!lines)
        return;
    PainterStateKeeper keeper(painter);
    painter->setPen(lines->palette.color(QPalette::Midlight));
    // Each list's position becomes the case in drawItemLines: first gives side lines, second a
    // left line, and third and fourth top and bottom lines.
    const QList<QLayoutItem*>* lists[] = {&lines->first, &lines->second, &lines->third,
                                          &lines->fourth};
    // Lists of unequal length are visited only as far as all of them reach.
    const int count = std::min({lines->first.size(), lines->second.size(), lines->third.size(),
                                lines->fourth.size()});
    // Items are visited index by index across all four lists. With sizes 3, 5, 2 and 4, count is
    // 2, and items from index 2 onward in every list are ignored.
    for (int i = 0; i < count; ++i)
        for (int list = 0; list < 4; ++list)
            drawItemLines(painter, lists[list]->at(i), list);
}

void ModernShadow::drawDockAreaFrameComplexControl(const QStyleOptionComplex* option,
                                                   QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const DockAreaFrameStyleOption*>(option);
    // The widget is required because the background is sized from the widget, not from the option
    // rect.
    if (!frame || !widget)
        return;
    PainterStateKeeper keeper(painter);
    // The fill leaves the outer columns x=0 and x=width-1 unpainted but covers the full height.
    // For a 200x100 widget it spans (1,0) to (198,99).
    painter->fillRect(QRect(QPoint(1, 0), QPoint(widget->width() - 2, widget->height() - 1)),
                      frame->palette.brush(QPalette::Base));
    painter->setPen(frame->palette.color(QPalette::Midlight));
    // The lines are placed by the option rect's inclusive right and bottom, while the fill above
    // uses the widget size.
    const int r = frame->rect.right();
    const int b = frame->rect.bottom();
    switch (frame->dockArea) {
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: {
        const bool left = frame->dockArea == Qt::LeftDockWidgetArea;
        painter->drawLine(0, b, r, b);
        // The left edge flips with the area. A left dock area draws it when leftCount is positive,
        // a right dock area only when leftCount is zero. The right edge depends on rightCount for
        // both.
        if (left ? frame->leftCount > 0 : frame->leftCount == 0)
            painter->drawLine(0, 0, 0, b);
        if (frame->rightCount > 0)
            painter->drawLine(r, 0, r, b);
        // An invalid header rect, such as an empty one, gets no separator under it.
        if (frame->headerRect.isValid())
            painter->drawLine(frame->headerRect.bottomLeft(), frame->headerRect.bottomRight());
        break;
    }
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea:
        // The side lines start at y=-4, above the option rect. The left one sits at x=-1, one
        // pixel outside it.
        painter->drawLine(-1, -4, -1, b);
        painter->drawLine(r, -4, r, b);
        if (frame->topCount > 0)
            painter->drawLine(0, 0, r, 0);
        if (frame->bottomCount > 0)
            painter->drawLine(0, b, r, b);
        break;
    // Any other area value gets only the two side lines.
    default:
        painter->drawLine(0, 0, 0, b);
        painter->drawLine(r, 0, r, b);
        break;
    }
}

void ModernShadow::drawRoundedGroupPanelComplexControl(const QStyleOptionComplex* option,
                                                       QPainter* painter,
                                                       const QWidget* widget) const
{
    // Casting to QStyleOptionComplex accepts every complex option type, so only a null option
    // stops this method.
    const auto* panel = qstyleoption_cast<const QStyleOptionComplex*>(option);
    if (!panel)
        return;
    PainterStateKeeper keeper(painter, true);
    const double s = currentScale();
    const QRect& rect = panel->rect;
    // qRound makes the radius a whole number: 9 at scale 1, and 13 at scale 1.5.
    const qreal r = qRound(8 * s + 1);
    painter->setPen(panel->palette.color(QPalette::Midlight));
    painter->setBrush(panel->palette.brush(QPalette::Base));
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset and the width and height reduced by 1 centre the 1-pixel stroke on the
    // rect's outer pixels. A 100x50 rect at the origin gives QRectF(0.5,0.5,99,49).
    painter->drawPath(roundedPath(
        QRectF(rect.left() + 0.5, rect.top() + 0.5, rect.width() - 1, rect.height() - 1), r));
    if (!hasTrueProperty(widget, Property::LUT))
        return;
    // The header band: rounded at the top, square where it meets the body.
    const int hb = Bramo::Style::scaled(27, s) - 2;
    // hm lies near half the header height. The square fill from hm down to hb covers the lower
    // rounded corners of the header path, so only its top corners stay rounded.
    const int hm = Bramo::Style::scaled(27 * 0.5, s) + 1;
    const int w = rect.width() - 2;
    const QColor window = panel->palette.color(QPalette::Window);
    // The header sits from y=2 to hb on top of the body drawn above. The line at hb separates it
    // from the body in the Midlight pen still set.
    painter->fillPath(roundedPath(QRectF(1, 2, w, hb - 2), r), window);
    painter->fillRect(QRect(1, hm, w - 1, hb - hm), window);
    painter->drawLine(1, hb, w, hb);
}

void ModernShadow::drawPanelHeaderComplexControl(const QStyleOptionComplex* option,
                                                 QPainter* painter, const QWidget*) const
{
    const auto* header = qstyleoption_cast<const PanelHeaderStyleOption*>(option);
    if (!header)
        return;
    PainterStateKeeper keeper(painter);
    const int h = header->headerHeight;
    // This is right minus left, so one less than the rect width.
    const int w = header->rect.right() - header->rect.left();
    const QColor fill = paletteColor(extendedPalette(), TabBackgroundColor, QColor());
    if (header->rounded) {
        AntialiasingKeeper antialiasing(painter);
        const int rr = qRound(8 * currentScale());
        // Without shortFill the path runs rr past the header and the clip at h-3 cuts its lower
        // rounded corners away. For h=30 at scale 1, the path ends at y=36.5 while the clip ends
        // at 27. With shortFill the path ends at h-1.5, so little of it is cut.
        const qreal height = header->shortFill ? h - 1 : h - 1 + rr;
        painter->setRenderHint(QPainter::Antialiasing);
        // The clip starts at -1 so the stroke of the path at -0.5 is kept on the top and left.
        painter->setClipRect(QRect(QPoint(-1, -1), QPoint(w + 1, h - 3)));
        painter->setPen(header->palette.color(QPalette::Midlight));
        painter->setBrush(fill);
        painter->drawPath(roundedPath(QRectF(-0.5, -0.5, w + 2, height), rr + 1));
        painter->setClipping(false);
    } else {
        painter->fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 3)), fill);
    }
    const int right = header->rect.right();
    painter->setPen(QPen(header->palette.color(QPalette::Active, QPalette::Midlight), 1));
    // The separator is one pixel under the filled header and always uses the Active group's
    // Midlight, whatever the widget's state.
    painter->drawLine(0, h - 2, right, h - 2);
    // With shortFill the rect-bottom line is not drawn, even when bottomLine is set.
    if (header->bottomLine && !header->shortFill)
        painter->drawLine(0, header->rect.bottom(), right, header->rect.bottom());
    // Only title mode 1 draws the title text here.
    if (header->titleMode != 1)
        return;
    // The bold font stays on the painter for the widget's own drawing after it.
    QFont font = painter->font();
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(header->palette.color(QPalette::WindowText));
    painter->drawText(QRect(QPoint(11, 0), QPoint(w - 10, h - 5)), Qt::AlignLeft | Qt::AlignVCenter,
                      header->title);
}

void ModernShadow::drawColorPairSwatchComplexControl(ComplexControl control,
                                                     const QStyleOptionComplex* option,
                                                     QPainter* painter, const QWidget* widget) const
{
    const auto* pair = qstyleoption_cast<const ColorPairSwatchStyleOption*>(option);
    if (!pair)
        return;
    // Only CC_ColorPairSwatchSmall picks the small sub-element rects; every other control value
    // uses the large ones.
    const bool small = uint(control) == CC_ColorPairSwatchSmall;
    const auto rectOf = [&](int large, int smallOne) {
        return subElementRect(SubElement(small ? smallOne : large), pair, widget);
    };
    const QRect back = rectOf(SE_ColorPairBack, SE_ColorPairSmallBack);
    const QRect front = rectOf(SE_ColorPairFront, SE_ColorPairSmallFront);
    const QRect white = rectOf(SE_ColorPairWhiteSquare, SE_ColorPairSmallWhiteSquare);
    const QRect black = rectOf(SE_ColorPairBlackSquare, SE_ColorPairSmallBlackSquare);
    // This uses the member scale rather than currentScale(). It gives 2 at scale 1 and 3 at scale
    // 1.25 (qRound(2.5) is 3).
    const qreal rr = qRound(2 * scale);
    const bool focused = pair->state.testFlag(State_HasFocus);
    const QPen focusPen(paletteColor(extendedPalette(), OnKeyBoardFocusColor, QColor()), 2,
                        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(pair->backColor);
    // The back swatch is filled first. A WindowBase outline one pixel inside its edge then
    // separates it from the front swatch that overlaps it.
    painter->drawPath(roundedPath(back, rr));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(extendedColor(WindowBase, QColor()));
    painter->drawRoundedRect(back.adjusted(1, 1, -1, -1), rr, rr);
    if (focused) {
        painter->setPen(focusPen);
        painter->drawRoundedRect(back, rr, rr);
    }

    // The front swatch gets a cosmetic black outline one pixel outside it and a white edge on its
    // own rect. This gives a white rim inside a black one.
    const QRect grown = front.adjusted(-1, -1, 1, 1);
    QPen outline(Qt::black);
    outline.setCosmetic(true);
    painter->setPen(outline);
    painter->drawRoundedRect(grown, rr, rr);
    painter->setPen(Qt::white);
    painter->setBrush(pair->frontColor);
    painter->drawPath(roundedPath(front, rr));
    painter->setBrush(Qt::NoBrush);
    if (focused) {
        painter->setPen(focusPen);
        painter->drawRoundedRect(grown, rr, rr);
    }

    // The two small squares are drawn without antialiasing: white with a black edge, then black
    // with a white edge.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::black);
    painter->setBrush(Qt::white);
    painter->drawRect(white);
    painter->setPen(Qt::white);
    painter->setBrush(Qt::black);
    painter->drawRect(black);
    if (focused) {
        QPen squares = focusPen;
        squares.setCapStyle(Qt::RoundCap);
        squares.setJoinStyle(Qt::RoundJoin);
        painter->setPen(squares);
        painter->setBrush(Qt::NoBrush);
        // One focus outline encloses both squares, with round caps and joins instead of the square
        // ones used above.
        painter->drawRect(white.united(black));
    }
}

void ModernShadow::drawColorBarSliderComplexControl(const QStyleOptionComplex* option,
                                                    QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const ColorBarSliderStyleOption*>(option);
    if (!bar || !widget)
        return;
    const int m = bar->margin;
    const double s = currentScale();
    // The track runs from x=m to width-m-1 and from y=1 to half the control thickness. With width
    // 200, margin 5 and thickness 20, that is (5,1) to (194,10).
    const QRect track(QPoint(m, 1), QPoint(widget->width() - m - 1,
                                           pixelMetric(PM_SliderControlThickness, bar, widget) / 2));
    const qreal radius = qRound(3 * s);

    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(roundedPath(track, radius), bar->barBrush);
    painter->setPen(Qt::darkGray);
    painter->setBrush(Qt::NoBrush);
    // The outline starts one pixel above and left of the track but ends on its bottom-right pixel,
    // so it is not centred on the track.
    painter->drawRoundedRect(QRect(QPoint(track.left() - 1, track.top() - 1), track.bottomRight()),
                             radius, radius);

    const QColor handle = extendedColor(SliderHandleColor, QColor());
    painter->setPen(QPen(handle, 1.1));
    painter->setBrush(handle);
    const int p = bar->markerPosition;
    const int lift = Bramo::Style::scaled(1, s);
    // The triangle points up, is 2m wide and is centred on p+m. markerPosition is therefore the
    // marker's left edge. With m=5, p=40 and lift 1, the points are (45,9), (40,17) and (50,17).
    const QPoint triangle[] = {QPoint(p + m, 2 * m - lift), QPoint(p, 3 * m + 3 - lift),
                               QPoint(p + 2 * m, 3 * m + 3 - lift)};
    painter->drawPolygon(triangle, 3, Qt::OddEvenFill);
}

void ModernShadow::drawRangeSliderComplexControl(const QStyleOptionComplex* option,
                                                 QPainter* painter, const QWidget* widget) const
{
    const auto* range = qstyleoption_cast<const RangeSliderStyleOption*>(option);
    if (!range)
        return;
    const QRect& rect = range->rect;
    const int l = rect.left();
    const int top = rect.top();
    const int bottom = rect.bottom();
    // The metric is already scaled.
    const int t = pixelMetric(PixelMetric(PM_SliderGrooveThickness), range, widget);
    // This centres the groove within the slider thickness, then offsets it by the rect top minus
    // one. With thickness 20 and t=4, y0 is top+7.
    const int y0 = (pixelMetric(PM_SliderThickness, range, widget) - t) / 2 + top - 1;
    const qreal radius = qRound(3 * currentScale());
    const QPen frame(range->palette.color(QPalette::Active, QPalette::Midlight));

    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRect(QPoint(l, y0), QPoint(rect.right(), y0 + t)), radius, radius);
    // A transparent groove brush means "use the theme", so SliderRightColor takes its place.
    const QBrush groove = isTransparent(range->grooveBrush)
                              ? QBrush(paletteColor(extendedPalette(), SliderRightColor, QColor()))
                              : range->grooveBrush;
    painter->fillPath(roundedPath(QRectF(l, y0, rect.width(), t), radius), groove);

    QBrush middle = range->middleBrush;
    // A default middle colour gets 20% lighter on hover and 30% when also pressed. Pressed without
    // hover leaves it unchanged.
    if (isTransparent(middle)) {
        QColor area = extendedColor(DualSliderMiddleArea, QColor());
        if (range->hovered)
            area = area.lighter(range->pressed ? 130 : 120);
        middle = QBrush(area);
    }
    // The middle band is centred in the rect height, not in the slider thickness as y0 is, so the
    // two can differ. For a rect from 0 to 19 with t=4, middleTop is 8 while y0 above is 7.
    const int middleTop = top + (bottom - top + 1 - t) / 2;
    const QRect middleRect(QPoint(l + range->lowerValuePosition, middleTop),
                           QPoint(l + range->upperValuePosition, middleTop + t - 1));
    // The frame pen outlines the band with no brush. The fill then covers the inner half of that
    // stroke.
    painter->drawRect(middleRect);
    painter->fillRect(middleRect, middle);

    const auto handleRect = [&](int position, int offset) {
        // The handle spans the full rect height, shifted left by its offset and one pixel right.
        // With l=0, position 50 and offset 6, the handle starts at x=45.
        return QRect(l + position - offset + 1, top, range->handleWidth, bottom - top + 1);
    };
    // The last argument is true for the lower handle and false for the upper one.
    drawHalfDiscHandle(painter, handleRect(range->lowerValuePosition, range->lowerHandleOffset),
                       true);
    drawHalfDiscHandle(painter, handleRect(range->upperValuePosition, range->upperHandleOffset),
                       false);
}

void ModernShadow::drawItemBaseFillPrimitive(const QStyleOption* option, QPainter* painter,
                                             const QWidget*) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item)
        return;
    // Only the option's Base colour is used; state and selection play no part.
    painter->fillRect(item->rect, item->palette.color(QPalette::Base));
}

void ModernShadow::drawRoundedBaseBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame)
        return;
    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    const QColor base = frame->palette.color(QPalette::Base);
    painter->setRenderHint(QPainter::Antialiasing);
    // Pen and brush share the Base colour, so the box shows as one solid shape with no separate
    // edge.
    painter->setPen(base);
    painter->setBrush(base);
    // The same radius at every scale.
    painter->drawRoundedRect(frame->rect, 12, 12);
}

void ModernShadow::drawRoundedOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionGraphicsItem*>(option);
    if (!item)
        return;
    PainterStateKeeper keeper(painter);
    AntialiasingKeeper antialiasing(painter);
    const QRectF& exposed = item->exposedRect;
    // The corner radius is 8 at scale 1.
    const qreal r = qRound(8 * currentScale());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(item->palette.color(QPalette::Midlight), 1));
    painter->setBrush(Qt::NoBrush);
    // Measured from the painter's origin: the caller's window leaves this margin.
    painter->drawPath(roundedPath(QRectF(4.5, 4.5, exposed.width() - 1, exposed.height() - 1), r));
}

} // namespace Bramo::Style
