/*
 * Checks how the look draws complex controls (spin boxes, combo boxes, scroll bars and sliders).
 * Each case paints a control with a hand-built option onto a recording device and inspects the
 * recorded fills, pens, paths and lines; the combo-box arrow is checked in rendered pixels
 * instead. Most cases install a FixedGeometryLook and set its sub-control rectangles and pixel
 * metrics themselves, so every expected coordinate follows from those numbers. After drawing, the
 * scroll-bar and wrong-option cases read the look's controls and primitives lists. The spin-box
 * case is different: it names the application style, and that name decides the shadow strength.
 */
#include "gui/pixmap_loading.h"
#include "styles/style_options.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"
#include "tests/styles/fixed_geometry_look.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QCommonStyle>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOption>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

// Paints one complex control on a fresh 300×200 recording device and returns what it recorded. The
// painter is ended before the records are read, so painting is finished when they are taken. The
// widget is passed through because some branches read widget properties, such as boxBorder or
// SpinBoxDownArrow.
std::vector<PaintRecord> drawn(const QStyle& style, QStyle::ComplexControl control,
                               const QStyleOptionComplex& option, const QWidget* widget = nullptr)
{
    RecordingPaintDevice device(QSize(300, 200));
    QPainter painter(&device);
    style.drawComplexControl(control, &option, &painter, widget);
    painter.end();
    return device.records();
}

// Fills of the drawing with a radial gradient (the spin-box shadow).
std::vector<QGradientStops> shadowStops(const std::vector<PaintRecord>& records)
{
    // Keeps only the fills whose brush is a radial gradient, in drawing order, and returns their
    // stops. An empty result means no shadow was drawn, which spinBoxShadow expects whenever the
    // row's strength is zero.
    std::vector<QGradientStops> found;
    for (const PaintRecord& record : records)
        if (record.brush.style() == Qt::RadialGradientPattern)
            found.push_back(record.brush.gradient()->stops());
    return found;
}

// Always includes State_Enabled; extra flags are added to it. The data tables convert the result
// to int to store it in a column, and the bodies turn it back into QStyle::State.
QStyle::State enabled(QStyle::State more = {})
{
    return QStyle::State_Enabled | more;
}

// Allocates the look with new, hands it to installLook with the given scale, and returns the raw
// pointer. Callers go on filling its rects and metrics maps after installation, and read what it
// recorded once drawing is done.
FixedGeometryLook* installFixedLook(double scale)
{
    auto* look = new FixedGeometryLook;
    installLook(look, scale);
    return look;
}

} // namespace

