// Spin box, combo box, scroll bar and slider.
#include "styles/modern_shadow.h"

#include "gui/pixmap_loading.h"
#include "gui/ui_scale.h"
#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_options.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyleOption>

namespace Bramo::Style {

namespace {

// The look's own extended colour; a missing role is an invalid colour.
QColor lookColor(const ModernShadow& style, int role)
{
    return paletteColor(style.extendedPalette(), role, QColor());
}

QColor activeMidlight(const QPalette& palette)
{
    // Always the Active group, so inactive and disabled controls keep the same outline grey.
    return palette.color(QPalette::Active, QPalette::Midlight);
}

// Hovered, pressed or open, and enabled.
bool isActive(QStyle::State state)
{
    // State_On counts too, so a control in the On state stays highlighted without hover; a
    // disabled control is never active.
    return state.testFlag(QStyle::State_Enabled)
           && (state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On));
}

// The drop-down arrow picture: active, enabled or disabled.
QString arrowDownPicture(bool enabled, bool active)
{
    // Index 0 is the active picture, 1 the plain enabled one and 2 the disabled one; disabled wins
    // over active.
    return iconPath(QLatin1String(Picture::arrowDown[!enabled ? 2 : active ? 0 : 1]));
}

// The inner shadow of a spin box is lighter in the lighter looks; the name is
// the application style's, whichever look draws.
double spinBoxShadowStrength()
{
    // Without a QApplication there is no application style to read, so the default strength
    // applies; any other style name also gets 0.2.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0.2;
    const QString name = QApplication::style()->objectName();
    if (name == QLatin1String("ModernLightShadow"))
        return 0.05;
    if (name == QLatin1String("ModernMidShadow"))
        return 0.1;
    return 0.2;
}

// Darkest along the top-right corner, fading towards the centre of the box.
QRadialGradient spinBoxShadow(const QRectF& r, double strength)
{
    // The centre sits one pixel beyond the top-right corner with the box width as radius, and a is
    // where fading starts: half the shorter side as a fraction of the width. For a 100 by 24 box a
    // = 0.12, so full strength reaches 0.12, 90% at 0.296, 10% at 0.824 and nothing at the rim.
    QRadialGradient gradient(r.x() + r.width() + 1, r.y() + 1, r.width());
    const qreal a = qMax<qreal>(0, qMin(r.width(), r.height())) * 0.5 / r.width();
    const auto black = [](double alpha) {
        QColor color(Qt::black);
        color.setAlphaF(alpha);
        return color;
    };
    gradient.setColorAt(0, black(strength));
    gradient.setColorAt(a, black(strength));
    gradient.setColorAt(a + 0.2 * (1 - a), black(0.9 * strength));
    gradient.setColorAt(a + 0.8 * (1 - a), black(0.1 * strength));
    gradient.setColorAt(1, black(0));
    return gradient;
}

// The two parts of a slider groove, split at the handle's middle: left and
// right, or top and bottom.
std::pair<QRect, QRect> splitGroove(const QRect& groove, const QRect& handle,
                                    Qt::Orientation orientation)
{
    if (orientation == Qt::Horizontal) {
        // The split is clamped to one past the groove's end, so a handle beyond either end leaves
        // an empty part that the caller skips. Example: groove 0..99 and a handle at 40 with width
        // 10 give m = 45, parts 0..44 and 45..99.
        const int m = qBound(groove.left(), handle.left() + handle.width() / 2, groove.right() + 1);
        return {QRect(QPoint(groove.left(), groove.top()), QPoint(m - 1, groove.bottom())),
                QRect(QPoint(m, groove.top()), groove.bottomRight())};
    }
    const int m = qBound(groove.top(), handle.top() + handle.height() / 2, groove.bottom() + 1);
    return {QRect(groove.topLeft(), QPoint(groove.right(), m - 1)),
            QRect(QPoint(groove.left(), m), groove.bottomRight())};
}

} // namespace

