// Button labels, menus, headers, combo labels, items, shaped frames and splitters.
#include "styles/modern_shadow.h"

#include "styles/antialiasing_keeper.h"
#include "styles/modern_geometry.h"
#include "styles/painter_state.h"
#include "styles/style_drawing.h"
#include "styles/widget_properties.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <QWindow>
#include <qdrawutil.h>

namespace Bramo::Style {

namespace {

// Kept as an int so that it serves as text flags, and wrapped in Qt::Alignment where an alignment
// type is needed.
constexpr int leftCentred = Qt::AlignLeft | Qt::AlignVCenter;

bool isShapedMenu(const QWidget* widget)
{
    // These three shapes give a menu a column sized from maxIconWidth and a tinted square behind
    // checked icons.
    const QString shape = shapeOf(widget);
    return shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton)
        || shape == QLatin1String(Shape::IconMenu);
}

QWindow* windowOf(const QWidget* widget)
{
    // The top-level window's native handle, null for a null widget; QIcon::pixmap uses it to match
    // that window's device pixel ratio.
    return widget ? widget->window()->windowHandle() : nullptr;
}

QColor ownColor(const ModernShadow& style, int role, const QColor& fallback)
{
    return paletteColor(style.extendedPalette(), role, fallback);
}

// The frame fill that a "bramoShape" value asks for; false when the value asks for
// no rounded panel at all.
bool roundedPanelFill(const ModernShadow& style, const QString& shape, const QPalette& palette,
                      QBrush& fill, bool& filled)
{
    // filled starts true, and only RoundedBox clears it, giving an outline-only panel. An unknown
    // shape returns false and leaves fill alone, so the caller falls back to the plain or shaded
    // panel.
    filled = true;
    if (shape == QLatin1String(Shape::RoundedFill))
        fill = palette.midlight();
    else if (shape == QLatin1String(Shape::RoundedFillBack))
        fill = palette.window();
    else if (shape == QLatin1String(Shape::RoundedFillBackBlack))
        fill = ownColor(style, WindowBase, palette.color(QPalette::Window));
    else if (shape == QLatin1String(Shape::RNDBtn))
        fill = ownColor(style, RoundButtonNormalColor, palette.color(QPalette::Window));
    else if (shape == QLatin1String(Shape::RNDBtnSLC))
        fill = ownColor(style, RoundButtonHoveredColor, palette.color(QPalette::Window));
    else if (shape == QLatin1String(Shape::RoundedBox))
        filled = false;
    else
        return false;
    return true;
}

} // namespace

void ModernShadow::drawPushButtonLabelControl(const QStyleOption* option, QPainter* painter,
                                              const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || button->version < 1)
        return;
    const QStyle::State state = button->state;
    const bool enabled = state.testFlag(State_Enabled);
    const bool pushed = state & (State_On | State_Sunken);
    // The text area is raised one pixel by growing it upward.
    QRect textRect = button->rect.adjusted(0, -1, 0, 0);
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (shapeOf(widget) == QLatin1String(Shape::PushWrapText))
        flags |= Qt::TextWordWrap;
    if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    // The shift moves the icon and the text only while the button is on or sunken.
    const QPoint shift(proxy()->pixelMetric(PM_ButtonShiftHorizontal, button, widget),
                       proxy()->pixelMetric(PM_ButtonShiftVertical, button, widget));

    if (button->icon.isNull()) {
        flags |= Qt::AlignHCenter;
    } else {
        const QIcon::Mode mode = !enabled                         ? QIcon::Disabled
                                 : state.testFlag(State_HasFocus) ? QIcon::Active
                                                                  : QIcon::Normal;
        const QPixmap pixmap = button->icon.pixmap(windowOf(widget), button->iconSize, mode,
                                                   state.testFlag(State_On) ? QIcon::On
                                                                            : QIcon::Off);
        // Sizes are taken in device-independent pixels by dividing by the pixmap's device pixel
        // ratio.
        const int pixmapWidth = int(pixmap.width() / pixmap.devicePixelRatio());
        const int pixmapHeight = int(pixmap.height() / pixmap.devicePixelRatio());
        // The icon sits at the start of a centred block made of icon, a 4-pixel gap and the text.
        // In a 100-wide area with a 16-pixel icon and 40-pixel text, the block is 60 wide, the
        // icon covers x 20 to 35 and the text starts at 40.
        int labelWidth = pixmapWidth;
        if (!button->text.isEmpty())
            labelWidth +=
                button->fontMetrics.boundingRect(button->rect, flags, button->text).width() + 4;
        QRect iconRect(textRect.left() + (textRect.width() - labelWidth) / 2,
                       textRect.top() + (textRect.height() - pixmapHeight) / 2, pixmapWidth,
                       pixmapHeight);
        // visualRect mirrors the icon for right-to-left buttons. The text then ends 4 pixels
        // before the icon's left edge and is aligned right.
        iconRect = visualRect(button->direction, textRect, iconRect);
        if (button->direction == Qt::RightToLeft) {
            textRect.setRight(iconRect.left() - 4);
            flags |= Qt::AlignRight;
        } else {
            textRect.setLeft(iconRect.right() + 5);
            flags |= Qt::AlignLeft;
        }
        if (pushed)
            iconRect.translate(shift);
        painter->drawPixmap(iconRect, pixmap);
    }
    if (pushed)
        textRect.translate(shift);
    // A menu button reserves the indicator's width at the trailing end of the text area.
    if (button->features.testFlag(QStyleOptionButton::HasMenu)) {
        const int indicator = proxy()->pixelMetric(PM_MenuButtonIndicator, button, widget);
        if (button->direction == Qt::RightToLeft)
            textRect.setLeft(textRect.left() + indicator);
        else
            textRect.setRight(textRect.right() - indicator);
    }
    const bool highlighted = enabled && (state & (State_MouseOver | State_On | State_Sunken));
    proxy()->drawItemText(painter, textRect, flags, button->palette, enabled, button->text,
                          highlighted ? QPalette::HighlightedText : QPalette::ButtonText);
}

