// The look's geometry as functions of plain values: what the style's size and
// rectangle answers compute once they have read the option and the widget.
// Lengths are 96-dpi pixels; `scale` is the look's UI scale.
#pragma once

#include <QRect>
#include <QSize>
#include <QTabBar>

namespace Bramo::Style::Geometry {

inline bool isVerticalTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast
        || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

inline bool isSouthTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
}

// The size grip's size from its picture's: both its metric and its content size.
QSize sizeGripSize(const QSize& picture);

// Width of a menu item's check and icon column, both measured and drawn.
int menuCheckColumn(int maxIconWidth, double scale);

// A push button around contents `contentsWidth` wide; `textMargin` adds the
// gap a button with a text needs, `tight` the small margins of "NoMargins".
QSize pushButtonSize(int contentsWidth, bool textMargin, bool tight, bool tightLeft,
                     bool tightRight, double scale);

// Height of a combo box: always odd, so its arrow has a middle row.
int comboBoxHeight(double scale);

// The slider of a scroll bar `length` long, before it is placed across the bar.
struct ScrollBarSlider
{
    int start = 0;
    int length = 0;
};
// Computed in 64 bits: length × page step overflows int for long documents.
ScrollBarSlider scrollBarSlider(int length, int minimum, int maximum, int pageStep,
                                int position, bool upsideDown, int minimumLength);

struct SpinBoxRects
{
    QRect up;
    QRect down;
    QRect editField;
    QRect frame;
};
// Left to right; `frameWidth` is the spin box frame, `downArrowOnly` the
// single-button variant.
SpinBoxRects spinBoxRects(const QRect& rect, int frameWidth, bool downArrowOnly, double scale);

struct ComboBoxRects
{
    QRect editField;
    QRect arrow;
};
ComboBoxRects comboBoxRects(const QRect& rect, int frameWidth, double scale);

// The framework's fixed sub-elements, 1 to 10; null for any other number.
QRect customSubElementRect(int n, double scale);

// Where a tab's side button goes, `hMargin` in from the tab's end; the
// shifts are those of the selected tab.
QRect tabButtonRect(const QRect& tabRect, QTabBar::Shape shape, bool selected, bool leftButton,
                    const QSize& buttonSize, int hMargin, int shiftHorizontal, int shiftVertical,
                    Qt::LayoutDirection direction);

// The inputs of a tab's layout as the style reads them from the option and its metrics.
struct TabLayoutInput
{
    QRect rect;
    QTabBar::Shape shape = QTabBar::RoundedNorth;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    int shiftVertical = 0;
    int vSpace = 0;
    QSize leftButton;
    QSize rightButton;
    // The icon's actual size; invalid without an icon.
    QSize icon;
    bool iconAtLeft = false;
    double scale = 1;
};
struct TabRects
{
    QRect text;
    QRect icon;
};
// Vertical tabs are laid out in their rectangle turned upright, (0, 0, height, width).
TabRects tabLayout(const TabLayoutInput& input);

} // namespace Bramo::Style::Geometry
