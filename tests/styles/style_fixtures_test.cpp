/*
 * Tests the fixtures that the style tests build on. RecordingPaintDevice keeps each painter call
 * as a record that a test can query by kind. TestLook gives every palette entry a colour of its
 * own, which roleOf maps back to a role name. renderWidget draws a widget in a given look at a
 * given scale. Each test drives one fixture the way a style test would and checks what it recorded
 * or rendered.
 */
#include "styles/extended_color_role.h"
#include "tests/support/recording_paint_device.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

using namespace TestSupport;

class StyleFixturesTest : public QObject
{
    Q_OBJECT

private slots:
    void recordingDeviceKeepsWhatWasDrawn()
    {
        RecordingPaintDevice device;
        QFont bold;
        bold.setPixelSize(12);
        bold.setWeight(QFont::Bold);
        const QRectF box(10, 5, 120, 30);
        {
            QPainter painter(&device);
            painter.setFont(bold);
            painter.setPen(QPen(Qt::red, 2));
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Save"));
            painter.fillRect(QRect(1, 2, 3, 4), Qt::blue);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(5, 0);
            painter.drawRoundedRect(QRectF(0, 0, 20, 10), 3, 3);
            painter.drawPixmap(0, 0, QPixmap(7, 6));
        }
        // records filters by kind, while texts gives only the drawn strings.
        const auto texts = device.records(PaintRecord::Text);
        QCOMPARE(device.texts(), QStringList{"Save"});
        QCOMPARE(texts[0].font.weight(), int(QFont::Bold));
        QCOMPARE(texts[0].pen, QPen(Qt::red, 2));
        // The box and flags are told by comparing with the call a test expects.
        const auto right = expectedText(bold, box, Qt::AlignRight | Qt::AlignVCenter, "Save");
        const auto left = expectedText(bold, box, Qt::AlignLeft | Qt::AlignVCenter, "Save");
        QVERIFY(sameText(texts[0], right[0]));
        QVERIFY(!sameText(texts[0], left[0]));
        // For right-aligned text the recorded rect ends at the right edge of the box given to
        // drawText.
        QCOMPARE(texts[0].rect.right(), box.right());

        const auto rects = device.records(PaintRecord::Rect);
        // fillRect is recorded as one Rect with no pen and the fill colour in its brush.
        QCOMPARE(rects.size(), size_t(1));
        QCOMPARE(rects[0].rect, QRectF(1, 2, 3, 4));
        QCOMPARE(rects[0].pen.style(), Qt::NoPen);
        QCOMPARE(rects[0].brush.color(), QColor(Qt::blue));

        // The rounded rect arrives as a path in its own coordinates; the translation and the
        // antialiasing hint are stored beside it.
        const auto paths = device.records(PaintRecord::Path);
        QCOMPARE(paths.size(), size_t(1));
        QCOMPARE(paths[0].path.boundingRect(), QRectF(0, 0, 20, 10));
        QCOMPARE(paths[0].transform, QTransform::fromTranslate(5, 0));
        QVERIFY(paths[0].antialiased);
        const auto pixmaps = device.records(PaintRecord::Pixmap);
        QCOMPARE(pixmaps.size(), size_t(1));
        // Only the pixmap's size is recorded for comparison here.
        QCOMPARE(pixmaps[0].pixmapSize, QSize(7, 6));
    }

    // Checks that no two palette entries share a colour, so roleOf can name the role of any pixel.
    void testLookHasOneColourPerRole()
    {
        TestLook look;
        const QPalette palette = look.standardPalette();
        QSet<QRgb> seen;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                // NoRole is not a colour and PlaceholderText is left out, so neither is checked or
                // counted.
                if (role == QPalette::NoRole || role == QPalette::PlaceholderText)
                    continue;
                const auto r = QPalette::ColorRole(role);
                QCOMPARE(palette.color(group, r), TestLook::standardColor(group, r));
                seen.insert(palette.color(group, r).rgb());
            }
        QCOMPARE(TestLook::roleOf(palette.color(QPalette::Disabled, QPalette::Text)),
                 QStringLiteral("Disabled Text"));
        const Bramo::Style::ExtendedPalette* extended = look.extendedPalette();
        for (int role = 1; role < Bramo::Style::extendedColorRoleCount; ++role) {
            // Role 0 (None) is skipped. An invalid QColor fallback would show up as a mismatch if
            // the look lacked a role.
            const QColor color = Bramo::Style::paletteColor(extended, role, QColor());
            QCOMPARE(color, TestLook::extendedColor(role));
            seen.insert(color.rgb());
        }
        QCOMPARE(TestLook::roleOf(TestLook::extendedColor(Bramo::Style::MenuItemHighlight)),
                 QStringLiteral("extended MenuItemHighlight"));
        // Any two entries with the same colour would make the set smaller than this count of every
        // entry checked.
        QCOMPARE(seen.size(), 3 * 19 + Bramo::Style::extendedColorRoleCount - 1);
    }

    void widgetsRenderInTheLookAtItsScale()
    {
        QLabel small(QStringLiteral("Models"));
        const QImage one = renderWidget(small, new TestLook, 1);
        QLabel large(QStringLiteral("Models"));
        const QImage two = renderWidget(large, new TestLook, 2);
        // A window that never reaches a screen is never the active one.
        QCOMPARE(TestLook::roleOf(one.pixelColor(0, 0)), QStringLiteral("Inactive Window"));
        QCOMPARE(TestLook::roleOf(two.pixelColor(0, 0)), QStringLiteral("Inactive Window"));
        // The 2x image must be at least twice as tall, less 2 pixels for rounding. For example, 20
        // pixels at scale 1 needs at least 38 at scale 2.
        QVERIFY2(two.height() >= 2 * one.height() - 2,
                 qPrintable(QStringLiteral("%1 at 1, %2 at 2").arg(one.height()).arg(two.height())));
    }
};

HARBELL_TEST_MAIN(StyleFixturesTest)
#include "style_fixtures_test.moc"
