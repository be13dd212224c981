// Tabs, progress bars and the scroll-bar slider.
#include "styles/modern_shadow.h"

#include "styles/antialiasing_keeper.h"
#include "styles/modern_geometry.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTabBar>

namespace Bramo::Style {

namespace {

using Geometry::isSouthTab;
using Geometry::isVerticalTab;

bool isWestTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
}

bool isEastTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast;
}

// A tab option of the version the tab drawing reads, drawn for a real tab bar.
const QStyleOptionTab* tabOption(const QStyleOption* option, const QWidget* widget)
{
    // Only a QTabBar widget passes, because the tab drawing reads the bar's count, current index
    // and texts; a null widget or a version below 3 draws nothing.
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab || tab->version < 3 || !qobject_cast<const QTabBar*>(widget))
        return nullptr;
    return tab;
}

const QStyleOptionProgressBar* progressOption(const QStyleOption* option)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    // Any other option, or a version below 2, gives null and the caller draws nothing.
    return bar && bar->version >= 2 ? bar : nullptr;
}

// The colour of the bar's "ActiveTabColor" when it is set (invalid when it is no
// colour), else the Base colour.
QColor activeTabColor(const QWidget* bar, const QPalette& palette)
{
    const QVariant value = bar->property(Property::ActiveTabColor);
    if (!value.isValid())
        return palette.color(QPalette::Active, QPalette::Base);
    return value.value<QColor>();
}

// A selected tab's label is HighlightedText, unless that cannot be read on the
// tab's fill: then the text colour made for the fill, when it reads better.
QPalette::ColorRole selectedTabTextRole(const QWidget* bar, const QPalette& palette)
{
    const QColor highlighted = palette.color(QPalette::HighlightedText);
    const QColor label = readableLabelColor(highlighted, palette.color(QPalette::Text),
                                            activeTabColor(bar, palette));
    return label == highlighted ? QPalette::HighlightedText : QPalette::Text;
}

// Turns the painter so that the bar's rectangle becomes (0, 0, length, thickness)
// along its direction of growth; returns that rectangle.
QRect alongBar(QPainter* painter, const QRect& rect, bool vertical, bool towardsOrigin)
{
    // Example: a vertical bar 20 wide and 100 high that fills towards the origin is moved to its
    // bottom-left and turned -90 degrees, so x runs upward and the result is 0,0,100,20; without
    // towardsOrigin it turns 90 degrees at the top-right and x runs downward. A horizontal bar
    // towards the origin turns 180 degrees about its bottom-right, so x runs right to left.
    painter->translate(rect.topLeft());
    const int width = rect.width();
    const int height = rect.height();
    if (vertical && towardsOrigin) {
        painter->translate(0, height);
        painter->rotate(-90);
    } else if (vertical) {
        painter->translate(width, 0);
        painter->rotate(90);
    } else if (towardsOrigin) {
        painter->translate(width, height);
        painter->rotate(180);
    }
    return vertical ? QRect(0, 0, height, width) : QRect(0, 0, width, height);
}

} // namespace

void ModernShadow::drawTabBarTabControl(const QStyleOption* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const QStyleOptionTab* tab = tabOption(option, widget);
    if (!tab)
        return;
    // An unselected tab is drawn from the given option; only the selected one needs a changed
    // copy.
    if (!tab->state.testFlag(State_Selected)) {
        drawControl(CE_TabBarTabShape, tab, painter, widget);
        drawControl(CE_TabBarTabLabel, tab, painter, widget);
        return;
    }
    // The selected tab's text is bold, so it is elided again to the bold width.
    const QFont savedFont = painter->font();
    QFont bold = savedFont;
    bold.setWeight(boldWeight);
    painter->setFont(bold);
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    QStyleOptionTab copy = *tab;
    // The text comes from the bar's current tab rather than tab->text, so an elision made for the
    // normal weight is redone from the full title; the bold font stays on the painter through both
    // draws and is put back after them.
    const int width = subElementRect(SE_TabBarTabText, tab, widget).width();
    copy.text = QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(),
                                              width, Qt::TextShowMnemonic);
    drawControl(CE_TabBarTabShape, &copy, painter, widget);
    drawControl(CE_TabBarTabLabel, &copy, painter, widget);
    painter->setFont(savedFont);
}

