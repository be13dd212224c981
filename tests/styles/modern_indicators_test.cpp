/*
 * Checks how the modern looks and the test look draw indicator primitives: check boxes, radio
 * buttons, arrows, tree branches, menu check marks, tool bar handles and separators, drop markers
 * and item-view rows. The helpers either record each painter call as a PaintRecord through
 * recordPainting, or render to an image that is compared pixel by pixel with a picture from the
 * look's resources or with a hand-built expectation. init empties the global pixmap cache before
 * every test, so an arrow picture cached by one test cannot answer for another. install makes a
 * look the application style at a scale. The two QProxyStyle subclasses wrap a look to force one
 * style hint or to draw indicators straight from picture files.
 */
#include "gui/pixmap_loading.h"
#include "styles/modern_dark_shadow.h"
#include "styles/modern_indicators.h"
#include "styles/modern_light_shadow.h"
#include "styles/modern_mid_shadow.h"
#include "styles/style_drawing.h"
#include "styles/widget_properties.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOption>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

using Records = std::vector<PaintRecord>;

// Draws one primitive onto a 120 × 120 recording device and returns every painter call it made, in
// order; an empty result means nothing was painted. The widget defaults to none, so looks that
// inspect widget properties take their plain path.
Records record(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption* option,
               const QWidget* widget = nullptr)
{
    return recordPainting(
        [&](QPainter& painter) { style.drawPrimitive(element, option, &painter, widget); },
        QSize(120, 120));
}

// Enabled by default. The palette is TestLook's standard palette, so expected colours can be taken
// from TestLook::standardColor for the matching group and role.
QStyleOption optionAt(const QRect& rect, QStyle::State state = QStyle::State_Enabled)
{
    QStyleOption option;
    option.rect = rect;
    option.state = state;
    option.palette = TestLook().standardPalette();
    return option;
}

QColor extended(int role)
{
    return TestLook::extendedColor(role);
}

// 0 gives the dark look, 1 the light one and any other number the mid one, matching the order of
// lookNames. The caller gets a new object it must hand on to an owner, such as installLook or a
// QProxyStyle, which takes ownership of its base style.
ModernShadow* makeLook(int look, double scale)
{
    ModernShadow* style = look == 0   ? static_cast<ModernShadow*>(new ModernDarkShadow)
                          : look == 1 ? static_cast<ModernShadow*>(new ModernLightShadow)
                                      : static_cast<ModernShadow*>(new ModernMidShadow);
    // The scale is set before the look is used, so sizes and pictures follow it from the first
    // paint.
    style->setScale(scale);
    return style;
}

// Each look as the application style at a scale; the application owns it.
ModernShadow* install(int look, double scale)
{
    ModernShadow* style = makeLook(look, scale);
    installLook(style, scale);
    return style;
}

// Indexed by the same look number as makeLook, and used as the folder name in
// ":/Styles/<name>/icons/" resource paths.
constexpr const char* lookNames[] = {"ModernDarkShadow", "ModernLightShadow", "ModernMidShadow"};

// Forces the decoration-selected hint; all else goes to the look.
class DecorationSelected : public QProxyStyle
{
public:
    explicit DecorationSelected(QStyle* look) : QProxyStyle(look) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ItemView_ShowDecorationSelected)
            return true;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Draws check boxes and radio buttons straight from the look's picture files
// and hands all else to the look.
class PictureIndicators : public QProxyStyle
{
public:
    // lookName picks the resource folder whose pictures are drawn; it should name the same look
    // that is wrapped.
    PictureIndicators(QStyle* look, const QString& lookName) : QProxyStyle(look), lookName(lookName)
    {
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Every element other than the three check and radio indicators is drawn by the wrapped
        // look, unchanged.
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck
            && element != PE_IndicatorRadioButton)
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        // An item view's check uses the same check box pictures as a plain check box.
        const QString kind = element == PE_IndicatorRadioButton ? "radiobutton" : "checkbox";
        // Only On, NoChange and neither are told apart, so hover, press and disabled flags are
        // ignored. For example, State_On | State_MouseOver picks "skin-checkbox-checked", and an
        // unset State_Enabled still picks "normal".
        const QString state = option->state.testFlag(State_On)         ? "checked"
                              : option->state.testFlag(State_NoChange) ? "partial"
                                                                       : "normal";
        QPixmap picture;
        // A failing QVERIFY records the failure for the running test and returns from
        // drawPrimitive, so nothing is drawn.
        QVERIFY(loadPixmap(picture, QStringLiteral(":/Styles/%1/icons/skin-%2-%3.svg")
                                        .arg(lookName, kind, state)));
        // The picture is drawn at its own size at the option rect's top-left corner, not stretched
        // to the rect.
        painter->drawPixmap(option->rect.topLeft(), picture);
    }

private:
    QString lookName;
};

