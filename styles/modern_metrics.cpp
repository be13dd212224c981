// The look's sizes and behaviour answers: pixel metrics, style hints and layout
// spacing. Whatever it does not answer goes to Qt's common style.
#include "gui/rounded_region.h"
#include "styles/modern_geometry.h"
#include "styles/modern_shadow.h"
#include "styles/slider_option_view.h"
#include "styles/style_options.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"

#include <QDialogButtonBox>
#include <QMenu>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace Bramo::Style {

namespace {

// ---- The numbers, in 96-dpi pixels ----

enum class Unit { Scaled, Raw };

// One row of the fixed table. The id is unsigned so that Qt's metrics and the ids built by
// custom() fit in one column. pixelMetric compares it with uint(metric).
struct FixedMetric
{
    uint metric;
    int value;
    // pixelMetric returns Raw values unchanged and passes Scaled values through scaled().
    Unit unit;
};

// Builds ids past Qt's own metrics. For example, custom(3) is PM_CustomBase + 3, typed like
// FixedMetric::metric so the table search can compare it directly.
constexpr uint custom(int n)
{
    return uint(QStyle::PM_CustomBase) + uint(n);
}

// Metrics that are one number whatever the option or widget.
constexpr FixedMetric fixedMetrics[] = {
    {QStyle::PM_ButtonMargin, 6, Unit::Scaled},
    {QStyle::PM_DockWidgetSeparatorExtent, 6, Unit::Scaled},
    {QStyle::PM_MenuButtonIndicator, 12, Unit::Scaled},
    {QStyle::PM_TabBarIconSize, 12, Unit::Scaled},
    // Qt's own 16 for button icons, grown with the look's scale.
    {QStyle::PM_ButtonIconSize, 16, Unit::Scaled},
    {QStyle::PM_SpinBoxFrameWidth, 2, Unit::Scaled},
    {QStyle::PM_ProgressBarChunkWidth, 2, Unit::Scaled},
    {QStyle::PM_MenuPanelWidth, 2, Unit::Scaled},
    {QStyle::PM_MenuBarVMargin, 2, Unit::Scaled},
    // -1 sends layouts to layoutSpacing.
    {QStyle::PM_MaximumDragDistance, -1, Unit::Raw},
    {QStyle::PM_LayoutHorizontalSpacing, -1, Unit::Raw},
    {QStyle::PM_LayoutVerticalSpacing, -1, Unit::Raw},
    {QStyle::PM_ScrollBarSliderMin, 25, Unit::Scaled},
    {QStyle::PM_SliderThickness, 15, Unit::Scaled},
    {QStyle::PM_SliderControlThickness, 13, Unit::Scaled},
    {QStyle::PM_SliderLength, 13, Unit::Scaled},
    {QStyle::PM_DockWidgetHandleExtent, 20, Unit::Scaled},
    {QStyle::PM_DockWidgetFrameWidth, 1, Unit::Scaled},
    {QStyle::PM_MenuBarPanelWidth, 1, Unit::Scaled},
    {QStyle::PM_ToolBarItemSpacing, 1, Unit::Scaled},
    {QStyle::PM_HeaderMargin, 3, Unit::Scaled},
    {QStyle::PM_TabBarTabHSpace, 24, Unit::Scaled},
    {QStyle::PM_TabBarBaseOverlap, 2, Unit::Raw},
    {QStyle::PM_DockWidgetTitleMargin, 2, Unit::Raw},
    {QStyle::PM_MenuBarItemSpacing, 8, Unit::Scaled},
    {QStyle::PM_MdiSubWindowFrameWidth, 4, Unit::Scaled},
    {QStyle::PM_TabBarTabShiftHorizontal, 11, Unit::Scaled},
    {QStyle::PM_ToolBarExtensionExtent, 11, Unit::Scaled},
    {QStyle::PM_TabBarScrollButtonWidth, 16, Unit::Scaled},
    {QStyle::PM_ToolBarHandleExtent, 10, Unit::Scaled},
    {QStyle::PM_ToolBarIconSize, 29, Unit::Scaled},
    {QStyle::PM_CheckBoxLabelSpacing, 7, Unit::Scaled},
    {QStyle::PM_MessageBoxIconSize, 32, Unit::Scaled},
    {QStyle::PM_ButtonDefaultIndicator, 0, Unit::Raw},
    {QStyle::PM_ButtonShiftHorizontal, 0, Unit::Raw},
    {QStyle::PM_ButtonShiftVertical, 0, Unit::Raw},
    {QStyle::PM_SliderTickmarkOffset, 0, Unit::Raw},
    {QStyle::PM_SplitterWidth, 0, Unit::Raw},
    {QStyle::PM_MenuHMargin, 0, Unit::Raw},
    {QStyle::PM_MenuVMargin, 0, Unit::Raw},
    {QStyle::PM_MenuBarHMargin, 0, Unit::Raw},
    {QStyle::PM_TabBarTabShiftVertical, 0, Unit::Raw},
    {QStyle::PM_ToolBarItemMargin, 0, Unit::Raw},
    {QStyle::PM_ToolBarSeparatorExtent, 0, Unit::Raw},
    // The framework's own metrics; most are asked by nothing in this program.
    {custom(1), 22, Unit::Scaled},
    {custom(2), 0, Unit::Raw},
    {custom(3), 0, Unit::Raw},
    {custom(4), 0, Unit::Raw},
    {custom(5), 0, Unit::Raw},
    {custom(6), 0, Unit::Raw},
    {custom(7), 0, Unit::Raw},
    {custom(8), 1, Unit::Scaled},
    {custom(9), 1, Unit::Scaled},
    {custom(10), 1, Unit::Scaled},
    {custom(11), 0, Unit::Raw},
    {custom(12), 65, Unit::Scaled},
    {custom(13), 65, Unit::Scaled},
    {custom(14), 35, Unit::Raw},
    {custom(15), 36, Unit::Raw},
    {custom(16), 233, Unit::Scaled},
    {custom(17), 14, Unit::Scaled},
    {custom(18), 22, Unit::Scaled},
    {custom(19), 40, Unit::Scaled},
    {custom(20), 64, Unit::Scaled},
    {custom(21), 64, Unit::Scaled},
    {custom(22), 70, Unit::Scaled},
    {custom(23), 70, Unit::Scaled},
    // Multiplied by the scale where the spin box size is computed.
    {PM_SpinBoxDefaultWidth, 80, Unit::Raw},
    {custom(25), 23, Unit::Scaled},
    {custom(26), 20, Unit::Raw},
    {PM_SliderGrooveThickness, 5, Unit::Scaled},
};

// Metrics that depend on the widget or the option.
constexpr int menuFrameWidth = 1;
// Used for every widget except a QMenu, which gets menuFrameWidth. pixelMetric scales both.
constexpr int defaultFrameWidth = 2;
// Used when the widget's shape is none of the three scroll shapes. scrollBarExtentFor picks among
// these four, and Mini and Midi both give 10.
constexpr int scrollBarExtent = 12;
constexpr int scrollBarExtentMini = 10;
constexpr int scrollBarExtentMidi = 10;
constexpr int scrollBarExtentBig = 14;
// Rounded and triangular overlaps apply only when the option is a QStyleOptionTab. Without one,
// tabOverlap is used.
constexpr int roundedTabOverlap = 2;
constexpr int triangularTabOverlap = 1;
constexpr int tabOverlap = 3;
// With no tab option, PM_TabBarTabVSpace falls through to QCommonStyle instead of using either
// value.
constexpr int roundedTabVSpace = 12;
constexpr int triangularTabVSpace = 6;
// A floor on the title bar height, compared with the unscaled font line spacing. A spacing of 17
// gives 30 and 34 gives 34, and the result is then scaled.
constexpr int minimumTitleBarHeight = 30;
// A TopBar-shaped tool bar gets 0 instead, unscaled.
constexpr int toolBarFrameWidth = 1;
// The order in smallIconSizeFor is an explicit icon size property, then 16 for no widget or no
// shape, 29 for tool shapes and 21 for any other shape.
constexpr int smallIconSize = 16;
constexpr int toolSmallIconSize = 29;
constexpr int shapedSmallIconSize = 21;
// Layout margins are returned unscaled. The window value is used when isWindowLayout holds.
constexpr int windowLayoutMargin = 11;
constexpr int childLayoutMargin = 9;
// Used only without a progress bar option. With one, the chunk is a quarter of the bar width: a
// 250-pixel bar gives qRound(62.5) = 63, which is then scaled.
constexpr int busyChunkLength = 82;

// Layout spacing, raw pixels.
constexpr int beforeButtonBoxSpacing = 11;
// These gaps are returned unscaled by layoutSpacing. Which one applies depends on the first
// matching rule in spacingBetween.
constexpr int buttonHorizontalSpacing = 10;
constexpr int buttonVerticalSpacing = 9;
constexpr int labelSpacing = 6;
constexpr int checkAfterCheckSpacing = 2;
constexpr int radioAfterRadioSpacing = 1;
constexpr int beforeCheckSpacing = 8;
constexpr int panelSpacing = 11;
constexpr int defaultSpacing = 6;

// Style hints that are one number.
struct FixedHint
{
    QStyle::StyleHint hint;
    int value;
};

// styleHint searches this table before its switch, so a hint listed here never reaches the special
// cases or QCommonStyle.
constexpr FixedHint fixedHints[] = {
    {QStyle::SH_MainWindow_SpaceBelowMenuBar, 0},
    {QStyle::SH_DialogButtonBox_ButtonsHaveIcons, 0},
    {QStyle::SH_FormLayoutWrapPolicy, 0},
    {QStyle::SH_ToolButton_PopupDelay, 400},
    {QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, 1},
    {QStyle::SH_Slider_SnapToValue, 1},
    {QStyle::SH_PrintDialog_RightAlignButtons, 1},
    {QStyle::SH_FontDialog_SelectAssociatedText, 1},
    {QStyle::SH_Menu_AllowActiveAndDisabled, 1},
    {QStyle::SH_MenuBar_AltKeyNavigation, 1},
    {QStyle::SH_ComboBox_ListMouseTracking, 1},
    {QStyle::SH_Menu_MouseTracking, 1},
    {QStyle::SH_MenuBar_MouseTracking, 1},
    {QStyle::SH_ItemView_ChangeHighlightOnFocus, 1},
    {QStyle::SH_TitleBar_NoBorder, 1},
    {QStyle::SH_Slider_StopMouseOverSlider, 1},
    {QStyle::SH_ToolBox_SelectedPageTitleBold, 1},
    {QStyle::SH_ScrollBar_LeftClickAbsolutePosition, 1},
    {QStyle::SH_TitleBar_AutoRaise, 1},
    {QStyle::SH_ItemView_ShowDecorationSelected, 1},
    {QStyle::SH_Slider_AbsoluteSetButtons, 1},
    {QStyle::SH_Slider_PageSetButtons, 1},
    {QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, 1},
    {QStyle::SH_FormLayoutFieldGrowthPolicy, 1},
    // The KDE button order; form labels aligned right.
    {QStyle::SH_DialogButtonLayout, QDialogButtonBox::KdeLayout},
    {QStyle::SH_FormLayoutLabelAlignment, Qt::AlignRight},
    {QStyle::SH_MessageBox_TextInteractionFlags,
     Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse},
    {QStyle::SH_FormLayoutFormAlignment, Qt::AlignLeft | Qt::AlignTop},
};

// ---- Rules ----

const FixedMetric* fixedMetric(uint metric)
{
    // A linear search where the first matching row wins. A null result means the metric depends on
    // the option or widget and is handled by the switch.
    const auto* end = std::end(fixedMetrics);
    const auto* found = std::find_if(std::begin(fixedMetrics), end,
                                     [metric](const FixedMetric& m) { return m.metric == metric; });
    return found == end ? nullptr : found;
}

// Picks the extent by the widget's shape string. Any shape outside the three named ones gets the
// plain extent.
int scrollBarExtentFor(const QWidget* widget)
{
    const QString shape = shapeOf(widget);
    if (shape == QLatin1String(Shape::ScrollMini))
        return scrollBarExtentMini;
    if (shape == QLatin1String(Shape::ScrollMidi))
        return scrollBarExtentMidi;
    if (shape == QLatin1String(Shape::ScrollBig))
        return scrollBarExtentBig;
    return scrollBarExtent;
}

int smallIconSizeFor(const QWidget* widget)
{
    if (!widget)
        return smallIconSize;
    // An unset property converts to an invalid QSize with negative sides, so the positive check
    // below skips it.
    const QSize iconSize = widget->property(Property::bramoIconSize).toSize();
    // An explicit size wins over any shape, and only its height is used. A 24x24 property gives
    // 24, which pixelMetric then scales.
    if (iconSize.width() > 0 && iconSize.height() > 0)
        return iconSize.height();
    const QString shape = shapeOf(widget);
    if (shape.isEmpty())
        return smallIconSize;
    // Tool-type and tool-button shapes get the larger tool icon. Any other non-empty shape gets
    // shapedSmallIconSize.
    if (shape == QLatin1String(Shape::ToolType) || shape == QLatin1String(Shape::ToolButton))
        return toolSmallIconSize;
    return shapedSmallIconSize;
}

// Only the four rounded shapes count. Triangular and any other shape use the triangular values.
bool isRoundedTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth
        || shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
}

