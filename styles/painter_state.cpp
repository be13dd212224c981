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
    if (hadClipping)
        region = painter->clipRegion();
}

PainterStateKeeper::~PainterStateKeeper()
{
    if (fullSave) {
        painter->restore();
        return;
    }
    painter->setPen(pen);
    painter->setBrush(brush);
    if (hadClipping)
        painter->setClipRegion(region, Qt::ReplaceClip);
    else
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
