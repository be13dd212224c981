// The look's geometry: content sizes, sub-element and sub-control rectangles,
// hit tests and the tab layout. Whatever it does not answer goes to Qt's common style.
#include "styles/modern_geometry.h"

#include "styles/modern_shadow.h"
#include "styles/slider_option_view.h"
#include "styles/style_options.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Bramo::Style {

namespace {

// ---- The numbers, in 96-dpi pixels ----

constexpr int buttonTextMargin = 10;
constexpr int buttonTightTextMargin = 2;
constexpr int buttonSideMargin = 12;
constexpr int buttonTightSideMargin = 1;
constexpr int buttonMinimumWidth = 76;
constexpr int buttonHeight = 24;
// Upper bound passed to QIcon::actualSize when a tool button is sized from its icon.
constexpr int toolButtonIconLimit = 512;
constexpr int comboBoxDesignHeight = 22;
constexpr int twinComboExtraWidth = 20;
constexpr int splitterMinimumWidth = 3;
constexpr int progressBarThickness = 18;
constexpr int separatorHeight = 3;
constexpr int menuItemVPadding = 6;
constexpr int menuIconVMargin = 2;
constexpr int menuShortcutGap = 12;
constexpr int menuCheckColumnWidth = 14;
constexpr int iconMenuColumnTrim = 4;
constexpr int menuTextPadding = 6;
constexpr int menuBarItemHPadding = 12;
constexpr int menuBarItemVPadding = 6;
constexpr int tabMaximumWidth = 200;
constexpr int spinBoxHeight = 22;
constexpr int sizeGripTrim = 5;
constexpr int headerHeight = 16;
constexpr int headerBorderRows = 2;
constexpr int headerLabelInset = 3;
constexpr int headerNoBorderLift = 4;
constexpr int groupBoxTitleDrop = 2;
constexpr int tabButtonMargin = 4;
constexpr int tabIconGap = 4;
constexpr int tabTextMinimumMargin = 2;
constexpr int spinButtonWidth = 16;
constexpr int spinFieldLeftGap = 6;
constexpr int comboArrowWidth = 16;
constexpr int groupBoxTitleInset = 7;

// SE_CustomBase + 1 .. + 10; raw() marks a value that is not scaled.
struct FixedRect
{
    int x, y, width, height;
};
// Encodes a value as negative so that fixedValue passes it through unscaled: raw(25) is -26, which
// fixedValue turns back into 25, and raw(0) is -1, which gives 0.
constexpr int raw(int value)
{
    return -value - 1;
}
// Entry n - 1 answers element SE_CustomBase + n, so the order of entries is the element numbering
// and inserting one shifts every later element.
constexpr FixedRect customSubElements[] = {
    {2, 3, 39, 39},
    {21, 23, 38, 38},
    {1, 48, 9, 9},
    {7, 53, 8, 8},
    {42, 1, raw(25), raw(22)},
    {2, 2, 19, 19},
    {16, 16, 18, 18},
    {1, 24, 7, 7},
    {5, 28, 6, 6},
    {23, raw(0), raw(14), raw(14)},
};

using Geometry::isSouthTab;
using Geometry::isVerticalTab;

// Negative values undo raw() and skip scaling; zero and positive values go through the shared
// scaled() helper with the given factor.
int fixedValue(int value, double scale)
{
    return value < 0 ? -value - 1 : Bramo::Style::scaled(value, scale);
}

} // namespace

