// Real windows on an X server of the test's own, without a window manager: a
// dialog gains the look's caption and loses it with the look, the frame adds to
// the window, and the caption, its buttons, its menu and the edges work.
#include "styles/modern_dark_shadow.h"
#include "styles/native_frame.h"
#include "styles/native_frame_adapter.h"
#include "styles/native_frame_hooks.h"
#include "styles/native_frame_menu.h"
#include "styles/extended_palette.h"
#include "tests/support/style_rendering.h"
#include "tests/support/test_main.h"
#include "tests/support/x_server.h"

#include <QCommonStyle>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace Bramo::Style;

namespace {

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

void showFramed(QWidget& window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QPoint captionPoint(QWidget& window)
{
    return QPoint(window.width() / 2, captionArea(recordOf(window)).center().y());
}

QPoint iconPoint(QWidget& window)
{
    return partRect(recordOf(window), PartSysMenu).center();
}

// The entries of the open window menu: text and whether it is enabled.
QStringList menuEntries(QWidget& window)
{
    QStringList entries;
    const WindowMenu* menu = FrameDecoration::of(&window)->windowMenu();
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" -"));
    }
    return entries;
}

// Clicks the entry of the open window menu at `index` (separators not counted).
void clickEntry(QWidget& window, int index)
{
    WindowMenu* menu = FrameDecoration::of(&window)->windowMenu();
    QList<QAction*> entries = menu->actions();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const QAction* action) { return action->isSeparator(); }),
                  entries.end());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(entries.at(index)).center());
    QTRY_VERIFY(!menu->isVisible());
}

void useCommonStyle()
{
    QApplication::setStyle(new QCommonStyle);
    QTRY_VERIFY(frameRecords().isEmpty() || !FrameDecoration::of(frameRecords().first()->widget));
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
    void frameAddsToTheWindow();
    void doubleClickOnTheCaption();
    void windowMenuFollowsTheState();
    void edgesResizeWithoutWindowManager();
    void escapeEndsMoveAndSizeFromTheMenu_data();
    void escapeEndsMoveAndSizeFromTheMenu();
    void limitsSetWhileDecoratedHold();
};

void NativeFrameWindowTest::initTestCase()
{
    TestSupport::installLook(new ModernDarkShadow, 1);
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
    QApplication::setStyle(new QCommonStyle);
    QVERIFY(!nativeFrameFilter());
    QTRY_VERIFY(!FrameDecoration::of(&dialog));
    QVERIFY(!(dialog.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!(dialog.windowHandle()->flags() & Qt::FramelessWindowHint));
    QCOMPARE(dialog.contentsMargins(), QMargins());
    QTRY_VERIFY(screenPixels(dialog).pixelColor(dialog.width() / 2, 0) != borderColor());

    // A modern look again: the window keeps its record and is decorated once more.
    TestSupport::installLook(new ModernDarkShadow, 1);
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

void NativeFrameWindowTest::frameAddsToTheWindow()
{
    const QSize frame(2, QtFramePlatform().captionHeight() + 2);
    // Shown under another look first, and with sizes of its own.
    useCommonStyle();
    QDialog fixed;
    fixed.setFixedSize(300, 150);
    auto* bottom = new QLabel(QStringLiteral("bottom line"), &fixed);
    bottom->setGeometry(0, 130, 300, 20);
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("content")));
    main.setMinimumSize(200, 100);
    main.resize(500, 300);
    showFramed(fixed);
    showFramed(main);

    // The X server reports each resize back; a report of an earlier size may
    // still come after the frame changed, and the size is the latest once all
    // have come.
    for (int round = 0; round < 2; ++round) {
        TestSupport::installLook(new ModernDarkShadow, 1);
        QVERIFY(FrameDecoration::of(&fixed));
        QTRY_COMPARE(fixed.size(), QSize(300, 150) + frame);
        QCOMPARE(fixed.contentsRect().size(), QSize(300, 150));
        QCOMPARE(fixed.minimumSize(), fixed.maximumSize());
        QVERIFY(fixed.contentsRect().contains(bottom->geometry().translated(fixed.contentsRect().topLeft())));
        QTRY_COMPARE(main.contentsRect().size(), QSize(500, 300));
        QCOMPARE(main.minimumSize(), QSize(200, 100) + frame);
        QTRY_COMPARE(main.centralWidget()->size(), QSize(500, 300));

        // Giving the frame back restores the sizes exactly.
        useCommonStyle();
        QTRY_COMPARE(fixed.size(), QSize(300, 150));
        QCOMPARE(fixed.minimumSize(), QSize(300, 150));
        QCOMPARE(fixed.maximumSize(), QSize(300, 150));
        QTRY_COMPARE(main.size(), QSize(500, 300));
        QCOMPARE(main.minimumSize(), QSize(200, 100));
        QCOMPARE(main.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // A window made under the look: its layout's size already holds the frame.
    TestSupport::installLook(new ModernDarkShadow, 1);
    QDialog laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    layout->addWidget(new QLabel(QStringLiteral("first line")));
    layout->addWidget(new QLabel(QStringLiteral("second line")));
    showFramed(laidOut);
    QCOMPARE(laidOut.contentsRect().size(), layout->sizeHint());
    QCOMPARE(laidOut.minimumSize(), layout->totalMinimumSize());
}

void NativeFrameWindowTest::doubleClickOnTheCaption()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("content")));
    window.resize(500, 300);
    window.move(100, 100);
    showFramed(window);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, captionPoint(window));
    QTRY_VERIFY(window.isMaximized());
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, captionPoint(window));
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(window.pos(), QPoint(100, 100));

    // A fixed-size dialog does not maximise; a double click on its icon closes
    // it as the close button does: rejected.
    QDialog fixed;
    fixed.setFixedSize(300, 150);
    showFramed(fixed);
    QTest::mouseDClick(fixed.windowHandle(), Qt::LeftButton, {}, captionPoint(fixed));
    QTest::qWait(100);
    QVERIFY(!fixed.isMaximized());
    QVERIFY(fixed.isVisible());
    QTest::mouseDClick(fixed.windowHandle(), Qt::LeftButton, {}, iconPoint(fixed));
    QTRY_VERIFY(!fixed.isVisible());
    QCOMPARE(fixed.result(), int(QDialog::Rejected));
}

