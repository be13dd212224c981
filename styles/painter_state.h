// Scope guards over a painter's state for the style's drawing code.
#pragma once

#include <QBrush>
#include <QPen>
#include <QPainterPath>

class QPainter;

namespace Bramo::Style {

// With fullSave, save() now and restore() at the end of the scope. Without it,
// only pen, brush and clipping come back: transforms, fonts, render hints and
// opacity are the caller's to restore. The clip comes back as the path it was,
// so an antialiased clip keeps its smooth edges.
class PainterStateKeeper
{
public:
    explicit PainterStateKeeper(QPainter* painter, bool fullSave = false);
    ~PainterStateKeeper();
    PainterStateKeeper(const PainterStateKeeper&) = delete;
    PainterStateKeeper& operator=(const PainterStateKeeper&) = delete;

private:
    QPainter* painter;
    QPen pen;
    QBrush brush;
    QPainterPath clip;
    bool hadClipping = false;
    bool clipAntialiased = false;
    bool fullSave;
};

// Calls restore() at the end of the scope once for every save() counted.
class PainterRestoreCounter
{
public:
    explicit PainterRestoreCounter(QPainter* painter) : painter(painter) {}
    ~PainterRestoreCounter();
    PainterRestoreCounter(const PainterRestoreCounter&) = delete;
    PainterRestoreCounter& operator=(const PainterRestoreCounter&) = delete;

    void save();

private:
    QPainter* painter;
    int count = 0;
};

} // namespace Bramo::Style
