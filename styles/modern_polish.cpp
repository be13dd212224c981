// What the look does to the application and its widgets when it becomes their
// style, the application-wide event filter, and the busy-bar animation clock.
#include "styles/modern_shadow.h"

#include <QApplication>

namespace Bramo::Style {

void ModernShadow::polish(QApplication* application)
{
    QCommonStyle::polish(application);
}

void ModernShadow::unpolish(QApplication* application)
{
    QCommonStyle::unpolish(application);
}

void ModernShadow::polish(QWidget* widget)
{
    QCommonStyle::polish(widget);
}

void ModernShadow::unpolish(QWidget* widget)
{
    QCommonStyle::unpolish(widget);
}

bool ModernShadow::eventFilter(QObject* watched, QEvent* event)
{
    return QCommonStyle::eventFilter(watched, event);
}

void ModernShadow::timerEvent(QTimerEvent* event)
{
    QCommonStyle::timerEvent(event);
}

QIcon ModernShadow::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const
{
    return QCommonStyle::standardIcon(standardIcon, option, widget);
}

} // namespace Bramo::Style
