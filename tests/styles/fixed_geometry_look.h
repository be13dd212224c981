// The test look with sub-rectangles and metrics given by the test, so that a
// drawing is checked apart from the look's own geometry. It also keeps the
// options of the elements it was asked to draw, and shows the dark look's pictures.
#pragma once

#include "styles/widget_properties.h"
#include "tests/support/test_look.h"

#include <QMap>
#include <QPair>
#include <QStyleOption>

#include <vector>

namespace TestSupport {

class FixedGeometryLook : public TestLook
{
public:
    FixedGeometryLook()
    {
        setProperty(Bramo::Style::Property::IconPath,
                    QStringLiteral(":/Styles/ModernDarkShadow/icons/"));
    }

    struct Drawn
    {
        int element;
        QRect rect;
        State state;
    };

    QMap<QPair<int, int>, QRect> rects;
    QMap<int, int> metrics;
    mutable std::vector<Drawn> controls;
    mutable std::vector<Drawn> primitives;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override
    {
        const auto it = rects.find({int(control), int(subControl)});
        return it != rects.end() ? *it
                                 : TestLook::subControlRect(control, option, subControl, widget);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const auto it = metrics.find(int(metric));
        return it != metrics.end() ? *it : TestLook::pixelMetric(metric, option, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        controls.push_back({int(element), option->rect, option->state});
        TestLook::drawControl(element, option, painter, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        primitives.push_back({int(element), option->rect, option->state});
        TestLook::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace TestSupport