void ModernShadow::drawMenuItemControl(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || item->version < 1)
        return;
    PainterStateKeeper keeper(painter);
    const QPalette& palette = item->palette;
    const QRect& r = item->rect;
    // Every item, separators included, is painted on Window made 3% lighter, unless it is a
    // selected enabled item.
    const QColor background = palette.color(QPalette::Window).lighter(103);

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, background);
        // The margin m is 5 × scale, and gap is the caption's width plus m. At scale 1, with r
        // from 0 to 199 and a 40-pixel caption, the left-to-right line runs from 50 to 196. Right
        // to left, the gap is kept free at the right end instead.
        const qreal m = 5 * scale;
        qreal gap = 0;
        if (!item->text.isEmpty()) {
            const QFont savedFont = painter->font();
            painter->setFont(item->font);
            drawItemText(painter, QRect(QPoint(int(r.left() + m), r.top()),
                                        QPoint(int(r.right() - m), r.bottom())),
                         leftCentred, palette, true, item->text, QPalette::Text);
            painter->setFont(savedFont);
            gap = m + item->fontMetrics.horizontalAdvance(item->text);
        }
        const bool rtl = item->direction == Qt::RightToLeft;
        const int y = (r.top() + r.bottom()) / 2;
        const int from = int(rtl ? r.left() + m : r.left() + m + gap);
        const int to = int(rtl ? r.right() - gap - m + 2 : r.right() - m + 2);
        painter->setPen(ownColor(*this, MenuAndComboboxSplittersColor, QColor()));
        painter->drawLine(from, y, to, y);
        return;
    }

    const bool shaped = isShapedMenu(widget);
    const bool selected = item->state.testFlag(State_Selected);
    const bool enabled = item->state.testFlag(State_Enabled);
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    painter->fillRect(r, selected && enabled
                             ? ownColor(*this, MenuItemHighlight, palette.color(QPalette::Dark))
                             : background);

    const int smallIcon = pixelMetric(PM_SmallIconSize, item, widget);
    // Shaped menus use a square column at least the small icon size, or 4 scaled pixels less than
    // the widest icon if that is larger.
    const int shapedColumn = qMax(item->maxIconWidth - scaled(4), smallIcon);
    // Only a checkable item without an icon gets the check mark. Its box is scaled(12) + 1 wide,
    // placed scaled(2) in and centred vertically, and mirrored for right-to-left menus.
    if (checkable && item->icon.isNull()) {
        const int side = scaled(12) + 1;
        const QRect box(r.left() + scaled(2), int((r.top() + r.bottom()) / 2.0 - 6 * scale), side,
                        side);
        QStyleOptionMenuItem check = *item;
        check.rect = visualRect(item->direction, r, box);
        // Adding MouseOver on the copy is what makes the dot take HighlightedText on a selected
        // enabled item.
        if (selected && enabled)
            check.state |= State_MouseOver;
        drawPrimitive(PE_IndicatorMenuCheckMark, &check, painter, widget);
    } else if (checkable && item->checked && shaped) {
        // A checked icon of an icon menu sits on a tinted square.
        const QColor highlight =
            ownColor(*this, ToolButtonHighlight, palette.color(QPalette::Dark));
        const QColor window = palette.color(QPalette::Window);
        QColor fill = mixColors(window, highlight, 85);
        // On a selected row the tinted square is half transparent over the highlight. The square
        // is mirrored, clipped to the row and shrunk by one scaled pixel on each side.
        fill.setAlphaF(selected ? 0.5 : 1.0);
        const QRect square(r.left(), r.top() + (r.height() - shapedColumn) / 2, shapedColumn,
                           shapedColumn);
        const int inset = scaled(1);
        painter->setPen(mixColors(window, highlight, 40));
        painter->setBrush(fill);
        painter->drawRect(visualRect(item->direction, r, square)
                              .intersected(r)
                              .adjusted(inset, inset, -inset, -inset));
    }

    const int column =
        shaped ? shapedColumn : Geometry::menuCheckColumn(item->maxIconWidth, scale);
    const QRect checkColumn = visualRect(item->direction, r, QRect(r.left(), r.top(), column,
                                                                   r.height()));
    // The icon is drawn at the small icon size and centred in the check column. Its mode is
    // Disabled before Active (for selected items) before Normal, and it uses the On state only for
    // checked checkable items.
    if (!item->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
                                 : selected ? QIcon::Active
                                            : QIcon::Normal;
        const QPixmap pixmap =
            item->icon.pixmap(windowOf(widget), QSize(smallIcon, smallIcon), mode,
                              checkable && item->checked ? QIcon::On : QIcon::Off);
        const int width = int(pixmap.width() / pixmap.devicePixelRatio());
        const int height = int(pixmap.height() / pixmap.devicePixelRatio());
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPixmap(QPoint(checkColumn.center().x() - width / 2,
                                   checkColumn.center().y() - height / 2),
                            pixmap);
    }
    painter->setPen(palette.color(selected && enabled ? QPalette::HighlightedText
                                                      : QPalette::ButtonText));

    if (!item->text.isEmpty()) {
        const int x = r.left() + column + scaled(3);
        const int v = scaled(2);
        // The nested keeper restores the font and pen after the text, including the bold font of a
        // default item.
        PainterStateKeeper saved(painter, true);
        // The text starts scaled(3) past the column. Its right end leaves scaled(15) plus the
        // shortcut column's width, the room the shortcut and the submenu arrow use.
        const QRect textRect(QPoint(x, r.top() + v),
                             QPoint(r.right() + 1 - scaled(15) - item->tabWidth, r.bottom() - v));
        int flags = leftCentred | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        QString text = item->text;
        const int tab = text.indexOf(QLatin1Char('\t'));
        // Everything after the first tab is the shortcut. It is drawn from 4 pixels past the text
        // area to the row's right edge, and the main text is cut at the tab.
        if (tab >= 0) {
            // The shortcut keeps the menu's font; only the item text may turn bold.
            const QRect shortcutRect(QPoint(textRect.right() + 4, r.top() + v),
                                     QPoint(r.right(), r.bottom() - v));
            painter->drawText(visualRect(item->direction, r, shortcutRect), flags,
                              text.mid(tab + 1));
            text.truncate(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(boldWeight);
        painter->setFont(font);
        painter->drawText(visualRect(item->direction, r, textRect), flags, text);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // d is the row height minus 4. For a 24-pixel row d = 20, and the arrow box is 10 × 10,
        // ending 4 pixels before the right edge and starting 7 pixels below the top.
        const int d = (r.bottom() - r.top()) - 3;
        const int top = r.top() + r.height() / 2 - d / 4;
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = visualRect(item->direction, r,
                                QRect(QPoint(r.right() - d / 2 - 3, top),
                                      QPoint(r.right() - 4, top + d / 2 - 1)));
        drawPrimitive(item->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft
                                                         : PE_IndicatorArrowRight,
                      &arrow, painter, widget);
    }
}

void ModernShadow::drawMenuBarItemControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget*) const
{
    if (!option)
        return;
    PainterStateKeeper keeper(painter);
    const QRect& r = option->rect;
    const QPalette& palette = option->palette;
    const bool enabled = option->state.testFlag(State_Enabled);
    // A selected enabled item is a rounded rectangle with radius 4 × scale, one pixel short on the
    // right and bottom; any other item gets the window fill.
    if (option->state.testFlag(State_Selected) && enabled) {
        const AntialiasingKeeper keepAntialiasing(painter);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(palette.color(QPalette::Highlight));
        painter->setBrush(palette.highlight());
        const qreal radius = 4 * scale;
        painter->drawRoundedRect(QRect(r.topLeft(), QPoint(r.right() - 1, r.bottom() - 1)), radius,
                                 radius);
    } else {
        painter->fillRect(r, palette.window());
    }
    // The background is painted even for options that are not menu items; only the text needs the
    // menu item option.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || item->version < 1)
        return;
    painter->setPen(palette.color(QPalette::Text));
    // With NoRole the pen set just before, Text, colours the label. The label is left-centred and
    // inset scaled(5) on both sides.
    proxy()->drawItemText(painter,
                          QRect(QPoint(r.left() + scaled(5), r.top()),
                                QPoint(r.right() - scaled(5), r.bottom())),
                          leftCentred, palette, enabled, item->text, QPalette::NoRole);
}

