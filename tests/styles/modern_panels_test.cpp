/*
 * Checks how the look draws frames and panels by recording every painter call into PaintRecord
 * entries and comparing their kind, geometry, pen and brush with hand-written expectations.
 * Expected colours come from TestLook's standard palette and extended colours, and each option is
 * built with that same palette, so the look and the test read the same values. The helpers build
 * an option, draw one primitive on a 200 by 200 recording device, and pick out the first fill or
 * the first pen of the result. Each slot makes its own TestLook, so a scale set in one slot does
 * not reach the next.
 */
#include "styles/style_drawing.h"
#include "styles/widget_properties.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QTabBar>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

using Records = std::vector<PaintRecord>;

// Draws one primitive with the given option and optional widget, and returns what the recording
// device captured. The 200 by 200 device is larger than every rectangle used here, the largest
// being the 200 by 150 window frame.
Records record(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption* option,
               const QWidget* widget = nullptr)
{
    return recordPainting(
        [&](QPainter& painter) { style.drawPrimitive(element, option, &painter, widget); },
        QSize(200, 200));
}

QColor active(QPalette::ColorRole role)
{
    // The expected colour for a role in the Active group of TestLook's standard palette.
    return TestLook::standardColor(QPalette::Active, role);
}

QColor extended(int role)
{
    // Takes the look's own extended roles, such as WindowBase or ButtonNormalColor, as an int.
    return TestLook::extendedColor(role);
}

// The option gets the look's standard palette, so the colours the look draws with match the
// expectations built from active() and extended(). Everything else, including the version, stays
// at the option type's default until a test changes it.
template <typename Option>
Option optionAt(const TestLook& look, const QRect& rect, QStyle::State state)
{
    Option option;
    option.rect = rect;
    option.state = state;
    option.palette = look.standardPalette();
    return option;
}

QStyleOptionFrame frameAt(const TestLook& look, const QRect& rect,
                          QStyle::State state = QStyle::State_Enabled, int lineWidth = 1)
{
    // Defaults to an enabled frame with a line width of 1, which most cases use.
    auto frame = optionAt<QStyleOptionFrame>(look, rect, state);
    frame.lineWidth = lineWidth;
    return frame;
}

// The colour of the first record that fills something, and of the first pen.
QColor firstFill(const Records& records)
{
    // Records with no brush are skipped, so an outline drawn before a fill does not hide the fill.
    for (const PaintRecord& r : records)
        if (r.brush.style() != Qt::NoBrush)
            return r.brush.color();
    // Returns an invalid QColor when nothing is filled. This equals the QColor() expected by the
    // sunken RoundedBox row.
    return QColor();
}

QColor firstPen(const Records& records)
{
    for (const PaintRecord& r : records)
        if (r.pen.style() != Qt::NoPen)
            return r.pen.color();
    // Returns an invalid QColor when every record has no pen.
    return QColor();
}

} // namespace