void NativeFrameWindowTest::windowMenuFollowsTheState()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("content")));
    window.resize(500, 300);
    showFramed(window);
    FrameDecoration* decoration = FrameDecoration::of(&window);

    QTest::keyClick(window.windowHandle(), Qt::Key_Space, Qt::AltModifier);
    QTRY_VERIFY(decoration->windowMenu() && decoration->windowMenu()->isVisible());
    const QRect icon = partRect(recordOf(window), PartSysMenu);
    QCOMPARE(decoration->windowMenu()->pos(),
             window.mapToGlobal(QPoint(icon.left(), captionArea(recordOf(window)).bottom() + 1)));
    QCOMPARE(menuEntries(window), QStringList({"&Restore -", "&Move", "&Size", "Mi&nimize",
                                               "Ma&ximize", "&Close"}));
    const QList<QAction*> actions = decoration->windowMenu()->actions();
    QCOMPARE(actions.last()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    clickEntry(window, 4);
    QTRY_VERIFY(window.isMaximized());

    // A right click in the caption opens it too; maximised, only Restore,
    // Minimize and Close are left.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, captionPoint(window));
    QTRY_VERIFY(decoration->windowMenu()->isVisible());
    QCOMPARE(menuEntries(window), QStringList({"&Restore", "&Move -", "&Size -", "Mi&nimize",
                                               "Ma&ximize -", "&Close"}));
    clickEntry(window, 0);
    QTRY_VERIFY(!window.isMaximized());

    // A dialog of a fixed size: neither sized, maximised nor minimised; in Russian.
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(":/translate/Translations/bramolib_ru.qm")));
    QCoreApplication::installTranslator(&russian);
    QDialog fixed;
    fixed.setFixedSize(300, 150);
    showFramed(fixed);
    QTest::mouseClick(fixed.windowHandle(), Qt::LeftButton, {}, iconPoint(fixed));
    QTRY_VERIFY(FrameDecoration::of(&fixed)->windowMenu()->isVisible());
    QCoreApplication::removeTranslator(&russian);
    QCOMPARE(menuEntries(fixed), QStringList({"&Восстановить -", "&Переместить", "&Размер -",
                                              "&Свернуть -", "Разв&ернуть -", "&Закрыть"}));
    FrameDecoration::of(&fixed)->windowMenu()->hide();
}

void NativeFrameWindowTest::edgesResizeWithoutWindowManager()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("content")));
    window.setMinimumSize(300, 200);
    window.resize(500, 300);
    window.move(200, 150);
    showFramed(window);
    FrameDecoration* decoration = FrameDecoration::of(&window);
    const QRect start = window.geometry();

    // The right edge, then the bottom-left corner; the minimum size holds.
    QWindow* handle = window.windowHandle();
    const QPoint right(window.width() - 2, window.height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, right);
    QTest::mouseMove(handle, right + QPoint(40, 0));
    QTRY_COMPARE(window.geometry(), start.adjusted(0, 0, 40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, right + QPoint(40, 0));

    const QRect wider = window.geometry();
    const QPoint corner(1, window.height() - 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, corner);
    QTest::mouseMove(handle, corner + QPoint(-30, 20));
    QTRY_COMPARE(window.geometry(), wider.adjusted(-30, 0, 0, 20));
    QTest::mouseMove(handle, corner + QPoint(500, -500));
    QTRY_COMPARE(window.size(), window.minimumSize());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, corner + QPoint(500, -500));

    // Size from the window menu: the pointer sizes the window until the next click.
    const QRect before = window.geometry();
    QCursor::setPos(window.mapToGlobal(QPoint(100, 100)));
    QTRY_COMPARE(QCursor::pos(), window.mapToGlobal(QPoint(100, 100)));
    decoration->execute(FrameCommand::Size);
    QTest::mouseMove(decoration, QPoint(125, 110));
    QTRY_COMPARE(window.size(), before.size() + QSize(25, 10));
    QTest::mouseClick(decoration, Qt::LeftButton, {}, QPoint(125, 110));
    QTest::mouseMove(decoration, QPoint(160, 150));
    QTest::qWait(50);
    QCOMPARE(window.size(), before.size() + QSize(25, 10));
}

