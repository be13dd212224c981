// Tool buttons and their primitives.
#include "styles/modern_shadow.h"

#include "gui/pixmap_loading.h"
#include "gui/ui_scale.h"
#include "styles/antialiasing_keeper.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/style_pictures.h"
#include "styles/tool_button_glow.h"
#include "styles/widget_properties.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace Bramo::Style {

namespace {

// Alignments of shaped tool-button texts.
constexpr int centred = Qt::AlignCenter;
// Used for hovered-glow buttons whose widget has a Preferred vertical size policy, so long labels
// break into lines instead of being centred on one.
constexpr int wrappedLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// A text pixel for the glow is one of more than this alpha.
constexpr int inkAlpha = 20;
// The fixed colours of the scroll-button variants and of the about button's text.
const QColor learnPanelFill(155, 155, 155);
const QColor learnPanelLine(130, 130, 130);
const QColor aboutText(Qt::white);

// An extended-palette colour of the look, or `fallback` when the palette gives none.
QColor lookColor(const ModernShadow& style, int role, const QColor& fallback = QColor())
{
    return paletteColor(style.extendedPalette(), role, fallback);
}

// The widget's own shape, else its parent's.
QString panelShape(const QWidget* widget)
{
    // An empty own shape sends the lookup to the parent widget, so a plain button takes on its
    // container's shape. A null widget skips the parent lookup and returns its own result as is.
    const QString own = shapeOf(widget);
    return own.isEmpty() && widget ? shapeOf(widget->parentWidget()) : own;
}

// The extended colour a tool button's panel is filled with (panel shape `shape`).
int panelFillRole(const QString& shape, bool hovered, bool checked)
{
    // ToolButton and None shapes share one colour for both hover and check. Other shapes give
    // checked priority over hovered, so a checked, hovered button still shows the checked colour.
    if (shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::None))
        return hovered || checked ? ButtonHoveredColor : ButtonNormalColor;
    return checked ? ButtonCheckedColor : hovered ? ToolButtonHighlight : ToolButtonBG;
}

// Only these four shapes are drawn by the look itself; every other shape goes through QCommonStyle
// with adjusted colours.
bool isDrawnShape(const QString& shape)
{
    return shape == QLatin1String(Shape::None) || shape == QLatin1String(Shape::ToolType)
           || shape == QLatin1String(Shape::ToolButton)
           || shape == QLatin1String(Shape::AboutButton);
}

// Wrapping is chosen from the size policy alone, so a vertical policy other than Preferred keeps
// the text on one centred line.
bool wrapsText(const QWidget* widget)
{
    return widget && widget->sizePolicy().verticalPolicy() == QSizePolicy::Preferred;
}

const QStyleOptionToolButton* toolButtonOption(const QStyleOption* option)
{
    // A Qt option of version 0 gives null; if the option is not Qt's type at all, the framework's
    // own tool-button option is tried.
    const auto* plain = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (plain)
        return plain->version >= 1 ? plain : nullptr;
    return qstyleoption_cast<const StyleOptionToolButton*>(option);
}

// The glow's picture for one text, font, size, palette and scale, made once.
QPixmap cachedGlow(const ModernShadow& style, const QStyleOptionToolButton& option, bool wrap)
{
    const QSize size = option.rect.size();
    // The glow radius: 5 pixels at scale 1, 10 at scale 2.
    const int r = qRound(5 * style.styleScale());
    const QColor ink = option.palette.color(QPalette::ButtonText);
    const QColor glow = lookColor(style, ProductModeHoveredColor);
    // The text goes last and unformatted: a '%' in it must not take a number's place.
    const QString key = QStringLiteral("$bramo_glow-%1x%2-%3-%4-%5-%6-")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ink.rgba())
                            .arg(glow.rgba())
                            .arg(style.styleScale())
                            .arg(wrap)
                        + option.font.key() + QLatin1Char('-') + option.text;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage text(size, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    {
        QPainter painter(&text);
        painter.setFont(option.font);
        // The text box loses (r + 1) / 2 pixels at the bottom, matching the trim of the label in
        // drawToolButtonComplexControl. For r = 5 that is 3 pixels. A wrapped label also starts r
        // pixels in from the left.
        QRect box(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1 - (r + 1) / 2));
        if (wrap)
            box.setLeft(r);
        style.drawItemText(&painter, box, wrap ? wrappedLeft : centred, option.palette, true,
                           option.text, QPalette::ButtonText);
    }
    // The glow is made only from the text's alpha mask, so the ink colour in the key only
    // separates cache entries.
    pixmap = QPixmap::fromImage(toolButtonGlow(text, r, glow));
    // A failed insert only means the picture is built again on the next paint.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// A filled triangle of n one-pixel lines whose tip lies d pixels beyond the centre.
