// The framework's own control elements in the modern look, drawn with options
// built by hand for widgets that are never shown.

#include "styles/style_options.h"
#include "styles/widget_properties.h"
#include "tests/styles/custom_elements_look.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QPainter>
#include <QWidget>

#include <functional>

using namespace Bramo::Style;
using TestSupport::CustomElementsLook;
using TestSupport::PaintRecord;
using TestSupport::TestLook;

namespace {

using Records = std::vector<PaintRecord>;

// The Active-group colour of the test look for role.
QColor standard(QPalette::ColorRole role)
{
    return TestLook::standardColor(QPalette::Active, role);
}

// The records whose brush or pen brush is a gradient.
const QGradient* gradientOf(const PaintRecord& rec)
{
    // A pen gradient is returned ahead of a brush gradient. Null means neither is a gradient, so
    // find_if can use the result as a predicate.
    if (rec.pen.brush().gradient())
        return rec.pen.brush().gradient();
    return rec.brush.gradient();
}

} // namespace

class CustomControlsTest : public QObject
{
    Q_OBJECT

private:
    // This file never deletes a look; init points this at a new one each time.
    CustomElementsLook* look = nullptr;

    template <typename Opt>
    Opt option(const QRect& rect)
    {
        Opt opt;
        opt.rect = rect;
        opt.state = QStyle::State_Enabled;
        opt.palette = look->standardPalette();
        return opt;
    }

private slots:
    void init()
    {
        // A new look at scale 1 for every test function and data row, so toolBarHandle and
        // handlesDrawn start fresh each time.
        look = new CustomElementsLook;
        TestSupport::installLook(look, 1.0);
    }

