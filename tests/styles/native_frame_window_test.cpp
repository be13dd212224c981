// Real windows on an X server of the test's own: a dialog gains the look's
// caption and loses it with the look, and the caption buttons work with the mouse.
#include "styles/modern_dark_shadow.h"
#include "styles/native_frame.h"
#include "styles/native_frame_adapter.h"
#include "styles/native_frame_hooks.h"
#include "styles/extended_palette.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"

#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>

using namespace Bramo::Style;

namespace {

// Xvfb on a display number it picks itself; it ends when its last client goes,
// so a crashed test leaves no server behind.
class XvfbServer
{
public:
    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return false;
        server.start(program, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp", "-terminate"});
        if (!server.waitForStarted(5000))
            return false;
        QByteArray number;
        while (!number.endsWith('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return false;
        qputenv("DISPLAY", ":" + number.trimmed());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    ~XvfbServer()
    {
        server.terminate();
        server.waitForFinished(5000);
    }

private:
    QProcess server;
};

FrameRecord& recordOf(QWidget& window)
{
    FrameRecord* record = findRecord(&window, false, true);
    Q_ASSERT(record);
    return *record;
}

// The window as the X server shows it.
QImage screenPixels(const QWidget& window)
{
    QCoreApplication::processEvents();
    const QRect rect(window.mapToGlobal(QPoint(0, 0)), window.size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage();
}

QColor borderColor()
{
    return extendedColor(WindowBorder, QColor(112, 112, 112));
}

// What the look's event filter does with the frame hooks when a window gets its
// native handle: the record is made inside the handle's creation.
class WinIdWatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched->isWidgetType()) {
            nativeFrameHooks().updateCaptionMetrics();
            nativeFrameHooks().repaintFrame(static_cast<QWidget*>(watched), true);
        }
        return false;
    }
};

void showFramed(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class NativeFrameWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogGainsAndLosesTheCaption();
    void captionButtonsWithTheMouse();
    void hideAndDestroyForgetTheWindow();
};

void NativeFrameWindowTest::initTestCase()
{
    TestSupport::installLook(new ModernDarkShadow, 1);
    qApp->installEventFilter(new WinIdWatcher);
    nativeFrameHooks().installFilter(qApp);
    QVERIFY(nativeFrameFilter());
}

void NativeFrameWindowTest::dialogGainsAndLosesTheCaption()
{
    // The folder picker of the models-folder move.
    QFileDialog dialog(nullptr, QStringLiteral("Select New Models Folder"),
                       TestSupport::Sandbox::current().dataHome());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    showFramed(dialog);

    const FrameRecord& record = recordOf(dialog);
    const int captionHeight = QtFramePlatform().captionHeight();
    QCOMPARE(record.captionHeight, captionHeight);
    FrameDecoration* decoration = FrameDecoration::of(&dialog);
    QVERIFY(decoration);
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.windowHandle()->flags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.contentsMargins(), QMargins(1, captionHeight + 1, 1, 1));
    // The caption band and the edges are the decoration's; the content is not.
    QCOMPARE(dialog.childAt(dialog.width() / 2, 10), decoration);
    QCOMPARE(dialog.childAt(1, dialog.height() / 2), decoration);
    QVERIFY(dialog.childAt(dialog.width() / 2, dialog.height() / 2) != decoration);

    QImage pixels = screenPixels(dialog);
    pixels.save(QStringLiteral("native_frame_window.png"));
    QCOMPARE(pixels.pixelColor(dialog.width() / 2, 0), borderColor());
    QCOMPARE(pixels.pixelColor(0, dialog.height() / 2), borderColor());
    QCOMPARE(pixels.pixelColor(dialog.width() - 1, dialog.height() / 2), borderColor());
    const QRect close = buttonSlot(record, PartClose);
    const QColor fill = QApplication::palette().color(QPalette::Window);
    QCOMPARE(pixels.pixelColor(close.left(), close.center().y()), fill);
    QVERIFY(pixels.pixelColor(close.center()) != fill);