void ModernShadow::drawHeaderSectionControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header || header->version < 1)
        return;
    PainterStateKeeper keeper(painter);
    const QColor border = ownColor(*this, WindowBorder, QColor());
    const QColor base = ownColor(*this, WindowBase, QColor());
    painter->setBrush(base);
    const QRect& r = header->rect;
    const bool vertical = header->orientation == Qt::Vertical;
    // Horizontal headers with more than one section start one pixel further left; vertical ones
    // start one pixel higher. Both end one pixel short on the right and bottom.
    const int lead = header->position != QStyleOptionHeader::OnlyOneSection && !vertical ? 1 : 0;
    const QRect section(QPoint(r.left() - lead, r.top() - (vertical ? 1 : 0)),
                        QPoint(r.right() - 1, r.bottom() - 1));
    const QLine bottomLine(section.left(), section.bottom() + 1, section.right(),
                           section.bottom() + 1);
    // NoBorders is read from the header itself and noDownBorder from its parent.
    const bool noBorders = hasTrueProperty(widget, Property::NoBorders);
    const bool noDownBorder = widget && hasTrueProperty(widget->parent(), Property::noDownBorder);
    // This branch paints the section in the base colour with a border line under it, and adds a
    // right-edge line when NoBorders is also set. The two border-coloured rectangles below are
    // reached only when NoBorders is true and the parent's noDownBorder is not.
    if (!noBorders || noDownBorder) {
        painter->setPen(base);
        painter->drawRect(section);
        painter->setPen(border);
        painter->drawLine(bottomLine);
        if (noBorders)
            painter->drawLine(r.topRight(), r.bottomRight());
        return;
    }
    painter->setPen(border);
    painter->drawRect(section);
    painter->drawRect(QRect(QPoint(r.left() + (lead ? 0 : 1), r.top() + (vertical ? 0 : 1)),
                            QPoint(r.right() - 2, r.bottom() - 2)));
}

