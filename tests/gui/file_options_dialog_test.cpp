/*
 * Exercises the frameless options dialog and its drop-shadow companion window in a running
 * application: title-button layout and actions, left-button dragging, edge resizing against a
 * minimum size, centring, and the shadow's geometry, cache and mask. The helpers either send
 * synthetic mouse and hover events straight to the dialog widget, which skips any hit-testing of
 * children, or drive the dialog's QWindow through QTest so that presses land on whichever child is
 * under the point. Each test sizes a dialog and shows it through showAt, then waits for exposure
 * before it reads geometry. initTestCase must run first, because the title-icon checks rely on the
 * SVG folder it registers on the style.
 */
#include "gui/file_options_dialog.h"
#include "gui/rounded_region.h"
#include "gui/shadow_dialog_widget.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Bramo::GUI;

namespace {

// Sends a mouse event synchronously to the widget itself, with an explicit global position, so the
// dialog's own handlers see it directly; the resize test uses this form to put the pointer outside
// the widget.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Derives the global position from the local one, for events whose pointer stays over the widget.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    sendMouse(widget, type, local, widget->mapToGlobal(local), button, buttons);
}

// Builds a HoverMove at the given local point, so cursor-shape checks can see the shape picked for
// that spot without moving the real pointer.
void hover(QWidget* widget, const QPoint& local)
{
    QHoverEvent event(QEvent::HoverMove, local, local);
    QApplication::sendEvent(widget, &event);
}

// Finds a title button by its bramoIcon property rather than by position, and returns null when
// none matches; the property follows state, so after maximising, the maximise button answers to
// the restore icon name.
QToolButton* titleButtonNamed(const QWidget& dialog, const QString& icon)
{
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
        if (button->property("bramoIcon").toString() == icon)
            return button;
    return nullptr;
}

// The size is set before showing, so the position chosen on show is for that size, which the
// centring test relies on; waiting for exposure lets later checks read the placed geometry.
void showAt(QWidget& dialog, const QSize& size)
{
    dialog.resize(size);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Highest alpha over every pixel, so 0 means the image is fully transparent; an image with no
// pixels also gives 0.
int maximumAlpha(const QImage& image)
{
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
    return alpha;
}

// A dialog whose menu button has a menu, as a subclass would give it.
class DialogWithMenu : public FileOptionsDialog
{
public:
    // Built after the base-class part, so it is only handed to setTitleMenu in the constructor
    // body.
    QMenu menu;

    DialogWithMenu() : FileOptionsDialog(nullptr, CloseButton | MenuButton)
    {
        menu.addAction("Settings");
        setTitleMenu(&menu);
    }
};

// The main window's options with a label (the dialog's own ground) and a
// button (a child that takes its presses), driven through the window system.
class DialogWithButton
{
public:
    // Declared before label and button, which take the dialog as parent during member
    // initialisation, so this order must stay.
    FileOptionsDialog dialog{nullptr, 29};
    QLabel* label = new QLabel("Models", &dialog);
    QPushButton* button = new QPushButton("Apply Settings", &dialog);

    DialogWithButton()
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(button);
    }
    // Null until the dialog has been shown and its native window created.
    QWindow* window() const { return dialog.windowHandle(); }
    // `local` of `widget` in the dialog window's coordinates.
    QPoint at(const QWidget* widget, const QPoint& local) const
    {
        // Maps through global coordinates, so it holds however deeply the widget sits inside the
        // dialog.
        return window()->mapFromGlobal(widget->mapToGlobal(local));
    }
};

// All three title buttons at once, for checks where maximise and menu must sit beside close.
constexpr int allButtons = FileOptionsDialog::CloseButton | FileOptionsDialog::MaximizeButton
                           | FileOptionsDialog::MenuButton;

} // namespace

// The icon folder is a member, so its files stay on disk for every test in the object.
class FileOptionsDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir icons;

