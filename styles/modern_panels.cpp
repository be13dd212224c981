// Frames and panels.
#include "styles/modern_shadow.h"

#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/widget_properties.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QWidget>
#include <qdrawutil.h>

namespace Bramo::Style {

namespace {

// The dark grey of line edits that sit on the about box.
const QColor aboutPanelColor(85, 85, 85);

// The four rounded shape names send drawFramePrimitive to the rounded panel; any other value, the
// empty string included, gets a plain rectangle.
bool isRoundedShape(const QString& shape)
{
    return shape == QLatin1String(Shape::RoundedBox) || shape == QLatin1String(Shape::RoundedFill)
           || shape == QLatin1String(Shape::RoundedFillBack)
           || shape == QLatin1String(Shape::RoundedFillBackBlack);
}

// Square caps extend each line half a pen width past its endpoints. The bevel join is the default,
// and rectangle outlines pass MiterJoin to keep their corners sharp.
QPen linePen(const QBrush& brush, qreal width, Qt::PenJoinStyle join = Qt::BevelJoin)
{
    return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, join);
}

// From (x1, y1) to (x2, y2) inclusive, as QRect's two-corner form.
QRect span(int x1, int y1, int x2, int y2)
{
    // Both corners are inside the rectangle, so span(0, 0, 9, 4) is 10 pixels wide and 5 high,
    // with right() equal to 9.
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

const QStyleOptionFrame* frameOption(const QStyleOption* option)
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Older frame options come back as null, so each caller's single null check rejects both wrong
    // option types and versions below 3.
    return frame && frame->version >= 3 ? frame : nullptr;
}

QColor midlight(const QStyleOption* option)
{
    // Always reads the Active group, so disabled and inactive widgets get the same line colour.
    // Callers that use palette.color directly follow the palette's current group instead.
    return option->palette.color(QPalette::Active, QPalette::Midlight);
}

} // namespace

// Rounded shapes go to qDrawStylePanel with a shadow taken from the state and a fill chosen by the
// shape. Every other shape gets a plain Midlight rectangle of the scaled line width.
void ModernShadow::drawFramePrimitive(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const QStyleOptionFrame* frame = frameOption(option);
    // A zero line width or an empty rectangle draws nothing, not even a fill.
    if (!frame || frame->lineWidth < 1 || frame->rect.isEmpty())
        return;
    const QString shape = shapeOf(widget);
    // The line width follows the scale: a lineWidth of 1 at scale 1.5 gives qRound(1.5) = 2
    // pixels.
    const int lw = qRound(frame->lineWidth * scale);
    const QPalette& palette = frame->palette;
    PainterStateKeeper keeper(painter);
    if (!isRoundedShape(shape)) {
        qDrawPlainRect(painter, frame->rect, palette.color(QPalette::Midlight), lw, nullptr);
        return;
    }
    // When both flags are set, Sunken wins over Raised; a state with neither gives a plain panel.
    const QFrame::Shadow shadow = frame->state.testFlag(State_Sunken)   ? QFrame::Sunken
                                  : frame->state.testFlag(State_Raised) ? QFrame::Raised
                                                                        : QFrame::Plain;
    // Each rounded shape except RoundedBox sets this brush below, and RoundedBox passes no fill at
    // all, so the empty default never reaches the panel.
    QBrush fill;
    if (shape == QLatin1String(Shape::RoundedFill))
        fill = palette.brush(QPalette::Midlight);
    else if (shape == QLatin1String(Shape::RoundedFillBack))
        fill = palette.brush(QPalette::Window);
    else if (shape == QLatin1String(Shape::RoundedFillBackBlack))
        fill = paletteColor(extendedPalette(), WindowBase, palette.color(QPalette::Window));
    // The corner radius scales too: 6 at scale 1, 9 at scale 1.5. RoundedBox passes a null fill,
    // so only the outline is drawn.
    qDrawStylePanel(painter, frame->rect, palette, shadow, lw, qRound(6 * scale),
                    shape == QLatin1String(Shape::RoundedBox) ? nullptr : &fill);
}

// Draws nothing, so any primitive routed here is left blank.
void ModernShadow::drawOmittedPrimitive(PrimitiveElement, const QStyleOption*, QPainter*,
                                        const QWidget*) const
{
}

void ModernShadow::drawFrameFocusRectPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    // Only item views get a focus frame from this style; every other widget gets none.
    if (!option || !qobject_cast<const QAbstractItemView*>(widget))
        return;
    // Qt asks for it only where the focus is; its option may not say so.
    QStyleOption focused(*option);
    focused.state |= State_HasFocus;
    // The background colour comes from the option only when it is a focus-rect option. Otherwise
    // an invalid QColor is passed.
    const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    drawFocusFrame(&focused, painter, frame ? frame->backgroundColor : QColor(),
                   option->palette.color(QPalette::Text));
}

