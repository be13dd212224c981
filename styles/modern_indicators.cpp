// Arrows, branches, check boxes, radios, menu checks, handles and drop marks.
#include "styles/modern_indicators.h"

#include "styles/antialiasing_keeper.h"
#include "styles/modern_shadow.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QVector>
#include <QWidget>

namespace Bramo::Style {

namespace {

bool isToolForm(const QWidget* widget)
{
    if (!widget)
        return false;
    const QString shape = widget->property(Property::bramoShape).toString();
    return shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::ToolType);
}

// Pressed wins over hover; a disabled indicator has one picture per check state.
int pictureColumn(QStyle::State state)
{
    // Enabled is tested first, so a disabled indicator that is also hovered or pressed still takes
    // column 3.
    if (!state.testFlag(QStyle::State_Enabled))
        return 3;
    if (state.testFlag(QStyle::State_Sunken))
        return 0;
    if (state.testFlag(QStyle::State_MouseOver))
        return 1;
    return 2;
}

// Row 0 is the partial picture, 1 the checked one and 2 the unchecked one. NoChange is tested
// before On, so an option with both flags gets the partial picture.
int checkBoxRow(QStyle::State state)
{
    if (state.testFlag(QStyle::State_NoChange))
        return 0;
    return state.testFlag(QStyle::State_On) ? 1 : 2;
}

// Square caps and bevel joins; the radio button's focus ring draws its two ellipses with this pen
// at two widths.
QPen focusPen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// From (x1, y1) to (x2, y2) inclusive, as QRect's two-corner form.
QRect span(int x1, int y1, int x2, int y2)
{
    // The two-point constructor keeps the right and bottom inclusive, so span(5, 3, 5, 9) is 1
    // pixel wide and 7 high, and fillRect paints exactly that one-pixel line.
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

} // namespace

QPolygon arrowTriangle(QStyle::PrimitiveElement element, int size, bool toolForm)
{
    // s is size rounded down to even, h its half, d the inset from the edges and e the far inset.
    // For size 11: s = 10, h = 5, d = 2, e = 8.
    const int s = (size / 2) * 2;
    const int h = s / 2;
    const int d = size / 5;
    const int e = s - d;
    QPolygon triangle;
    switch (element) {
    case QStyle::PE_IndicatorArrowLeft:
        triangle << QPoint(d, h) << QPoint(h, d) << QPoint(h, e);
        break;
    case QStyle::PE_IndicatorArrowRight:
        triangle << QPoint(e, h) << QPoint(h, d) << QPoint(h, e);
        break;
    case QStyle::PE_IndicatorArrowUp:
        triangle << QPoint(d, h) << QPoint(h, d) << QPoint(e, h);
        break;
    // PE_IndicatorArrowDown and every other element land here. The tool form's corners (d, e), (e,
    // d), (e, e) make a right angle at the lower right, and its first two points form the
    // hypotenuse.
    default:
        if (toolForm)
            triangle << QPoint(d, e) << QPoint(e, d) << QPoint(e, e);
        else
            triangle << QPoint(d, h) << QPoint(h, e) << QPoint(e, h);
        break;
    }
    // The shift moves the bounding box's centre to (h - 1, h - 1). For size 11 the right arrow
    // (8,5) (5,2) (5,8) has centre (6, 5), is moved by (-2, -1) and becomes (6,4) (3,1) (3,7).
    const QPoint centre = triangle.boundingRect().center();
    return triangle.translated(h - centre.x() - 1, h - centre.y() - 1);
}

QString arrowCacheKey(const char* className, QStyle::State state,
                      QStyle::PrimitiveElement element, int size, qint64 paletteKey,
                      bool toolForm, const QColor& fill, const QColor& shadow, double scale)
{
    // State and element enter the key as ints and the palette key as a long long. Both colours are
    // added as eight hex digits of their ARGB value and the scale in %g form, so an invalid shadow
    // colour still yields a fixed key.
    return QString::asprintf(arrowCacheKeyFormat, arrowCacheKeyPrefix, className, int(state),
                             int(element), size, static_cast<long long>(paletteKey),
                             toolForm ? 1 : 0)
           + QString::asprintf("-%08x-%08x-%g", fill.rgba(), shadow.rgba(), scale);
}

void ModernShadow::drawIndicatorArrowPrimitive(PrimitiveElement element, const QStyleOption* option,
                                               QPainter* painter, const QWidget* widget) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    // A rectangle one pixel or less in either direction draws nothing. Otherwise n, the shorter
    // side, sets both the picture size and its centring.
    if (r.width() <= 1 || r.height() <= 1)
        return;
    const int n = qMin(r.width(), r.height());
    const bool toolForm = isToolForm(widget);
    const State state = option->state;
    const bool enabled = state.testFlag(State_Enabled);
    // Hover and selection light the arrow the same way. The fill is chosen as disabled first, then
    // lit, then base, each with a palette fallback.
    const bool lit = state & (State_MouseOver | State_Selected);
    const ExtendedPalette* colors = extendedPalette();
    const QPalette& palette = option->palette;
    const QColor highlightedText = palette.color(QPalette::HighlightedText);
    const QColor fill = !enabled ? paletteColor(colors, IndicatorArrowDisabled, highlightedText)
                        : lit    ? paletteColor(colors, IndicatorArrowHidhlight, highlightedText)
                                 : paletteColor(colors, IndicatorArrowBase,
                                                palette.color(QPalette::Dark));
    // Only an enabled, unlit tool-form arrow gets the shadow edge. In every other case shadow
    // stays an invalid QColor that is used only in the key.
    const bool shadowEdge = enabled && toolForm && !lit;
    const QColor shadow =
        shadowEdge ? paletteColor(colors, IndicatorArrowShadow, palette.color(QPalette::Dark))
                   : QColor();