private slots:
    // Writes one small square SVG for each title-button icon name, with the "-normal.svg" ending,
    // then stores the folder with a trailing slash as the style's IconPath property; the non-null
    // icon check below depends on this.
    void initTestCase()
    {
        // A look's icon folder with the title-button icons.
        for (const char* name : {"std-top-icon-closew", "std-top-icon-maxw", "std-top-icon-restoresize",
                                 "std-menu_expander"})
            TestSupport::writeFile(icons.filePath(QString(name) + "-normal.svg"),
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                   "<rect x='2' y='2' width='12' height='12'/></svg>");
        QApplication::style()->setProperty("IconPath", icons.path() + "/");
    }

    void titleButtonsOfTheMainWindowOptions()
    {
        // Options 29 give a single tool button, close: for a width of 400 it sits at 400 - 8 - 16
        // = 376, 6 from the top, 16 square.
        FileOptionsDialog dialog(nullptr, 29);
        showAt(dialog, QSize(400, 300));
        const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 1);
        QToolButton* close = buttons.first();
        QCOMPARE(close->geometry(), QRect(376, 6, 16, 16));
        QCOMPARE(close->property("bramoIcon").toString(), QString("std-top-icon-closew"));
        QCOMPARE(close->property("bramoShape").toString(), QString("None"));
        QVERIFY(!close->icon().isNull());
        QCOMPARE(close->focusPolicy(), Qt::NoFocus);
        // Clicking close hides both the dialog and its separate shadow window.
        close->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.shadowWindow()->isVisible());
    }

    void maximiseAndRestore()
    {
        FileOptionsDialog dialog(nullptr, allButtons);
        showAt(dialog, QSize(400, 300));
        // With all three buttons, each further button steps left by 24 from the close slot:
        // maximise at 352 and menu at 376 - 2 x 24 = 328.
        QCOMPARE(titleButtonNamed(dialog, "std-menu_expander")->geometry(), QRect(328, 6, 16, 16));
        QToolButton* maximize = titleButtonNamed(dialog, "std-top-icon-maxw");
        QVERIFY(maximize);
        QCOMPARE(maximize->geometry(), QRect(352, 6, 16, 16));
        const QRect normal = dialog.geometry();

        // Maximising fills the primary screen's available area inset by 3 on each side, swaps to
        // the restore icon, and keeps the button in the second slot from the right, 8 + 16 + 24 =
        // 48 from the new width.
        maximize->click();
        QVERIFY(dialog.isMaximizedToScreen());
        QCOMPARE(dialog.geometry(), QGuiApplication::primaryScreen()->availableGeometry().adjusted(3, 3, -3, -3));
        QCOMPARE(maximize->property("bramoIcon").toString(), QString("std-top-icon-restoresize"));
        QCOMPARE(maximize->x(), dialog.width() - 48);

        // Restoring brings back exactly the geometry from before maximising.
        maximize->click();
        QVERIFY(!dialog.isMaximizedToScreen());
        QCOMPARE(dialog.geometry(), normal);
        QCOMPARE(maximize->property("bramoIcon").toString(), QString("std-top-icon-maxw"));
    }

    void menuButtonPopsUpItsMenu()
    {
        // Close and menu only, so the menu button takes the slot beside close, 352.
        DialogWithMenu dialog;
        showAt(dialog, QSize(400, 300));
        QToolButton* button = titleButtonNamed(dialog, "std-menu_expander");
        QCOMPARE(button->geometry(), QRect(352, 6, 16, 16));
        QVERIFY(button->autoRaise());
        button->click();
        // Polls the event loop until the menu is shown; it must open at the button's bottom-left
        // corner in global coordinates.
        QTRY_VERIFY(dialog.menu.isVisible());
        QCOMPARE(dialog.menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
        dialog.menu.hide();
    }

    void dragsOnlyWithTheLeftButton()
    {
        FileOptionsDialog dialog(nullptr, 29);
        showAt(dialog, QSize(400, 300));
        const QPoint start = dialog.pos();
        // A left press and a move of (30, 15) move the window by exactly that, and the shadow
        // window follows, 4 up and to the left.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(100, 10), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(130, 25), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.pos(), start + QPoint(30, 15));
        QCOMPARE(dialog.shadowWindow()->pos(), dialog.pos() - QPoint(4, 4));
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(100, 10), Qt::LeftButton, Qt::NoButton);

        // A right-button press and move must leave the window where the left drag put it.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::RightButton);
        QCOMPARE(dialog.pos(), start + QPoint(30, 15));
    }

    // Through the window system, as the pointer does: a button keeps the press
    // and the moves that leave it reach the dialog from the button.
    void aPressOnAChildButtonNeverDrags()
    {
        DialogWithButton fixture;
        FileOptionsDialog& dialog = fixture.dialog;
        showAt(dialog, QSize(400, 300));
        QWindow* window = fixture.window();
        QLabel* label = fixture.label;
        QPushButton* button = fixture.button;
        const auto at = [&](QWidget* widget, const QPoint& local) {
            return fixture.at(widget, local);
        };

        // A press on a label is the dialog's own: it drags with that press's offset.
        QPoint start = dialog.pos();
        // The press goes through the window system to the widget under the point; the label does
        // not take it, so it reaches the dialog and starts a drag.
        QTest::mousePress(window, Qt::LeftButton, {}, at(label, QPoint(5, 5)));
        QTest::mouseMove(window, at(label, QPoint(5, 5)) + QPoint(40, 20));
        QCOMPARE(dialog.pos(), start + QPoint(40, 20));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(label, QPoint(5, 5)));

        // A press on the button, moved off it with the button held, leaves the window alone.
        start = dialog.pos();
        const QPoint onButton = at(button, button->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, onButton);
        QVERIFY(button->isDown());
        // Two moves off the pressed button: the button drops its down state, and the dialog, which
        // never got the press, must not treat them as a drag.
        QTest::mouseMove(window, onButton + QPoint(0, -60));
        QTest::mouseMove(window, onButton + QPoint(30, -90));
        QVERIFY(!button->isDown());
        QCOMPARE(dialog.pos(), start);
        QTest::mouseRelease(window, Qt::LeftButton, {}, onButton + QPoint(30, -90));
        QCOMPARE(dialog.pos(), start);

        // The next press on the dialog drags again, by its own offset only.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(200, 12));
        // (190, 17) - (200, 12) is (-10, 5); nothing from the earlier drags is added.
        QTest::mouseMove(window, QPoint(190, 17));
        QCOMPARE(dialog.pos(), start + QPoint(-10, 5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(200, 12));
    }

    // A press whose release never comes (the dialog hid, or another window took
    // the mouse) is forgotten: a later press on a button does not drag.
    void aLostReleaseEndsTheDrag_data()
    {
        // Each row loses the release of a pending press in a different way.
        QTest::addColumn<bool>("hidden");
        QTest::newRow("Escape hides the dialog") << true;
        QTest::newRow("another window is activated") << false;
    }
    void aLostReleaseEndsTheDrag()
    {
        QFETCH(bool, hidden);
        DialogWithButton fixture;
        FileOptionsDialog& dialog = fixture.dialog;
        showAt(dialog, QSize(400, 300));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWindow* window = fixture.window();

        // A press on the label starts a drag whose release is never sent.
        QTest::mousePress(window, Qt::LeftButton, {}, fixture.at(fixture.label, QPoint(5, 5)));
        // Declared outside the branch, so when shown the other window stays open and active until
        // the test ends.
        QWidget other;
        if (hidden) {
            // Escape hides the dialog while the press is still pending; the dialog is shown again
            // so its button can be pressed.
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }

        // After either loss the stale press must be gone, so the button press and the moves off it
        // below leave the position alone.
        const QPoint start = dialog.pos();
        const QPoint onButton = fixture.at(fixture.button, fixture.button->rect().center());
        QTest::mousePress(window, Qt::LeftButton, {}, onButton);
        // The second move off the button reaches the dialog.
        QTest::mouseMove(window, onButton + QPoint(0, -60));
        QTest::mouseMove(window, onButton + QPoint(30, -90));
        QCOMPARE(dialog.pos(), start);
        QTest::mouseRelease(window, Qt::LeftButton, {}, onButton + QPoint(30, -90));
        QCOMPARE(dialog.pos(), start);
    }

    void notResizableMeansEdgesDrag()
    {
        FileOptionsDialog dialog(nullptr, 29);
        showAt(dialog, QSize(400, 300));
        // Options 29 give no resize band: 2 pixels from the right edge keeps the arrow cursor, and
        // a press there drags the whole window by the 20-pixel move.
        hover(&dialog, QPoint(398, 150));
        QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
        const QRect start = dialog.geometry();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(398, 150), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(418, 150), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.geometry(), start.translated(20, 0));
    }

    void edgeResizeStopsAtTheMinimum()
    {
        // Movable and resizable only, with a 300 x 200 minimum.
        FileOptionsDialog dialog(nullptr, FileOptionsDialog::Movable | FileOptionsDialog::Resizable);
        dialog.setMinimumSize(300, 200);
        showAt(dialog, QSize(400, 300));
        const QRect start = dialog.geometry();
        // x 395 lies inside the right edge band and far from a corner at y 150, so the cursor
        // turns horizontal.
        hover(&dialog, QPoint(395, 150));
        QCOMPARE(dialog.cursor().shape(), Qt::SizeHorCursor);

        const QPoint pressed = dialog.mapToGlobal(QPoint(395, 150));
        // The press carries its real global point, and the moves below pass an empty local point
        // with an explicit global one, so the resize is shown to follow global positions.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(395, 150), pressed, Qt::LeftButton, Qt::LeftButton);
        // Hovering while resizing changes nothing.
        hover(&dialog, QPoint(200, 150));
        QCOMPARE(dialog.cursor().shape(), Qt::SizeHorCursor);

        // A move of 50 to the right widens the dialog to 450; the y part is ignored for a right
        // edge, and the shadow stays 14 larger each way, 464 x 314.
        sendMouse(&dialog, QEvent::MouseMove, QPoint(), pressed + QPoint(50, 20), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.geometry(), QRect(start.topLeft(), QSize(450, 300)));
        QCOMPARE(dialog.shadowWindow()->size(), QSize(464, 314));

        // 300 to the left asks for a width of 100, which the 300 minimum clamps; the edge moved
        // only 100, so the pointer must be warped to pressed + (-100, 20).
        sendMouse(&dialog, QEvent::MouseMove, QPoint(), pressed + QPoint(-300, 20), Qt::NoButton,
                  Qt::LeftButton);
        QCOMPARE(dialog.geometry(), QRect(start.topLeft(), QSize(300, 300)));
        // The pointer is put back on the edge it was dragging.
        QCOMPARE(QCursor::pos(), pressed + QPoint(-100, 20));

        // The release ends the resize and restores the arrow cursor.
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(), QCursor::pos(), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
        // Once released, a press inside moves the window again.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(110, 100), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.geometry(), QRect(start.topLeft() + QPoint(10, 0), QSize(300, 300)));
    }

    void centring()
    {
        // With no other window shown, it is centred on the available area with integer division.
        FileOptionsDialog alone(nullptr, 29);
        showAt(alone, QSize(400, 300));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Only its own shadow window is larger: the screen decides.
        QCOMPARE(alone.pos(), available.topLeft() + QPoint((available.width() - 400) / 2,
                                                           (available.height() - 300) / 2));
        alone.hide();

        // 701 wide, so half of 301 is 150.5, which rounds up to 151; y is 20 + (500 - 300) / 2 =
        // 120.
        QWidget window;
        window.setGeometry(10, 20, 701, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // It has no parent, yet it is centred over the shown plain window rather than on the
        // screen.
        FileOptionsDialog over(nullptr, 29);
        showAt(over, QSize(400, 300));
        QCOMPARE(over.pos(), QPoint(10 + 151, 20 + 100));
    }

    void shadowWindow()
    {
        FileOptionsDialog dialog(nullptr, 29);
        showAt(dialog, QSize(400, 300));
        ShadowDialogWidget* shadow = dialog.shadowWindow();
        QVERIFY(shadow->isVisible());
        QCOMPARE(shadow->objectName(), QString("JustShadow"));
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The shadow window sits 4 up and to the left of the dialog and is 14 larger each way: 414
        // x 314.
        QCOMPARE(shadow->geometry(), QRect(dialog.pos() - QPoint(4, 4), QSize(414, 314)));

        // A repaint builds the cache, whose image is 2 wider than the window, both here and after
        // the resize below.
        shadow->repaint();
        QCOMPARE(shadow->shadowCache().size(), QSize(416, 314));
        const qint64 built = shadow->shadowCache().cacheKey();

        // A move keeps the same cache key, so the blurred image is not rebuilt.
        dialog.move(dialog.pos() + QPoint(20, 10));
        QCOMPARE(shadow->pos(), dialog.pos() - QPoint(4, 4));
        shadow->repaint();
        QCOMPARE(shadow->shadowCache().cacheKey(), built);

        // A size change drops the cache, and the next paint builds one for the new size.
        dialog.resize(420, 300);
        QVERIFY(shadow->shadowCache().isNull());
        shadow->repaint();
        QCOMPARE(shadow->shadowCache().size(), QSize(436, 314));

        // Changing the application style also drops it; the new style object has no IconPath, so
        // it is set again for the tests that follow.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::style()->setProperty("IconPath", icons.path() + "/");
        QVERIFY(shadow->shadowCache().isNull());
    }

    void shadowShapeBeforeBlurring()
    {
        // Mask of a 400 x 300 rounded region at scale 1.0, drawn at (7, 7) in a 414 x 314 shadow,
        // which gives a 416 x 314 alpha-only image.
        const QImage mask = ShadowDialogWidget::shadowMask(Bramo::Style::roundedRegion(QRect(0, 0, 400, 300), 1.0),
                                                           QSize(414, 314), QPoint(7, 7));
        QCOMPARE(mask.size(), QSize(416, 314));
        QCOMPARE(mask.format(), QImage::Format_Alpha8);
        const auto alpha = [&](int x, int y) { return qAlpha(mask.pixel(x, y)); };
        // Inside the shape, x 7 to 406 and y 7 to 306, alpha is 96; one pixel past each edge it is
        // 0.
        QCOMPARE(alpha(7, 150), 96);
        QCOMPARE(alpha(406, 150), 96);
        QCOMPARE(alpha(200, 7), 96);
        QCOMPARE(alpha(200, 306), 96);
        QCOMPARE(alpha(6, 150), 0);
        QCOMPARE(alpha(407, 150), 0);
        QCOMPARE(alpha(200, 307), 0);
        // The corners are rounded.
        QCOMPARE(alpha(7, 7), 0);
        QCOMPARE(alpha(406, 306), 0);
    }

    void shadowPaintsNothingOnceTheDialogIsGone()
    {
        // Created on the heap so it can be deleted while the shadow window is still watched
        // through a QPointer.
        auto* dialog = new FileOptionsDialog(nullptr, 29);
        showAt(*dialog, QSize(400, 300));
        QPointer<ShadowDialogWidget> shadow = dialog->shadowWindow();
        QVERIFY(maximumAlpha(shadow->grab().toImage()) > 0);
        // After the dialog is deleted the shadow window still exists but paints fully transparent;
        // it is destroyed while QTRY_VERIFY runs the event loop.
        delete dialog;
        QVERIFY(shadow);
        QCOMPARE(maximumAlpha(shadow->grab().toImage()), 0);
        QTRY_VERIFY(!shadow);
    }

    void titleBarMargin_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("top");
        // With a title band the top margin is 9 + 27 = 36, 27 being the band height at scale 1.0;
        // rows without a band keep 9, and the menu button alone adds no band.
        QTest::newRow("main window") << 29 << 36;
        QTest::newRow("title band only") << int(FileOptionsDialog::TitleBand) << 36;
        QTest::newRow("maximise only") << int(FileOptionsDialog::MaximizeButton) << 36;
        QTest::newRow("no band") << int(FileOptionsDialog::Movable | FileOptionsDialog::Resizable) << 9;
        QTest::newRow("menu button only") << int(FileOptionsDialog::MenuButton) << 9;
    }
    void titleBarMargin()
    {
        QFETCH(int, options);
        QFETCH(int, top);
        QWidget widget;
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(9, 9, 9, 9);
        FileOptionsDialog::addTitleBarMargin(layout, options);
        QCOMPARE(layout->contentsMargins(), QMargins(9, top, 9, 9));
        // Also called with a null layout, which must return without failing.
        FileOptionsDialog::addTitleBarMargin(nullptr, options);
    }
};

// The .moc include below is needed because the Q_OBJECT test class is defined in this .cpp file.
HARBELL_TEST_MAIN(FileOptionsDialogTest)
#include "file_options_dialog_test.moc"