namespace Geometry {

// The grip picture has sizeGripTrim rows more than the grip takes and its width is kept, e.g. a
// 16x21 picture gives 16x16.
QSize sizeGripSize(const QSize& picture)
{
    return QSize(picture.width(), picture.height() - sizeGripTrim);
}

// The check column is at least the scaled design width and widens to fit the widest icon in the
// menu.
int menuCheckColumn(int maxIconWidth, double scale)
{
    return std::max(scaled(menuCheckColumnWidth, scale), maxIconWidth);
}

// Width is the contents plus an optional text margin and a margin on each side; tight narrows both
// sides, tightLeft or tightRight only one. E.g. contents 40 with text at scale 1: 40 + 10 + 12 +
// 12 = 74, which is raised to the 76 minimum.
QSize pushButtonSize(int contentsWidth, bool textMargin, bool tight, bool tightLeft,
                     bool tightRight, double scale)
{
    int width = contentsWidth;
    // The text margin is scaled by truncating the sum, not through scaled().
    if (textMargin)
        width = int(contentsWidth + (tight ? buttonTightTextMargin : buttonTextMargin) * scale);
    width += scaled(tightLeft || tight ? buttonTightSideMargin : buttonSideMargin, scale);
    width += scaled(tightRight || tight ? buttonTightSideMargin : buttonSideMargin, scale);
    width = std::max(width, scaled(buttonMinimumWidth, scale));
    // Clearing the low bit keeps the height even.
    return QSize(width, scaled(buttonHeight, scale) & ~1);
}

// Setting the low bit keeps the combo height odd, e.g. a scaled height of 22 becomes 23.
int comboBoxHeight(double scale)
{
    return scaled(comboBoxDesignHeight, scale) | 1;
}

// Slider length is proportional to the visible page, length * pageStep / (range + pageStep), never
// below minimumLength nor above the track. E.g. track 200, range 0..100, page 100: 200 * 100 / 200
// = 100. A zero range fills the whole track.
ScrollBarSlider scrollBarSlider(int length, int minimum, int maximum, int pageStep,
                                int position, bool upsideDown, int minimumLength)
{
    ScrollBarSlider slider;
    if (maximum == minimum) {
        slider.length = length;
    } else {
        // 64-bit arithmetic keeps the range, the total and the product with length from
        // overflowing int.
        const std::int64_t range = std::int64_t(maximum) - minimum;
        const std::int64_t total = range + pageStep;
        std::int64_t sliderLength = minimumLength;
        // For ranges of 2^30 or more, or a total that is not positive, the slider keeps the
        // minimum length instead of a proportional one.
        if (range < (std::int64_t(1) << 30) && total > 0)
            sliderLength = std::max<std::int64_t>(minimumLength,
                                                  length * std::int64_t(pageStep) / total);
        slider.length = int(std::min<std::int64_t>(sliderLength, length));
    }
    // The start is the value's position over the free travel, track length minus slider length, so
    // at maximum the slider ends flush with the track.
    slider.start = QStyle::sliderPositionFromValue(minimum, maximum, position,
                                                   length - slider.length, upsideDown);
    return slider;
}

// With downArrowOnly the down button is a square the height of the rect at the right, the edit
// field leaves room for it plus a left gap, and up is not set; otherwise up and down both cover
// the whole rect.
SpinBoxRects spinBoxRects(const QRect& rect, int frameWidth, bool downArrowOnly, double scale)
{
    SpinBoxRects rects;
    rects.frame = rect;
    const int fw = frameWidth;
    if (downArrowOnly) {
        const int button = scaled(spinButtonWidth, scale);
        // The down square sits a button width plus the frame in from the right edge and two pixels
        // above the inner frame line.
        rects.down = QRect(rect.left() + rect.width() - button - fw + 1, rect.top() + fw - 2,
                           rect.height(), rect.height());
        rects.editField = rect.adjusted(fw + spinFieldLeftGap, fw, -(fw + button), -fw);
    } else {
        rects.up = rect;
        rects.down = rect;
        // The edit field starts two pixels above the inner frame line at the top.
        rects.editField = rect.adjusted(fw, fw - 2, -fw, -fw);
    }
    return rects;
}

ComboBoxRects comboBoxRects(const QRect& rect, int frameWidth, double scale)
{
    const int arrow = qRound(comboArrowWidth * scale);
    const int inset = qRound(scale);
    ComboBoxRects rects;
    rects.editField = rect.adjusted(frameWidth, frameWidth, -arrow, -frameWidth);
    rects.arrow = QRect(QPoint(rect.right() - arrow, rect.top() + inset),
                        QPoint(rect.right() - 1, rect.bottom() - inset));
    return rects;
}

// n is 1-based; outside 1..10 the result is a null rect.
QRect customSubElementRect(int n, double scale)
{
    if (n < 1 || n > int(std::size(customSubElements)))
        return QRect();
    const FixedRect& r = customSubElements[n - 1];
    return QRect(fixedValue(r.x, scale), fixedValue(r.y, scale), fixedValue(r.width, scale),
                 fixedValue(r.height, scale));
}

// Places a tab's side button. Unselected tabs get their rect extended by the tab shift at the
// right and bottom, which moves the centring; selected tabs have that extension taken back off
// again.
QRect tabButtonRect(const QRect& tabRect, QTabBar::Shape shape, bool selected, bool leftButton,
                    const QSize& buttonSize, int hMargin, int shiftHorizontal, int shiftVertical,
                    Qt::LayoutDirection direction)
{
    const bool vertical = isVerticalTab(shape);
    int hShift = shiftHorizontal;
    // South tabs shift the other way; vertical tabs turn the shift a quarter-turn by swapping and
    // negating both parts, and west tabs negate the horizontal part once more.
    int vShift = isSouthTab(shape) ? -shiftVertical : shiftVertical;
    if (vertical) {
        std::swap(hShift, vShift);
        hShift = -hShift;
        vShift = -vShift;
    }
    if (shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest)
        hShift = -hShift;
    QRect tr = tabRect.adjusted(0, 0, hShift, vShift);
    if (selected) {
        tr.setBottom(tr.bottom() - vShift);
        tr.setRight(tr.right() - hShift);
    }
    const int w = buttonSize.width();
    const int h = buttonSize.height();
    if (!vertical) {
        // Horizontal tabs centre the button vertically, with qCeil putting the odd pixel above it;
        // hMargin spaces it from the chosen side.
        const int top = tr.top() + qCeil((tr.height() - h) / 2.0);
        const QRect r = leftButton ? QRect(tabRect.left() + hMargin, top, w, h)
                                   : QRect(tabRect.right() - w - hMargin, top, w, h);
        // visualRect swaps left and right for right-to-left layouts.
        return QStyle::visualRect(direction, tabRect, r);
    }
    const bool west = shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
    // On west tabs the left button goes to the bottom end; on the other vertical shapes the right
    // button does.
    const bool nearBottom = west ? leftButton : !leftButton;
    const int left = tr.left() + (tr.width() - w) / 2;
    // The bottom position uses the tab's own height rather than the shifted one, so hMargin is
    // kept from the far end.
    return nearBottom ? QRect(left, tr.top() + tabRect.height() - hMargin - h, w, h)
                      : QRect(left, tr.top() + hMargin, w, h);
}

// Works in horizontal terms: a vertical tab's rect is transposed to the origin, so its results are
// in that rotated frame and are not mirrored, while horizontal results are mirrored for
// right-to-left.
TabRects tabLayout(const TabLayoutInput& input)
{
    const bool vertical = isVerticalTab(input.shape);
    QRect tr = input.rect;
    if (vertical)
        tr.setRect(0, 0, tr.height(), tr.width());
    const int shift = isSouthTab(input.shape) ? -input.shiftVertical : input.shiftVertical;
    const int vPadding = input.vSpace / 2;
    // The text band grows by half the vertical space above and below and moves with the tab shift,
    // which south tabs invert.
    tr.adjust(0, shift - vPadding, 0, vPadding);

    const int buttonMargin = scaled(tabButtonMargin, input.scale);
    // A side without a button keeps one button margin; a side with a button reserves its extent
    // along the tab plus a margin on both sides, e.g. a 16-pixel button at scale 1 needs 16 + 8 =
    // 24.
    const auto sideMargin = [&](const QSize& button) {
        if (button.width() <= 0 || button.height() <= 0)
            return buttonMargin;
        return (vertical ? button.height() : button.width()) + 2 * buttonMargin;
    };
    int leftMargin = sideMargin(input.leftButton);
    const int rightMargin = sideMargin(input.rightButton);
    const auto mirrored = [&](const QRect& r) {
        return vertical ? r : QStyle::visualRect(input.direction, input.rect, r);
    };

    TabRects rects;
    if (input.icon.isValid()) {
        // The icon is centred vertically with one extra pixel downward; it sits just after the
        // left margin when iconAtLeft, otherwise it is centred across the tab.
        const int top = tr.center().y() - input.icon.height() / 2 + 1;
        const int left = input.iconAtLeft ? tr.left() + leftMargin
                                          : tr.left() + (tr.width() - input.icon.width()) / 2;
        rects.icon = mirrored(QRect(QPoint(left, top), input.icon));
        // The text then starts past the icon and the icon gap.
        leftMargin += scaled(tabIconGap, input.scale) + input.icon.width();
    }
    rects.text = mirrored(tr.adjusted(std::max(tabTextMinimumMargin, leftMargin), 0,
                                      -std::max(tabTextMinimumMargin, rightMargin), 0));
    return rects;
}

} // namespace Geometry

