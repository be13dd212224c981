// The UI scale: one number per process (1.0 at 96 dpi) by which every size of
// the framework's widgets, layouts and drawing is multiplied; where it comes
// from, its bounds, and how a style and a scale reach a running application.
#pragma once

#include <QSize>

class QStyle;
class QWidget;

namespace Bramo::Style {

// Above 2 to the nearest half, else to the nearest quarter; halves round up.
double roundScaleStep(double value);
// The largest scale, 1 to 3 after rounding, at which 900 × 500 fits `desktop`.
double maxScaleForScreen(const QSize& desktop);
// The same for the primary screen's virtual desktop.
double maxScaleForScreen();
// A logical dpi, truncated, against 96.
double dpiScale(double logicalDpi);
// `start` (1 when below 1) bounded by `maxScale`, before rounding.
double boundedDefaultScale(double start, double maxScale);
// The screen's dpi scale within `maxScaleForScreen`, rounded. The dpi is read
// once; later calls start from the last bounded value.
double defaultScale();
// The scale of the application style when it is a modern look, else 1.
double currentScale();

// The largest scale, from `scale` down, at which a window whose size is `size`
// at `scale` fits `available`, its size taken to grow with the scale; `scale`
// itself when the window fits. `ratio` is the screen's own factor (Qt's scale
// factors, which the user chose and which stay): the steps are quarters of the
// size in the screen's pixels, and the lowest is the design's size in them,
// 1 without a factor.
double scaleToFit(double scale, const QSize& size, const QSize& available, double ratio = 1);
// Lowers the application's scale, with its look, until `window`'s layout fits
// the area that its screen leaves to windows; the stored scale is not changed.
// The bound above by the screen (`maxScaleForScreen`) only knows a design size
// of 900 x 500, not the window's own.
void fitScaleToWindow(QWidget* window);

// Installs `style` (Qt's application object then owns it) at `scale`, 0 meaning
// the default, bounded above by the screen; rescales every top-level widget.
void applyStyle(QStyle* style, double scale);

} // namespace Bramo::Style