void ModernShadow::drawFrameDockWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget*) const
{
    // A null option draws nothing.
    if (!option)
        return;
    const QRect& r = option->rect;
    PainterStateKeeper keeper(painter);
    painter->setPen(midlight(option));
    // The frame is inset one pixel at the top-left and two at the bottom-right. For a rect from 0
    // to 99 the lines fall at 1 and 97.
    painter->drawRect(span(r.left() + 1, r.top() + 1, r.right() - 2, r.bottom() - 2));
}

void ModernShadow::drawFrameGroupBoxPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const QStyleOptionFrame* frame = frameOption(option);
    if (!frame)
        return;
    // polish makes every QGroupBox flat, so under this look the single-line path below is the
    // usual one. Non-flat boxes take the shape-based frame.
    if (!frame->features.testFlag(QStyleOptionFrame::Flat))
        return drawFramePrimitive(option, painter, widget);
    const QRect& r = frame->rect;
    PainterStateKeeper keeper(painter);
    // A lineWidth of 0 gives a zero-width pen, which Qt draws as a one-pixel cosmetic line.
    painter->setPen(linePen(frame->palette.brush(QPalette::Midlight),
                            qRound(frame->lineWidth * scale)));
    // Only the top edge is drawn, along the rect's first row.
    painter->drawLine(r.topLeft(), r.topRight());
}

void ModernShadow::drawFrameLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const QStyleOptionFrame* frame = frameOption(option);
    if (!frame)
        return;
    const QRectF r(frame->rect);
    const bool focused = frame->state.testFlag(State_HasFocus);
    // A focused edit takes the keyboard-focus colour from the extended palette. Otherwise it takes
    // the Active Midlight colour.
    const QColor penColor =
        focused ? paletteColor(extendedPalette(), OnKeyBoardFocusColor, QColor()) : midlight(frame);
    // Edits marked with the About property get a fixed dark-grey fill. All others take the
    // extended palette's normal button colour.
    const QColor brush = hasTrueProperty(widget, Property::About)
                             ? aboutPanelColor
                             : paletteColor(extendedPalette(), ButtonNormalColor, QColor());
    PainterStateKeeper keeper(painter);
    painter->setBrush(brush);
    // Edits flagged qlineEditModernStyle are drawn here even when they also carry NoFrame, since
    // that check comes later.
    if (hasTrueProperty(widget, Property::qlineEditModernStyle)) {
        // Radius 4 at every scale, as the modern line edits were designed.
        const qreal inset = focused ? 1.5 : 0.5;
        const QRectF box = r.adjusted(inset, inset, -inset, -inset);
        // Rects too small for the inset draw nothing.
        if (box.width() <= 0 || box.height() <= 0)
            return;
        const AntialiasingKeeper keepAntialiasing(painter);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(linePen(penColor, focused ? 2 : 1));
        painter->drawRoundedRect(box, 4, 4);
        return;
    }
    // NoFrame skips both outline and fill on this plain path, although the brush is already set.
    if (hasTrueProperty(widget, Property::NoFrame))
        return;
    const qreal w = focused ? 2 : 1;
    // The box is inset by half the pen width so the stroke ends at the rect's edge. With w = 2 on
    // a rect 100 wide, the box runs from 1 to 99 and the stroke covers 0 to 100.
    const QRectF box(r.left() + w / 2, r.top() + w / 2, r.width() - w, r.height() - w);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // Miter joins keep the rectangle's corners square.
    painter->setPen(linePen(penColor, w, Qt::MiterJoin));
    painter->drawRect(box);
}

void ModernShadow::drawFrameMenuPrimitive(PrimitiveElement, const QStyleOption* option,
                                          QPainter* painter, const QWidget*) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    PainterStateKeeper keeper(painter);
    painter->setPen(option->palette.color(QPalette::Midlight));
    painter->setBrush(Qt::NoBrush);
    // Shrinking right and bottom by one keeps the one-pixel outline inside the rect. The colour
    // follows the palette's current group, unlike midlight().
    painter->drawRect(span(r.left(), r.top(), r.right() - 1, r.bottom() - 1));
}