void ModernShadow::drawTabBarTabShapeControl(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const QStyleOptionTab* tab = tabOption(option, widget);
    if (!tab)
        return;
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    const QObject* parent = widget->parent();
    // The layout variant comes from properties on the bar's parent; tabOption has already made
    // sure the widget is a tab bar.
    const bool tabDoc = hasTrueProperty(parent, Property::TabDoc);
    const bool allTabs = hasTrueProperty(parent, Property::AllTabs);
    const bool prefTab = hasTrueProperty(parent, Property::PrefTab);
    const bool framework = widget->inherits(tabBarClassName);
    const bool inDock = framework && insideFloatingDock(widget);
    const bool first =
        tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
    const bool selected = tab->state.testFlag(State_Selected);
    const QColor midlight = tab->palette.color(QPalette::Active, QPalette::Midlight);
    const QColor dark = tab->palette.color(QPalette::Active, QPalette::Dark);
    const QColor active = activeTabColor(widget, tab->palette);
    const qreal r6 = 6 * scale;
    const int count = bar->count();
    const int current = bar->currentIndex();
    const QRect r0 = tab->rect;

    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    painter->setClipRect(r0, Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing);

    // Framework bars reach a little over the pane, a plain bar stays inside.
    qreal depth = 0;
    qreal lead = 0;
    if (framework && !tabDoc && !inDock) {
        depth = 0.7;
        lead = first ? 1 : 0;
    } else if (framework || tabDoc) {
        depth = 1;
        lead = first ? 1 : 0;
    }
    qreal x = r0.left();
    qreal y = r0.top();
    qreal w = r0.width();
    qreal h = r0.height();
    // Each shape grows by depth on one side and loses one pixel on the opposite side, while lead
    // lengthens the first tab by one pixel backwards along the bar.
    if (isWestTab(tab->shape)) {
        x -= depth;
        y -= lead;
        w += depth - 1;
        h += lead;
    } else if (isEastTab(tab->shape)) {
        x += 1;
        y -= lead;
        w += depth - 1;
        h += lead;
    } else {
        // Example: a first north tab at 10,0 sized 80 by 30 in a framework bar outside a document
        // or dock gets depth 0.7 and lead 1, so x = 9, y = -0.7, w = 81 and h = 29.7.
        x -= lead;
        y += isSouthTab(tab->shape) ? 1 : -depth;
        w += lead;
        h += depth - 1;
    }

    // The strip behind the tabs, with its line along the top; the outer ends round off.
    if (count > 1) {
        QPainterPath strip;
        QLineF line(x, y + 0.5, x + w, y + 0.5);
        // Only the first tab of an AllTabs or PrefTab parent rounds the strip's top-left corner,
        // and only the End tab its top-right; the top line then starts or stops where the arc
        // ends.
        if (first && (allTabs || prefTab)) {
            strip.moveTo(x, y + h - 1);
            strip.lineTo(x, y + r6);
            strip.arcTo(QRectF(x, y, 2 * r6, 2 * r6), -180, -90);
            strip.lineTo(x + w, y);
            strip.lineTo(x + w, y + h - 1);
            line.setP1(QPointF(x + r6, y + 0.5));
        } else if (tab->position == QStyleOptionTab::End) {
            strip.moveTo(x, y);
            strip.lineTo(x + w - r6, y);
            strip.arcTo(QRectF(x + w - 2 * r6, y, 2 * r6, 2 * r6), 90, -90);
            strip.lineTo(x + w, y + h - 1);
            strip.lineTo(x, y + h - 1);
            line.setP2(QPointF(x + w - r6, y + 0.5));
        } else {
            strip.addRect(QRectF(x, y, w, h - 1));
        }
        // The Midlight line lies half a pixel down so the antialiased 1-pixel line covers one
        // whole pixel row.
        painter->fillPath(strip, dark);
        painter->setPen(midlight);
        painter->drawLine(line);
    }

    if (!selected && count > 1) {
        // An outline that rounds the corner facing away from the current tab.
        painter->setPen(midlight);
        painter->setBrush(Qt::NoBrush);
        const qreal xo = x + 0.5;
        const qreal yo = y + 0.5;
        const qreal wo = w - 1;
        const qreal ho = h - 1;
        QPainterPath outline;
        // A plain first tab gets only a square left edge and a top edge.
        if (first && !allTabs && !prefTab && !inDock) {
            outline.moveTo(xo, yo + ho);
            outline.lineTo(xo, yo);
            outline.lineTo(xo + wo, yo);
        } else {
            // The option carries no tab index, so it is found by hit-testing the tab's centre; the
            // first tab counts as 0 without a lookup.
            const int index =
                first ? 0 : bar->tabAt(QPoint((r0.left() + r0.right()) / 2,
                                              (r0.top() + r0.bottom()) / 2));
            // A tab after the current one rounds its top-right corner and draws its right edge;
            // any other, including the first tab in a dock or an AllTabs or PrefTab bar, rounds
            // its top-left corner and draws its left edge.
            if (current < index) {
                outline.moveTo(xo, yo);
                outline.lineTo(xo + wo - r6, yo);
                outline.arcTo(QRectF(xo + wo - 2 * r6, yo, 2 * r6, 2 * r6), 90, -90);
                outline.lineTo(xo + wo, yo + ho);
            } else {
                // The first tab in a floating dock uses an 8-scaled-pixel corner, the same radius
                // as the 16-pixel circle of its selected fill.
                const qreal r = first && inDock ? 8 * scale : r6;
                outline.moveTo(xo, yo + ho);
                outline.lineTo(xo, yo + r);
                outline.arcTo(QRectF(xo, yo, 2 * r, 2 * r), -180, -90);
                outline.lineTo(xo + wo, yo);
            }
        }
        if (!outline.isEmpty())
            painter->drawPath(outline);
        return;
    }

    // The selected tab, or the only one: a filled shape, square on the pane side.
    const qreal xr = x + 0.5;
    const qreal yr = y + 0.5;
    const qreal wr = w - 1;
    const qreal hr = h - 1;
    QPainterPath fill;
    fill.setFillRule(Qt::WindingFill);
    // WindingFill makes the rounded rect and the added shapes one union, and simplified() merges
    // them into a single outline, so the pen draws only the outer border and no seams.
    if (!first || allTabs || prefTab) {
        fill.addRoundedRect(QRectF(xr, yr, wr, hr), r6, r6);
        // The added rect covers the rounded corners on the pane side: for a north tab it runs from
        // r6 below the top to the bottom, squaring both lower corners, and the other shapes do the
        // same on their own pane side.
        if (isSouthTab(tab->shape))
            fill.addRect(QRectF(xr, yr, wr, hr - r6));
        else if (isWestTab(tab->shape))
            fill.addRect(QRectF(xr + r6, yr, wr - r6, hr));
        else if (isEastTab(tab->shape))
            fill.addRect(QRectF(xr, yr, wr - r6, hr));
        else
            fill.addRect(QRectF(xr, yr + r6, wr, hr - r6));
    } else {
        // The lower rect squares the bottom corners. Outside a dock the third rect covers all but
        // the rightmost r6, squaring the top-left so only the top-right stays round; in a dock the
        // 16-pixel circle rounds the top-left with radius 8.
        fill.addRoundedRect(QRectF(xr + 4 * scale, yr, wr - 4 * scale, hr), r6, r6);
        fill.addRect(QRectF(xr, yr + 8 * scale, wr, hr - 8 * scale));
        if (inDock)
            fill.addEllipse(QRectF(xr, yr, 16 * scale, 16 * scale));
        else
            fill.addRect(QRectF(xr, yr, wr - r6, hr));
    }
    painter->setPen(midlight);
    // An unselected tab gets here only when it is the bar's only tab, and takes the strip's Dark
    // colour.
    painter->setBrush(selected ? active : dark);
    painter->drawPath(fill.simplified());
    if (selected) {
        // The selected tab opens into the pane.
        painter->setPen(active);
        // Each line, in the fill colour, covers the border on the pane side and stops one pixel
        // short of both ends so the side borders stay.
        if (isSouthTab(tab->shape))
            painter->drawLine(QPointF(xr + 1, yr), QPointF(xr + wr - 1, yr));
        else if (isWestTab(tab->shape))
            painter->drawLine(QPointF(xr + wr, yr + 1), QPointF(xr + wr, yr + hr - 1));
        else if (isEastTab(tab->shape))
            painter->drawLine(QPointF(xr, yr + 1), QPointF(xr, yr + hr - 1));
        else
            painter->drawLine(QPointF(xr + 1, yr + hr), QPointF(xr + wr - 1, yr + hr));
    }
}

