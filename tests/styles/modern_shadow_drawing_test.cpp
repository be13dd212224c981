/*
 * Tests drawing helpers of the dark modern look: where item text goes and how disabled text is
 * drawn, the checkered empty pattern, colour mixing, style panels, the focus frame, fake-disabled
 * buttons, style pixmaps and their cache, grips, splitter handles, painter state keepers, and how
 * every element answers a null option. Most tests draw into a transparent image through paint().
 * They then compare it pixel for pixel with an image drawn by plain QPainter calls that the look
 * is expected to match. Tests that go through the application style first call installDarkLook,
 * which also empties QPixmapCache so that pictures cached by an earlier test or scale cannot
 * change the result.
 */
#include "gui/pixmap_loading.h"
#include "styles/fake_disabled.h"
#include "styles/modern_dark_shadow.h"
#include "styles/painter_state.h"
#include "styles/style_options.h"
#include "styles/style_drawing.h"
#include "styles/style_pictures.h"
#include "styles/widget_properties.h"
#include "tests/support/test_main.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <functional>

using namespace Bramo::Style;

namespace {

// The premultiplied ARGB image starts fully transparent, so comparing a drawing with blank() of
// the same size proves that nothing was painted.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Runs the callback with a painter on a fresh blank image, so every drawing starts from the same
// transparent canvas and default painter state.
QImage paint(int width, int height, const std::function<void(QPainter&)>& draw)
{
    QImage image = blank(width, height);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// Answers the two disabled-text hints as asked and leaves all else to the look.
class DisabledTextHints : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of look, so the look passed in is deleted together with this
    // proxy.
    DisabledTextHints(QStyle* look, bool dither, bool etch)
        : QProxyStyle(look), dither(dither), etch(etch)
    {
    }
    // Only the dither and etch hints are overridden. The tests rely on the look asking for these
    // hints while it draws disabled text, so these two flags choose which disabled rendering the
    // look uses.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DitherDisabledText)
            return dither;
        if (hint == SH_EtchDisabledText)
            return etch;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    bool dither;
    bool etch;
};

// QApplication::setStyle takes ownership of the look, and the raw pointer is returned only so that
// tests can call its methods. Clearing the pixmap cache keeps pictures cached by an earlier look
// or scale from being found.
ModernShadow* installDarkLook(double scale = 1.0)
{
    auto* look = new ModernDarkShadow;
    look->setScale(scale);
    QApplication::setStyle(look);
    QPixmapCache::clear();
    return look;
}

} // namespace

class ModernShadowDrawingTest : public QObject
{
    Q_OBJECT

private slots:
    // An empty string must leave the image untouched and must leave the caller's pen as it was,
    // even though a pen was set before the call.
    void itemTextEmptyDrawsNothing()
    {
        ModernDarkShadow look;
        const QImage image = paint(40, 20, [&](QPainter& p) {
            p.setPen(QPen(Qt::green, 3));
            look.drawItemText(&p, QRect(0, 0, 40, 20), Qt::AlignLeft, QPalette(), true, QString(),
                              QPalette::Text);
            QCOMPARE(p.pen(), QPen(Qt::green, 3));
        });
        QCOMPARE(image, blank(40, 20));
    }

    // Enabled text is drawn in the palette colour of the given role, one pixel above the requested
    // rectangle.
    void itemTextIsOnePixelHigher()
    {
        ModernDarkShadow look;
        QPalette palette;
        palette.setColor(QPalette::WindowText, Qt::blue);
        const QRect rect(2, 6, 60, 20);
        const QImage drawn = paint(70, 30, [&](QPainter& p) {
            p.setPen(QPen(Qt::green, 2));
            look.drawItemText(&p, rect, Qt::AlignLeft | Qt::AlignTop, palette, true, "Hg",
                              QPalette::WindowText);
            QCOMPARE(p.pen(), QPen(Qt::green, 2));
        });
        const QImage expected = paint(70, 30, [&](QPainter& p) {
            p.setPen(Qt::blue);
            p.drawText(rect.translated(0, -1), Qt::AlignLeft | Qt::AlignTop, "Hg");
        });
        // The drawn image must equal the same text drawn one pixel higher.
        QCOMPARE(drawn, expected);
        // The drawn image must also differ from text drawn unshifted, which proves that the
        // one-pixel shift really changes pixels and the first comparison is not vacuous.
        QVERIFY(drawn != paint(70, 30, [&](QPainter& p) {
                    p.setPen(Qt::blue);
                    p.drawText(rect, Qt::AlignLeft | Qt::AlignTop, "Hg");
                }));
    }

