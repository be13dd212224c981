// The framework's own complex controls and primitives in the modern look, drawn
// with options built by hand.

#include "gui/docks/main_window_item.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"
#include "tests/styles/custom_elements_look.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QIconEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <functional>

using namespace Bramo::Style;
using TestSupport::CustomElementsLook;
using TestSupport::PaintRecord;
using TestSupport::TestLook;

// Registers QIcon::Mode and QIcon::State as metatypes so iconToggleModes_data can put them in
// QTest columns. The test class draws the framework's complex controls and primitives through a
// CustomElementsLook. Each test either renders to an image and checks chosen pixels, or records
// the paint calls as PaintRecords and checks their kinds, rectangles, lines, pens and brushes.
// init installs a new look at scale 1 before each test function and data row, and tests that need
// another scale call install again. The option helper fills the rectangle, the enabled state and
// the look's palette, and each test then sets the fields of its control before drawing.
Q_DECLARE_METATYPE(QIcon::Mode)
Q_DECLARE_METATYPE(QIcon::State)

namespace {

using Records = std::vector<PaintRecord>;

// The Active-group Midlight colour of the test look, which several tests expect for ring,
// separator and layout lines.
QColor midlight()
{
    return TestLook::standardColor(QPalette::Active, QPalette::Midlight);
}

// A record drawn with Qt::NoPen counts as a fill, which lets tests tell filled shapes from stroked
// ones.
bool isFill(const PaintRecord& rec)
{
    return rec.pen.style() == Qt::NoPen;
}

// Only Line records take part, so a fill or path along the same coordinates does not count.
bool hasLine(const Records& records, const QLineF& line)
{
    return std::any_of(records.begin(), records.end(), [&](const PaintRecord& rec) {
        return rec.kind == PaintRecord::Line && rec.line == line;
    });
}

// Formats each Line record as "(x1,y1)-(x2,y2)" in drawing order. It serves as the failure message
// in panelHeaderLines and as the compared value in dockLayoutLinesVisitShortestList.
QStringList lines(const Records& records)
{
    QStringList out;
    for (const PaintRecord& rec : records)
        if (rec.kind == PaintRecord::Line)
            out << QStringLiteral("(%1,%2)-(%3,%4)")
                       .arg(rec.line.x1())
                       .arg(rec.line.y1())
                       .arg(rec.line.x2())
                       .arg(rec.line.y2());
    return out;
}

// Notes the mode and state an icon is painted in.
class ModeRecordingEngine : public QIconEngine
{
public:
    // Keeps the log pointer without owning it. In iconToggleModes the vector is a local declared
    // before the option that holds the icon, so it outlives the engine.
    explicit ModeRecordingEngine(QVector<QPair<QIcon::Mode, QIcon::State>>* log) : log(log) {}
    // Draws nothing and appends one entry per paint call, so the test can count paints and read
    // the mode and state the look chose.
    void paint(QPainter*, const QRect&, QIcon::Mode mode, QIcon::State state) override
    {
        log->append({mode, state});
    }
    // Copies share the same log, so a paint through a copied or detached QIcon still reaches the
    // test's vector.
    QIconEngine* clone() const override { return new ModeRecordingEngine(log); }

private:
    QVector<QPair<QIcon::Mode, QIcon::State>>* log;
};

} // namespace

class CustomComplexTest : public QObject
{
    Q_OBJECT

private:
    // This file never deletes a look; init and install each point this at a new one.
    CustomElementsLook* look = nullptr;

    // Tests that vary the scale call this after init has already installed a look at 1.0,
    // replacing it for the rest of that test.
    void install(double scale)
    {
        look = new CustomElementsLook;
        TestSupport::installLook(look, scale);
    }

    // Every option starts from the same baseline: the given rectangle, State_Enabled only, and the
    // look's standard palette. Tests then set only the fields they examine.
    template <typename Opt>
    Opt option(const QRect& rect)
    {
        Opt opt;
        opt.rect = rect;
        opt.state = QStyle::State_Enabled;
        opt.palette = look->standardPalette();
        return opt;
    }