void ModernShadow::drawTabBarTabLabelControl(const QStyleOption* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const QStyleOptionTab* tab = tabOption(option, widget);
    if (!tab)
        return;
    QStyleOptionTab copy = *tab;
    // Mnemonics are shown, and hidden when the style hint says shortcuts are not underlined.
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, tab, widget))
        flags |= Qt::TextHideMnemonic;
    const QRect r = tab->rect;
    const bool vertical = isVerticalTab(tab->shape);
    if (vertical) {
        // Side tabs read along the bar: bottom to top on the west, top to bottom on the east.
        painter->save();
        QTransform turn;
        if (isWestTab(tab->shape)) {
            turn.translate(r.left(), r.bottom() + 1);
            turn.rotate(-90);
        } else {
            turn.translate(r.right() + 1, r.top());
            turn.rotate(90);
        }
        painter->setTransform(turn, true);
    }
    // A rawDialogTabs parent gets 32 by 24 icons at the current scale, set before the layout
    // places icon and text.
    if (hasTrueProperty(widget->parent(), Property::rawDialogTabs))
        copy.iconSize = QSize(scaled(32), scaled(24));
    QRect textRect;
    QRect iconRect;
    tabLayout(&copy, widget, &textRect, &iconRect);
    const bool enabled = copy.state.testFlag(State_Enabled);
    const bool selected = copy.state.testFlag(State_Selected);
    if (!copy.icon.isNull()) {
        const QPixmap pixmap = copy.icon.pixmap(copy.iconSize,
                                                enabled ? QIcon::Normal : QIcon::Disabled,
                                                selected ? QIcon::On : QIcon::Off);
        painter->drawPixmap(iconRect.topLeft(), pixmap);
    }
    // Growing the text rect by 3 pixels at the top only moves centred text up by 1.5 pixels.
    proxy()->drawItemText(painter, textRect.adjusted(0, -3, 0, 0), flags, copy.palette, enabled,
                          copy.text,
                          selected ? selectedTabTextRole(widget, copy.palette)
                                   : QPalette::WindowText);
    if (vertical)
        painter->restore();
}

