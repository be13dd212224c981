// The option a style entry point reads. The framework's slider option has a
// type of its own, which Qt's common code does not know: every entry point of
// the look (drawing, rectangles, hit tests, metrics, sizes) sees it as Qt's
// slider option through this one conversion, and keeps its groove brush apart.
#pragma once

#include <QBrush>
#include <QStyleOption>

#include <optional>

namespace Bramo::Style {

class SliderOptionView
{
public:
    explicit SliderOptionView(const QStyleOption* option);

    // Qt's slider option made from the framework's, else the option given.
    const QStyleOption* option() const { return copy ? &*copy : given; }
    // The same for an entry point that takes a complex option.
    const QStyleOptionComplex* complex() const
    {
        return static_cast<const QStyleOptionComplex*>(option());
    }
    // The framework's groove brush; solid transparent (the look's colours) otherwise.
    const QBrush& grooveBrush() const { return brush; }

private:
    const QStyleOption* given;
    std::optional<QStyleOptionSlider> copy;
    QBrush brush{Qt::transparent};
};

} // namespace Bramo::Style