    const QString key = arrowCacheKey(metaObject()->className(), state, element, n,
                                      palette.cacheKey(), toolForm, fill, shadow, scale);
    QPixmap pixmap;
    // On a cache miss the arrow is painted once into a transparent ARGB image of even side, and
    // the key makes later calls with the same inputs reuse it.
    if (!QPixmapCache::find(key, &pixmap)) {
        const int side = (n / 2) * 2;
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const QPolygon triangle = arrowTriangle(element, n, toolForm);
        QPainter p(&image);
        p.setPen(fill);
        p.setBrush(fill);
        p.drawPolygon(triangle, Qt::OddEvenFill);
        if (shadowEdge) {
            p.setPen(shadow);
            p.setBrush(shadow);
            // Only the tool form gets here, so this line is always drawn over the triangle's
            // hypotenuse.
            p.drawLine(triangle.point(0), triangle.point(1));
        }
        // The image painter must end before the image is converted, so that all drawing has
        // finished.
        p.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // The offsets centre an n-wide square in r. The image's side is n rounded down to even, so for
    // odd n it covers one pixel less on the right and bottom.
    painter->drawPixmap(QPoint(r.left() + (r.width() - n) / 2, r.top() + (r.height() - n) / 2),
                        pixmap);
}

void ModernShadow::drawIndicatorBranchPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget*) const
{
    if (!option || option->rect.isEmpty())
        return;
    const QRect& r = option->rect;
    const State state = option->state;
    // One colour halfway (mixColors at 50) between Window and Text. The Dense4Pattern brush turns
    // each one-pixel span filled with it into a dotted line.
    const QColor line = mixColors(option->palette.color(QPalette::Window),
                                  option->palette.color(QPalette::Text), 50);
    const QBrush dots(line, Qt::Dense4Pattern);
    const int mx = r.left() + r.width() / 2;
    const int my = r.top() + r.height() / 2;
    // The horizontal stub runs from the middle towards the item: to the right edge left to right,
    // and to the left edge, ending at mx - 1, right to left.
    if (state.testFlag(State_Item)) {
        if (option->direction == Qt::RightToLeft)
            painter->fillRect(span(r.left(), my, mx - 1, my), dots);
        else
            painter->fillRect(span(mx, my, r.right(), my), dots);
    }
    if (state.testFlag(State_Sibling))
        painter->fillRect(span(mx, my, mx, r.bottom()), dots);
    // The upper half of the vertical line is drawn whenever the row is open, has children, is an
    // item or has a sibling. The lower half is drawn only for State_Sibling.
    if (state & (State_Open | State_Children | State_Item | State_Sibling))
        painter->fillRect(span(mx, r.top(), mx, my - 1), dots);
    if (!state.testFlag(State_Children))
        return;

    PainterStateKeeper keeper(painter);
    // With f = 3 the box outline spans bx - 3 to bx + 4, and g = 2 makes a five-pixel minus from
    // bx - 1 to bx + 3 centred on bx + 1. The vertical bar that turns it into a plus is drawn only
    // while the branch is closed.
    const int f = scaled(3);
    const int bx = (r.left() + r.right()) / 2;
    const int by = (r.top() + r.bottom()) / 2;
    painter->setPen(line);
    painter->setBrush(option->palette.brush(QPalette::Base));
    painter->drawRect(span(bx - f, by - f, bx + 1 + f, by + 1 + f));
    const int g = (f + 1) / 2;
    painter->drawLine(bx + 1 - g, by + 1, bx + 1 + g, by + 1);
    if (!state.testFlag(State_Open))
        painter->drawLine(bx + 1, by + 1 - g, bx + 1, by + 1 + g);
}

