/*
 * Implements the painter guards: the keeper either brackets the scope with save() and restore() or
 * copies pen, brush and clip and sets them back, and the counter undoes each save it made.
 */
#include "styles/painter_state.h"

#include <QPainter>

namespace Bramo::Style {

PainterStateKeeper::PainterStateKeeper(QPainter* painter, bool fullSave)
    : painter(painter), fullSave(fullSave)
{
    if (fullSave) {
        painter->save();
        return;
    }
    pen = painter->pen();
    brush = painter->brush();
    hadClipping = painter->hasClipping();
    if (hadClipping) {
        clip = painter->clipPath();
        // The hint is kept with the clip because the destructor needs it to rasterise the path
        // again the same way.
        clipAntialiased = painter->testRenderHint(QPainter::Antialiasing);
    }
}

PainterStateKeeper::~PainterStateKeeper()
{
    if (fullSave) {
        painter->restore();
        return;
    }
    painter->setPen(pen);
    painter->setBrush(brush);
    // A painter that had no clip at construction loses any clip set inside the scope.
    if (hadClipping) {
        // A clip path is rasterised with the hint in force when it is set.
        const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, clipAntialiased);
        painter->setClipPath(clip, Qt::ReplaceClip);
        painter->setRenderHint(QPainter::Antialiasing, antialiased);
    } else
        painter->setClipping(false);
}

PainterRestoreCounter::~PainterRestoreCounter()
{
    for (; count > 0; --count)
        painter->restore();
}

void PainterRestoreCounter::save()
{
    painter->save();
    ++count;
}

} // namespace Bramo::Style