// Each query works on the option seen through SliderOptionView; with none, the given size comes
// back unchanged. The common style's size is computed first and most cases adjust it, while
// several cases replace it outright.
QSize ModernShadow::sizeFromContents(ContentsType type, const QStyleOption* given,
                                     const QSize& contentsSize, const QWidget* widget) const
{
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    if (!option)
        return contentsSize;
    QSize size = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    switch (type) {
    case CT_PushButton: {
        const auto* button = qobject_cast<const QPushButton*>(widget);
        const bool tight = hasTrueProperty(widget, Property::NoMargins);
        const QString shape = shapeOf(widget);
        // A text margin applies only to a QPushButton that has text; the PushLeft and PushRight
        // shapes narrow only their own side.
        return Geometry::pushButtonSize(contentsSize.width(), button && !button->text().isEmpty(),
                                        tight, shape == QLatin1String(Shape::PushLeft),
                                        shape == QLatin1String(Shape::PushRight), scale);
    }
    case CT_ToolButton:
        return toolButtonSize(size, widget);
    case CT_ComboBox:
        if (qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // The height is fixed by the design whatever the font; combos flagged as twin get
            // extra width.
            size.setHeight(Geometry::comboBoxHeight(scale));
            if (hasTrueProperty(widget, Property::fixedWidthTwinCombo))
                size.rwidth() += scaled(twinComboExtraWidth);
        }
        return size;
    case CT_Splitter: {
        // The splitter is square and never thinner than three pixels, even if the metric is
        // smaller.
        const int side = std::max(splitterMinimumWidth,
                                  proxy()->pixelMetric(PM_SplitterWidth, option, widget));
        return QSize(side, side);
    }
    case CT_ProgressBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
            // Thickness truncates 18 times the scale plus one, e.g. 28 at scale 1.5, and replaces
            // the height of horizontal bars or the width of vertical ones.
            const int thickness = int(progressBarThickness * scale + 1);
            if (bar->orientation == Qt::Horizontal)
                size.setHeight(thickness);
            else
                size.setWidth(thickness);
        }
        return size;
    case CT_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            return menuItemSize(item, contentsSize, widget);
        return size;
    case CT_MenuBarItem:
        // Padding is added only to an item that is not empty, so empty items stay zero-sized.
        if (size.width() > 0 && size.height() > 0)
            size += QSize(scaled(menuBarItemHPadding), scaled(menuBarItemVPadding));
        return size;
    case CT_TabBarTab:
        // Tabs are capped at the scaled maximum width; narrower tabs keep the common width.
        size.setWidth(std::min(size.width(), scaled(tabMaximumWidth)));
        return size;
    case CT_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // Each side with tick marks adds the tickmark offset to the groove thickness.
            const int offset = proxy()->pixelMetric(PM_SliderTickmarkOffset, option, widget);
            int thickness = proxy()->pixelMetric(PM_SliderThickness, option, widget);
            if (slider->tickPosition & QSlider::TicksAbove)
                thickness += offset;
            if (slider->tickPosition & QSlider::TicksBelow)
                thickness += offset;
            if (slider->orientation == Qt::Horizontal)
                size.setHeight(thickness);
            else
                size.setWidth(thickness);
        }
        return size;
    case CT_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // Scroll bars are sized from metrics alone: the minimum slider length along the bar
            // and the extent across it, one pixel less for each flagged missing border.
            const int length = proxy()->pixelMetric(PM_ScrollBarSliderMin, option, widget);
            int thickness = proxy()->pixelMetric(PM_ScrollBarExtent, option, widget);
            if (bar->orientation == Qt::Horizontal) {
                if (hasTrueProperty(widget, Property::noDownBorder))
                    thickness -= 1;
                return QSize(length, thickness);
            }
            thickness -= int(hasTrueProperty(widget, Property::noScrollLeftBorder))
                + int(hasTrueProperty(widget, Property::noScrollRightBorder));
            return QSize(thickness, length);
        }
        return size;
    case CT_SpinBox:
        if (qstyleoption_cast<const QStyleOptionSpinBox*>(option))
            return QSize(scaled(proxy()->pixelMetric(QStyle::PixelMetric(PM_SpinBoxDefaultWidth),
                                                     option, widget)),
                         scaled(spinBoxHeight));
        return size;
    case CT_SizeGrip: {
        QPixmap grip;
        // The grip picture is loaded on every call; its size, less the trim, is the grip size.
        loadStylePixmap(QLatin1String(Picture::sizeGrip), grip);
        return Geometry::sizeGripSize(grip.size());
    }
    case CT_HeaderSection:
        // Two border rows above and below the text, whatever the font.
        size.setHeight(std::max(scaled(headerHeight),
                                option->fontMetrics.height() + 2 * headerBorderRows));
        // The label is drawn that much further in on each side (SE_HeaderLabel):
        // a section as wide as its text would cut it.
        size.rwidth() += 2 * headerLabelInset;
        return size;
    default:
        return size;
    }
}