void ModernShadow::drawProgressBarGrooveControl(const QStyleOption* option, QPainter* painter,
                                                const QWidget*) const
{
    const QStyleOptionProgressBar* bar = progressOption(option);
    if (!bar)
        return;
    PainterStateKeeper keeper(painter);
    const QPalette& palette = bar->palette;
    // The frame pen mixes Midlight and Window with 75 as mixColors' weight, and the fill falls
    // back to Button when the current look has no ProgressBarBackground.
    painter->setPen(mixColors(palette.color(QPalette::Active, QPalette::Midlight),
                              palette.color(QPalette::Active, QPalette::Window), 75));
    painter->setBrush(extendedColor(ProgressBarBackground,
                                    palette.color(QPalette::Active, QPalette::Button)));
    const QRect& r = bar->rect;
    // A 1-pixel pen drawing a QRect covers one pixel past its right and bottom edges, so the rect
    // is shortened by one to keep the frame inside bar->rect.
    painter->drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
}

void ModernShadow::drawProgressBarContentsControl(const QStyleOption* option, QPainter* painter,
                                                  const QWidget* widget) const
{
    const QStyleOptionProgressBar* bar = progressOption(option);
    if (!bar)
        return;
    // Minimum and maximum both 0 mark a busy bar; otherwise a progress of -1 means there is
    // nothing to fill.
    const bool busy = bar->minimum == 0 && bar->maximum == 0;
    if (!busy && bar->progress == -1)
        return;
    const bool vertical = bar->orientation == Qt::Vertical;
    // The fill grows towards the origin for right-to-left and for vertical bars, so a vertical bar
    // fills upward, and inverted appearance flips either case.
    const bool reverse =
        (bar->direction == Qt::RightToLeft || vertical) != bar->invertedAppearance;

    PainterStateKeeper keeper(painter, true);
    const QRect area = alongBar(painter, bar->rect, vertical, reverse);
    const int gap = scaled(1);
    // The content sits one gap plus one pixel inside the groove on each side: with a gap of 1 and
    // a bar 100 by 20, inner and y0 are 2, length 96 and thickness 16.
    const int inner = area.left() + gap + 1;
    int x0 = inner;
    const int y0 = area.top() + gap + 1;
    const int length = qMax(0, area.width() - 2 * gap - 2);
    const int thickness = area.height() - 2 * gap - 2;

    qint64 chunk = 0;
    if (busy) {
        // The chunk slides in from the left and wraps round.
        chunk = pixelMetric(PixelMetric(PM_BusyChunkLength), bar, widget);
        // With length 96 and chunk 30 the period is 126: animationFrame 0 puts the chunk wholly
        // before the start (x0 = inner - 30), 50 puts it at inner + 20, and the cycle repeats; an
        // empty period has nothing to animate.
        const qint64 period = length + chunk;
        if (period <= 0)
            return;
        x0 += int(animationFrame % period - chunk);
    } else {
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        if (range == 0)
            return;
        // Progress past the maximum fills the bar; the blocks stop at its end.
        chunk = qBound<qint64>(0, (qint64(bar->progress) - bar->minimum) * length / range, length);
    }
    // A chunk under one pixel, or a bar too thin for a square, draws nothing.
    if (chunk < 1 || thickness < 1)
        return;

    painter->setPen(Qt::NoPen);
    painter->setBrush(extendedColor(ProgressBarItem, Qt::gray));
    // A busy chunk entering or leaving stays off the groove's border.
    painter->setClipRect(QRect(x0, y0, int(chunk), thickness) & QRect(inner, y0, length, thickness),
                         Qt::ReplaceClip);
    // Squares of side thickness step by thickness plus gap; with chunk 24 and thickness 16 they
    // start at 0 and 17, and the clip cuts the second at 24.
    for (qint64 offset = 0; offset < chunk; offset += thickness + gap)
        painter->drawRect(QRect(x0 + int(offset), y0, thickness, thickness));
}