// The widget's font wins over the option's. With neither, this returns 0, so the minimum title bar
// height decides.
int titleBarLineSpacing(const QStyleOption* option, const QWidget* widget)
{
    if (widget)
        return widget->fontMetrics().lineSpacing();
    if (option)
        return option->fontMetrics.lineSpacing();
    return 0;
}

// When an option is given, only its State_Window flag counts and the widget is not consulted.
bool isWindowLayout(const QStyleOption* option, const QWidget* widget)
{
    if (option)
        return option->state.testFlag(QStyle::State_Window);
    return widget && widget->isWindow();
}

// The layout's gap between two controls, the first one before the gap.
int spacingBetween(QSizePolicy::ControlType first, QSizePolicy::ControlType second,
                   Qt::Orientation orientation)
{
    using C = QSizePolicy;
    // The rules below are tried in order and the first match wins. For example, a Label followed
    // by a PushButton gets the button gap, 10 horizontally, not labelSpacing.
    const bool horizontal = orientation == Qt::Horizontal;
    // Anything followed by a button box gets 11 in either orientation.
    if (second == C::ButtonBox)
        return beforeButtonBoxSpacing;
    if (first == C::PushButton || second == C::PushButton || first == C::ButtonBox)
        return horizontal ? buttonHorizontalSpacing : buttonVerticalSpacing;
    // Controls after a label that take the label gap. A label followed by a group box misses this
    // set and later gets panelSpacing.
    const C::ControlTypes afterLabel = C::DefaultType | C::CheckBox | C::ComboBox | C::Label
        | C::LineEdit | C::RadioButton | C::Slider | C::SpinBox | C::ToolButton;
    if (first == C::Label && afterLabel.testFlag(second))
        return labelSpacing;
    const bool firstCheck = first == C::CheckBox || first == C::RadioButton;
    const bool secondCheck = second == C::CheckBox || second == C::RadioButton;
    // Stacked check boxes or radio buttons are packed tighter: two radios get 1, and any other
    // check or radio pair gets 2.
    if (!horizontal && firstCheck && secondCheck)
        return first == C::RadioButton && second == C::RadioButton ? radioAfterRadioSpacing
                                                                    : checkAfterCheckSpacing;
    // Horizontally, a check box or radio button after anything not caught above gets 8.
    if (horizontal && secondCheck)
        return beforeCheckSpacing;
    const C::ControlTypes panels = C::TabWidget | C::Frame | C::GroupBox;
    // A tab widget, frame or group box on either side gets 11.
    if (panels.testFlag(first) || panels.testFlag(second))
        return panelSpacing;
    return defaultSpacing;
}

} // namespace