// Only tool-like shapes of an actual QAbstractButton get their own size; others keep the common
// size. With an icon the size is what the icon offers up to 512 pixels square, falling back to
// iconSize when that is negative; with neither icon nor text it is iconSize; a text-only button
// keeps the common size.
QSize ModernShadow::toolButtonSize(const QSize& commonSize, const QWidget* widget) const
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const QString shape = shapeOf(widget);
    const bool ownSize = shape == QLatin1String(Shape::None)
        || shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton)
        || shape == QLatin1String(Shape::AboutButton);
    if (!button || !ownSize)
        return commonSize;
    QSize size;
    if (!button->icon().isNull()) {
        size = button->icon().actualSize(QSize(toolButtonIconLimit, toolButtonIconLimit));
        if (size.width() < 0 || size.height() < 0)
            size = button->iconSize();
    } else if (button->text().isEmpty()) {
        size = button->iconSize();
    } else {
        return commonSize;
    }
    const auto* tool = qobject_cast<const QToolButton*>(widget);
    // A split menu button also makes room for its indicator.
    if (tool && tool->popupMode() == QToolButton::MenuButtonPopup)
        size.rwidth() += proxy()->pixelMetric(PM_MenuButtonIndicator, nullptr, widget);
    return size;
}

// Height: separators are 3 pixels, or a line when titled; other items take a text line plus
// padding, grown to fit a small icon with a margin above and below. Width: contents plus shortcut
// gap, bold extra for the default item, submenu arrow, icon or check column, and text padding.
QSize ModernShadow::menuItemSize(const QStyleOptionMenuItem* item, const QSize& contentsSize,
                                 const QWidget* widget) const
{
    const QFontMetrics metrics(item->font);
    int width = contentsSize.width();
    int height;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        height = item->text.isEmpty() ? separatorHeight : metrics.lineSpacing() + 1;
    } else {
        height = metrics.height() + scaled(menuItemVPadding);
        if (!item->icon.isNull()) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, item, widget);
            const int iconHeight = item->icon.actualSize(QSize(extent, extent)).height();
            height = std::max(height, iconHeight + 2 * scaled(menuIconVMargin));
        }
    }
    const QString shape = shapeOf(widget);
    const bool iconMenu = shape == QLatin1String(Shape::ToolType)
        || shape == QLatin1String(Shape::ToolButton) || shape == QLatin1String(Shape::IconMenu);
    // A tab character in the text separates the shortcut, which needs a gap.
    if (item->text.contains(QLatin1Char('\t')))
        width += scaled(menuShortcutGap);
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        // The default item is measured in bold, so the width grows by the difference between the
        // bold and regular advances of its text.
        QFont bold = item->font;
        bold.setWeight(boldWeight);
        width += QFontMetrics(bold).horizontalAdvance(item->text)
            - metrics.horizontalAdvance(item->text);
    }
    // Room for the submenu arrow grows with the item height, e.g. a 22-pixel item adds (22 - 4) /
    // 2 + 8 = 17.
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        width += (height - 4) / 2 + 8;
    // Icon menus size the column from the small icon size or the widest icon less a trim; other
    // menus use the check column.
    if (iconMenu)
        width += std::max(proxy()->pixelMetric(PM_SmallIconSize, item, widget),
                          item->maxIconWidth - scaled(iconMenuColumnTrim));
    else
        width += Geometry::menuCheckColumn(item->maxIconWidth, scale);
    if (!item->text.isEmpty())
        width += scaled(menuTextPadding);
    return QSize(width, height);
}

