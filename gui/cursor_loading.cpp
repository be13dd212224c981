/*
 * Loads a cursor picture from the resource cursor folder and pairs it with its hot spot.
 */
#include "gui/cursor_loading.h"

#include "gui/pixmap_loading.h"

namespace Bramo::Style {

QCursor loadCursor(const char* name, int hotX, int hotY, QSize size)
{
    // One negative side makes both sides -1.
    if (size.width() < 0 || size.height() < 0)
        size = QSize(-1, -1);
    QPixmap pixmap;
    loadPixmap(pixmap, QStringLiteral(":/cursors/") + QString::fromUtf8(name), size);
    if (pixmap.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, hotX, hotY);
}

} // namespace Bramo::Style
