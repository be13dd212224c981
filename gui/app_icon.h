// The application icon, built from the program's "<product>_NxN.png" files.
#pragma once

#include <QIcon>
#include <QStringList>

QIcon loadAppIcon();

// The square sizes among `paths` whose name part is `base`, as (path, N) pairs.
QList<QPair<QString, int>> appIconFiles(const QStringList& paths, const QString& base);