// Each private slot is one QtTest case; a slot with a _data twin runs once per row that the twin
// adds.
class ModernComplexTest : public QObject
{
    Q_OBJECT

private slots:
    // The shadow follows the application style's name, not the style that draws.
    void spinBoxShadow_data()
    {
        // The columns hold, in order: the object name given to the application style, the
        // boxBorder property, the option state as an int, the box rectangle, the alpha expected on
        // the first two shadow stops (0 means no shadow at all), and the frame's pen width.
        QTest::addColumn<QString>("applicationLook");
        QTest::addColumn<bool>("boxBorder");
        QTest::addColumn<int>("state");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("strength");
        QTest::addColumn<int>("penWidth");
        const QRect box(0, 0, 80, 24);
        const int plain = enabled();
        // The three look names give strengths 0.2, 0.05 and 0.1. A name that is none of them, such
        // as "Fusion" in the next row, also gives 0.2.
        QTest::newRow("dark") << "ModernDarkShadow" << false << plain << box << 0.2 << 1;
        QTest::newRow("light") << "ModernLightShadow" << false << plain << box << 0.05 << 1;
        QTest::newRow("mid") << "ModernMidShadow" << false << plain << box << 0.1 << 1;
        QTest::newRow("other style") << "Fusion" << false << plain << box << 0.2 << 1;
        // Hovering removes the shadow; the frame keeps a 1-pixel pen.
        QTest::newRow("hovered") << "ModernMidShadow" << false
                                 << int(enabled(QStyle::State_MouseOver)) << box << 0.0 << 1;
        // With boxBorder the frame is a plain rectangle and there is no shadow. Focus only widens
        // that rectangle's pen to 2.
        QTest::newRow("boxBorder") << "ModernDarkShadow" << true << plain << box << 0.0 << 1;
        QTest::newRow("boxBorder focused")
            << "ModernDarkShadow" << true << int(enabled(QStyle::State_HasFocus)) << box << 0.0
            << 2;
        // A state of 0 lacks State_Enabled, yet the shadow stays at the dark strength.
        QTest::newRow("disabled keeps shadow")
            << "ModernDarkShadow" << false << 0 << box << 0.2 << 1;
        // A box only one pixel wide leaves no inner area, so no shadow is expected.
        QTest::newRow("no inside")
            << "ModernDarkShadow" << false << plain << QRect(0, 0, 1, 24) << 0.0 << 1;
    }
    void spinBoxShadow()
    {
        QFETCH(QString, applicationLook);
        QFETCH(bool, boxBorder);
        QFETCH(int, state);
        QFETCH(QRect, rect);
        QFETCH(double, strength);
        QFETCH(int, penWidth);
        // A bare QCommonStyle serves only to carry the name; its objectName is the one thing the
        // drawing reads.
        auto* application = new QCommonStyle;
        application->setObjectName(applicationLook);
        QApplication::setStyle(application);
        // The look that actually draws is a separate TestLook, not the application style installed
        // above.
        TestLook look;
        QSpinBox spin;
        // The box border is a widget property, so the spin box must be passed along with the
        // option.
        spin.setProperty(Property::boxBorder, boxBorder);
        QStyleOptionSpinBox option;
        option.rect = rect;
        option.state = QStyle::State(state);
        const auto records = drawn(look, QStyle::CC_SpinBox, option, &spin);

        QVERIFY(!records.empty());
        // The first record is always the frame. With boxBorder it is a Rect, otherwise a Path, and
        // its pen width comes from the row.
        const PaintRecord& frame = records.front();
        QCOMPARE(frame.kind, boxBorder ? PaintRecord::Rect : PaintRecord::Path);
        QCOMPARE(frame.pen.width(), penWidth);
        const auto stops = shadowStops(records);
        // Zero strength means no radial fill may appear at all, and the case ends here.
        if (strength == 0) {
            QVERIFY(stops.empty());
            return;
        }
        // Exactly one gradient with five stops is expected. The first two stops carry the strength
        // as alpha within 1e-3, and the last stop is fully transparent.
        QCOMPARE(stops.size(), size_t(1));
        QCOMPARE(stops[0].size(), 5);
        QVERIFY(qAbs(stops[0][0].second.alphaF() - strength) < 1e-3);
        QVERIFY(qAbs(stops[0][1].second.alphaF() - strength) < 1e-3);
        QCOMPARE(stops[0][4].second.alpha(), 0);
        // The box's own background covers all but a band along the top and right.
        const PaintRecord& inner = records.back();
        // The last record is the background path. Its bounds (1, 3, 76, 20) inside the 80×24 box
        // leave 1 pixel on the left and bottom, and 3 pixels on the top and right (80 − 77 and 3 −
        // 0).
        QCOMPARE(inner.brush.color(), TestLook::extendedColor(SpinBoxBackgroundColor));
        QCOMPARE(inner.path.boundingRect(), QRectF(1, 3, 76, 20));
    }

