// The look's tabs, progress bars and scroll-bar slider, drawn with options built by
// hand and checked on the recording device or in pixels.
#include "styles/modern_dark_shadow.h"
#include "styles/modern_light_shadow.h"
#include "styles/modern_mid_shadow.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/widget_properties.h"
#include "tests/styles/framework_slider_option.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOption>
#include <QTabBar>

#include <climits>
#include <memory>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

// The chunk length that FrameLook reports for PM_BusyChunkLength. The busy-bar rows assume 24,
// which makes one cycle 96 + 24 = 120 frames.
constexpr int busyChunk = 24;

// A test look whose busy chunk and animation frame the test chooses.
class FrameLook : public TestLook
{
public:
    // Writes the inherited animationFrame field; busyChunkSlidesThroughTheGroove uses it to choose
    // where the busy chunk lies.
    void setFrame(int frame) { animationFrame = frame; }
    // Answers PM_BusyChunkLength with busyChunk and passes every other metric to TestLook. The
    // comparison is made on unsigned values.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override
    {
        if (uint(metric) == uint(PM_BusyChunkLength))
            return busyChunk;
        return TestLook::pixelMetric(metric, option, widget);
    }
};

// Records one drawControl call through recordPainting. The font is set on the painter first, so
// text records carry it; this is how the label case passes its 11-pixel font.
std::vector<PaintRecord> record(const QStyle& style, QStyle::ControlElement element,
                                const QStyleOption* option, const QWidget* widget = nullptr,
                                const QFont& font = QFont())
{
    return recordPainting([&](QPainter& painter) {
        painter.setFont(font);
        style.drawControl(element, option, &painter, widget);
    });
}

// Shorthand for TestLook::roleOf, which names a colour by its role, such as "Active Midlight" or
// "extended SliderFrame".
QString role(const QColor& color)
{
    return TestLook::roleOf(color);
}

// Builds an enabled progress-bar option covering size from the origin, with the look's own
// palette. The text is the progress value followed by a percent sign, for example "50%".
QStyleOptionProgressBar progressOption(const QStyle& style, const QSize& size, int minimum,
                                       int maximum, int progress)
{
    QStyleOptionProgressBar option;
    option.rect = QRect(QPoint(0, 0), size);
    option.palette = style.standardPalette();
    option.state = QStyle::State_Enabled;
    option.minimum = minimum;
    option.maximum = maximum;
    option.progress = progress;
    option.text = QStringLiteral("%1%").arg(progress);
    // A bar taller than wide is vertical; a square bar counts as horizontal.
    option.orientation = size.height() > size.width() ? Qt::Vertical : Qt::Horizontal;
    return option;
}

// The runs of chunk-coloured pixels along the middle line of the bar, as "2-17,19-34".
QString filledRuns(const QImage& image, bool vertical)
{
    // Only pixels exactly equal to the ProgressBarItem colour count, so any other pixel ends a
    // run.
    const QColor item = TestLook::extendedColor(ProgressBarItem);
    const int length = vertical ? image.height() : image.width();
    QStringList runs;
    int start = -1;
    // The loop runs up to length inclusive. The extra step is never filled, so a run that reaches
    // the end is still closed and written out.
    for (int i = 0; i <= length; ++i) {
        // The middle line is sampled: row height/2 for a horizontal bar, column width/2 for a
        // vertical one.
        const bool filled = i < length
            && (vertical ? image.pixelColor(image.width() / 2, i)
                         : image.pixelColor(i, image.height() / 2))
                   == item;
        if (filled && start < 0)
            start = i;
        if (!filled && start >= 0) {
            // Runs are inclusive, so "2-17" covers 16 pixels.
            runs << QStringLiteral("%1-%2").arg(start).arg(i - 1);
            start = -1;
        }
    }
    // With no filled pixel, the join gives an empty string, which is what the "nothing done" and
    // "entering" rows expect.
    return runs.join(QLatin1Char(','));
}

// Fills a tab option from the bar: the tab's rectangle, the selected state when it is the current
// tab, the bar's shape, and the text.
QStyleOptionTab tabOption(const QTabBar& bar, int index)
{
    QStyleOptionTab option;
    option.rect = bar.tabRect(index);
    option.palette = bar.style()->standardPalette();
    option.state = QStyle::State_Enabled;
    if (index == bar.currentIndex())
        option.state |= QStyle::State_Selected;
    option.shape = bar.shape();
    option.text = bar.tabText(index);
    // The position follows from the count and the index. A single tab is OnlyOneTab, otherwise the
    // first is Beginning, the last End and any other Middle.
    if (bar.count() == 1)
        option.position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        option.position = QStyleOptionTab::Beginning;
    else if (index == bar.count() - 1)
        option.position = QStyleOptionTab::End;
    else
        option.position = QStyleOptionTab::Middle;
    return option;
}

