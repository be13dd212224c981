/*
 * Checks how the program's icon is put together: a pure filter that turns resource paths into
 * (path, side) pairs, and the loader that gathers the bundled sizes into one icon.
 */
#include "gui/app_icon.h"
#include "tests/support/test_main.h"

class AppIconTest : public QObject
{
    Q_OBJECT

private slots:
    void fileFilter()
    {
        const QStringList paths = {
            ":/appicon/Resources/Harbell_16x16.png",   ":/appicon/Resources/Harbell_32x48.png",
            ":/appicon/Resources/Other_24x24.png",     ":/appicon/Resources/harbell_24x24.png",
            ":/appicon/Resources/Harbell_axa.png",     ":/appicon/Resources/Harbell_64x64.svg",
            ":/appicon/Resources/Harbell_128x128.png", ":/appicon/Resources/Harbell_64.png",
        };
        // Only the two square .png names with the exact-case prefix pass; 32x48 is not square, and
        // "harbell", "Other", .svg, "axa" and "64" are all dropped.
        const QList<QPair<QString, int>> expected = {{paths.at(0), 16}, {paths.at(6), 128}};
        QCOMPARE(appIconFiles(paths, "Harbell"), expected);
    }

    void iconFromTheProgramBundle()
    {
        QList<int> sides;
        for (const QSize& size : loadAppIcon().availableSizes())
            sides.append(size.width());
        // Sorted so the check does not depend on the order the icon lists its sizes in.
        std::sort(sides.begin(), sides.end());
        QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 96, 128, 256, 512}));
    }
};

HARBELL_TEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
