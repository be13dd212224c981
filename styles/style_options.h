// The framework's own style elements: ids beyond Qt's *_CustomBase values, the
// option type values its widgets send with them, and the option classes the
// style reads. Callers pass an id to QStyle through a cast, e.g.
// style->drawPrimitive(QStyle::PrimitiveElement(PE_ItemBaseFill), ...).
#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOption>

class QLayoutItem;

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

// Option types of the framework's own options. Each element accepts only its own
// type, so a plain Qt option is never read past its end. Options that extend a
// complex option keep to the complex range.
enum CustomOptionType {
    SO_IconToggle = QStyleOption::SO_ComplexCustomBase + 1,
    SO_DockLayoutLines = QStyleOption::SO_ComplexCustomBase + 2,
    SO_DockAreaFrame = QStyleOption::SO_ComplexCustomBase + 3,
    SO_PanelHeader = QStyleOption::SO_ComplexCustomBase + 4,
    SO_ColorPairSwatch = QStyleOption::SO_ComplexCustomBase + 5,
    SO_ColorBarSlider = QStyleOption::SO_ComplexCustomBase + 6,
    SO_RangeSlider = QStyleOption::SO_ComplexCustomBase + 7,
    SO_ColorButton = QStyleOption::SO_ComplexCustomBase + 8,
    SO_SegmentButton = QStyleOption::SO_ComplexCustomBase + 9,
    SO_FrameworkSlider = QStyleOption::SO_ComplexCustomBase + 10,
    SO_FrameworkToolButton = QStyleOption::SO_ComplexCustomBase + 11,
    SO_DockPanelBackground = QStyleOption::SO_CustomBase + 1,
    SO_ColorSwatch = QStyleOption::SO_CustomBase + 2,
    SO_SwatchMarker = QStyleOption::SO_CustomBase + 3,
};

// ---- Options of the custom complex controls (modern_custom_complex.cpp) ----

// CC_IconToggle.
class IconToggleStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_IconToggle };
    enum StyleOptionVersion { Version = 1 };
    IconToggleStyleOption() : QStyleOptionComplex(Version, Type) {}

    QIcon icon;
    bool checked = false;
    bool selected = false;
};

// CC_DockLayoutLines: the items of a main window's layout by list; only the
// framework's main-window items among them get lines.
class DockLayoutLinesStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_DockLayoutLines };
    enum StyleOptionVersion { Version = 1 };
    DockLayoutLinesStyleOption() : QStyleOptionComplex(Version, Type) {}

    // Left and right edge lines.
    QList<QLayoutItem*> first;
    // A left edge line.
    QList<QLayoutItem*> second;
    // Top and bottom edge lines, both lists.
    QList<QLayoutItem*> third;
    QList<QLayoutItem*> fourth;
};

// CC_DockAreaFrame.
class DockAreaFrameStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_DockAreaFrame };
    enum StyleOptionVersion { Version = 1 };
    DockAreaFrameStyleOption() : QStyleOptionComplex(Version, Type) {}

    // A Qt::DockWidgetArea value.
    int dockArea = 0;
    int leftCount = 0;
    int topCount = 0;
    int rightCount = 0;
    int bottomCount = 0;
    QRect headerRect;
};

// CC_PanelHeader.
class PanelHeaderStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_PanelHeader };
    enum StyleOptionVersion { Version = 1 };
    PanelHeaderStyleOption() : QStyleOptionComplex(Version, Type) {}

    int headerHeight = 0;
    // 1 shows the title.
    int titleMode = 0;
    bool shortFill = false;
    bool rounded = false;
    bool bottomLine = false;
    QString title;
};

// CC_ColorPairSwatch and CC_ColorPairSwatchSmall.
class ColorPairSwatchStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_ColorPairSwatch };
    enum StyleOptionVersion { Version = 1 };
    ColorPairSwatchStyleOption() : QStyleOptionComplex(Version, Type) {}

    QColor frontColor;
    QColor backColor;
};

// CC_ColorBarSlider.
class ColorBarSliderStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_ColorBarSlider };
    enum StyleOptionVersion { Version = 1 };
    ColorBarSliderStyleOption() : QStyleOptionComplex(Version, Type) {}

    int markerPosition = 0;
    int margin = 0;
    QBrush barBrush;
};

// CC_RangeSlider. Positions are pixel offsets from the rectangle's left edge; a
// transparent brush leaves the colour to the look.
class RangeSliderStyleOption : public QStyleOptionComplex
{
public:
    enum StyleOptionType { Type = SO_RangeSlider };
    enum StyleOptionVersion { Version = 1 };
    RangeSliderStyleOption() : QStyleOptionComplex(Version, Type) {}

    QBrush grooveBrush;
    QBrush middleBrush;
    int lowerHandleOffset = 0;
    int upperHandleOffset = 0;
    int lowerValuePosition = 0;
    int upperValuePosition = 0;
    bool hovered = false;
    bool pressed = false;
    int handleWidth = 0;
};

// ---- Options of the custom control elements (modern_custom_controls.cpp) ----

// CE_DockPanelBackground.
class DockPanelBackgroundStyleOption : public QStyleOption
{
public:
    enum StyleOptionType { Type = SO_DockPanelBackground };
    enum StyleOptionVersion { Version = 1 };
    DockPanelBackgroundStyleOption() : QStyleOption(Version, Type) {}

    bool hasHandle = false;
};

// CE_ColorButton.
class ColorButtonStyleOption : public QStyleOptionToolButton
{
public:
    enum StyleOptionType { Type = SO_ColorButton };
    enum StyleOptionVersion { Version = 1 };
    ColorButtonStyleOption() { type = Type; }

    QRect swatchRect;
    bool marked = false;
    bool framed = false;
    QColor color;
    // Non-zero: the swatch shows `color`.
    int colorSet = 0;
    QPen markPen;
    int markPenWidth = 0;
};

// CE_SegmentButton; the label is drawn in the tool-button part's font.
class SegmentButtonStyleOption : public QStyleOptionToolButton
{
public:
    enum StyleOptionType { Type = SO_SegmentButton };
    enum StyleOptionVersion { Version = 1 };
    SegmentButtonStyleOption() { type = Type; }

    bool outlined = false;
    bool active = false;
    bool textEnabled = false;
    QString label;
};

// CE_ColorSwatch.
class ColorSwatchStyleOption : public QStyleOption
{
public:
    enum StyleOptionType { Type = SO_ColorSwatch };
    enum StyleOptionVersion { Version = 1 };
    ColorSwatchStyleOption() : QStyleOption(Version, Type) {}

    QColor color;
    bool colorEnabled = true;
    QColor frameColor;
    int borderWidth = 0;
    int radius = 0;
    bool selected = false;
    bool inset = false;
};

// CE_SwatchMarker.
class SwatchMarkerStyleOption : public QStyleOption
{
public:
    enum StyleOptionType { Type = SO_SwatchMarker };
    enum StyleOptionVersion { Version = 1 };
    SwatchMarkerStyleOption() : QStyleOption(Version, Type) {}

    int borderWidth = 0;
    int radius = 0;
};

// ---- Options of the sliders and tool buttons (modern_complex.cpp, modern_tool_buttons.cpp) ----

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