// Returns true when any element of the path is a curve segment, which the tab cases treat as a
// rounded corner.
bool hasCurve(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            return true;
    return false;
}

// Returns the point of the first element. The path must have at least one element.
QPointF startOf(const QPainterPath& path)
{
    return path.elementAt(0);
}

// Returns the point of the last element, where the outline ends.
QPointF endOf(const QPainterPath& path)
{
    return path.elementAt(path.elementCount() - 1);
}

} // namespace

// A single TestLook at scale 1, installed once, serves most cases. Cases that need another scale,
// frame or look build their own.
class ModernControlsTest : public QObject
{
    Q_OBJECT

    TestLook* look = nullptr;

private slots:
    // Runs once before the first case; look stays installed for every case of the class.
    void initTestCase()
    {
        look = new TestLook;
        installLook(look, 1);
    }

    void elementsThatDrawNothing()
    {
        QTabBar bar;
        bar.addTab(QStringLiteral("One"));
        bar.addTab(QStringLiteral("Two"));
        QWidget plain;
        const QStyleOptionTab tab = tabOption(bar, 0);
        // Each case below pairs an element with an option of the wrong type or version, a widget
        // of the wrong kind, or a state that has nothing to show.
        QStyleOptionTab oldTab = tab;
        oldTab.version = 2;
        const QSize size(100, 20);
        // The states with nothing to show are: progress −1, which means no progress; a range of 5
        // to 5, which is empty; and 0 to 0, a busy bar whose label draws nothing.
        const QStyleOptionProgressBar noProgress = progressOption(*look, size, 0, 100, -1);
        const QStyleOptionProgressBar emptyRange = progressOption(*look, size, 5, 5, 5);
        const QStyleOptionProgressBar busy = progressOption(*look, size, 0, 0, 0);
        QStyleOptionProgressBar oldBar = progressOption(*look, size, 0, 100, 50);
        oldBar.version = 1;
        QStyleOptionButton button;
        button.rect = QRect(0, 0, 100, 20);
        QStyleOptionSlider slider;
        slider.rect = QRect(0, 0, 100, 12);
        QStyleOptionSlider oldSlider = slider;
        oldSlider.version = 0;

        const struct
        {
            const char* name;
            QStyle::ControlElement element;
            const QStyleOption* option;
            const QWidget* widget;
        } cases[] = {
            {"tab of a plain widget", QStyle::CE_TabBarTab, &tab, &plain},
            {"tab shape without a widget", QStyle::CE_TabBarTabShape, &tab, nullptr},
            {"tab label of a plain widget", QStyle::CE_TabBarTabLabel, &tab, &plain},
            {"tab option of version 2", QStyle::CE_TabBarTab, &oldTab, &bar},
            {"tab of a button option", QStyle::CE_TabBarTabShape, &button, &bar},
            {"groove of version 1", QStyle::CE_ProgressBarGroove, &oldBar, nullptr},
            {"contents of a button option", QStyle::CE_ProgressBarContents, &button, nullptr},
            {"progress -1", QStyle::CE_ProgressBarContents, &noProgress, nullptr},
            {"maximum equal to minimum", QStyle::CE_ProgressBarContents, &emptyRange, nullptr},
            {"label of a busy bar", QStyle::CE_ProgressBarLabel, &busy, nullptr},
            {"scroll-bar add line", QStyle::CE_ScrollBarAddLine, &slider, nullptr},
            {"scroll-bar sub line", QStyle::CE_ScrollBarSubLine, &slider, nullptr},
            {"slider of version 0", QStyle::CE_ScrollBarSlider, &oldSlider, nullptr},
        };
        // QVERIFY2 reports the case's name, since one slot covers them all.
        for (const auto& c : cases) {
            const auto drawn = record(*look, c.element, c.option, c.widget);
            QVERIFY2(drawn.empty(), c.name);
        }
    }