void drawScrollArrow(QPainter* painter, const QRect& box, Qt::ArrowType arrow, int d, int n)
{
    // Integer centre of the box; for an even size it lies on the upper or left of the two middle
    // pixels.
    const QPoint centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
    QPoint direction;
    switch (arrow) {
    case Qt::UpArrow:
        direction = QPoint(0, -1);
        break;
    case Qt::DownArrow:
        direction = QPoint(0, 1);
        break;
    case Qt::LeftArrow:
        direction = QPoint(-1, 0);
        break;
    default:
        direction = QPoint(1, 0);
        break;
    }
    // `across` swaps the direction's components, which gives the perpendicular: for UpArrow, (0,
    // -1) becomes (-1, 0).
    const QPoint tip = centre + d * direction;
    const QPoint across(direction.y(), direction.x());
    for (int k = 0; k < n; ++k) {
        const QPoint middle = tip - k * direction;
        // Line k lies k steps back from the tip and spans 2k + 1 pixels. With n = 4 the triangle
        // is 1, 3, 5 and 7 pixels wide, and its base sits 3 pixels behind the tip.
        painter->drawLine(middle - k * across, middle + k * across);
    }
}

} // namespace

QImage toolButtonGlow(const QImage& text, int radius, const QColor& color)
{
    // Reading pixels through QRgb scanlines needs a known 32-bit layout, whatever format the
    // caller passed.
    const QImage source = text.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width();
    const int h = source.height();
    constexpr int none = 1000000;
    const auto inked = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(source.constScanLine(y))[x]) > inkAlpha;
    };
    // Squared distance along each row to the nearest text pixel, within the radius.
    std::vector<int> along(size_t(w) * size_t(h), none);
    for (int y = 0; y < h; ++y) {
        int* row = along.data() + size_t(y) * size_t(w);
        // `last` starts a full sentinel to the left, so pixels before the first ink in a row stay
        // `none` unless the backward pass reaches them.
        for (int x = 0, last = -none; x < w; ++x) {
            if (inked(x, y))
                last = x;
            if (x - last <= radius)
                row[x] = (x - last) * (x - last);
        }
        // The backward pass keeps the smaller of the two distances, so each entry holds the
        // squared distance to the nearest ink in its row, or `none` beyond the radius.
        for (int x = w - 1, next = 2 * none; x >= 0; --x) {
            if (inked(x, y))
                next = x;
            if (next - x <= radius)
                row[x] = qMin(row[x], (next - x) * (next - x));
        }
    }
    // The glow fades out at radius + 1. For radius 5 a pixel counts only if its squared distance
    // is below 36.
    const double reach = double(radius + 1) * (radius + 1);
    QImage glow(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int m = none;
            // Adding dy² to each row's horizontal distance gives the exact squared Euclidean
            // distance to the nearest ink within the radius. The dy range is clipped to the image
            // rows.
            for (int dy = qMax(-radius, -y); dy <= qMin(radius, h - 1 - y); ++dy) {
                const int across = along[size_t(y + dy) * size_t(w) + size_t(x)];
                if (across != none)
                    m = qMin(m, across + dy * dy);
            }
            int alpha = 0;
            // m = 0 is an ink pixel itself, so the glow lies only around the text, never on it.
            if (m > 0 && m < reach) {
                const double q = std::sqrt(m / reach);
                // The alpha peaks halfway out and falls to zero at both ends. With radius 5:
                // distance 3 gives m = 9, q = 0.5, alpha 128; distance 1 gives q ≈ 0.17, rise ≈
                // 0.33, alpha ≈ 14.
                const double rise = 1 - 2 * std::abs(0.5 - q);
                alpha = qRound(rise * rise * 128);
            }
            line[x] = qRgba(color.red(), color.green(), color.blue(), alpha);
        }
    }
    return glow;
}

