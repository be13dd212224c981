/*
 * Resolves icon names against the current style's icon folder and loads SVG or raster files into
 * pixmaps, applying the UI scale when no size is given. loadPixmap chooses the loader by file
 * extension: SVGs render into a transparent ARGB image, raster files are scaled from the stored
 * picture.
 */
#include "gui/pixmap_loading.h"

#include "gui/ui_scale.h"
#include "styles/widget_properties.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

namespace Bramo::Style {

bool isAbsoluteIconName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    // The second-character test catches drive letters such as "C:"; a one-character name needs
    // only the first test.
    return first == QLatin1Char('$') || first == QLatin1Char('/') || first == QLatin1Char(':')
           || first == QLatin1Char('\\') || (name.size() > 1 && name.at(1) == QLatin1Char(':'));
}

namespace {

bool isValidSize(QSize size)
{
    return size.width() >= 1 && size.height() >= 1;
}

} // namespace

QString iconFolder()
{
    // Without an application object there is no application style to ask.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    // A style without the property gives an invalid QVariant, whose string is empty.
    return QApplication::style()->property(Property::IconPath).toString();
}

QString iconPath(const QString& name)
{
    if (name.isEmpty() || isAbsoluteIconName(name))
        return name;
    return iconFolder() + name;
}

bool loadPixmap(QPixmap& out, const QString& path, QSize size)
{
    // A valid size is used as given with factor 1; without one, the UI scale enlarges the natural
    // size.
    const double factor = isValidSize(size) ? 1.0 : currentScale();
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer;
        // A missing file is an ordinary miss here, not worth the renderer's warning.
        if (!QFile::exists(path) || !renderer.load(path))
            return false;
        out = renderSvgPixmap(renderer, size, factor);
    } else {
        out = loadScaledPixmap(path, size, factor);
    }
    return !out.isNull();
}

QPixmap loadScaledPixmap(const QString& path, QSize size, double factor)
{
    QPixmap pixmap(path);
    // At factor 1 the picture comes back exactly as stored, whatever `size` says.
    if (factor == 1.0 || pixmap.isNull())
        return pixmap;
    if (isValidSize(size))
        return pixmap.scaled(int(size.width() * factor), int(size.height() * factor),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // scaledToHeight keeps the aspect ratio: a 32x16 picture at factor 1.5 becomes 48x24.
    return pixmap.scaledToHeight(int(pixmap.height() * factor), Qt::SmoothTransformation);
}

QPixmap renderSvgPixmap(QSvgRenderer& renderer, QSize size, double factor)
{
    const QSize base = isValidSize(size) ? size : renderer.defaultSize();
    // At factor 1.25 a 16x16 default size gives a 20x20 image; the transparent fill keeps
    // unpainted pixels see-through.
    QImage image(int(base.width() * factor), int(base.height() * factor), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace Bramo::Style
