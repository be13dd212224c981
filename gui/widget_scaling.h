// The scaler: multiplies the design sizes, margins, spacings, fonts and icon
// sizes of existing widgets and layouts by the UI scale. Every design value is
// kept in a dynamic property of the object on its first scaling, so scaling
// again, to any scale, starts from the design and never compounds.
#pragma once

class QAbstractButton;
class QLayout;
class QObject;
class QSize;
class QWidget;

namespace Bramo::Style {

// The widget's minimum and maximum size, the font size it sets itself, a
// button's icon size and its layouts; its child widgets too when `recursive`.
// A widget with "IgnoreScale" keeps its own sizes only.
void scaleWidget(QWidget* widget, double scale, bool recursive);
// A new design icon size for the button, shown at the current scale.
void setDesignIconSize(QAbstractButton* button, const QSize& design);
// `scaleWidget` at the scale of the application style when it is a modern look.
void scaleWidgetToStyle(QWidget* widget, bool recursive);
// The layout's margins and spacings, and those of its nested layouts.
void scaleLayout(QLayout* layout, double scale);
// Sets or removes "IgnoreScale" on the object and, when `recursive`, on its
// descendant widgets and layouts.
void setIgnoreScale(QObject* object, bool ignore, bool recursive);
// Lays the window out now, every widget of it asked for its size afresh. A
// hidden window's layout otherwise keeps the sizes its widgets had when it was
// last laid out, and a shown one reaches new sizes over several passes of the
// event loop, inner layouts first.
void layOutNow(QWidget* window);
// The application font's pixel size: the design size (12 unless the application
// object says otherwise in "FontSizeScaled") times the current scale.
void scaleApplicationFont(QObject* application);

} // namespace Bramo::Style