// Custom elements above SE_CustomBase up to SE_CustomLast are answered from the fixed table, only
// for complex options, and mirrored by direction. Anything not answered below falls back to the
// common style.
QRect ModernShadow::subElementRect(SubElement element, const QStyleOption* given,
                                   const QWidget* widget) const
{
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    if (!option)
        return QRect();
    const uint n = uint(element) - uint(SE_CustomBase);
    if (uint(element) > uint(SE_CustomBase) && uint(element) <= uint(SE_CustomLast)) {
        if (!qstyleoption_cast<const QStyleOptionComplex*>(option))
            return QRect();
        return visualRect(option->direction, option->rect,
                          Geometry::customSubElementRect(int(n), scale));
    }
    switch (element) {
    case SE_RadioButtonIndicator:
        // The common rectangle is already mirrored.
        return QCommonStyle::subElementRect(element, option, widget).adjusted(0, 0, 1, 1);
    // All progress bar parts fill the whole option rect.
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
    case SE_ProgressBarLabel:
        return option->rect;
    case SE_HeaderLabel: {
        // The label is pulled in by headerLabelInset on each side, which CT_HeaderSection adds to
        // the width; under a parent flagged noDownBorder it starts four pixels higher.
        QRect r = QCommonStyle::subElementRect(element, option, widget)
                      .adjusted(headerLabelInset, 0, -headerLabelInset, 0);
        if (widget && hasTrueProperty(widget->parent(), Property::noDownBorder))
            r.setTop(r.top() - headerNoBorderLift);
        return r;
    }
    case SE_TabWidgetTabContents:
        return tabContentsRect(option, widget);
    case SE_GroupBoxLayoutItem:
        // When the group box shows a check box or a label, the layout item starts two pixels
        // lower.
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            QRect r = box->rect;
            if (box->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel))
                r.setTop(r.top() + groupBoxTitleDrop);
            return r;
        }
        break;
    case SE_TabBarTabLeftButton:
    case SE_TabBarTabRightButton:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const bool left = element == SE_TabBarTabLeftButton;
            // The tab shifts come from metrics through the proxy, so a proxied style's values are
            // used.
            return Geometry::tabButtonRect(
                tab->rect, tab->shape, tab->state & State_Selected, left,
                left ? tab->leftButtonSize : tab->rightButtonSize, scaled(tabButtonMargin),
                proxy()->pixelMetric(PM_TabBarTabShiftHorizontal, tab, widget),
                proxy()->pixelMetric(PM_TabBarTabShiftVertical, tab, widget), tab->direction);
        }
        break;
    case SE_TabBarTabText:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            QRect text;
            QRect icon;
            // Only the text rect is returned; the icon rect is computed and dropped.
            tabLayout(tab, widget, &text, &icon);
            return text;
        }
        break;
    case SE_ToolBarHandle:
        // Toolbar options go to the common style; for other options the handle is a strip of the
        // handle extent along the leading edge, one pixel in from three sides, mirrored by
        // direction.
        if (qstyleoption_cast<const QStyleOptionToolBar*>(option))
            break;
        if (option) {
            const int extent = proxy()->pixelMetric(PM_ToolBarHandleExtent, option, widget);
            const QRect& r = option->rect;
            const QRect handle = option->state & State_Horizontal
                ? QRect(r.left(), r.top(), extent, r.height()).adjusted(0, 1, -1, -1)
                : QRect(r.left(), r.top(), r.width(), extent).adjusted(1, 0, -1, -1);
            return visualRect(option->direction, r, handle);
        }
        break;
    default:
        break;
    }
    return QCommonStyle::subElementRect(element, option, widget);
}