    void spinBoxDownArrowPicture()
    {
        // The down-button rectangle is fixed at (60, 0, 20, 24), so the position of the picture
        // depends only on that rectangle.
        FixedGeometryLook* look = installFixedLook(1);
        look->rects[{QStyle::CC_SpinBox, QStyle::SC_SpinBoxDown}] = QRect(60, 0, 20, 24);
        QSpinBox spin;
        // With SpinBoxDownArrow set, the down button draws one pixmap.
        spin.setProperty(Property::SpinBoxDownArrow, true);
        QStyleOptionSpinBox option;
        option.rect = QRect(0, 0, 80, 24);
        option.state = enabled();
        const auto pixmaps = [&] {
            RecordingPaintDevice device;
            QPainter painter(&device);
            look->drawComplexControl(QStyle::CC_SpinBox, &option, &painter, &spin);
            // Only pixmap records are kept, so the frame and shadow records do not count here.
            return device.records(PaintRecord::Pixmap);
        }();
        // In integer arithmetic, (60 + 79) / 2 is 69, and minus 6 gives 63; (0 + 23) / 2 is 11,
        // and plus 1 gives 12.
        QCOMPARE(pixmaps.size(), size_t(1));
        // Centred on ((60 + 79) / 2 - 6, (0 + 23) / 2 + 1).
        QCOMPARE(pixmaps[0].rect.center(), QPointF(63, 12));
    }