    // At scale 1 a 200 × 100 popup draws its panel over (0, 0)-(195, 95) and its
    // shadow in the 4-pixel band right of and below it.
    void popupPanelLeavesShadowBand()
    {
        QWidget widget;
        // The widget matches the option's 200 × 100 size.
        widget.resize(200, 100);
        const auto opt = option<QStyleOption>(QRect(0, 0, 200, 100));
        const QImage image = TestSupport::renderImage(QSize(200, 100), [&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_PopupPanel), &opt, &p, &widget);
        });
        // Panel edges at columns 0 and 195 and rows 0 and 95 are in Midlight, and the centre is in
        // Base.
        for (const QPoint& edge : {QPoint(0, 50), QPoint(195, 50), QPoint(100, 0), QPoint(100, 95)})
            QCOMPARE(image.pixelColor(edge), standard(QPalette::Midlight));
        QCOMPARE(image.pixelColor(100, 50), standard(QPalette::Base));
        // Columns and rows 196 … 198 lie in the shadow band: some alpha, red always 0.
        for (int band = 196; band <= 198; ++band) {
            QVERIFY2(qAlpha(image.pixel(band, 50)) > 0, qPrintable(QString::number(band)));
            QVERIFY2(qAlpha(image.pixel(100, band - 100)) > 0, qPrintable(QString::number(band)));
            QCOMPARE(qRed(image.pixel(band, 50)), 0);
        }
        // The rounded corner leaves the panel's own corner to the shadow.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void popupPanelFill_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("plain") << QByteArray() << standard(QPalette::Base);
        // Each property is set to true on the widget and changes the panel's fill colour.
        QTest::newRow("news") << QByteArray(Property::NewsWidgetsContainer)
                              << standard(QPalette::Window);
        QTest::newRow("text popup") << QByteArray(Property::TXTpopup)
                                    << TestLook::extendedColor(ComboboxNormalColor);
    }
    void popupPanelFill()
    {
        QFETCH(QByteArray, property);
        QFETCH(QColor, fill);
        QWidget widget;
        widget.resize(200, 100);
        // The plain row sets no property at all.
        if (!property.isEmpty())
            widget.setProperty(property.constData(), true);
        const auto opt = option<QStyleOption>(QRect(0, 0, 200, 100));
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_PopupPanel), &opt, &p, &widget);
        });
        QVERIFY(!records.empty());
        // The panel fill is expected as the last record drawn.
        const PaintRecord& panel = records.back();
        QCOMPARE(panel.brush.color(), fill);
        // The bounds sit on half pixels: a 195 × 95 panel from (0.5, 0.5), matching the edges
        // found in popupPanelLeavesShadowBand.
        QCOMPARE(panel.path.boundingRect(), QRectF(0.5, 0.5, 195, 95));
    }

    // Without a colour: a grey diagonal cross plain, the empty pattern framed; a
    // focused framed button has a 2-pixel ring in the focus colour.
    void colorButtonWithoutColor_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("fillStyle");
        QTest::newRow("plain") << false << false << int(Qt::DiagCrossPattern);
        QTest::newRow("framed") << true << false << int(Qt::TexturePattern);
        QTest::newRow("framed, focused") << true << true << int(Qt::TexturePattern);
    }
    void colorButtonWithoutColor()
    {
        QFETCH(bool, framed);
        QFETCH(bool, focused);
        QFETCH(int, fillStyle);
        QWidget widget;
        auto opt = option<ColorButtonStyleOption>(QRect(0, 0, 40, 30));
        opt.swatchRect = QRect(4, 4, 30, 20);
        opt.framed = framed;
        opt.state.setFlag(QStyle::State_HasFocus, focused);
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_ColorButton), &opt, &p, &widget);
        });
        // Any record with the expected brush style passes: a diagonal cross when unframed, a
        // texture when framed.
        QVERIFY(std::any_of(records.begin(), records.end(), [&](const auto& rec) {
            return rec.brush.style() == Qt::BrushStyle(fillStyle);
        }));
        const QColor focus = TestLook::extendedColor(OnKeyBoardFocusColor);
        const auto ring = std::find_if(records.begin(), records.end(), [&](const auto& rec) {
            return rec.pen.color() == focus;
        });
        // The ring is found by pen colour and must exist exactly when the button has focus.
        QCOMPARE(ring != records.end(), focused);
        if (focused)
            QCOMPARE(ring->pen.widthF(), 2.0);
    }

    // A fully transparent colour shows the empty pattern; a disabled colour its
    // grey value (11 red, 16 green, 5 blue in 32), alpha kept.
    void colorSwatchFill_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("colour") << QColor(200, 100, 50) << true << QColor(200, 100, 50);
        // 126 is the grey from the rule above: (11·200 + 16·100 + 5·50) / 32 = 4050 / 32 = 126.56,
        // kept as 126. Alpha 128 passes through.
        QTest::newRow("disabled") << QColor(200, 100, 50, 128) << false
                                  << QColor(126, 126, 126, 128);
        // An invalid expected colour selects the empty-pattern branch below.
        QTest::newRow("transparent") << QColor(200, 100, 50, 0) << true << QColor();
    }
    void colorSwatchFill()
    {
        QFETCH(QColor, color);
        QFETCH(bool, enabled);
        QFETCH(QColor, fill);
        auto opt = option<ColorSwatchStyleOption>(QRect(0, 0, 30, 20));
        opt.color = color;
        opt.colorEnabled = enabled;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_ColorSwatch), &opt, &p);
        });
        // Exactly one record, covering the full 30 × 20 rectangle.
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].rect, QRectF(0, 0, 30, 20));
        if (fill.isValid()) {
            QCOMPARE(records[0].brush.color(), fill);
        } else {
            QCOMPARE(records[0].brush.style(), Qt::TexturePattern);
            // QPixmap has no equality operator, so both textures are compared as QImages, pixel by
            // pixel.
            QCOMPARE(records[0].brush.texture().toImage(), look->emptyPattern().toImage());
        }
    }

    void keyPixels_data()
    {
        using TestSupport::KeyPixels;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<KeyPixels>("pixels");
        const QColor fill(200, 100, 50);
        const QColor frame(10, 20, 200);
        const QColor mark(0, 160, 0);
        const QColor none;
        const auto ext = [](int role) { return TestLook::extendedColor(role); };
        // 30 × 20 swatches with a border of 2; the marker and the swatches'
        // outlines sit on the half pixels of the rectangles the look computes.
        QTest::newRow("swatch marker")
            << "marker"
            << KeyPixels{{{15, 2}, ext(ColorWidget2Pen)}, {{15, 3}, none},
                         {{15, 17}, ext(ColorWidget2Pen)}, {{15, 18}, none},
                         {{1, 10}, ext(ColorWidget2Pen)}, {{2, 10}, none},
                         {{28, 10}, ext(ColorWidget2Pen)}, {{29, 10}, none}};
        // A border of 2 gives frame columns 0 … 1 and 28, with fill from 2 to 27. Column 29 and
        // row 19 stay empty, so the square covers one pixel less than the rectangle.
        QTest::newRow("square swatch")
            << "square"
            << KeyPixels{{{0, 10}, frame}, {{1, 10}, frame}, {{2, 10}, fill}, {{27, 10}, fill},
                         {{28, 10}, frame}, {{29, 10}, none}, {{15, 0}, frame},
                         {{15, 18}, frame}, {{15, 19}, none}};
        // Selected: top and left in ColorPalette1, right and bottom in ColorPalette2, and the fill
        // unchanged inside.
        QTest::newRow("square swatch, selected")
            << "square selected"
            << KeyPixels{{{15, 0}, ext(ColorPalette1)}, {{0, 10}, ext(ColorPalette1)},
                         {{28, 10}, ext(ColorPalette2)}, {{15, 18}, ext(ColorPalette2)},
                         {{2, 2}, fill}, {{27, 17}, fill}};
        // Inset leaves a Window-coloured gap at column 2 and row 2 between the frame and the fill.
        QTest::newRow("square swatch, inset")
            << "square inset"
            << KeyPixels{{{1, 10}, frame}, {{2, 10}, standard(QPalette::Window)},
                         {{3, 10}, fill}, {{15, 2}, standard(QPalette::Window)},
                         {{15, 3}, fill}};
        // The rounded swatch uses the full 30 × 20, with column 29 and row 19 framed and the
        // corner pixel left empty.
        QTest::newRow("rounded swatch")
            << "rounded"
            << KeyPixels{{{0, 10}, frame}, {{1, 10}, frame}, {{2, 10}, fill}, {{29, 10}, frame},
                         {{15, 0}, frame}, {{15, 19}, frame}, {{15, 10}, fill}, {{0, 0}, none}};
        // The rounded inset gap is in ColorPaletteDelimiter rather than Window.
        QTest::newRow("rounded swatch, inset")
            << "rounded inset"
            << KeyPixels{{{1, 10}, frame}, {{2, 10}, ext(ColorPaletteDelimiter)},
                         {{3, 10}, fill}};
        // A negative radius without a border fills the whole rectangle. With a border of 2,
        // nothing appears at the probed pixels.
        QTest::newRow("negative radius, no border")
            << "negative, no border"
            << KeyPixels{{{0, 0}, fill}, {{15, 10}, fill}, {{29, 19}, fill}};
        QTest::newRow("negative radius, border")
            << "negative, border" << KeyPixels{{{0, 10}, none}, {{15, 10}, none}};
        // A 40 × 30 swatch at scale 1: outer frame at column 0, the swatch's
        // edge and the mark at column 2.
        QTest::newRow("colour button, marked")
            << "marked button"
            << KeyPixels{{{0, 15}, Qt::black}, {{1, 15}, none}, {{2, 15}, mark},
                         {{3, 15}, fill}, {{20, 2}, mark}, {{37, 15}, mark},
                         {{20, 15}, fill}};
    }

    // Where the outlines, marks and fills of the swatch family fall.
    void keyPixels()
    {
        QFETCH(QString, kind);
        QFETCH(TestSupport::KeyPixels, pixels);
        const QColor fill(200, 100, 50);
        QImage image;
        if (kind == "marker") {
            auto opt = option<SwatchMarkerStyleOption>(QRect(0, 0, 30, 20));
            opt.borderWidth = 2;
            opt.radius = 0;
            image = TestSupport::renderControl(*look, QStyle::ControlElement(CE_SwatchMarker), opt);
        } else if (kind == "marked button") {
            QWidget widget;
            auto opt = option<ColorButtonStyleOption>(QRect(0, 0, 40, 30));
            // The swatch fills the whole 40 × 30 button, so its edge and the mark fall at column
            // 2.
            opt.swatchRect = opt.rect;
            opt.color = fill;
            opt.colorSet = 1;
            opt.marked = true;
            opt.markPen = QPen(QColor(0, 160, 0));
            opt.markPenWidth = 1;
            image = TestSupport::renderControl(*look, QStyle::ControlElement(CE_ColorButton), opt,
                                               &widget);
        } else {
            auto opt = option<ColorSwatchStyleOption>(QRect(0, 0, 30, 20));
            opt.color = fill;
            opt.colorEnabled = true;
            opt.frameColor = QColor(10, 20, 200);
            // The kind string sets the options. Only "negative, no border" drops the border;
            // "rounded" gives radius 4 and "negative" gives −1, others 0; the suffixes "selected"
            // and "inset" set those flags.
            opt.borderWidth = kind.startsWith("negative, no") ? 0 : 2;
            opt.radius = kind.startsWith("rounded") ? 4 : kind.startsWith("negative") ? -1 : 0;
            opt.selected = kind.endsWith("selected");
            opt.inset = kind.endsWith("inset");
            image = TestSupport::renderControl(*look, QStyle::ControlElement(CE_ColorSwatch), opt);
        }
        const QString wrong = TestSupport::wrongPixels(image, pixels);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The selected frame's gradient keeps its stops inside 0 … 1 and in order,
    // also for a swatch without height or with a radius above half its height.
    void colorSwatchSelectedGradient_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("corner");
        // corner is the inner stop: 4 / 40 = 0.1 for the tall swatch. It is held at 0.5 when the
        // radius exceeds half the height or the height is 0.
        QTest::newRow("tall") << 40 << 4 << 0.1;
        QTest::newRow("radius above half") << 6 << 4 << 0.5;
        QTest::newRow("no height") << 0 << 4 << 0.5;
    }
    void colorSwatchSelectedGradient()
    {
        QFETCH(int, height);
        QFETCH(int, radius);
        QFETCH(double, corner);
        auto opt = option<ColorSwatchStyleOption>(QRect(0, 0, 30, height));
        opt.color = Qt::red;
        opt.borderWidth = 2;
        opt.radius = radius;
        opt.selected = true;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_ColorSwatch), &opt, &p);
        });
        // The first record that carries a gradient is taken as the selected frame.
        const auto framed = std::find_if(records.begin(), records.end(),
                                         [](const auto& rec) { return gradientOf(rec); });
        // A null gradient here would mean no frame was drawn, so the test stops before
        // dereferencing.
        QVERIFY(framed != records.end());
        const QGradientStops stops = gradientOf(*framed)->stops();
        QGradientStops expected = {{0, TestLook::extendedColor(ColorPaletteGradient0)},
                                   {corner, TestLook::extendedColor(ColorPaletteGradient1)},
                                   {1 - corner, TestLook::extendedColor(ColorPaletteGradient1)},
                                   {1, TestLook::extendedColor(ColorPaletteGradient2)}};
        // Both corner stops meet in the middle as one.
        if (corner == 0.5)
            expected.remove(2);
        QCOMPARE(stops, expected);
    }

    // An active segment has a solid outline and a bold label; an inactive
    // outlined one a dashed outline, a solid bottom line and a normal label.
    void segmentButtonStates_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<int>("outline");
        QTest::addColumn<bool>("bottomLine");
        QTest::addColumn<int>("weight");
        QTest::newRow("active") << true << false << int(Qt::SolidLine) << false << int(QFont::Bold);
        QTest::newRow("outlined") << false << true << int(Qt::DashLine) << true
                                  << int(QFont::Normal);
        QTest::newRow("plain") << false << false << int(Qt::NoPen) << true << int(QFont::Normal);
    }
    void segmentButtonStates()
    {
        QFETCH(bool, active);
        QFETCH(bool, outlined);
        QFETCH(int, outline);
        QFETCH(bool, bottomLine);
        QFETCH(int, weight);
        QWidget widget;
        widget.setProperty(Property::Before, true);
        auto opt = option<SegmentButtonStyleOption>(QRect(0, 0, 60, 24));
        opt.active = active;
        opt.outlined = outlined;
        opt.textEnabled = true;
        opt.label = QStringLiteral("Brush");
        TestSupport::RecordingPaintDevice device(QSize(300, 200));
        QPainter painter(&device);
        // The font before drawing, to show that the look restores it even after drawing a bold
        // label.
        const QFont before = painter.font();
        look->drawControl(QStyle::ControlElement(CE_SegmentButton), &opt, &painter, &widget);
        QCOMPARE(painter.font(), before);
        painter.end();
        const Records paths = device.records(PaintRecord::Path);
        // No outline means no path record at all, not a path drawn with NoPen.
        if (outline == Qt::NoPen) {
            QVERIFY(paths.empty());
        } else {
            QCOMPARE(paths.size(), size_t(1));
            QCOMPARE(int(paths[0].pen.style()), outline);
        }
        const Records lines = device.records(PaintRecord::Line);
        QCOMPARE(!lines.empty(), bottomLine);
        if (bottomLine) {
            // The line spans the full width at y = 24, the first row below the 24-high rectangle.
            QCOMPARE(lines[0].line, QLineF(0, 24, 60, 24));
            QCOMPARE(lines[0].pen.style(), Qt::SolidLine);
        }
        const Records texts = device.records(PaintRecord::Text);
        QCOMPARE(device.texts(), QStringList{QStringLiteral("Brush")});
        // The weight is read from the text record, because the painter's font has already been
        // restored.
        QCOMPARE(texts[0].font.weight(), weight);
    }

    // The toolbar handle is drawn at the handle's rectangle when the panel has
    // one and the look gives it a place.
    void dockPanelBackgroundHandle_data()
    {
        QTest::addColumn<bool>("hasHandle");
        QTest::addColumn<QRect>("handle");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("handle") << true << QRect(0, 0, 8, 40) << true;
        QTest::newRow("no place for it") << true << QRect() << false;
        QTest::newRow("no handle") << false << QRect(0, 0, 8, 40) << false;
    }
    void dockPanelBackgroundHandle()
    {
        QFETCH(bool, hasHandle);
        QFETCH(QRect, handle);
        QFETCH(bool, drawn);
        // An empty rectangle stands for the look giving the handle no place.
        look->toolBarHandle = handle;
        QWidget widget;
        widget.resize(80, 40);
        auto opt = option<DockPanelBackgroundStyleOption>(QRect(0, 0, 80, 40));
        opt.hasHandle = hasHandle;
        const Records records = TestSupport::recordPainting([&](QPainter& p) {
            look->drawControl(QStyle::ControlElement(CE_DockPanelBackground), &opt, &p, &widget);
        });
        QVERIFY(!records.empty());
        // The background path's bounds are 79 × 38 inside the 80 × 40 rectangle, in the Window
        // colour.
        QCOMPARE(records[0].path.boundingRect(), QRectF(0, 0, 79, 38));
        QCOMPARE(records[0].brush.color(), standard(QPalette::Window));
        // handlesDrawn must hold just the handle rectangle when it is drawn, and stay empty
        // otherwise.
        QCOMPARE(look->handlesDrawn, drawn ? QVector<QRect>{handle} : QVector<QRect>());
    }
};

HARBELL_TEST_MAIN(CustomControlsTest)
#include "custom_controls_test.moc"
