#include "gui/ui_scale.h"

#include "gui/bramo_application.h"
#include "styles/modern_shadow.h"

double currentScale()
{
    const Bramo::Style::ModernShadow* style = Bramo::Style::currentModernStyle();
    return style ? style->styleScale() : 1.0;
}

double defaultScale()
{
    return 1.0;
}

void applyStyle(QStyle* style, double scale)
{
    if (scale == 0)
        scale = defaultScale();
    QApplication::setStyle(style);
    if (auto* app = BramoApplication::instance()) {
        app->setStyleScale(scale);
        emit app->styleChanged();
    }
}

void scaleWidget(QWidget* widget, double scale, bool recursive)
{
    Q_UNUSED(widget);
    Q_UNUSED(scale);
    Q_UNUSED(recursive);
}

void setIgnoreScale(QObject* object, bool ignore, bool recursive)
{
    if (!object)
        return;
    object->setProperty("IgnoreScale", ignore ? QVariant(true) : QVariant());
    if (recursive) {
        for (QObject* child : object->children())
            setIgnoreScale(child, ignore, true);
    }
}