    // The pen, the fill and the arrow picture of a combo box by state.
    void comboBox_data()
    {
        // The columns hold: the option state, the editable flag, an index into Picture::arrowDown,
        // the extended colour role of the frame fill, whether the pen uses the keyboard-focus
        // colour, and the pen width.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("focusPen");
        QTest::addColumn<int>("penWidth");
        // A normal box uses picture 1, the normal fill and a Midlight pen of width 1.
        QTest::newRow("normal") << int(enabled()) << false << 1 << int(ComboboxNormalColor) << false
                                << 1;
        // Hovered and pressed non-editable boxes switch to picture 0, the hovered fill and the
        // focus-coloured pen.
        QTest::newRow("hovered") << int(enabled(QStyle::State_MouseOver)) << false << 0
                                 << int(ComboboxHoveredColor) << true << 1;
        QTest::newRow("pressed") << int(enabled(QStyle::State_Sunken)) << false << 0
                                 << int(ComboboxHoveredColor) << true << 1;
        // An editable box keeps picture 1 while hovered, but still takes the hovered fill and the
        // focus pen.
        QTest::newRow("hovered editable") << int(enabled(QStyle::State_MouseOver)) << true << 1
                                          << int(ComboboxHoveredColor) << true << 1;
        // In the focus colour: a wider grey line alone did not show.
        QTest::newRow("focused") << int(enabled(QStyle::State_HasFocus)) << false << 1
                                 << int(ComboboxNormalColor) << true << 2;
        // Pressed but not enabled: picture 2 and the clicked fill, but no focus pen.
        QTest::newRow("disabled pressed")
            << int(QStyle::State_Sunken) << false << 2 << int(ComboboxClickedColor) << false << 1;
    }
    void comboBox()
    {
        QFETCH(int, state);
        QFETCH(bool, editable);
        QFETCH(int, picture);
        QFETCH(int, fill);
        QFETCH(bool, focusPen);
        QFETCH(int, penWidth);
        FixedGeometryLook* look = installFixedLook(1);
        const QRect arrow(70, 0, 30, 24);
        // Frame and arrow rectangles are fixed, so the arrow box (70, 0, 30, 24) decides where the
        // picture lands.
        look->rects[{QStyle::CC_ComboBox, QStyle::SC_ComboBoxFrame}] = QRect(0, 0, 100, 24);
        look->rects[{QStyle::CC_ComboBox, QStyle::SC_ComboBoxArrow}] = arrow;
        QStyleOptionComboBox option;
        option.rect = QRect(0, 0, 100, 24);
        option.state = QStyle::State(state);
        option.editable = editable;

        // No widget is passed, so only the option's state and editable flag choose the look of the
        // box.
        const auto records = drawn(*look, QStyle::CC_ComboBox, option);
        const PaintRecord& frame = records.front();
        QCOMPARE(frame.kind, PaintRecord::Path);
        // Both sides go through TestLook::roleOf, so the check compares role names rather than raw
        // colour values.
        QCOMPARE(TestLook::roleOf(frame.brush.color()),
                 TestLook::roleOf(TestLook::extendedColor(fill)));
        QCOMPARE(frame.pen.color(),
                 focusPen ? TestLook::extendedColor(OnKeyBoardFocusColor)
                          : TestLook::standardColor(QPalette::Active, QPalette::Midlight));
        QCOMPARE(frame.pen.width(), penWidth);

        // The opaque pixels of the picture, centred 4 pixels left of the arrow
        // box's centre and 1 pixel below it.
        QPixmap expected;
        // The row's picture is loaded from the icon path; if it cannot be loaded, the case fails
        // here.
        QVERIFY(loadPixmap(expected, iconPath(QLatin1String(Picture::arrowDown[picture]))));
        const QImage image = renderComplexControl(*look, QStyle::CC_ComboBox, option);
        const QImage want = expected.toImage().convertToFormat(QImage::Format_ARGB32);
        // For the arrow box (70, 0, 30, 24), the centre is (85, 12), which the drawing moves to
        // (81, 13). A w×h picture therefore starts at (81 − w/2, 13 − h/2), rounded.
        const QPoint origin(qRound(arrow.x() + arrow.width() * 0.5 - 4 - want.width() / 2.0),
                            qRound(arrow.y() + arrow.height() * 0.5 + 1 - want.height() / 2.0));
        int opaque = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                // Only fully opaque pixels are compared, because partly transparent pixels blend
                // with whatever lies beneath them.
                if (want.pixelColor(x, y).alpha() != 255)
                    continue;
                ++opaque;
                QCOMPARE(image.pixelColor(origin + QPoint(x, y)), want.pixelColor(x, y));
            }
        // This guards against a picture with no opaque pixel, for which the loop above would pass
        // without checking anything.
        QVERIFY(opaque > 0);
    }

    void scrollBarSlider_data()
    {
        // The columns hold: the range maximum, the active sub-control, and the state that the
        // nested CE_ScrollBarSlider draw must receive.
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("expected");
        const int hovered = enabled(QStyle::State_MouseOver);
        // With maximum 0 there is nothing to scroll. The slider then receives only
        // State_MouseOver, without State_Enabled.
        QTest::newRow("nothing to scroll")
            << 0 << int(QStyle::SC_ScrollBarSlider) << int(QStyle::State_MouseOver);
        // When the slider itself is the hovered part, it keeps both State_Enabled and
        // State_MouseOver.
        QTest::newRow("slider hovered") << 10 << int(QStyle::SC_ScrollBarSlider) << hovered;
        // When another part is active, State_MouseOver is taken off the slider's state.
        QTest::newRow("other part hovered")
            << 10 << int(QStyle::SC_ScrollBarAddPage) << int(enabled());
    }
    void scrollBarSlider()
    {
        QFETCH(int, maximum);
        QFETCH(int, active);
        QFETCH(int, expected);
        FixedGeometryLook* look = installFixedLook(1);
        // The fixed handle rectangle; the nested draw must receive exactly this rectangle.
        const QRect handle(0, 20, 12, 30);
        look->rects[{QStyle::CC_ScrollBar, QStyle::SC_ScrollBarSlider}] = handle;
        QStyleOptionSlider option;
        option.orientation = Qt::Vertical;
        option.rect = QRect(0, 0, 12, 100);
        option.minimum = 0;
        option.maximum = maximum;
        option.state = enabled(QStyle::State_MouseOver);
        // All sub-controls are requested, yet only the slider is expected to go through
        // drawControl.
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SubControl(active);
        const auto records = drawn(*look, QStyle::CC_ScrollBar, option);

        // The controls list holds exactly one entry, for CE_ScrollBarSlider, with the fixed
        // rectangle and the row's state.
        QCOMPARE(look->controls.size(), size_t(1));
        QCOMPARE(look->controls[0].element, int(QStyle::CE_ScrollBarSlider));
        QCOMPARE(look->controls[0].rect, handle);
        QCOMPARE(int(look->controls[0].state), expected);
        // The caller's option is left as it was.
        QCOMPARE(option.state, enabled(QStyle::State_MouseOver));
        // The first record fills the whole option rectangle in the Base colour.
        QCOMPARE(records.front().rect, QRectF(option.rect));
        QCOMPARE(records.front().brush.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::Base));
    }

    void scrollBarBorderLines_data()
    {
        // The columns hold: the orientation, the names of properties set to true on the bar, and
        // the expected lines in drawing order.
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QList<QLineF>>("lines");
        // The lines run along the last pixel row and column of option.rect (0, 0, 12, 100), which
        // is why the rectangle measures 11 by 99.
        const QRectF r(0, 0, 11, 99);
        const QLineF top(r.topLeft(), r.topRight()), bottom(r.bottomLeft(), r.bottomRight());
        const QLineF left(r.topLeft(), r.bottomLeft()), right(r.topRight(), r.bottomRight());
        QTest::newRow("horizontal")
            << Qt::Horizontal << QStringList() << QList<QLineF>{top, bottom};
        // noDownBorder drops the bottom line of a horizontal bar.
        QTest::newRow("horizontal noDownBorder")
            << Qt::Horizontal << QStringList{Property::noDownBorder} << QList<QLineF>{top};
        // drawScrollEndLines adds the left and right ends to the top and bottom lines.
        QTest::newRow("horizontal end lines")
            << Qt::Horizontal << QStringList{Property::drawScrollEndLines}
            << QList<QLineF>{top, bottom, left, right};
        QTest::newRow("vertical") << Qt::Vertical << QStringList() << QList<QLineF>{left, right};
        // A vertical bar with both side borders turned off draws no line at all.
        QTest::newRow("vertical no sides")
            << Qt::Vertical
            << QStringList{Property::noScrollLeftBorder, Property::noScrollRightBorder}
            << QList<QLineF>{};
        // The expected list holds the bottom line twice, so the comparison checks that both of
        // those draws happen.
        QTest::newRow("vertical end lines twice at the bottom")
            << Qt::Vertical << QStringList{Property::drawScrollEndLines, Property::OnlyEndBorder}
            << QList<QLineF>{left, right, top, bottom, bottom};
        // LineDockScrollBar adds a line one pixel above the bottom edge, at y 98.
        QTest::newRow("dock line") << Qt::Vertical << QStringList{Property::LineDockScrollBar}
                                   << QList<QLineF>{left, right, QLineF(0, 98, 11, 98)};
    }
    void scrollBarBorderLines()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QStringList, properties);
        QFETCH(QList<QLineF>, lines);
        FixedGeometryLook* look = installFixedLook(1);
        QScrollBar bar;
        // Each named property is set to true on the bar. The names are converted to Latin-1
        // because setProperty takes a char pointer.
        for (const QString& name : properties)
            bar.setProperty(name.toLatin1(), true);
        QStyleOptionSlider option;
        option.orientation = orientation;
        option.rect = QRect(0, 0, 12, 100);
        option.state = enabled();
        // SC_None means no sub-control is drawn. The lines therefore come from the bar itself, and
        // the controls list must stay empty.
        option.subControls = QStyle::SC_None;
        QList<QLineF> found;
        // Only Line records are collected, and each must use the Midlight pen.
        for (const PaintRecord& record : drawn(*look, QStyle::CC_ScrollBar, option, &bar))
            if (record.kind == PaintRecord::Line) {
                found << record.line;
                QCOMPARE(record.pen.color(),
                         TestLook::standardColor(QPalette::Active, QPalette::Midlight));
            }
        // The QList comparison goes element by element, so the order of the lines and any repeats
        // both matter.
        QCOMPARE(found, lines);
        QVERIFY(look->controls.empty());
    }

    // The groove metric is already scaled: its rows must not grow with the scale twice.
    void sliderGroove_data()
    {
        // The columns hold the scale passed to the look and the slider's orientation.
        QTest::addColumn<double>("scale");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("1") << 1.0 << Qt::Horizontal;
        QTest::newRow("2") << 2.0 << Qt::Horizontal;
        QTest::newRow("3") << 3.0 << Qt::Horizontal;
        QTest::newRow("3 vertical") << 3.0 << Qt::Vertical;
    }
    void sliderGroove()
    {
        QFETCH(double, scale);
        QFETCH(Qt::Orientation, orientation);
        FixedGeometryLook* look = installFixedLook(scale);
        // Both metrics are stored already scaled, and the expected geometry below is computed from
        // these same values.
        const int t = scaled(5, scale);
        const int thickness = scaled(16, scale);
        look->metrics[PM_SliderGrooveThickness] = t;
        look->metrics[QStyle::PM_SliderThickness] = thickness;
        const bool horizontal = orientation == Qt::Horizontal;
        // The groove starts 4 pixels in and is 200 long; the handle starts at 60 along the same
        // axis.
        const QRect g = horizontal ? QRect(4, 10, 200, thickness) : QRect(10, 4, thickness, 200);
        const QRect handle =
            horizontal ? QRect(60, 10, thickness, thickness) : QRect(10, 60, thickness, thickness);
        look->rects[{QStyle::CC_Slider, QStyle::SC_SliderGroove}] = g;
        look->rects[{QStyle::CC_Slider, QStyle::SC_SliderHandle}] = handle;
        QStyleOptionSlider option;
        option.orientation = orientation;
        option.rect = QRect(0, 0, 220, 220);
        option.state = enabled();

        // Unstroked paths are the two groove halves; ellipses are the handle.
        std::vector<PaintRecord> fills;
        std::vector<PaintRecord> handles;
        for (const PaintRecord& record : drawn(*look, QStyle::CC_Slider, option)) {
            if (record.kind == PaintRecord::Path && record.pen.style() == Qt::NoPen)
                fills.push_back(record);
            if (record.kind == PaintRecord::Ellipse)
                handles.push_back(record);
        }
        QCOMPARE(fills.size(), size_t(2));
        // c centres the groove within the slider's thickness, and m is the handle's centre along
        // the length. For t 5 and thickness 16, c is 5 and m is 68, giving a first fill of (4, 15,
        // 64, 5) and a second of (68, 15, 136, 5).
        const int c = (thickness - t) / 2;
        const int m = 60 + thickness / 2;
        const QRectF first = horizontal ? QRectF(4, 10 + c, m - 4, t) : QRectF(10 + c, 4, t, m - 4);
        const QRectF second =
            horizontal ? QRectF(m, 10 + c, 204 - m, t) : QRectF(10 + c, m, t, 204 - m);
        // The left half, in SliderLeftColor, runs from the groove's start to the handle centre.
        // The right half, in SliderRightColor, runs on to the groove's end at 204.
        QCOMPARE(fills[0].path.boundingRect(), first);
        QCOMPARE(fills[0].brush.color(), TestLook::extendedColor(SliderLeftColor));
        QCOMPARE(fills[1].path.boundingRect(), second);
        QCOMPARE(fills[1].brush.color(), TestLook::extendedColor(SliderRightColor));
        QCOMPARE(handles.size(), size_t(1));
        // The handle ellipse lies half a pixel inside the handle rectangle on every side.
        QCOMPARE(handles[0].rect, QRectF(handle).adjusted(0.5, 0.5, -0.5, -0.5));
        QCOMPARE(handles[0].brush.color(), TestLook::extendedColor(SliderHandleColor));
    }

    void sliderGrooveBrushOfTheFrameworkOption()
    {
        FixedGeometryLook* look = installFixedLook(1);
        // The groove is 100 long and the handle starts at 40, with the thickness metrics given at
        // scale 1.
        look->rects[{QStyle::CC_Slider, QStyle::SC_SliderGroove}] = QRect(0, 0, 100, 16);
        look->rects[{QStyle::CC_Slider, QStyle::SC_SliderHandle}] = QRect(40, 0, 16, 16);
        look->metrics[PM_SliderGrooveThickness] = 5;
        look->metrics[QStyle::PM_SliderThickness] = 16;
        StyleOptionSlider own;
        own.rect = QRect(0, 0, 100, 16);
        // The framework's option carries a groove brush. Set to red, it must colour every
        // unstroked fill, and no other colour may appear.
        own.grooveBrush = QBrush(Qt::red);
        QSet<QRgb> colours;
        for (const PaintRecord& record : drawn(*look, QStyle::CC_Slider, own))
            if (record.kind == PaintRecord::Path && record.pen.style() == Qt::NoPen)
                colours << record.brush.color().rgba();
        QCOMPARE(colours, QSet<QRgb>{QColor(Qt::red).rgba()});

        // Qt's own option claiming version 2 has no brush to read.
        QStyleOptionSlider plain;
        // A plain Qt option with version 2 is not read as the framework's option, so the two
        // default groove colours are used.
        plain.rect = own.rect;
        plain.version = 2;
        colours.clear();
        for (const PaintRecord& record : drawn(*look, QStyle::CC_Slider, plain))
            if (record.kind == PaintRecord::Path && record.pen.style() == Qt::NoPen)
                colours << record.brush.color().rgba();
        QCOMPARE(colours, (QSet<QRgb>{TestLook::extendedColor(SliderLeftColor).rgba(),
                                      TestLook::extendedColor(SliderRightColor).rgba()}));

        // Disabled: the handle's disabled colours.
        const auto ellipses = [&] {
            // own.state was never set and keeps the default State_None, without State_Enabled;
            // that is why this draw counts as disabled.
            std::vector<PaintRecord> found;
            for (const PaintRecord& record : drawn(*look, QStyle::CC_Slider, own))
                if (record.kind == PaintRecord::Ellipse)
                    found.push_back(record);
            return found;
        }();
        // Exactly one ellipse is drawn, in the disabled handle's fill and frame colours.
        QCOMPARE(ellipses.size(), size_t(1));
        QCOMPARE(ellipses[0].brush.color(), TestLook::extendedColor(SliderDisableHandleColor));
        QCOMPARE(ellipses[0].pen.color(), TestLook::extendedColor(SliderDisableHandleFrameColor));
    }

    // An option of another type, or of a version below 1, draws nothing at all.
    void wrongOptionDrawsNothing_data()
    {
        // The columns hold the control to draw and an index into the option array in the body: 0 a
        // plain complex option, 1 a slider, 2 a combo box with version 0, 3 a spin box.
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("optionKind");
        QTest::newRow("spin box, plain") << int(QStyle::CC_SpinBox) << 0;
        QTest::newRow("spin box, slider") << int(QStyle::CC_SpinBox) << 1;
        QTest::newRow("combo box, plain") << int(QStyle::CC_ComboBox) << 0;
        // The right option type, but version 0, must also draw nothing.
        QTest::newRow("combo box, version 0") << int(QStyle::CC_ComboBox) << 2;
        QTest::newRow("scroll bar, spin box") << int(QStyle::CC_ScrollBar) << 3;
        QTest::newRow("slider, spin box") << int(QStyle::CC_Slider) << 3;
        QTest::newRow("slider, plain") << int(QStyle::CC_Slider) << 0;
        // CC_ToolButton is included, with a slider option, alongside the controls covered above.
        QTest::newRow("tool button, slider") << int(QStyle::CC_ToolButton) << 1;
    }
    void wrongOptionDrawsNothing()
    {
        QFETCH(int, control);
        QFETCH(int, optionKind);
        FixedGeometryLook* look = installFixedLook(1);
        QStyleOptionComplex plain;
        QStyleOptionSlider slider;
        QStyleOptionComboBox combo;
        combo.version = 0;
        QStyleOptionSpinBox spin;
        // Every option gets the same rectangle and state, so only its type or version can decide
        // the outcome.
        QStyleOptionComplex* options[] = {&plain, &slider, &combo, &spin};
        QStyleOptionComplex* option = options[optionKind];
        option->rect = QRect(0, 0, 100, 24);
        option->state = enabled();
        // The check covers three things: nothing on the device, no nested control draws and no
        // nested primitive draws.
        QVERIFY(drawn(*look, QStyle::ComplexControl(control), *option).empty());
        QVERIFY(look->controls.empty());
        QVERIFY(look->primitives.empty());
    }
};

HARBELL_TEST_MAIN(ModernComplexTest)
#include "modern_complex_test.moc"