void ModernShadow::drawHeaderLabelControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header || header->version < 1)
        return;
    PainterStateKeeper keeper(painter);
    // The label is centred exactly in the case where the section gets the two-rectangle outline,
    // and left-centred otherwise. It uses the painter's current pen and font.
    const bool centred = hasTrueProperty(widget, Property::NoBorders)
        && !(widget && hasTrueProperty(widget->parent(), Property::noDownBorder));
    painter->drawText(QRectF(header->rect), header->text,
                      QTextOption(centred ? Qt::AlignCenter : Qt::Alignment(leftCentred)));
}

void ModernShadow::drawSplitterControl(const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    if (!option)
        return;
    const QRect& r = option->rect;
    // Hovering an enabled splitter fills its whole handle with Midlight before the grip is drawn.
    if (option->state.testFlag(State_Enabled) && option->state.testFlag(State_MouseOver))
        painter->fillRect(r, option->palette.midlight());
    if (option->state.testFlag(State_Horizontal)) {
        // The grip is 3 pixels across and a third of the handle long, centred. For a handle 10
        // wide and 60 high at (0, 0), the grip is (4, 19, 3, 20).
        const int cx = r.left() + (r.right() - r.left() - 1) / 2;
        const int cy = (r.top() + r.bottom()) / 2 - r.height() / 6;
        drawHandleGrip(painter, option, QRect(cx, cy, 3, r.height() / 3), Qt::Horizontal, widget);
    } else {
        const int cx = (r.left() + r.right()) / 2 - r.width() / 6;
        const int cy = r.top() + (r.bottom() - r.top() - 1) / 2;
        drawHandleGrip(painter, option, QRect(cx, cy, r.width() / 3, 3), Qt::Vertical, widget);
    }
}

