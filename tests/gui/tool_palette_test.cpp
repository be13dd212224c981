// The tool palette: its signals, spacers and separators by orientation, where
// a button's menu opens, and when a press opens it.
#include "gui/tool_palette.h"
#include "tests/support/test_main.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include <memory>

using namespace Bramo::GUI;

namespace {

// A look with the popup delay of the framework's modern look.
class DelayStyle : public QProxyStyle
{
public:
    // Reports a 400 ms delay for the tool button popup delay hint and hands every other hint to
    // the base look, so the delayed-popup case has a fixed, known wait to measure against.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolButton_PopupDelay)
            return 400;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Counts the menu's openings and closes it at once.
int countOpenings(QMenu* menu, int* openings)
{
    // Each time the menu is about to show, the count rises and a zero-delay timer closes the menu
    // from the event loop, so a menu opened by a press hands control back to the test instead of
    // waiting for a user.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, openings] {
        ++*openings;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    return 0;
}

// The action is parented to the palette, so it is deleted with it; adding it gives the palette the
// button that widgetForAction returns in the tests below.
QAction* addAction(ToolPalette& palette, const QString& text)
{
    auto* action = new QAction(text, &palette);
    palette.addAction(action);
    return action;
}

} // namespace

class ToolPaletteTest : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record only arguments whose types the meta-type system knows, so the enum and
    // pointer types of the palette's signals are registered before any spy is made.
    void initTestCase()
    {
        qRegisterMetaType<Qt::ToolButtonStyle>();
        qRegisterMetaType<Qt::Orientation>();
        qRegisterMetaType<QAction*>();
    }