    // A 200 × 40 range slider from 50 to 150, handles 10 wide, colours left to the look.
    RangeSliderStyleOption rangeSlider()
    {
        auto opt = option<RangeSliderStyleOption>(QRect(0, 0, 200, 40));
        // Transparent brushes make the look choose the groove and middle colours itself, which
        // rangeSliderMiddle checks.
        opt.grooveBrush = QBrush(Qt::transparent);
        opt.middleBrush = QBrush(Qt::transparent);
        opt.lowerValuePosition = 50;
        opt.upperValuePosition = 150;
        // keyPixels relies on these positions, offsets and the handle width for the columns where
        // it expects the two handles.
        opt.lowerHandleOffset = 5;
        opt.upperHandleOffset = 5;
        opt.handleWidth = 10;
        return opt;
    }

private slots:
    // Runs before every test function and data row, so no state left on the look carries over
    // between rows.
    void init() { install(1.0); }

    // A 1-pixel ring 4.5 pixels in from the painter's origin, whatever the
    // option's rectangle and the scale.
    void roundedOutlineRing_data()
    {
        QTest::addColumn<double>("scale");
        // offset moves the option's rectangle. The ring is expected at the same pixels either way.
        QTest::addColumn<int>("offset");
        QTest::newRow("scale 1") << 1.0 << 0;
        QTest::newRow("scale 2") << 2.0 << 0;
        QTest::newRow("rectangle elsewhere") << 1.0 << 20;
    }
    void roundedOutlineRing()
    {
        QFETCH(double, scale);
        QFETCH(int, offset);
        // Replaces the scale-1 look that init installed.
        install(scale);
        auto opt = option<QStyleOptionGraphicsItem>(QRect(offset, offset, 100, 60));
        // The checked columns 4 and 93 and rows 4 and 53 follow from this 90 × 50 exposed area,
        // not from the 100 × 60 rectangle.
        opt.exposedRect = QRectF(0, 0, 90, 50);
        const QImage image = TestSupport::renderImage(QSize(130, 90), [&](QPainter& p) {
            look->drawPrimitive(QStyle::PrimitiveElement(PE_RoundedOutline), &opt, &p);
        });
        // Each probe lies on one side of the ring, halfway along the other axis.
        for (const QPoint& ring : {QPoint(4, 30), QPoint(93, 30), QPoint(45, 4), QPoint(45, 53)})
            QCOMPARE(image.pixelColor(ring), midlight());
        // The pixels one step to either side of each ring pixel, and the centre, must stay fully
        // transparent. This pins the ring to one pixel wide and unfilled.
        for (const QPoint& clear : {QPoint(3, 30), QPoint(5, 30), QPoint(92, 30), QPoint(94, 30),
                                    QPoint(45, 3), QPoint(45, 5), QPoint(45, 52), QPoint(45, 54),
                                    QPoint(45, 30)})
            QCOMPARE(qAlpha(image.pixel(clear)), 0);
    }

