/*
 * Lets a widget disabled only to block input be drawn as enabled: applyFakeDisabledRule marks the
 * option enabled, moves a Disabled colour group to Active and records the old values in the
 * restorer, whose destructor writes them back, so the restorer must outlive the drawing that reads
 * the option.
 */
#include "styles/fake_disabled.h"

#include "styles/widget_properties.h"

#include <QStyleOption>
#include <QWidget>

namespace Bramo::Style {

bool isFakeDisabled(const QWidget* widget, bool initial)
{
    if (!widget)
        return false;
    bool result = initial;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const bool carries = hasTrueProperty(w, Property::FakeDisabled);
        // A widget disabled on its own without the property ends the walk: it counts as really
        // disabled, whatever its ancestors carry.
        if (w->testAttribute(Qt::WA_ForceDisabled) && !carries)
            return false;
        if (carries)
            result = true;
        if (w->isWindow())
            break;
    }
    return result;
}

FakeDisabledRestorer::~FakeDisabledRestorer()
{
    if (!option)
        return;
    option->state = state;
    option->palette.setCurrentColorGroup(colorGroup);
}

void applyFakeDisabledRule(QStyleOption* option, const QWidget* widget,
                           FakeDisabledRestorer& restorer)
{
    if (!option || !widget || option->state.testFlag(QStyle::State_Enabled)
        || !isFakeDisabled(widget, false))
        return;
    restorer.option = option;
    restorer.state = option->state;
    restorer.colorGroup = option->palette.currentColorGroup();
    option->state |= QStyle::State_Enabled;
    if (option->palette.currentColorGroup() == QPalette::Disabled)
        option->palette.setCurrentColorGroup(QPalette::Active);
}

} // namespace Bramo::Style
