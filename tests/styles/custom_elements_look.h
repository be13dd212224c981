// The test look with the few rectangles and metrics that the framework's own
// elements ask their style for, fixed here so that their drawing can be checked
// on its own; it also notes the toolbar handles it is asked to draw.
#pragma once

#include "styles/style_options.h"
#include "tests/support/test_look.h"

#include <QRect>
#include <QVector>

namespace TestSupport {

class CustomElementsLook : public TestLook
{
public:
    // The colour pair: back, front, white and black squares; the small pair lies
    // 100 pixels further right.
    static constexpr QRect back{12, 12, 20, 20};
    static constexpr QRect front{2, 2, 20, 20};
    static constexpr QRect whiteSquare{2, 26, 6, 6};
    static constexpr QRect blackSquare{8, 26, 6, 6};
    static constexpr int smallShift = 100;

    // SE_ToolBarHandle; invalid unless a test sets it.
    QRect toolBarHandle;
    mutable QVector<QRect> handlesDrawn;

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override
    {
        using namespace Bramo::Style;
        switch (uint(element)) {
        case SE_ColorPairBack:
            return back;
        case SE_ColorPairFront:
            return front;
        case SE_ColorPairWhiteSquare:
            return whiteSquare;
        case SE_ColorPairBlackSquare:
            return blackSquare;
        case SE_ColorPairSmallBack:
            return back.translated(smallShift, 0);
        case SE_ColorPairSmallFront:
            return front.translated(smallShift, 0);
        case SE_ColorPairSmallWhiteSquare:
            return whiteSquare.translated(smallShift, 0);
        case SE_ColorPairSmallBlackSquare:
            return blackSquare.translated(smallShift, 0);
        case SE_ToolBarHandle:
            return toolBarHandle;
        default:
            return TestLook::subElementRect(element, option, widget);
        }
    }

    // The look's own values: the groove thickness is already scaled.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        switch (uint(metric)) {
        case Bramo::Style::PM_SliderGrooveThickness:
            return scaled(5);
        case PM_SliderThickness:
        case PM_SliderControlThickness:
            return scaled(20);
        default:
            return TestLook::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override
    {
        if (element == PE_IndicatorToolBarHandle)
            handlesDrawn.append(option->rect);
        TestLook::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace TestSupport