// Three paths in order: the tab bar's arrow scroll buttons, shapes left to QCommonStyle with
// recoloured palettes, and the look's own shapes, which draw panel, glow, icon, text, menu
// indicator and focus frame in that order.
void ModernShadow::drawToolButtonComplexControl(const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget* widget) const
{
    if (!option)
        return;
    const auto* button = qobject_cast<const QToolButton*>(widget);
    if (button && qobject_cast<const QTabBar*>(button->parentWidget())
        && button->arrowType() != Qt::NoArrow) {
        // The tab bar's scroll arrows.
        PainterStateKeeper keeper(painter);
        const QRect& r = option->rect;
        // Two pixels come off the long side and one off the short side, so the pen's outline stays
        // inside the button.
        const QRect box(r.topLeft(), r.width() >= r.height()
                                         ? QPoint(r.right() - 2, r.bottom() - 1)
                                         : QPoint(r.right() - 1, r.bottom() - 2));
        QColor arrow = lookColor(*this, SliderArrow, option->palette.color(QPalette::BrightText));
        QColor fill = lookColor(*this, ButtonNormalColor);
        // A pressed or checked arrow button lightens by 120 %, an unpressed one by 110 %. Only
        // hover applies the factor.
        const int factor = option->state & (State_Sunken | State_On) ? 120 : 110;
        if (!option->state.testFlag(State_Enabled)) {
            // A disabled arrow is blended toward the fill colour, and the fill stays unchanged.
            arrow = mixColors(arrow, fill, 50);
        } else if (option->state.testFlag(State_MouseOver)) {
            arrow = arrow.lighter(factor);
            fill = fill.lighter(factor);
        }
        painter->setPen(option->palette.color(QPalette::Active, QPalette::Midlight));
        painter->setBrush(fill);
        painter->drawRect(box);
        painter->setPen(arrow);
        drawScrollArrow(painter, box, button->arrowType(), scaled(2), scaled(4));
        return;
    }

    const auto* given = toolButtonOption(option);
    if (!given)
        return;
    // The framework's option seen as Qt's, for Qt's drawing and the geometry.
    QStyleOptionToolButton standard(*given);
    standard.type = QStyleOptionToolButton::Type;
    standard.version = QStyleOptionToolButton::Version;
    const QStyleOptionToolButton* tool = &standard;
    const QString shape = shapeOf(widget);
    if (!isDrawnShape(shape)) {
        // Qt's drawing, with the hover colours of the look.
        QStyleOptionToolButton copy(standard);
        QColor fill;
        if (tool->state.testFlag(State_Enabled)) {
            const QBrush highlighted = tool->palette.brush(QPalette::HighlightedText);
            const bool hovered = tool->state.testFlag(State_MouseOver);
            if (hovered)
                copy.palette.setBrush(QPalette::ButtonText, highlighted);
            // A menu button's arrow colour (Dark) turns highlighted when it sits on a TopBar, or
            // on a ToolBar while hovered.
            const QString parentShape = widget ? shapeOf(widget->parentWidget()) : QString();
            if (tool->features.testFlag(QStyleOptionToolButton::HasMenu)
                && ((parentShape == QLatin1String(Shape::ToolBar) && hovered)
                    || parentShape == QLatin1String(Shape::TopBar)))
                copy.palette.setBrush(QPalette::Dark, highlighted);
            // A checked or hovered panel has a fill of the look's own, made for
            // highlighted text: the label must read on it.
            const bool checked = tool->state.testFlag(State_On);
            if (checked || hovered) {
                fill = lookColor(*this, panelFillRole(panelShape(widget), hovered, checked));
                copy.palette.setColor(
                    QPalette::ButtonText,
                    readableLabelColor(copy.palette.color(QPalette::ButtonText),
                                       highlighted.color(), fill));
            }
        }
        // Drawn from the copy, so the changed colours reach Qt's drawing while `tool` keeps the
        // caller's palette.
        QCommonStyle::drawComplexControl(CC_ToolButton, &copy, painter, widget);
        // `fill` is still an invalid colour here when the panel was neither checked nor hovered.
        if (tool->state.testFlag(State_HasFocus)) {
            PainterStateKeeper keeper(painter);
            painter->setPen(QPen(focusMarkColor(lookColor(*this, OnKeyBoardFocusColor), fill,
                                                tool->palette.color(QPalette::WindowText)),
                                 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter->setBrush(Qt::NoBrush);
            const QRect& r = tool->rect;
            // A 2-pixel pen centred one pixel in keeps the whole focus mark inside the button
            // rectangle.
            painter->drawRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
        }
        return;
    }

    // The look's own tool buttons.
    PainterStateKeeper keeper(painter, true);
    const QRect r = tool->rect;
    const bool enabled = tool->state.testFlag(State_Enabled);
    const bool hovered = tool->state.testFlag(State_MouseOver);
    const bool about = shape == QLatin1String(Shape::AboutButton);
    // An icon counts as present when it can give any size at all for normal, off state. 512 is
    // only the upper bound of the query.
    const bool hasIcon =
        tool->icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off).isValid();
    // ToolType and ToolButton always get a panel; the other drawn shapes get one only when they
    // have neither icon nor text.
    if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton)
        || (!hasIcon && tool->text.isEmpty()))
        proxy()->drawPrimitive(PE_PanelButtonTool, tool, painter, widget);
    else if (widget && widget->autoFillBackground())
        painter->fillRect(r, widget->palette().window());

    const bool glow =
        tool->toolButtonStyle == Qt::ToolButtonTextOnly && shape == QLatin1String(Shape::None);
    // Must match the trim used in cachedGlow so the glow lines up with the label drawn below.
    const int glowRadius = qRound(5 * scale);
    const bool wrap = wrapsText(widget);
    // The glow only shows on an enabled, hovered text-only button of shape None, and it is painted
    // before the label so the text stays on top.
    if (glow && enabled && hovered)
        painter->drawPixmap(r.topLeft(), cachedGlow(*this, *tool, wrap));

    if (tool->toolButtonStyle != Qt::ToolButtonTextOnly && !tool->icon.isNull()) {
        // Pressed while hovered shows Selected; hovered alone shows Active.
        const QIcon::Mode mode = !enabled                                        ? QIcon::Disabled
                                 : hovered && tool->state.testFlag(State_Sunken) ? QIcon::Selected
                                 : hovered                                       ? QIcon::Active
                                                                                 : QIcon::Normal;
        const QIcon::State state = tool->state.testFlag(State_On) ? QIcon::On : QIcon::Off;
        if (hasTrueProperty(widget, Property::LearnPanelScrollButtons)) {
            painter->fillRect(r, learnPanelFill);
            painter->setPen(QPen(learnPanelLine, 1));
            painter->setBrush(Qt::NoBrush);
            // The outline's right and bottom are pulled in one pixel so the 1-pixel pen stays
            // inside `r`.
            painter->drawRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)));
        }
        if (hasTrueProperty(widget, Property::LayoutScrollButtons)) {
            // Rounded only on the outer side of the pair. A line w wide centred
            // half a line in from the edge covers whole pixels.
            const int w = qRound(scale);
            const int radius = qRound(4 * scale);
            // Example: r from x 0 to 20 at scale 1 gives w 1 and d 20. The rounded rect spans 0.5
            // to 19.5. With Property::left the square covers 10.5 to 19.5, which squares the right
            // corners and leaves the left side rounded.
            const int d = r.right() - r.left();
            const qreal half = w / 2.0;
            const QRectF rounded(r.left() + half, r.top() + half, d - w, r.bottom() - r.top() - w);
            const QRectF square =
                hasTrueProperty(widget, Property::left)
                    ? QRectF(r.left() + d / 2 + half, rounded.top(), d - d / 2 - w,
                             rounded.height())
                    : QRectF(r.left() + half, rounded.top(), d / 2 - w, rounded.height());
            QPainterPath outline;
            outline.addRoundedRect(rounded, radius, radius);
            QPainterPath plain;
            plain.addRect(square);
            const AntialiasingKeeper keepAntialiasing(painter);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(tool->palette.color(QPalette::Active, QPalette::Midlight), w));
            painter->setBrush(tool->palette.window());
            // Uniting the rounded outline with the half-width rectangle keeps round corners only
            // on the side away from the pair's other button.
            painter->drawPath(outline.united(plain));
        }
        tool->icon.paint(painter, r, Qt::AlignCenter, mode, state);
    }

    if (tool->toolButtonStyle != Qt::ToolButtonIconOnly && !tool->text.isEmpty()) {
        painter->setFont(tool->font);
        if (!about) {
            QRect box = r;
            // TextUnderIcon puts the label at the bottom; every other style centres it over the
            // icon.
            int flags = tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? int(Qt::AlignBottom)
                                                                             : centred;
            if (glow) {
                // Glow buttons raise the text box by the same amount as the glow picture, so text
                // and glow stay aligned.
                box.setBottom(box.bottom() - (glowRadius + 1) / 2);
                if (wrap) {
                    box.setLeft(box.left() + glowRadius);
                    flags = wrappedLeft;
                }
            }
            drawItemText(painter, box, flags, tool->palette, enabled, tool->text,
                         QPalette::ButtonText);
        } else {
            // The about button's label is always drawn in white, 10 scaled pixels above the bottom
            // edge.
            QPalette white = tool->palette;
            white.setColor(QPalette::ButtonText, aboutText);
            drawItemText(painter, r.adjusted(0, 0, 0, -scaled(10)),
                         Qt::AlignHCenter | Qt::AlignBottom, white, enabled, tool->text,
                         QPalette::ButtonText);
        }
    }

    if (tool->features.testFlag(QStyleOptionToolButton::HasMenu)) {
        State menuState = tool->state;
        // An auto-raise button that is not hovered shows its menu part flat.
        if (menuState.testFlag(State_AutoRaise) && !hovered)
            menuState &= ~State_Raised;
        // A pressed menu part is drawn sunken even when the rest of the button is not.
        if (tool->activeSubControls.testFlag(SC_ToolButtonMenu))
            menuState |= State_Sunken;
        if (tool->subControls.testFlag(SC_ToolButtonMenu)) {
            QStyleOption menu(0);
            menu.palette = tool->palette;
            menu.state = menuState;
            menu.rect = proxy()->subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, widget);
            // The menu part gets a panel only when it is sunken, checked or raised; otherwise only
            // the arrow is drawn.
            if (menuState & (State_Sunken | State_On | State_Raised))
                proxy()->drawPrimitive(PE_PanelButtonTool, &menu, painter, widget);
            // The arrow box is pulled in by one pixel at the top, left and bottom.
            menu.rect.adjust(1, 1, 0, -1);
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
        } else if (shape != QLatin1String(Shape::None)) {
            const int m = proxy()->pixelMetric(PM_MenuButtonIndicator, tool, widget);
            const int g = scaled(6);
            QStyleOptionToolButton arrow(*tool);
            // Without a separate menu part, a small arrow sits in the bottom-right corner. With
            // indicator metric m and g = scaled(6), its box is m − g pixels on each side.
            arrow.rect =
                QRect(QPoint(r.right() + g - m + 1, r.bottom() + g - m + 1), r.bottomRight());
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
        }
    }
    // Every look-drawn tool button ends with the focus frame, drawn after all its content.
    drawFocusFrame(tool, painter);
}