    // Rows whose size has a negative side, or equals the 24 × 24 set first, expect no signal and
    // the old size to stay; a size that differs is taken and announced.
    void iconSizeSignal_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("negative width") << QSize(-1, 16) << false;
        QTest::newRow("negative height") << QSize(16, -1) << false;
        QTest::newRow("the current size") << QSize(24, 24) << false;
        QTest::newRow("a new size") << QSize(32, 32) << true;
    }

    void iconSizeSignal()
    {
        QFETCH(QSize, size);
        QFETCH(bool, emitted);
        ToolPalette palette;
        // Set before the button exists, so the last check shows the button keeps the palette's
        // size after each attempted change, whether it was taken or refused.
        palette.setIconSize(QSize(24, 24));
        auto* action = addAction(palette, "Brush");
        auto* button = qobject_cast<QToolButton*>(palette.widgetForAction(action));
        QVERIFY(button);
        QSignalSpy spy(&palette, &ToolPalette::iconSizeChanged);
        palette.setIconSize(size);
        QCOMPARE(spy.count(), emitted ? 1 : 0);
        QCOMPARE(palette.iconSize(), emitted ? size : QSize(24, 24));
        QCOMPARE(button->iconSize(), palette.iconSize());
    }

    void toolButtonStyleSignal()
    {
        ToolPalette palette;
        // A marker minimum that shows whether a style change touches the size: a call that changes
        // nothing leaves it at 50 × 50, while a new style resets it to 0 × 0.
        palette.setMinimumSize(50, 50);
        QSignalSpy spy(&palette, &ToolPalette::toolButtonStyleChanged);
        // Expected to change nothing here: no signal and the minimum kept.
        palette.setToolButtonStyle(Qt::ToolButtonIconOnly);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(palette.minimumSize(), QSize(50, 50));
        palette.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Qt::ToolButtonStyle>(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(palette.minimumSize(), QSize(0, 0));
    }

    // A separator action becomes a ToolPaletteSeparator child and addSpacer a ToolPaletteSpacer;
    // when horizontal, the spacer stretches along the width and the separator is a plain vertical
    // line, and turning the palette vertical swaps both policies and the line's direction.
    void orientationReachesSpacersAndSeparators()
    {
        ToolPalette palette;
        addAction(palette, "Brush");
        auto* separatorAction = new QAction(&palette);
        separatorAction->setSeparator(true);
        palette.addAction(separatorAction);
        ToolPaletteSpacer* spacer = palette.addSpacer();
        auto* separator = palette.findChild<ToolPaletteSeparator*>();
        QVERIFY(separator);
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(separator->frameShape(), QFrame::VLine);
        QCOMPARE(separator->frameShadow(), QFrame::Plain);

        QSignalSpy spy(&palette, &ToolPalette::orientationChanged);
        palette.setOrientation(Qt::Vertical);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(separator->frameShape(), QFrame::HLine);

        // The spacer takes the length the other items leave.
        palette.resize(40, 300);
        // Activating the layout applies the new geometry at once, without showing the palette or
        // waiting for the event loop.
        palette.layout()->activate();
        // With 300 pixels of height and a single button, more than 200 of them are expected to go
        // to the spacer.
        QVERIFY(spacer->height() > 200);
    }

    // Rows for the pure placement function, traced with QRect's inclusive edges: bottom() is y +
    // height − 1, so the button at y 100 with height 30 ends at 129 and "below" starts at 130.
    void menuPlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QPoint>("expected");
        // A 100 × 200 menu on a 1000 × 800 screen.
        QTest::newRow("horizontal, below") << QRect(300, 100, 30, 30) << false << false
                                           << QPoint(300, 130);
        // The button spans 700 to 729; below it, the 200-high menu would pass 800, so it goes
        // above, with top 501 making its bottom() 700, the button's top.
        QTest::newRow("horizontal, above at the bottom edge")
            << QRect(300, 700, 30, 30) << false << false << QPoint(300, 501);
        // Right to left aligns the menu's right edge with the button's: 329 − 100 + 1 = 230.
        QTest::newRow("horizontal, right to left")
            << QRect(300, 100, 30, 30) << false << true << QPoint(230, 130);
        // From 960 the menu would pass 1000, so x is pulled back to the screen's right() 999 minus
        // the width 100, which is 899.
        QTest::newRow("horizontal, clamped at the right edge")
            << QRect(960, 100, 30, 30) << false << false << QPoint(899, 130);
        // Right to left from x 20 would start at 49 − 99 = −50, so it is clamped to the screen's
        // left, 0.
        QTest::newRow("horizontal, clamped at the left edge")
            << QRect(20, 100, 30, 30) << false << true << QPoint(0, 130);
        // A vertical palette starts the menu at the button's right() 329 and one pixel below its
        // top, 101.
        QTest::newRow("vertical, right of it") << QRect(300, 100, 30, 30) << true << false
                                               << QPoint(329, 101);
        // At x 900 a menu starting at 929 would overrun, so it goes left: 900 − 100 = 800, putting
        // its right() at 899, one pixel left of the button.
        QTest::newRow("vertical, left of it at the right edge")
            << QRect(900, 100, 30, 30) << true << false << QPoint(800, 101);
        // Right to left, a vertical palette tries the left side first: 300 − 100 = 200.
        QTest::newRow("vertical, right to left goes left")
            << QRect(300, 100, 30, 30) << true << true << QPoint(200, 101);
        // There is no room on the left (50 − 100 < 0), so it falls back to the right, at the
        // button's right() 79.
        QTest::newRow("vertical, right to left at the left edge goes right")
            << QRect(50, 100, 30, 30) << true << true << QPoint(79, 101);
    }

    void menuPlacement()
    {
        QFETCH(QRect, button);
        QFETCH(bool, vertical);
        QFETCH(bool, rightToLeft);
        // QTEST compares the call's result with the row's "expected" column, looked up by name.
        QTEST(toolPaletteMenuPosition(button, QSize(100, 200), QRect(0, 0, 1000, 800), vertical,
                                      rightToLeft),
              "expected");
    }

    // Live counterpart of the rows above: the palette is placed on the offscreen screen so that
    // each rule applies, and the shown menu is checked against the rule named in the row rather
    // than against fixed coordinates.
    void menuOpensBesideItsButton_data()
    {
        QTest::addColumn<QPoint>("paletteAt");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("rule");
        // On the offscreen screen of 800 × 600.
        QTest::newRow("below") << QPoint(100, 60) << false << false << "below";
        QTest::newRow("right to left, right edges aligned")
            << QPoint(300, 60) << false << true << "right edges";
        // The palette near the screen's bottom leaves too little room below the button, so the row
        // expects the menu above it.
        QTest::newRow("above, at the screen's bottom") << QPoint(100, 540) << false << false
                                                       << "above";
        // Placed so the menu would pass the screen's right side; the clamped branch first checks
        // that it really does.
        QTest::newRow("clamped at the screen's right") << QPoint(760, 60) << false << false
                                                       << "clamped";
        QTest::newRow("vertical, right of it") << QPoint(100, 60) << true << false << "right of";
        QTest::newRow("vertical, right to left, left of it")
            << QPoint(400, 60) << true << true << "left of";
    }

    // The button finds its palette's orientation, its own direction and its
    // screen, and opens the menu there.
    void menuOpensBesideItsButton()
    {
        QFETCH(QPoint, paletteAt);
        QFETCH(bool, vertical);
        QFETCH(bool, rightToLeft);
        QFETCH(QString, rule);
        ToolPalette palette;
        palette.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        palette.setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
        QMenu menu;
        for (int i = 0; i < 10; ++i)
            menu.addAction(QString("Round brush %1").arg(i));
        QAction* action = addAction(palette, "Brush");
        action->setMenu(&menu);
        auto* button = qobject_cast<ToolPaletteButton*>(palette.widgetForAction(action));
        palette.move(paletteAt);
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        QRect shownAt;
        // The geometry is read in a zero-delay timer queued from aboutToShow, once the popup has
        // been placed, and the menu is then closed so that showMenu returns.
        connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &shownAt] {
            QTimer::singleShot(0, &menu, [&menu, &shownAt] {
                shownAt = menu.geometry();
                menu.close();
            });
        });
        button->showMenu();
        // The button's global rectangle, which every rule below is measured from.
        const QRect b(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Clamping is measured against the available geometry of the screen under the button's
        // centre.
        const QRect available = QGuiApplication::screenAt(b.center())->availableGeometry();
        // The menu is expected to open at its size hint, so the rules can compute its edges from
        // it.
        const QSize size = menu.sizeHint();
        QCOMPARE(shownAt.size(), size);
        if (rule == "below") {
            QCOMPARE(shownAt.topLeft(), QPoint(b.left(), b.bottom() + 1));
        } else if (rule == "right edges") {
            QCOMPARE(shownAt.right(), b.right());
            QCOMPARE(shownAt.top(), b.bottom() + 1);
        } else if (rule == "above") {
            QCOMPARE(shownAt.left(), b.left());
            QCOMPARE(shownAt.bottom(), b.top());
        } else if (rule == "clamped") {
            // Guards the row: the menu must actually overrun the right edge for the clamp to be
            // tested at all.
            QVERIFY(b.left() + size.width() > available.right());
            QCOMPARE(shownAt.topLeft(), QPoint(available.right() - size.width(), b.bottom() + 1));
        } else if (rule == "right of") {
            QCOMPARE(shownAt.topLeft(), QPoint(b.right(), b.top() + 1));
        } else {
            // The remaining rule, "left of": the menu's right edge sits one pixel left of the
            // button, one pixel below its top.
            QCOMPARE(shownAt.right(), b.left() - 1);
            QCOMPARE(shownAt.top(), b.top() + 1);
        }
    }

    // A button deleted by others is forgotten: removing its action later
    // deletes nothing twice.
    void buttonDeletedElsewhere()
    {
        ToolPalette palette;
        QAction* action = addAction(palette, "Brush");
        QAction* next = addAction(palette, "Eraser");
        // The button is deleted directly, not through the palette; the palette must then report no
        // widget for the action.
        delete palette.widgetForAction(action);
        QCOMPARE(palette.widgetForAction(action), nullptr);
        // Removing the action afterwards must not touch the deleted button; the other action's
        // button and its single layout item remain.
        palette.removeAction(action);
        QVERIFY(palette.widgetForAction(next));
        QCOMPARE(palette.paletteLayout()->count(), 1);
    }

    void instantPopupOpensOnPress()
    {
        ToolPalette palette;
        QMenu menu;
        menu.addAction("Round");
        QAction* action = addAction(palette, "Brush");
        action->setMenu(&menu);
        auto* button = qobject_cast<ToolPaletteButton*>(palette.widgetForAction(action));
        // Instant popup opens the menu on the press itself, with no release and no delay.
        button->setPopupMode(QToolButton::InstantPopup);
        palette.show();
        int openings = 0;
        countOpenings(&menu, &openings);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(openings, 1);
        // After the menu has closed, the button is not left in the pressed state.
        QVERIFY(!button->isDown());
    }

    void delayedPopupStartsOneTimer()
    {
        // Declared before the palette so it outlives the button that uses it, since locals are
        // destroyed in reverse order.
        DelayStyle style;
        ToolPalette palette;
        QMenu menu;
        menu.addAction("Round");
        QAction* action = addAction(palette, "Brush");
        action->setMenu(&menu);
        auto* button = qobject_cast<ToolPaletteButton*>(palette.widgetForAction(action));
        button->setStyle(&style);
        button->setPopupMode(QToolButton::DelayedPopup);
        palette.show();
        int openings = 0;
        countOpenings(&menu, &openings);
        QTest::mousePress(button, Qt::LeftButton);
        // The first press starts the popup timer.
        QVERIFY(button->popupPending());
        QTest::mouseRelease(button, Qt::LeftButton);
        // A release and a second press within the 400 ms delay must neither start a second timer
        // nor open the menu yet.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(openings, 0);
        // Held for the delay: the one timer opens the menu once.
        QTRY_COMPARE_WITH_TIMEOUT(openings, 1, 2000);
        QVERIFY(!button->popupPending());
        // Waiting longer than the 400 ms delay again, with the count still 1, shows that no second
        // timer was left running.
        QTest::qWait(500);
        QCOMPARE(openings, 1);
    }

    void menuActionIsReported()
    {
        ToolPalette palette;
        QMenu menu;
        QAction* round = menu.addAction("Round");
        QAction* action = addAction(palette, "Brush");
        action->setMenu(&menu);
        auto* button = qobject_cast<ToolPaletteButton*>(palette.widgetForAction(action));
        QSignalSpy spy(&palette, &ToolPalette::actionTriggered);
        // A null action is ignored; a real one is re-emitted as the palette's actionTriggered,
        // carrying the menu entry itself rather than the button's action.
        button->onMenuTriggered(nullptr);
        QCOMPARE(spy.count(), 0);
        button->onMenuTriggered(round);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QAction*>(), round);
    }
};

HARBELL_TEST_MAIN(ToolPaletteTest)
#include "tool_palette_test.moc"
