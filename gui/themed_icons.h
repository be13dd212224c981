// Icons named by a prefix and found in the current look's icon folder (the
// style's "IconPath" property), one file per button state.
#pragma once

#include "gui/pixmap_loading.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractButton;

namespace Bramo::Style {

// The icon for `name`: a relative name is looked up in the icon folder and
// follows later look and scale changes; an absolute one is used as the file
// prefix. Null when nothing loads.
QIcon themedIcon(const QString& name, const QSize& size);

// The icon of an absolute file prefix, the SVG set first, else the PNG sets;
// `warn` logs a failure.
QIcon iconByPrefixAbs(const QString& prefix, const QSize& size, bool warn);
// The icon of the SVG set "<prefix>-normal.svg", "-normal-hovered.svg" and the other states.
QIcon iconByPrefixAbsSvg(const QString& prefix, const QSize& size, bool warn);
// `iconByPrefixAbs` inside the icon folder; logs the name when nothing loads.
QIcon loadIconForEngine(const QString& name, const QSize& size);

// Names the icon on the button and sets it; a button with a shape gets the
// icon's own size. Logs and keeps the old icon when nothing loads.
void setBramoIcon(QAbstractButton* button, const char* name);
// Stores the shape, name and size on the button for the style and sets the
// themed icon, a null one included.
void setBramoIcon(QAbstractButton* button, const char* name, const char* shape, const QSize& size);

// The size of a themed icon's file, the icon's size at scale 1.
QSize fileIconSize(const QIcon& icon);

QPixmap pixmapWithOpacity(const QPixmap& pixmap, double opacity);

} // namespace Bramo::Style
