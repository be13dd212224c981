#include "gui/widget_scaling.h"

#include "gui/ui_scale.h"
#include "styles/modern_shadow.h"
#include "styles/widget_properties.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace Bramo::Style {

namespace {

int scaled(int value, double scale)
{
    // Truncates toward zero: 7 at 1.5 gives 10, and -3 at 0.5 gives -1.
    return int(value * scale);
}

// The design value of a spacing: the stored one, else the current one, stored
// on the first scaling that changes anything.
void scaleSpacing(QLayout* layout, const char* name, double scale, int current,
                  bool keepZero, void (*apply)(QLayout*, int))
{
    const QVariant stored = layout->property(name);
    int design = current;
    if (stored.isValid()) {
        design = stored.toInt();
    } else {
        // A plain layout's zero spacing is left unstored, so a spacing set later becomes its
        // design; a grid's or form's zero is stored and kept on every rescale.
        if (scale == 1 || (keepZero && current == 0))
            return;
        layout->setProperty(name, design);
    }
    // A negative spacing is the style's own: below scale 1 it would become 0.
    apply(layout, design < 0 ? std::min(scaled(design, scale), -1) : scaled(design, scale));
}

// Row heights or column widths of a grid, kept as a comma-separated text.
void scaleGridLines(QGridLayout* grid, const char* name, double scale, int count,
                    int (QGridLayout::*get)(int) const, void (QGridLayout::*set)(int, int))
{
    const QVariant stored = grid->property(name);
    if (stored.isValid()) {
        const QStringList parts = stored.toString().split(QLatin1Char(','));
        // Rows or columns added or removed since the design was stored leave every line of the
        // grid as it is.
        if (parts.size() != count)
            return;
        for (int i = 0; i < count; ++i)
            (grid->*set)(i, scaled(parts.at(i).toInt(nullptr, 10), scale));
        return;
    }
    if (scale == 1)
        return;
    QStringList design;
    // For example minimum row heights 0 and 20 at scale 1.5 are stored as "0,20" and set to 0 and
    // 30.
    for (int i = 0; i < count; ++i) {
        const int value = (grid->*get)(i);
        design.append(QString::number(value));
        (grid->*set)(i, scaled(value, scale));
    }
    grid->setProperty(name, design.join(QLatin1Char(',')));
}

void scaleMargins(QLayout* layout, double scale)
{
    const QVariant stored = layout->property(Property::MarginsScaled);
    QMargins design;
    if (stored.isValid()) {
        // The margins were packed as left, top, right and bottom into a rectangle's x, y, width
        // and height, which QRect gives back as they were made.
        const QRect packed = stored.toRect();
        design = QMargins(packed.x(), packed.y(), packed.width(), packed.height());
    } else {
        design = layout->contentsMargins();
        if (scale == 1 || design.isNull())
            return;
        layout->setProperty(Property::MarginsScaled,
                            QRect(design.left(), design.top(), design.right(), design.bottom()));
    }
    // For example a margin of 9 at 1.25 gives 11.25, truncated to 11.
    layout->setContentsMargins(scaled(design.left(), scale), scaled(design.top(), scale),
                               scaled(design.right(), scale), scaled(design.bottom(), scale));
}

// Adapters to the setter type scaleSpacing takes; a layout that is neither a grid nor a form is
// left alone.
void setVerticalSpacing(QLayout* layout, int value)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setVerticalSpacing(value);
    else if (auto* form = qobject_cast<QFormLayout*>(layout))
        form->setVerticalSpacing(value);
}

void setHorizontalSpacing(QLayout* layout, int value)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->setHorizontalSpacing(value);
    else if (auto* form = qobject_cast<QFormLayout*>(layout))
        form->setHorizontalSpacing(value);
}

void setSpacing(QLayout* layout, int value)
{
    layout->setSpacing(value);
}

