// Icon sets, pixmaps and cursors on small pictures written by the test, under
// a modern look whose icon folder the test chooses.
#include "gui/app_icon.h"
#include "gui/cursor_loading.h"
#include "gui/pixmap_loading.h"
#include "gui/resource_bundles.h"
#include "gui/themed_icons.h"
#include "gui/widget_scaling.h"
#include "gui/ui_scale.h"
#include "styles/modern_shadow.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Bramo::Style;

namespace {

// Pure colours, so centre pixels compare exactly after scaling.
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);

// Writes a square SVG filled with one colour; the side is also its default size, 24 unless asked.
void writeSvg(const QString& path, const QColor& color, int side = 24)
{
    TestSupport::writeFile(path, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                                "height=\"%1\"><rect width=\"%1\" height=\"%1\" "
                                                "fill=\"%2\"/></svg>")
                                     .arg(side)
                                     .arg(color.name())
                                     .toUtf8());
}

// Writes a square PNG of one colour, 10 pixels unless asked; a failed save fails the running test.
void writePng(const QString& path, const QColor& color, int side = 10)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(path));
}

// Reads the middle pixel, which a single-colour picture keeps at any scale.
QColor centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Renders the icon at 24x24 in the given mode and state and returns its centre, so the file each
// mode uses can be told apart by colour.
QColor shown(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    return centre(icon.pixmap(QSize(24, 24), mode, state));
}

// Counts the warnings that contain a text while it lives.
class WarningCounter
{
public:
    // Only one counter may live at a time. The handler is a capture-free lambda so that it
    // converts to a plain function pointer, and it reaches the text and the count through static
    // members shared by all counters.
    explicit WarningCounter(const QString& text)
    {
        watched = text;
        count = 0;
        // The previous handler is kept only to be restored; warnings seen in the meantime are not
        // passed on to it.
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg && message.contains(watched))
                    ++count;
            });
    }
    ~WarningCounter() { qInstallMessageHandler(previous); }
    int seen() const { return count; }

private:
    static inline QString watched;
    static inline int count = 0;
    QtMessageHandler previous;
};

// A modern look with a chosen icon folder and scale, installed as the application style.
ModernShadow* installLook(const QString& iconFolder, double scale = 1.0)
{
    // The application takes ownership of the style; the pointer is returned so a test can change
    // the scale or icon folder afterwards.
    auto* style = new ModernShadow;
    style->setProperty(Property::IconPath, iconFolder);
    style->setScale(scale);
    QApplication::setStyle(style);
    return style;
}

} // namespace

class ThemedIconsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Ends with a slash, so file names and prefixes can be appended directly.
    QString folder(const QString& name) const { return dir.path() + QLatin1Char('/') + name + QLatin1Char('/'); }

