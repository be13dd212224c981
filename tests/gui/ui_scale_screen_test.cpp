// The scale on a real 1920 × 1080 screen at 144 dpi (Xvfb with QT_FONT_DPI=144,
// see CMakeLists.txt): the bounds, the start-up default, applyStyle on a
// running application, and icons that follow it.
#include "gui/bramo_application.h"
#include "gui/themed_icons.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "styles/style_factory.h"
#include "styles/widget_properties.h"
#include "tests/support/test_main.h"

#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Bramo::Style;

// Cases run in order against one application and one window, so each case starts from the scale
// the previous one left.
class UiScaleScreenTest : public QObject
{
    Q_OBJECT

    // One window for every case: each applyStyle must start again from its design.
    std::unique_ptr<QWidget> window;
    QWidget* child = nullptr;
    QVBoxLayout* layout = nullptr;

private slots:
    void initTestCase()
    {
        // Checks that the run really is on X11 with a 1920 × 1080 screen, since every expected
        // number below depends on it.
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QCOMPARE(QGuiApplication::primaryScreen()->virtualSize(), QSize(1920, 1080));
        // The window's sizes, set once at scale 1, are its design; each applyStyle row is measured
        // against them.
        window = std::make_unique<QWidget>();
        window->setMinimumSize(100, 20);
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(6);
        child = new QWidget;
        child->setMinimumSize(40, 40);
        layout->addWidget(child);
    }

    void startUpTakesTheDefaultScale()
    {
        // Matches the 1920 × 1080 row of the pure maxScaleOfDesktop test; 1.5 is the 144 dpi
        // default, which lies below that bound.
        QCOMPARE(maxScaleForScreen(), 2.0);
        QCOMPARE(defaultScale(), 1.5);
        QCOMPARE(currentScale(), 1.5);
        QCOMPARE(BramoApplication::instance()->currentStyleScale(), 1.5);
    }

    void applyStyleOnARunningApplication_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        // Asking for 0 means the start-up default.
        QTest::newRow("0 is the default") << 0.0 << 1.5;
        QTest::newRow("5 is bounded by the screen") << 5.0 << 2.0;
        // An asked scale is applied as given, not snapped to the steps of roundScaleStep.
        QTest::newRow("1.3 is not rounded") << 1.3 << 1.3;
        QTest::newRow("back to 1") << 1.0 << 1.0;
    }
    void applyStyleOnARunningApplication()
    {
        QFETCH(double, asked);
        QFETCH(double, expected);
        BramoApplication* app = BramoApplication::instance();
        QSignalSpy styleChanged(app, &BramoApplication::styleChanged);
        // Each row restyles the running application once, hence exactly one styleChanged.
        applyStyle(createStyle("ModernLightShadow"), asked);
        QCOMPARE(currentScale(), expected);
        QCOMPARE(app->currentStyleScale(), expected);
        QCOMPARE(styleChanged.count(), 1);
        // Sizes round to nearest, while margins and spacing below truncate: at 1.3, 100 becomes
        // 130, 10 becomes 13 and 6 × 1.3 = 7.8 becomes 7.
        QCOMPARE(window->minimumSize(), QSize(qRound(100 * expected), qRound(20 * expected)));
        QCOMPARE(child->minimumSize(), QSize(qRound(40 * expected), qRound(40 * expected)));
        const int margin = int(10 * expected);
        QCOMPARE(layout->contentsMargins(), QMargins(margin, margin, margin, margin));
        QCOMPARE(layout->spacing(), int(6 * expected));
    }

    void iconsFollowTheAppliedLookAndScale()
    {
        applyStyle(createStyle("ModernDarkShadow"), 1.5);
        QToolButton button;
        button.setProperty(Property::bramoShape, QString(Shape::ToolButton));
        setBramoIcon(&button, "harbell-models");
        // The 36 × 36 here at 1.5 and the 48 × 48 below at 2.0 are both 24 times the scale.
        QCOMPARE(button.iconSize(), QSize(36, 36));

        // The icon already set on the button follows the new look and scale without being set
        // again.
        applyStyle(createStyle("ModernLightShadow"), 2.0);
        QCOMPARE(button.icon().actualSize(QSize(512, 512)), QSize(48, 48));
        QCOMPARE(button.icon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
    }
};

int main(int argc, char** argv)
{
    // The settings are written and synced inside the sandbox before BramoApplication is
    // constructed.
    TestSupport::Sandbox sandbox;
    auto settings = Platform::openSettings(Platform::Scope::User, "BRAMO", "Harbell");
    settings->setValue("NoInternet", true);
    settings->sync();
    BramoApplication app(argc, argv);
    UiScaleScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_scale_screen_test.moc"