void ModernShadow::drawSpinBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                             const QWidget* widget) const
{
    const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
    // Anything other than a spin-box option of version 1 or later draws nothing.
    if (!spin || spin->version < 1)
        return;
    // Both keepers restore the caller's painter state when the method returns, so the pens,
    // brushes and hints set below do not leak.
    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    const bool enabled = spin->state.testFlag(State_Enabled);
    const bool active = isActive(spin->state);
    const bool focus = spin->state.testFlag(State_HasFocus);
    const bool box = hasTrueProperty(widget, Property::boxBorder);
    const QBrush fill(lookColor(*this, active ? ComboboxHoveredColor : ComboboxNormalColor));
    const QColor penColor =
        focus || active ? lookColor(*this, OnKeyBoardFocusColor) : activeMidlight(spin->palette);
    // Focus widens the pen to 2 pixels, a boxBorder widget gets a 1-pixel square frame, and
    // otherwise the pen follows the scale, e.g. 2 at scale 1.5.
    const int pw = focus ? 2 : box ? 1 : qRound(scale);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(penColor, pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(fill);
    const qreal half = pw / 2.0;
    // Insetting by half the pen width keeps the whole stroke inside spin->rect: with a 2-pixel pen
    // a rect 0,0 to 100,24 becomes 1,1 to 99,23.
    const QRectF r = QRectF(spin->rect).adjusted(half, half, -half, -half);
    const qreal radius = 4 * scale;
    if (box) {
        painter->drawRect(r);
    } else {
        painter->drawRoundedRect(r, radius, radius);
        // A hovered or pressed box draws no shadow; strength 0 skips the shading below.
        const double strength = active ? 0 : spinBoxShadowStrength();
        // A box too narrow for its pen has no inside to shade.
        if (strength != 0 && r.width() > 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(spinBoxShadow(r, strength));
            painter->drawRoundedRect(r, radius, radius);
            // After the dark gradient fills the whole rounded box, the background covers it again
            // from two pixels lower and two narrower, so the shadow shows only as a band along the
            // top and right edges.
            painter->setBrush(lookColor(*this, SpinBoxBackgroundColor));
            painter->drawRoundedRect(
                QRectF(r.x() + half, r.y() + half + 2, r.width() - pw - 2, r.height() - pw - 2),
                radius, radius);
        }
    }
    if (hasTrueProperty(widget, Property::SpinBoxDownArrow)) {
        const QRect d = proxy()->subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, widget);
        // The arrow goes 6 scaled pixels left of and one scaled pixel below the down button's
        // centre; integer division truncates that centre first.
        const QPointF centre((d.left() + d.right()) / 2 - 6 * scale,
                             (d.top() + d.bottom()) / 2 + scale);
        drawCentredPixmap(painter, arrowDownPicture(enabled, active), centre, 100);
    }
}

void ModernShadow::drawComboBoxComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (!combo || combo->version < 1)
        return;
    PainterStateKeeper keeper(painter);
    // The caller's antialiasing is read here and set back once the frame is drawn, so the arrow
    // picture is drawn with the caller's hint.
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const bool enabled = combo->state.testFlag(State_Enabled);
    const bool active = isActive(combo->state);
    const bool editable = enabled && combo->editable;
    const int brushRole = active                                ? ComboboxHoveredColor
                          : combo->state.testFlag(State_Sunken) ? ComboboxClickedColor
                                                                : ComboboxNormalColor;
    const QRect frame = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxFrame, widget);
    const bool focus = combo->state.testFlag(State_HasFocus);
    // Focus in the focus colour, as a spin box has it: a wider grey line alone
    // did not show, and none at all at scale 2.
    const QColor penColor =
        focus || active ? lookColor(*this, OnKeyBoardFocusColor) : activeMidlight(combo->palette);
    // Unlike the spin box there is no box-border case: the unfocused width follows the scale.
    const int pw = focus ? 2 : qRound(scale);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(penColor, pw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(lookColor(*this, brushRole));
    const qreal half = pw / 2.0;
    const qreal radius = 4 * scale;
    painter->drawRoundedRect(QRectF(frame).adjusted(half, half, -half, -half), radius, radius);
    painter->setRenderHint(QPainter::Antialiasing, antialiased);

    const QRect arrow = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    // As in the spin box, the arrow's centre is moved left 4 and down 1 scaled pixels from the
    // arrow sub-control's middle.
    const QPointF centre(arrow.x() + arrow.width() * 0.5 - 4 * scale,
                         arrow.y() + arrow.height() * 0.5 + scale);
    // An editable box keeps the plain arrow while hovered or open; a disabled one gets the
    // disabled arrow.
    drawCentredPixmap(painter, arrowDownPicture(enabled, active && !editable), centre, 100);
}

