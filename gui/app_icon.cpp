/*
 * Builds the application icon from resource pictures named "<base>_NxN.png" and draws an icon at a
 * requested width. loadAppIcon passes the resource listing through appIconFiles and adds each
 * square picture at its own size; appIconPixmap applies the UI scale when asked and lets
 * iconPixmapAtWidth pick the size to draw from.
 */
#include "gui/app_icon.h"

#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "runtime/product_identity.h"

#include <QDirIterator>

QList<QPair<QString, int>> appIconFiles(const QStringList& paths, const QString& base)
{
    QList<QPair<QString, int>> files;
    for (const QString& path : paths) {
        const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const int underscore = fileName.indexOf(QLatin1Char('_'));
        if (underscore < 0 || !fileName.endsWith(QLatin1String(".png")))
            continue;
        // Only the text before the first underscore is compared, so a base that holds an
        // underscore matches no file.
        if (fileName.left(underscore) != base)
            continue;
        // For "App_64x64.png", 13 long with the underscore at 3, this takes 5 characters from 4,
        // which is "64x64".
        const QString size = fileName.mid(underscore + 1, fileName.size() - underscore - 5);
        const int x = size.indexOf(QLatin1Char('x'));
        if (x < 0)
            continue;
        bool widthOk = false;
        bool heightOk = false;
        const int width = size.left(x).toInt(&widthOk, 10);
        const int height = size.mid(x + 1).toInt(&heightOk, 10);
        // Non-square sizes such as 64x32 are dropped, as are sides that are not plain decimal
        // numbers.
        if (widthOk && heightOk && width == height)
            files.append({path, width});
    }
    return files;
}

QIcon loadAppIcon()
{
    const QString base = productName().remove(QLatin1Char(' '));
    QStringList paths;
    QDirIterator it(QStringLiteral(":/appicon/Resources"), {QStringLiteral("*_*x*.png")}, QDir::Files);
    while (it.hasNext())
        paths.append(it.next());
    QIcon icon;
    for (const auto& file : appIconFiles(paths, base))
        icon.addFile(file.first, QSize(file.second, file.second));
    return icon;
}

QPixmap iconPixmapAtWidth(const QIcon& icon, int width)
{
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return QPixmap();
    for (const QSize& size : sizes) {
        if (size.width() == width)
            return icon.pixmap(size);
    }
    QSize source = sizes.first();
    // This is the first wider size in the icon's listing order; with none wider, the first listed
    // is scaled up instead.
    for (const QSize& size : sizes) {
        if (size.width() > width) {
            source = size;
            break;
        }
    }
    return icon.pixmap(source).scaledToWidth(width, Qt::SmoothTransformation);
}

namespace Bramo::Style {

QPixmap appIconPixmap(int width, bool scaled)
{
    if (scaled)
        width = qRound(width * currentScale());
    const BramoApplication* app = BramoApplication::instance();
    // Without an application object of this class, the pixmap is null.
    return app ? iconPixmapAtWidth(app->applicationIcon(), width) : QPixmap();
}

} // namespace Bramo::Style
