/*
 * Builds multi-state icons from sets of image files that share a prefix, one file per state, sized
 * by the current UI scale. An absolute name is loaded once. A relative name is resolved in the
 * current icon folder and wrapped in the style icon engine, which reloads it after folder or scale
 * changes. The SVG set is used when its normal file exists; otherwise the single PNG set is tried,
 * then the PNG normal set. Missing state files fall back from clicked to hovered to normal.
 */
#include "gui/themed_icons.h"

#include "gui/style_icon_engine.h"
#include "gui/ui_scale.h"
#include "gui/widget_scaling.h"
#include "styles/widget_properties.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace Bramo::Style {

namespace {

// A state's file when it exists and loads.
bool loadVariant(QSvgRenderer& renderer, const QString& file)
{
    // An absent file is not loaded, and the caller then uses its fallback picture.
    return QFile::exists(file) && renderer.load(file);
}

// The PNG sets: a single image with its hover, clicked and disabled files, or
// a "-normal" set with the same states as the SVG set.
QIcon iconByPrefixPng(const QString& prefix, const QSize& size, bool warn)
{
    const double f = currentScale();
    // Every state file is loaded with the scale read once at the start.
    const auto load = [&](const char* suffix) {
        return loadScaledPixmap(prefix + QLatin1String(suffix), size, f);
    };
    const auto orElse = [](const QPixmap& pixmap, const QPixmap& fallback) {
        return pixmap.isNull() ? fallback : pixmap;
    };
    QIcon icon;
    // A plain "<prefix>.png" takes precedence over the "-normal" set. Its hover falls back to it,
    // and its checked active picture falls back to the hover.
    const QPixmap single = load(".png");
    if (!single.isNull()) {
        const QPixmap hover = orElse(load("-hover.png"), single);
        icon.addPixmap(single, QIcon::Normal, QIcon::Off);
        icon.addPixmap(hover, QIcon::Active, QIcon::Off);
        icon.addPixmap(orElse(load("-clicked.png"), hover), QIcon::Active, QIcon::On);
        const QPixmap disabled = load("-disabled.png");
        // Without a disabled file, no disabled picture is added and QIcon generates its own.
        if (!disabled.isNull())
            icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
        return icon;
    }

    const QPixmap normal = load("-normal.png");
    // When neither PNG set exists, the function can warn and returns a null icon.
    if (normal.isNull()) {
        if (warn)
            qWarning("Style::iconByPrefixAbs('%s') is failed\n",
                     (prefix + QStringLiteral("-normal.*")).toUtf8().constData());
        return QIcon();
    }
    const QPixmap hovered = orElse(load("-normal-hovered.png"), normal);
    // For example, with only -normal.png present, the normal, hovered and clicked states all use
    // the same picture.
    const QPixmap clicked = orElse(load("-normal-clicked.png"), hovered);
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(hovered, QIcon::Active, QIcon::Off);
    icon.addPixmap(clicked, QIcon::Selected, QIcon::Off);
    const QPixmap disabled = load("-normal-disabled.png");
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled, QIcon::Off);

    const QPixmap checked = load("-checked.png");
    // Without a checked set, the clicked picture also serves as the active checked state.
    if (checked.isNull()) {
        icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        return icon;
    }
    const QPixmap checkedHovered = orElse(load("-checked-hovered.png"), checked);
    icon.addPixmap(checked, QIcon::Normal, QIcon::On);
    icon.addPixmap(checkedHovered, QIcon::Active, QIcon::On);
    icon.addPixmap(orElse(load("-checked-clicked.png"), checkedHovered), QIcon::Selected, QIcon::On);
    const QPixmap checkedDisabled = load("-checked-disabled.png");
    if (!checkedDisabled.isNull())
        icon.addPixmap(checkedDisabled, QIcon::Disabled, QIcon::On);
    return icon;
}

} // namespace

QIcon themedIcon(const QString& name, const QSize& size)
{
    // Empty and absolute names are loaded once, without the reloading engine, and always warn on
    // failure.
    if (name.isEmpty() || isAbsoluteIconName(name))
        return iconByPrefixAbs(name, size, true);
    // Folder and scale are read before loading, so the engine stores the pair the icon was built
    // with.
    const QString folder = iconFolder();
    const double scale = currentScale();
    const QIcon icon = loadIconForEngine(name, size);
    // A failed load gives a null icon instead of an engine.
    if (icon.isNull())
        return QIcon();
    return QIcon(new StyleIconEngine(folder, name, icon, scale, size));
}

