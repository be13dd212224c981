// The application icon, built from the program's "<product>_NxN.png" files,
// and its picture at a given width.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>

QIcon loadAppIcon();

// The square sizes among `paths` whose name part is `base`, as (path, N) pairs.
QList<QPair<QString, int>> appIconFiles(const QStringList& paths, const QString& base);

// The icon's listed size of that width as it is, else the first wider one, else
// the first listed, scaled to the width.
QPixmap iconPixmapAtWidth(const QIcon& icon, int width);

namespace Bramo::Style {

// The application object's icon at `width`, times the UI scale when `scaled`.
QPixmap appIconPixmap(int width, bool scaled);

} // namespace Bramo::Style