private slots:
    void initTestCase()
    {
        // The png and mixed folders are made before any test writes to them, because QImage::save
        // in writePng does not create a missing folder.
        QVERIFY(dir.isValid());
        QDir().mkpath(folder("png"));
        QDir().mkpath(folder("mixed"));
    }

    // With only the normal SVG, every enabled mode and both states show it. Disabled shows the
    // same colour at about a quarter opacity, alpha 64 of 255 within 1.
    void svgSetWithTheNormalFileOnly()
    {
        writeSvg(folder("svg") + "only-normal.svg", red);
        const QIcon icon = iconByPrefixAbs(folder("svg") + "only", QSize(), true);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            QCOMPARE(shown(icon, mode, QIcon::Off), red);
        QCOMPARE(shown(icon, QIcon::Active, QIcon::On), red);
        const QColor disabled = shown(icon, QIcon::Disabled, QIcon::Off);
        QCOMPARE(disabled.rgb(), red.rgb());
        QVERIFY(qAbs(disabled.alpha() - 64) <= 1);
    }

    // The hovered file serves Active and Selected for Off, and the checked file serves On in every
    // enabled mode. Disabled On is the checked colour faded to about 64 alpha.
    void svgSetWithTheCheckedFile()
    {
        writeSvg(folder("svg") + "check-normal.svg", red);
        writeSvg(folder("svg") + "check-normal-hovered.svg", yellow);
        writeSvg(folder("svg") + "check-checked.svg", blue);
        const QIcon icon = iconByPrefixAbs(folder("svg") + "check", QSize(), true);
        QCOMPARE(shown(icon, QIcon::Normal, QIcon::Off), red);
        QCOMPARE(shown(icon, QIcon::Active, QIcon::Off), yellow);
        QCOMPARE(shown(icon, QIcon::Selected, QIcon::Off), yellow);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            QCOMPARE(shown(icon, mode, QIcon::On), blue);
        const QColor disabled = shown(icon, QIcon::Disabled, QIcon::On);
        QCOMPARE(disabled.rgb(), blue.rgb());
        QVERIFY(qAbs(disabled.alpha() - 64) <= 1);
    }

    // When a normal SVG exists, the PNGs beside it are ignored, even the hover one for Active.
    void svgWinsOverPng()
    {
        writeSvg(folder("mixed") + "both-normal.svg", red);
        writePng(folder("mixed") + "both.png", green);
        writePng(folder("mixed") + "both-hover.png", yellow);
        const QIcon icon = iconByPrefixAbs(folder("mixed") + "both", QSize(), true);
        QCOMPARE(shown(icon, QIcon::Normal, QIcon::Off), red);
        QCOMPARE(shown(icon, QIcon::Active, QIcon::Off), red);
    }

    // A prefix naming a single PNG serves all enabled modes and states but gets no disabled form.
    // A -hover file then serves Active in both states, and a -disabled file serves Disabled.
    void singlePngSet()
    {
        writePng(folder("png") + "single.png", green);
        const QIcon icon = iconByPrefixAbs(folder("png") + "single", QSize(), true);
        QCOMPARE(shown(icon, QIcon::Normal, QIcon::Off), green);
        QCOMPARE(shown(icon, QIcon::Active, QIcon::Off), green);
        QCOMPARE(shown(icon, QIcon::Active, QIcon::On), green);
        QVERIFY(icon.availableSizes(QIcon::Disabled, QIcon::Off).isEmpty());

        writePng(folder("png") + "hover.png", green);
        writePng(folder("png") + "hover-hover.png", yellow);
        writePng(folder("png") + "hover-disabled.png", blue);
        const QIcon hover = iconByPrefixAbs(folder("png") + "hover", QSize(), true);
        QCOMPARE(shown(hover, QIcon::Active, QIcon::Off), yellow);
        QCOMPARE(shown(hover, QIcon::Active, QIcon::On), yellow);
        QCOMPARE(shown(hover, QIcon::Disabled, QIcon::Off), blue);
    }

    // Without a checked file, On has no Normal sizes, but Active On still shows the hovered file.
    // Once set-checked.png exists it serves On in every enabled mode, and Disabled On still gets
    // nothing.
    void normalPngSet()
    {
        writePng(folder("png") + "set-normal.png", red);
        writePng(folder("png") + "set-normal-hovered.png", yellow);
        const QIcon unchecked = iconByPrefixAbs(folder("png") + "set", QSize(), true);
        QCOMPARE(shown(unchecked, QIcon::Selected, QIcon::Off), yellow);
        QCOMPARE(shown(unchecked, QIcon::Active, QIcon::On), yellow);
        QVERIFY(unchecked.availableSizes(QIcon::Normal, QIcon::On).isEmpty());

        writePng(folder("png") + "set-checked.png", blue);
        const QIcon checked = iconByPrefixAbs(folder("png") + "set", QSize(), true);
        QCOMPARE(shown(checked, QIcon::Normal, QIcon::Off), red);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
            QCOMPARE(shown(checked, mode, QIcon::On), blue);
        QVERIFY(checked.availableSizes(QIcon::Disabled, QIcon::On).isEmpty());
    }

    // A missing set logs one warning with this exact text, trailing newline included. The quiet
    // call and the empty prefix are expected to return null icons.
    void missingSetsWarnOnlyWhenAsked()
    {
        const QString prefix = folder("png") + "nothing";
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("Style::iconByPrefixAbs('" + prefix + "-normal.*') is failed\n"));
        QVERIFY(themedIcon(prefix, QSize()).isNull());
        QVERIFY(iconByPrefixAbs(prefix, QSize(), false).isNull());
        QVERIFY(iconByPrefixAbs(QString(), QSize(), true).isNull());

        // The SVG-only loader names the .svg file in its own warning.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Style::iconByPrefixAbsSvg('" + prefix
                                                      + "-normal.svg') is failed\n"));
        QVERIFY(iconByPrefixAbsSvg(prefix, QSize(), true).isNull());
    }

    // At scale 2 the PNG set's size is scaled: the 10-pixel file reports 20, and a requested 16
    // reports 32.
    void pngSetsFollowTheScale()
    {
        writePng(folder("png") + "single.png", green);
        installLook(folder("png"), 2.0);
        const QIcon icon = iconByPrefixAbs(folder("png") + "single", QSize(), true);
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(20, 20));
        const QIcon sized = iconByPrefixAbs(folder("png") + "single", QSize(16, 16), true);
        QCOMPARE(sized.actualSize(QSize(512, 512)), QSize(32, 32));
    }

    // A name without a folder is resolved against the look's icon folder and follows that look
    // live: scale 1.5 turns the 24-pixel SVG into 36, while the absolute path stays at 24.
    // Switching folders swaps in lookB's 16-pixel file, which reports 24 because 16 x 1.5 = 24.
    void engineFollowsScaleAndLook()
    {
        writeSvg(folder("lookA") + "tool-normal.svg", red);
        writeSvg(folder("lookB") + "tool-normal.svg", blue, 16);
        ModernShadow* style = installLook(folder("lookA"));
        const QIcon icon = themedIcon("tool", QSize());
        const QIcon absolute = themedIcon(folder("lookA") + "tool", QSize());
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(24, 24));
        QCOMPARE(shown(icon, QIcon::Normal, QIcon::Off), red);

        style->setScale(1.5);
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(36, 36));
        QCOMPARE(absolute.actualSize(QSize(512, 512)), QSize(24, 24));
        QCOMPARE(icon.pixmap(QSize(512, 512)).size(), QSize(36, 36));

        style->setProperty(Property::IconPath, folder("lookB"));
        QCOMPARE(shown(icon, QIcon::Normal, QIcon::Off), blue);
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(24, 24));

        // A copy carries the engine's state with it.
        const QIcon copy = icon;
        QIcon detached = copy;
        detached.detach();
        QCOMPARE(shown(detached, QIcon::Normal, QIcon::Off), blue);

        // Painted into a 40x40 rect, the icon keeps its own size and is centred, so the middle is
        // blue and the corner stays transparent.
        QImage canvas(40, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        icon.paint(&painter, QRect(0, 0, 40, 40));
        painter.end();
        QCOMPARE(canvas.pixelColor(20, 20), blue);
        QCOMPARE(canvas.pixelColor(2, 2).alpha(), 0);
    }

    // An icon made under one look reloads its file on the first use after the look changes. When
    // the new look lacks the file, the icon goes empty and warns once, not on every use.
    void engineLosesAFileTheNewLookLacks()
    {
        QApplication::setStyle(createStyle("ModernDarkShadow"));
        const QIcon icon = themedIcon("harbell-models", QSize());
        QVERIFY(!icon.isNull());
        QVERIFY(!icon.pixmap(QSize(24, 24)).isNull());

        QApplication::setStyle(createStyle("ModernMidShadow"));
        {
            // Counting is used instead of QTest::ignoreMessage so that the number of reloads can
            // be checked.
            const WarningCounter failures("Style::loadIconForEngine('harbell-models') is failed\n");
            QVERIFY(icon.pixmap(QSize(24, 24)).isNull());
            QVERIFY(icon.pixmap(QSize(24, 24)).isNull());
            QCOMPARE(icon.actualSize(QSize(24, 24)), QSize());
            // Reloaded once, by the first use after the change.
            QCOMPARE(failures.seen(), 1);
        }

        // A fresh lookup under this look fails the same way.
        QTest::ignoreMessage(QtWarningMsg, "Style::loadIconForEngine('harbell-models') is failed\n");
        QVERIFY(themedIcon("harbell-models", QSize()).isNull());
    }

    // setBramoIcon stores the name in a property and, for a shaped button, sets the icon size to
    // the design's 24 times the scale, which is 36 at 1.5.
    void bramoIconOnButtons()
    {
        writeSvg(folder("buttons") + "tool-normal.svg", red);
        installLook(folder("buttons"), 1.5);
        QToolButton shaped;
        shaped.setProperty(Property::bramoShape, QString(Shape::ToolButton));
        setBramoIcon(&shaped, "tool");
        QCOMPARE(shaped.property(Property::bramoIcon).toString(), QString("tool"));
        QCOMPARE(shaped.iconSize(), QSize(36, 36));
        QVERIFY(!shaped.icon().isNull());
        // The file's 24 is the design: polishing and scaling again do not enlarge it twice.
        QCOMPARE(fileIconSize(shaped.icon()), QSize(24, 24));
        shaped.ensurePolished();
        scaleWidgetToStyle(&shaped, false);
        QCOMPARE(shaped.iconSize(), QSize(36, 36));

        // An unknown name still replaces the property but keeps the old icon, and logs both the
        // loader's warning and its own.
        QTest::ignoreMessage(QtWarningMsg, "Style::loadIconForEngine('gone') is failed\n");
        QTest::ignoreMessage(QtWarningMsg, "setBramoIcon(): not loaded 'gone'\n");
        setBramoIcon(&shaped, "gone");
        QCOMPARE(shaped.property(Property::bramoIcon).toString(), QString("gone"));
        QCOMPARE(shown(shaped.icon(), QIcon::Normal, QIcon::Off), red);

        // A button with no shape keeps its icon size.
        QToolButton plain;
        const QSize before = plain.iconSize();
        setBramoIcon(&plain, "tool");
        QCOMPARE(plain.iconSize(), before);

        QToolButton titled;
        QTest::ignoreMessage(QtWarningMsg, "Style::loadIconForEngine('gone') is failed\n");
        // An explicit size is stored as a property even when loading fails, and a later call with
        // an empty size keeps the stored 16.
        setBramoIcon(&titled, "gone", Shape::None, QSize(16, 16));
        QCOMPARE(titled.property(Property::bramoShape).toString(), QString(Shape::None));
        QCOMPARE(titled.property(Property::bramoIconSize).toSize(), QSize(16, 16));
        QVERIFY(titled.icon().isNull());
        setBramoIcon(&titled, "tool", Shape::None, QSize());
        QCOMPARE(titled.property(Property::bramoIconSize).toSize(), QSize(16, 16));
        // The icon's own size still follows the file and the scale: 24 x 1.5 = 36.
        QCOMPARE(titled.icon().actualSize(QSize(512, 512)), QSize(36, 36));
    }

    // At scale 2, a requested SVG size is used as given, so 16 stays 16. Without a size, the
    // file's size is doubled: the 24-pixel SVG gives 48 and the 10-pixel PNG gives 20. A PNG asked
    // for at 30 stays at its 10 pixels, and upper-case extensions load too.
    void pixmapsAtTheScale()
    {
        writeSvg(folder("pictures") + "picture.svg", red);
        writePng(folder("pictures") + "picture.png", green);
        installLook(folder("pictures"), 2.0);
        QPixmap out;
        QVERIFY(loadPixmap(out, folder("pictures") + "picture.svg", QSize(16, 16)));
        QCOMPARE(out.size(), QSize(16, 16));
        writeSvg(folder("pictures") + "upper.SVG", red);
        QVERIFY(loadPixmap(out, folder("pictures") + "upper.SVG"));
        QCOMPARE(out.size(), QSize(48, 48));
        QVERIFY(loadPixmap(out, folder("pictures") + "picture.png", QSize(30, 30)));
        QCOMPARE(out.size(), QSize(10, 10));
        QVERIFY(loadPixmap(out, folder("pictures") + "picture.png"));
        QCOMPARE(out.size(), QSize(20, 20));

        // A missing SVG returns false and leaves the previous 20x20 pixmap; a missing PNG returns
        // false and leaves the pixmap null.
        QVERIFY(!loadPixmap(out, folder("pictures") + "missing.svg"));
        QCOMPARE(out.size(), QSize(20, 20));
        QVERIFY(!loadPixmap(out, folder("pictures") + "missing.png"));
        QVERIFY(out.isNull());
    }

    void iconPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Resource, drive, rooted, dollar, backslash and empty names pass through unchanged; only
        // a plain name gets the look's icon folder in front.
        QTest::newRow("resource") << ":/Styles/x" << ":/Styles/x";
        QTest::newRow("drive letter") << "C:/icons/x" << "C:/icons/x";
        QTest::newRow("root") << "/usr/x" << "/usr/x";
        QTest::newRow("dollar") << "$x" << "$x";
        QTest::newRow("backslash") << "\\x" << "\\x";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("plain") << "harbell-folder.svg" << "FOLDER/harbell-folder.svg";
    }
    void iconPaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        installLook("FOLDER/");
        QCOMPARE(iconPath(name), expected);
        // Under a style other than the modern look, the name is returned as given.
        QApplication::setStyle("Fusion");
        QCOMPARE(iconPath("plain"), QString("plain"));
    }

    void cursors()
    {
        // Makes the shared resources, including the cursor under :/cursors, available.
        registerSharedResources();
        installLook(folder("pictures"), 1.5);
        const QCursor slider = loadCursor("slider_cursor.svg", 18, 6, QSize(-1, 5));
        QCOMPARE(slider.shape(), Qt::BitmapCursor);
        // The hot spot is kept as passed, not scaled with the pixmap.
        QCOMPARE(slider.hotSpot(), QPoint(18, 6));
        const QSize natural = QSvgRenderer(QStringLiteral(":/cursors/slider_cursor.svg")).defaultSize();
        // The cursor picture is the SVG's default size times the 1.5 scale, truncated to whole
        // pixels.
        QCOMPARE(slider.pixmap().size(), QSize(int(natural.width() * 1.5), int(natural.height() * 1.5)));
        // A cursor that cannot be loaded falls back to the arrow.
        QCOMPARE(loadCursor("no_such_cursor.png", 1, 1, QSize()).shape(), Qt::ArrowCursor);
    }

    void appIconAtAWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("color");
        // The icon holds 16 red, 24 green and 32 blue. Width 20 takes the next wider, 24 green,
        // scaled down to 20; 24 takes green as it is; 40 and 8 both take the first, 16 red, scaled
        // to the width.
        QTest::newRow("between: the next wider, scaled") << 20 << green;
        QTest::newRow("exact") << 24 << green;
        QTest::newRow("wider than all: the first") << 40 << red;
        QTest::newRow("narrower than all") << 8 << red;
    }
    void appIconAtAWidth()
    {
        QFETCH(int, width);
        QFETCH(QColor, color);
        QIcon icon;
        const int sides[] = {16, 24, 32};
        const QColor fills[] = {red, green, blue};
        for (int i = 0; i < 3; ++i) {
            QPixmap pixmap(sides[i], sides[i]);
            pixmap.fill(fills[i]);
            icon.addPixmap(pixmap);
        }
        const QPixmap pixmap = iconPixmapAtWidth(icon, width);
        QCOMPARE(pixmap.width(), width);
        QCOMPARE(centre(pixmap), color);
        // A null icon gives a null pixmap.
        QVERIFY(iconPixmapAtWidth(QIcon(), 16).isNull());
        // No application object of the framework here.
        QVERIFY(appIconPixmap(16, true).isNull());
    }

    void opacity()
    {
        QPixmap pixmap(4, 4);
        pixmap.fill(blue);
        // Opacity 0.5 gives alpha 128 within 1; the result is premultiplied, yet pixelColor
        // reports the unpremultiplied blue.
        const QImage faded = pixmapWithOpacity(pixmap, 0.5).toImage();
        QCOMPARE(faded.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(qAbs(faded.pixelColor(1, 1).alpha() - 128) <= 1);
        QCOMPARE(faded.pixelColor(1, 1).rgb(), blue.rgb());
    }
};

HARBELL_TEST_MAIN(ThemedIconsTest)
#include "themed_icons_test.moc"