// Each slot makes its own TestLook, sets its own scale, and checks recorded painter calls rather
// than pixels.
class ModernPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each ring is one outline record. The count is the line width times the scale, rounded up: 1
    // at 1.5 gives 2 and 2 at 2 gives 4. A line width of 0, or an option of version 2, draws
    // nothing.
    void plainFrames_data()
    {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("version");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("rings");
        QTest::newRow("width 0") << 0 << 3 << 1.0 << 0;
        QTest::newRow("version 2") << 1 << 2 << 1.0 << 0;
        QTest::newRow("width 1") << 1 << 3 << 1.0 << 1;
        QTest::newRow("width 1 at 1.5 rounds up") << 1 << 3 << 1.5 << 2;
        QTest::newRow("width 2 at 2") << 2 << 3 << 2.0 << 4;
    }
    void plainFrames()
    {
        QFETCH(int, lineWidth);
        QFETCH(int, version);
        QFETCH(double, scale);
        QFETCH(int, rings);
        TestLook look;
        look.setScale(scale);
        QStyleOptionFrame frame = frameAt(look, QRect(0, 0, 60, 40), QStyle::State_Enabled,
                                          lineWidth);
        // The version is set after frameAt because the option otherwise keeps its type's default
        // version.
        frame.version = version;
        const Records records = record(look, QStyle::PE_Frame, &frame);
        QCOMPARE(int(records.size()), rings);
        for (const PaintRecord& r : records)
            QCOMPARE(r.pen.color(), active(QPalette::Midlight));
    }

    // The bramoShape property picks the fill and the edge. A sunken RoundedBox has no fill and a
    // Dark edge. A raised RoundedFill has a Midlight fill and a Light edge. RoundedFillBack fills
    // with Window, and RoundedFillBackBlack with the extended WindowBase colour, both with a
    // Midlight edge.
    void roundedFrames_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("edge");
        const int enabled = QStyle::State_Enabled;
        QTest::newRow("box, sunken: no fill") << "RoundedBox" << (enabled | QStyle::State_Sunken)
                                              << QColor() << active(QPalette::Dark);
        QTest::newRow("fill, raised") << "RoundedFill" << (enabled | QStyle::State_Raised)
                                      << active(QPalette::Midlight) << active(QPalette::Light);
        QTest::newRow("fill back, plain") << "RoundedFillBack" << enabled
                                          << active(QPalette::Window) << active(QPalette::Midlight);
        QTest::newRow("fill back black, plain") << "RoundedFillBackBlack" << enabled
                                                << extended(WindowBase)
                                                << active(QPalette::Midlight);
    }
    void roundedFrames()
    {
        QFETCH(QString, shape);
        QFETCH(int, state);
        QFETCH(QColor, fill);
        QFETCH(QColor, edge);
        TestLook look;
        QFrame widget;
        widget.setProperty(Property::bramoShape, shape);
        const QStyleOptionFrame frame = frameAt(look, QRect(0, 0, 60, 40), QStyle::State(state));
        const Records records = record(look, QStyle::PE_Frame, &frame, &widget);
        QVERIFY(!records.empty());
        QCOMPARE(firstFill(records), fill);
        QCOMPARE(firstPen(records), edge);
        // The first path the rounded frame draws must be antialiased.
        QVERIFY(ofKind(records, PaintRecord::Path).front().antialiased);

        // A group box that is not flat is drawn as a frame, shape and all.
        const Records group = record(look, QStyle::PE_FrameGroupBox, &frame, &widget);
        QCOMPARE(group.size(), records.size());
        QCOMPARE(firstFill(group), fill);
    }

    void flatGroupBoxIsOneLine()
    {
        TestLook look;
        look.setScale(2);
        QStyleOptionFrame frame = frameAt(look, QRect(5, 6, 60, 40));
        frame.features = QStyleOptionFrame::Flat;
        const Records records = record(look, QStyle::PE_FrameGroupBox, &frame);
        // A flat group box is one line along the top edge, from the left to the last pixel inside
        // the rectangle. With a left of 5 and a width of 60, that runs from x 5 to 64 at y 6.
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].line, QLineF(5, 6, 64, 6));
        // At scale 2 the line's pen is 2 wide.
        QCOMPARE(records[0].pen.widthF(), 2.0);
        QCOMPARE(records[0].pen.color(), active(QPalette::Midlight));
    }

    // The box is the exact geometry of the border's rectangle or path. Unfocused frames at scale 1
    // sit half a pixel in with a 1-pixel pen. Focused ones use a 2-pixel pen and sit 1 pixel in.
    // The About property swaps in a fixed grey fill, and qlineEditModernStyle switches to a
    // rounded path whose radius stays 4 even at scale 2.
    void lineEditFrames_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<QColor>("fill");
        const QColor normal = extended(ButtonNormalColor);
        QTest::newRow("plain") << QString() << false << 1.0 << QRectF(0.5, 0.5, 99, 23) << 1.0
                               << false << normal;
        QTest::newRow("plain focused") << QString() << true << 1.0 << QRectF(1, 1, 98, 22) << 2.0
                                       << false << normal;
        QTest::newRow("about") << "About" << false << 1.0 << QRectF(0.5, 0.5, 99, 23) << 1.0
                               << false << QColor(85, 85, 85);
        QTest::newRow("modern") << "qlineEditModernStyle" << false << 1.0
                                << QRectF(0.5, 0.5, 99, 23) << 1.0 << true << normal;
        QTest::newRow("modern focused at 2 keeps radius 4")
            << "qlineEditModernStyle" << true << 2.0 << QRectF(1.5, 1.5, 97, 21) << 2.0 << true
            << normal;
    }
    void lineEditFrames()
    {
        QFETCH(QString, property);
        QFETCH(bool, focused);
        QFETCH(double, scale);
        QFETCH(QRectF, box);
        QFETCH(double, penWidth);
        QFETCH(bool, rounded);
        QFETCH(QColor, fill);
        TestLook look;
        look.setScale(scale);
        QLineEdit edit;
        // The row's text is used as a dynamic property name set to true. The plain rows leave the
        // edit without one.
        if (!property.isEmpty())
            edit.setProperty(property.toLatin1(), true);
        const QStyle::State state =
            focused ? QStyle::State_Enabled | QStyle::State_HasFocus : QStyle::State_Enabled;
        const QStyleOptionFrame frame = frameAt(look, QRect(0, 0, 100, 24), state);
        const Records records = record(look, QStyle::PE_FrameLineEdit, &frame, &edit);
        QCOMPARE(records.size(), size_t(1));
        const PaintRecord& border = records[0];
        if (rounded) {
            // The rounded border must equal a path with radius 4 built from the expected box.
            QPainterPath expected;
            expected.addRoundedRect(box, 4, 4);
            QCOMPARE(border.kind, PaintRecord::Path);
            QCOMPARE(border.path, expected);
            QVERIFY(border.antialiased);
        } else {
            // A square border is a rectangle record with mitred corners.
            QCOMPARE(border.kind, PaintRecord::Rect);
            QCOMPARE(border.rect, box);
            QCOMPARE(border.pen.joinStyle(), Qt::MiterJoin);
        }
        QCOMPARE(border.pen.widthF(), penWidth);
        // The focus colour replaces Midlight only when the option has State_HasFocus.
        QCOMPARE(border.pen.color(),
                 focused ? extended(OnKeyBoardFocusColor) : active(QPalette::Midlight));
        QCOMPARE(border.brush.color(), fill);
    }

    void lineEditPanels()
    {
        TestLook look;
        const QStyleOptionFrame frame = frameAt(look, QRect(0, 0, 100, 24));
        const QColor base = active(QPalette::Base);

        QLineEdit plain;
        // A framed line edit draws two records: the Base fill 1 pixel inside the rectangle first,
        // then the border with the ButtonNormalColor brush that lineEditFrames checks.
        const Records framed = record(look, QStyle::PE_PanelLineEdit, &frame, &plain);
        QCOMPARE(framed.size(), size_t(2));
        QCOMPARE(framed[0].rect, QRectF(1, 1, 98, 22));
        QCOMPARE(framed[0].brush.color(), base);
        QCOMPARE(framed[1].brush.color(), extended(ButtonNormalColor));

        QLineEdit bare;
        // With NoFrame set, the frame element draws nothing, and the panel draws only the Base
        // fill.
        bare.setProperty(Property::NoFrame, true);
        QVERIFY(record(look, QStyle::PE_FrameLineEdit, &frame, &bare).empty());
        const Records fillOnly = record(look, QStyle::PE_PanelLineEdit, &frame, &bare);
        QCOMPARE(fillOnly.size(), size_t(1));
        QCOMPARE(fillOnly[0].brush.color(), base);

        // A line width of 0: the fill alone, over the whole rectangle.
        const QStyleOptionFrame thin =
            frameAt(look, QRect(0, 0, 100, 24), QStyle::State_Enabled, 0);
        // A line width of 0 draws the Base fill alone over the whole rectangle, with no 1-pixel
        // inset and no border.
        const Records unframed = record(look, QStyle::PE_PanelLineEdit, &thin, &plain);
        QCOMPARE(unframed.size(), size_t(1));
        QCOMPARE(unframed[0].rect, QRectF(0, 0, 100, 24));

        // The editors of combo boxes and spin boxes draw on their control's panel.
        QComboBox combo;
        // Only an editable combo box has a line edit, so setEditable(true) must come before
        // lineEdit().
        combo.setEditable(true);
        QSpinBox spin;
        // The spin box's editor is its internal QLineEdit child, found by type. QVERIFY(editor)
        // stops the test if either lookup returns null.
        for (const QWidget* editor : {static_cast<QWidget*>(combo.lineEdit()),
                                      static_cast<QWidget*>(spin.findChild<QLineEdit*>())}) {
            QVERIFY(editor);
            QVERIFY(record(look, QStyle::PE_PanelLineEdit, &frame, editor).empty());
        }
    }

    // Which pane edges get a line depends on the shape and on where the tabs sit. BorderOver draws
    // the edge at the tab side and the edge opposite it, with the tab side first, so east gives
    // right then left. BorderNone draws only the tab side, and ScrollOver south only the bottom.
    // The raw dialog properties draw top and bottom, or just top for the inset variant.
    void tabWidgetPanes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QList<QLineF>>("lines");
        // The pane less the margins (1, 2, 3, 4): (11, 22) to (106, 75).
        const QLineF top(11, 22, 106, 22);
        const QLineF bottom(11, 75, 106, 75);
        const QLineF left(11, 22, 11, 75);
        const QLineF right(106, 22, 106, 75);
        QTest::newRow("border over, west") << "BorderOver" << int(QTabBar::RoundedWest)
                                           << QList<QLineF>{left, right};
        QTest::newRow("border none, west") << "BorderNone" << int(QTabBar::RoundedWest)
                                           << QList<QLineF>{left};
        QTest::newRow("scroll over, south") << "ScrollOver" << int(QTabBar::TriangularSouth)
                                            << QList<QLineF>{bottom};
        QTest::newRow("border over, east") << "BorderOver" << int(QTabBar::RoundedEast)
                                           << QList<QLineF>{right, left};
        QTest::newRow("border over, north") << "BorderOver" << int(QTabBar::RoundedNorth)
                                            << QList<QLineF>{top, bottom};
        QTest::newRow("raw dialog tabs") << "rawDialogTabs" << int(QTabBar::RoundedNorth)
                                         << QList<QLineF>{top, bottom};
        QTest::newRow("raw dialog tabs inset") << "rawDialogTabsIns" << int(QTabBar::RoundedNorth)
                                               << QList<QLineF>{top};
    }
    void tabWidgetPanes()
    {
        QFETCH(QString, shape);
        QFETCH(int, tabs);
        QFETCH(QList<QLineF>, lines);
        TestLook look;
        QWidget pane;
        pane.setContentsMargins(1, 2, 3, 4);
        // Names starting with "raw" are set as their own dynamic bool properties, and any other
        // name is set as the bramoShape.
        if (shape.startsWith(QLatin1String("raw")))
            pane.setProperty(shape.toLatin1(), true);
        else
            pane.setProperty(Property::bramoShape, shape);
        auto option = optionAt<QStyleOptionTabWidgetFrame>(look, QRect(10, 20, 100, 60),
                                                           QStyle::State_Enabled);
        option.shape = QTabBar::Shape(tabs);
        const Records records = record(look, QStyle::PE_FrameTabWidget, &option, &pane);
        // The first record is the Window fill over the area inside the margins. Its size is 106 -
        // 11 + 1 = 96 by 75 - 22 + 1 = 54.
        QCOMPARE(records.front().rect, QRectF(11, 22, 96, 54));
        QCOMPARE(records.front().brush.color(), active(QPalette::Window));
        const Records drawn = ofKind(records, PaintRecord::Line);
        // Only line records are compared, in the order they were drawn, so both which edges appear
        // and their order are checked.
        QCOMPARE(int(drawn.size()), lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(drawn[i].line, lines[i]);
            QCOMPARE(drawn[i].pen.color(), active(QPalette::Midlight));
        }
    }

    void tabWidgetPaneOutline()
    {
        TestLook look;
        QWidget pane;
        auto option = optionAt<QStyleOptionTabWidgetFrame>(look, QRect(10, 20, 100, 60),
                                                           QStyle::State_Enabled);
        // Without the property, the last rectangle is the outline one pixel short of the option
        // rectangle's width and height.
        QCOMPARE(ofKind(record(look, QStyle::PE_FrameTabWidget, &option, &pane), PaintRecord::Rect)
                     .back()
                     .rect,
                 QRectF(10, 20, 99, 59));
        // offsetLeftTabBorder moves the outline's left edge one pixel out, to x 9, and widens it
        // to keep the right edge in place.
        pane.setProperty(Property::offsetLeftTabBorder, true);
        QCOMPARE(ofKind(record(look, QStyle::PE_FrameTabWidget, &option, &pane), PaintRecord::Rect)
                     .back()
                     .rect,
                 QRectF(9, 20, 100, 59));
    }

    void windowFrames_data()
    {
        QTest::addColumn<bool>("isActive");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }
    void windowFrames()
    {
        QFETCH(bool, isActive);
        TestLook look;
        const QStyle::State state =
            isActive ? QStyle::State_Enabled | QStyle::State_Active : QStyle::State_Enabled;
        const auto option = optionAt<QStyleOption>(look, QRect(0, 0, 200, 150), state);
        // t is the title-bar height for this option. The side lines start below the title bar, at
        // y t.
        const int t = look.pixelMetric(QStyle::PM_TitleBarHeight, &option);
        const QPalette::ColorGroup group = isActive ? QPalette::Active : QPalette::Disabled;
        const QColor highlight = TestLook::standardColor(group, QPalette::Highlight);
        const QColor window = TestLook::standardColor(group, QPalette::Window);
        const Records records = record(look, QStyle::PE_FrameWindow, &option);
        // Returns the pen of the first line record matching exactly, or an invalid colour. A
        // missing or shifted line therefore fails the comparison.
        auto penOf = [&](const QLineF& line) {
            for (const PaintRecord& r : records)
                if (r.kind == PaintRecord::Line && r.line == line)
                    return r.pen.color();
            return QColor();
        };
        // The outer bottom line, at y 149 (the last row of a 150-high frame), and the outer left
        // line both use Highlight mixed with black, active or not.
        QCOMPARE(penOf(QLineF(1, 149, 198, 149)), mixColors(highlight, Qt::black, 50));
        QCOMPARE(penOf(QLineF(0, t, 0, 148)), mixColors(highlight, Qt::black, 50));
        // The inner lines mix Highlight with Window when the window is active. When inactive, they
        // use Window darkened by 120 or 130.
        QCOMPARE(penOf(QLineF(1, t, 1, 147)),
                 isActive ? mixColors(highlight, window, 50) : window.darker(120));
        // 199 - 1 is x 198, the inner right column of the 200-wide frame.
        QCOMPARE(penOf(QLineF(199 - 1, t, 198, 147)),
                 isActive ? mixColors(highlight, window, 57) : window.darker(130));
        QCOMPARE(penOf(QLineF(1, 148, 198, 148)),
                 isActive ? mixColors(highlight, window, 57) : window.darker(130));
        const Records points = ofKind(records, PaintRecord::Point);
        // The frame draws six points. The third one, at (2, 148), is a corner pixel with its own
        // mix of 55.
        QCOMPARE(points.size(), size_t(6));
        QCOMPARE(points[2].line.p1(), QPointF(2, 148));
        QCOMPARE(points[2].pen.color(), mixColors(highlight, window, 55));
    }

    // Pushing a button down, checking it, hovering and focus each pick the border and fill. Hover
    // wins over checked, checked wins over pressed, and focus replaces only the border, so the
    // fill stays the pressed one. Without State_Enabled, hover is ignored and the disabled fill is
    // used. The pen is 2 wide at scales 1.5 and 2.
    void pushButtonPanels_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<QColor>("fill");
        const int enabled = QStyle::State_Enabled;
        const QColor midlight = active(QPalette::Midlight);
        QTest::newRow("normal") << enabled << 1.0 << midlight << 1.0
                                << extended(RoundButtonNormalColor);
        QTest::newRow("hovered and checked")
            << (enabled | QStyle::State_MouseOver | QStyle::State_On) << 1.0
            << extended(ButtonHoveredFrame) << 1.0 << extended(RoundButtonHoveredColor);
        QTest::newRow("checked and pressed") << (enabled | QStyle::State_On | QStyle::State_Sunken)
                                             << 1.0 << extended(ButtonCheckedColor) << 1.0
                                             << extended(RoundButtonCheckedColor);
        QTest::newRow("pressed") << (enabled | QStyle::State_Sunken) << 1.0
                                 << extended(ButtonClickedFrame) << 1.0
                                 << extended(RoundButtonClickedColor);
        QTest::newRow("disabled, hovered") << int(QStyle::State_MouseOver) << 1.0 << midlight
                                           << 1.0 << extended(RoundButtonDisabledColor);
        QTest::newRow("focused at 2") << (enabled | QStyle::State_HasFocus | QStyle::State_Sunken)
                                      << 2.0 << extended(OnKeyBoardFocusColor) << 2.0
                                      << extended(RoundButtonClickedColor);
        QTest::newRow("at 1.5") << enabled << 1.5 << midlight << 2.0
                                << extended(RoundButtonNormalColor);
        QTest::newRow("at 2") << enabled << 2.0 << midlight << 2.0
                              << extended(RoundButtonNormalColor);
    }
    void pushButtonPanels()
    {
        QFETCH(int, state);
        QFETCH(double, scale);
        QFETCH(QColor, border);
        QFETCH(double, penWidth);
        QFETCH(QColor, fill);
        TestLook look;
        look.setScale(scale);
        const auto button =
            optionAt<QStyleOptionButton>(look, QRect(10, 10, 120, 40), QStyle::State(state));
        const Records records = record(look, QStyle::PE_PanelButtonCommand, &button);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].pen.color(), border);
        QCOMPARE(records[0].pen.widthF(), penWidth);
        QCOMPARE(records[0].brush.color(), fill);
        QVERIFY(records[0].antialiased);
        // The path is inset by half the pen so the stroke stays inside the option rectangle. The
        // corner radius is 11 times the scale. At scale 2 with a 2-pixel pen, that is the
        // rectangle (11, 11, 118, 38) with radius 22.
        const qreal half = penWidth / 2;
        QPainterPath expected;
        expected.addRoundedRect(QRectF(10 + half, 10 + half, 120 - penWidth, 40 - penWidth),
                                11 * scale, 11 * scale);
        QCOMPARE(records[0].path, expected);
    }

    // A button disabled only to look so is drawn enabled; its option comes back as it was.
    void fakeDisabledButtonIsDrawnEnabled()
    {
        TestLook look;
        QWidget page;
        // The property is set on the parent page, and disabling the page disables the child button
        // too.
        page.setProperty(Property::FakeDisabled, true);
        QPushButton button(&page);
        page.setEnabled(false);
        // The option itself says not enabled and uses the Disabled colour group, yet the recorded
        // fill is the normal one.
        auto option = optionAt<QStyleOptionButton>(look, QRect(0, 0, 80, 30), QStyle::State_None);
        option.palette.setCurrentColorGroup(QPalette::Disabled);
        const Records records = record(look, QStyle::PE_PanelButtonCommand, &option, &button);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].brush.color(), extended(RoundButtonNormalColor));
        // After drawing, the option's state and current colour group read exactly as before the
        // call.
        QCOMPARE(option.state, QStyle::State(QStyle::State_None));
        QCOMPARE(option.palette.currentColorGroup(), QPalette::Disabled);
    }

    void pushButtonVariants()
    {
        TestLook look;
        const auto button =
            optionAt<QStyleOptionButton>(look, QRect(0, 0, 80, 30), QStyle::State_Enabled);
        QWidget widget;
        // RectangularPushButton turns the rounded path into a plain rectangle half a pixel inside,
        // and dash gives the pen a 2-on, 2-off pattern. Both properties are set on one widget.
        widget.setProperty(Property::RectangularPushButton, true);
        widget.setProperty(Property::dash, true);
        const Records records = record(look, QStyle::PE_PanelButtonCommand, &button, &widget);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].kind, PaintRecord::Rect);
        QCOMPARE(records[0].rect, QRectF(0.5, 0.5, 79, 29));
        QCOMPARE(records[0].pen.dashPattern(), (QVector<qreal>{2, 2}));
    }

    void simpleFrames()
    {
        TestLook look;
        const QColor midlight = active(QPalette::Midlight);
        const auto option = optionAt<QStyleOption>(look, QRect(10, 20, 50, 30),
                                                   QStyle::State_Enabled);
        for (QStyle::PrimitiveElement element : {QStyle::PE_FrameMenu,
                                                 QStyle::PE_FrameStatusBarItem,
                                                 QStyle::PE_FrameDockWidget}) {
            const Records r = record(look, element, &option);
            QCOMPARE(r.size(), size_t(1));
            QCOMPARE(r[0].pen.color(), midlight);
            // The dock-widget frame sits one pixel further in than the menu and status-bar item
            // frames: (11, 21, 47, 27) against (10, 20, 49, 29).
            QCOMPARE(r[0].rect, element == QStyle::PE_FrameDockWidget ? QRectF(11, 21, 47, 27)
                                                                      : QRectF(10, 20, 49, 29));
        }

        auto base = optionAt<QStyleOptionTabBarBase>(look, QRect(0, 0, 100, 30),
                                                     QStyle::State_Enabled);
        base.tabBarRect = QRect(5, 0, 60, 24);
        const Records line = record(look, QStyle::PE_FrameTabBarBase, &base);
        QCOMPARE(line.size(), size_t(1));
        // The tab-bar base is one line spanning the tab bar's rectangle, from x 5 to 64, at y 22.
        // That is one row above the rectangle's last row, 23.
        QCOMPARE(line[0].line, QLineF(5, 22, 64, 22));

        // The status bar takes the application's window colour, not the option's.
        QPalette application = QGuiApplication::palette();
        // This changes the process-wide application palette, and nothing in this slot sets it
        // back.
        application.setColor(QPalette::Window, Qt::cyan);
        QGuiApplication::setPalette(application);
        const Records bar = record(look, QStyle::PE_PanelStatusBar, &option);
        QCOMPARE(bar.size(), size_t(2));
        // The status-bar panel fills from one row below the top, then draws a Midlight line along
        // that same row, from x 10 to the last column, 59.
        QCOMPARE(bar[0].rect, QRectF(10, 21, 50, 29));
        QCOMPARE(bar[0].brush.color(), QColor(Qt::cyan));
        QCOMPARE(bar[1].line, QLineF(10, 21, 59, 21));
        QCOMPARE(bar[1].pen.color(), midlight);
    }

    // Each case must record nothing. The cases cover old option versions (a frame of version 2 and
    // a tab-bar base of version 1), option types that do not fit the element, null options, and
    // elements the look leaves empty for a plain option. The failure message is the element's
    // number, so a failing case can be told apart.
    void unusableOptionsDrawNothing()
    {
        TestLook look;
        const QRect rect(0, 0, 80, 30);
        QStyleOptionFrame oldFrame = frameAt(look, rect);
        oldFrame.version = 2;
        const auto plain = optionAt<QStyleOption>(look, rect, QStyle::State_Enabled);
        auto oldBase = optionAt<QStyleOptionTabBarBase>(look, rect, QStyle::State_Enabled);
        oldBase.version = 1;
        oldBase.tabBarRect = rect;
        const QStyleOptionFrame frame = frameAt(look, rect);
        struct Case { QStyle::PrimitiveElement element; const QStyleOption* option; };
        const Case cases[] = {
            {QStyle::PE_Frame, &oldFrame},
            {QStyle::PE_FrameGroupBox, &oldFrame},
            {QStyle::PE_FrameLineEdit, &oldFrame},
            {QStyle::PE_PanelLineEdit, &oldFrame},
            {QStyle::PE_Frame, &plain},
            {QStyle::PE_FrameTabWidget, &frame},
            {QStyle::PE_FrameTabBarBase, &oldBase},
            {QStyle::PE_PanelButtonCommand, &frame},
            {QStyle::PE_FrameDockWidget, nullptr},
            {QStyle::PE_FrameMenu, nullptr},
            {QStyle::PE_FrameWindow, nullptr},
            {QStyle::PE_PanelStatusBar, nullptr},
            {QStyle::PE_FrameDefaultButton, &plain},
            {QStyle::PE_FrameFocusRect, &plain},
            {QStyle::PE_PanelMenuBar, &plain},
        };
        for (const Case& c : cases)
            QVERIFY2(record(look, c.element, c.option).empty(),
                     qPrintable(QString::number(int(c.element))));
    }

    // Callers keep drawing with their own pen, brush and clip.
    void painterComesBack()
    {
        // Every case starts from a painter with a wide green pen, a patterned yellow brush, a clip
        // rectangle and no antialiasing. All four must come back unchanged after the primitive,
        // even from elements that turn antialiasing on or clip while drawing.
        TestLook look;
        const QRect rect(0, 0, 80, 30);
        const QStyleOptionFrame frame = frameAt(look, rect, QStyle::State_Enabled);
        const auto button = optionAt<QStyleOptionButton>(look, rect, QStyle::State_Enabled);
        auto pane = optionAt<QStyleOptionTabWidgetFrame>(look, rect, QStyle::State_Enabled);
        auto base = optionAt<QStyleOptionTabBarBase>(look, rect, QStyle::State_Enabled);
        // State_HasFocus and State_Children are added so elements that test those flags take those
        // paths too.
        const auto plain = optionAt<QStyleOption>(look, rect,
                                                  QStyle::State_Enabled | QStyle::State_HasFocus
                                                      | QStyle::State_Children);
        QFrame rounded;
        // One PE_Frame case uses a rounded-fill widget so the antialiased path branch is covered
        // as well.
        rounded.setProperty(Property::bramoShape, Shape::RoundedFill);
        struct Case
        {
            QStyle::PrimitiveElement element;
            const QStyleOption* option;
            const QWidget* widget;
        };
        const Case cases[] = {
            {QStyle::PE_Frame, &frame, nullptr},
            {QStyle::PE_Frame, &frame, &rounded},
            {QStyle::PE_FrameLineEdit, &frame, nullptr},
            {QStyle::PE_PanelLineEdit, &frame, nullptr},
            {QStyle::PE_FrameTabWidget, &pane, nullptr},
            {QStyle::PE_FrameTabBarBase, &base, nullptr},
            {QStyle::PE_FrameWindow, &plain, nullptr},
            {QStyle::PE_PanelButtonCommand, &button, nullptr},
            {QStyle::PE_PanelStatusBar, &plain, nullptr},
            {QStyle::PE_FrameMenu, &plain, nullptr},
            {QStyle::PE_IndicatorBranch, &plain, nullptr},
            {QStyle::PE_IndicatorCheckBox, &plain, nullptr},
            {QStyle::PE_IndicatorRadioButton, &plain, nullptr},
            {QStyle::PE_IndicatorToolBarHandle, &plain, nullptr},
            {QStyle::PE_IndicatorToolBarSeparator, &plain, nullptr},
        };
        for (const Case& c : cases) {
            // A fresh device and painter for each case keep one case's state from masking
            // another's.
            RecordingPaintDevice device(QSize(100, 50));
            QPainter painter(&device);
            const QPen pen(Qt::green, 3);
            const QBrush brush(Qt::yellow, Qt::Dense2Pattern);
            painter.setPen(pen);
            painter.setBrush(brush);
            painter.setClipRect(QRect(1, 1, 50, 20));
            look.drawPrimitive(c.element, c.option, &painter, c.widget);
            const QString what = QString::number(int(c.element));
            QVERIFY2(painter.pen() == pen, qPrintable(what));
            QVERIFY2(painter.brush() == brush, qPrintable(what));
            // The clip is compared as a region to the exact rectangle set above.
            QVERIFY2(painter.clipRegion() == QRegion(1, 1, 50, 20), qPrintable(what));
            QVERIFY2(!painter.testRenderHint(QPainter::Antialiasing), qPrintable(what));
        }
    }
};

HARBELL_TEST_MAIN(ModernPanelsTest)
#include "modern_panels_test.moc"