void scaleSpacings(QLayout* layout, double scale)
{
    // Only grids also get their minimum row heights and column widths scaled; grids and forms have
    // two spacings, other layouts one.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        scaleSpacing(layout, Property::VSpacingScaled, scale, grid->verticalSpacing(), false,
                     setVerticalSpacing);
        scaleSpacing(layout, Property::HSpacingScaled, scale, grid->horizontalSpacing(), false,
                     setHorizontalSpacing);
        scaleGridLines(grid, Property::MinRowScaled, scale, grid->rowCount(),
                       &QGridLayout::rowMinimumHeight, &QGridLayout::setRowMinimumHeight);
        scaleGridLines(grid, Property::MinColumnScaled, scale, grid->columnCount(),
                       &QGridLayout::columnMinimumWidth, &QGridLayout::setColumnMinimumWidth);
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        scaleSpacing(layout, Property::VSpacingScaled, scale, form->verticalSpacing(), false,
                     setVerticalSpacing);
        scaleSpacing(layout, Property::HSpacingScaled, scale, form->horizontalSpacing(), false,
                     setHorizontalSpacing);
    } else {
        scaleSpacing(layout, Property::SpacingScaled, scale, layout->spacing(), true, setSpacing);
    }
}

int scaledExtent(int value, double scale)
{
    // Unlike `scaled` this rounds to nearest, and it caps at QWIDGETSIZE_MAX so the unbounded side
    // of a partly bounded maximum stays unbounded: 16777215 at 1.5 stays 16777215, while 25 at 1.5
    // gives 38.
    return qRound(std::min(value * scale, double(QWIDGETSIZE_MAX)));
}

QSize scaledSize(QSize design, double scale)
{
    return QSize(scaledExtent(design.width(), scale), scaledExtent(design.height(), scale));
}

void scaleMinimumSize(QWidget* widget, double scale)
{
    const QVariant stored = widget->property(Property::MinSizeScaled);
    QSize design;
    if (stored.isValid()) {
        design = stored.toSize();
    } else {
        design = widget->minimumSize();
        if (scale == 1 || design == QSize(0, 0))
            return;
        widget->setProperty(Property::MinSizeScaled, design);
    }
    widget->setMinimumSize(scaledSize(design, scale));
}

void scaleMaximumSize(QWidget* widget, double scale)
{
    const QVariant stored = widget->property(Property::MaxSizeScaled);
    QSize design;
    if (stored.isValid()) {
        design = stored.toSize();
    } else {
        design = widget->maximumSize();
        if (scale == 1 || design == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            return;
        widget->setProperty(Property::MaxSizeScaled, design);
    }
    widget->setMaximumSize(scaledSize(design, scale));
}

// A font size the widget sets itself, as a heading does. An inherited size
// follows the application font, which is scaled on its own.
bool hasOwnFontSize(const QWidget* widget)
{
    const QFont own = widget->font();
    if (!widget->testAttribute(Qt::WA_SetFont) || !(own.resolve() & QFont::SizeResolved))
        return false;
    // A widget's font also carries the size bits its parents set; then only
    // a size other than the parent's is the widget's own.
    const QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
    // A window, or a widget whose parent sets no size, owns any size its font resolves.
    if (!parent || !(parent->font().resolve() & QFont::SizeResolved))
        return true;
    const QFont inherited = parent->font();
    return own.pointSizeF() != inherited.pointSizeF() || own.pixelSize() != inherited.pixelSize();
}

void scaleFont(QWidget* widget, double scale)
{
    QFont font = widget->font();
    QVariant points = widget->property(Property::PointSizeScaled);
    QVariant pixels = widget->property(Property::PixelSizeScaled);
    if (!points.isValid() && !pixels.isValid()) {
        if (scale == 1 || !hasOwnFontSize(widget))
            return;
        // A font sized in pixels has no positive point size, so its pixel size is stored instead
        // and the design keeps its unit.
        if (font.pointSizeF() > 0) {
            points = font.pointSizeF();
            widget->setProperty(Property::PointSizeScaled, points);
        } else {
            pixels = font.pixelSize();
            widget->setProperty(Property::PixelSizeScaled, pixels);
        }
    }
    // Once stored, the property alone decides and hasOwnFontSize is not asked again: 14 points at
    // 1.5 become 21, 10 pixels at 0.75 become 7, and a pixel size never falls below 1.
    if (points.isValid())
        font.setPointSizeF(points.toDouble() * scale);
    else
        font.setPixelSize(std::max(1, scaled(pixels.toInt(), scale)));
    widget->setFont(font);
}

void scaleIconSize(QWidget* widget, double scale)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
        return;
    const QVariant stored = button->property(Property::IconSizeScaled);
    QSize design;
    if (stored.isValid()) {
        design = stored.toSize();
    } else {
        // The style's own button icon size grows with the look's scale already;
        // only a size set on the button is a design value.
        const int standard = button->style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, button);
        design = button->iconSize();
        // For example a 32 × 32 size set on a button whose style's standard is 16 is stored and
        // becomes 48 × 48 at 1.5.
        if (scale == 1 || design.isEmpty() || design == QSize(standard, standard))
            return;
        button->setProperty(Property::IconSizeScaled, design);
    }
    button->setIconSize(scaledSize(design, scale));
}

} // namespace