// Views the given option through SliderOptionView, then tries the fixed table, then the switch,
// then QCommonStyle. Every later step uses the viewed option instead of the given one.
int ModernShadow::pixelMetric(PixelMetric metric, const QStyleOption* given,
                              const QWidget* widget) const
{
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    // A metric in the table never reaches the switch. For example, PM_ButtonMargin always returns
    // scaled(6).
    if (const FixedMetric* fixed = fixedMetric(uint(metric)))
        return fixed->unit == Unit::Scaled ? scaled(fixed->value) : fixed->value;

    // qstyleoption_cast asks for the option versions the rules name (tabs 3, progress bars 2).
    switch (uint(metric)) {
    case PM_DefaultFrameWidth:
        return scaled(qobject_cast<const QMenu*>(widget) ? menuFrameWidth : defaultFrameWidth);
    case PM_ScrollBarExtent:
        return scaled(scrollBarExtentFor(widget));
    case PM_SliderSpaceAvailable:
        // The space is the slider's length along its orientation minus the handle length. A
        // horizontal rect 200 wide with a handle of 13 gives 187. Without a slider option this is
        // 0.
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const int length = slider->orientation == Qt::Horizontal ? slider->rect.width()
                                                                     : slider->rect.height();
            // Asks through proxy() so that a proxy style's handle length is respected.
            return length - proxy()->pixelMetric(PM_SliderLength, option, widget);
        }
        return 0;
    case PM_TabBarTabOverlap:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
            return scaled(isRoundedTab(tab->shape) ? roundedTabOverlap : triangularTabOverlap);
        return scaled(tabOverlap);
    case PM_TabBarTabVSpace:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
            return scaled(isRoundedTab(tab->shape) ? roundedTabVSpace : triangularTabVSpace);
        // Falls through to QCommonStyle when there is no tab option.
        break;
    case PM_TitleBarHeight:
        return scaled(std::max(minimumTitleBarHeight, titleBarLineSpacing(option, widget)));
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    // Indicator sizes are the picture's own pixel size, not passed through scaled(). The picture
    // is loaded on every call, and a pixmap left null gives 0.
    case PM_ExclusiveIndicatorHeight: {
        const bool check = metric == PM_IndicatorWidth || metric == PM_IndicatorHeight;
        QPixmap picture;
        loadStylePixmap(QLatin1String(check ? Picture::checkBox[2][2] : Picture::radioButton[1][2]),
                        picture);
        const bool width = metric == PM_IndicatorWidth || metric == PM_ExclusiveIndicatorWidth;
        return width ? picture.width() : picture.height();
    }
    case PM_ToolBarFrameWidth:
        return shapeOf(widget) == QLatin1String(Shape::TopBar) ? 0 : scaled(toolBarFrameWidth);
    case PM_SmallIconSize:
        return scaled(smallIconSizeFor(widget));
    case PM_SizeGripSize: {
        QPixmap grip;
        loadStylePixmap(QLatin1String(Picture::sizeGrip), grip);
        // Derives the grip size from the picture's size and returns its height without scaling it
        // here.
        return Geometry::sizeGripSize(grip.size()).height();
    }
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        // All four margins share one value, chosen by whether the layout belongs to a window.
        return isWindowLayout(option, widget) ? windowLayoutMargin : childLayoutMargin;
    case PM_BusyChunkLength: {
        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        // A quarter of the bar's width when a progress bar option is given, otherwise the fixed
        // chunk length. Either value is scaled.
        return scaled(bar ? qRound(bar->rect.width() / 4.0) : busyChunkLength);
    }
    default:
        break;
    }
    // Metrics not handled above fall through here with the viewed option.
    return QCommonStyle::pixelMetric(metric, option, widget);
}