// Only tab widgets with a frame of positive line width are adjusted, tested in order: ScrollOver
// shape, rawDialogTabs, PrefTab, then a default two-pixel inset on all sides; the first match
// wins.
QRect ModernShadow::tabContentsRect(const QStyleOption* option, const QWidget* widget) const
{
    QRect r = QCommonStyle::subElementRect(SE_TabWidgetTabContents, option, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    if (!frame || frame->lineWidth <= 0)
        return r;
    if (shapeOf(widget) == QLatin1String(Shape::ScrollOver))
        return r.adjusted(0, 1, 0, 0);
    if (hasTrueProperty(widget, Property::rawDialogTabs))
        return r.adjusted(0, 2, 0, -2);
    if (hasTrueProperty(widget, Property::PrefTab))
        return r.adjusted(1, 0, 0, 0);
    return r.adjusted(2, 2, -2, -2);
}

// Answers spin box, combo box, scroll bar, slider and group box parts itself, and sends every
// other part, or an option of the wrong type, to the common style.
QRect ModernShadow::subControlRect(ComplexControl control, const QStyleOptionComplex* given,
                                   SubControl subControl, const QWidget* widget) const
{
    const SliderOptionView seen(given);
    const QStyleOptionComplex* option = seen.complex();
    if (!option)
        return QRect();
    switch (control) {
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            // Without a frame, one pixel is still kept as border.
            const int fw = spin->frame ? proxy()->pixelMetric(PM_SpinBoxFrameWidth, spin, widget)
                                       : 1;
            const Geometry::SpinBoxRects rects = Geometry::spinBoxRects(
                spin->rect, fw, hasTrueProperty(widget, Property::SpinBoxDownArrow), scale);
            QRect r;
            switch (subControl) {
            case SC_SpinBoxUp: r = rects.up; break;
            case SC_SpinBoxDown: r = rects.down; break;
            case SC_SpinBoxEditField: r = rects.editField; break;
            case SC_SpinBoxFrame: r = rects.frame; break;
            default: return QCommonStyle::subControlRect(control, option, subControl, widget);
            }
            // Null rects, such as an unset one, are returned without mirroring.
            return r.isNull() ? r : visualRect(spin->direction, spin->rect, r);
        }
        break;
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            const Geometry::ComboBoxRects rects = Geometry::comboBoxRects(
                combo->rect, proxy()->pixelMetric(PM_DefaultFrameWidth, combo, widget), scale);
            switch (subControl) {
            // The frame is the whole rect and needs no mirroring.
            case SC_ComboBoxFrame: return combo->rect;
            case SC_ComboBoxEditField:
                return visualRect(combo->direction, combo->rect, rects.editField);
            case SC_ComboBoxArrow: return visualRect(combo->direction, combo->rect, rects.arrow);
            default: break;
            }
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            QRect r;
            switch (subControl) {
            case SC_ScrollBarSlider: r = scrollBarSliderRect(bar, widget); break;
            case SC_ScrollBarSubPage:
            case SC_ScrollBarAddPage: r = scrollBarPageRect(bar, subControl, widget); break;
            // There are no arrow buttons, so the line controls are empty.
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine: return QRect();
            case SC_ScrollBarGroove: r = bar->rect; break;
            default: return QCommonStyle::subControlRect(control, option, subControl, widget);
            }
            // Empty rects, such as those of a disabled bar, are returned unmirrored.
            return r.isEmpty() ? r : visualRect(bar->direction, bar->rect, r);
        }
        break;
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const int thickness = proxy()->pixelMetric(PM_SliderThickness, slider, widget);
            const QRect& r = slider->rect;
            const bool horizontal = slider->orientation == Qt::Horizontal;
            // The groove is a strip of the slider thickness along the top or left edge.
            if (subControl == SC_SliderGroove)
                return horizontal ? QRect(r.left(), r.top(), r.width(), thickness)
                                  : QRect(r.left(), r.top(), thickness, r.height());
            if (subControl == SC_SliderHandle) {
                const int handle = proxy()->pixelMetric(PM_SliderControlThickness, slider, widget);
                const int space = proxy()->pixelMetric(PM_SliderSpaceAvailable, slider, widget);
                // The handle is a square of the control thickness, placed along the available
                // space by value and centred across the groove, e.g. thickness 20 and handle 14
                // give an offset of 3.
                const int along = sliderPositionFromValue(slider->minimum, slider->maximum,
                                                          slider->sliderPosition, space,
                                                          slider->upsideDown);
                const int across = (thickness - handle) / 2;
                return horizontal ? QRect(r.left() + along, r.top() + across, handle, handle)
                                  : QRect(r.left() + across, r.top() + along, handle, handle);
            }
        }
        break;
    case CC_GroupBox:
        // Only the title parts are computed here; the frame and contents go to the common style.
        if (subControl == SC_GroupBoxCheckBox || subControl == SC_GroupBoxLabel) {
            if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option))
                return groupBoxTitleRect(box, subControl, widget);
        }
        break;
    default:
        break;
    }
    return QCommonStyle::subControlRect(control, option, subControl, widget);
}

