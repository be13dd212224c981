// What the modern look does to the application and its widgets, its busy-bar
// clock, the Ctrl-drag slider mode of spin boxes and the standard icons.
#include "gui/resource_bundles.h"
#include "styles/extended_color_role.h"
#include "styles/modern_dark_shadow.h"
#include "styles/native_frame_hooks.h"
#include "styles/widget_properties.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_look.h"
#include "tests/support/test_main.h"

#include <QCommonStyle>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using namespace Bramo::Style;

namespace {

// The look with its animation state in view.
class AnimationProbe : public TestSupport::TestLook
{
public:
    using ModernShadow::animatedBars;
    using ModernShadow::animationFrame;
    using ModernShadow::animationTimerId;
};

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // Each counter only sees paints that arrive after it is built, so earlier paints from showing
    // or activation are never counted.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint still reach the widget, so counting does not change what
        // is drawn.
        return false;
    }
};

// Waiting for exposure makes sure the widget has really been shown before the test reads any state
// that showing sets up.
void showOffscreen(QWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// The hook lambdas capture nothing, so they record their calls in these static members. init()
// resets them before each test function.
struct FrameCalls
{
    static inline int installs = 0;
    static inline int removes = 0;
    static inline int metrics = 0;
    static inline QList<QWidget*> repainted;
    static inline QList<bool> created;
};

} // namespace

// QtTest runs each private slot as a test function and calls init() before and cleanup() after
// every one of them.
class ModernPolishTest : public QObject
{
    Q_OBJECT

private slots:
    // The slider cursor's picture.
    void initTestCase() { registerSharedResources(); }

    void init()
    {
        // Counts start at zero for every test function, so each test's expected counts (1, 2, …)
        // hold no matter which test ran before it.
        FrameCalls::installs = FrameCalls::removes = FrameCalls::metrics = 0;
        FrameCalls::repainted.clear();
        FrameCalls::created.clear();
    }

    void cleanup()
    {
        // A plain QCommonStyle takes the look off the application before the hooks are cleared.
        // The next test then starts without the look and without the previous test's hook lambdas.
        QApplication::setStyle(new QCommonStyle);
        nativeFrameHooks() = NativeFrameHooks();
    }

    // The application font follows the UI scale through the look's own polish.
    void applicationFontFollowsTheScale()
    {
        // No FontSizeScaled property is set here, so the expected 15 px at scale 1.25 comes from
        // the look's default size.
        auto* look = new TestSupport::TestLook;
        look->setScale(1.25);
        QApplication::setStyle(look);
        QCOMPARE(QApplication::font().pixelSize(), 15);

        // With FontSizeScaled at 10 and scale 2, the expected size is 10 × 2 = 20 px. The property
        // is cleared afterwards so later tests get the default again.
        qApp->setProperty(Property::FontSizeScaled, 10);
        auto* larger = new TestSupport::TestLook;
        larger->setScale(2);
        QApplication::setStyle(larger);
        QCOMPARE(QApplication::font().pixelSize(), 20);
        qApp->setProperty(Property::FontSizeScaled, QVariant());
    }

    void applicationPolishUsesTheFrameHooks()
    {
        // Replacing one look with another unpolishes the old one and polishes the new one. So the
        // second setStyle gives two installs and one remove.
        nativeFrameHooks().installFilter = [](QApplication*) { ++FrameCalls::installs; };
        nativeFrameHooks().removeFilter = [](QApplication*) { ++FrameCalls::removes; };
        QApplication::setStyle(new TestSupport::TestLook);
        QCOMPARE(FrameCalls::installs, 1);
        QCOMPARE(FrameCalls::removes, 0);
        QApplication::setStyle(new TestSupport::TestLook);
        QCOMPARE(FrameCalls::installs, 2);
        QCOMPARE(FrameCalls::removes, 1);
    }