// Tries the fixed hint table first, then the two special cases, then QCommonStyle, always with the
// option seen through SliderOptionView.
int ModernShadow::styleHint(StyleHint hint, const QStyleOption* given, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    const SliderOptionView seen(given);
    const QStyleOption* option = seen.option();
    for (const FixedHint& fixed : fixedHints) {
        if (fixed.hint == hint)
            return fixed.value;
    }
    switch (hint) {
    case SH_ComboBox_Popup: {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        // Reports a popup only for a combo box option that is not editable. Without a combo option
        // this gives 0.
        return combo && !combo->editable ? 1 : 0;
    }
    case SH_WindowFrame_Mask: {
        // Fills the mask only when returnData is a mask and the option is a complex option,
        // building the region from the option's rect and the style's scale. It returns 1 even when
        // nothing was filled.
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
        if (mask && qstyleoption_cast<const QStyleOptionComplex*>(option))
            mask->region = roundedRegion(option->rect, scale);
        return 1;
    }
    default:
        break;
    }
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

// The option and widget are ignored, so the gap depends only on the two control types and the
// orientation. It is returned in raw, unscaled pixels.
int ModernShadow::layoutSpacing(QSizePolicy::ControlType first, QSizePolicy::ControlType second,
                                Qt::Orientation orientation, const QStyleOption*,
                                const QWidget*) const
{
    return spacingBetween(first, second, orientation);
}

} // namespace Bramo::Style
