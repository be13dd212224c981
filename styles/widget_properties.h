// The vocabulary by which widgets ask the style for variants: dynamic property
// names, values of "bramoShape", and the few other names the style reads.
#pragma once

#include <QObject>
#include <QVariant>

namespace Bramo::Style {

namespace Property {
constexpr char bramoShape[] = "bramoShape";
constexpr char bramoIcon[] = "bramoIcon";
constexpr char bramoIconSize[] = "bramoIconSize";
constexpr char FakeDisabled[] = "FakeDisabled";
constexpr char FakePalette[] = "FakePalette";
constexpr char IgnoreScale[] = "IgnoreScale";
constexpr char NoMargins[] = "NoMargins";
constexpr char RectangularPushButton[] = "RectangularPushButton";
constexpr char SpinBoxDownArrow[] = "SpinBoxDownArrow";
constexpr char boxBorder[] = "boxBorder";
constexpr char GlobalSliderModeDisable[] = "GlobalSliderModeDisable";
constexpr char fixedWidthTwinCombo[] = "fixedWidthTwinCombo";
constexpr char leftTextAlign[] = "leftTextAlign";
constexpr char PlaceholderText[] = "PlaceholderText";
constexpr char noDownBorder[] = "noDownBorder";
constexpr char noScrollLeftBorder[] = "noScrollLeftBorder";
constexpr char noScrollRightBorder[] = "noScrollRightBorder";
constexpr char drawScrollEndLines[] = "drawScrollEndLines";
constexpr char OnlyEndBorder[] = "OnlyEndBorder";
constexpr char LineDockScrollBar[] = "LineDockScrollBar";
constexpr char NoBorders[] = "NoBorders";
constexpr char PrefTab[] = "PrefTab";
constexpr char AllTabs[] = "AllTabs";
constexpr char TabDoc[] = "TabDoc";
constexpr char ActiveTabColor[] = "ActiveTabColor";
constexpr char rawDialogTabs[] = "rawDialogTabs";
constexpr char rawDialogTabsIns[] = "rawDialogTabsIns";
constexpr char offsetLeftTabBorder[] = "offsetLeftTabBorder";
constexpr char leftTabHeaderIcon[] = "leftTabHeaderIcon";
constexpr char needToHide[] = "needToHide";
constexpr char Crutch[] = "Crutch";
constexpr char qlineEditModernStyle[] = "qlineEditModernStyle";
constexpr char NoFrame[] = "NoFrame";
constexpr char dash[] = "dash";
constexpr char About[] = "About";
constexpr char NoBG[] = "NoBG";
constexpr char LearnPanelScrollButtons[] = "LearnPanelScrollButtons";
constexpr char LayoutScrollButtons[] = "LayoutScrollButtons";
constexpr char left[] = "left";
constexpr char LUT[] = "LUT";
constexpr char ContextUI[] = "ContextUI";
constexpr char FrameNEED[] = "FrameNEED";
constexpr char unBoldFont[] = "unBoldFont";
constexpr char NewsWidgetsContainer[] = "NewsWidgetsContainer";
constexpr char TXTpopup[] = "TXTpopup";
constexpr char Before[] = "Before";
constexpr char After[] = "After";
// Set on the style object by the looks.
constexpr char ResourcePath[] = "ResourcePath";
constexpr char IconPath[] = "IconPath";
// Design values the scaler keeps on the objects it scaled.
constexpr char MarginsScaled[] = "MarginsScaled";
constexpr char VSpacingScaled[] = "VSpacingScaled";
constexpr char HSpacingScaled[] = "HSpacingScaled";
constexpr char MinRowScaled[] = "MinRowScaled";
constexpr char MinColumnScaled[] = "MinColumnScaled";
constexpr char SpacingScaled[] = "SpacingScaled";
constexpr char MinSizeScaled[] = "MinSizeScaled";
constexpr char MaxSizeScaled[] = "MaxSizeScaled";
constexpr char FontSizeScaled[] = "FontSizeScaled";
constexpr char PointSizeScaled[] = "PointSizeScaled";
constexpr char PixelSizeScaled[] = "PixelSizeScaled";
constexpr char IconSizeScaled[] = "IconSizeScaled";
} // namespace Property

// Values of "bramoShape".
namespace Shape {
constexpr char PushWrapText[] = "PushWrapText";
constexpr char PushLeft[] = "PushLeft";
constexpr char PushRight[] = "PushRight";
constexpr char None[] = "None";
constexpr char ToolType[] = "ToolType";
constexpr char ToolButton[] = "ToolButton";
constexpr char AboutButton[] = "AboutButton";
constexpr char IconMenu[] = "IconMenu";
constexpr char RoundedBox[] = "RoundedBox";
constexpr char RoundedFill[] = "RoundedFill";
constexpr char RoundedFillBack[] = "RoundedFillBack";
constexpr char RoundedFillBackBlack[] = "RoundedFillBackBlack";
constexpr char RNDBtn[] = "RNDBtn";
constexpr char RNDBtnSLC[] = "RNDBtnSLC";
constexpr char ScrollMini[] = "ScrollMini";
constexpr char ScrollMidi[] = "ScrollMidi";
constexpr char ScrollBig[] = "ScrollBig";
constexpr char ScrollOver[] = "ScrollOver";
constexpr char BorderOver[] = "BorderOver";
constexpr char BorderNone[] = "BorderNone";
constexpr char ToolBar[] = "ToolBar";
constexpr char TopBar[] = "TopBar";
} // namespace Shape

// A group box of this class keeps its frame rectangle uninset.
constexpr char q3GroupBoxClassName[] = "Q3GroupBox";
// The framework's widgets the style tells apart, tested with inherits().
constexpr char tabWidgetClassName[] = "Bramo::GUI::TabWidget";
constexpr char tabBarClassName[] = "Bramo::GUI::TabBar";
constexpr char bramoMainWindowClassName[] = "Bramo::GUI::BramoMainWindow";
constexpr char floatingDockClassName[] = "Bramo::GUI::FloatingDock";
constexpr char spinBoxFontFamily[] = "Roboto Medium";
// Pixmap-cache keys of the arrow indicators.
constexpr char arrowCacheKeyPrefix[] = "$bramo_ia";
constexpr char arrowCacheKeyFormat[] = "%s-%s-%d-%d-%d-%lld%d";

// A boolean property counts only when it is set and true; no object reads as no property.
inline bool hasTrueProperty(const QObject* object, const char* name)
{
    return object && object->property(name).toBool();
}

// The object's "bramoShape"; empty when there is no object or no shape.
inline QString shapeOf(const QObject* object)
{
    return object ? object->property(Property::bramoShape).toString() : QString();
}

// The weight of every bold text the look draws or measures (QFont::Bold).
constexpr int boldWeight = 75;

} // namespace Bramo::Style