    void windowEventsRepaintNativeFrames()
    {
        nativeFrameHooks().updateCaptionMetrics = [] { ++FrameCalls::metrics; };
        nativeFrameHooks().repaintFrame = [](QWidget* window, bool create) {
            FrameCalls::repainted.append(window);
            FrameCalls::created.append(create);
        };
        QApplication::setStyle(new TestSupport::TestLook);
        // Expected outcomes: the main window and the titled dialog count as framed. The frameless
        // dialog and the plain widget do not.
        QMainWindow main;
        QDialog titledDialog;
        QDialog framelessDialog(nullptr, Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
        QVERIFY(!framelessDialog.windowFlags().testFlag(Qt::WindowTitleHint));
        QWidget plain;
        const struct
        {
            QWidget* window;
            bool framed;
        } windows[] = {{&main, true}, {&titledDialog, true}, {&framelessDialog, false},
                       {&plain, false}};
        // Calling winId() gives each window its native handle before any event is counted.
        for (const auto& w : windows)
            w.window->winId();
        for (const QEvent::Type type :
             {QEvent::StyleChange, QEvent::WindowStateChange, QEvent::WinIdChange}) {
            for (const auto& w : windows) {
                FrameCalls::repainted.clear();
                FrameCalls::created.clear();
                // The metrics count is taken before each event, to check that each framed window
                // gets exactly one caption-metrics update.
                const int metrics = FrameCalls::metrics;
                QEvent event(type);
                QApplication::sendEvent(w.window, &event);
                const QString what = QStringLiteral("%1 to %2").arg(int(type)).arg(
                    QString::fromLatin1(w.window->metaObject()->className()));
                // A framed window must be repainted exactly once, as itself. An unframed one must
                // not be repainted at all.
                QVERIFY2(FrameCalls::repainted
                             == (w.framed ? QList<QWidget*>{w.window} : QList<QWidget*>{}),
                         qPrintable(what));
                if (!w.framed)
                    continue;
                QVERIFY2(FrameCalls::metrics == metrics + 1, qPrintable(what));
                // Only a new window handle needs its frame made anew.
                QVERIFY2(FrameCalls::created.first() == (type == QEvent::WinIdChange),
                         qPrintable(what));
            }
        }
        // A palette change repaints the frame but, unlike the three events above, leaves the
        // caption metrics alone.
        FrameCalls::repainted.clear();
        const int metrics = FrameCalls::metrics;
        QEvent palette(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(&main, &palette);
        QCOMPARE(FrameCalls::repainted, QList<QWidget*>{&main});
        QCOMPARE(FrameCalls::metrics, metrics);
    }

    void widgetPolish()
    {
        auto* look = new TestSupport::TestLook;
        TestSupport::installLook(look, 1);

        // Polish replaces this top bar's margins and raised box frame. The expected result is no
        // margins, no frame and a filled background in the top-bar colour.
        QFrame topBar;
        topBar.setProperty(Property::bramoShape, QString::fromLatin1(Shape::TopBar));
        topBar.setFrameStyle(QFrame::Box | QFrame::Raised);
        topBar.setContentsMargins(5, 5, 5, 5);
        QTabWidget tabs;
        QTextEdit edit;
        QTextEdit framed;
        // A QTextEdit normally loses its frame under the look; this property keeps it.
        framed.setProperty(Property::FrameNEED, true);
        QSpinBox spin;
        QGroupBox box(QStringLiteral("Box"));
        QTreeView tree;
        QWidget light;
        QPushButton unbold(QStringLiteral("Thin"));
        unbold.setProperty(Property::unBoldFont, true);
        // The widget named light is never polished here and takes part in no check.
        for (QWidget* widget : std::initializer_list<QWidget*>{&topBar, &tabs, &edit, &framed,
                                                               &spin, &box, &tree, &unbold})
            widget->ensurePolished();

        QCOMPARE(topBar.contentsMargins(), QMargins());
        QCOMPARE(topBar.frameStyle(), int(QFrame::NoFrame | QFrame::Plain));
        QVERIFY(topBar.autoFillBackground());
        QCOMPARE(topBar.palette().color(QPalette::Inactive, QPalette::Window),
                 TestSupport::TestLook::extendedColor(TopBarBackground));
        QCOMPARE(tabs.palette().color(QPalette::Active, QPalette::Window),
                 tabs.palette().color(QPalette::Active, QPalette::Base));
        QCOMPARE(edit.frameShape(), QFrame::NoFrame);
        QVERIFY(framed.frameShape() != QFrame::NoFrame);
        QCOMPARE(spin.font().family(), QStringLiteral("Roboto Medium"));
        // In Qt 5, weight 75 is QFont::Bold and 50 is QFont::Normal. Spin boxes and tree views
        // come out bold, and unBoldFont keeps the button at normal weight.
        QCOMPARE(spin.font().weight(), 75);
        QCOMPARE(spin.alignment(), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(spin.testAttribute(Qt::WA_Hover));
        QVERIFY(box.isFlat());
        // Group boxes become flat, with their title aligned left and vertically centred.
        QCOMPARE(box.alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(tree.testAttribute(Qt::WA_Hover));
        QCOMPARE(tree.font().weight(), 75);
        QCOMPARE(unbold.font().weight(), 50);

        // Another look: unpolish undoes its part, the new polish sets it again;
        // tree views keep hover tracking throughout.
        QApplication::setStyle(new QCommonStyle);
        // After QCommonStyle takes over, the spin box, group box and text edit are back to their
        // common-style values. The tree view still has hover and a bold font.
        QCOMPARE(spin.alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        QVERIFY(!spin.testAttribute(Qt::WA_Hover));
        QVERIFY(!box.isFlat());
        QCOMPARE(edit.frameShape(), QFrame::Panel);
        QVERIFY(tree.testAttribute(Qt::WA_Hover));
        QCOMPARE(tree.font().weight(), 75);
        // Installing the look again sets hover and bold on the same spin box, so polish can be
        // applied more than once to one widget.
        TestSupport::installLook(new TestSupport::TestLook, 1);
        QVERIFY(spin.testAttribute(Qt::WA_Hover));
        QCOMPARE(spin.font().weight(), 75);
    }

    void iconButtonsGetTheirThemedIcon()
    {
        TestSupport::installLook(new ModernDarkShadow, 1);
        QToolButton button;
        button.setProperty(Property::bramoIcon, QStringLiteral("MessageBoxWarning"));
        button.setProperty(Property::bramoShape, QString::fromLatin1(Shape::ToolButton));
        button.ensurePolished();
        // The bramoIcon name together with the ToolButton shape is enough for polish to give the
        // button an icon.
        QVERIFY(!button.icon().isNull());
        // With no size property, the icon size is the icon's own size, capped at a request of
        // 512×512.
        QCOMPARE(button.iconSize(), button.icon().actualSize(QSize(512, 512)));

        QToolButton sized;
        sized.setProperty(Property::bramoIcon, QStringLiteral("MessageBoxWarning"));
        sized.setProperty(Property::bramoShape, QString::fromLatin1(Shape::ToolButton));
        // An explicit bramoIconSize takes precedence over the icon's own size.
        sized.setProperty(Property::bramoIconSize, QSize(20, 20));
        sized.ensurePolished();
        QCOMPARE(sized.iconSize(), QSize(20, 20));
    }

    void busyBarClock()
    {
        auto* look = new AnimationProbe;
        TestSupport::installLook(look, 1);
        QProgressBar busy;
        // A range of 0 to 0 makes the bar a busy indicator. The determinate bar gets a real range
        // and value.
        busy.setRange(0, 0);
        QProgressBar determinate;
        determinate.setRange(0, 100);
        determinate.setValue(50);
        // A timer id of 0 means the clock is stopped. It must not run before any busy bar is
        // shown.
        QCOMPARE(look->animationTimerId, 0);

        showOffscreen(busy);
        QVERIFY(look->animationTimerId != 0);
        busy.hide();
        // Hiding the only shown busy bar stops the clock.
        QCOMPARE(look->animationTimerId, 0);
        busy.show();
        showOffscreen(determinate);
        // Both shown bars are now tracked, including the determinate one.
        QCOMPARE(look->animatedBars.size(), 2);
        busy.hide();
        busy.show();
        // Hiding and showing the busy bar again does not add it a second time.
        QCOMPARE(look->animatedBars.size(), 2);
        QCOMPARE(look->animatedBars.count(QPointer<QWidget>(&busy)), 1);

        // Activation changes settle before the paints are counted.
        QTest::qWait(50);
        PaintCounter busyPaints(&busy);
        PaintCounter determinatePaints(&determinate);
        // The clock keeps repainting the busy bar. The determinate bar, though tracked, gets no
        // paints from it, and the frame counter moves forward.
        QTRY_VERIFY_WITH_TIMEOUT(busyPaints.paints >= 2, 5000);
        QCOMPARE(determinatePaints.paints, 0);
        QVERIFY(look->animationFrame > 0);

        busy.hide();
        // The clock keeps running while the determinate bar is still shown. It stops only after
        // that bar is hidden too.
        QVERIFY(look->animationTimerId != 0);
        determinate.hide();
        QCOMPARE(look->animationTimerId, 0);
    }

    void deletedBarStopsTheClock()
    {
        auto* look = new AnimationProbe;
        TestSupport::installLook(look, 1);
        auto bar = std::make_unique<QProgressBar>();
        bar->setRange(0, 0);
        showOffscreen(*bar);
        QVERIFY(look->animationTimerId != 0);
        bar.reset();
        // QTRY_COMPARE lets the event loop run, so the clock may stop on a later turn after the
        // bar is destroyed. The destroyed bar must also leave the tracked list.
        QTRY_COMPARE(look->animationTimerId, 0);
        QVERIFY(look->animatedBars.isEmpty());
    }

    void ctrlDragStepsTheSpinBox()
    {
        TestSupport::installLook(new TestSupport::TestLook, 1);
        QSpinBox spin;
        spin.setRange(0, 100);
        spin.setValue(10);
        spin.resize(120, 30);
        showOffscreen(spin);
        auto* edit = spin.findChild<QLineEdit*>();
        QVERIFY(edit);
        const QPoint inside = edit->rect().center();
        QCursor::setPos(edit->mapToGlobal(inside));

        QTest::keyPress(&spin, Qt::Key_Control);
        // Holding Ctrl switches the line edit to a bitmap cursor, the slider picture registered in
        // initTestCase.
        QCOMPARE(edit->cursor().shape(), Qt::BitmapCursor);
        drag(edit, inside, 7);
        // A 7-pixel move takes 10 to 17 and a −3 move takes 17 to 14: one step per pixel for this
        // spin box.
        QCOMPARE(spin.value(), 17);
        drag(edit, inside, -3);
        QCOMPARE(spin.value(), 14);
        QTest::keyRelease(&spin, Qt::Key_Control);
        // Releasing Ctrl puts the usual text cursor back.
        QCOMPARE(edit->cursor().shape(), Qt::IBeamCursor);

        // Without Ctrl a drag selects text as usual.
        drag(edit, inside, 7);
        // The value stays at 14, so the drag changed nothing without Ctrl.
        QCOMPARE(spin.value(), 14);
    }

    void disabledSliderModeAndDeletedSpinBox()
    {
        TestSupport::installLook(new TestSupport::TestLook, 1);
        QSpinBox blocked;
        // With this property set, neither the slider cursor nor the drag stepping happens, even
        // with Ctrl held.
        blocked.setProperty(Property::GlobalSliderModeDisable, true);
        blocked.setValue(10);
        showOffscreen(blocked);
        auto* blockedEdit = blocked.findChild<QLineEdit*>();
        QCursor::setPos(blockedEdit->mapToGlobal(blockedEdit->rect().center()));
        QTest::keyPress(&blocked, Qt::Key_Control);
        QVERIFY(blockedEdit->cursor().shape() != Qt::BitmapCursor);
        drag(blockedEdit, blockedEdit->rect().center(), 7);
        QCOMPARE(blocked.value(), 10);
        QTest::keyRelease(&blocked, Qt::Key_Control);

        // A spin box deleted mid-drag is never touched again.
        auto doomed = std::make_unique<QSpinBox>();
        QSpinBox other;
        other.setValue(10);
        showOffscreen(*doomed);
        showOffscreen(other);
        auto* doomedEdit = doomed->findChild<QLineEdit*>();
        const QPoint centre = doomedEdit->rect().center();
        QCursor::setPos(doomedEdit->mapToGlobal(centre));
        QTest::keyPress(doomed.get(), Qt::Key_Control);
        // The press starts a slider drag on the spin box that is deleted on the next line.
        sendMouse(doomedEdit, QEvent::MouseButtonPress, centre, Qt::LeftButton);
        doomed.reset();
        auto* otherEdit = other.findChild<QLineEdit*>();
        sendMouse(otherEdit, QEvent::MouseMove, otherEdit->rect().center() + QPoint(5, 0),
                  Qt::LeftButton);
        // A held-button move on another spin box must not take over the deleted box's drag or step
        // the other box's value.
        QCOMPARE(other.value(), 10);
        sendMouse(otherEdit, QEvent::MouseButtonRelease, otherEdit->rect().center(),
                  Qt::LeftButton);
        QTest::keyRelease(&other, Qt::Key_Control);
    }

    void standardIcons()
    {
        TestSupport::installLook(new ModernDarkShadow, 1);
        QPushButton button;
        const QIcon warning =
            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &button);
        QVERIFY(!warning.isNull());
        QCOMPARE(button.property(Property::bramoIcon).toString(),
                 QStringLiteral("MessageBoxWarning"));
        // Comparing rendered 32-pixel images shows that the look draws its own warning icon
        // instead of the common one. The look also tags the requesting widget with the icon's
        // name.
        const QImage ours = warning.pixmap(32).toImage();
        const QImage common =
            QCommonStyle().standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage();
        QVERIFY(ours != common);

        QPushButton ok;
        const QIcon okIcon =
            QApplication::style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, &ok);
        // Icons the look does not theme come from the common style, pixel for pixel. The widget
        // gets no bramoIcon property for them.
        QCOMPARE(okIcon.pixmap(16).toImage(),
                 QCommonStyle().standardIcon(QStyle::SP_DialogOkButton).pixmap(16).toImage());
        QVERIFY(!ok.property(Property::bramoIcon).isValid());
    }

private:
    static void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& position,
                          Qt::MouseButtons buttons)
    {
        // A move event carries no triggering button. For a press or release, the single held
        // button becomes the triggering one.
        const Qt::MouseButton button =
            type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButton(int(buttons));
        // After a release no buttons are held. Every event carries the application's current
        // keyboard modifiers, which is how a Ctrl pressed through QTest reaches the drag code.
        QMouseEvent event(type, position, widget->mapToGlobal(position), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons,
                          QApplication::keyboardModifiers());
        QApplication::sendEvent(widget, &event);
    }

    // Left button down at `from`, a move of `dx` pixels, release.
    static void drag(QWidget* edit, const QPoint& from, int dx)
    {
        // The whole offset goes in one move event, so the spin box value changes by dx in one go.
        sendMouse(edit, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(edit, QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        sendMouse(edit, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton);
    }
};

// The moc include below supplies the meta-object code for the Q_OBJECT class defined in this
// source file.
HARBELL_TEST_MAIN(ModernPolishTest)
#include "modern_polish_test.moc"
