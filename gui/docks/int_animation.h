// A variant animation whose values arrive as int.
#pragma once

#include <QVariantAnimation>

namespace Bramo::GUI {

class IntAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    using QVariantAnimation::QVariantAnimation;
    using QVariantAnimation::valueChanged;

signals:
    void valueChanged(int value);

protected:
    void updateCurrentValue(const QVariant& value) override;
};

} // namespace Bramo::GUI
