// The UI scale: one number per process (1.0 at 96 dpi) by which every size of
// the framework's widgets, layouts and drawing is multiplied.
#pragma once

class QObject;
class QStyle;
class QWidget;

double currentScale();
double defaultScale();
// Installs `style` (Qt's application object then owns it) at `scale`; 0 means the default.
void applyStyle(QStyle* style, double scale);

// Rescales a widget's sizes and layouts to `scale`, its children too when `recursive`.
void scaleWidget(QWidget* widget, double scale, bool recursive);
// Marks an object (and its descendants when `recursive`) to be left at its design size.
void setIgnoreScale(QObject* object, bool ignore, bool recursive);
