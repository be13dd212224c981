/*
 * The constructor makes Qt's slider option from the framework's and keeps its groove brush apart.
 */
#include "styles/slider_option_view.h"

#include "styles/style_options.h"

namespace Bramo::Style {

SliderOptionView::SliderOptionView(const QStyleOption* option) : given(option)
{
    const auto* own = qstyleoption_cast<const StyleOptionSlider*>(option);
    if (!own)
        return;
    copy.emplace(*own);
    // Resetting type and version lets qstyleoption_cast to QStyleOptionSlider accept the copy in
    // Qt's code.
    copy->type = QStyleOptionSlider::Type;
    copy->version = QStyleOptionSlider::Version;
    brush = own->grooveBrush;
}

} // namespace Bramo::Style