    void progressChunks_data()
    {
        // The columns hold: the size, the scale, the direction and inversion flags, the range and
        // progress, and the expected runs from filledRuns.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("runs");

        const QSize wide(100, 20);
        // Inner length 96, thickness 16: 48 columns in blocks of 16 with 1-pixel gaps.
        QTest::newRow("half") << wide << 1.0 << false << false << 0 << 100 << 50
                              << "2-17,19-34,36-49";
        // The full bar spans 2 to 97, the whole inner length of 96. The last block is cut to 11
        // pixels, 87 to 97.
        QTest::newRow("full") << wide << 1.0 << false << false << 0 << 100 << 100
                              << "2-17,19-34,36-51,53-68,70-85,87-97";
        // A range of 10 to 20 at 15 is half-way, so it gives the same runs as 50 of 100.
        QTest::newRow("offset range") << wide << 1.0 << false << false << 10 << 20 << 15
                                      << "2-17,19-34,36-49";
        // INT_MAX progress must give exactly the runs of a full bar.
        QTest::newRow("far past the maximum") << wide << 1.0 << false << false << 0 << 100
                                              << INT_MAX << "2-17,19-34,36-51,53-68,70-85,87-97";
        QTest::newRow("nothing done") << wide << 1.0 << false << false << 0 << 100 << 0 << "";
        // Right to left, like inverted alone, fills from the far end, 50 to 97, with the block at
        // 50 cut to 14 pixels. Doing both turns the bar back.
        QTest::newRow("right to left") << wide << 1.0 << true << false << 0 << 100 << 50
                                       << "50-63,65-80,82-97";
        QTest::newRow("inverted") << wide << 1.0 << false << true << 0 << 100 << 50
                                  << "50-63,65-80,82-97";
        QTest::newRow("right to left inverted") << wide << 1.0 << true << true << 0 << 100 << 50
                                                << "2-17,19-34,36-49";
        // Vertical bars grow from the bottom.
        QTest::newRow("vertical") << QSize(20, 100) << 1.0 << false << false << 0 << 100 << 50
                                  << "50-63,65-80,82-97";
        // Inverting a vertical bar makes it grow from the top, so its runs read from y 2, like a
        // plain horizontal bar.
        QTest::newRow("vertical inverted") << QSize(20, 100) << 1.0 << false << true << 0 << 100
                                           << 50 << "2-17,19-34,36-49";
        // At scale 2 the border and the gaps are 2 pixels.
        QTest::newRow("scale 2") << wide << 2.0 << false << false << 0 << 100 << 50
                                 << "3-16,19-32,35-48";
    }

