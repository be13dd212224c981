// The scale's bounds and defaults as pure functions, and the scaler on real
// widgets and layouts. The offscreen screen is 800 × 600, so the screen-bound
// paths run in ui_scale_screen_test under Xvfb.
#include "gui/ui_scale.h"
#include "gui/widget_scaling.h"
#include "styles/modern_shadow.h"
#include "styles/widget_properties.h"
#include "tests/support/test_main.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Bramo::Style;

namespace {

// Every object of the tree that carries a dynamic property, with its names.
QStringList storedProperties(QObject* root)
{
    // Collects "objectName.property" for the root and each descendant, so a test can check that
    // scaling left no stored design values behind.
    QStringList found;
    const auto visit = [&](QObject* object) {
        for (const QByteArray& name : object->dynamicPropertyNames())
            found.append(object->objectName() + QLatin1Char('.') + QString::fromLatin1(name));
    };
    visit(root);
    for (QObject* object : root->findChildren<QObject*>())
        visit(object);
    return found;
}

ModernShadow* installLook(double scale)
{
    auto* style = new ModernShadow;
    style->setScale(scale);
    // QApplication takes ownership of the look; the returned pointer is only for reading.
    QApplication::setStyle(style);
    return style;
}

} // namespace

class UiScaleTest : public QObject
{
    Q_OBJECT

private slots:
    // The expected maxima are capped at 3, at least 1, and on roundScaleStep's grid, quarters up
    // to 2 and halves above it, as the 2.133 and 2.844 row names show.
    void maxScaleOfDesktop_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<double>("expected");
        QTest::newRow("1920x1080, 2.133 rounds down") << QSize(1920, 1080) << 2.0;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1.5;
        QTest::newRow("1600x900") << QSize(1600, 900) << 1.75;
        QTest::newRow("2560x1440, 2.844 rounds up") << QSize(2560, 1440) << 3.0;
        QTest::newRow("3840x2160, capped") << QSize(3840, 2160) << 3.0;
        QTest::newRow("800x600, at least 1") << QSize(800, 600) << 1.0;
        QTest::newRow("tall and narrow") << QSize(1000, 4000) << 1.0;
    }
    void maxScaleOfDesktop()
    {
        QFETCH(QSize, desktop);
        QFETCH(double, expected);
        QCOMPARE(maxScaleForScreen(desktop), expected);
    }

    // The window's own size at its scale against the area left to windows.
    // The window's own size at its scale against the area left to windows. With
    // Qt's own factor for the screen (the user's, which stays) both are in Qt's
    // pixels, the steps are quarters in the screen's, and the lowest scale is the
    // design's size in them.
    void scaleToFitTheWindow_data()
    {
        // Each row's size is the window at its current scale; the expected result is the largest
        // step at which the design fits, found by rounding down.
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("expected");
        QTest::newRow("fits") << 2.0 << QSize(1400, 1044) << QSize(1920, 1080) << 1.0 << 2.0;
        QTest::newRow("fits exactly") << 1.5 << QSize(1366, 768) << QSize(1366, 768) << 1.0 << 1.5;
        // 802 at 1.5 is a design height of about 535; at 1.25 that is about 668, which fits 768,
        // so the result is one quarter down.
        QTest::newRow("too tall at 1.5") << 1.5 << QSize(1050, 802) << QSize(1366, 768) << 1.0 << 1.25;
        QTest::newRow("a pixel too tall") << 2.0 << QSize(1400, 1081) << QSize(1920, 1080) << 1.0 << 1.75;
        // A design of 1000 at 2 is 500; 970 allows 1.94, which goes down to 1.75 rather than to
        // the nearer 2.
        QTest::newRow("down, never to the nearest") << 2.0 << QSize(1000, 1000) << QSize(1000, 970) << 1.0 << 1.75;
        // 2100 at 3 is 700 wide; 1366 allows 1.95, so the result is 1.75.
        QTest::newRow("too wide") << 3.0 << QSize(2100, 1500) << QSize(1366, 1400) << 1.0 << 1.75;
        // Nothing fits 800 × 600, but the result stops at 1.
        QTest::newRow("never below 1") << 1.5 << QSize(1050, 802) << QSize(800, 600) << 1.0 << 1.0;
        QTest::newRow("1 stays") << 1.0 << QSize(700, 540) << QSize(640, 480) << 1.0 << 1.0;
        // A scale that is already below 1 is kept, not raised to 1.
        QTest::newRow("below 1 stays") << 0.8 << QSize(560, 432) << QSize(320, 240) << 1.0 << 0.8;
        // 1366x768 at Qt's factor 2 leaves 683x384 of its pixels.
        QTest::newRow("factor 2, too tall") << 1.0 << QSize(714, 565) << QSize(683, 384) << 2.0 << 0.625;
        // At 0.625 the design is about 618 high; 384/618 is 0.62, which is 1.24 in screen pixels,
        // rounded down to the quarter 1.0, which is 0.5 in Qt's pixels.
        QTest::newRow("factor 2, a step more") << 0.625 << QSize(475, 386) << QSize(683, 384) << 2.0 << 0.5;
        // The floor is the design at one screen pixel per design pixel, 1/2 at factor 2.
        QTest::newRow("factor 2, never below the design") << 1.0 << QSize(714, 565) << QSize(300, 200) << 2.0 << 0.5;
        QTest::newRow("factor 2, the design stays") << 0.5 << QSize(431, 367) << QSize(300, 200) << 2.0 << 0.5;
        // 565 fits 600, so 1.0 stays.
        QTest::newRow("factor 2, fits") << 1.0 << QSize(714, 565) << QSize(960, 600) << 2.0 << 1.0;
        // 512/558 is 0.918, which is 1.376 in screen pixels, rounded down to 1.25, giving 1.25/1.5
        // in Qt's scale.
        QTest::newRow("factor 1.5, too tall") << 1.0 << QSize(714, 558) << QSize(911, 512) << 1.5 << 1.25 / 1.5;
        QTest::newRow("factor 1.5, never below the design") << 1.0 << QSize(714, 558) << QSize(300, 200) << 1.5
                                                             << 1 / 1.5;
    }
    void scaleToFitTheWindow()
    {
        QFETCH(double, scale);
        QFETCH(QSize, size);
        QFETCH(QSize, available);
        QFETCH(double, ratio);
        QFETCH(double, expected);
        QCOMPARE(scaleToFit(scale, size, available, ratio), expected);
    }

    // dpi over 96 is bounded by the desktop's maximum and by 1 from below, then rounded to a step.
    void defaultScaleOfDpi_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<double>("bounded");
        QTest::addColumn<double>("expected");
        QTest::newRow("144 dpi") << 144.0 << QSize(1920, 1080) << 1.5 << 1.5;
        // 110/96 ≈ 1.146 lies nearer 1.25 than 1, so it rounds up.
        QTest::newRow("110 dpi, 1.146 rounds up") << 110.0 << QSize(1920, 1080) << 110 / 96.0 << 1.25;
        QTest::newRow("192 dpi bounded by 1366x768") << 192.0 << QSize(1366, 768) << 1.5 << 1.5;
        // 72/96 = 0.75 is raised to 1 by the bound.
        QTest::newRow("72 dpi is 1") << 72.0 << QSize(1920, 1080) << 1.0 << 1.0;
        // 119.9 is cut to 119 before the division; 119/96 ≈ 1.24 rounds to 1.25.
        QTest::newRow("dpi truncated") << 119.9 << QSize(1920, 1080) << 119 / 96.0 << 1.25;
    }
    void defaultScaleOfDpi()
    {
        QFETCH(double, dpi);
        QFETCH(QSize, desktop);
        QFETCH(double, bounded);
        QFETCH(double, expected);
        const double value = boundedDefaultScale(dpiScale(dpi), maxScaleForScreen(desktop));
        QCOMPARE(value, bounded);
        QCOMPARE(roundScaleStep(value), expected);
    }

    // Quarter steps up to 2 and half steps above it, with ties rounding up.
    void roundingSteps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("quarter half rounds up") << 1.125 << 1.25;
        QTest::newRow("quarter below half") << 1.12 << 1.0;
        QTest::newRow("2 keeps quarters") << 2.0 << 2.0;
        QTest::newRow("above 2 in halves") << 2.2 << 2.0;
        // 2.25 lies halfway between 2 and 2.5 and rounds up.
        QTest::newRow("half of a half rounds up") << 2.25 << 2.5;
    }
    void roundingSteps()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(roundScaleStep(value), expected);
    }

    // The offscreen screen of 800 × 600 allows only 1, and the default is held to it.
    void offscreenScreenIsScaleOne()
    {
        QCOMPARE(maxScaleForScreen(), 1.0);
        QCOMPARE(defaultScale(), 1.0);
    }

    // Scaling by 1.5 and then by 2 gives twice the design, not three times: the first call stores
    // the design in MinSizeScaled and later calls start from it.
    void sizesFromTheDesignEveryTime()
    {
        QWidget widget;
        widget.setMinimumSize(100, 20);
        widget.setMaximumSize(100, QWIDGETSIZE_MAX);
        QWidget unbounded;
        for (double scale : {1.5, 2.0}) {
            scaleWidget(&widget, scale, false);
            scaleWidget(&unbounded, scale, false);
        }
        QCOMPARE(widget.minimumSize(), QSize(200, 40));
        // Only the bounded side of the maximum is scaled; QWIDGETSIZE_MAX stays as it is.
        QCOMPARE(widget.maximumSize(), QSize(200, QWIDGETSIZE_MAX));
        QCOMPARE(widget.property(Property::MinSizeScaled).toSize(), QSize(100, 20));
        // A widget with Qt's default sizes gets no stored design at all.
        QVERIFY(storedProperties(&unbounded).isEmpty());
        QCOMPARE(unbounded.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        scaleWidget(&widget, 1.5, false);
        QCOMPARE(widget.minimumSize(), QSize(150, 30));
        // Back at 1 the design is restored exactly, maximum included.
        scaleWidget(&widget, 1.0, false);
        QCOMPARE(widget.minimumSize(), QSize(100, 20));
        QCOMPARE(widget.maximumSize(), QSize(100, QWIDGETSIZE_MAX));
    }

    // The layout's size constraint decides which of the widget's limits the layout sets itself;
    // the limits the layout owns stay at 10 or 20, and the rest double.
    void layoutConstraintOwnsTheSize_data()
    {
        QTest::addColumn<int>("constraint");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::newRow("default") << int(QLayout::SetDefaultConstraint) << QSize(20, 20) << QSize(40, 40);
        // A fixed constraint is expected to scale both limits, like the default.
        QTest::newRow("fixed scales both") << int(QLayout::SetFixedSize) << QSize(20, 20) << QSize(40, 40);
        // SetMinimumSize leaves the minimum to the layout, so only the maximum doubles to 40.
        QTest::newRow("minimum") << int(QLayout::SetMinimumSize) << QSize(10, 10) << QSize(40, 40);
        QTest::newRow("maximum") << int(QLayout::SetMaximumSize) << QSize(20, 20) << QSize(20, 20);
        // Both limits belong to the layout, so neither one changes.
        QTest::newRow("min and max") << int(QLayout::SetMinAndMaxSize) << QSize(10, 10) << QSize(20, 20);
    }
    void layoutConstraintOwnsTheSize()
    {
        QFETCH(int, constraint);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QWidget widget;
        auto* layout = new QVBoxLayout(&widget);
        layout->setSizeConstraint(QLayout::SizeConstraint(constraint));
        widget.setMinimumSize(10, 10);
        widget.setMaximumSize(20, 20);
        scaleWidget(&widget, 2.0, false);
        QCOMPARE(widget.minimumSize(), minimum);
        QCOMPARE(widget.maximumSize(), maximum);
    }

    void layoutMarginsAndSpacings()
    {
        QWidget widget;
        auto* box = new QVBoxLayout(&widget);
        box->setContentsMargins(9, 9, 9, 9);
        box->setSpacing(6);
        auto* tight = new QHBoxLayout;
        tight->setContentsMargins(0, 0, 0, 0);
        tight->setSpacing(0);
        box->addLayout(tight);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(0);
        grid->setHorizontalSpacing(4);
        for (int row = 0; row < 3; ++row)
            grid->setRowMinimumHeight(row, 10 * (row + 1));
        grid->setColumnMinimumWidth(1, 7);
        tight->addLayout(grid);
        auto* form = new QFormLayout;
        form->setContentsMargins(0, 0, 0, 0);
        form->setVerticalSpacing(5);
        form->setHorizontalSpacing(3);
        box->addLayout(form);

        // Scaling by 2 and then by 1.5 must equal a single 1.5 from the design, with fractions
        // truncated: margins 9 × 1.5 = 13.5 become 13, column 7 becomes 10, form spacings 5 and 3
        // become 7 and 4.
        scaleWidget(&widget, 2.0, false);
        scaleWidget(&widget, 1.5, false);
        QCOMPARE(box->contentsMargins(), QMargins(13, 13, 13, 13));
        QCOMPARE(box->spacing(), 9);
        // The design margins are stored as a QRect holding left, top, right and bottom.
        QCOMPARE(box->property(Property::MarginsScaled).toRect(), QRect(9, 9, 9, 9));
        QCOMPARE(tight->spacing(), 0);
        // A layout whose margins and spacing are all 0 stores nothing.
        QVERIFY(tight->dynamicPropertyNames().isEmpty());
        QCOMPARE(grid->verticalSpacing(), 0);
        // The grid still stores a design vertical spacing of 0 alongside its non-zero values.
        QCOMPARE(grid->property(Property::VSpacingScaled).toInt(), 0);
        QCOMPARE(grid->horizontalSpacing(), 6);
        QCOMPARE(grid->rowMinimumHeight(2), 45);
        // Row and column minima are stored as comma-separated design values, one per row or
        // column; column 0 had no minimum and is stored as 0.
        QCOMPARE(grid->property(Property::MinRowScaled).toString(), QString("10,20,30"));
        QCOMPARE(grid->property(Property::MinColumnScaled).toString(), QString("0,7"));
        QCOMPARE(grid->columnMinimumWidth(1), 10);
        QCOMPARE(form->verticalSpacing(), 7);
        QCOMPARE(form->horizontalSpacing(), 4);

        // Scale 1 restores each design value.
        scaleWidget(&widget, 1.0, false);
        QCOMPARE(box->contentsMargins(), QMargins(9, 9, 9, 9));
        QCOMPARE(box->spacing(), 6);
        QCOMPARE(grid->rowMinimumHeight(2), 30);
        QCOMPARE(form->verticalSpacing(), 5);
    }

    // A layout without a spacing of its own has the look's, which depends on the
    // controls beside each other (-1): below scale 1 it must not become 0.
    void lookSpacingStaysTheLooks()
    {
        ModernShadow look;
        QWidget widget;
        widget.setStyle(&look);
        auto* box = new QHBoxLayout(&widget);
        box->addWidget(new QLabel(QStringLiteral("Storage")));
        box->addWidget(new QPushButton(QStringLiteral("Cloud 1")));
        QCOMPARE(box->spacing(), -1);
        for (const double scale : {0.5, 0.625, 0.8, 2.0, 1.0}) {
            scaleWidget(&widget, scale, false);
            QCOMPARE(box->spacing(), -1);
        }
        // The stored design keeps the -1 as well.
        QCOMPARE(box->property(Property::SpacingScaled).toInt(), -1);
    }

    // The stored "4,5" names two rows while the grid has three; the rows are expected to stay at
    // 10, neither scaled nor taken from the stale list.
    void gridRowsThatNoLongerMatch()
    {
        QGridLayout grid;
        for (int row = 0; row < 3; ++row)
            grid.setRowMinimumHeight(row, 10);
        grid.setProperty(Property::MinRowScaled, QString("4,5"));
        scaleLayout(&grid, 2.0);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(grid.rowMinimumHeight(row), 10);
        // Called with a null layout to check that it is accepted.
        scaleLayout(nullptr, 2.0);
    }

    void scaleOneOnAFreshTreeStoresNothing()
    {
        QWidget top;
        top.setMinimumSize(100, 20);
        auto* layout = new QGridLayout(&top);
        layout->setContentsMargins(9, 9, 9, 9);
        layout->setRowMinimumHeight(0, 10);
        auto* child = new QWidget;
        child->setMaximumSize(50, 50);
        layout->addWidget(child, 0, 0);
        // At scale 1 on a tree that was never scaled, nothing is stored and no value changes, even
        // though the tree has margins, grid rows and a maximum that could be scaled.
        scaleWidget(&top, 1.0, true);
        QCOMPARE(storedProperties(&top), QStringList());
        QCOMPARE(top.minimumSize(), QSize(100, 20));
        QCOMPARE(layout->contentsMargins(), QMargins(9, 9, 9, 9));
        QCOMPARE(child->maximumSize(), QSize(50, 50));
    }

    // The IgnoreScale mark holds only the widget's own sizes: its layout still scales, and with
    // recursion off its children are not touched.
    void ignoreScaleKeepsOnlyTheOwnSizes()
    {
        QWidget top;
        top.setMinimumSize(100, 20);
        top.setProperty(Property::IgnoreScale, true);
        auto* layout = new QVBoxLayout(&top);
        layout->setContentsMargins(10, 10, 10, 10);
        auto* child = new QWidget;
        child->setMinimumSize(10, 10);
        auto* ignored = new QWidget;
        ignored->setMinimumSize(10, 10);
        auto* grandChild = new QWidget(ignored);
        grandChild->setMinimumSize(10, 10);
        setIgnoreScale(ignored, true, false);
        layout->addWidget(child);
        layout->addWidget(ignored);

        scaleWidget(&top, 2.0, false);
        QCOMPARE(top.minimumSize(), QSize(100, 20));
        // The layout of the marked widget still doubles, 10 × 2 = 20.
        QCOMPARE(layout->contentsMargins(), QMargins(20, 20, 20, 20));
        QCOMPARE(child->minimumSize(), QSize(10, 10));

        // With recursion on, the unmarked child doubles; the widget marked without recursion keeps
        // its own size, while its own child below it still doubles.
        scaleWidget(&top, 2.0, true);
        QCOMPARE(child->minimumSize(), QSize(20, 20));
        QCOMPARE(ignored->minimumSize(), QSize(10, 10));
        QCOMPARE(grandChild->minimumSize(), QSize(20, 20));

        // A false value is no mark.
        top.setProperty(Property::IgnoreScale, false);
        scaleWidget(&top, 2.0, false);
        // top had not been scaled before, so its design 100 × 20 doubles to 200 × 40.
        QCOMPARE(top.minimumSize(), QSize(200, 40));
    }

    void ignoreScaleOverATree()
    {
        QWidget top;
        auto* layout = new QVBoxLayout(&top);
        auto* nested = new QHBoxLayout;
        layout->addLayout(nested);
        auto* child = new QWidget;
        nested->addWidget(child);
        // A plain QObject is neither a widget nor a layout, and the recursive mark is expected to
        // skip it.
        auto* plain = new QObject(&top);

        // With recursion the mark reaches the widget, its layout, the nested layout and the widget
        // inside that.
        setIgnoreScale(&top, true, true);
        for (QObject* object : {static_cast<QObject*>(&top), static_cast<QObject*>(layout),
                                static_cast<QObject*>(nested), static_cast<QObject*>(child)})
            QCOMPARE(object->property(Property::IgnoreScale), QVariant(true));
        QVERIFY(!plain->property(Property::IgnoreScale).isValid());

        setIgnoreScale(&top, false, true);
        // Clearing with false removes the property instead of storing false.
        QVERIFY(storedProperties(&top).isEmpty());
        // A null root is accepted.
        setIgnoreScale(nullptr, true, true);
    }

    // A font size the widget sets itself (a heading's) grows with the scale from its
    // design; inherited sizes follow the application font and are left alone.
    void ownFontSizesFromTheDesignEveryTime()
    {
        QWidget top;
        auto* layout = new QVBoxLayout(&top);
        QFont points;
        points.setPointSize(12);
        QFont pixels;
        pixels.setPixelSize(10);
        auto* heading = new QLabel("Models");
        heading->setFont(points);
        auto* small = new QLabel("Used:");
        small->setFont(pixels);
        // Only the weight is set, so the size stays inherited and is left alone.
        auto* bold = new QLabel("Start");
        QFont weight;
        weight.setWeight(QFont::Bold);
        bold->setFont(weight);
        auto* ignored = new QLabel("Server");
        ignored->setFont(points);
        setIgnoreScale(ignored, true, false);
        // A panel with a font of its own and a label that inherits it.
        auto* panel = new QWidget;
        panel->setFont(points);
        auto* inside = new QLabel("Storage", panel);
        for (QWidget* widget : {static_cast<QWidget*>(heading), static_cast<QWidget*>(small),
                                static_cast<QWidget*>(bold), static_cast<QWidget*>(ignored), panel})
            layout->addWidget(widget);
        // The size before scaling, which bold's size must still equal afterwards.
        const QFont inherited = top.font();

        // Scaling by 1.5 and then by 2 gives twice the design, not three times: 12 pt becomes 24
        // and 10 px becomes 20.
        for (double scale : {1.5, 2.0})
            scaleWidget(&top, scale, true);
        QCOMPARE(heading->font().pointSizeF(), 24.0);
        QCOMPARE(small->font().pixelSize(), 20);
        QCOMPARE(ignored->font().pointSizeF(), 12.0);
        QCOMPARE(panel->font().pointSizeF(), 24.0);
        // inside has no font of its own; it reaches 24 by inheriting from the scaled panel and
        // stores no design, as checked below.
        QCOMPARE(inside->font().pointSizeF(), 24.0);
        QCOMPARE(bold->font().pointSizeF(), inherited.pointSizeF());
        QCOMPARE(bold->font().weight(), int(QFont::Bold));
        for (QWidget* plain : {static_cast<QWidget*>(bold), static_cast<QWidget*>(inside)})
            QVERIFY(!plain->property(Property::PointSizeScaled).isValid());

        // At scale 1 each own size returns to its design, and inside follows its panel back.
        scaleWidget(&top, 1.0, true);
        QCOMPARE(heading->font().pointSizeF(), 12.0);
        QCOMPARE(small->font().pixelSize(), 10);
        QCOMPARE(inside->font().pointSizeF(), 12.0);
    }

    // A size set on a button is a design value; the style's own size already
    // follows the look's scale and is left to the style.
    void buttonIconSizesFromTheDesignEveryTime()
    {
        // The look at 2 scales its own icon size, which the plain push button uses.
        installLook(2.0);
        QWidget top;
        auto* standard = new QPushButton(&top);
        auto* sized = new QToolButton(&top);
        sized->setIconSize(QSize(20, 10));
        auto* ignored = new QToolButton(&top);
        ignored->setIconSize(QSize(20, 10));
        setIgnoreScale(ignored, true, false);

        // At scale 1 nothing is stored for any of the buttons.
        scaleWidget(&top, 1.0, true);
        QVERIFY(storedProperties(&top).filter("Scaled").isEmpty());
        for (double scale : {1.5, 2.0})
            scaleWidget(&top, scale, true);
        // The push button's size comes from the look at 2, and no design is stored for it.
        QCOMPARE(standard->iconSize(), QSize(32, 32));
        QVERIFY(!standard->property(Property::IconSizeScaled).isValid());
        // The design 20 × 10 is doubled twice from the design, not from the last result, giving 40
        // × 20.
        QCOMPARE(sized->iconSize(), QSize(40, 20));
        QCOMPARE(ignored->iconSize(), QSize(20, 10));
        scaleWidget(&top, 1.0, true);
        QCOMPARE(sized->iconSize(), QSize(20, 10));

        // A new design is shown at the current scale and is the one kept, even
        // where it equals the style's own size.
        installLook(1.5);
        // The look is now at 1.5, so the design 24 is shown at 36 and kept; going back to scale 1
        // gives 24 again.
        setDesignIconSize(sized, QSize(24, 24));
        QCOMPARE(sized->iconSize(), QSize(36, 36));
        scaleWidget(&top, 1.0, true);
        QCOMPARE(sized->iconSize(), QSize(24, 24));
        // A marked button gets the design size as it is.
        setDesignIconSize(ignored, QSize(20, 20));
        QCOMPARE(ignored->iconSize(), QSize(20, 20));
    }

    // The application pixel size is 12 times the look's scale: 15 at 1.25 and 21 at 1.75.
    void applicationFontFollowsTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("1.25") << 1.25 << 15;
        QTest::newRow("1.75") << 1.75 << 21;
        QTest::newRow("1") << 1.0 << 12;
    }
    void applicationFontFollowsTheScale()
    {
        QFETCH(double, scale);
        QFETCH(int, pixelSize);
        installLook(scale);
        scaleApplicationFont(qApp);
        QCOMPARE(QApplication::font().pixelSize(), pixelSize);
        // The design size 12 is stored on the application, so each row starts from 12, not from
        // the previous row's size.
        QCOMPARE(qApp->property(Property::FontSizeScaled), QVariant(12));
    }

    void widgetToStyleScaleOnlyUnderTheModernLook()
    {
        QWidget widget;
        widget.setMinimumSize(10, 10);
        QApplication::setStyle("Fusion");
        // Under Fusion, scaleWidgetToStyle leaves the widget as it is, and currentScale reads 1.
        scaleWidgetToStyle(&widget, false);
        QCOMPARE(widget.minimumSize(), QSize(10, 10));
        QCOMPARE(currentScale(), 1.0);
        // Under ModernShadow at 2, the 10 × 10 minimum doubles.
        installLook(2.0);
        scaleWidgetToStyle(&widget, false);
        QCOMPARE(widget.minimumSize(), QSize(20, 20));
    }

    void applyStyleResetsFakeStatesAndRescales()
    {
        QWidget top;
        top.setMinimumSize(100, 20);
        auto* child = new QWidget(&top);
        child->setMinimumSize(10, 10);
        auto* fake = new QWidget(&top);
        // This widget has both fake marks and a red palette of its own.
        fake->setProperty(Property::FakeDisabled, true);
        fake->setProperty(Property::FakePalette, true);
        QPalette red;
        red.setColor(QPalette::Window, Qt::red);
        fake->setPalette(red);
        // This widget has only the palette mark.
        auto* paletteOnly = new QWidget(&top);
        paletteOnly->setProperty(Property::FakePalette, true);
        paletteOnly->setPalette(red);

        auto* style = new ModernShadow;
        // No lower bound, and the offscreen screen caps it at 1.
        applyStyle(style, 0.8);
        QCOMPARE(QApplication::style(), style);
        QCOMPARE(currentScale(), 0.8);
        // 100 × 20 at 0.8 is 80 × 16, and the child's 10 × 10 becomes 8 × 8.
        QCOMPARE(top.minimumSize(), QSize(80, 16));
        QCOMPARE(child->minimumSize(), QSize(8, 8));
        // With both marks present, applyStyle removes them and drops the widget's own palette.
        QVERIFY(!fake->property(Property::FakeDisabled).isValid());
        QVERIFY(!fake->property(Property::FakePalette).isValid());
        QVERIFY(!fake->testAttribute(Qt::WA_SetPalette));
        // The palette mark alone keeps both the mark and the red palette.
        QVERIFY(paletteOnly->property(Property::FakePalette).isValid());
        QCOMPARE(paletteOnly->palette().color(QPalette::Window), QColor(Qt::red));
        // The application palette becomes the new look's standard palette.
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 style->standardPalette().color(QPalette::Window));

        // A second apply at 0.8 with a new look keeps 80 × 16, because sizes start from the
        // design.
        applyStyle(new ModernShadow, 0.8);
        QCOMPARE(top.minimumSize(), QSize(80, 16));
        // 5 is reduced to the screen's limit of 1, which restores the design sizes.
        applyStyle(new ModernShadow, 5.0);
        QCOMPARE(currentScale(), 1.0);
        QCOMPARE(top.minimumSize(), QSize(100, 20));
        // A scale of 0 asks for the default.
        applyStyle(new ModernShadow, 0);
        QCOMPARE(currentScale(), defaultScale());
    }
};

HARBELL_TEST_MAIN(UiScaleTest)
#include "ui_scale_test.moc"
