// The UI scale: one number per process (1.0 at 96 dpi) by which every size of
// the framework's widgets, layouts and drawing is multiplied.
#pragma once

class QStyle;

double currentScale();
double defaultScale();
// Installs `style` (Qt's application object then owns it) at `scale`; 0 means the default.
void applyStyle(QStyle* style, double scale);