    void progressChunks()
    {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, inverted);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, progress);
        QFETCH(QString, runs);
        // The case makes its own TestLook at the row's scale, separate from the one installed for
        // the class.
        TestLook scaled;
        scaled.setScale(scale);
        QStyleOptionProgressBar option = progressOption(scaled, size, minimum, maximum, progress);
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        option.invertedAppearance = inverted;
        const QImage image = renderControl(scaled, QStyle::CE_ProgressBarContents, option);
        QCOMPARE(filledRuns(image, size.height() > size.width()), runs);
        // The chunk keeps to the inner area: nothing across its thickness outside it.
        const int border = scaled.scaled(1) + 1;
        for (int i = 0; i < border; ++i) {
            const int x = size.width() > size.height() ? size.width() / 4 : i;
            const int y = size.width() > size.height() ? i : size.height() * 3 / 4;
            QCOMPARE(image.pixelColor(x, y).alpha(), 0);
        }
    }

    // Progress past the maximum draws the blocks of a full bar, not blocks off its end.
    void progressPastTheMaximumDrawsAFullBar()
    {
        // The same bar at 100 and at 1000 progress.
        const QStyleOptionProgressBar full = progressOption(*look, QSize(100, 20), 0, 100, 100);
        const QStyleOptionProgressBar past = progressOption(*look, QSize(100, 20), 0, 100, 1000);
        // Counts the Rect records that one draw produces.
        const auto blocks = [&](const QStyleOptionProgressBar& option) {
            return ofKind(record(*look, QStyle::CE_ProgressBarContents, &option, nullptr),
                          PaintRecord::Rect).size();
        };
        QCOMPARE(blocks(past), blocks(full));
    }

    void busyChunkSlidesThroughTheGroove_data()
    {
        // The columns hold the animation frame and the expected runs.
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("runs");
        // Inner length 96 and a chunk of 24: one cycle is 120 frames.
        QTest::newRow("entering") << 0 << "";
        // Frame 12 puts the chunk at −10..13. Its first block, −10..5, is clipped to 2..5; after
        // the gap at 6, the next block is cut at 13.
        QTest::newRow("half in") << 12 << "2-5,7-13";
        // Frame 24 puts the chunk at 2..25: one full block 2..17, a gap, then 19..25.
        QTest::newRow("all in") << 24 << "2-17,19-25";
        // Frame 34 puts the chunk at 12..35.
        QTest::newRow("moved on") << 34 << "12-27,29-35";
        // Frame 115 puts the chunk at 93..116, clipped to 93..97.
        QTest::newRow("leaving") << 115 << "93-97";
        // Frame 154 wraps to 34 in the 120-frame cycle and repeats that row's runs.
        QTest::newRow("wrapped") << 120 + 34 << "12-27,29-35";
    }

    void busyChunkSlidesThroughTheGroove()
    {
        QFETCH(int, frame);
        QFETCH(QString, runs);
        FrameLook frames;
        frames.setFrame(frame);
        // A range of 0 to 0 makes the bar busy, so the frame rather than the progress decides what
        // is filled.
        const QStyleOptionProgressBar option = progressOption(frames, QSize(100, 20), 0, 0, 0);
        const QImage image = renderControl(frames, QStyle::CE_ProgressBarContents, option);
        QCOMPARE(filledRuns(image, false), runs);
    }

    void progressTextChangesColourAtTheChunkEdge_data()
    {
        // The columns hold: the size, the direction, the progress, the pen role of the first text
        // record, the role of the first record in another pen (empty when there is none), and that
        // record's clip.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("firstPen");
        QTest::addColumn<QString>("secondPen");
        QTest::addColumn<QRect>("secondClip");

        const QSize wide(100, 20);
        // Half-way left to right, the first draw uses Text, and a second draw in BrightText is
        // clipped to the left 50 pixels.
        QTest::newRow("half") << wide << false << 50 << "Active Text" << "Active BrightText"
                              << QRect(0, 0, 50, 20);
        // Right to left, the clip still covers the left 50 pixels; only the pens swap.
        QTest::newRow("half, right to left") << wide << true << 50 << "Active BrightText"
                                             << "Active Text" << QRect(0, 0, 50, 20);
        // Full progress clips the second draw to the whole bar.
        QTest::newRow("full") << wide << false << 100 << "Active Text" << "Active BrightText"
                              << QRect(0, 0, 100, 20);
        // Past the maximum, only BrightText is used, with no second pen.
        QTest::newRow("past the maximum") << wide << false << 150 << "Active BrightText" << ""
                                          << QRect();
        QTest::newRow("far past the maximum") << QSize(300, 20) << false << INT_MAX
                                              << "Active BrightText" << "" << QRect();
        // Turned by 90 degrees: the filled part lies at the far end of the length.
        QTest::newRow("vertical") << QSize(20, 100) << false << 30 << "Active BrightText"
                                  << "Active Text" << QRect(0, 0, 70, 20);
    }

    void progressTextChangesColourAtTheChunkEdge()
    {
        QFETCH(QSize, size);
        QFETCH(bool, rightToLeft);
        QFETCH(int, progress);
        QFETCH(QString, firstPen);
        QFETCH(QString, secondPen);
        QFETCH(QRect, secondClip);
        QStyleOptionProgressBar option = progressOption(*look, size, 0, 100, progress);
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        // An 11-pixel font, passed through record so the painter holds it while the label is
        // drawn.
        QFont small;
        small.setPixelSize(11);
        const auto texts = ofKind(record(*look, QStyle::CE_ProgressBarLabel, &option, nullptr, small),
                                PaintRecord::Text);
        QVERIFY(!texts.empty());
        QCOMPARE(role(texts.front().pen.color()), firstPen);
        // Every text record must be bold, weight 75, whatever the font passed in.
        for (const PaintRecord& text : texts)
            QCOMPARE(text.font.weight(), 75);
        // The second record is the first whose pen colour differs from that of the first record.
        const auto second = std::find_if(texts.begin(), texts.end(), [&](const PaintRecord& r) {
            return r.pen.color() != texts.front().pen.color();
        });
        if (secondPen.isEmpty()) {
            QVERIFY(second == texts.end());
            return;
        }
        QVERIFY(second != texts.end());
        QCOMPARE(role(second->pen.color()), secondPen);
        QCOMPARE(second->clip, QRegion(secondClip));
        // A vertical bar's text is drawn translated by the width of 20 and turned 90 degrees. In
        // those coordinates, the clip's first 70 pixels are the top 70 rows, the part not filled
        // at 30%.
        if (size.height() > size.width())
            QCOMPARE(second->transform, QTransform().translate(20, 0).rotate(90));
    }

    void grooveIsOneOutlinedRectangle()
    {
        const QStyleOptionProgressBar option = progressOption(*look, QSize(100, 20), 0, 100, 50);
        const auto rects =
            ofKind(record(*look, QStyle::CE_ProgressBarGroove, &option), PaintRecord::Rect);
        QCOMPARE(rects.size(), size_t(1));
        // A single Rect, (0, 0, 99, 19), one less than the 100×20 bar in each size, filled with
        // ProgressBarBackground.
        QCOMPARE(rects[0].rect, QRectF(0, 0, 99, 19));
        QCOMPARE(role(rects[0].brush.color()), QStringLiteral("extended ProgressBarBackground"));
    }

    void scrollBarSliderIsACapsule_data()
    {
        // The columns hold: the orientation, the property set on the bar (empty for none), the
        // extra state, the expected capsule bounds, and the factor passed to lighter() for the
        // fill.
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRectF>("capsule");
        QTest::addColumn<int>("lighter");

        const int hover = QStyle::State_MouseOver;
        // A 100×12 horizontal bar gives a capsule with bounds (1.5, 1.5, 99, 9).
        QTest::newRow("horizontal") << Qt::Horizontal << QByteArray() << 0
                                    << QRectF(1.5, 1.5, 99, 9) << 100;
        // noDownBorder lets the capsule grow one pixel downwards, to a height of 10.
        QTest::newRow("no down border") << Qt::Horizontal << QByteArray(Property::noDownBorder) << 0
                                        << QRectF(1.5, 1.5, 99, 10) << 100;
        // A vertical bar gives a capsule starting half a pixel above the top, 9 wide and 99 long.
        QTest::newRow("vertical") << Qt::Vertical << QByteArray() << 0
                                  << QRectF(1.5, -0.5, 9, 99) << 100;
        // Without the left border the capsule starts at 0.5 and is 10 wide.
        QTest::newRow("no left border") << Qt::Vertical << QByteArray(Property::noScrollLeftBorder)
                                        << 0 << QRectF(0.5, -0.5, 10, 99) << 100;
        // Without the right border the capsule keeps its start at 1.5 but is 10 wide.
        QTest::newRow("no right border")
            << Qt::Vertical << QByteArray(Property::noScrollRightBorder) << 0
            << QRectF(1.5, -0.5, 10, 99) << 100;
        // Hover lightens the fill to 110, and hover with pressing to 120.
        QTest::newRow("hovered") << Qt::Horizontal << QByteArray() << hover
                                 << QRectF(1.5, 1.5, 99, 9) << 110;
        QTest::newRow("hovered and pressed")
            << Qt::Horizontal << QByteArray() << (hover | QStyle::State_Sunken)
            << QRectF(1.5, 1.5, 99, 9) << 120;
    }

    void scrollBarSliderIsACapsule()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QByteArray, property);
        QFETCH(int, state);
        QFETCH(QRectF, capsule);
        QFETCH(int, lighter);
        QScrollBar bar(orientation);
        if (!property.isEmpty())
            bar.setProperty(property.constData(), true);
        QStyleOptionSlider option;
        option.rect = orientation == Qt::Horizontal ? QRect(0, 0, 100, 12) : QRect(0, 0, 12, 100);
        option.orientation = orientation;
        option.palette = look->standardPalette();
        option.state = QStyle::State_Enabled | QStyle::State(state);
        const auto paths = ofKind(record(*look, QStyle::CE_ScrollBarSlider, &option, &bar),
                                PaintRecord::Path);
        // Exactly one path, antialiased, framed in SliderFrame and filled with the scroll-slider
        // colour lightened by the row's factor.
        QCOMPARE(paths.size(), size_t(1));
        const PaintRecord& slider = paths[0];
        QCOMPARE(slider.path.boundingRect(), capsule);
        QVERIFY(slider.antialiased);
        QCOMPARE(role(slider.pen.color()), QStringLiteral("extended SliderFrame"));
        QCOMPARE(slider.brush.color(), TestLook::extendedColor(ScrollSliderColor).lighter(lighter));
        // Round ends of half the thickness: the corner lies outside, the middle of the end inside.
        const bool horizontal = capsule.width() > capsule.height();
        // A point half a pixel inside the end of the capsule, on its centre line.
        const QPointF endMiddle = horizontal
            ? QPointF(capsule.left() + 0.5, capsule.center().y())
            : QPointF(capsule.center().x(), capsule.top() + 0.5);
        // The bounding box's top-left corner, moved half a pixel in, must lie outside the rounded
        // end.
        QVERIFY(!slider.path.contains(capsule.topLeft() + QPointF(0.5, 0.5)));
        QVERIFY(slider.path.contains(endMiddle));
    }

    // The framework's slider option draws what Qt's draws, at every drawing entry point.
    void frameworkSliderOptionDraws_data()
    {
        // The columns hold: the entry point (0 primitive, 1 control, 2 complex control), the
        // element or control for it, the orientation, and the state.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("element");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("state");
        const int plain = QStyle::State_Enabled;
        const int hovered = plain | QStyle::State_MouseOver;
        const int control = 1;
        const int complex = 2;
        QTest::newRow("scroll-bar slider")
            << control << int(QStyle::CE_ScrollBarSlider) << Qt::Horizontal << plain;
        QTest::newRow("scroll-bar slider, vertical, hovered")
            << control << int(QStyle::CE_ScrollBarSlider) << Qt::Vertical << hovered;
        QTest::newRow("scroll bar") << complex << int(QStyle::CC_ScrollBar) << Qt::Horizontal
                                    << plain;
        QTest::newRow("slider") << complex << int(QStyle::CC_Slider) << Qt::Horizontal << plain;
        // State 0 makes this row a disabled slider.
        QTest::newRow("slider, vertical, disabled")
            << complex << int(QStyle::CC_Slider) << Qt::Vertical << 0;
        // A primitive arrow drawn with a slider option, through the primitive entry point.
        QTest::newRow("arrow") << 0 << int(QStyle::PE_IndicatorArrowDown) << Qt::Vertical
                               << plain;
    }
    void frameworkSliderOptionDraws()
    {
        QFETCH(int, entry);
        QFETCH(int, element);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, state);
        QScrollBar bar(orientation);
        QSlider slider(orientation);
        // The slider widget goes with CC_Slider; every other row gets the scroll bar.
        QWidget* widget = element == QStyle::CC_Slider ? static_cast<QWidget*>(&slider) : &bar;
        QStyleOptionSlider plain;
        plain.rect = orientation == Qt::Horizontal ? QRect(0, 0, 120, 14) : QRect(0, 0, 14, 120);
        plain.orientation = orientation;
        plain.palette = look->standardPalette();
        plain.state = QStyle::State(state);
        // Horizontal rows also carry State_Horizontal, next to the orientation field.
        if (orientation == Qt::Horizontal)
            plain.state |= QStyle::State_Horizontal;
        plain.minimum = 0;
        plain.maximum = 100;
        plain.pageStep = 20;
        plain.sliderPosition = plain.sliderValue = 40;
        plain.subControls = QStyle::SC_All;
        // own copies every field of plain through frameworkOptionFrom, then takes the framework's
        // type and version and a transparent groove brush.
        const StyleOptionSlider own = frameworkOptionFrom(plain);
        // Dispatches on the entry column, so one lambda draws both options through the same path.
        const auto draw = [&](const QStyleOptionSlider& option) {
            if (entry == 0)
                return renderPrimitive(*look, QStyle::PrimitiveElement(element), option, widget);
            if (entry == 1)
                return renderControl(*look, QStyle::ControlElement(element), option, widget);
            return renderComplexControl(*look, QStyle::ComplexControl(element), option, widget);
        };
        const QImage expected = draw(plain);
        // Counts the pixels with any alpha, so two empty drawings cannot pass by matching each
        // other.
        int painted = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                painted += qAlpha(expected.pixel(x, y)) != 0;
        QVERIFY(painted > 0);
        QCOMPARE(draw(own), expected);
    }

    // The caller elides the text to 80 pixels in the regular font; the selected tab must redraw it
    // bold and elide it again to fit.
    void selectedTabTextIsBoldAndElidedAgain()
    {
        QTabBar bar;
        bar.addTab(QStringLiteral("Models"));
        bar.addTab(QStringLiteral("Server settings of the local service"));
        bar.setElideMode(Qt::ElideRight);
        bar.setCurrentIndex(1);
        QFont font;
        font.setPixelSize(12);
        QStyleOptionTab selected = tabOption(bar, 1);
        selected.rect = QRect(0, 0, 90, 24);
        // The text arrives already elided for the regular 12-pixel font.
        selected.text = QFontMetrics(font).elidedText(bar.tabText(1), Qt::ElideRight, 80);

        RecordingPaintDevice device(QSize(300, 100));
        QPainter painter(&device);
        painter.setFont(font);
        look->drawControl(QStyle::CE_TabBarTab, &selected, &painter, &bar);
        // After drawing, the painter's font must be back to the one set before.
        QCOMPARE(painter.font(), font);
        painter.end();
        QFont bold = font;
        bold.setWeight(75);
        // The expected text is elided to the width of SE_TabBarTabText, with the bar's elide mode
        // and mnemonic handling.
        const int width = look->subElementRect(QStyle::SE_TabBarTabText, &selected, &bar).width();
        const QString elided = QFontMetrics(bold).elidedText(bar.tabText(1), bar.elideMode(), width,
                                                            Qt::TextShowMnemonic);
        const auto texts = device.records(PaintRecord::Text);
        QVERIFY(!texts.empty());
        // All text records joined must equal that second elision.
        QCOMPARE(device.texts().join(QString()), elided);
        QCOMPARE(texts.back().font.weight(), 75);
        QCOMPARE(role(texts.back().pen.color()), QStringLiteral("Active HighlightedText"));

        // An unselected tab keeps the font's own weight and uses WindowText.
        const QStyleOptionTab unselected = tabOption(bar, 0);
        const auto plain = ofKind(record(*look, QStyle::CE_TabBarTab, &unselected, &bar, font),
                                PaintRecord::Text);
        QVERIFY(!plain.empty());
        QCOMPARE(plain.back().font.weight(), font.weight());
        QCOMPARE(role(plain.back().pen.color()), QStringLiteral("Active WindowText"));
    }

    void selectedTabLabelReadsOnItsFill_data()
    {
        // Whether the selected label's pen stays HighlightedText. The data tag, not a column,
        // chooses the look.
        QTest::addColumn<bool>("keepsHighlightedText");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
        QTest::newRow("mid grey") << true;
    }

    void selectedTabLabelReadsOnItsFill()
    {
        QFETCH(bool, keepsHighlightedText);
        const QByteArray name = QTest::currentDataTag();
        // The look is owned by unique_ptr and deleted at the end of the case; it is never
        // installed.
        const std::unique_ptr<ModernShadow> real(
            name == "dark"    ? static_cast<ModernShadow*>(new ModernDarkShadow)
            : name == "light" ? static_cast<ModernShadow*>(new ModernLightShadow)
                              : new ModernMidShadow);
        QTabBar bar;
        bar.addTab(QStringLiteral("Models"));
        QStyleOptionTab selected = tabOption(bar, 0);
        // The option takes the real look's palette, so the contrast check uses that look's
        // colours.
        selected.palette = real->standardPalette();
        const auto texts = ofKind(record(*real, QStyle::CE_TabBarTabLabel, &selected, &bar),
                                  PaintRecord::Text);
        QVERIFY(!texts.empty());
        const QColor pen = texts.back().pen.color();
        // Base is taken as the selected tab's fill. The pen must reach a contrast ratio of at
        // least 4.5 against it.
        const QColor fill = selected.palette.color(QPalette::Base);
        QVERIFY2(contrastRatio(pen, fill) >= 4.5, qPrintable(pen.name() + " on " + fill.name()));
        // Only the light look moves the pen off HighlightedText.
        QCOMPARE(pen == selected.palette.color(QPalette::HighlightedText), keepsHighlightedText);
    }

    void sideTabLabelsAreTurned_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QTransform>("transform");
        // With r at (10, 20, 24, 80), r.bottom() is 99 and r.right() is 33.
        const QRect r(10, 20, 24, 80);
        QTest::newRow("north") << int(QTabBar::RoundedNorth) << QTransform();
        // West shapes turn the text by −90 degrees about (10, 100), so it reads upwards.
        QTest::newRow("west reads upwards")
            << int(QTabBar::RoundedWest)
            << QTransform().translate(r.left(), r.bottom() + 1).rotate(-90);
        QTest::newRow("triangular west")
            << int(QTabBar::TriangularWest)
            << QTransform().translate(r.left(), r.bottom() + 1).rotate(-90);
        // East turns the text by 90 degrees about (34, 20), so it reads downwards.
        QTest::newRow("east reads downwards")
            << int(QTabBar::RoundedEast)
            << QTransform().translate(r.right() + 1, r.top()).rotate(90);
    }

    void sideTabLabelsAreTurned()
    {
        QFETCH(int, shape);
        QFETCH(QTransform, transform);
        QTabBar bar;
        bar.setShape(QTabBar::Shape(shape));
        bar.addTab(QStringLiteral("Layers"));
        bar.addTab(QStringLiteral("Brushes"));
        QStyleOptionTab option = tabOption(bar, 1);
        option.rect = QRect(10, 20, 24, 80);

        RecordingPaintDevice device(QSize(300, 200));
        QPainter painter(&device);
        look->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, &bar);
        // The painter's transform must be restored after the label is drawn.
        QCOMPARE(painter.transform(), QTransform());
        painter.end();
        const auto texts = device.records(PaintRecord::Text);
        QVERIFY(!texts.empty());
        // Only the first text record's transform is compared.
        QCOMPARE(texts[0].transform, transform);
    }

    void unselectedTabOutlinesRoundAwayFromTheCurrentTab_data()
    {
        // The columns hold: the tab index, whether the outline has a curve, and the names of the
        // corners where it starts and ends.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("curved");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Four tabs, the third one current.
        QTest::newRow("first: square corner") << 0 << false << "bottom-left" << "top-right";
        // The tab before the current one is rounded and is drawn from bottom-left to top-right.
        QTest::newRow("before current: rounded top-left") << 1 << true << "bottom-left"
                                                          << "top-right";
        // The tab after the current one is drawn from top-left to bottom-right.
        QTest::newRow("after current: rounded top-right") << 3 << true << "top-left"
                                                          << "bottom-right";
    }

    void unselectedTabOutlinesRoundAwayFromTheCurrentTab()
    {
        QFETCH(int, index);
        QFETCH(bool, curved);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTabBar bar;
        for (const char* name : {"Models", "Server", "Log", "About"})
            bar.addTab(QLatin1String(name));
        // The bar gets its preferred size before the tab rectangles are read.
        bar.resize(bar.sizeHint());
        bar.setCurrentIndex(2);
        const QStyleOptionTab option = tabOption(bar, index);
        const auto paths = ofKind(record(*look, QStyle::CE_TabBarTabShape, &option, &bar),
                                PaintRecord::Path);
        // The outline is the first path drawn with no brush.
        const auto outline = std::find_if(paths.begin(), paths.end(), [](const PaintRecord& r) {
            return r.brush.style() == Qt::NoBrush;
        });
        QVERIFY(outline != paths.end());
        QCOMPARE(role(outline->pen.color()), QStringLiteral("Active Midlight"));
        QCOMPARE(hasCurve(outline->path), curved);
        // A plain bar: the tab's outline lies half a pixel inside its rectangle, one
        // pixel off the bottom.
        const QRectF r = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -1.5);
        // Maps a name such as "bottom-left" onto a corner of r: the suffix picks left or right,
        // the prefix top or bottom.
        const auto corner = [&](const QString& name) {
            return QPointF(name.endsWith(QLatin1String("left")) ? r.left() : r.right(),
                           name.startsWith(QLatin1String("top")) ? r.top() : r.bottom());
        };
        QCOMPARE(startOf(outline->path), corner(from));
        QCOMPARE(endOf(outline->path), corner(to));
    }

    void onlyAndSelectedTabsAreFilled_data()
    {
        // The columns hold: the tab count, whether the tested last tab is selected, the
        // ActiveTabColor property (invalid for none), the expected fill role, and whether an
        // unstroked strip path is drawn.
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("activeTabColor");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("strip");
        // A single tab is filled even when unselected, in Dark; selected, it takes Base.
        QTest::newRow("single, unselected") << 1 << false << QColor() << "Active Dark" << false;
        QTest::newRow("single, selected") << 1 << true << QColor() << "Active Base" << false;
        // With two tabs, the selected one also draws the strip.
        QTest::newRow("selected of two") << 2 << true << QColor() << "Active Base" << true;
        // ActiveTabColor replaces Base. roleOf names the colour by its ARGB value, "#ff010203".
        QTest::newRow("own active colour") << 2 << true << QColor(1, 2, 3) << "#ff010203" << true;
    }

    void onlyAndSelectedTabsAreFilled()
    {
        QFETCH(int, count);
        QFETCH(bool, selected);
        QFETCH(QColor, activeTabColor);
        QFETCH(QString, fill);
        QFETCH(bool, strip);
        QTabBar bar;
        for (int i = 0; i < count; ++i)
            bar.addTab(QStringLiteral("Tab %1").arg(i));
        if (activeTabColor.isValid())
            bar.setProperty(Property::ActiveTabColor, activeTabColor);
        // The last tab is made current, and it is the one tested.
        bar.setCurrentIndex(count - 1);
        QStyleOptionTab option = tabOption(bar, count - 1);
        // Clearing State_Selected tests the unselected look of the same tab.
        if (!selected)
            option.state &= ~QStyle::State_Selected;
        const auto records = record(*look, QStyle::CE_TabBarTabShape, &option, &bar);
        const auto paths = ofKind(records, PaintRecord::Path);
        // The shape is the first stroked path; any unstroked path counts as the strip.
        const auto shape = std::find_if(paths.begin(), paths.end(), [](const PaintRecord& r) {
            return r.pen.style() != Qt::NoPen;
        });
        QVERIFY(shape != paths.end());
        QCOMPARE(role(shape->brush.color()), fill);
        QCOMPARE(role(shape->pen.color()), QStringLiteral("Active Midlight"));
        const bool stripDrawn = std::any_of(paths.begin(), paths.end(), [](const PaintRecord& r) {
            return r.pen.style() == Qt::NoPen;
        });
        QCOMPARE(stripDrawn, strip);
        // The selected tab opens into the pane with a line in its own fill colour.
        const auto lines = ofKind(records, PaintRecord::Line);
        // The opening line is any line whose pen has the same role as the tab's fill; it must
        // appear only for the selected tab.
        const bool opening = std::any_of(lines.begin(), lines.end(), [&](const PaintRecord& r) {
            return role(r.pen.color()) == fill;
        });
        QCOMPARE(opening, selected);
    }

    void tabStripLineStopsShortOfTheRoundedEnds_data()
    {
        // The columns hold the tab index and how far the strip line is inset at its start and at
        // its end.
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("fromInset");
        QTest::addColumn<qreal>("toInset");
        // The first tab's line starts 6 pixels in, and the last tab's ends 6 short.
        QTest::newRow("first") << 0 << 6.0 << 0.0;
        QTest::newRow("middle") << 1 << 0.0 << 0.0;
        QTest::newRow("last") << 2 << 0.0 << 6.0;
    }

    void tabStripLineStopsShortOfTheRoundedEnds()
    {
        QFETCH(int, index);
        QFETCH(qreal, fromInset);
        QFETCH(qreal, toInset);
        QWidget pane;
        // AllTabs is set on the pane that is the bar's parent, not on the bar itself.
        pane.setProperty(Property::AllTabs, true);
        auto* bar = new QTabBar(&pane);
        for (const char* name : {"Models", "Server", "Log"})
            bar->addTab(QLatin1String(name));
        // The current tab is never the tested one: index 1 makes tab 2 current, and every other
        // index makes tab 1 current.
        bar->setCurrentIndex(index == 1 ? 2 : 1);
        QStyleOptionTab option = tabOption(*bar, index);
        // The tab rectangle is fixed so that the line runs from x 40 to 100 at y 0.5.
        option.rect = QRect(40, 0, 60, 24);
        const auto lines = ofKind(record(*look, QStyle::CE_TabBarTabShape, &option, bar),
                                PaintRecord::Line);
        QVERIFY(!lines.empty());
        // For the first tab, for example, the line runs from 46 to 100.
        QCOMPARE(lines[0].line, QLineF(40 + fromInset, 0.5, 100 - toInset, 0.5));
    }
};

HARBELL_TEST_MAIN(ModernControlsTest)
#include "modern_controls_test.moc"
