// The look's geometry: content sizes, sub-element and sub-control rectangles,
// hit tests and the tab layout. Whatever it does not answer goes to Qt's common style.
#include "styles/modern_shadow.h"

#include <QStyleOption>

namespace Bramo::Style {

QSize ModernShadow::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& contentsSize, const QWidget* widget) const
{
    return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
}

QRect ModernShadow::subElementRect(SubElement element, const QStyleOption* option,
                                   const QWidget* widget) const
{
    return QCommonStyle::subElementRect(element, option, widget);
}

QRect ModernShadow::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const
{
    return QCommonStyle::subControlRect(control, option, subControl, widget);
}

QStyle::SubControl ModernShadow::hitTestComplexControl(ComplexControl control,
                                                       const QStyleOptionComplex* option,
                                                       const QPoint& position,
                                                       const QWidget* widget) const
{
    return QCommonStyle::hitTestComplexControl(control, option, position, widget);
}

void ModernShadow::tabLayout(const QStyleOptionTab* option, const QWidget*, QRect* textRect,
                             QRect* iconRect) const
{
    *textRect = option->rect;
    *iconRect = QRect();
}

} // namespace Bramo::Style
