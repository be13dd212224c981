/*
 * Qt Test suite for the modern shadow looks that the style factory builds by name. It checks each
 * look's shipped standard and extended palettes against fixed colours and contrast thresholds, the
 * pictures and palette files in each look's resource bundle, and that each look is named after its
 * bundle. It also checks the reference-counted registration that keeps a bundle available while
 * any holder lives. Most tests loop over styleNames() and build each look through makeLook, so
 * every name that list returns is covered. The palette loading test instead uses FolderLook on a
 * temporary folder to feed missing, unparsable and valid palette files and see how each is
 * handled.
 */
#include "gui/resource_bundles.h"
#include "styles/extended_palette.h"
#include "styles/modern_dark_shadow.h"
#include "styles/modern_light_shadow.h"
#include "styles/modern_mid_shadow.h"
#include "styles/style_bundle.h"
#include "styles/style_drawing.h"
#include "styles/style_factory.h"
#include "styles/style_pictures.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <memory>

using namespace Bramo::Style;

namespace {

// A look whose bundle folder is a plain folder of the test.
class FolderLook : public ModernShadow
{
public:
    // The trailing slash matters: the palette files are then looked up as folder/Standard.palette
    // and folder/Extended.palette, which are the paths the debug messages in paletteLoading
    // expect.
    explicit FolderLook(const QString& folder) { setProperty("ResourcePath", folder + '/'); }
    // Both overrides forward to the base class loaders, so a test reaches the palette reading code
    // without any shipped bundle.
    QPalette standardPalette() const override { return lookStandardPalette(); }
    const ExtendedPalette* extendedPalette() const override { return lookExtendedPalette(); }
};

// The static_cast assumes the created style derives from ModernShadow;
// looksAreNamedAfterTheirBundles checks that superclass for every name in styleNames(). The
// returned pointer owns the style, which is destroyed at the end of each test's scope.
std::unique_ptr<ModernShadow> makeLook(const QString& name)
{
    return std::unique_ptr<ModernShadow>(static_cast<ModernShadow*>(createStyle(name)));
}

// Builds the relative paths of the pictures every bundle must ship. Check box and radio button
// files sit at the bundle root and the rest sit under icons/. The program icons are left out
// because one look ships none of them; bundlePictures checks those separately.
QStringList lookPictures()
{
    QStringList files;
    // The check box, radio button and caption button tables are nested, with one inner list of
    // files per state, so each file of each state is added.
    for (const auto& states : Picture::checkBox)
        for (const char* file : states)
            files << file;
    for (const auto& states : Picture::radioButton)
        for (const char* file : states)
            files << file;
    for (const char* file : Picture::arrowDown)
        files << QStringLiteral("icons/") + file;
    for (const auto& states : Picture::captionButton)
        for (const char* file : states)
            files << QStringLiteral("icons/") + file;
    // Each caption icon prefix expands into four state files; a prefix p gives icons/p-normal.svg,
    // icons/p-normal-hovered.svg, icons/p-normal-clicked.svg and icons/p-normal-disabled.svg.
    for (const char* prefix : {Picture::closeButtonIcon, Picture::maximizeButtonIcon,
                               Picture::restoreButtonIcon, Picture::menuButtonIcon}) {
        for (const char* suffix :
             {"-normal.svg", "-normal-hovered.svg", "-normal-clicked.svg", "-normal-disabled.svg"})
            files << QStringLiteral("icons/") + prefix + suffix;
    }
    // Standard icons only need their normal state file.
    for (const auto& icon : Picture::standardIcons)
        files << QStringLiteral("icons/") + icon.name + "-normal.svg";
    files << QStringLiteral("icons/") + Picture::handleGrip
          << QStringLiteral("icons/") + Picture::sizeGrip;
    return files;
}

} // namespace

