// Widgets that are disabled only to block input but are drawn as enabled: the
// widget or an ancestor carries "FakeDisabled".
#pragma once

#include <QPalette>
#include <QStyle>

class QStyleOption;
class QWidget;

namespace Bramo::Style {

// Walks from the widget up to its window: true when some widget on the way
// carries "FakeDisabled" and none before it is disabled on its own.
bool isFakeDisabled(const QWidget* widget, bool initial);

// Writes an option's state and colour group back at the end of the drawing call.
class FakeDisabledRestorer
{
public:
    FakeDisabledRestorer() = default;
    ~FakeDisabledRestorer();
    FakeDisabledRestorer(const FakeDisabledRestorer&) = delete;
    FakeDisabledRestorer& operator=(const FakeDisabledRestorer&) = delete;

    // True when the rule changed an option that this restorer puts back.
    bool changed() const { return option != nullptr; }

private:
    friend void applyFakeDisabledRule(QStyleOption*, const QWidget*, FakeDisabledRestorer&);

    QStyleOption* option = nullptr;
    QStyle::State state;
    QPalette::ColorGroup colorGroup = QPalette::Active;
};

// Makes the option of a fake-disabled widget look enabled until `restorer` ends.
void applyFakeDisabledRule(QStyleOption* option, const QWidget* widget,
                           FakeDisabledRestorer& restorer);

} // namespace Bramo::Style