void ModernShadow::drawFrameTabWidgetPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget* widget) const
{
    const auto* pane = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    // Options older than version 2 draw nothing.
    if (!pane || pane->version < 2)
        return;
    const QMargins margins = widget ? widget->contentsMargins() : QMargins();
    // The widget's contents margins are cut off first; with no widget the whole option rect is
    // used.
    const QRect r = pane->rect.marginsRemoved(margins);
    PainterStateKeeper keeper(painter, true);
    const QBrush window = pane->palette.brush(QPalette::Window);
    // The pane is filled with Window before any lines, so every branch below draws on that fill.
    painter->fillRect(r, window);
    painter->setPen(pane->palette.color(QPalette::Midlight));
    painter->setBackground(window);
    painter->setBrush(Qt::NoBrush);

    // The border shapes draw only the edge next to the tab bar. BorderOver also draws the opposite
    // edge.
    const QString shape = shapeOf(widget);
    if (shape == QLatin1String(Shape::BorderNone) || shape == QLatin1String(Shape::BorderOver)
        || shape == QLatin1String(Shape::ScrollOver)) {
        const QLine top(r.topLeft(), r.topRight());
        const QLine bottom(r.bottomLeft(), r.bottomRight());
        const QLine left(r.topLeft(), r.bottomLeft());
        const QLine right(r.topRight(), r.bottomRight());
        QLine nearEdge = top;
        QLine farEdge = bottom;
        // The pane shape picks the edge next to the tabs: South swaps top and bottom, West uses
        // left and right, and East uses right and left. North and any other value keep top as the
        // near edge.
        switch (pane->shape) {
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            nearEdge = bottom;
            farEdge = top;
            break;
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            nearEdge = left;
            farEdge = right;
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            nearEdge = right;
            farEdge = left;
            break;
        default:
            break;
        }
        painter->drawLine(nearEdge);
        if (shape == QLatin1String(Shape::BorderOver))
            painter->drawLine(farEdge);
        return;
    }
    // rawDialogTabs draws the top and bottom lines, rawDialogTabsIns draws only the top one, and
    // all other panes get a full rectangle.
    if (hasTrueProperty(widget, Property::rawDialogTabs)) {
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    } else if (hasTrueProperty(widget, Property::rawDialogTabsIns)) {
        painter->drawLine(r.topLeft(), r.topRight());
    } else {
        // offsetLeftTabBorder moves the left edge one pixel left of the pane. Right and bottom are
        // pulled in by one so the outline stays inside.
        const int left = hasTrueProperty(widget, Property::offsetLeftTabBorder) ? r.left() - 1
                                                                                 : r.left();
        painter->drawRect(span(left, r.top(), r.right() - 1, r.bottom() - 1));
    }
}

void ModernShadow::drawFrameWindowPrimitive(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    if (!option)
        return;
    const bool active = option->state.testFlag(State_Active);
    QPalette palette = option->palette;
    // Inactive windows read all their colours from the Disabled group.
    if (!active)
        palette.setCurrentColorGroup(QPalette::Disabled);
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor window = palette.color(QPalette::Window);
    const QRect& r = option->rect;
    const int l = r.left();
    // The sides start below the title bar height given by the proxy. Nothing is drawn across the
    // top here.
    const int t = r.top() + proxy()->pixelMetric(PM_TitleBarHeight, option, widget);
    const int rt = r.right();
    const int b = r.bottom();

    PainterStateKeeper keeper(painter);
    // The outer edge is the bottom, left and right lines in the highlight colour mixed with black.
    painter->setPen(mixColors(highlight, Qt::black, 50));
    const QLine outer[] = {QLine(l + 1, b, rt - 1, b), QLine(l, t, l, b - 1),
                           QLine(rt, t, rt, b - 1)};
    painter->drawLines(outer, 3);
    // One pixel in from each bottom corner, in the same dark colour, so the corner is filled in
    // along the diagonal.
    const QPoint corners[] = {QPoint(l + 1, b - 1), QPoint(rt - 1, b - 1)};
    painter->drawPoints(corners, 2);
    painter->setPen(mixColors(highlight, window, 55));
    // These four points sit beside the corner pixels in a lighter mix of highlight and window,
    // which softens the bottom corners.
    const QPoint rounding[] = {QPoint(l + 2, b - 1), QPoint(l + 1, b - 2), QPoint(rt - 2, b - 1),
                               QPoint(rt - 1, b - 2)};
    painter->drawPoints(rounding, 4);
    painter->setPen(active ? mixColors(highlight, window, 50) : window.darker(120));
    painter->drawLine(l + 1, t, l + 1, b - 2);
    painter->setPen(active ? mixColors(highlight, window, 57) : window.darker(130));
    // The inner right and bottom lines are one pixel inside the outer ones.
    const QLine inner[] = {QLine(rt - 1, t, rt - 1, b - 2), QLine(l + 1, b - 1, rt - 1, b - 1)};
    painter->drawLines(inner, 2);
}

void ModernShadow::drawFrameTabBarBasePrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget*) const
{
    const auto* base = qstyleoption_cast<const QStyleOptionTabBarBase*>(option);
    if (!base || base->version < 2)
        return;
    // Drawn from tabBarRect, not from the option's rect.
    const QRect& bar = base->tabBarRect;
    PainterStateKeeper keeper(painter);
    painter->setPen(midlight(base));
    // The line sits one row above the bar's bottom.
    painter->drawLine(bar.left(), bar.bottom() - 1, bar.right(), bar.bottom() - 1);
}

void ModernShadow::drawPanelButtonCommandPrimitive(const QStyleOption* option, QPainter* painter,
                                                   const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || button->version < 1 || button->rect.isEmpty())
        return;
    const State state = button->state;
    const ExtendedPalette* colors = extendedPalette();
    // A border of -1 means the Midlight colour is used. This applies to disabled buttons and to
    // enabled buttons in no special state.
    int border = -1;
    int fill = RoundButtonDisabledColor;
    // Hover wins over checked, and checked wins over pressed: a checked button under the mouse
    // gets the hovered colours.
    if (state.testFlag(State_Enabled)) {
        if (state.testFlag(State_MouseOver)) {
            border = ButtonHoveredFrame;
            fill = RoundButtonHoveredColor;
        } else if (state.testFlag(State_On)) {
            border = ButtonCheckedColor;
            fill = RoundButtonCheckedColor;
        } else if (state.testFlag(State_Sunken)) {
            border = ButtonClickedFrame;
            fill = RoundButtonClickedColor;
        } else {
            fill = RoundButtonNormalColor;
        }
    }
    const QColor fillColor = paletteColor(colors, fill, QColor());
    // On the accent fill of a checked button the focus colour would not show:
    // the mark takes the colour of the window's text there.
    const QColor focus = focusMarkColor(paletteColor(colors, OnKeyBoardFocusColor, QColor()), fillColor,
                                        button->palette.color(QPalette::WindowText));
    // Focus gives a 2-pixel mark. Otherwise the border is qRound(scale) wide, so 2 at scale 1.5,
    // or 0 (a cosmetic one-pixel line) below scale 0.5.
    QPen pen = state.testFlag(State_HasFocus)
                   ? linePen(focus, 2)
                   : linePen(border < 0 ? midlight(button) : paletteColor(colors, border, QColor()),
                             qRound(scale));
    if (hasTrueProperty(widget, Property::dash))
        pen.setDashPattern({2, 2});
    const qreal half = pen.widthF() / 2;
    // The half-width inset keeps the whole stroke inside the button's rect.
    const QRectF r = QRectF(button->rect).adjusted(half, half, -half, -half);

    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(fillColor);
    // RectangularPushButton gives square corners. Others are rounded with radius 11 * scale, e.g.
    // 16.5 at scale 1.5.
    if (hasTrueProperty(widget, Property::RectangularPushButton))
        painter->drawRect(r);
    else
        painter->drawRoundedRect(r, 11 * scale, 11 * scale);
}

void ModernShadow::drawPanelLineEditPrimitive(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const QStyleOptionFrame* frame = frameOption(option);
    if (!frame)
        return;
    // The editor of a combo box or a spin box sits on the control's own panel.
    const QObject* parent = widget ? widget->parent() : nullptr;
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
        return;
    const QRect& r = frame->rect;
    const int lw = frame->lineWidth;
    // The inside excludes the line width on each side: a rect from 0 to 99 with lineWidth 2 leaves
    // 2 to 97.
    const QRect inside = span(r.left() + lw, r.top() + lw, r.right() - lw, r.bottom() - lw);
    // A rect too small to have an inside gets no Base fill, but its frame is still drawn.
    if (inside.isValid())
        painter->fillRect(inside, frame->palette.brush(QPalette::Base));
    // Going through proxy() lets a style that wraps this one draw the edit frame. A zero line
    // width draws none.
    if (lw >= 1)
        proxy()->drawPrimitive(PE_FrameLineEdit, option, painter, widget);
}

void ModernShadow::drawPanelStatusBarPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    // The fill skips the top row and uses the application palette, not the option's.
    painter->fillRect(span(r.left(), r.top() + 1, r.right(), r.bottom()),
                      QGuiApplication::palette().brush(QPalette::Window));
    PainterStateKeeper keeper(painter);
    painter->setPen(midlight(option));
    // The separator line lands on the first filled row, leaving the top row unpainted.
    painter->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
}

} // namespace Bramo::Style