QColor ModernShadow::indicatorFocusColor(const QStyleOption& option) const
{
    // The pictures of a checked or partial box and of a selected radio button are
    // filled with the look's highlight.
    const bool filled = option.state & (State_On | State_NoChange);
    // focusMarkColor gets the look's own focus colour (invalid if the look has none), the colour
    // under the mark (Highlight for filled pictures, otherwise Base) and WindowText.
    return focusMarkColor(paletteColor(extendedPalette(), OnKeyBoardFocusColor, QColor()),
                          option.palette.color(filled ? QPalette::Highlight : QPalette::Base),
                          option.palette.color(QPalette::WindowText));
}

void ModernShadow::drawIndicatorCheckBoxPrimitive(PrimitiveElement element,
                                                  const QStyleOption* option, QPainter* painter,
                                                  const QWidget*) const
{
    if (!option || option->rect.isEmpty())
        return;
    const QRect& r = option->rect;
    QPixmap picture;
    // The picture is taken from the Picture::checkBox table by [check row][state column]. It is
    // drawn unscaled at the rectangle's top-left, and nothing is drawn if it cannot be loaded.
    const QString name = QLatin1String(
        Picture::checkBox[checkBoxRow(option->state)][pictureColumn(option->state)]);
    if (loadStylePixmap(name, picture))
        painter->drawPixmap(r.topLeft(), picture);
    // Other elements routed here draw the picture but never the focus mark. The mark is a 2-pixel
    // rounded outline inset by one pixel.
    if (element != PE_IndicatorCheckBox || !option->state.testFlag(State_HasFocus))
        return;
    PainterStateKeeper keeper(painter);
    painter->setPen(QPen(indicatorFocusColor(*option), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(span(r.left() + 1, r.top() + 1, r.right() - 1, r.bottom() - 1));
}

void ModernShadow::drawIndicatorHeaderArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                                     const QWidget* widget) const
{
    if (!option)
        return;
    // The painter state is restored on return, so turning on antialiasing for the common style's
    // header arrow does not leak to later drawing.
    PainterStateKeeper keeper(painter, true);
    painter->setRenderHint(QPainter::Antialiasing);
    QCommonStyle::drawPrimitive(PE_IndicatorHeaderArrow, option, painter, widget);
}

void ModernShadow::drawIndicatorMenuCheckMarkPrimitive(const QStyleOption* option,
                                                       QPainter* painter,
                                                       const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Options that are not menu items, or are too old, go to the common style. An unchecked item
    // draws nothing.
    if (!item || item->version < 1)
        return QCommonStyle::drawPrimitive(PE_IndicatorMenuCheckMark, option, painter, widget);
    if (!item->checked)
        return;
    const QRect& r = item->rect;
    const QPalette& palette = item->palette;
    // Combo box popups and exclusive items get a round dot 2a pixels across instead of a tick. It
    // is drawn in HighlightedText when MouseOver is set; drawMenuItemControl sets that flag for
    // selected enabled items.
    if (qobject_cast<const QComboBox*>(widget)
        || item->checkType == QStyleOptionMenuItem::Exclusive) {
        PainterStateKeeper keeper(painter, true);
        painter->setBrush(palette.color(item->state.testFlag(State_MouseOver)
                                            ? QPalette::HighlightedText
                                            : QPalette::ButtonText));
        painter->setPen(Qt::NoPen);
        painter->setRenderHint(QPainter::Antialiasing);
        const int a = scaled(2);
        const int cx = (r.left() + r.right()) / 2;
        const int cy = (r.top() + r.bottom()) / 2;
        painter->drawEllipse(span(cx - a + 1, cy + 1 - a, cx + a, cy + a));
        return;
    }
    // A tick: w columns of short vertical strokes, down for the first half, then up.
    const int w = qMin(scaled(7), r.width());
    const int x0 = r.left() + (r.width() - w) / 2 + 1;
    const int y0 = r.top() + (r.height() - w) / 2;
    const int s = scaled(2);
    int y = y0 + scaled(3);
    QVector<QLine> strokes;
    int x = x0;
    for (int i = 0; i < w / 2; ++i, ++x, ++y)
        strokes << QLine(x, y, x, y + s);
    y -= 2;
    for (int i = w / 2; i < w; ++i, ++x, --y)
        strokes << QLine(x, y, x, y + s);
    // Strokes stay empty only when w is zero or less, that is when the rectangle has no width.
    if (strokes.isEmpty())
        return;
    PainterStateKeeper keeper(painter);
    // The tick's colour follows State_On, not the hover state that the dot uses.
    painter->setPen(palette.color(item->state.testFlag(State_On) ? QPalette::HighlightedText
                                                                 : QPalette::Text));
    painter->drawLines(strokes);
}

void ModernShadow::drawIndicatorRadioButtonPrimitive(const QStyleOption* option, QPainter* painter,
                                                     const QWidget*) const
{
    if (!option || option->rect.isEmpty())
        return;
    const QRect& r = option->rect;
    // Row 0 is the selected picture and row 1 the unselected one; the column comes from
    // pictureColumn as for check boxes.
    const int row = option->state.testFlag(State_On) ? 0 : 1;
    QPixmap picture;
    if (loadStylePixmap(QLatin1String(Picture::radioButton[row][pictureColumn(option->state)]),
                        picture))
        painter->drawPixmap(r.topLeft(), picture);
    if (!option->state.testFlag(State_HasFocus))
        return;
    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // Both ellipses share one ring inset by one pixel. The 3-pixel Window-coloured stroke
    // underneath leaves a halo around the 1.75-pixel focus-coloured stroke drawn over it.
    const QRectF ring(r.left() + 1, r.top() + 1, r.width() - 3, r.height() - 3);
    painter->setPen(focusPen(option->palette.color(QPalette::Window), 3));
    painter->drawEllipse(ring);
    painter->setPen(focusPen(indicatorFocusColor(*option), 1.75));
    painter->drawEllipse(ring);
}

void ModernShadow::drawIndicatorToolBarHandlePrimitive(const QStyleOption* option,
                                                       QPainter* painter, const QWidget*) const
{
    // The handle is a single Midlight line: along the right edge for horizontal bars and along the
    // bottom edge otherwise.
    if (!option || option->version < 1)
        return;
    const QRect& r = option->rect;
    PainterStateKeeper keeper(painter);
    painter->setPen(option->palette.color(QPalette::Midlight));
    if (option->state.testFlag(State_Horizontal))
        painter->drawLine(r.topRight(), r.bottomRight());
    else
        painter->drawLine(r.bottomLeft(), r.bottomRight());
}

void ModernShadow::drawIndicatorToolBarSeparatorPrimitive(const QStyleOption* option,
                                                          QPainter* painter, const QWidget*) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    PainterStateKeeper keeper(painter);
    painter->setPen(paletteColor(extendedPalette(), MenuAndComboboxSplittersColor, QColor()));
    // A horizontal bar gets two vertical lines at its left and right edges. Each stops one pixel
    // below the top and two above the bottom, and the vertical case mirrors this along the top and
    // bottom edges.
    if (option->state.testFlag(State_Horizontal)) {
        painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 2);
        painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 2);
    } else {
        painter->drawLine(r.left() + 1, r.top(), r.right() - 2, r.top());
        painter->drawLine(r.left() + 1, r.bottom(), r.right() - 2, r.bottom());
    }
}