    // Another look takes over: the system frame comes back.
    nativeFrameHooks().removeFilter(qApp);
    QVERIFY(!nativeFrameFilter());
    QTRY_VERIFY(!FrameDecoration::of(&dialog));
    QVERIFY(!(dialog.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!(dialog.windowHandle()->flags() & Qt::FramelessWindowHint));
    QCOMPARE(dialog.contentsMargins(), QMargins());
    QTRY_VERIFY(screenPixels(dialog).pixelColor(dialog.width() / 2, 0) != borderColor());

    // A modern look again: the window keeps its record and is decorated once more.
    nativeFrameHooks().installFilter(qApp);
    nativeFrameHooks().repaintFrame(&dialog, false);
    QVERIFY(FrameDecoration::of(&dialog));
    QTRY_COMPARE(screenPixels(dialog).pixelColor(dialog.width() / 2, 0), borderColor());
}

void NativeFrameWindowTest::captionButtonsWithTheMouse()
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Harbell"));
    window.setCentralWidget(new QLabel(QStringLiteral("content")));
    window.resize(500, 300);
    window.move(200, 150);
    showFramed(window);
    FrameDecoration* decoration = FrameDecoration::of(&window);
    QVERIFY(decoration);

    // Hovering shows the hovered picture.
    QTest::mouseMove(decoration, buttonSlot(recordOf(window), PartClose).center());
    QTRY_COMPARE(recordOf(window).closeState, int(ButtonHovered));
    QTest::mouseMove(decoration, QPoint(250, 150));
    QTRY_COMPARE(recordOf(window).closeState, int(ButtonNormal));

    // Dragging the caption moves the window (by hand: this server has no window manager).
    const QPoint before = window.pos();
    QTest::mousePress(decoration, Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(decoration, QPoint(240, 15));
    QTRY_COMPARE(window.pos(), before + QPoint(40, 5));
    QTest::mouseRelease(decoration, Qt::LeftButton, {}, QPoint(200, 10));

    QTest::mouseClick(decoration, Qt::LeftButton, {},
                      buttonSlot(recordOf(window), PartMaxButton).center());
    QTRY_VERIFY(window.isMaximized());
    QTest::mouseClick(decoration, Qt::LeftButton, {},
                      buttonSlot(recordOf(window), PartMaxButton).center());
    QTRY_VERIFY(!window.isMaximized());

    QTest::mouseClick(decoration, Qt::LeftButton, {},
                      buttonSlot(recordOf(window), PartClose).center());
    QTRY_VERIFY(!window.isVisible());
}

void NativeFrameWindowTest::hideAndDestroyForgetTheWindow()
{
    QDialog dialog;
    dialog.resize(300, 200);
    showFramed(dialog);
    FrameDecoration* decoration = FrameDecoration::of(&dialog);
    const QPoint close = buttonSlot(recordOf(dialog), PartClose).center();

    QTest::mousePress(decoration, Qt::LeftButton, {}, close);
    QCOMPARE(recordOf(dialog).closeState, int(ButtonPressed));
    dialog.hide();
    QCOMPARE(recordOf(dialog).closeState, int(ButtonNormal));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseRelease(decoration, Qt::LeftButton, {}, close);
    QVERIFY(dialog.isVisible());

    // Destroyed while decorated (the handle goes first): its record goes with it.
    const int records = frameRecords().size();
    auto* passing = new QDialog;
    showFramed(*passing);
    QCOMPARE(frameRecords().size(), records + 1);
    delete passing;
    QCOMPARE(frameRecords().size(), records);
}

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    XvfbServer server;
    if (!server.start()) {
        std::puts("Xvfb is not available");
        return 77;
    }
    QApplication app(argc, argv);
    NativeFrameWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "native_frame_window_test.moc"