    // Each row gives the etch colour and the diagonal offset of the etched copy. Dark text etches
    // in the palette's Light colour (yellow), while light text gets a fixed grey instead. The
    // offset grows from 1 at scale 1 to 1.5 at scale 2.
    void etchedDisabledText_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("etch");
        QTest::addColumn<double>("offset");
        QTest::newRow("dark text, scale 1")
            << 1.0 << QColor(40, 40, 40) << QColor(Qt::yellow) << 1.0;
        QTest::newRow("dark text, scale 2")
            << 2.0 << QColor(40, 40, 40) << QColor(Qt::yellow) << 1.5;
        QTest::newRow("light text") << 1.0 << QColor(230, 230, 230) << QColor(180, 180, 180) << 1.0;
    }
    // With the etch hint on and the dither hint off, disabled text must be an etched copy drawn
    // first, then the text itself drawn on top. Swapping that order would hide the text under its
    // etch.
    void etchedDisabledText()
    {
        QFETCH(double, scale);
        QFETCH(QColor, text);
        QFETCH(QColor, etch);
        QFETCH(double, offset);
        // Ownership passes to the DisabledTextHints proxy below, which deletes the look.
        auto* look = new ModernDarkShadow;
        look->setScale(scale);
        DisabledTextHints style(look, false, true);
        QPalette palette;
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::Light, Qt::yellow);
        const QRect rect(2, 6, 60, 20);
        const QImage drawn = paint(70, 30, [&](QPainter& p) {
            style.drawItemText(&p, rect, Qt::AlignLeft | Qt::AlignTop, palette, false, "Hg",
                               QPalette::Text);
        });
        // Moving the top up by one pixel with AlignTop places the text one pixel higher, the same
        // as enabled text.
        const QRect textRect = rect.adjusted(0, -1, 0, 0);
        const QImage expected = paint(70, 30, [&](QPainter& p) {
            p.setPen(etch);
            // The etch is the same text moved right and down by the offset; with the scale-2 row
            // the copy starts at (3.5, 6.5).
            p.drawText(QRectF(textRect).translated(offset, offset), Qt::AlignLeft | Qt::AlignTop,
                       "Hg");
            p.setPen(text);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, "Hg");
        });
        QCOMPARE(drawn, expected);
    }

    // Only the pen is checked here: drawing dithered disabled text must hand the caller's pen back
    // unchanged.
    void ditheredDisabledTextPutsThePenBack()
    {
        auto* look = new ModernDarkShadow;
        DisabledTextHints style(look, true, false);
        QImage image = blank(70, 30);
        QPainter painter(&image);
        const QPen pen(Qt::red, 2);
        painter.setPen(pen);
        style.drawItemText(&painter, QRect(2, 6, 60, 20), Qt::AlignLeft, QPalette(), false, "Hg",
                           QPalette::Text);
        QCOMPARE(painter.pen(), pen);
    }

    // A size of 0 asks for the default square, which comes out 3 pixels at scale 1 and 5 pixels at
    // scale 1.5. A size that is given is used as it is, even at scale 2.
    void emptyPattern_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("square");
        QTest::newRow("default at scale 1") << 1.0 << 0 << 3;
        QTest::newRow("default at scale 1.5") << 1.5 << 0 << 5;
        QTest::newRow("given size") << 2.0 << 4 << 4;
    }
    // The pattern must be two by two squares: white at top left and bottom right, and grey (204)
    // at the other two corners.
    void emptyPattern()
    {
        QFETCH(double, scale);
        QFETCH(int, size);
        QFETCH(int, square);
        // The cache is cleared first so that a pattern cached by an earlier row cannot be
        // returned.
        QPixmapCache::clear();
        ModernDarkShadow look;
        look.setScale(scale);
        const QPixmap pattern = look.emptyPattern(size);
        QCOMPARE(pattern.size(), QSize(2 * square, 2 * square));
        const QImage image = pattern.toImage();
        const QRgb white = qRgb(255, 255, 255);
        const QRgb grey = qRgb(204, 204, 204);
        QCOMPARE(image.pixel(0, 0), white);
        QCOMPARE(image.pixel(square - 1, square - 1), white);
        QCOMPARE(image.pixel(square, 0), grey);
        QCOMPARE(image.pixel(0, square), grey);
        QCOMPARE(image.pixel(square, square), white);
        QCOMPARE(image.pixel(2 * square - 1, 2 * square - 1), white);
        // A second request must return the very same cached pixmap, which is checked through an
        // equal cacheKey.
        QCOMPARE(look.emptyPattern(size).cacheKey(), pattern.cacheKey());
    }

    // The mix weights the first colour by percent and the second by the rest, truncating each
    // channel. For 75%, red is 200*0.75 + 100*0.25 = 175 and blue is 0 + 50*0.25 = 12.5, which
    // truncates to 12. Alpha is always taken from the first colour, even at 0%.
    void mixColors_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QColor>("mixed");
        QTest::newRow("truncated")
            << QColor(200, 100, 0) << QColor(100, 0, 50) << 75 << QColor(175, 75, 12);
        QTest::newRow("all first") << QColor(1, 2, 3) << QColor(9, 9, 9) << 100 << QColor(1, 2, 3);
        QTest::newRow("all second, first's alpha")
            << QColor(1, 2, 3, 40) << QColor(9, 9, 9, 255) << 0 << QColor(9, 9, 9, 40);
    }
    void mixColors()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(int, percent);
        QFETCH(QColor, mixed);
        QCOMPARE(Bramo::Style::mixColors(first, second, percent), mixed);
    }

    // The result keeps the colour spec of the first argument (HSV here), while its RGB value
    // matches the RGB mix above.
    void mixColorsKeepsTheColourModel()
    {
        const QColor mixed =
            Bramo::Style::mixColors(QColor(200, 100, 0).toHsv(), QColor(100, 0, 50), 75);
        QCOMPARE(mixed.spec(), QColor::Hsv);
        QCOMPARE(mixed.toRgb(), QColor(175, 75, 12));
    }

    // With radius 0 the panel falls back to Qt's own drawing: qDrawShadePanel for Sunken and
    // Raised, and qDrawPlainRect in the Midlight colour for Plain.
    void stylePanelWithoutRadiusIsQtsPanel()
    {
        QPalette palette;
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Dark, Qt::darkBlue);
        palette.setColor(QPalette::Midlight, Qt::magenta);
        const QBrush fill(Qt::cyan);
        const QRect rect(3, 2, 30, 16);
        for (QFrame::Shadow shadow : {QFrame::Sunken, QFrame::Raised}) {
            QCOMPARE(paint(40, 20,
                           [&](QPainter& p) {
                               qDrawStylePanel(&p, rect, palette, shadow, 2, 0, &fill);
                           }),
                     paint(40, 20, [&](QPainter& p) {
                         qDrawShadePanel(&p, rect, palette, shadow == QFrame::Sunken, 2, &fill);
                     }));
        }
        QCOMPARE(
            paint(40, 20,
                  [&](QPainter& p) { qDrawStylePanel(&p, rect, palette, QFrame::Plain, 1, 0); }),
            paint(40, 20, [&](QPainter& p) { qDrawPlainRect(&p, rect, Qt::magenta, 1); }));
        // A rectangle of zero width draws nothing, even with a radius and a fill.
        QCOMPARE(paint(40, 20,
                       [&](QPainter& p) {
                           qDrawStylePanel(&p, QRect(0, 0, 0, 10), palette, QFrame::Sunken, 1, 4,
                                           &fill);
                       }),
                 blank(40, 20));
    }

    // Device pixel ratios used by the rounded panel test below.
    void roundedStylePanel_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("plain screen") << 1.0;
        QTest::newRow("high-dpi screen") << 2.0;
    }
    // Top and left edges in the dark colour, bottom and right in the light one
    // when sunken, filled inside; on a high-dpi device the panel covers the same
    // logical rectangle.
    void roundedStylePanel()
    {
        QFETCH(double, ratio);
        QPalette palette;
        palette.setColor(QPalette::Light, Qt::white);
        palette.setColor(QPalette::Dark, Qt::blue);
        const QBrush fill(Qt::green);
        // The image is allocated in device pixels and given the ratio, so the painter still works
        // in a logical 40x20 area.
        QImage image = blank(int(40 * ratio), int(20 * ratio));
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        // A radius of 4 selects the rounded drawing, not Qt's plain panel.
        qDrawStylePanel(&painter, QRect(0, 0, 40, 20), palette, QFrame::Sunken, 1, 4, &fill);
        // The caller's pen and antialiasing hint must both come back unchanged.
        QCOMPARE(painter.pen(), QPen(Qt::red));
        QCOMPARE(painter.testRenderHint(QPainter::Antialiasing), false);
        painter.end();
        // Maps logical coordinates to device pixels. At ratio 2, at(20, 19.5) reads pixel (40,
        // 39), the last row.
        const auto at = [&](double x, double y) {
            return QColor(image.pixel(int(x * ratio), int(y * ratio)));
        };
        QCOMPARE(at(20, 0), QColor(Qt::blue));
        QCOMPARE(at(0, 10), QColor(Qt::blue));
        QCOMPARE(at(20, 19.5), QColor(Qt::white));
        QCOMPARE(at(39.5, 10), QColor(Qt::white));
        QCOMPARE(at(20, 10), QColor(Qt::green));
        // The rounded corner leaves the top-left pixel transparent.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void focusFrame_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    // A focus frame is drawn only when the option has State_HasFocus; without it the image stays
    // blank.
    void focusFrame()
    {
        QFETCH(double, scale);
        ModernDarkShadow look;
        look.setScale(scale);
        QStyleOption option;
        option.rect = QRect(0, 0, 40, 24);
        QCOMPARE(paint(40, 24, [&](QPainter& p) { look.drawFocusFrame(&option, &p); }),
                 blank(40, 24));

        option.state |= QStyle::State_HasFocus;
        // The caller's pen, opacity and antialiasing hint are set or checked to prove the frame
        // restores them all.
        const QImage drawn = paint(40, 24, [&](QPainter& p) {
            p.setPen(Qt::red);
            p.setOpacity(0.9);
            look.drawFocusFrame(&option, &p);
            QCOMPARE(p.pen(), QPen(Qt::red));
            QCOMPARE(p.opacity(), 0.9);
            QCOMPARE(p.testRenderHint(QPainter::Antialiasing), false);
        });
        const QColor focus(0, 116, 214);
        // The expected frame uses opacity 0.7 although the caller set 0.9, so the frame sets its
        // own opacity and does not multiply the caller's. It is an antialiased 2-pixel rounded
        // ring inset by one pixel, with a radius of 4 times the scale.
        const QImage expected = paint(40, 24, [&](QPainter& p) {
            p.setOpacity(0.7);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(focus, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            p.drawRoundedRect(QRectF(1, 1, 38, 22), 4 * scale, 4 * scale, Qt::AbsoluteSize);
        });
        QCOMPARE(drawn, expected);
        // The ring lies one pixel inside: its 2-pixel pen covers rows 0 and 1 at the top.
        const QColor top = drawn.pixelColor(20, 1);
        // 0.7 * 255 = 178.5 rounds to 179, and one step of rounding either way is allowed.
        QVERIFY(qAbs(top.alpha() - qRound(0.7 * 255)) <= 1);
        QVERIFY(qAbs(top.blue() - focus.blue()) <= 2 && qAbs(top.green() - focus.green()) <= 2);
        // The ring is not filled, so the middle of the frame stays transparent.
        QCOMPARE(qAlpha(drawn.pixel(20, 12)), 0);
    }

    // A button that is disabled only because its FakeDisabled parent is disabled must be drawn as
    // if it were enabled. A button disabled in its own right must still look disabled.
    void fakeDisabledButtonLooksEnabled()
    {
        installDarkLook();
        QFrame frame;
        frame.setProperty(Property::FakeDisabled, true);
        auto* button = new QPushButton("Apply", &frame);
        auto* disabledItself = new QPushButton("Apply", &frame);
        // The layout installs itself on the frame.
        new QVBoxLayout(&frame);
        frame.layout()->addWidget(button);
        frame.layout()->addWidget(disabledItself);
        frame.setEnabled(false);
        disabledItself->setEnabled(false);
        // isFakeDisabled is true only for the button whose disabled state comes from its parent;
        // it is false for the self-disabled button and for a null widget.
        QVERIFY(isFakeDisabled(button, false));
        QVERIFY(!isFakeDisabled(disabledItself, false));
        QVERIFY(!isFakeDisabled(nullptr, true));

        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(0, 0, 80, 24);
        option.text = "Apply";
        QVERIFY(!option.state.testFlag(QStyle::State_Enabled));
        // The state and colour group are saved so that the test can check that drawing restores
        // any change it makes to the option.
        const QStyle::State state = option.state;
        QCOMPARE(option.palette.currentColorGroup(), QPalette::Disabled);
        QStyle* style = QApplication::style();
        const QImage drawn = paint(80, 24, [&](QPainter& p) {
            style->drawControl(QStyle::CE_PushButton, &option, &p, button);
        });
        QCOMPARE(option.state, state);
        QCOMPARE(option.palette.currentColorGroup(), QPalette::Disabled);

        // The reference copy carries State_Enabled and the Active colour group, and it is drawn
        // without a widget so that no fake-disabled lookup applies.
        QStyleOptionButton enabled = option;
        enabled.state |= QStyle::State_Enabled;
        enabled.palette.setCurrentColorGroup(QPalette::Active);
        QCOMPARE(drawn, paint(80, 24, [&](QPainter& p) {
                     style->drawControl(QStyle::CE_PushButton, &enabled, &p, nullptr);
                 }));
        const QImage asDisabled = paint(80, 24, [&](QPainter& p) {
            style->drawControl(QStyle::CE_PushButton, &option, &p, disabledItself);
        });
        // The same option drawn for the self-disabled button must give a different image, so the
        // equal image above comes from the fake-disabled rule.
        QVERIFY(asDisabled != drawn);
    }

    void stylePixmaps()
    {
        // Scale 2 is installed, and the cache is cleared by installDarkLook.
        ModernShadow* look = installDarkLook(2.0);
        QPixmap pixmap;
        // Not in the bundle folder itself: found in the icon folder, cached under the bundle key.
        QVERIFY(look->loadStylePixmap(Picture::arrowDown[1], pixmap));
        QVERIFY(QPixmapCache::find(look->resourcePath() + Picture::arrowDown[1], &pixmap));
        QVERIFY(look->loadStylePixmap(Picture::checkBox[2][2], pixmap));
        // The checkbox picture loaded at scale 2 is 32 pixels square.
        QCOMPARE(pixmap.size(), QSize(32, 32));
        // An unknown file name makes loading fail instead of returning an empty pixmap.
        QVERIFY(!look->loadStylePixmap("no-such-picture.svg", pixmap));

        const QString arrow = iconPath(Picture::arrowDown[1]);
        // The icon path must not be cached yet, so the draw below is what caches it.
        QVERIFY(!QPixmapCache::find(arrow, &pixmap));
        const QImage drawn = paint(40, 40, [&](QPainter& p) {
            ModernShadow::drawCentredPixmap(&p, arrow, QPointF(20, 20), 100);
        });
        // Drawing caches the picture under its icon path at 20x20.
        QVERIFY(QPixmapCache::find(arrow, &pixmap));
        QCOMPARE(pixmap.size(), QSize(20, 20));
        // The picture is centred on (20, 20), so its 20x20 pixmap starts at (10, 10).
        QCOMPARE(drawn, paint(40, 40, [&](QPainter& p) { p.drawPixmap(10, 10, pixmap); }));
        // A resource that does not exist draws nothing, and caching it reports false.
        QCOMPARE(paint(40, 40,
                       [&](QPainter& p) {
                           ModernShadow::drawCentredPixmap(&p, ":/no/such.svg", QPointF(20, 20),
                                                           100);
                       }),
                 blank(40, 40));
        QVERIFY(!ModernShadow::cacheStylePixmap(":/no/such.svg"));
    }

    void handleGrip()
    {
        // The grips draw in the installed look's colours, so the dark look is installed first.
        installDarkLook();
        QStyleOption option;
        option.palette.setColor(QPalette::Light, Qt::yellow);
        const QImage drawn = paint(20, 10, [&](QPainter& p) {
            drawHandleGrip(&p, &option, QRect(0, 0, 20, 10), Qt::Vertical, nullptr);
        });
        // Four 3-pixel grips along the top edge, 2 pixels apart, lit in the middle.
        for (int x : {1, 6, 11, 16})
            QCOMPARE(QColor(drawn.pixel(x, 1)), QColor(Qt::yellow));
        // x = 3 falls in the gap between the first two grips, and row 5 lies below the grips, so
        // both stay transparent.
        QCOMPARE(qAlpha(drawn.pixel(3, 1)), 0);
        QCOMPARE(qAlpha(drawn.pixel(1, 5)), 0);
    }

    // Six grips down the middle third of the handle, lit when hovered.
    void splitterHandles_data()
    {
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("between side-by-side panes") << true << false;
        QTest::newRow("between stacked panes") << false << false;
        QTest::newRow("hovered") << true << true;
    }

    // The splitter handle is 7 pixels thick and 90 long. State_Horizontal marks panes side by
    // side, which makes the handle a vertical strip.
    void splitterHandles()
    {
        QFETCH(bool, sideBySide);
        QFETCH(bool, hovered);
        ModernShadow* look = installDarkLook();
        QStyleOption option;
        option.rect = sideBySide ? QRect(0, 0, 7, 90) : QRect(0, 0, 90, 7);
        option.state = QStyle::State_Enabled;
        if (sideBySide)
            option.state |= QStyle::State_Horizontal;
        if (hovered)
            option.state |= QStyle::State_MouseOver;
        option.palette.setColor(QPalette::Light, Qt::yellow);
        option.palette.setColor(QPalette::Midlight, Qt::blue);
        const QImage drawn = paint(option.rect.width(), option.rect.height(), [&](QPainter& p) {
            look->drawControl(QStyle::CE_Splitter, &option, &p);
        });
        // The grips start at the middle third: 29 = 44 - 90 / 6, two pixels in across.
        const auto at = [&](int along, int across) {
            // Swaps x and y by orientation, so one set of checks covers both handles.
            return sideBySide ? drawn.pixelColor(across, along) : drawn.pixelColor(along, across);
        };
        // The grips sit 5 pixels apart, at 30, 35 and on to 55.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(at(30 + 5 * i, 3), QColor(Qt::yellow));
        // 60 lies past the sixth grip, so no grip colour is drawn there.
        QVERIFY(at(60, 3) != QColor(Qt::yellow));
        // Hovering paints the handle's edge in Midlight (blue); otherwise the edge stays
        // transparent.
        if (hovered)
            QCOMPARE(at(5, 0), QColor(Qt::blue));
        else
            QCOMPARE(at(5, 0).alpha(), 0);
    }

    void halfDiscHandle()
    {
        installDarkLook();
        // The fill is the look's slider handle colour, read after the dark look is installed.
        const QColor fill = extendedColor(SliderHandleColor, QColor());
        for (bool leftHalf : {true, false}) {
            const QImage drawn = paint(20, 20, [&](QPainter& p) {
                ModernShadow::drawHalfDiscHandle(&p, QRect(0, 0, 20, 20), leftHalf);
            });
            // The left half-disc fills x = 5 and leaves x = 14 empty; the right half-disc does the
            // reverse.
            QCOMPARE(QColor(drawn.pixel(leftHalf ? 5 : 14, 10)), fill);
            QCOMPARE(qAlpha(drawn.pixel(leftHalf ? 14 : 5, 10)), 0);
        }
    }

    // By default the keeper brings back pen, brush and clipping when it is destroyed but keeps
    // transform changes, so the translation by (3, 3) survives the first scope.
    void painterStateKeeper()
    {
        QImage image = blank(10, 10);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        painter.setBrush(Qt::blue);
        {
            PainterStateKeeper keeper(&painter);
            painter.setPen(Qt::green);
            painter.setBrush(Qt::green);
            painter.setClipRect(0, 0, 5, 5);
            painter.translate(3, 3);
        }
        QCOMPARE(painter.pen(), QPen(Qt::red));
        QCOMPARE(painter.brush(), QBrush(Qt::blue));
        QVERIFY(!painter.hasClipping());
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 3));
        {
            // With the second argument true, the transform is restored too, so the extra
            // translation is undone.
            PainterStateKeeper keeper(&painter, true);
            painter.translate(1, 1);
        }
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 3));
        {
            // Each save() through the counter is matched by a restore when the counter is
            // destroyed; two saves here undo both translations.
            PainterRestoreCounter counter(&painter);
            counter.save();
            painter.translate(1, 1);
            counter.save();
            painter.translate(1, 1);
        }
        QCOMPARE(painter.transform(), QTransform::fromTranslate(3, 3));
    }

    // Every element, Qt's and the framework's, answers a missing option without
    // touching it: nothing drawn, null rectangles, the contents size.
    void nullOptionsDrawAndMeasureNothing()
    {
        ModernShadow* look = installDarkLook();
        QImage image = blank(40, 40);
        QPainter painter(&image);
        // Qt's standard primitives run from 0 to the last standard value, and the framework's own
        // primitives run from just after PE_CustomBase to PE_RoundedOutline. The control and
        // complex-control loops below follow the same pattern.
        for (uint e = 0; e <= QStyle::PE_IndicatorTabTearRight; ++e)
            look->drawPrimitive(QStyle::PrimitiveElement(e), nullptr, &painter);
        for (uint e = QStyle::PE_CustomBase + 1; e <= PE_RoundedOutline; ++e)
            look->drawPrimitive(QStyle::PrimitiveElement(e), nullptr, &painter);
        for (uint e = 0; e <= QStyle::CE_ShapedFrame; ++e)
            look->drawControl(QStyle::ControlElement(e), nullptr, &painter);
        for (uint e = QStyle::CE_CustomBase + 1; e <= CE_SwatchMarker; ++e)
            look->drawControl(QStyle::ControlElement(e), nullptr, &painter);
        QVector<QStyle::ComplexControl> controls;
        for (uint c = 0; c <= QStyle::CC_MdiControls; ++c)
            controls << QStyle::ComplexControl(c);
        for (uint c = QStyle::CC_CustomBase + 1; c <= CC_RangeSlider; ++c)
            controls << QStyle::ComplexControl(c);
        for (const QStyle::ComplexControl control : controls) {
            look->drawComplexControl(control, nullptr, &painter);
            QCOMPARE(look->hitTestComplexControl(control, nullptr, QPoint(5, 5)),
                     QStyle::SC_None);
            // Tries each single-bit sub-control from 0x1 to 0x8000, which is sixteen parts per
            // complex control.
            for (uint part = 1; part <= 0x8000; part <<= 1)
                QVERIFY(look->subControlRect(control, nullptr, QStyle::SubControl(part)).isNull());
        }
        // The painter is ended before the image is compared, so that all drawing has reached the
        // image.
        painter.end();
        QCOMPARE(image, blank(40, 40));
        for (uint e = 0; e <= QStyle::SE_PushButtonBevel; ++e)
            QVERIFY(look->subElementRect(QStyle::SubElement(e), nullptr).isNull());
        for (uint e = QStyle::SE_CustomBase + 1; e <= SE_CustomLast; ++e)
            QVERIFY(look->subElementRect(QStyle::SubElement(e), nullptr).isNull());
        // sizeFromContents must hand back the contents size unchanged when there is no option.
        for (uint c = 0; c <= QStyle::CT_ItemViewItem; ++c)
            QCOMPARE(look->sizeFromContents(QStyle::ContentsType(c), nullptr, QSize(30, 20)),
                     QSize(30, 20));
    }

    // A caller's antialiased clip path must come back smooth, not as a region of rows.
    void painterStateKeeperKeepsClipPath()
    {
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(2.5, 2.5, 25, 17));
        // Draws through an antialiased ellipse clip, optionally after a keeper scope that changes
        // the hint and clip. The keeper version must equal the plain one, which proves that the
        // smooth clip path is restored and not replaced by a region of whole rows.
        const auto fillThroughClip = [&](bool withKeeper) {
            return paint(30, 22, [&](QPainter& p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setClipPath(ellipse);
                if (withKeeper) {
                    PainterStateKeeper keeper(&p);
                    p.setRenderHint(QPainter::Antialiasing, false);
                    p.setClipRect(0, 0, 4, 4);
                }
                p.fillRect(0, 0, 30, 22, Qt::black);
            });
        };
        const QImage expected = fillThroughClip(false);
        QCOMPARE(fillThroughClip(true), expected);
        QImage image = blank(30, 22);
        QPainter painter(&image);
        painter.setClipPath(ellipse);
        { PainterStateKeeper keeper(&painter); }
        // A keeper that changes nothing must still leave the exact clip path in place.
        QCOMPARE(painter.clipPath(), ellipse);
    }
};

HARBELL_TEST_MAIN(ModernShadowDrawingTest)
#include "modern_shadow_drawing_test.moc"