void ModernShadow::drawComboBoxLabelControl(const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (!combo || combo->version < 1)
        return;
    PainterStateKeeper keeper(painter);
    const QRect field = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
    QRect edit = field;
    // All label drawing is clipped to the edit field, replacing any clip the painter had.
    painter->setClipRect(edit, Qt::ReplaceClip);
    const bool enabled = combo->state.testFlag(State_Enabled);
    if (!combo->currentIcon.isNull()) {
        const QPixmap pixmap = combo->currentIcon.pixmap(windowOf(widget), combo->iconSize,
                                                         enabled ? QIcon::Normal : QIcon::Disabled);
        // The icon takes its width plus 4 at the leading side, on a Window fill for editable
        // combos. The text area then moves past it and is cut back to the field: a 150-wide field
        // with a 16-pixel icon leaves x 20 to 149.
        const int width = combo->iconSize.width() + 4;
        const QRect iconRect = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                           QSize(width, edit.height()), edit);
        if (combo->editable)
            painter->fillRect(iconRect, combo->palette.window());
        proxy()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        edit.translate(combo->direction == Qt::RightToLeft ? -width : width, 0);
        edit &= field;
    }
    // Editable combos, and areas 8 pixels wide or less, get no text or placeholder.
    if (combo->editable || edit.width() <= 8)
        return;
    if (!combo->currentText.isEmpty()) {
        const bool leftAligned = hasTrueProperty(widget, Property::leftTextAlign);
        // With leftTextAlign the text moves 5 pixels in and is left-aligned; otherwise it moves 1
        // pixel and is centred. It is elided to the moved rectangle's width, and the clip still
        // stops at the field.
        const QRect textRect = edit.translated(leftAligned ? 5 : 1, 0);
        const QFontMetrics metrics = widget ? widget->fontMetrics() : combo->fontMetrics;
        const QString text = metrics.elidedText(combo->currentText, Qt::ElideRight,
                                                textRect.width());
        const Qt::Alignment alignment = visualAlignment(
            combo->direction, leftAligned ? Qt::Alignment(leftCentred) : Qt::AlignCenter);
        proxy()->drawItemText(painter, textRect, int(alignment), combo->palette, enabled, text,
                              QPalette::NoRole);
        return;
    }
    // A combo with no current text shows the widget's PlaceholderText property, if set, in the
    // disabled WindowText colour and centred.
    const QString placeholder =
        widget ? widget->property(Property::PlaceholderText).toString() : QString();
    if (placeholder.isEmpty())
        return;
    painter->setPen(combo->palette.color(QPalette::Disabled, QPalette::WindowText));
    proxy()->drawItemText(painter, edit.translated(1, 0),
                          int(visualAlignment(combo->direction, Qt::AlignCenter)), combo->palette,
                          true, placeholder, QPalette::NoRole);
}

void ModernShadow::drawItemViewItemControl(const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    // Options without an icon or older than version 4 go straight to the common style.
    if (!item || item->version < 4 || item->icon.isNull())
        return QCommonStyle::drawControl(CE_ItemViewItem, option, painter, widget);
    // Selected rows show their icons as they are, not tinted with the highlight.
    QStyleOptionViewItem copy = *item;
    // Each Normal/Off size gets its Normal pixmap registered as the Selected/Off pixmap. An icon
    // that reports no sizes gets none, so it is drawn as before.
    for (const QSize& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
        copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected,
                            QIcon::Off);
    QCommonStyle::drawControl(CE_ItemViewItem, &copy, painter, widget);
}