void ModernShadow::drawIndicatorItemViewItemDropPrimitive(const QStyleOption* option,
                                                          QPainter* painter, const QWidget*) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    // A zero-height rectangle becomes a line along its top and a zero-width one a line down its
    // left. With both zero nothing is drawn, and an invalid rectangle draws nothing either.
    const bool flat = r.height() == 0;
    const bool thin = r.width() == 0;
    if (flat && thin)
        return;
    if (flat)
        painter->drawLine(r.topLeft(), r.topRight());
    else if (thin)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    else if (r.isValid())
        painter->drawRect(span(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void ModernShadow::drawPanelItemViewRowPrimitive(const QStyleOption* option, QPainter* painter,
                                                 const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item || item->version < 4)
        return;
    const State state = item->state;
    // The colour group follows the state: Disabled before Active before Inactive.
    const QPalette::ColorGroup group = !state.testFlag(State_Enabled) ? QPalette::Disabled
                                       : state.testFlag(State_Active) ? QPalette::Active
                                                                      : QPalette::Inactive;
    // A selected row is filled with Highlight only when the style hint asks for selected
    // decorations. Otherwise an alternate row, selected or not, gets AlternateBase, and any other
    // row is left unpainted.
    if (state.testFlag(State_Selected)
        && proxy()->styleHint(SH_ItemView_ShowDecorationSelected, option, widget))
        painter->fillRect(item->rect, item->palette.brush(group, QPalette::Highlight));
    else if (item->features.testFlag(QStyleOptionViewItem::Alternate))
        painter->fillRect(item->rect, item->palette.brush(group, QPalette::AlternateBase));
}

} // namespace Bramo::Style