void scaleWidget(QWidget* widget, double scale, bool recursive)
{
    if (!hasTrueProperty(widget, Property::IgnoreScale)) {
        // A layout that sets the widget's minimum or maximum size owns that size.
        const QLayout* layout = widget->layout();
        const QLayout::SizeConstraint constraint =
            layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
        if (constraint != QLayout::SetMinimumSize && constraint != QLayout::SetMinAndMaxSize)
            scaleMinimumSize(widget, scale);
        if (constraint != QLayout::SetMaximumSize && constraint != QLayout::SetMinAndMaxSize)
            scaleMaximumSize(widget, scale);
        scaleFont(widget, scale);
        scaleIconSize(widget, scale);
    }
    // IgnoreScale stops only the widget's own sizes; its layouts and, when recursive, its child
    // widgets are still visited and judged by their own marks.
    for (QObject* child : widget->children()) {
        // Child widgets are skipped unless recursive, but the widget's layout, being a child
        // object, is always scaled, and nested layouts are reached through scaleLayout.
        if (child->isWidgetType()) {
            if (recursive)
                scaleWidget(static_cast<QWidget*>(child), scale, recursive);
        } else if (auto* layout = qobject_cast<QLayout*>(child)) {
            scaleLayout(layout, scale);
        }
    }
}

void setDesignIconSize(QAbstractButton* button, const QSize& design)
{
    button->setProperty(Property::IconSizeScaled, design);
    const bool ignore = hasTrueProperty(button, Property::IgnoreScale);
    // Without a modern look currentScale is 1, so the design is shown as it is.
    button->setIconSize(ignore ? design : scaledSize(design, currentScale()));
}

void scaleWidgetToStyle(QWidget* widget, bool recursive)
{
    if (const ModernShadow* style = currentModernStyle())
        scaleWidget(widget, style->styleScale(), recursive);
}

void scaleLayout(QLayout* layout, double scale)
{
    if (!layout)
        return;
    // As in scaleWidget, IgnoreScale on a layout keeps its own margins and spacings while its
    // nested layouts are still scaled.
    if (!hasTrueProperty(layout, Property::IgnoreScale)) {
        scaleMargins(layout, scale);
        scaleSpacings(layout, scale);
    }
    for (QObject* child : layout->children()) {
        if (auto* nested = qobject_cast<QLayout*>(child))
            scaleLayout(nested, scale);
    }
    // Invalidated so its cached size hints are computed again from the new values.
    layout->invalidate();
}

void setIgnoreScale(QObject* object, bool ignore, bool recursive)
{
    if (!object)
        return;
    // An invalid QVariant removes the dynamic property instead of storing false.
    object->setProperty(Property::IgnoreScale, ignore ? QVariant(true) : QVariant());
    if (!recursive)
        return;
    for (QObject* child : object->children()) {
        // Widgets lead to their child widgets and their layout, and layouts to their nested
        // layouts.
        if (child->isWidgetType() || qobject_cast<QLayout*>(child))
            setIgnoreScale(child, ignore, recursive);
    }
}

void scaleApplicationFont(QObject* application)
{
    if (!application)
        return;
    const double scale = currentScale();
    QVariant design = application->property(Property::FontSizeScaled);
    if (!design.isValid()) {
        design = 12;
        application->setProperty(Property::FontSizeScaled, design);
    }
    QFont font = QApplication::font();
    // Truncated: 12 at 1.75 gives 21, and 12 at 0.875 gives 10.
    font.setPixelSize(int(design.toInt() * scale));
    QApplication::setFont(font);
}

void layOutNow(QWidget* window)
{
    // Nested layouts keep their own measure of their items until told.
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
    // Each widget's cached size hint is dropped as well, then the top layout is activated at once
    // instead of when its posted request arrives.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->updateGeometry();
    if (window->layout())
        window->layout()->activate();
}

} // namespace Bramo::Style