// Shapes ToolButton and None get a bordered flat panel. Other shapes get a highlighted rounded or
// rectangular panel when hovered or checked, a plain rounded fill otherwise (unless NoBG is set),
// and then a Midlight frame line.
void ModernShadow::drawPanelButtonToolPrimitive(const QStyleOption* option, QPainter* painter,
                                                const QWidget* widget) const
{
    if (!option)
        return;
    PainterStateKeeper keeper(painter);
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    const QString shape = panelShape(widget);
    const QRect& r = option->rect;
    const bool enabled = option->state.testFlag(State_Enabled);
    const bool hovered = enabled && option->state.testFlag(State_MouseOver);
    const bool checked = option->state.testFlag(State_On);
    // Shape comes from the widget or its parent, so buttons inside a shaped container take this
    // flat path.
    if (shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::None)) {
        painter->setPen(lookColor(*this, TooLButtonBorder));
        painter->setBrush(lookColor(*this, panelFillRole(shape, hovered, checked)));
        painter->drawRect(
            QRect(r.topLeft(), QPoint(r.right() - scaled(1), r.bottom() - scaled(1))));
        return;
    }

    // RectangularPushButton replaces the 4-pixel rounded corners with square ones.
    const bool rectangular = hasTrueProperty(widget, Property::RectangularPushButton);
    const int inset = scaled(1);
    const QRect shrunk = r.adjusted(inset, inset, -inset, -inset);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(r), 4, 4);
    if (hovered || checked) {
        const QColor highlight = lookColor(*this, ToolButtonHighlight);
        const QColor edge =
            lookColor(*this, TooLButtonBorder, option->palette.color(QPalette::Dark));
        const QColor checkedFill = lookColor(*this, ButtonCheckedColor);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(edge);
        painter->setBrush(lookColor(*this, panelFillRole(shape, hovered, checked)));
        // A checked button gets its checked fill and frame first. The highlight steps after it
        // paint over that same area.
        if (checked) {
            if (rectangular) {
                painter->fillRect(r, checkedFill);
                painter->drawRect(r);
                painter->drawRect(shrunk);
            } else {
                painter->fillPath(rounded, highlight);
                painter->drawPath(rounded);
                painter->drawRoundedRect(r, 4, 4);
            }
        }
        if (rectangular) {
            painter->fillRect(shrunk, highlight);
            painter->drawRect(shrunk);
        } else {
            painter->fillPath(rounded, highlight);
            painter->drawPath(rounded);
        }
    } else if (!hasTrueProperty(widget, Property::NoBG)) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(lookColor(*this, panelFillRole(shape, false, false)));
        painter->drawRoundedRect(r, 4, 4);
    }
    // Restores the caller's antialiasing before the frame line, so the line is drawn crisp when
    // the caller had it off.
    painter->setRenderHint(QPainter::Antialiasing, antialiased);

    // Only unchecked, non-auto-raise buttons outside tool types and tool bars get the frame line.
    if (shape != QLatin1String(Shape::ToolType) && shape != QLatin1String(Shape::ToolBar)
        && !checked && !option->state.testFlag(State_AutoRaise)) {
        const QColor midlight = option->palette.color(
            enabled ? QPalette::Active : QPalette::Disabled, QPalette::Midlight);
        const int f = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
        if (f / 2 > 0)
            painter->setPen(QPen(midlight, f / 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            painter->setPen(midlight);
        painter->setBrush(Qt::NoBrush);
        // Example: frame width 4 gives a 2-pixel pen, a top-left inset of 1 and a bottom-right
        // inset of 1. Frame width 1 gives a cosmetic pen and no inset.
        const int far = (f / 2 + 1) / 2;
        painter->drawRect(QRect(QPoint(r.left() + f / 4, r.top() + f / 4),
                                QPoint(r.right() - far, r.bottom() - far)));
    }
}

// The drop-down indicator is drawn as a full tool-button panel, the same as PE_PanelButtonTool.
void ModernShadow::drawIndicatorButtonDropDownPrimitive(const QStyleOption* option,
                                                        QPainter* painter,
                                                        const QWidget* widget) const
{
    drawPanelButtonToolPrimitive(option, painter, widget);
}

void ModernShadow::drawToolButtonOutlinePrimitive(const QStyleOption* option, QPainter* painter,
                                                  const QWidget*) const
{
    const auto* tool = toolButtonOption(option);
    if (!tool)
        return;
    PainterStateKeeper keeper(painter);
    const AntialiasingKeeper keepAntialiasing(painter);
    // Half of the rounded scale: at scale 1 the 1-pixel pen is centred 0.5 pixels in and covers
    // whole pixels.
    const qreal inset = qRound(scale) / 2.0;
    const qreal radius = 4 * scale;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(tool->palette.color(QPalette::Active, QPalette::Midlight), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(tool->rect).adjusted(inset, inset, -inset, -inset), radius,
                             radius);
}

void ModernShadow::drawToolButtonFillPrimitive(const QStyleOption* option, QPainter* painter,
                                               const QWidget*) const
{
    const auto* tool = toolButtonOption(option);
    if (!tool)
        return;
    const AntialiasingKeeper keepAntialiasing(painter);
    const QRect& r = tool->rect;
    QPainterPath path;
    // The fill sits one pixel inside the rect, so an outline drawn over the same rect does not
    // hide it.
    path.addRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2), 4 * scale,
                        4 * scale);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, tool->palette.base());
}

void ModernShadow::drawToolButtonMenuArrowPrimitive(const QStyleOption* option, QPainter* painter,
                                                    const QWidget*) const
{
    const auto* tool = qstyleoption_cast<const StyleOptionToolButton*>(option);
    if (!tool)
        return;
    const AntialiasingKeeper keepAntialiasing(painter);
    const bool enabled = tool->state.testFlag(State_Enabled);
    // Hover, press or check all use the active arrow picture.
    const bool active = tool->state & (State_MouseOver | State_Sunken | State_On);
    const QRect q = tool->menuArrowArea.boundingRect();
    const double s = currentScale();
    painter->setRenderHint(QPainter::Antialiasing);
    // Picture index 2 for disabled, 0 for active, 1 otherwise. The point is the arrow area's
    // centre moved 5 scaled pixels left and 3 up.
    drawCentredPixmap(painter,
                      iconPath(QLatin1String(Picture::arrowDown[!enabled ? 2
                                                                : active ? 0
                                                                         : 1])),
                      QPointF(q.x() + q.width() * 0.5 - 5 * s, q.y() + q.height() * 0.5 - 3 * s),
                      100);
}

} // namespace Bramo::Style
