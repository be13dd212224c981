/*
 * Derives the process's UI scale from the primary screen's dpi, bounds it by what the screen can
 * hold, and installs a style at that scale. defaultScale and maxScaleForScreen feed applyStyle,
 * which sets the scale on a modern look before Qt installs it, rescales every top-level widget
 * through the scaler and then tells the application. fitScaleToWindow calls applyStyle again with
 * lower scales from scaleToFit until the window's laid-out size fits its screen.
 */
#include "gui/ui_scale.h"

#include "gui/bramo_application.h"
#include "gui/widget_scaling.h"
#include "styles/modern_shadow.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"

#include <QPixmapCache>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Bramo::Style {

namespace {

// Negative until the first call of defaultScale.
double defaultScaleCache = -1.0;

QScreen* primaryScreen()
{
    // The cast gives null when there is no application object or it is not a GUI one, so callers
    // fall back to scale 1.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

} // namespace

double roundScaleStep(double value)
{
    // For example 2.3 gives qRound(4.6) = 5, so 2.5, while 1.3 gives qRound(5.2) = 5, so 1.25.
    if (value > 2)
        return qRound(value * 2) / 2.0;
    return qRound(value * 4) / 4.0;
}

double maxScaleForScreen(const QSize& desktop)
{
    // A 1920 × 1080 desktop gives min(2.16, 2.13) = 2.13, which rounds to 2.
    const double fit = std::min(desktop.height() / 500.0, desktop.width() / 900.0);
    return roundScaleStep(std::clamp(fit, 1.0, 3.0));
}

double maxScaleForScreen()
{
    // Without a screen nothing bigger than the design is known to fit.
    const QScreen* screen = primaryScreen();
    return screen ? maxScaleForScreen(screen->virtualSize()) : 1.0;
}

double scaleToFit(double scale, const QSize& size, const QSize& available, double ratio)
{
    const double lowest = std::min(1.0, 1 / ratio);
    if (scale <= lowest || (size.width() <= available.width() && size.height() <= available.height()))
        return scale;
    const double room = std::min(double(available.width()) / size.width(),
                                 double(available.height()) / size.height());
    // Down to the quarter below, never the nearest one: that may be above the fit.
    const double fit = std::floor(scale * ratio * room * 4) / 4 / ratio;
    // The cap one step below `scale` makes every call that does not fit go down by at least a
    // step; scale 2, ratio 1 and room 0.9 give floor(7.2) / 4 = 1.75.
    return std::max(lowest, std::min(fit, scale - 0.25 / ratio));
}

void fitScaleToWindow(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    for (;;) {
        window->ensurePolished();
        layOutNow(window);
        const double scale = currentScale();
        const double lower = scaleToFit(scale, window->sizeHint().expandedTo(window->minimumSize()), available,
                                        screen->devicePixelRatio());
        // Ends once scaleToFit offers nothing lower, that is when the window fits or the scale is
        // at its lowest; otherwise a new style of the same name goes in at the lower scale and the
        // window is measured again.
        if (lower >= scale)
            return;
        applyStyle(createStyle(QApplication::style()->objectName()), lower);
    }
}

double dpiScale(double logicalDpi)
{
    return int(logicalDpi) / 96.0;
}

double boundedDefaultScale(double start, double maxScale)
{
    return std::min(start < 1 ? 1.0 : start, maxScale);
}

double defaultScale()
{
    if (defaultScaleCache < 0) {
        const QScreen* screen = primaryScreen();
        defaultScaleCache = screen ? dpiScale(screen->logicalDotsPerInch()) : 1.0;
    }
    // For example 192 dpi gives 2, but a 1366 × 768 desktop bounds it to 1.5, which is kept and
    // returned.
    defaultScaleCache = boundedDefaultScale(defaultScaleCache, maxScaleForScreen());
    return roundScaleStep(defaultScaleCache);
}

double currentScale()
{
    const ModernShadow* style = currentModernStyle();
    return style ? style->styleScale() : 1.0;
}

void applyStyle(QStyle* style, double scale)
{
    if (scale == 0)
        scale = defaultScale();
    const double maxScale = maxScaleForScreen();
    if (scale > maxScale)
        scale = maxScale;
    // Set before QApplication::setStyle, so the polishing Qt does while installing the style
    // already sees the new scale.
    if (auto* modern = qobject_cast<ModernShadow*>(style))
        modern->setScale(scale);

    // Widgets marked FakeDisabled lose the mark, and those also marked FakePalette get an empty
    // palette back, so they take up the application palette set below.
    const QVariant removed;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->property(Property::FakeDisabled).isValid())
            continue;
        widget->setProperty(Property::FakeDisabled, removed);
        if (widget->property(Property::FakePalette).isValid()) {
            widget->setPalette(QPalette());
            widget->setProperty(Property::FakePalette, removed);
        }
    }
    QApplication::setPalette(style->standardPalette());
    QPixmapCache::clear();
    QApplication::setStyle(style);

    for (QWidget* widget : QApplication::topLevelWidgets())
        scaleWidget(widget, scale, true);
    if (auto* app = BramoApplication::instance()) {
        app->setStyleScale(scale);
        emit app->styleChanged();
    }
}

} // namespace Bramo::Style
