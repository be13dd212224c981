// Shapes that the style's drawing code of every element shares.
#pragma once

#include <QColor>
#include <QFrame>

class QBrush;
class QPainter;
class QPalette;
class QRect;
class QStyleOption;
class QWidget;

namespace Bramo::Style {

// A rounded counterpart of Qt's qDrawShadePanel and qDrawPlainRect; radius 0
// draws exactly those.
void qDrawStylePanel(QPainter* painter, const QRect& rect, const QPalette& palette,
                     QFrame::Shadow shadow, int lineWidth, int radius,
                     const QBrush* fill = nullptr);

// The dotted grip of splitter handles along the top (vertical) or left
// (horizontal) edge of `rect`.
void drawHandleGrip(QPainter* painter, const QStyleOption* option, const QRect& rect,
                    Qt::Orientation orientation, const QWidget* widget);

// `first` with each of red, green and blue (second × (100 − percent) + first ×
// percent) / 100; alpha and colour model kept.
QColor mixColors(const QColor& first, const QColor& second, int percent);

// The contrast ratio of two colours by their relative luminance, from 1 (equal)
// to 21 (black on white); 4.5 is what normal text needs to be read.
double contrastRatio(const QColor& first, const QColor& second);

// A label's colour on `fill`: `label`, unless it reads below 4.5:1 there and
// `fillText`, the text colour made for the fill, reads better.
QColor readableLabelColor(const QColor& label, const QColor& fillText, const QColor& fill);

// The colour of a keyboard-focus mark drawn over `under`: `focus`, the look's
// focus colour, unless the two look alike, as the focus colour does on the
// look's accent (checked buttons and boxes, selected rows); then `contrast`, a
// text colour of the look, which stands out from the accent and from the window
// around it alike. An invalid `under` keeps `focus`.
QColor focusMarkColor(const QColor& focus, const QColor& under, const QColor& contrast);

// True when the widget or one of its ancestors is a floating dock.
bool insideFloatingDock(const QWidget* widget);

} // namespace Bramo::Style
