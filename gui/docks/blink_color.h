// Makes a header or a tab flash: colours from `base` to `flash` and back,
// `times` over, then finished().
#pragma once

#include <QColor>
#include <QObject>

namespace Bramo::GUI {

class ColorAnimation;

class BlinkColor : public QObject
{
    Q_OBJECT

public:
    BlinkColor(const QColor& base, const QColor& flash, QObject* parent = nullptr, int times = 3,
               int periodMs = 500);

    void start();

signals:
    void valueChanged(QColor color);
    void finished();

private:
    ColorAnimation* animation;
};

} // namespace Bramo::GUI
