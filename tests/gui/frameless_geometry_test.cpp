/*
 * Checks the pure geometry functions behind the frameless dialog, with no windows shown:
 * title-button rectangles and title-band sizes at several scales, the resize zone and cursor for a
 * point, how one resize step clamps to limits and where it puts the pointer, and where dialogs are
 * maximised, centred and kept on a screen. Each function takes sizes, scales, screen rectangles
 * and option flags as plain values, so the data tables give inputs and exact expected results. The
 * option flags are the dialog class's own, reached through the Dialog alias.
 */
#include "gui/file_options_dialog.h"
#include "gui/frameless_geometry.h"
#include "tests/support/test_main.h"

using namespace Bramo::GUI;
using Dialog = FileOptionsDialog;

// Registers both enums as metatypes so they can be test-data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Bramo::GUI::TitleButton)
Q_DECLARE_METATYPE(Bramo::GUI::ResizeZone)

class FramelessGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void titleButtons_data()
    {
        QTest::addColumn<TitleButton>("button");
        QTest::addColumn<int>("options");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("expected");
        const int all = Dialog::CloseButton | Dialog::MaximizeButton | Dialog::MenuButton;
        // At scale s the close button is 16 s square, 6 s from the top and 8 s from the right: 400
        // - 8 - 16 = 376 at 1.0, 400 - 12 - 24 = 364 at 1.5, 400 - 16 - 32 = 352 at 2.0.
        QTest::newRow("close 1.0") << TitleButton::Close << 29 << 1.0 << QRect(376, 6, 16, 16);
        QTest::newRow("close 1.5") << TitleButton::Close << 29 << 1.5 << QRect(364, 9, 24, 24);
        QTest::newRow("close 2.0") << TitleButton::Close << 29 << 2.0 << QRect(352, 12, 32, 32);
        // Each further button steps left by 24 s, so menu beside both at 2.0 is 400 - 3 x 48 =
        // 256; maximise alone takes the close slot, and menu beside maximise only is expected in
        // the rightmost slot too.
        QTest::newRow("maximise beside close") << TitleButton::Maximize << all << 1.0 << QRect(352, 6, 16, 16);
        QTest::newRow("maximise alone") << TitleButton::Maximize << int(Dialog::MaximizeButton) << 1.5
                                        << QRect(364, 9, 24, 24);
        QTest::newRow("menu beside both") << TitleButton::Menu << all << 2.0 << QRect(256, 12, 32, 32);
        QTest::newRow("menu beside close")
            << TitleButton::Menu << int(Dialog::CloseButton | Dialog::MenuButton) << 1.5 << QRect(328, 9, 24, 24);
        QTest::newRow("menu beside maximise only")
            << TitleButton::Menu << int(Dialog::MaximizeButton | Dialog::MenuButton) << 1.0 << QRect(376, 6, 16, 16);
        QTest::newRow("menu alone") << TitleButton::Menu << int(Dialog::MenuButton) << 2.0 << QRect(352, 12, 32, 32);
    }
    void titleButtons()
    {
        QFETCH(TitleButton, button);
        QFETCH(int, options);
        QFETCH(double, scale);
        QFETCH(QRect, expected);
        QCOMPARE(titleButtonRect(button, 400, options, scale), expected);
    }

    void titleBand()
    {
        // The band is 27 s high, with 40.5 at 1.5 expected as 40; the icon's 4.5 and 31.5 at 1.5
        // likewise become 4 and 31, and with no icon the rectangle is 16 wide and 0 tall.
        QCOMPARE(titleBandHeight(1.0), 27);
        QCOMPARE(titleBandHeight(1.5), 40);
        QCOMPARE(titleBandHeight(2.0), 54);
        QCOMPARE(titleIconRect(true, 1.0), QRect(8, 3, 21, 21));
        QCOMPARE(titleIconRect(true, 1.5), QRect(12, 4, 31, 31));
        QCOMPARE(titleIconRect(false, 2.0), QRect(0, 0, 16, 0));
    }

    void resizeZones_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<double>("scale");
        QTest::addColumn<ResizeZone>("zone");
        QTest::addColumn<Qt::CursorShape>("cursor");
        // A 400 x 300 dialog; corners are round(8 s), edge bands 10 at every scale.
        QTest::newRow("not resizable") << QPoint(2, 150) << false << 1.0 << NoZone << Qt::ArrowCursor;
        QTest::newRow("outside") << QPoint(-1, 150) << true << 1.0 << NoZone << Qt::ArrowCursor;
        QTest::newRow("past the right") << QPoint(400, 150) << true << 1.0 << NoZone << Qt::ArrowCursor;
        QTest::newRow("inside") << QPoint(200, 150) << true << 1.0 << NoZone << Qt::ArrowCursor;
        // Where two bands meet outside a corner, the vertical edge wins: (8, 9) is left rather
        // than top, and (390, 291) below is right rather than bottom.
        QTest::newRow("left wins over top") << QPoint(8, 9) << true << 1.0 << LeftZone << Qt::SizeHorCursor;
        QTest::newRow("left") << QPoint(9, 8) << true << 1.0 << LeftZone << Qt::SizeHorCursor;
        QTest::newRow("top") << QPoint(10, 9) << true << 1.0 << TopZone << Qt::SizeVerCursor;
        QTest::newRow("right") << QPoint(390, 291) << true << 1.0 << RightZone << Qt::SizeHorCursor;
        QTest::newRow("bottom") << QPoint(389, 290) << true << 1.0 << BottomZone << Qt::SizeVerCursor;
        // A corner needs both coordinates within round(8 s) of the edges: (7, 7) qualifies at 1.0;
        // at 1.5 the limit is 12, so (11, 11) is a corner and (9, 12) only the left band.
        QTest::newRow("top-left") << QPoint(7, 7) << true << 1.0 << TopLeftZone << Qt::SizeFDiagCursor;
        QTest::newRow("top-right") << QPoint(392, 0) << true << 1.0 << TopRightZone << Qt::SizeBDiagCursor;
        QTest::newRow("bottom-left") << QPoint(0, 299) << true << 1.0 << BottomLeftZone << Qt::SizeBDiagCursor;
        QTest::newRow("bottom-right") << QPoint(399, 292) << true << 1.0 << BottomRightZone << Qt::SizeFDiagCursor;
        QTest::newRow("corner grows at 1.5") << QPoint(11, 11) << true << 1.5 << TopLeftZone << Qt::SizeFDiagCursor;
        QTest::newRow("band stays at 1.5") << QPoint(10, 150) << true << 1.5 << NoZone << Qt::ArrowCursor;
        QTest::newRow("past the corner at 1.5") << QPoint(9, 12) << true << 1.5 << LeftZone << Qt::SizeHorCursor;
        // At 2.0 the limit is 16: 400 - 384 = 16 and y 15 < 16.
        QTest::newRow("corner at 2.0") << QPoint(384, 15) << true << 2.0 << TopRightZone << Qt::SizeBDiagCursor;
    }
    void resizeZones()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, resizable);
        QFETCH(double, scale);
        QFETCH(ResizeZone, zone);
        QFETCH(Qt::CursorShape, cursor);
        const ResizeZone found = resizeZoneAt(point, QSize(400, 300), resizable, scale);
        QCOMPARE(found, zone);
        QCOMPARE(resizeZoneCursor(found), cursor);
    }

    void resizeSteps_data()
    {
        QTest::addColumn<ResizeZone>("zone");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QPoint>("cursorShift");
        // From a 400 x 300 dialog at (100, 100), limits 300 x 200 to 500 x 350.
        QTest::newRow("right grows") << RightZone << QPoint(50, 9) << QRect(100, 100, 450, 300) << QPoint(0, 0);
        QTest::newRow("right stops at the minimum")
            << RightZone << QPoint(-150, 0) << QRect(100, 100, 300, 300) << QPoint(50, 0);
        QTest::newRow("left keeps the right edge")
            << LeftZone << QPoint(-40, 0) << QRect(60, 100, 440, 300) << QPoint(0, 0);
        // For the left edge the right edge stays at 500: 130 inward asks for 270, clamped to 300,
        // so x is 200 and the pointer goes back 30.
        QTest::newRow("left stops at the minimum")
            << LeftZone << QPoint(130, 0) << QRect(200, 100, 300, 300) << QPoint(-30, 0);
        // 80 upward asks for 380; the 350 maximum leaves the top at 50 and shifts the pointer down
        // 30.
        QTest::newRow("top stops at the maximum")
            << TopZone << QPoint(0, -80) << QRect(100, 50, 400, 350) << QPoint(0, 30);
        // Both axes clamp at once: width 600 to 500 (shift -100) and height 150 to 200 (shift
        // +50).
        QTest::newRow("bottom-right both limits")
            << BottomRightZone << QPoint(200, -150) << QRect(100, 100, 500, 200) << QPoint(-100, 50);
        QTest::newRow("top-left") << TopLeftZone << QPoint(20, 30) << QRect(120, 130, 380, 270) << QPoint(0, 0);
        QTest::newRow("bottom-left") << BottomLeftZone << QPoint(-20, 30) << QRect(80, 100, 420, 330)
                                     << QPoint(0, 0);
        QTest::newRow("top-right") << TopRightZone << QPoint(-20, -30) << QRect(100, 70, 380, 330)
                                   << QPoint(0, 0);
    }
    void resizeSteps()
    {
        QFETCH(ResizeZone, zone);
        QFETCH(QPoint, delta);
        QFETCH(QRect, geometry);
        QFETCH(QPoint, cursorShift);
        // Every step starts from the same last pointer; the returned cursor must be the new
        // pointer plus the expected shift.
        const QPoint last(300, 250);
        const ResizeStep step = resizeStep(QRect(100, 100, 400, 300), zone, last, last + delta,
                                           QSize(300, 200), QSize(500, 350));
        QCOMPARE(step.geometry, geometry);
        QCOMPARE(step.cursor, last + delta + cursorShift);
    }

    void placement()
    {
        // Inside the available area, so no title button ends up off the screen.
        QCOMPARE(maximizedGeometry(QRect(0, 0, 1920, 1040)), QRect(3, 3, 1914, 1034));
        // Over a window: halves round up; on the screen: integer division.
        QCOMPARE(centredOverWindow(QRect(10, 20, 801, 601), QSize(400, 300)), QPoint(211, 171));
        QCOMPARE(centredOverWindow(QRect(0, 0, 300, 200), QSize(401, 301)), QPoint(-50, -50));
        // (1921 - 400) / 2 = 760 and 30 + (1051 - 300) / 2 = 30 + 375 = 405.
        QCOMPARE(centredOnScreen(QRect(0, 30, 1921, 1051), QSize(400, 300)), QPoint(760, 405));
        // Moved back inside the area, or to its top-left corner when larger than it.
        const QRect panelAbove(0, 30, 1366, 738);
        QCOMPARE(keptInside(panelAbove, QPoint(100, 200), QSize(800, 500)), QPoint(100, 200));
        // The right and bottom limits are 1366 - 800 = 566 and 30 + 738 - 500 = 268.
        QCOMPARE(keptInside(panelAbove, QPoint(700, 400), QSize(800, 500)), QPoint(566, 268));
        QCOMPARE(keptInside(panelAbove, QPoint(-20, 10), QSize(800, 500)), QPoint(0, 30));
        // 802 is taller than the 738-high area, so y goes to its top, 30, while x is kept.
        QCOMPARE(keptInside(panelAbove, QPoint(283, -2), QSize(800, 802)), QPoint(283, 30));
        QCOMPARE(keptInside(panelAbove, centredOnScreen(panelAbove, QSize(1400, 800)), QSize(1400, 800)),
                 QPoint(0, 30));
        // The screen with the larger part: the second's is taller, the panel takes the first's top.
        const QRect first(0, 30, 1366, 738);
        const QRect second(1366, 0, 1280, 1024);
        // (1330, 0, 100, 100) covers 36 x 70 of the first and 64 x 100 of the second; at 1300 it
        // is 66 x 70 against 34 x 100; a rectangle on neither screen yields the last argument.
        QCOMPARE(screenHolding({first, second}, QRect(1330, 0, 100, 100), first), second);
        QCOMPARE(screenHolding({first, second}, QRect(1300, 0, 100, 100), first), first);
        QCOMPARE(screenHolding({first, second}, QRect(-500, 0, 100, 100), second), second);
    }

    // Two monitors: the first 1366x768 with a panel above, the second 1280x1024
    // at its right. A box keeps to its parent's screen, or without a parent to
    // the one it opens on.
    void placementOnTwoScreens_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QPoint>("expected");
        // The box is 450x150.
        QTest::newRow("over its parent on the second") << QRect(1500, 100, 700, 560) << QRect(1500, 100, 700, 560)
                                                       << QPoint(1625, 305);
        // Centring gives x 2245, but the second screen's right edge allows at most 1366 + 1280 -
        // 450 = 2196.
        QTest::newRow("parent at the second's right edge")
            << QRect(2300, 600, 340, 400) << QRect(2300, 600, 340, 400) << QPoint(2196, 725);
        QTest::newRow("parent below the first's bottom") << QRect(1400, 800, 700, 220) << QRect(1400, 800, 700, 220)
                                                         << QPoint(1525, 835);
        // The owner has 534 of its width on the second and 166 on the first, so the centred x 1325
        // is pushed to the second's left edge, 1366.
        QTest::newRow("parent mostly on the second") << QRect(1200, 100, 700, 560) << QRect(1200, 100, 700, 560)
                                                     << QPoint(1366, 305);
        // Here 366 against 334 favours the first, so x 1125 is pulled back to 1366 - 450 = 916.
        QTest::newRow("parent mostly on the first") << QRect(1000, 100, 700, 560) << QRect(1000, 100, 700, 560)
                                                    << QPoint(916, 305);
        // The window to centre over lies on the first screen while the owner is on the second, so
        // the box is centred on the second instead: 1366 + 415 and (1024 - 150) / 2 = 437.
        QTest::newRow("largest window on the other screen")
            << QRect(1500, 100, 700, 560) << QRect(100, 100, 700, 560) << QPoint(1781, 437);
        QTest::newRow("no parent, over a window on the second")
            << QRect() << QRect(1500, 100, 700, 560) << QPoint(1625, 305);
        // With neither owner nor window, the box is centred on the first screen, passed as the
        // fallback: (1366 - 450) / 2 = 458 and 30 + 294 = 324; an owner on no screen gives the
        // same.
        QTest::newRow("no parent, no window") << QRect() << QRect() << QPoint(458, 324);
        QTest::newRow("parent on no screen") << QRect(5000, 5000, 100, 100) << QRect() << QPoint(458, 324);
    }
    void placementOnTwoScreens()
    {
        QFETCH(QRect, owner);
        QFETCH(QRect, over);
        QFETCH(QPoint, expected);
        const QRect first(0, 30, 1366, 738);
        const QRect second(1366, 0, 1280, 1024);
        QCOMPARE(dialogPosition({first, second}, first, owner, over, QSize(450, 150)), expected);
    }
};

// The .moc include below is needed because the Q_OBJECT test class is defined in this .cpp file.
HARBELL_TEST_MAIN(FramelessGeometryTest)
#include "frameless_geometry_test.moc"