// A disabled bar has no slider, which also empties both pages. The slider is inset one pixel on
// each side across the bar and placed along it by Geometry::scrollBarSlider.
QRect ModernShadow::scrollBarSliderRect(const QStyleOptionSlider* bar, const QWidget* widget) const
{
    if (!(bar->state & State_Enabled))
        return QRect();
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect& r = bar->rect;
    const Geometry::ScrollBarSlider slider = Geometry::scrollBarSlider(
        horizontal ? r.width() : r.height(), bar->minimum, bar->maximum, bar->pageStep,
        bar->sliderPosition, bar->upsideDown,
        proxy()->pixelMetric(PM_ScrollBarSliderMin, bar, widget));
    return horizontal ? QRect(r.left() + slider.start, r.top() + 1, slider.length, r.height() - 2)
                      : QRect(r.left() + 1, r.top() + slider.start, r.width() - 2, slider.length);
}

// The pages fill the track on either side of the slider: there are no arrow buttons.
QRect ModernShadow::scrollBarPageRect(const QStyleOptionSlider* bar, SubControl page,
                                      const QWidget* widget) const
{
    // E.g. a horizontal track from x 0 to 199 with the slider on 50..99 gives a sub page at x 0 of
    // width 50 and an add page at x 100 of width 100.
    const QRect slider = scrollBarSliderRect(bar, widget);
    if (slider.isNull())
        return QRect();
    const QRect& r = bar->rect;
    if (bar->orientation == Qt::Horizontal)
        return page == SC_ScrollBarSubPage
            ? QRect(r.left(), r.top(), slider.left() - r.left(), r.height())
            : QRect(slider.right() + 1, r.top(), r.right() - slider.right(), r.height());
    return page == SC_ScrollBarSubPage
        ? QRect(r.left(), r.top(), r.width(), slider.top() - r.top())
        : QRect(r.left(), slider.bottom() + 1, r.width(), r.bottom() - slider.bottom());
}

