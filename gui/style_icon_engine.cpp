/*
 * Wraps a loaded icon. Before every paint, size query or pixmap request, it compares the stored
 * icon folder and scale with the current ones. When either differs, it records the new pair and
 * reloads the icon by name at the stored size. A clone starts from the same folder, scale, icon
 * and size.
 */
#include "gui/style_icon_engine.h"

#include "gui/pixmap_loading.h"
#include "gui/themed_icons.h"
#include "gui/ui_scale.h"

namespace Bramo::Style {

StyleIconEngine::StyleIconEngine(const QString& iconPath, const QString& name, const QIcon& icon,
                                 double scale, const QSize& size)
    : iconPath(iconPath), name(name), icon(icon), scale(scale), size(size)
{
}

StyleIconEngine::~StyleIconEngine() = default;

void StyleIconEngine::reloadWhenStale()
{
    const QString folder = iconFolder();
    const double current = currentScale();
    // The scale is compared exactly, so any change triggers one reload.
    if (folder == iconPath && current == scale)
        return;
    iconPath = folder;
    scale = current;
    icon = loadIconForEngine(name, size);
}

void StyleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    reloadWhenStale();
    icon.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize& requested, QIcon::Mode mode, QIcon::State state)
{
    reloadWhenStale();
    return icon.actualSize(requested, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize& requested, QIcon::Mode mode, QIcon::State state)
{
    reloadWhenStale();
    return icon.pixmap(requested, mode, state);
}

QIconEngine* StyleIconEngine::clone() const
{
    return new StyleIconEngine(iconPath, name, icon, scale, size);
}

} // namespace Bramo::Style