QIcon iconByPrefixAbs(const QString& prefix, const QSize& size, bool warn)
{
    if (prefix.isEmpty())
        return QIcon();
    // Only the existence of "-normal.svg" selects the SVG path; if that file then fails to load,
    // the PNG files are not tried.
    if (QFile::exists(prefix + QStringLiteral("-normal.svg")))
        return iconByPrefixAbsSvg(prefix, size, warn);
    return iconByPrefixPng(prefix, size, warn);
}
QIcon iconByPrefixAbsSvg(const QString& prefix, const QSize& size, bool warn)
{
    const double f = currentScale();
    // One renderer is loaded with each state file in turn, and each state is rendered right after
    // its load.
    QSvgRenderer renderer;
    const QString normalFile = prefix + QStringLiteral("-normal.svg");
    if (!renderer.load(normalFile)) {
        if (warn)
            qWarning("Style::iconByPrefixAbsSvg('%s') is failed\n", normalFile.toUtf8().constData());
        return QIcon();
    }
    QIcon icon;
    const QPixmap normal = renderSvgPixmap(renderer, size, f);
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    const QPixmap hovered = loadVariant(renderer, prefix + QStringLiteral("-normal-hovered.svg"))
                                ? renderSvgPixmap(renderer, size, f)
                                : normal;
    icon.addPixmap(hovered, QIcon::Active, QIcon::Off);
    const QPixmap clicked = loadVariant(renderer, prefix + QStringLiteral("-normal-clicked.svg"))
                                ? renderSvgPixmap(renderer, size, f)
                                : hovered;
    icon.addPixmap(clicked, QIcon::Selected, QIcon::Off);
    // Without a disabled file, the normal picture is used at 25% opacity.
    icon.addPixmap(loadVariant(renderer, prefix + QStringLiteral("-normal-disabled.svg"))
                       ? renderSvgPixmap(renderer, size, f)
                       : pixmapWithOpacity(normal, 0.25),
                   QIcon::Disabled, QIcon::Off);

    const QString checkedFile = prefix + QStringLiteral("-checked.svg");
    // A missing checked file is silent; an existing one that fails to load warns when `warn` is
    // set.
    if (!QFile::exists(checkedFile) || !renderer.load(checkedFile)) {
        icon.addPixmap(clicked, QIcon::Active, QIcon::On);
        if (warn && QFile::exists(checkedFile))
            qWarning("Style::iconByPrefixAbsSvg('%s') is failed\n", checkedFile.toUtf8().constData());
        return icon;
    }
    const QPixmap checked = renderSvgPixmap(renderer, size, f);
    icon.addPixmap(checked, QIcon::Normal, QIcon::On);
    const QPixmap checkedHovered =
        loadVariant(renderer, prefix + QStringLiteral("-checked-hovered.svg"))
            ? renderSvgPixmap(renderer, size, f)
            : checked;
    icon.addPixmap(checkedHovered, QIcon::Active, QIcon::On);
    icon.addPixmap(loadVariant(renderer, prefix + QStringLiteral("-checked-clicked.svg"))
                       ? renderSvgPixmap(renderer, size, f)
                       : checkedHovered,
                   QIcon::Selected, QIcon::On);
    icon.addPixmap(loadVariant(renderer, prefix + QStringLiteral("-checked-disabled.svg"))
                       ? renderSvgPixmap(renderer, size, f)
                       : pixmapWithOpacity(checked, 0.25),
                   QIcon::Disabled, QIcon::On);
    return icon;
}

QIcon loadIconForEngine(const QString& name, const QSize& size)
{
    // The prefix lookup does not warn, so the only warning names the relative icon.
    const QIcon icon = iconByPrefixAbs(iconPath(name), size, false);
    if (icon.isNull())
        qWarning("Style::loadIconForEngine('%s') is failed\n", name.toUtf8().constData());
    return icon;
}

void setBramoIcon(QAbstractButton* button, const char* name)
{
    // The name is stored first, so the property is set even when loading fails.
    button->setProperty(Property::bramoIcon, QString::fromUtf8(name));
    const QIcon icon = themedIcon(QString::fromUtf8(name), QSize());
    if (icon.isNull()) {
        qWarning("setBramoIcon(): not loaded '%s'\n", name);
        return;
    }
    button->setIcon(icon);
    // A shaped button shows the icon at the file's own size times the scale.
    if (!button->property(Property::bramoShape).toString().isEmpty())
        setDesignIconSize(button, fileIconSize(icon));
}

QSize fileIconSize(const QIcon& icon)
{
    // The pictures of a themed icon are drawn at the current scale.
    const QSize drawn = icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
    const double scale = currentScale();
    // Dividing by the scale undoes it: a 48-pixel picture at scale 1.5 gives 32.
    return QSize(qRound(drawn.width() / scale), qRound(drawn.height() / scale));
}

void setBramoIcon(QAbstractButton* button, const char* name, const char* shape, const QSize& size)
{
    button->setProperty(Property::bramoShape, QString::fromUtf8(shape));
    button->setProperty(Property::bramoIcon, QString::fromUtf8(name));
    // A non-positive size is not stored and leaves any earlier stored size in place, but the icon
    // is still loaded with it.
    if (size.width() > 0 && size.height() > 0)
        button->setProperty(Property::bramoIconSize, size);
    button->setIcon(themedIcon(QString::fromUtf8(name), size));
}

QPixmap pixmapWithOpacity(const QPixmap& pixmap, double opacity)
{
    // The pixmap is drawn onto a transparent premultiplied image, so the opacity scales every
    // pixel's alpha. The result keeps the pixmap's size.
    QImage image(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace Bramo::Style