void NativeFrameWindowTest::escapeEndsMoveAndSizeFromTheMenu_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("move") << int(FrameCommand::Move);
    QTest::newRow("size") << int(FrameCommand::Size);
}

void NativeFrameWindowTest::escapeEndsMoveAndSizeFromTheMenu()
{
    QFETCH(int, command);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("content")));
    window.resize(500, 300);
    window.move(200, 150);
    showFramed(window);
    FrameDecoration* decoration = FrameDecoration::of(&window);
    const QRect before = window.geometry();
    QCursor::setPos(window.mapToGlobal(QPoint(100, 100)));
    QTRY_COMPARE(QCursor::pos(), window.mapToGlobal(QPoint(100, 100)));

    decoration->execute(FrameCommand(command));
    QTest::mouseMove(decoration, QPoint(125, 110));
    QTRY_VERIFY(window.geometry() != before);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    QTRY_COMPARE(window.geometry(), before);
    // Ended: the pointer moves nothing any more.
    QTest::mouseMove(decoration, QPoint(160, 150));
    QTest::qWait(50);
    QCOMPARE(window.geometry(), before);
}

// Limits the program sets while the window is decorated hold, the frame added
// to them as to those set before showing; a lifted limit is lifted.
void NativeFrameWindowTest::limitsSetWhileDecoratedHold()
{
    const QSize frame(2, QtFramePlatform().captionHeight() + 2);
    QDialog dialog;
    dialog.resize(500, 300);
    showFramed(dialog);

    dialog.setMinimumSize(250, 150);
    dialog.resize(100, 100);
    QTRY_COMPARE(dialog.size(), QSize(250, 150) + frame);
    QCOMPARE(dialog.minimumSize(), QSize(250, 150) + frame);
    dialog.resize(600, 400);
    QTRY_COMPARE(dialog.size(), QSize(600, 400));
    dialog.resize(100, 100);
    QTRY_COMPARE(dialog.size(), QSize(250, 150) + frame);

    dialog.setMinimumSize(0, 0);
    dialog.resize(120, 110);
    QTRY_COMPARE(dialog.size(), QSize(120, 110));
    QCOMPARE(dialog.minimumSize(), QSize(0, 0));

    dialog.setFixedSize(320, 180);
    QTRY_COMPARE(dialog.size(), QSize(320, 180) + frame);
    dialog.resize(500, 400);
    QTest::qWait(50);
    QCOMPARE(dialog.size(), QSize(320, 180) + frame);
    QCOMPARE(dialog.contentsRect().size(), QSize(320, 180));
    QVERIFY(!recordOf(dialog).info.sizable);

    // Without the look the window has the program's limits exactly.
    useCommonStyle();
    QTRY_COMPARE(dialog.size(), QSize(320, 180));
    QCOMPARE(dialog.minimumSize(), QSize(320, 180));
    QCOMPARE(dialog.maximumSize(), QSize(320, 180));
    TestSupport::installLook(new ModernDarkShadow, 1);

    // A layout that grows after showing is no limit of the program's: its
    // minimum holds the frame once, through the margins.
    QDialog laidOut;
    auto* layout = new QVBoxLayout(&laidOut);
    layout->addWidget(new QLabel(QStringLiteral("first line")));
    showFramed(laidOut);
    auto* wide = new QLabel(QStringLiteral("a much longer second line than the first"));
    wide->setMinimumHeight(80);
    layout->addWidget(wide);
    laidOut.resize(50, 50);
    QTRY_COMPARE(laidOut.minimumSize(), layout->totalMinimumSize());
    QCOMPARE(laidOut.size(), layout->totalMinimumSize());
    laidOut.setMinimumSize(400, 300);
    laidOut.resize(50, 50);
    QTRY_COMPARE(laidOut.size(), QSize(400, 300) + frame);
}

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    TestSupport::XServer server;
    if (!server.start()) {
        std::puts("Xvfb is not available");
        return 77;
    }
    QApplication app(argc, argv);
    NativeFrameWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "native_frame_window_test.moc"