void ModernShadow::drawScrollBarComplexControl(const QStyleOptionComplex* option, QPainter* painter,
                                               const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar || bar->version < 1)
        return;
    {
        // The frame is drawn in its own scope so the keeper restores the painter before the slider
        // is drawn.
        PainterStateKeeper keeper(painter);
        const QRect& r = bar->rect;
        painter->setPen(QPen(activeMidlight(bar->palette), 1));
        painter->setBrush(bar->palette.base());
        // The whole rect is filled with Base first; the pen lines then go over its edges, each
        // border skipped when the widget carries the matching property.
        painter->fillRect(r, bar->palette.base());
        const auto has = [widget](const char* name) { return hasTrueProperty(widget, name); };
        const bool endLines = has(Property::drawScrollEndLines);
        if (bar->orientation == Qt::Horizontal) {
            painter->drawLine(r.topLeft(), r.topRight());
            if (!has(Property::noDownBorder))
                painter->drawLine(r.bottomLeft(), r.bottomRight());
            if (endLines) {
                painter->drawLine(r.topLeft(), r.bottomLeft());
                painter->drawLine(r.topRight(), r.bottomRight());
            }
        } else {
            if (!has(Property::noScrollLeftBorder))
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (!has(Property::noScrollRightBorder))
                painter->drawLine(r.topRight(), r.bottomRight());
            if (endLines) {
                painter->drawLine(r.topLeft(), r.topRight());
                painter->drawLine(r.bottomLeft(), r.bottomRight());
            }
            // OnlyEndBorder adds the bottom line of a vertical bar even without
            // drawScrollEndLines.
            if (has(Property::OnlyEndBorder))
                painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        // LineDockScrollBar draws an extra line one pixel above the bottom edge in either
        // orientation.
        if (has(Property::LineDockScrollBar))
            painter->drawLine(QPoint(r.left(), r.bottom() - 1), QPoint(r.right(), r.bottom() - 1));
    }

    // The copy gets the current option version, and its state is adjusted below without touching
    // the caller's option.
    QStyleOptionSlider slider(*bar);
    slider.version = QStyleOptionSlider::Version;
    // Nothing to scroll: the slider shows as disabled.
    if (slider.minimum == slider.maximum)
        slider.state &= ~State_Enabled;
    if (!bar->subControls.testFlag(SC_ScrollBarSlider))
        return;
    // The copy's rect becomes the handle's, so CE_ScrollBarSlider draws only the handle; an
    // invalid rect means there is nothing to draw.
    slider.rect = proxy()->subControlRect(CC_ScrollBar, &slider, SC_ScrollBarSlider, widget);
    if (!slider.rect.isValid())
        return;
    // Hover and press are dropped unless the handle itself is the active sub-control, so pointing
    // at another part of the bar does not light the handle.
    if (!bar->activeSubControls.testFlag(SC_ScrollBarSlider))
        slider.state &= ~(State_MouseOver | State_Sunken);
    proxy()->drawControl(CE_ScrollBarSlider, &slider, painter, widget);
}

void ModernShadow::drawSliderComplexControl(const QStyleOptionComplex* option,
                                            const QBrush& grooveBrush, QPainter* painter,
                                            const QWidget* widget) const
{
    const auto* given = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!given || given->version < 1)
        return;
    const QStyleOptionSlider& slider = *given;
    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    const QRect g = proxy()->subControlRect(CC_Slider, &slider, SC_SliderGroove, widget);
    QBrush first(lookColor(*this, SliderLeftColor));
    QBrush second(lookColor(*this, SliderRightColor));
    // A transparent grooveBrush selects the look's two colours for the parts before and after the
    // handle; any other brush paints both parts alike.
    if (grooveBrush != QBrush(Qt::transparent))
        first = second = grooveBrush;
    const QColor outline = activeMidlight(slider.palette);

    // The metric is already scaled: the scale enters once.
    const int t = proxy()->pixelMetric(PixelMetric(PM_SliderGrooveThickness), &slider, widget);
    // c centres the groove across the slider's thickness: thickness 20 and groove 4 give c = 8, so
    // a horizontal groove starts 8 pixels below g.top() and is 4 high.
    const int c = (proxy()->pixelMetric(PM_SliderThickness, &slider, widget) - t) / 2;
    const bool horizontal = slider.orientation == Qt::Horizontal;
    const QRect groove = horizontal ? QRect(g.left(), g.top() + c, g.width(), t)
                                    : QRect(g.left() + c, g.top(), t, g.height());
    const QRect handle = proxy()->subControlRect(CC_Slider, &slider, SC_SliderHandle, widget);
    painter->setRenderHint(QPainter::Antialiasing);
    // The corner radius is 3 pixels at the current scale, rounded: 5 at scale 1.5.
    const qreal r = qRound(3 * currentScale());
    const auto [firstPart, secondPart] = splitGroove(groove, handle, slider.orientation);
    // Each non-empty part gets its outline first and its fill afterwards, so the brush is painted
    // over the outline.
    for (const auto& [part, brush] : {std::pair(firstPart, first), std::pair(secondPart, second)}) {
        if (part.isEmpty())
            continue;
        QPainterPath path;
        path.addRoundedRect(QRectF(part), r, r);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(part, r, r);
        painter->fillPath(path, brush);
    }

    const bool enabled = slider.state.testFlag(State_Enabled);
    painter->setBrush(lookColor(*this, enabled ? SliderHandleColor : SliderDisableHandleColor));
    painter->setPen(
        lookColor(*this, enabled ? SliderHandleFrameColor : SliderDisableHandleFrameColor));
    // The half-pixel inset keeps the handle's antialiased frame inside the handle rect.
    painter->drawEllipse(
        QRectF(handle.left() + 0.5, handle.top() + 0.5, handle.width() - 1, handle.height() - 1));
}

} // namespace Bramo::Style