// Measures the title in the widget's font, or the application font, made bold; the band is the box
// width less an inset on each side and one text line high. Text plus check width is aligned in it
// by the box's alignment and direction.
QRect ModernShadow::groupBoxTitleRect(const QStyleOptionGroupBox* box, SubControl subControl,
                                      const QWidget* widget) const
{
    QFont font = widget ? widget->font() : QApplication::font();
    font.setWeight(boldWeight);
    const QFontMetrics metrics(font);
    const int inset = scaled(groupBoxTitleInset);
    const QRect band(box->rect.left() + inset, box->rect.top(), box->rect.width() - 2 * inset,
                     metrics.height());
    const bool checkable = box->subControls & SC_GroupBoxCheckBox;
    const int indicatorWidth = proxy()->pixelMetric(PM_IndicatorWidth, box, widget);
    const int indicatorHeight = proxy()->pixelMetric(PM_IndicatorHeight, box, widget);
    // The check part is the indicator plus the label spacing, less one pixel.
    const int check = checkable
        ? indicatorWidth + proxy()->pixelMetric(PM_CheckBoxLabelSpacing, box, widget) - 1
        : 0;
    // A trailing space is measured with the text, and '&' is handled as a mnemonic marker.
    const int textWidth =
        metrics.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width();
    const QRect content = alignedRect(box->direction, box->textAlignment,
                                      QSize(textWidth + check, band.height()), band);
    const bool rightToLeft = box->direction == Qt::RightToLeft;
    if (subControl == SC_GroupBoxCheckBox) {
        if (!checkable)
            return QRect();
        // The check box sits at the start of the content, at its right end in right-to-left,
        // centred vertically on the text line.
        const int left = rightToLeft ? content.right() - indicatorWidth + 1 : content.left();
        return QRect(left, band.top() + (metrics.height() - indicatorHeight) / 2, indicatorWidth,
                     indicatorHeight);
    }
    // In left-to-right, the label starts after the check part, two pixels back; its width is the
    // content less the check part.
    const int left = rightToLeft || !checkable ? content.left() : content.left() + check - 2;
    return QRect(left, content.top(), content.width() - check, content.height());
}

// Scroll bars and sliders test their parts through the proxy in a fixed order, and the first hit
// wins: the slider comes before the pages and the groove, since the groove covers the whole bar,
// and the handle comes before the groove.
QStyle::SubControl ModernShadow::hitTestComplexControl(ComplexControl control,
                                                       const QStyleOptionComplex* given,
                                                       const QPoint& position,
                                                       const QWidget* widget) const
{
    const SliderOptionView seen(given);
    const QStyleOptionComplex* option = seen.complex();
    if (!option)
        return SC_None;
    if (control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        for (const SubControl part :
             {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage, SC_ScrollBarGroove}) {
            if (proxy()->subControlRect(control, option, part, widget).contains(position))
                return part;
        }
        return SC_None;
    } else if (control == CC_Slider && qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        for (const SubControl part : {SC_SliderHandle, SC_SliderGroove}) {
            const QRect r = proxy()->subControlRect(control, option, part, widget);
            // Invalid rects never match.
            if (r.isValid() && r.contains(position))
                return part;
        }
        return SC_None;
    }
    return QCommonStyle::hitTestComplexControl(control, option, position, widget);
}

// Fills the layout input from the option and metrics, then writes both results; both out-pointers
// are always written, so neither may be null.
void ModernShadow::tabLayout(const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
                             QRect* iconRect) const
{
    Geometry::TabLayoutInput input;
    input.rect = option->rect;
    input.shape = option->shape;
    input.direction = option->direction;
    input.shiftVertical = proxy()->pixelMetric(PM_TabBarTabShiftVertical, option, widget);
    input.vSpace = proxy()->pixelMetric(PM_TabBarTabVSpace, option, widget);
    input.leftButton = option->leftButtonSize;
    input.rightButton = option->rightButtonSize;
    input.scale = scale;
    if (!option->icon.isNull()) {
        QSize iconSize = option->iconSize;
        // A negative icon size in the option falls back to the small icon metric; the icon's
        // actual size then depends on the enabled and selected state.
        if (iconSize.width() < 0 || iconSize.height() < 0) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            iconSize = QSize(extent, extent);
        }
        input.icon = option->icon.actualSize(
            iconSize, option->state & State_Enabled ? QIcon::Normal : QIcon::Disabled,
            option->state & State_Selected ? QIcon::On : QIcon::Off);
        // iconAtLeft is read from the widget's parent.
        input.iconAtLeft = widget && hasTrueProperty(widget->parent(), Property::leftTabHeaderIcon);
    }
    const Geometry::TabRects rects = Geometry::tabLayout(input);
    *textRect = rects.text;
    *iconRect = rects.icon;
}

} // namespace Bramo::Style
