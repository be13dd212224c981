// Pictures of the current look: the icon folder, and SVG or raster files loaded
// into pixmaps at the UI scale.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace Bramo::Style {

// Names starting with '$', '/', ':' or '\\', or with ':' second, are file prefixes as they stand.
bool isAbsoluteIconName(const QString& name);

// The current look's icon folder: the application style's "IconPath", empty
// under a style without it.
QString iconFolder();

// A relative name inside the current style's icon folder ("IconPath"); an
// absolute or empty name unchanged.
QString iconPath(const QString& name);

// An SVG at `size` exactly, or without a size at its natural size times the UI
// scale; raster files as stored at scale 1. True when `out` holds a picture.
bool loadPixmap(QPixmap& out, const QString& path, QSize size = QSize());
QPixmap loadScaledPixmap(const QString& path, QSize size, double factor);
QPixmap renderSvgPixmap(QSvgRenderer& renderer, QSize size, double factor);

} // namespace Bramo::Style
