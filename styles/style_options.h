// The framework's own style elements: ids beyond Qt's *_CustomBase values, the
// option type values its widgets send with them, and the option classes the
// style reads. Callers pass an id to QStyle through a cast, e.g.
// style->drawPrimitive(QStyle::PrimitiveElement(PE_ItemBaseFill), ...).
#pragma once

#include <QStyle>
#include <QStyleOption>

namespace Bramo::Style {

// Complex controls of the framework's own widgets.
enum CustomComplexControl {
    CC_IconToggle = QStyle::CC_CustomBase + 2,
    CC_DockLayoutLines = QStyle::CC_CustomBase + 3,
    CC_DockAreaFrame = QStyle::CC_CustomBase + 4,
    CC_RoundedGroupPanel = QStyle::CC_CustomBase + 5,
    CC_PanelHeader = QStyle::CC_CustomBase + 6,
    CC_ColorPairSwatch = QStyle::CC_CustomBase + 7,
    CC_ColorPairSwatchSmall = QStyle::CC_CustomBase + 8,
    CC_ColorBarSlider = QStyle::CC_CustomBase + 9,
    CC_RangeSlider = QStyle::CC_CustomBase + 10,
};

enum CustomPrimitiveElement {
    PE_ItemBaseFill = QStyle::PE_CustomBase + 1,
    PE_RoundedBaseBox = QStyle::PE_CustomBase + 2,
    PE_ToolButtonOutline = QStyle::PE_CustomBase + 3,
    PE_ToolButtonFill = QStyle::PE_CustomBase + 4,
    PE_ToolButtonMenuArrow = QStyle::PE_CustomBase + 5,
    PE_RoundedOutline = QStyle::PE_CustomBase + 6,
};

enum CustomControlElement {
    CE_DockPanelBackground = QStyle::CE_CustomBase + 1,
    CE_PopupPanel = QStyle::CE_CustomBase + 2,
    CE_ColorButton = QStyle::CE_CustomBase + 3,
    CE_SegmentButton = QStyle::CE_CustomBase + 4,
    CE_ColorSwatch = QStyle::CE_CustomBase + 5,
    CE_SwatchMarker = QStyle::CE_CustomBase + 6,
};

// Fixed rectangles of the colour-pair swatches; +5 and +10 are answered too but
// nothing draws with them.
enum CustomSubElement {
    SE_ColorPairFront = QStyle::SE_CustomBase + 1,
    SE_ColorPairBack = QStyle::SE_CustomBase + 2,
    SE_ColorPairBlackSquare = QStyle::SE_CustomBase + 3,
    SE_ColorPairWhiteSquare = QStyle::SE_CustomBase + 4,
    SE_ColorPairSmallFront = QStyle::SE_CustomBase + 6,
    SE_ColorPairSmallBack = QStyle::SE_CustomBase + 7,
    SE_ColorPairSmallBlackSquare = QStyle::SE_CustomBase + 8,
    SE_ColorPairSmallWhiteSquare = QStyle::SE_CustomBase + 9,
    SE_CustomLast = QStyle::SE_CustomBase + 10,
};

// The metrics that something in the framework asks for by name; the others of
// PM_CustomBase + 1 ... PM_CustomLast are answered by number.
enum CustomPixelMetric {
    PM_SpinBoxDefaultWidth = QStyle::PM_CustomBase + 24,
    PM_BusyChunkLength = QStyle::PM_CustomBase + 27,
    PM_SliderGrooveThickness = QStyle::PM_CustomBase + 28,
    PM_CustomLast = QStyle::PM_CustomBase + 28,
};

// Option type of CC_IconToggle.
enum CustomOptionType {
    SO_IconToggle = QStyleOption::SO_ComplexCustomBase + 1,
};

// ---- Options of the custom complex controls (modern_custom_complex.cpp) ----

// ---- Options of the custom control elements (modern_custom_controls.cpp) ----

// ---- Options of the sliders and tool buttons (modern_complex.cpp, modern_tool_buttons.cpp) ----

// Each of these options has a type value of its own, so an element that reads a
// trailing field never takes a plain Qt option for one of them.
enum FrameworkOptionType {
    SO_FrameworkSlider = QStyleOption::SO_ComplexCustomBase + 10,
    SO_FrameworkToolButton = QStyleOption::SO_ComplexCustomBase + 11,
};

// A slider whose groove is painted in one brush of the widget's choice (CC_Slider).
class StyleOptionSlider : public QStyleOptionSlider
{
public:
    enum StyleOptionType { Type = SO_FrameworkSlider };
    enum StyleOptionVersion { Version = 2 };

    StyleOptionSlider() : QStyleOptionSlider(Version) { type = Type; }

    // Both parts of the groove; a solid transparent brush keeps the look's colours.
    QBrush grooveBrush = QBrush(Qt::transparent);
};

// A tool button that names where its menu arrow goes (PE_ToolButtonMenuArrow).
class StyleOptionToolButton : public QStyleOptionToolButton
{
public:
    enum StyleOptionType { Type = SO_FrameworkToolButton };
    enum StyleOptionVersion { Version = 1 };

    StyleOptionToolButton() : QStyleOptionToolButton(Version) { type = Type; }

    // The arrow is centred on this polygon's bounding rectangle.
    QPolygon menuArrowArea;
};

} // namespace Bramo::Style
