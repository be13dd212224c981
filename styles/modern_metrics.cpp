// The look's sizes and behaviour answers: pixel metrics, style hints and layout
// spacing. Whatever it does not answer goes to Qt's common style.
#include "styles/modern_shadow.h"

namespace Bramo::Style {

int ModernShadow::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    return QCommonStyle::pixelMetric(metric, option, widget);
}

int ModernShadow::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

int ModernShadow::layoutSpacing(QSizePolicy::ControlType first, QSizePolicy::ControlType second,
                                Qt::Orientation orientation, const QStyleOption* option,
                                const QWidget* widget) const
{
    return QCommonStyle::layoutSpacing(first, second, orientation, option, widget);
}

} // namespace Bramo::Style