    void roundedBaseBoxKeepsItsRadius_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void roundedBaseBoxKeepsItsRadius()
    {
        QFETCH(double, scale);
        install(scale);
        // An origin away from 0, 0 checks that the path follows opt.rect.
        const auto opt = option<QStyleOptionFrame>(QRect(3, 4, 80, 40));
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawPrimitive(QStyle::PrimitiveElement(PE_RoundedBaseBox), &opt, &p);
        });
        // Exactly one record: the base box is a single fill with no separate outline.
        QCOMPARE(records.size(), size_t(1));
        QPainterPath expected;
        // The same radius of 12 is expected at scale 2, so the look must not multiply it by the
        // scale.
        expected.addRoundedRect(QRectF(opt.rect), 12, 12);
        QCOMPARE(records[0].path, expected);
        QCOMPARE(records[0].brush.color(), TestLook::standardColor(QPalette::Active, QPalette::Base));
    }

    // "LUT" adds a header band in Window, 25 pixels high at scale 1, with its
    // separator line at y = 25.
    void groupPanelHeaderBand_data()
    {
        QTest::addColumn<bool>("lut");
        QTest::newRow("LUT") << true;
        QTest::newRow("plain") << false;
    }
    void groupPanelHeaderBand()
    {
        QFETCH(bool, lut);
        QWidget widget;
        // The look reads the property from the widget passed to drawComplexControl, so the widget
        // has to be passed.
        widget.setProperty(Property::LUT, lut);
        const auto opt = option<QStyleOptionComplex>(QRect(0, 0, 120, 80));
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_RoundedGroupPanel), &opt, &p,
                                     &widget);
        });
        const QColor window = TestLook::standardColor(QPalette::Active, QPalette::Window);
        // Counts pen-less fills in the Window colour. The LUT row expects two of them and the
        // plain row none.
        const auto bandFills = std::count_if(records.begin(), records.end(), [&](const auto& rec) {
            return isFill(rec) && rec.brush.color() == window;
        });
        const Records drawnLines = [&] {
            Records out;
            std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                         [](const auto& rec) { return rec.kind == PaintRecord::Line; });
            return out;
        }();
        if (!lut) {
            QCOMPARE(bandFills, 0);
            QVERIFY(drawnLines.empty());
            // Without LUT there is no band and no separator, so the remaining checks do not apply.
            return;
        }
        QCOMPARE(bandFills, 2);
        QVERIFY(std::any_of(records.begin(), records.end(), [&](const auto& rec) {
            // One of the band fills must be the 117 × 11 rectangle at (1, 14). Its bottom edge at
            // 14 + 11 = 25 meets the separator.
            return rec.kind == PaintRecord::Rect && rec.rect == QRectF(1, 14, 117, 11);
        }));
        QCOMPARE(drawnLines.size(), size_t(1));
        // The separator runs from x 1 to 118, one pixel in from each side of the 120-wide
        // rectangle (columns 0 … 119).
        QCOMPARE(drawnLines[0].line, QLineF(1, 25, 118, 25));
        QCOMPARE(drawnLines[0].pen.color(), midlight());
    }

    void panelHeaderLines_data()
    {
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<bool>("shortFill");
        QTest::addColumn<bool>("bottomLine");
        QTest::addColumn<bool>("expectBottom");
        QTest::newRow("bottom line") << false << false << true << true;
        QTest::newRow("rounded, bottom line") << true << false << true << true;
        // shortFill removes the bottom line even when bottomLine is set.
        QTest::newRow("short fill never") << true << true << true << false;
        QTest::newRow("no bottom line") << false << false << false << false;
    }
    void panelHeaderLines()
    {
        QFETCH(bool, rounded);
        QFETCH(bool, shortFill);
        QFETCH(bool, bottomLine);
        QFETCH(bool, expectBottom);
        auto opt = option<PanelHeaderStyleOption>(QRect(0, 0, 150, 60));
        opt.headerHeight = 30;
        opt.rounded = rounded;
        opt.shortFill = shortFill;
        opt.bottomLine = bottomLine;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_PanelHeader), &opt, &p);
        });
        // The header separator at y = 28 for a headerHeight of 30 is expected in every row. If it
        // is missing, the message lists the lines that were drawn.
        QVERIFY2(hasLine(records, QLineF(0, 28, 149, 28)), qPrintable(lines(records).join(' ')));
        // y = 59 is the last row of the 60-high rectangle.
        QCOMPARE(hasLine(records, QLineF(0, 59, 149, 59)), expectBottom);
        // Some record must be clipped when rounded is set, and no record otherwise.
        const auto clipped = std::any_of(records.begin(), records.end(),
                                         [](const auto& rec) { return rec.clipped; });
        QCOMPARE(clipped, rounded);
    }

    // The bold title font stays on the painter for what the widget draws next.
    void panelHeaderTitleKeepsBoldFont()
    {
        auto opt = option<PanelHeaderStyleOption>(QRect(0, 0, 150, 60));
        opt.headerHeight = 30;
        opt.titleMode = 1;
        opt.title = QStringLiteral("Layers");
        // A recording device keeps the painter in the test's hands, so its font can be read after
        // the draw call returns.
        TestSupport::RecordingPaintDevice device(QSize(300, 200));
        QPainter painter(&device);
        look->drawComplexControl(QStyle::ComplexControl(CC_PanelHeader), &opt, &painter);
        // Checked while the painter is still active, before end().
        QCOMPARE(painter.font().weight(), int(QFont::Bold));
        painter.end();
        QCOMPARE(device.texts(), QStringList{QStringLiteral("Layers")});
        // The title is drawn with the WindowText pen.
        QCOMPARE(device.records(PaintRecord::Text)[0].pen.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::WindowText));
    }

    void iconToggleModes_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::addColumn<QIcon::State>("state");
        QTest::newRow("selected, checked") << true << true << false << true << QIcon::Selected
                                           << QIcon::On;
        // Disabled takes the mode ahead of selected and hovered, while checked alone still gives
        // On.
        QTest::newRow("disabled wins") << false << true << true << true << QIcon::Disabled
                                       << QIcon::On;
        QTest::newRow("hovered") << true << false << true << false << QIcon::Active << QIcon::Off;
        QTest::newRow("normal") << true << false << false << false << QIcon::Normal << QIcon::Off;
    }
    void iconToggleModes()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, selected);
        QFETCH(bool, hovered);
        QFETCH(bool, checked);
        QFETCH(QIcon::Mode, mode);
        QFETCH(QIcon::State, state);
        QVector<QPair<QIcon::Mode, QIcon::State>> painted;
        auto opt = option<IconToggleStyleOption>(QRect(0, 0, 24, 24));
        // QIcon takes ownership of the engine. Every paint of the icon lands in painted.
        opt.icon = QIcon(new ModeRecordingEngine(&painted));
        // Clears the State_Enabled flag set by option, so each row sets enabled and hovered from
        // scratch.
        opt.state = {};
        opt.state.setFlag(QStyle::State_Enabled, enabled);
        opt.state.setFlag(QStyle::State_MouseOver, hovered);
        opt.selected = selected;
        opt.checked = checked;
        TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_IconToggle), &opt, &p);
        });
        // One paint per draw in every row, so painted[0] is the mode and state the look chose.
        QCOMPARE(painted.size(), 1);
        QCOMPARE(painted[0].first, mode);
        QCOMPARE(painted[0].second, state);
    }

    // The left edge of a right dock area shows only when nothing lies left of it;
    // of a left area, only when something does.
    void dockAreaFrameLeftEdge_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("leftCount");
        QTest::addColumn<bool>("leftEdge");
        QTest::newRow("right, nothing left") << int(Qt::RightDockWidgetArea) << 0 << true;
        QTest::newRow("right, docks left") << int(Qt::RightDockWidgetArea) << 1 << false;
        QTest::newRow("left, nothing") << int(Qt::LeftDockWidgetArea) << 0 << false;
        QTest::newRow("left, docks") << int(Qt::LeftDockWidgetArea) << 2 << true;
    }
    void dockAreaFrameLeftEdge()
    {
        QFETCH(int, area);
        QFETCH(int, leftCount);
        QFETCH(bool, leftEdge);
        QWidget widget;
        widget.resize(100, 60);
        auto opt = option<DockAreaFrameStyleOption>(QRect(0, 0, 100, 60));
        // The area is carried as an int, the same as in the data column.
        opt.dockArea = area;
        opt.leftCount = leftCount;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_DockAreaFrame), &opt, &p, &widget);
        });
        // The left edge is the vertical line at x = 0 over all 60 rows.
        QCOMPARE(hasLine(records, QLineF(0, 0, 0, 59)), leftEdge);
        // The bottom line is expected in every row, whatever the area and count.
        QVERIFY(hasLine(records, QLineF(0, 59, 99, 59)));
        QVERIFY(std::any_of(records.begin(), records.end(), [](const auto& rec) {
            // The fill is 98 wide starting at x = 1, so columns 0 and 99 are left out of it.
            return isFill(rec) && rec.rect == QRectF(1, 0, 98, 60);
        }));
    }

    // Lists of unequal length are visited as far as the shortest reaches; only
    // the framework's main-window items get lines, by their margins.
    void dockLayoutLinesVisitShortestList()
    {
        QWidget window;
        auto* sides = new QWidget(&window);
        // Spans x 10 … 39 and y 20 … 59, with margins only on the left and right.
        sides->setGeometry(10, 20, 30, 40);
        sides->setContentsMargins(2, 0, 3, 0);
        auto* unvisited = new QWidget(&window);
        unvisited->setGeometry(100, 20, 30, 40);
        unvisited->setContentsMargins(1, 1, 1, 1);
        auto* topped = new QWidget(&window);
        topped->setGeometry(50, 70, 40, 10);
        // Only a top margin, on a widget spanning x 50 … 89 from y 70.
        topped->setContentsMargins(0, 1, 0, 0);
        Bramo::GUI::MainWindowItem sidesItem(sides, {});
        Bramo::GUI::MainWindowItem unvisitedItem(unvisited, {});
        Bramo::GUI::MainWindowItem toppedItem(topped, {});
        // A plain QWidgetItem around a widget with margins on all sides. It draws no line, because
        // only the framework's MainWindowItem gets lines.
        QWidgetItem foreign(unvisited);

        auto opt = option<DockLayoutLinesStyleOption>(QRect(0, 0, 200, 100));
        // first has two entries and the other lists one each, so only index 0 of each list is
        // visited and unvisitedItem is never drawn.
        opt.first = {&sidesItem, &unvisitedItem};
        opt.second = {&foreign};
        opt.third = {&toppedItem};
        opt.fourth = {&sidesItem};
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_DockLayoutLines), &opt, &p);
        });
        // Two vertical lines for sides at x 10 and 39, from y 19 to 59. One horizontal line for
        // topped along y 70, from x 50 to 89. Nothing for the foreign item.
        QCOMPARE(lines(records), QStringList({QStringLiteral("(10,19)-(10,59)"),
                                              QStringLiteral("(39,19)-(39,59)"),
                                              QStringLiteral("(50,70)-(89,70)")}));
        // Only the first line's pen colour is checked.
        QCOMPARE(records[0].pen.color(), midlight());
    }

    // With focus: three outlines, the back swatch, the front swatch and the two
    // squares together.
    void colorPairFocusOutlines_data()
    {
        QTest::addColumn<uint>("control");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("shift");
        QTest::newRow("focused") << uint(CC_ColorPairSwatch) << true << 0;
        QTest::newRow("small, focused")
            << uint(CC_ColorPairSwatchSmall) << true << CustomElementsLook::smallShift;
        QTest::newRow("unfocused") << uint(CC_ColorPairSwatch) << false << 0;
    }
    void colorPairFocusOutlines()
    {
        QFETCH(uint, control);
        QFETCH(bool, focused);
        QFETCH(int, shift);
        auto opt = option<ColorPairSwatchStyleOption>(QRect(0, 0, 250, 40));
        // option already set State_Enabled. This only adds or clears focus.
        opt.state.setFlag(QStyle::State_HasFocus, focused);
        opt.frontColor = Qt::red;
        opt.backColor = Qt::blue;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(control), &opt, &p);
        });
        // Outlines are picked by pen colour alone, so any other record drawn in the focus colour
        // would be counted too.
        const QColor focus = TestLook::extendedColor(OnKeyBoardFocusColor);
        Records outlines;
        std::copy_if(records.begin(), records.end(), std::back_inserter(outlines),
                     [&](const auto& rec) { return rec.pen.color() == focus; });
        if (!focused) {
            QVERIFY(outlines.empty());
            return;
        }
        // Drawing order is back swatch, front swatch, then the union of the two squares.
        QCOMPARE(outlines.size(), size_t(3));
        // The small variant moves every outline right by smallShift. The normal one uses a shift
        // of 0.
        QCOMPARE(outlines[0].path.boundingRect(),
                 QRectF(CustomElementsLook::back.translated(shift, 0)));
        QCOMPARE(outlines[1].path.boundingRect(),
                 QRectF(CustomElementsLook::front.translated(shift, 0).adjusted(-1, -1, 1, 1)));
        // The squares' outline is a rectangle record, so .rect is compared rather than a path.
        QCOMPARE(outlines[2].rect,
                 QRectF(CustomElementsLook::whiteSquare.united(CustomElementsLook::blackSquare)
                            .translated(shift, 0)));
        QCOMPARE(outlines[2].pen.capStyle(), Qt::RoundCap);
        for (const PaintRecord& rec : outlines)
            QCOMPARE(rec.pen.widthF(), 2.0);
    }

    void keyPixels_data()
    {
        using TestSupport::KeyPixels;
        QTest::addColumn<uint>("control");
        QTest::addColumn<KeyPixels>("pixels");
        const QColor handle = TestLook::extendedColor(SliderHandleColor);
        const QColor bar(0, 128, 255);
        // An invalid colour marks a pixel that is expected to stay empty.
        const QColor none;
        // Margin 3, marker at 40, bar rows 1 … 10: the triangle (43, 5), (40, 11),
        // (46, 11), nothing below its base.
        QTest::newRow("colour bar marker")
            << uint(CC_ColorBarSlider)
            << KeyPixels{{{43, 8}, handle}, {{40, 10}, handle}, {{45, 10}, handle},
                         {{38, 8}, bar}, {{48, 8}, bar}, {{43, 12}, none}};
        // Handles of width 10 at 46 … 55 (left half, centre 51) and 146 … 155
        // (right half, centre 151), below the groove and the range.
        QTest::newRow("range slider handles")
            << uint(CC_RangeSlider)
            << KeyPixels{{{47, 25}, handle}, {{49, 25}, handle}, {{44, 25}, none},
                         {{52, 25}, none}, {{152, 25}, handle}, {{154, 25}, handle},
                         {{149, 25}, none}, {{158, 25}, none}};
    }

    // Where the markers and handles of the slider family fall.
    void keyPixels()
    {
        QFETCH(uint, control);
        QFETCH(TestSupport::KeyPixels, pixels);
        QImage image;
        // The colour bar is drawn with a widget passed along. The range slider is drawn from
        // rangeSlider() alone.
        if (control == CC_ColorBarSlider) {
            QWidget widget;
            widget.resize(100, 24);
            auto opt = option<ColorBarSliderStyleOption>(QRect(0, 0, 100, 24));
            opt.margin = 3;
            opt.markerPosition = 40;
            opt.barBrush = QColor(0, 128, 255);
            image = TestSupport::renderComplexControl(*look, QStyle::ComplexControl(control), opt,
                                                      &widget);
        } else {
            const auto opt = rangeSlider();
            image = TestSupport::renderComplexControl(*look, QStyle::ComplexControl(control), opt);
        }
        // wrongPixels returns a description of the mismatching pixels, and an empty string when
        // all of them match.
        const QString wrong = TestSupport::wrongPixels(image, pixels);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A transparent middle brush leaves the colour to the look, lighter while
    // hovered and more so while pressed; the groove thickness is scaled once.
    void rangeSliderMiddle_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QRect>("middle");
        // At scale 1 the middle runs from the lower to the upper value (x 50 … 150) over rows 17 …
        // 21, 5 high. At scale 2 it covers rows 15 … 24, 10 high: doubled once, not quadrupled.
        const QRect atOne(QPoint(50, 17), QPoint(150, 21));
        QTest::newRow("hovered, pressed") << 1.0 << true << true << 130 << atOne;
        QTest::newRow("hovered") << 1.0 << true << false << 120 << atOne;
        // Pressing without hover leaves the colour unchanged, so the factor is 100.
        QTest::newRow("pressed only") << 1.0 << false << true << 100 << atOne;
        QTest::newRow("scale 2") << 2.0 << false << false << 100
                                 << QRect(QPoint(50, 15), QPoint(150, 24));
    }
    void rangeSliderMiddle()
    {
        QFETCH(double, scale);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(int, factor);
        QFETCH(QRect, middle);
        install(scale);
        auto opt = rangeSlider();
        opt.hovered = hovered;
        opt.pressed = pressed;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawComplexControl(QStyle::ComplexControl(CC_RangeSlider), &opt, &p);
        });
        const QColor area = TestLook::extendedColor(DualSliderMiddleArea);
        // A factor of 100 stands for no lightening and is compared with the area colour itself.
        const QColor expected = factor == 100 ? area : area.lighter(factor);
        QVERIFY(std::any_of(records.begin(), records.end(), [&](const auto& rec) {
            return rec.kind == PaintRecord::Rect && isFill(rec) && rec.rect == QRectF(middle)
                   && rec.brush.color() == expected;
        }));
        // The groove is a filled path in SliderRightColor, because the transparent grooveBrush
        // leaves the colour to the look.
        const QColor groove = TestLook::extendedColor(SliderRightColor);
        QVERIFY(std::any_of(records.begin(), records.end(), [&](const auto& rec) {
            return rec.kind == PaintRecord::Path && isFill(rec) && rec.brush.color() == groove;
        }));
    }
};

HARBELL_TEST_MAIN(CustomComplexTest)
#include "custom_complex_test.moc"