void ModernShadow::drawShapedFrameControl(const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || frame->version < 3)
        return;
    // Sunken is tested before Raised; with neither flag the frame is plain. The plain colour is
    // always the Active group's Midlight, whatever the state.
    const QFrame::Shadow shadow = frame->state.testFlag(State_Sunken) ? QFrame::Sunken
                                  : frame->state.testFlag(State_Raised) ? QFrame::Raised
                                                                        : QFrame::Plain;
    const bool plain = shadow == QFrame::Plain;
    const bool sunken = shadow == QFrame::Sunken;
    const QPalette& palette = frame->palette;
    const QColor midlight = palette.color(QPalette::Active, QPalette::Midlight);
    const QRect& r = frame->rect;
    int lineWidth = frame->lineWidth;
    int midLineWidth = frame->midLineWidth;
    // Widths are scaled and rounded unless IgnoreScale is set: a line width of 1 at scale 1.5
    // becomes 2.
    if (!hasTrueProperty(widget, Property::IgnoreScale)) {
        lineWidth = qRound(lineWidth * scale);
        midLineWidth = qRound(midLineWidth * scale);
    }

    switch (frame->frameShape) {
    case QFrame::Box:
        if (plain)
            qDrawPlainRect(painter, r, midlight, lineWidth);
        else
            qDrawShadeRect(painter, r, palette, sunken, lineWidth, midLineWidth);
        return;
    case QFrame::Panel: {
        QBrush fill;
        bool filled = false;
        // A known bramoShape gives a rounded panel with corner radius round(6 × scale), filled
        // only when the shape asks for a fill. Other panels fall back to the plain or shaded
        // panel.
        if (roundedPanelFill(*this, shapeOf(widget), palette, fill, filled))
            qDrawStylePanel(painter, r, palette, shadow, lineWidth, qRound(6 * scale),
                            filled ? &fill : nullptr);
        else if (plain)
            qDrawPlainRect(painter, r, midlight, lineWidth);
        else
            qDrawShadePanel(painter, r, palette, sunken, lineWidth);
        return;
    }
    case QFrame::WinPanel:
        if (plain)
            qDrawPlainRect(painter, r, midlight, lineWidth);
        else
            qDrawWinPanel(painter, r, palette, sunken);
        return;
    case QFrame::StyledPanel:
        // A styled panel goes to the widget's own style, which need not be this one, or to the
        // proxy when there is no widget.
        if (widget)
            widget->style()->drawPrimitive(PE_Frame, frame, painter, widget);
        else
            proxy()->drawPrimitive(PE_Frame, frame, painter, nullptr);
        return;
    // Only HLine and VLine continue to the line drawing below; any other shape draws nothing.
    case QFrame::HLine:
    case QFrame::VLine:
        break;
    default:
        return;
    }

    const bool horizontal = frame->frameShape == QFrame::HLine;
    const QPen savedPen = painter->pen();
    // With Crutch the line uses the unscaled width, sits one pixel in from the top or left and
    // runs one pixel past the far end.
    if (hasTrueProperty(widget, Property::Crutch)) {
        painter->setPen(QPen(QBrush(midlight), frame->lineWidth, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
        if (horizontal)
            painter->drawLine(r.left(), r.top() + 1, r.right() + 1, r.top() + 1);
        else
            painter->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom() + 1);
        painter->setPen(savedPen);
        return;
    }
    if (hasTrueProperty(widget, Property::needToHide))
        return;
    QLineF line;
    if (horizontal) {
        // The pen's centre lies half a width below the line's top. For height 10 and width 2: (10
        // - 2) / 2 + 1 = 5, so the line covers top+4 to top+6.
        const qreal y = r.top() + (r.height() - lineWidth) / 2 + lineWidth * 0.5;
        line = QLineF(r.left(), y, r.left() + r.width(), y);
    } else {
        const qreal x = r.left() + (r.width() - lineWidth) / 2 + lineWidth * 0.5;
        line = QLineF(x, r.top(), x, r.top() + r.height());
    }
    if (plain) {
        painter->setPen(QPen(QBrush(midlight), lineWidth, Qt::SolidLine, Qt::SquareCap,
                             Qt::BevelJoin));
        painter->drawLine(line);
        painter->setPen(savedPen);
    } else {
        // The shaded line takes integer endpoints, so half-pixel positions are truncated.
        qDrawShadeLine(painter, int(line.x1()), int(line.y1()), int(line.x2()), int(line.y2()),
                       palette, sunken, lineWidth, midLineWidth);
    }
}

} // namespace Bramo::Style