void ModernShadow::drawProgressBarLabelControl(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    const QStyleOptionProgressBar* bar = progressOption(option);
    // A busy bar has no label.
    if (!bar || (bar->minimum == 0 && bar->maximum == 0))
        return;
    PainterStateKeeper keeper(painter, true);
    const QColor normal = bar->palette.color(QPalette::Text);
    const QColor filled = bar->palette.color(QPalette::BrightText);
    QFont font;
    font.setWeight(boldWeight);
    painter->setFont(font);
    painter->setPen(normal);
    const bool vertical = bar->orientation == Qt::Vertical;
    // Here only bottomToTop turns a vertical bar's text frame towards the origin, whereas the
    // contents also weigh invertedAppearance.
    const QRect area = alongBar(painter, bar->rect, vertical, vertical && bar->bottomToTop);

    const int len = area.width();
    const qint64 range = qMax<qint64>(qint64(bar->maximum) - bar->minimum, 1);
    // Bounded before the conversion: a progress far out of range does not fit an int.
    const int t = int(qBound(-1.0, double(qint64(bar->progress) - bar->minimum) / double(range) * len,
                             len + 1.0));
    // farEnd is true when the fill starts at the text frame's far end, so the filled length is
    // measured back from len.
    const bool farEnd = vertical ? bar->invertedAppearance == bar->bottomToTop
                                 : (bar->direction == Qt::RightToLeft) != bar->invertedAppearance;
    // The text over the filled part is BrightText: the pen of the part outside the
    // second pass's clip draws first over all of it.
    QColor secondPen;
    int split = -1;
    // With t = 60 and len 200: from the near end the text draws in Text, then left of 60 again in
    // BrightText; from the far end u = 140, so the text draws in BrightText, then left of 140
    // again in Text. A t past len fills all of it, one below 0 none.
    if (farEnd) {
        const int u = len - t;
        if (u < 0) {
            painter->setPen(filled);
        } else if (u > len) {
            painter->setPen(normal);
        } else {
            painter->setPen(filled);
            secondPen = normal;
            split = u;
        }
    } else if (t > len) {
        painter->setPen(filled);
    } else if (t >= 0) {
        secondPen = filled;
        split = t;
    }
    const QTextOption centred(Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignAbsolute);
    painter->drawText(QRectF(area), bar->text, centred);
    if (split < 0)
        return;
    painter->setPen(secondPen);
    // The second pass is clipped to the frame's first split pixels, from area.left() to split - 1.
    painter->setClipRect(QRect(area.topLeft(), QPoint(area.left() + split - 1, area.bottom())),
                         Qt::IntersectClip);
    painter->drawText(QRectF(area), bar->text, centred);
}