// What the workload tree and the settings page show: checked, unchecked and
// partial rows, check boxes and a radio button.
std::vector<std::unique_ptr<QWidget>> checkWidgets()
{
    // The order is fixed: the tree first, then three check boxes, then two radio buttons, and the
    // tests index widgets by position, so both calls must build the same list.
    std::vector<std::unique_ptr<QWidget>> widgets;
    auto tree = std::make_unique<QTreeWidget>();
    tree->setHeaderHidden(true);
    // One top-level row per check state, so a single tree shows checked, unchecked and partial
    // items.
    for (Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}) {
        auto* item = new QTreeWidgetItem(tree.get(), {QStringLiteral("Workload")});
        item->setCheckState(0, state);
    }
    widgets.push_back(std::move(tree));
    for (Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}) {
        auto box = std::make_unique<QCheckBox>(QStringLiteral("Reserved VRAM"));
        // Tristate lets the box hold Qt::PartiallyChecked, the third state set below.
        box->setTristate(true);
        box->setCheckState(state);
        widgets.push_back(std::move(box));
    }
    for (bool on : {true, false}) {
        auto radio = std::make_unique<QRadioButton>(QStringLiteral("System Start"));
        radio->setChecked(on);
        widgets.push_back(std::move(radio));
    }
    return widgets;
}

} // namespace

class ModernIndicatorsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function; emptying the global pixmap cache makes
    // arrowCache's key lookups and each picture comparison start from nothing.
    void init() { QPixmapCache::clear(); }

    // What a user must tell apart: every state shows the look's own picture, in
    // all three looks, at 1 and 1.5.
    void checkAndRadioShowTheLooksPicture_data()
    {
        // Element and state are stored as plain ints and cast back after QFETCH.
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("picture");
        const QStyle::State on = QStyle::State_Enabled | QStyle::State_On;
        const QStyle::State off = QStyle::State_Enabled | QStyle::State_Off;
        const QStyle::State partial = QStyle::State_Enabled | QStyle::State_NoChange;
        const int box = QStyle::PE_IndicatorCheckBox;
        const int item = QStyle::PE_IndicatorItemViewItemCheck;
        const int radio = QStyle::PE_IndicatorRadioButton;
        // One row per named case: the primitive to draw, its state flags and the picture file,
        // without extension, that must come out.
        struct Row { const char* name; int element; QStyle::State state; const char* picture; };
        // Rows without State_Enabled are the disabled ones: they expect the disabled picture even
        // when hovered or pressed, while enabled rows pick the hovered or clicked picture from
        // MouseOver and Sunken.
        const Row rows[] = {
            {"unchecked", box, off, "skin-checkbox-normal"},
            {"checked", box, on, "skin-checkbox-checked"},
            {"partial", box, partial, "skin-checkbox-partial"},
            {"checked hovered", box, on | QStyle::State_MouseOver, "skin-checkbox-checked-hovered"},
            {"unchecked pressed", box, off | QStyle::State_Sunken, "skin-checkbox-normal-clicked"},
            {"partial pressed and hovered", box,
             partial | QStyle::State_Sunken | QStyle::State_MouseOver,
             "skin-checkbox-partial-clicked"},
            {"checked disabled", box, QStyle::State_On, "skin-checkbox-checked-disabled"},
            {"unchecked disabled, hovered", box, QStyle::State_Off | QStyle::State_MouseOver,
             "skin-checkbox-normal-disabled"},
            {"partial disabled", box, QStyle::State_NoChange, "skin-checkbox-partial-disabled"},
            {"item checked", item, on, "skin-checkbox-checked"},
            {"item unchecked hovered", item, off | QStyle::State_MouseOver,
             "skin-checkbox-normal-hovered"},
            {"item partial", item, partial, "skin-checkbox-partial"},
            {"radio off", radio, off, "skin-radiobutton-normal"},
            {"radio on", radio, on, "skin-radiobutton-checked"},
            {"radio on pressed", radio, on | QStyle::State_Sunken,
             "skin-radiobutton-checked-clicked"},
            {"radio off hovered", radio, off | QStyle::State_MouseOver,
             "skin-radiobutton-normal-hovered"},
            {"radio on disabled", radio, QStyle::State_On, "skin-radiobutton-checked-disabled"},
            {"radio off disabled", radio, QStyle::State_Off, "skin-radiobutton-normal-disabled"},
        };
        // Row names become the data tags shown when a row fails.
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.element << int(row.state)
                                    << QString::fromLatin1(row.picture);
    }
    // Each row is checked for all three looks at scales 1 and 1.5, six renders per row.
    void checkAndRadioShowTheLooksPicture()
    {
        QFETCH(int, element);
        QFETCH(int, state);
        QFETCH(QString, picture);
        for (int look = 0; look < 3; ++look)
            for (double scale : {1.0, 1.5}) {
                // install makes this look the application style as well as returning it; the
                // application owns the previous look.
                const ModernShadow* style = install(look, scale);
                QPixmap expected;
                QVERIFY(loadPixmap(expected, QStringLiteral(":/Styles/%1/icons/%2.svg")
                                                 .arg(lookNames[look], picture)));
                // The picture file must already be the size the look uses for an indicator at this
                // scale, scaled(16, scale) wide.
                QCOMPARE(expected.width(), scaled(16, scale));
                QStyleOption option;
                // The rect starts at (3, 2), not the origin, so a look that ignored the rect's
                // position would fail; its size is the picture's own.
                option.rect = QRect(QPoint(3, 2), expected.size());
                option.state = QStyle::State(state);
                // The expected image is the same picture drawn at the same spot on an image of the
                // same size, so any extra painting, offset or scaling shows up as a difference.
                const QImage drawn =
                    renderPrimitive(*style, QStyle::PrimitiveElement(element), option);
                const QImage wanted = renderImage(drawn.size(), [&](QPainter& p) {
                    p.drawPixmap(option.rect.topLeft(), expected);
                });
                // On failure the message names the look and scale, since the data tag covers only
                // the state.
                QVERIFY2(drawn == wanted, qPrintable(QStringLiteral("%1 at %2")
                                                         .arg(lookNames[look])
                                                         .arg(scale)));
            }
    }

    // Each widget is rendered twice, once with the installed look and once through
    // PictureIndicators over a fresh look of the same kind and scale; matching renders show the
    // widgets paint their indicators with the look's plain pictures for their check states.
    void widgetsShowTheLooksPictures()
    {
        for (int look = 0; look < 3; ++look)
            for (double scale : {1.0, 1.5}) {
                install(look, scale);
                // pictures is declared before the widget lists, so the widgets that point at it
                // are destroyed first; the look made here is owned by the proxy.
                PictureIndicators pictures(makeLook(look, scale), lookNames[look]);
                auto drawn = checkWidgets();
                auto wanted = checkWidgets();
                for (size_t i = 0; i < drawn.size(); ++i) {
                    // Only the second copy takes the proxy; the first keeps the application style.
                    wanted[i]->setStyle(&pictures);
                    // The tree gets 200 × 120 so its three rows fit; the other widgets pass an
                    // empty size and leave the size to renderWidget.
                    const QSize size = i == 0 ? QSize(200, 120) : QSize();
                    QVERIFY2(renderWidget(*drawn[i], size) == renderWidget(*wanted[i], size),
                             qPrintable(QStringLiteral("widget %1 in %2 at %3")
                                            .arg(i)
                                            .arg(lookNames[look])
                                            .arg(scale)));
                }
            }
    }

    // Whatever the pictures look like, the three item-view check states must differ from each
    // other, and radio on from radio off, in every look at both scales.
    void checkedAndUncheckedLookDifferent()
    {
        for (int look = 0; look < 3; ++look)
            for (double scale : {1.0, 1.5}) {
                const ModernShadow* style = install(look, scale);
                QStyleOption option;
                // A square of the look's indicator size at this scale, at the origin.
                option.rect = QRect(0, 0, scaled(16, scale), scaled(16, scale));
                auto draw = [&](QStyle::PrimitiveElement element, QStyle::State state) {
                    option.state = QStyle::State_Enabled | state;
                    return renderPrimitive(*style, element, option);
                };
                const QImage on = draw(QStyle::PE_IndicatorItemViewItemCheck, QStyle::State_On);
                const QImage off = draw(QStyle::PE_IndicatorItemViewItemCheck, QStyle::State_Off);
                const QImage partial =
                    draw(QStyle::PE_IndicatorItemViewItemCheck, QStyle::State_NoChange);
                QVERIFY(on != off && on != partial && off != partial);
                QVERIFY(draw(QStyle::PE_IndicatorRadioButton, QStyle::State_On)
                        != draw(QStyle::PE_IndicatorRadioButton, QStyle::State_Off));
            }
    }

    // Keyboard focus adds a ring around check boxes and radio buttons, drawn in the extended focus
    // colour, and the painter's pen must be left as it was.
    void focusRings()
    {
        TestLook look;
        const QColor focus = extended(OnKeyBoardFocusColor);
        QStyleOption option = optionAt(QRect(10, 20, 16, 16),
                                       QStyle::State_Enabled | QStyle::State_HasFocus);

        RecordingPaintDevice device(QSize(60, 60));
        QPainter painter(&device);
        // A 5-wide green pen set beforehand shows whether the look restores the pen after drawing
        // the ring.
        const QPen before(Qt::green, 5);
        painter.setPen(before);
        look.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        QCOMPARE(painter.pen(), before);
        auto rects = device.records(PaintRecord::Rect);
        QCOMPARE(rects.size(), size_t(1));
        // The square ring sits one pixel inside the 16 × 16 rect at (10, 20): (11, 21) with sides
        // 16 − 2 = 14.
        QCOMPARE(rects[0].rect, QRectF(11, 21, 14, 14));
        QCOMPARE(rects[0].pen.color(), focus);
        QCOMPARE(rects[0].pen.widthF(), 2.0);
        QCOMPARE(rects[0].pen.capStyle(), Qt::RoundCap);
        QCOMPARE(rects[0].pen.joinStyle(), Qt::RoundJoin);
        QCOMPARE(rects[0].brush.style(), Qt::NoBrush);

        device.clear();
        look.drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
        QCOMPARE(painter.pen(), before);
        // Antialiasing is turned on for the rings but must be off again afterwards, as it was
        // before.
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
        const auto rings = device.records(PaintRecord::Ellipse);
        QCOMPARE(rings.size(), size_t(2));
        for (const PaintRecord& ring : rings) {
            // Both circles share one rect, (11, 21) with sides 13.
            QCOMPARE(ring.rect, QRectF(11, 21, 13, 13));
            QVERIFY(ring.antialiased);
        }
        // A 3-wide ring in the palette's Window colour is drawn first and the thinner 1.75 focus
        // ring on top of it.
        QCOMPARE(rings[0].pen.color(), TestLook::standardColor(QPalette::Active, QPalette::Window));
        QCOMPARE(rings[0].pen.widthF(), 3.0);
        QCOMPARE(rings[1].pen.color(), focus);
        QCOMPARE(rings[1].pen.widthF(), 1.75);

        // An item view's check box has no ring.
        device.clear();
        look.drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter);
        QVERIFY(device.records(PaintRecord::Rect).empty());
    }

    // The triangle's inside and outside, spot-checked in a 16 × 16 picture.
    void arrowPointsItsWay_data()
    {
        // tool marks the button as a tool button; inside must be painted in the arrow colour and
        // outside must stay transparent.
        QTest::addColumn<int>("element");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        // Down: (3, 8), (8, 13), (13, 8) moved by (-1, -3).
        QTest::newRow("down") << int(QStyle::PE_IndicatorArrowDown) << false << QPoint(7, 6)
                              << QPoint(7, 3);
        // Up, left and right are the down triangle turned; each outside point lies past the flat
        // side, away from the tip.
        QTest::newRow("up") << int(QStyle::PE_IndicatorArrowUp) << false << QPoint(7, 9)
                            << QPoint(7, 12);
        QTest::newRow("left") << int(QStyle::PE_IndicatorArrowLeft) << false << QPoint(9, 7)
                              << QPoint(12, 7);
        QTest::newRow("right") << int(QStyle::PE_IndicatorArrowRight) << false << QPoint(6, 7)
                               << QPoint(3, 7);
        // The corner triangle of tool buttons: (3, 13), (13, 3), (13, 13), centred.
        QTest::newRow("tool down") << int(QStyle::PE_IndicatorArrowDown) << true << QPoint(10, 10)
                                   << QPoint(4, 4);
    }
    // The indicator is drawn on a 16 × 16 picture with the button passed as the widget, so the
    // look can read the shape property set on it.
    void arrowPointsItsWay()
    {
        QFETCH(int, element);
        QFETCH(bool, tool);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        TestLook look;
        QToolButton button;
        if (tool)
            button.setProperty(Property::bramoShape, Shape::ToolButton);
        const QStyleOption option = optionAt(QRect(0, 0, 16, 16));
        const QImage image =
            renderPrimitive(look, QStyle::PrimitiveElement(element), option, &button);
        // The inside point must carry exactly the extended arrow base colour and the outside point
        // no paint at all.
        QCOMPARE(image.pixelColor(inside), extended(IndicatorArrowBase));
        QCOMPARE(image.pixelColor(outside).alpha(), 0);
    }

    void downArrowGeometry()
    {
        // For a 16-pixel plain down arrow the triangle is (2, 5), (7, 10), (12, 5): a flat top
        // edge and a tip five pixels lower at the centre column.
        QCOMPARE(arrowTriangle(QStyle::PE_IndicatorArrowDown, 16, false),
                 QPolygon({QPoint(2, 5), QPoint(7, 10), QPoint(12, 5)}));
        // 11 × 20: a 10 × 10 picture, centred down the taller side.
        TestLook look;
        const QStyleOption option = optionAt(QRect(30, 40, 11, 20));
        // Only pixmap draws are kept, so the check covers where the arrow's picture lands and
        // ignores any other calls.
        const Records pixmaps = [&] {
            Records all = record(look, QStyle::PE_IndicatorArrowDown, &option);
            Records only;
            for (const PaintRecord& r : all)
                if (r.kind == PaintRecord::Pixmap)
                    only.push_back(r);
            return only;
        }();
        QCOMPARE(pixmaps.size(), size_t(1));
        // The 10 × 10 picture keeps the rect's left edge, x = 30, and is placed at y = 44 inside
        // the 20-pixel height.
        QCOMPARE(pixmaps[0].rect, QRectF(30, 44, 10, 10));
    }

    void arrowColours_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("edge");
        const int enabled = QStyle::State_Enabled;
        // A plain arrow has the same colour inside and on its edge.
        QTest::newRow("plain") << enabled << false << int(IndicatorArrowBase)
                               << int(IndicatorArrowBase);
        // A tool button's arrow is edged in the shadow colour.
        QTest::newRow("tool") << enabled << true << int(IndicatorArrowBase)
                              << int(IndicatorArrowShadow);
        QTest::newRow("tool hovered") << (enabled | QStyle::State_MouseOver) << true
                                      << int(IndicatorArrowHidhlight)
                                      << int(IndicatorArrowHidhlight);
        // A selected plain arrow uses the highlight colour for fill and edge alike.
        QTest::newRow("selected") << (enabled | QStyle::State_Selected) << false
                                  << int(IndicatorArrowHidhlight) << int(IndicatorArrowHidhlight);
        // Without State_Enabled the disabled colour wins, even while the mouse is over the arrow.
        QTest::newRow("tool disabled") << int(QStyle::State_MouseOver) << true
                                       << int(IndicatorArrowDisabled)
                                       << int(IndicatorArrowDisabled);
    }
    void arrowColours()
    {
        QFETCH(int, state);
        QFETCH(bool, tool);
        QFETCH(int, fill);
        QFETCH(int, edge);
        TestLook look;
        QToolButton button;
        if (tool)
            button.setProperty(Property::bramoShape, Shape::ToolType);
        const QStyleOption option = optionAt(QRect(0, 0, 16, 16), QStyle::State(state));
        const QImage image = renderPrimitive(look, QStyle::PE_IndicatorArrowDown, option, &button);
        // The corner triangle's diagonal runs from (2, 12) to (12, 2) after centring.
        const QPoint inside = tool ? QPoint(10, 10) : QPoint(7, 6);
        // For a tool button (7, 7) lies on the corner triangle's diagonal; for a plain arrow (2,
        // 5) is the triangle's left corner.
        const QPoint onEdge = tool ? QPoint(7, 7) : QPoint(2, 5);
        QCOMPARE(image.pixelColor(inside), extended(fill));
        QCOMPARE(image.pixelColor(onEdge), extended(edge));
    }

    // The arrow picture is cached under a key built from the style's class name, state, direction,
    // size, palette cache key, tool flag, colours and scale, and a later paint with the same key
    // reuses the cached picture.
    void arrowCache()
    {
        TestLook look;
        QStyleOption option = optionAt(QRect(0, 0, 16, 16));
        const QColor base = extended(IndicatorArrowBase);
        const QString key =
            arrowCacheKey(look.metaObject()->className(), option.state,
                          QStyle::PE_IndicatorArrowUp, 16, option.palette.cacheKey(), false, base,
                          QColor(), 1.0);
        // The key begins with a fixed prefix followed by the style's class name.
        QVERIFY(key.startsWith(QLatin1String("$bramo_ia-TestSupport::TestLook-")));
        // The first paint must leave its picture in QPixmapCache under exactly this key.
        renderPrimitive(look, QStyle::PE_IndicatorArrowUp, option);
        QPixmap cached;
        QVERIFY(QPixmapCache::find(key, &cached));

        // A second paint takes the cached picture.
        QPixmap marker(16, 16);
        marker.fill(Qt::magenta);
        // Putting a magenta marker under the same key shows a second paint reads the cache rather
        // than redrawing: a real arrow leaves the corner pixel (0, 0) transparent.
        QPixmapCache::insert(key, marker);
        QCOMPARE(renderPrimitive(look, QStyle::PE_IndicatorArrowUp, option).pixelColor(0, 0),
                 QColor(Qt::magenta));
        // Another direction, size, state or palette is another picture.
        QCOMPARE(renderPrimitive(look, QStyle::PE_IndicatorArrowDown, option).pixelColor(0, 0)
                     .alpha(),
                 0);
        // Each change below alters one part of the key and must miss the magenta marker.
        QStyleOption bigger = option;
        bigger.rect = QRect(0, 0, 18, 18);
        QVERIFY(renderPrimitive(look, QStyle::PE_IndicatorArrowUp, bigger).pixelColor(0, 0)
                != QColor(Qt::magenta));
        QStyleOption hovered = option;
        hovered.state |= QStyle::State_MouseOver;
        QVERIFY(renderPrimitive(look, QStyle::PE_IndicatorArrowUp, hovered).pixelColor(0, 0)
                != QColor(Qt::magenta));
        QStyleOption repainted = option;
        repainted.palette.setColor(QPalette::Dark, Qt::red);
        QVERIFY(repainted.palette.cacheKey() != option.palette.cacheKey());
        QVERIFY(renderPrimitive(look, QStyle::PE_IndicatorArrowUp, repainted).pixelColor(0, 0)
                != QColor(Qt::magenta));
        // The scale is changed last because it stays changed on this look for the rest of the
        // test.
        look.setScale(2);
        QVERIFY(renderPrimitive(look, QStyle::PE_IndicatorArrowUp, option).pixelColor(0, 0)
                != QColor(Qt::magenta));
    }

    // Without extended colours the arrow takes the palette's Dark of its current
    // group, which the palette's cache key does not tell apart.
    void arrowFollowsTheColourGroup()
    {
        // A plain ModernShadow, which the comment above says has no extended colours, so the arrow
        // colour comes from the palette.
        ModernShadow look;
        QStyleOption option;
        option.rect = QRect(0, 0, 16, 16);
        option.state = QStyle::State_Enabled;
        option.palette.setColor(QPalette::Active, QPalette::Dark, Qt::red);
        option.palette.setColor(QPalette::Inactive, QPalette::Dark, Qt::blue);
        option.palette.setCurrentColorGroup(QPalette::Active);
        // (7, 6) lies inside the down triangle of a 16-pixel arrow.
        QCOMPARE(renderPrimitive(look, QStyle::PE_IndicatorArrowDown, option).pixelColor(7, 6),
                 QColor(Qt::red));
        // Only the current group changes, so the red picture from the first paint must not be
        // reused for the second.
        option.palette.setCurrentColorGroup(QPalette::Inactive);
        QCOMPARE(renderPrimitive(look, QStyle::PE_IndicatorArrowDown, option).pixelColor(7, 6),
                 QColor(Qt::blue));
    }

    // A rect only 1 pixel wide or high, an empty rect and a null option each draw nothing.
    void arrowNeedsRoom()
    {
        TestLook look;
        for (const QRect& rect : {QRect(0, 0, 1, 16), QRect(0, 0, 16, 1), QRect(0, 0, 0, 0)}) {
            const QStyleOption option = optionAt(rect);
            QVERIFY(record(look, QStyle::PE_IndicatorArrowLeft, &option).empty());
        }
        QVERIFY(record(look, QStyle::PE_IndicatorArrowLeft, nullptr).empty());
    }

    void branchBoxes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("strokes");
        QTest::addColumn<int>("reach");
        QTest::newRow("open at 2: minus") << 2.0 << true << 1 << 6;
        QTest::newRow("closed at 2: plus") << 2.0 << false << 2 << 6;
        QTest::newRow("closed at 1") << 1.0 << false << 2 << 3;
    }
    // The branch box is centred in the option rect, and dotted lines join it to the right edge and
    // to the top.
    void branchBoxes()
    {
        QFETCH(double, scale);
        QFETCH(bool, open);
        QFETCH(int, strokes);
        QFETCH(int, reach);
        TestLook look;
        look.setScale(scale);
        QStyle::State state = QStyle::State_Enabled | QStyle::State_Children | QStyle::State_Item;
        if (open)
            state |= QStyle::State_Open;
        // The rect (10, 20, 21, 31) has its centre at 10 + 21 / 2 = 20 and 20 + 31 / 2 = 35 in
        // integer division, which gives bx and by.
        const QStyleOption option = optionAt(QRect(10, 20, 21, 31), state);
        const int bx = 20;
        const int by = 35;
        const Records records = record(look, QStyle::PE_IndicatorBranch, &option);
        // The box outline and the dotted lines use an even mix of the Window and Text colours.
        const QColor line =
            mixColors(TestLook::standardColor(QPalette::Active, QPalette::Window),
                      TestLook::standardColor(QPalette::Active, QPalette::Text), 50);
        Records boxes;
        Records lines;
        Records dots;
        // Rects drawn without a pen are the dotted lines; other rects are the box; lines are the
        // plus or minus strokes.
        for (const PaintRecord& r : records) {
            if (r.kind == PaintRecord::Rect && r.pen.style() == Qt::NoPen)
                dots.push_back(r);
            else if (r.kind == PaintRecord::Rect)
                boxes.push_back(r);
            else if (r.kind == PaintRecord::Line)
                lines.push_back(r);
        }
        QCOMPARE(boxes.size(), size_t(1));
        // At scale 1 with reach 3 the box runs from (17, 32) to (25, 40).
        QCOMPARE(boxes[0].rect, QRectF(QPointF(bx - reach, by - reach),
                                       QPointF(bx + 2 + reach, by + 2 + reach)));
        QCOMPARE(boxes[0].pen.color(), line);
        QCOMPARE(boxes[0].brush.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::Base));
        QCOMPARE(int(lines.size()), strokes);
        // Each stroke reaches g pixels either side of the centre (bx + 1, by + 1): reach 6 gives g
        // = 3, reach 3 gives g = 2, so at scale 1 the minus runs from (19, 36) to (23, 36).
        const int g = (reach + 1) / 2;
        QCOMPARE(lines[0].line, QLineF(bx + 1 - g, by + 1, bx + 1 + g, by + 1));
        if (strokes == 2)
            QCOMPARE(lines[1].line, QLineF(bx + 1, by + 1 - g, bx + 1, by + 1 + g));
        // The item's dotted line to the right and the one from the top.
        QCOMPARE(dots.size(), size_t(2));
        for (const PaintRecord& r : dots) {
            QCOMPARE(r.brush.style(), Qt::Dense4Pattern);
            QCOMPARE(r.brush.color(), line);
        }
        // The right-hand dotted line runs from the box centre to the rect's right edge at 10 + 21
        // = 31; the upper one from the top at y = 20 down to the centre.
        QCOMPARE(dots[0].rect, QRectF(QPointF(20, 35), QPointF(31, 36)));
        QCOMPARE(dots[1].rect, QRectF(QPointF(20, 20), QPointF(21, 35)));
    }

    // An exclusive item shows a dot only while checked; a non-exclusive item with State_On gets a
    // tick of seven short vertical strokes; and a rect with no width draws nothing.
    void menuCheckMarks()
    {
        TestLook look;
        QStyleOptionMenuItem item;
        item.rect = QRect(0, 0, 20, 20);
        item.palette = look.standardPalette();
        item.state = QStyle::State_Enabled;
        item.checkType = QStyleOptionMenuItem::Exclusive;
        item.checked = false;
        QVERIFY(record(look, QStyle::PE_IndicatorMenuCheckMark, &item).empty());

        item.checked = true;
        Records dot = record(look, QStyle::PE_IndicatorMenuCheckMark, &item);
        QCOMPARE(dot.size(), size_t(1));
        QCOMPARE(dot[0].kind, PaintRecord::Ellipse);
        // The 4 × 4 dot is centred in the 20 × 20 rect: 10 − 2 = 8 on each axis.
        QCOMPARE(dot[0].rect, QRectF(8, 8, 4, 4));
        QCOMPARE(dot[0].brush.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::ButtonText));

        // A combo box's list marks its current entry with the dot too.
        QComboBox combo;
        // The item is still checked and passes the combo box as widget, and that alone must give
        // the dot although the item is non-exclusive.
        item.checkType = QStyleOptionMenuItem::NonExclusive;
        QCOMPARE(record(look, QStyle::PE_IndicatorMenuCheckMark, &item, &combo)[0].kind,
                 PaintRecord::Ellipse);

        item.state |= QStyle::State_On;
        const Records tick = record(look, QStyle::PE_IndicatorMenuCheckMark, &item);
        // This tick is drawn without a widget, as seven 2-pixel strokes.
        QCOMPARE(tick.size(), size_t(7));
        // Columns 7 .. 13: down three rows, then back up.
        const int tops[] = {9, 10, 11, 10, 9, 8, 7};
        for (int i = 0; i < 7; ++i) {
            // Column 7 + i runs from tops[i] to tops[i] + 2, all in the HighlightedText colour.
            QCOMPARE(tick[i].line, QLineF(7 + i, tops[i], 7 + i, tops[i] + 2));
            QCOMPARE(tick[i].pen.color(),
                     TestLook::standardColor(QPalette::Active, QPalette::HighlightedText));
        }
        // No room: nothing.
        item.rect = QRect(0, 0, 0, 20);
        QVERIFY(record(look, QStyle::PE_IndicatorMenuCheckMark, &item).empty());
    }

    void toolBarHandleSeparatorAndDrop()
    {
        TestLook look;
        // The state is only State_Horizontal, and the rect is 8 wide and 30 high at (10, 20).
        QStyleOption option = optionAt(QRect(10, 20, 8, 30), QStyle::State_Horizontal);
        Records handle = record(look, QStyle::PE_IndicatorToolBarHandle, &option);
        QCOMPARE(handle.size(), size_t(1));
        // The handle is one Midlight line along the rect's right column, x = 10 + 8 − 1 = 17, from
        // y = 20 to 20 + 30 − 1 = 49.
        QCOMPARE(handle[0].line, QLineF(17, 20, 17, 49));
        QCOMPARE(handle[0].pen.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::Midlight));

        const Records separator = record(look, QStyle::PE_IndicatorToolBarSeparator, &option);
        QCOMPARE(separator.size(), size_t(2));
        // The separator is two lines at the left and right columns, starting a pixel below the top
        // and stopping two pixels short of the bottom, 21 to 47.
        QCOMPARE(separator[0].line, QLineF(10, 21, 10, 47));
        QCOMPARE(separator[1].line, QLineF(17, 21, 17, 47));
        QCOMPARE(separator[0].pen.color(), extended(MenuAndComboboxSplittersColor));

        struct Drop { QRect rect; PaintRecord::Kind kind; QRectF rectangle; QLineF line; };
        // A zero height gives a horizontal line across the width, a zero width a vertical line
        // down the height, and anything else a rect outline one pixel smaller each way, 29 × 9 for
        // 30 × 10.
        const Drop drops[] = {
            {QRect(10, 20, 30, 0), PaintRecord::Line, {}, QLineF(10, 20, 39, 20)},
            {QRect(10, 20, 0, 30), PaintRecord::Line, {}, QLineF(10, 20, 10, 49)},
            {QRect(10, 20, 30, 10), PaintRecord::Rect, QRectF(10, 20, 29, 9), {}},
        };
        for (const Drop& drop : drops) {
            option.rect = drop.rect;
            const Records r = record(look, QStyle::PE_IndicatorItemViewItemDrop, &option);
            QCOMPARE(r.size(), size_t(1));
            QCOMPARE(r[0].kind, drop.kind);
            if (drop.kind == PaintRecord::Line)
                QCOMPARE(r[0].line, drop.line);
            else
                QCOMPARE(r[0].rect, drop.rectangle);
        }
        // With no width and no height there is nothing to mark.
        option.rect = QRect(10, 20, 0, 0);
        QVERIFY(record(look, QStyle::PE_IndicatorItemViewItemDrop, &option).empty());
    }

    void itemViewRows()
    {
        // The proxy takes ownership of look; look is still used for its standard palette.
        auto* look = new TestLook;
        DecorationSelected style(look);
        QStyleOptionViewItem row;
        row.rect = QRect(0, 0, 50, 10);
        row.palette = look->standardPalette();
        row.features = QStyleOptionViewItem::Alternate;
        struct Case { QStyle::State state; QPalette::ColorGroup group; QPalette::ColorRole role; };
        // The colour group comes from the state: Active with State_Active, Inactive when enabled
        // but not active, Disabled without State_Enabled. Selected rows use Highlight, the rest of
        // these alternate rows AlternateBase.
        const Case cases[] = {
            {QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected,
             QPalette::Active, QPalette::Highlight},
            {QStyle::State_Enabled | QStyle::State_Selected, QPalette::Inactive,
             QPalette::Highlight},
            {QStyle::State_Enabled | QStyle::State_Active, QPalette::Active,
             QPalette::AlternateBase},
            {QStyle::State_Active, QPalette::Disabled, QPalette::AlternateBase},
        };
        for (const Case& c : cases) {
            row.state = c.state;
            // Each case must give a single fill in the expected colour.
            const Records r = record(style, QStyle::PE_PanelItemViewRow, &row);
            QCOMPARE(r.size(), size_t(1));
            QCOMPARE(r[0].brush.color(), TestLook::standardColor(c.group, c.role));
        }
        // A row that is neither alternate nor selected is not painted at all.
        row.features = {};
        row.state = QStyle::State_Enabled;
        QVERIFY(record(style, QStyle::PE_PanelItemViewRow, &row).empty());
    }

    // Options of the wrong type or version, null options and rects without room all give no
    // painting.
    void unusableOptionsDrawNothing()
    {
        TestLook look;
        QStyleOptionViewItem oldRow;
        // A view item option at version 3 is not drawn, even with the Alternate feature set.
        oldRow.version = 3;
        oldRow.rect = QRect(0, 0, 50, 10);
        oldRow.features = QStyleOptionViewItem::Alternate;
        QVERIFY(record(look, QStyle::PE_PanelItemViewRow, &oldRow).empty());
        QStyleOption plain = optionAt(QRect(0, 0, 50, 10));
        // A plain QStyleOption is not a view item option, so no row is painted.
        QVERIFY(record(look, QStyle::PE_PanelItemViewRow, &plain).empty());
        plain.version = 0;
        QVERIFY(record(look, QStyle::PE_IndicatorToolBarHandle, &plain).empty());
        // Each of these elements must cope with a null option by drawing nothing.
        for (QStyle::PrimitiveElement element :
             {QStyle::PE_IndicatorBranch, QStyle::PE_IndicatorCheckBox,
              QStyle::PE_IndicatorRadioButton, QStyle::PE_IndicatorHeaderArrow,
              QStyle::PE_IndicatorToolBarSeparator, QStyle::PE_IndicatorItemViewItemDrop})
            QVERIFY(record(look, element, nullptr).empty());
        // A check box or radio button without room gets no picture and no ring.
        ModernShadow* style = install(0, 1.0);
        // Zero width but a focus flag: neither the picture nor the focus ring may be drawn.
        QStyleOption empty = optionAt(QRect(4, 4, 0, 16),
                                      QStyle::State_Enabled | QStyle::State_HasFocus);
        QVERIFY(record(*style, QStyle::PE_IndicatorCheckBox, &empty).empty());
        QVERIFY(record(*style, QStyle::PE_IndicatorRadioButton, &empty).empty());
    }
};

// The .moc include after this line supplies the meta-object code for the Q_OBJECT test class
// declared in this file.
HARBELL_TEST_MAIN(ModernIndicatorsTest)
#include "modern_indicators_test.moc"
