// A scope guard for the one render hint that PainterStateKeeper leaves alone.
#pragma once

#include <QPainter>

namespace Bramo::Style {

// Puts the painter's antialiasing hint back as it was when the scope began.
class AntialiasingKeeper
{
public:
    explicit AntialiasingKeeper(QPainter* painter)
        : painter(painter), was(painter->testRenderHint(QPainter::Antialiasing))
    {
    }
    ~AntialiasingKeeper() { painter->setRenderHint(QPainter::Antialiasing, was); }
    AntialiasingKeeper(const AntialiasingKeeper&) = delete;
    AntialiasingKeeper& operator=(const AntialiasingKeeper&) = delete;

private:
    QPainter* painter;
    bool was;
};

} // namespace Bramo::Style