void ModernShadow::drawScrollBarLineControl(ControlElement, const QStyleOption*, QPainter*,
                                            const QWidget*) const
{
    // The look's scroll bars have no arrow buttons.
}

void ModernShadow::drawScrollBarSliderControl(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider || slider->version < 1)
        return;
    const QPalette& palette = slider->palette;
    const ExtendedPalette* own = extendedPalette();
    PainterStateKeeper keeper(painter);
    // The frame falls back to Mid when the look lacks SliderFrame; the fill has no fallback and
    // stays invalid without ScrollSliderColor.
    painter->setPen(paletteColor(own, SliderFrame, palette.color(QPalette::Active, QPalette::Mid)));
    QColor fill = paletteColor(own, ScrollSliderColor, QColor());
    // Hover lightens the fill by 10 percent, and by 20 when the slider is also pressed or on.
    if (slider->state.testFlag(State_MouseOver))
        fill = fill.lighter(slider->state & (State_On | State_Sunken) ? 120 : 110);
    painter->setBrush(fill);
    const AntialiasingKeeper keepAntialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);

    // The rect loses 2 pixels at the top of a horizontal bar and at the right of a vertical one;
    // where the scroll bar omits a border line, the slider grows one pixel into that line's place.
    QRect r = slider->rect;
    if (slider->orientation == Qt::Horizontal) {
        r.setTop(r.top() + 2);
        if (hasTrueProperty(widget, Property::noDownBorder))
            r.setBottom(r.bottom() + 1);
    } else {
        r.setRight(r.right() - 2);
        if (hasTrueProperty(widget, Property::noScrollLeftBorder))
            r.setLeft(r.left() - 1);
        if (hasTrueProperty(widget, Property::noScrollRightBorder))
            r.setRight(r.right() + 1);
    }
    // A capsule: the corners are half the thickness.
    const QRectF capsule(r.left() + 1.5, r.top() - 0.5, r.width() - 1, r.height() - 1);
    // For a rect 10 wide the capsule is 9 wide and the radius 4.5.
    const qreal radius = qMin(capsule.width(), capsule.height()) / 2;
    painter->drawRoundedRect(capsule, radius, radius);
}

} // namespace Bramo::Style