class ModernLooksTest : public QObject
{
    Q_OBJECT

private slots:
    // One row per shipped look: the active Window, Base and Text colours, the disabled Text colour
    // and the extended WindowBorder colour.
    void shippedPalettes_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("disabledText");
        QTest::addColumn<QColor>("windowBorder");
        QTest::newRow("dark") << "ModernDarkShadow" << QColor(47, 47, 47) << QColor(63, 63, 63)
                              << QColor(255, 255, 255) << QColor(150, 150, 150)
                              << QColor(96, 96, 96);
        QTest::newRow("light") << "ModernLightShadow" << QColor(199, 199, 199)
                               << QColor(243, 243, 243) << QColor(0, 0, 0) << QColor(100, 100, 100)
                               << QColor(109, 109, 109);
        QTest::newRow("mid") << "ModernMidShadow" << QColor(65, 65, 65) << QColor(85, 85, 85)
                             << QColor(255, 255, 255) << QColor(178, 178, 178)
                             << QColor(139, 139, 139);
    }
    void shippedPalettes()
    {
        QFETCH(QString, look);
        QFETCH(QColor, window);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QFETCH(QColor, disabledText);
        QFETCH(QColor, windowBorder);
        const auto style = makeLook(look);
        const QPalette palette = style->standardPalette();
        // Every colour role in all three groups must be set explicitly, so that no role silently
        // falls back to a default brush; NoRole and PlaceholderText are exempt.
        for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                if (role == QPalette::NoRole || role == QPalette::PlaceholderText)
                    continue;
                QVERIFY2(palette.isBrushSet(QPalette::ColorGroup(group), QPalette::ColorRole(role)),
                         qPrintable(QStringLiteral("group %1 role %2").arg(group).arg(role)));
            }
        }
        QCOMPARE(palette.color(QPalette::Active, QPalette::Window), window);
        QCOMPARE(palette.color(QPalette::Active, QPalette::Base), base);
        QCOMPARE(palette.color(QPalette::Active, QPalette::Text), text);
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), disabledText);

        const ExtendedPalette* extended = style->extendedPalette();
        QVERIFY(extended);
        // An invalid QColor as the fallback makes a missing role compare unequal to any expected
        // colour.
        const auto color = [extended](int role) { return paletteColor(extended, role, QColor()); };
        // The title text matches normal text, the tab background matches the window colour and the
        // real tab background matches base, while the keyboard focus colour is the same in every
        // look.
        QCOMPARE(color(WindowTitle), text);
        QCOMPARE(color(WindowBorder), windowBorder);
        QCOMPARE(color(TabBackgroundColor), window);
        QCOMPARE(color(TabRealBackgroundColor), base);
        QCOMPARE(color(OnKeyBoardFocusColor), QColor(0, 116, 214));
        // Role 0 is skipped. Because count() is compared with a bool, a defined role needs a
        // nonzero count and a listed role needs a count other than one. So a listed role that
        // gains an entry fails as surely as any other role that loses its entry.
        for (int role = 1; role < extendedColorRoleCount; ++role) {
            const bool undefined = role == 14 || (role >= 19 && role <= 22)
                                   || (role >= 25 && role <= 27) || role == 57 || role == 58;
            QVERIFY2(extended->count(role) != undefined, extendedColorRoleNames[role]);
        }
    }

    // Text must stay readable on its background in every look.
    void textContrast()
    {
        // Each pair is a text role and the background it is drawn on, and each pair needs a
        // contrast ratio of at least 4.5:1.
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> standardPairs[] = {
            {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase},
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::Link, QPalette::Base},
            {QPalette::LinkVisited, QPalette::Base}};
        const std::pair<int, int> extendedPairs[] = {{WindowTitle, TabBackgroundColor},
                                                     {WindowTitle, WindowBase},
                                                     {HintText, HintBackground},
                                                     {RollupHeaderTextColor, RollupHeaderColor}};
        for (const QString& look : styleNames()) {
            const auto style = makeLook(look);
            const QPalette palette = style->standardPalette();
            const ExtendedPalette* extended = style->extendedPalette();
            const auto color = [extended](int role) {
                return paletteColor(extended, role, QColor());
            };
            // Only the Active and Inactive groups are checked here; disabled colours get the lower
            // 3:1 threshold in errorAndDisabledTextContrast.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                for (const auto& [text, back] : standardPairs)
                    QVERIFY2(
                        contrastRatio(palette.color(group, text), palette.color(group, back)) >= 4.5,
                        qPrintable(
                            look + QStringLiteral(": standard role %1 on %2").arg(text).arg(back)));
                // The workload list shows text on the two tab colours.
                for (int back : {TabBackgroundColor, TabRealBackgroundColor})
                    QVERIFY(contrastRatio(palette.color(group, QPalette::Text), color(back)) >= 4.5);
            }
            // The extended palette has no colour groups, so these pairs are checked once per look.
            for (const auto& [text, back] : extendedPairs)
                QVERIFY2(contrastRatio(color(text), color(back)) >= 4.5,
                         qPrintable(look + ": " + extendedColorRoleNames[text]));
        }
    }

    // Error messages need 4.5:1 on the window's colours, disabled text 3:1 on the
    // fills of disabled controls and of the window.
    void errorAndDisabledTextContrast_data()
    {
        QTest::addColumn<QString>("look");
        for (const QString& look : styleNames())
            QTest::newRow(qPrintable(look)) << look;
    }
    void errorAndDisabledTextContrast()
    {
        QFETCH(QString, look);
        const auto style = makeLook(look);
        const QPalette palette = style->standardPalette();
        // Captures style by reference; the lambda is only called inside this function, while style
        // is still alive.
        const auto color = [&style](int role) {
            return paletteColor(style->extendedPalette(), role, QColor());
        };
        // The check also fails when the background role is missing and its colour is invalid. The
        // failure message ends with the measured ratio to two decimals, for example " 3.90:1".
        const auto check = [](const QColor& text, const QColor& back, double least,
                              const QString& what) {
            const double ratio = contrastRatio(text, back);
            QVERIFY2(back.isValid() && ratio >= least,
                     qPrintable(what + QStringLiteral(" %1:1").arg(ratio, 0, 'f', 2)));
        };
        for (int back : {TabRealBackgroundColor, TabBackgroundColor, WindowBase})
            check(color(ErrorText), color(back), 4.5,
                  QStringLiteral("ErrorText on ") + extendedColorRoleNames[back]);

        const std::pair<QPalette::ColorRole, QPalette::ColorRole> standardPairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight}};
        for (const auto& [text, back] : standardPairs)
            check(palette.color(QPalette::Disabled, text), palette.color(QPalette::Disabled, back),
                  3, QStringLiteral("disabled role %1 on %2").arg(text).arg(back));
        // Disabled text must also stay readable on the extended fills of disabled round and normal
        // buttons, the combo box, the window base and both tab colours. That makes 3 text roles
        // times 6 fills, or 18 checks per look.
        for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            for (int back : {RoundButtonDisabledColor, ButtonDisabledColor, ComboboxNormalColor,
                             WindowBase, TabBackgroundColor, TabRealBackgroundColor})
                check(palette.color(QPalette::Disabled, text), color(back), 3,
                      QStringLiteral("disabled role %1 on ").arg(text)
                          + extendedColorRoleNames[back]);
    }

    // Where the drawing switches a label to HighlightedText, the fill under it must stay dark
    // enough for it; a checked tool button that is not hovered keeps ButtonText on its fill.
    void stateFillContrast_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("fill");
        // Each pair is the label role the drawing uses over that state fill.
        const std::pair<QPalette::ColorRole, int> pairs[] = {
            {QPalette::HighlightedText, RoundButtonHoveredColor},
            {QPalette::HighlightedText, RoundButtonCheckedColor},
            {QPalette::HighlightedText, RoundButtonClickedColor},
            {QPalette::HighlightedText, ToolButtonHighlight},
            {QPalette::HighlightedText, ButtonHoveredColor},
            {QPalette::HighlightedText, MenuItemHighlight},
            {QPalette::ButtonText, ToolButtonHighlight},
            {QPalette::ButtonText, ButtonHoveredColor}};
        // The row names read as the look, the text role and the fill name, for example
        // "ModernDarkShadow ButtonText on " followed by the name of the fill role.
        for (const QString& look : styleNames())
            for (const auto& [text, fill] : pairs)
                QTest::addRow("%s %s on %s", qPrintable(look),
                              text == QPalette::HighlightedText ? "HighlightedText" : "ButtonText",
                              extendedColorRoleNames[fill])
                    << look << int(text) << fill;
    }
    void stateFillContrast()
    {
        QFETCH(QString, look);
        QFETCH(int, text);
        QFETCH(int, fill);
        const auto style = makeLook(look);
        // The fill is looked up once, and the label colour is then compared against it in both the
        // Active and Inactive groups.
        const QColor back = paletteColor(style->extendedPalette(), fill, QColor());
        QVERIFY(back.isValid());
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor front = style->standardPalette().color(group, QPalette::ColorRole(text));
            const double ratio = contrastRatio(front, back);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
        }
    }

    void bundlePictures()
    {
        for (const QString& look : styleNames()) {
            // Looks are read from the compiled resources under :/Styles/<look>/, the same path
            // that resourcePath() must return.
            const QString folder = QStringLiteral(":/Styles/%1/").arg(look);
            for (const QString& file : lookPictures()) {
                const QString path = folder + file;
                QVERIFY2(QFile::exists(path), qPrintable(path));
                // SVG files must also parse, not only exist.
                if (path.endsWith(".svg"))
                    QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
            }
            // ModernMidShadow ships no program icons. Each program icon must exist in every other
            // look and be absent from this one, and its icons folder must not hold any file
            // matching harbell*.
            const bool hasProgramIcons = look != QLatin1String("ModernMidShadow");
            for (const char* file : Picture::programIcons) {
                const QString path = folder + "icons/" + file;
                QVERIFY2(QFile::exists(path) == hasProgramIcons, qPrintable(path));
            }
            if (!hasProgramIcons)
                QVERIFY(QDir(folder + "icons").entryList({"harbell*"}).isEmpty());
            // Extended.palette must be stored compressed in the resource data.
            QVERIFY(QResource(folder + "Extended.palette").compressionAlgorithm()
                    != QResource::NoCompression);
            // The splitter drawing rewrites entries 1 to 3 of the grip's colour table.
            const QImage grip(folder + "icons/" + Picture::handleGrip);
            // An indexed 8-bit image with at least four table entries guarantees that entries 1 to
            // 3 exist for the splitter drawing to rewrite.
            QCOMPARE(grip.format(), QImage::Format_Indexed8);
            QVERIFY(grip.colorCount() >= 4);
        }
        // The slider cursor comes with the framework's shared resources.
        registerSharedResources();
        QVERIFY(QSvgRenderer(QStringLiteral(":/cursors/") + Picture::sliderCursor).isValid());
    }

    // For each look this checks the object name, the class name inside the Bramo::Style namespace,
    // the direct superclass ModernShadow, the resource path, an IconPath property equal to the
    // resource path plus icons/, and a Standard.palette file present in the bundle.
    void looksAreNamedAfterTheirBundles()
    {
        for (const QString& look : styleNames()) {
            const auto style = makeLook(look);
            QCOMPARE(style->objectName(), look);
            QCOMPARE(QString(style->metaObject()->className()), "Bramo::Style::" + look);
            QCOMPARE(QString(style->metaObject()->superClass()->className()),
                     QStringLiteral("Bramo::Style::ModernShadow"));
            QCOMPARE(style->resourcePath(), QStringLiteral(":/Styles/%1/").arg(look));
            QCOMPARE(style->property("IconPath").toString(),
                     QStringLiteral(":/Styles/%1/icons/").arg(look));
            QVERIFY(QFile::exists(style->resourcePath() + "Standard.palette"));
        }
    }

    // Each style instance holds the dark bundle for its own lifetime, so the bundle's files exist
    // only while some holder is alive.
    void bundleOutlivesItsStyles()
    {
        const QString file = QStringLiteral(":/Styles/ModernDarkShadow/Standard.palette");
        // Without the program's own hold only the styles keep the bundle.
        QCOMPARE(darkStyleBundle().holders(), 1);
        darkStyleBundle().release();
        QVERIFY(!QFile::exists(file));
        {
            ModernDarkShadow first;
            QVERIFY(QFile::exists(file));
        }
        QVERIFY(!QFile::exists(file));
        // Two overlapping instances: destroying the first must not unregister the bundle while the
        // successor still holds it, and the successor must still load its palette from the bundle.
        auto second = std::make_unique<ModernDarkShadow>();
        auto successor = std::make_unique<ModernDarkShadow>();
        second.reset();
        QVERIFY(QFile::exists(file));
        QCOMPARE(successor->standardPalette().color(QPalette::Window), QColor(47, 47, 47));
        successor.reset();
        QVERIFY(!QFile::exists(file));
        // Restores the program's hold so that later tests still find the dark bundle's files.
        darkStyleBundle().acquire();
        QVERIFY(QFile::exists(file));
    }

    // Registration runs only when the holder count goes from 0 to 1 and unregistration only when
    // it goes from 1 to 0. Here two acquires give one registration, the second release gives the
    // single unregistration, and a new acquire registers again, for a total of 2.
    void bundleRegistersOnceForAllHolders()
    {
        // The counters are static so that the captureless lambdas given to StyleBundle can reach
        // them.
        static int registrations = 0;
        static int unregistrations = 0;
        StyleBundle bundle([] { ++registrations; }, [] { ++unregistrations; });
        bundle.acquire();
        bundle.acquire();
        bundle.release();
        QCOMPARE(registrations, 1);
        QCOMPARE(unregistrations, 0);
        bundle.release();
        QCOMPARE(unregistrations, 1);
        bundle.acquire();
        QCOMPARE(registrations, 2);
    }

    // For a missing file each loader logs a debug message naming the path it tried. It then gives
    // a default QPalette or an empty extended palette.
    void paletteLoading()
    {
        QTemporaryDir folder;
        FolderLook missing(folder.path());
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Can not find standard palette file: "
                                                    + folder.path() + "/Standard.palette"));
        QCOMPARE(missing.standardPalette(), QPalette());
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Can not find extended palette file: "
                                                    + folder.path() + "/Extended.palette"));
        QVERIFY(missing.extendedPalette()->empty());

        // The HTML doctype makes the loaders reject content that parses once the doctype is
        // dropped, as the good file below shows; each loader logs its own parse message.
        const QByteArray wrongType =
            "<!DOCTYPE html><palette><color name=\"Text\" active=\"1;2;3\" "
            "inactive=\"1;2;3\" disabled=\"1;2;3\"/></palette>";
        TestSupport::writeFile(folder.path() + "/Standard.palette", wrongType);
        TestSupport::writeFile(folder.path() + "/Extended.palette", wrongType);
        FolderLook unreadable(folder.path());
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Can not parse standard palette file: "
                                                    + folder.path() + "/Standard.palette"));
        QCOMPARE(unreadable.standardPalette(), QPalette());
        QTest::ignoreMessage(QtDebugMsg, qPrintable("Can not parse extended palette file: "
                                                    + folder.path() + "/Extended.palette"));
        QVERIFY(unreadable.extendedPalette()->empty());

        // The same content serves both files: the standard loader takes the Text entry, and the
        // extended loader finds TabBorder, which has only an active value.
        const QByteArray good =
            "<palette><color name=\"Text\" active=\"1;2;3\" inactive=\"1;2;3\" "
            "disabled=\"1;2;3\"/><color name=\"TabBorder\" active=\"1;2;3\"/></palette>";
        TestSupport::writeFile(folder.path() + "/Standard.palette", good);
        TestSupport::writeFile(folder.path() + "/Extended.palette", good);
        FolderLook look(folder.path());
        QCOMPARE(look.standardPalette().color(QPalette::Text), QColor(1, 2, 3));
        QCOMPARE(paletteColor(look.extendedPalette(), TabBorder, QColor()), QColor(1, 2, 3));
        // Read once per instance: later changes of the files are not seen.
        QFile::remove(folder.path() + "/Standard.palette");
        QFile::remove(folder.path() + "/Extended.palette");
        QCOMPARE(look.standardPalette().color(QPalette::Text), QColor(1, 2, 3));
        QCOMPARE(paletteColor(look.extendedPalette(), TabBorder, QColor()), QColor(1, 2, 3));
    }
};

// Supplies main() for this test class; the moc include after it provides the meta-object code for
// the Q_OBJECT class defined in this file.
HARBELL_TEST_MAIN(ModernLooksTest)
#include "modern_looks_test.moc"
