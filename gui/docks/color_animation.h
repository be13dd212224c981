// A variant animation whose values arrive as QColor.
#pragma once

#include <QColor>
#include <QVariantAnimation>

namespace Bramo::GUI {

class ColorAnimation : public QVariantAnimation
{
    Q_OBJECT

public:
    using QVariantAnimation::QVariantAnimation;
    using QVariantAnimation::valueChanged;

signals:
    void valueChanged(QColor value);

protected:
    void updateCurrentValue(const QVariant& value) override;
};

} // namespace Bramo::GUI
