/*
 * Tests tool-button drawing in the modern looks. Most tests install a FixedGeometryLook at a given
 * scale and draw on a RecordingPaintDevice. They then check the recorded rects, lines, paths,
 * texts and pixmaps by kind, not pixels. Tests also set metrics and sub-control rects on that look
 * and read the primitives it drew. Colours are checked against the TestLook role colours, while
 * contrast, glow and crisp-edge checks render real images.
 */
#include "gui/pixmap_loading.h"
#include "styles/modern_dark_shadow.h"
#include "styles/modern_light_shadow.h"
#include "styles/modern_mid_shadow.h"
#include "styles/style_drawing.h"
#include "styles/style_options.h"
#include "styles/tool_button_glow.h"
#include "styles/widget_properties.h"
#include "tests/styles/fixed_geometry_look.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

using namespace Bramo::Style;
using namespace TestSupport;

namespace {

// Draws the tool button complex control on a 300x200 recording device. Ending the painter before
// reading the records makes sure all drawing has reached the device.
std::vector<PaintRecord> drawnControl(const QStyle& style, const QStyleOptionComplex& option,
                                      const QWidget* widget = nullptr)
{
    RecordingPaintDevice device(QSize(300, 200));
    QPainter painter(&device);
    style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, widget);
    painter.end();
    return device.records();
}

// The same as drawnControl, but for one primitive element given as a plain int so that the
// framework's own element values can be passed.
std::vector<PaintRecord> drawnPrimitive(const QStyle& style, int element,
                                        const QStyleOption& option, const QWidget* widget = nullptr)
{
    RecordingPaintDevice device(QSize(300, 200));
    QPainter painter(&device);
    style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter, widget);
    painter.end();
    return device.records();
}

FixedGeometryLook* installFixedLook(double scale)
{
    auto* look = new FixedGeometryLook;
    installLook(look, scale);
    return look;
}

// A pixel-sized font keeps text geometry the same on any screen DPI, so expected text boxes match
// the drawn ones.
QFont pixelFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// A text-only tool button with only SC_ToolButton set, so no menu part is drawn unless a test adds
// SC_ToolButtonMenu. The palette comes from the application after a look is installed.
QStyleOptionToolButton toolOption(const QRect& rect, QStyle::State state, const QString& text)
{
    QStyleOptionToolButton option;
    option.rect = rect;
    option.state = state;
    option.text = text;
    option.font = pixelFont();
    option.palette = QApplication::palette();
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    return option;
}

QIcon squareIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::green);
    return QIcon(pixmap);
}

// Searches the primitives recorded by the look for the given element.
bool drewPrimitive(const FixedGeometryLook& look, int element)
{
    for (const auto& drawn : look.primitives)
        if (drawn.element == element)
            return true;
    return false;
}

constexpr QStyle::State enabled = QStyle::State_Enabled;

} // namespace

class ModernToolButtonsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the expected box rectangle, the arrow tip, the unit step back from the tip,
    // and the number of lines. The line count doubles from 4 to 8 at scale 2.
    void tabBarScrollArrow_data()
    {
        QTest::addColumn<Qt::ArrowType>("arrow");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QPoint>("back");
        QTest::addColumn<int>("lines");
        QTest::newRow("right") << Qt::RightArrow << QRect(0, 0, 20, 20) << 1.0
                               << QRectF(0, 0, 18, 19) << QPoint(10, 9) << QPoint(-1, 0) << 4;
        QTest::newRow("up, tall") << Qt::UpArrow << QRect(0, 0, 20, 30) << 1.0
                                  << QRectF(0, 0, 19, 28) << QPoint(9, 11) << QPoint(0, 1) << 4;
        QTest::newRow("left at 2") << Qt::LeftArrow << QRect(10, 0, 40, 40) << 2.0
                                   << QRectF(10, 0, 38, 39) << QPoint(24, 19) << QPoint(1, 0) << 8;
    }
    // A tool button whose parent is a QTabBar must be drawn as a scroll arrow: one box rectangle
    // plus a chevron of lines.
    void tabBarScrollArrow()
    {
        QFETCH(Qt::ArrowType, arrow);
        QFETCH(QRect, rect);
        QFETCH(double, scale);
        QFETCH(QRectF, box);
        QFETCH(QPoint, tip);
        QFETCH(QPoint, back);
        QFETCH(int, lines);
        FixedGeometryLook* look = installFixedLook(scale);
        QTabBar bar;
        QToolButton button(&bar);
        button.setArrowType(arrow);
        QStyleOptionToolButton option = toolOption(rect, enabled, QString());
        // The records come from the fixed look drawing the arrow button with its tab-bar parent.
        const auto records = drawnControl(*look, option, &button);
        const auto rects = ofKind(records, PaintRecord::Rect);
        QCOMPARE(rects.size(), size_t(1));
        QCOMPARE(rects[0].rect, box);
        const auto drawnLines = ofKind(records, PaintRecord::Line);
        QCOMPARE(int(drawnLines.size()), lines);
        const QPoint across(back.y(), back.x());
        for (int k = 0; k < lines; ++k) {
            const QPointF middle = tip + k * back;
            const QLineF line = drawnLines[size_t(k)].line;
            const QPointF from = middle - k * QPointF(across);
            const QPointF to = middle + k * QPointF(across);
            // Either direction of a line is accepted.
            QVERIFY2((line.p1() == from && line.p2() == to)
                         || (line.p1() == to && line.p2() == from),
                     qPrintable(QStringLiteral("line %1").arg(k)));
        }
    }

    // Hovering lightens the arrow and box by 110, and hovering while pressed lightens them by 120.
    // Pressing without hovering keeps the normal colours. Without State_Enabled the arrow is mixed
    // halfway with the box colour and the box stays normal.
    void tabBarScrollArrowColours_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("arrow");
        QTest::addColumn<QColor>("box");
        const QColor a = TestLook::extendedColor(SliderArrow);
        const QColor k = TestLook::extendedColor(ButtonNormalColor);
        QTest::newRow("normal") << int(enabled) << a << k;
        QTest::newRow("pressed, not hovered") << int(enabled | QStyle::State_Sunken) << a << k;
        QTest::newRow("hovered") << int(enabled | QStyle::State_MouseOver) << a.lighter(110)
                                 << k.lighter(110);
        QTest::newRow("hovered, pressed")
            << int(enabled | QStyle::State_MouseOver | QStyle::State_Sunken) << a.lighter(120)
            << k.lighter(120);
        QTest::newRow("disabled") << int(QStyle::State_MouseOver) << mixColors(a, k, 50) << k;
    }
    void tabBarScrollArrowColours()
    {
        QFETCH(int, state);
        QFETCH(QColor, arrow);
        QFETCH(QColor, box);
        FixedGeometryLook* look = installFixedLook(1);
        QTabBar bar;
        QToolButton button(&bar);
        button.setArrowType(Qt::RightArrow);
        const auto records =
            drawnControl(*look, toolOption(QRect(0, 0, 20, 20), QStyle::State(state), {}), &button);
        QCOMPARE(ofKind(records, PaintRecord::Rect)[0].brush.color(), box);
        // The box outline is always the active Midlight colour, whatever the state.
        QCOMPARE(ofKind(records, PaintRecord::Rect)[0].pen.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::Midlight));
        for (const PaintRecord& line : ofKind(records, PaintRecord::Line))
            QCOMPARE(line.pen.color(), arrow);
    }

    // Alpha by offset from a single text pixel, radius 5: none on the text, the
    // strongest at half of 6, none from 6 on.
    void glow_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("alpha");
        QTest::newRow("on the text") << QPoint(0, 0) << 0;
        QTest::newRow("next to it") << QPoint(1, 0) << 14;
        QTest::newRow("half way") << QPoint(3, 0) << 128;
        QTest::newRow("half way up") << QPoint(0, -3) << 128;
        QTest::newRow("diagonal") << QPoint(2, 2) << 114;
        QTest::newRow("near the edge") << QPoint(5, 0) << 14;
        QTest::newRow("at the edge") << QPoint(6, 0) << 0;
        QTest::newRow("corner of the square") << QPoint(5, 5) << 0;
    }
    // One pixel of alpha 21 sits at the centre of a 21x21 image. The halo's colour stays the given
    // RGB everywhere, and only its alpha changes with distance.
    void glow()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, alpha);
        QImage text(21, 21, QImage::Format_ARGB32);
        text.fill(Qt::transparent);
        text.setPixelColor(10, 10, QColor(0, 0, 0, 21));
        const QImage halo = toolButtonGlow(text, 5, QColor(10, 20, 30));
        const QColor pixel = halo.pixelColor(QPoint(10, 10) + offset);
        QCOMPARE(pixel.alpha(), alpha);
        QCOMPARE(pixel.rgb(), QColor(10, 20, 30).rgb());
    }

    // A uniform alpha of 20 counts as no text, so the halo is transparent everywhere. With alpha
    // 21 counting as text in the test above, the cut-off lies between 20 and 21.
    void faintPixelsAreNoText()
    {
        QImage text(9, 9, QImage::Format_ARGB32);
        text.fill(QColor(0, 0, 0, 20));
        const QImage halo = toolButtonGlow(text, 3, Qt::white);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                QCOMPARE(halo.pixelColor(x, y).alpha(), 0);
    }

    // The halo shows only while hovered and enabled; the text sits above it either way.
    void textGlow_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("halo");
        QTest::newRow("hovered") << int(enabled | QStyle::State_MouseOver) << false << true;
        QTest::newRow("not hovered") << int(enabled) << false << false;
        QTest::newRow("disabled, hovered") << int(QStyle::State_MouseOver) << false << false;
        QTest::newRow("hovered, wrapping")
            << int(enabled | QStyle::State_MouseOver) << true << true;
    }
    // The shape None makes this a plain labelled button. A Preferred vertical size policy makes
    // the label wrap, and a Fixed one keeps it on one line.
    void textGlow()
    {
        QFETCH(int, state);
        QFETCH(bool, wrap);
        QFETCH(bool, halo);
        FixedGeometryLook* look = installFixedLook(2);
        QToolButton button;
        button.setProperty(Property::bramoShape, Shape::None);
        button.setSizePolicy(QSizePolicy::Preferred,
                             wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
        const QRect rect(0, 0, 120, 40);
        const auto option = toolOption(rect, QStyle::State(state), QStringLiteral("Models"));
        const auto records = drawnControl(*look, option, &button);

        const auto pixmaps = ofKind(records, PaintRecord::Pixmap);
        // A hovered, enabled button draws exactly one halo pixmap, covering the whole button at
        // its own size; otherwise it draws none.
        QCOMPARE(pixmaps.size(), size_t(halo));
        if (halo) {
            QCOMPARE(pixmaps[0].rect, QRectF(rect));
            QCOMPARE(pixmaps[0].pixmapSize, rect.size());
        }
        // r = 10 at scale 2: the text box loses (r + 1) / 2 at the bottom.
        QRect box = rect.adjusted(wrap ? 10 : 0, -1, 0, -5);
        const int flags =
            wrap ? Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap : int(Qt::AlignCenter);
        const auto texts = ofKind(records, PaintRecord::Text);
        QCOMPARE(texts.size(), size_t(1));
        QVERIFY(sameText(texts[0], expectedText(pixelFont(), box, flags, "Models")[0]));
    }

    // The halo is the look's hover colour, and a cached halo never serves
    // another text or size.
    void glowPictureFollowsTextAndSize()
    {
        // The look is installed at scale 1 for a real rendering of a hovered button.
        FixedGeometryLook* look = installFixedLook(1);
        QToolButton button;
        button.setProperty(Property::bramoShape, Shape::None);
        const auto hovered = toolOption(QRect(0, 0, 90, 30), enabled | QStyle::State_MouseOver,
                                        QStringLiteral("Settings"));
        const QImage image = renderComplexControl(*look, QStyle::CC_ToolButton, hovered, &button);
        bool glows = false;
        // Searches for a partly transparent pixel in the hover colour, which can only come from
        // the halo.
        for (int y = 0; y < image.height() && !glows; ++y)
            for (int x = 0; x < image.width() && !glows; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                glows = pixel.alpha() > 0 && pixel.alpha() <= 128
                        && pixel.rgb() == TestLook::extendedColor(ProductModeHoveredColor).rgb();
            }
        QVERIFY(glows);

        auto larger = hovered;
        larger.rect = QRect(0, 0, 120, 40);
        // A larger button must get a halo of its own size, not the cached 90x30 one.
        QCOMPARE(ofKind(drawnControl(*look, larger, &button), PaintRecord::Pixmap)[0].pixmapSize,
                 QSize(120, 40));
        // A text that looks like a placeholder is a text of its own.
        const auto render = [&](const QString& text) {
            auto option = hovered;
            option.text = text;
            return renderComplexControl(*look, QStyle::CC_ToolButton, option, &button);
        };
        // The "%8" halo is rendered after a "0" halo and again after the cache is cleared. Both
        // renderings must match, so no cached halo of another text is reused.
        render(QStringLiteral("0"));
        const QImage afterOther = render(QStringLiteral("%8"));
        QPixmapCache::clear();
        QCOMPARE(afterOther, render(QStringLiteral("%8")));
    }

    // Which shaped buttons get the panel, and the about button's text.
    void shapedButtons_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("panel");
        QTest::newRow("ToolButton") << Shape::ToolButton << true << "Run" << true;
        QTest::newRow("ToolType") << Shape::ToolType << false << "Run" << true;
        QTest::newRow("None with text") << Shape::None << false << "Run" << false;
        QTest::newRow("None, empty") << Shape::None << false << "" << true;
        QTest::newRow("AboutButton with icon") << Shape::AboutButton << true << "About" << false;
    }
    // The text is placed under the icon, and an icon is added only for rows that ask for one.
    void shapedButtons()
    {
        QFETCH(QString, shape);
        QFETCH(bool, icon);
        QFETCH(QString, text);
        QFETCH(bool, panel);
        FixedGeometryLook* look = installFixedLook(2);
        QToolButton button;
        button.setProperty(Property::bramoShape, shape);
        const QRect rect(0, 0, 80, 60);
        auto option = toolOption(rect, enabled, text);
        option.toolButtonStyle = Qt::ToolButtonTextUnderIcon;
        if (icon)
            option.icon = squareIcon();
        const auto records = drawnControl(*look, option, &button);
        // Only ToolButton, ToolType, and None without text draw the tool panel; None with text and
        // the about button do not.
        QCOMPARE(drewPrimitive(*look, QStyle::PE_PanelButtonTool), panel);
        if (shape != QLatin1String(Shape::AboutButton))
            return;
        // Only the about button goes on: one white label at the bottom centre. Its box loses 20
        // pixels at the bottom and is raised one pixel. One pixmap, its icon, is also drawn.
        const auto texts = ofKind(records, PaintRecord::Text);
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0].pen.color(), QColor(Qt::white));
        QVERIFY(sameText(texts[0], expectedText(pixelFont(), rect.adjusted(0, -1, 0, -20),
                                                Qt::AlignHCenter | Qt::AlignBottom, text)[0]));
        QCOMPARE(ofKind(records, PaintRecord::Pixmap).size(), size_t(1));
    }

    // The outline of a layout scroll button covers whole pixels at every scale,
    // and the caller's antialiasing survives it.
    void layoutScrollButtonOutlineIsCrisp_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    // The shape None with LayoutScrollButtons set makes an icon-only layout scroll button.
    void layoutScrollButtonOutlineIsCrisp()
    {
        QFETCH(double, scale);
        FixedGeometryLook* look = installFixedLook(scale);
        QToolButton button;
        button.setProperty(Property::bramoShape, Shape::None);
        button.setProperty(Property::LayoutScrollButtons, true);
        auto option = toolOption(QRect(0, 0, 24, 20), enabled, QString());
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        option.icon = squareIcon();
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The caller turns antialiasing on, and it must still be on after the button is drawn.
        painter.setRenderHint(QPainter::Antialiasing);
        look->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
        QVERIFY(painter.testRenderHint(QPainter::Antialiasing));
        painter.end();
        // The square side is at the left: a straight edge w pixels wide, then the fill.
        const int w = qRound(scale);
        for (int x = 0; x < w; ++x)
            QCOMPARE(image.pixelColor(x, 10), option.palette.color(QPalette::Active, QPalette::Midlight));
        QCOMPARE(image.pixelColor(w, 10), option.palette.color(QPalette::Window));
    }

    // The menu arrow of a shaped button: in its own part, at the bottom-right
    // corner, or not at all for "None".
    void shapedMenuArrow_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("menuPart");
        QTest::addColumn<QRect>("arrow");
        QTest::newRow("None") << Shape::None << QRect(0, 0, 40, 30) << false << QRect();
        QTest::newRow("ToolType") << Shape::ToolType << QRect(0, 0, 40, 30) << false
                                  << QRect(QPoint(34, 24), QPoint(39, 29));
        QTest::newRow("ToolType, moved down") << Shape::ToolType << QRect(0, 10, 40, 30) << false
                                              << QRect(QPoint(34, 34), QPoint(39, 39));
        QTest::newRow("None, menu part")
            << Shape::None << QRect(0, 0, 40, 30) << true << QRect(31, 1, 9, 28);
    }
    // The menu indicator metric and the menu sub-control rect are fixed on the look so that
    // expected arrow rects can be given exactly.
    void shapedMenuArrow()
    {
        QFETCH(QString, shape);
        QFETCH(QRect, rect);
        QFETCH(bool, menuPart);
        QFETCH(QRect, arrow);
        FixedGeometryLook* look = installFixedLook(1);
        look->metrics[QStyle::PM_MenuButtonIndicator] = 12;
        look->rects[{QStyle::CC_ToolButton, QStyle::SC_ToolButtonMenu}] = QRect(30, 0, 10, 30);
        QToolButton button;
        button.setProperty(Property::bramoShape, shape);
        auto option = toolOption(rect, enabled | QStyle::State_Raised, "Run");
        // HasMenu asks for a menu arrow. Without SC_ToolButtonMenu, ToolType puts a small arrow in
        // the button's bottom-right corner and follows the button when it moves down by 10.
        option.features = QStyleOptionToolButton::HasMenu;
        if (menuPart)
            option.subControls |= QStyle::SC_ToolButtonMenu;
        drawnControl(*look, option, &button);
        QRect found;
        bool menuPanel = false;
        // Keeps the last down arrow drawn, and notes whether a tool panel was drawn over the menu
        // part's rect.
        for (const auto& drawn : look->primitives) {
            if (drawn.element == QStyle::PE_IndicatorArrowDown)
                found = drawn.rect;
            menuPanel |=
                drawn.element == QStyle::PE_PanelButtonTool && drawn.rect == QRect(30, 0, 10, 30);
        }
        // With the menu part, the arrow sits in the menu rect (30, 0, 10, 30) moved in by one
        // pixel at the left, top and bottom, which gives (31, 1, 9, 28).
        QCOMPARE(found, arrow);
        QCOMPARE(menuPanel, menuPart);
    }

    // A hovered, focused button without a shape labels itself in HighlightedText, and its last
    // record is the focus ring.
    void plainToolButtonTakesHoverColours()
    {
        FixedGeometryLook* look = installFixedLook(1);
        QToolButton button;
        const auto option = toolOption(QRect(0, 0, 60, 24),
                                       enabled | QStyle::State_MouseOver | QStyle::State_HasFocus,
                                       QStringLiteral("Run"));
        const auto records = drawnControl(*look, option, &button);
        const auto texts = ofKind(records, PaintRecord::Text);
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0].pen.color(),
                 TestLook::standardColor(QPalette::Active, QPalette::HighlightedText));
        const PaintRecord& focus = records.back();
        QCOMPARE(focus.kind, PaintRecord::Rect);
        // The ring lies one pixel inside the 60x24 button and is drawn with a 2-pixel pen in the
        // keyboard-focus colour.
        QCOMPARE(focus.rect, QRectF(1, 1, 58, 22));
        QCOMPARE(focus.pen.width(), 2);
        QCOMPARE(focus.pen.color(), TestLook::extendedColor(OnKeyBoardFocusColor));
    }

    // In every look, the label of a plain tool button reads on the fill it shows.
    void plainToolButtonLabelReads_data()
    {
        // Each of the three looks is paired with each of the seven states, giving 21 rows.
        QTest::addColumn<QString>("lookName");
        QTest::addColumn<int>("state");
        const QStyle::State raised = enabled | QStyle::State_Raised;
        const QStyle::State hovered = QStyle::State_MouseOver;
        const std::pair<const char*, QStyle::State> states[] = {
            {"checked", raised | QStyle::State_On},
            {"checked, hovered", raised | QStyle::State_On | hovered},
            {"checked, pressed", raised | QStyle::State_On | QStyle::State_Sunken | hovered},
            {"checked, auto-raise", enabled | QStyle::State_AutoRaise | QStyle::State_On},
            {"hovered", raised | hovered},
            {"pressed", raised | QStyle::State_Sunken | hovered},
            {"at rest", raised},
        };
        for (const char* look : {"light", "mid", "dark"})
            for (const auto& [name, state] : states)
                QTest::addRow("%s, %s", look, name) << QString::fromLatin1(look) << int(state);
    }
    void plainToolButtonLabelReads()
    {
        QFETCH(QString, lookName);
        QFETCH(int, state);
        // The look is picked by name and installed at scale 1.
        ModernShadow* look = lookName == QLatin1String("light")
            ? static_cast<ModernShadow*>(new ModernLightShadow)
            : lookName == QLatin1String("mid") ? static_cast<ModernShadow*>(new ModernMidShadow)
                                               : new ModernDarkShadow;
        installLook(look, 1);
        QToolButton button;
        const auto option =
            toolOption(QRect(0, 0, 80, 24), QStyle::State(state), QStringLiteral("Tool"));
        // The label colour is read from the recorded text, and the fill behind it is read from a
        // real rendering at (6, 12).
        const auto texts = ofKind(drawnControl(*look, option, &button), PaintRecord::Text);
        QCOMPARE(texts.size(), size_t(1));
        const QColor label = texts[0].pen.color();
        // Left of the text, inside the panel's outline.
        const QColor fill =
            renderComplexControl(*look, QStyle::CC_ToolButton, option, &button).pixelColor(6, 12);
        // The label must reach a contrast ratio of at least 4.5 against that fill, and a failure
        // reports both colours and the ratio.
        QVERIFY2(contrastRatio(label, fill) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(label.name(), fill.name())
                                .arg(contrastRatio(label, fill))));
    }

    // The panel of unshaped buttons: fill by state and the Midlight frame.
    void toolButtonPanel_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("frame");
        QTest::newRow("plain") << QString() << int(enabled) << int(ToolButtonBG) << true;
        QTest::newRow("hovered") << QString() << int(enabled | QStyle::State_MouseOver)
                                 << int(ToolButtonHighlight) << true;
        QTest::newRow("checked") << QString() << int(enabled | QStyle::State_On)
                                 << int(ButtonCheckedColor) << false;
        QTest::newRow("auto-raise")
            << QString() << int(enabled | QStyle::State_AutoRaise) << int(ToolButtonBG) << false;
        QTest::newRow("tool bar") << QString(Shape::ToolBar) << int(enabled) << int(ToolButtonBG)
                                  << false;
    }
    // The shape is set on the parent: a ToolBar parent turns off the frame, which shows that the
    // panel looks at its parent's shape.
    void toolButtonPanel()
    {
        QFETCH(QString, shape);
        QFETCH(int, state);
        QFETCH(int, fill);
        QFETCH(bool, frame);
        FixedGeometryLook* look = installFixedLook(1);
        // A default frame width of 2 is fixed on the look for these rows.
        look->metrics[QStyle::PM_DefaultFrameWidth] = 2;
        QWidget parent;
        parent.setProperty(Property::bramoShape, shape);
        QToolButton button(&parent);
        QStyleOption option;
        option.rect = QRect(0, 0, 40, 30);
        option.state = QStyle::State(state);
        option.palette = QApplication::palette();
        const auto records = drawnPrimitive(*look, QStyle::PE_PanelButtonTool, option, &button);
        QVERIFY(!records.empty());
        // What shows inside is the last fill over the button.
        const PaintRecord* inside = nullptr;
        for (const PaintRecord& record : records)
            if (record.kind == PaintRecord::Path && record.brush.style() != Qt::NoBrush)
                inside = &record;
        QVERIFY(inside);
        // Colours are compared by role through roleOf, not by exact value.
        QCOMPARE(TestLook::roleOf(inside->brush.color()),
                 TestLook::roleOf(TestLook::extendedColor(fill)));
        const PaintRecord& last = records.back();
        // A frame shows only when the last record is a rectangle in the active Midlight colour. It
        // covers (0, 0, 39, 29), one pixel less than the 40x30 button each way.
        const bool framed =
            last.kind == PaintRecord::Rect
            && last.pen.color() == TestLook::standardColor(QPalette::Active, QPalette::Midlight);
        QCOMPARE(framed, frame);
        if (frame)
            QCOMPARE(last.rect, QRectF(0, 0, 39, 29));
    }

    void shapedPanel_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("fill");
        QTest::newRow("normal") << int(enabled) << int(ButtonNormalColor);
        QTest::newRow("hovered") << int(enabled | QStyle::State_MouseOver)
                                 << int(ButtonHoveredColor);
        QTest::newRow("disabled, hovered")
            << int(QStyle::State_MouseOver) << int(ButtonNormalColor);
        QTest::newRow("checked") << int(QStyle::State_On) << int(ButtonHoveredColor);
    }
    // A ToolButton-shaped panel at scale 2 is a single rectangle (0, 0, 38, 28) with a
    // TooLButtonBorder outline. Hovering changes the fill only when enabled, and the checked row
    // gets the hovered fill even without State_Enabled.
    void shapedPanel()
    {
        QFETCH(int, state);
        QFETCH(int, fill);
        FixedGeometryLook* look = installFixedLook(2);
        QToolButton button;
        button.setProperty(Property::bramoShape, Shape::ToolButton);
        QStyleOption option;
        option.rect = QRect(0, 0, 40, 30);
        option.state = QStyle::State(state);
        const auto records = drawnPrimitive(*look, QStyle::PE_PanelButtonTool, option, &button);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(records[0].rect, QRectF(0, 0, 38, 28));
        QCOMPARE(records[0].brush.color(), TestLook::extendedColor(fill));
        QCOMPARE(records[0].pen.color(), TestLook::extendedColor(TooLButtonBorder));
    }

    // The framework's primitives read only options made for them.
    void customPrimitives()
    {
        // Three options are built: a bare QStyleOption, a QStyleOptionToolButton, and the
        // framework's StyleOptionToolButton with a menu arrow area.
        FixedGeometryLook* look = installFixedLook(1);
        QStyleOption plain;
        plain.rect = QRect(0, 0, 40, 30);
        QStyleOptionToolButton tool = toolOption(QRect(0, 0, 40, 30), enabled, {});
        StyleOptionToolButton own;
        own.rect = QRect(0, 0, 40, 30);
        own.state = enabled;
        own.menuArrowArea = QPolygon(QVector<QPoint>{{20, 10}, {39, 29}});
        // A bare QStyleOption draws nothing for any of the three elements. The menu arrow also
        // draws nothing with a QStyleOptionToolButton and needs the framework's own option.
        for (int element : {PE_ToolButtonOutline, PE_ToolButtonFill, PE_ToolButtonMenuArrow})
            QVERIFY(drawnPrimitive(*look, element, plain).empty());
        QVERIFY(drawnPrimitive(*look, PE_ToolButtonMenuArrow, tool).empty());

        const auto outline = drawnPrimitive(*look, PE_ToolButtonOutline, tool);
        QCOMPARE(outline.size(), size_t(1));
        // The outline is a path inset by half a pixel, from 0.5 to 39.5 across.
        QCOMPARE(outline[0].path.boundingRect(), QRectF(0.5, 0.5, 39, 29));
        const auto fill = drawnPrimitive(*look, PE_ToolButtonFill, own);
        QCOMPARE(fill.size(), size_t(1));
        // The fill is a path inset by one pixel and painted in the active Base colour.
        QCOMPARE(fill[0].path.boundingRect(), QRectF(1, 1, 38, 28));
        QCOMPARE(fill[0].brush.color(), TestLook::standardColor(QPalette::Active, QPalette::Base));

        const auto arrow =
            ofKind(drawnPrimitive(*look, PE_ToolButtonMenuArrow, own), PaintRecord::Pixmap);
        QCOMPARE(arrow.size(), size_t(1));
        // Centred 5 pixels left of and 3 above the polygon's centre (30, 20).
        QPixmap normal;
        // The expected position uses the size of the normal down-arrow icon, loaded from the icon
        // folder.
        QVERIFY(loadPixmap(normal, iconPath(QStringLiteral("std-arrow_down-normal.svg"))));
        QCOMPARE(arrow[0].rect.topLeft(),
                 QPointF(qRound(25 - normal.width() / 2.0), qRound(17 - normal.height() / 2.0)));
    }
};

HARBELL_TEST_MAIN(ModernToolButtonsTest)
#include "modern_tool_buttons_test.moc"
