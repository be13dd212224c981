// The framework's tab bar and tab widget: the tab size rule against the same
// font metrics, the blinking tab through moves, the blink's colour and end,
// and the close buttons.
#include "gui/docks/blink_color.h"
#include "gui/movie.h"
#include "gui/tab_bar.h"
#include "gui/tab_widget.h"
#include "styles/modern_dark_shadow.h"
#include "styles/widget_properties.h"
#include "tests/support/test_main.h"

#include <QBuffer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>

#include <algorithm>
#include <memory>

using namespace Bramo::GUI;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Counting starts with the next event, so paints queued before construction are not counted
    // unless they are still pending.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, still reach the widget.
        return false;
    }
};

// Returns a shown bar whose tabs are titled "Tab 0", "Tab 1" and so on; the caller owns it.
std::unique_ptr<TabBar> shownBar(int tabs)
{
    auto bar = std::make_unique<TabBar>();
    for (int i = 0; i < tabs; ++i)
        bar->addTab(QString("Tab %1").arg(i));
    bar->show();
    return bar;
}

// A GIF of one pixel and one frame.
QByteArray onePixelGif()
{
    return QByteArray::fromHex("474946383961010001008000"
                               "00ffffff000000"
                               "21f90400000000002c00000000010001000002024401003b");
}

// A look that puts the tabs' close buttons on the given side.
class CloseButtonSideStyle : public QProxyStyle
{
public:
    // Wraps a Fusion style, so only the close-button side differs from Fusion.
    explicit CloseButtonSideStyle(QTabBar::ButtonPosition side)
        : QProxyStyle(QStyleFactory::create("Fusion"))
        , side(side)
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // Only this hint is answered here; every other hint falls through to Fusion.
        if (hint == SH_TabBar_CloseButtonPosition)
            return side;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    QTabBar::ButtonPosition side;
};

// The running blink is found as a BlinkColor child of the bar; the result is null when there is
// none.
BlinkColor* runningBlink(TabBar* bar)
{
    return bar->findChild<BlinkColor*>();
}

} // namespace

class TabBarTest : public QObject
{
    Q_OBJECT

private slots:
    // Puts Fusion back after each test, so a look installed by one test never sizes or polishes
    // the next test's widgets.
    void cleanup() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

    // Under the modern look at 1.5 the padding is 6 and the text is bold.
    void tabSizeUnderTheModernLook()
    {
        // QApplication::setStyle takes ownership of the look, so it is not deleted here.
        auto* look = new Bramo::Style::ModernDarkShadow;
        look->setScale(1.5);
        QApplication::setStyle(look);
        TabBar bar;
        bar.addTab("Layers and masks");
        QStyleOptionTab option;
        option.initFrom(&bar);
        option.shape = bar.shape();
        // The expected size is rebuilt from the look's own metrics rather than fixed numbers, so
        // the check holds for any font.
        const int hframe = look->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, &bar);
        const int vframe = look->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, &bar);
        QFont bold = bar.font();
        // Weight 75 is the bold the bar is expected to measure with under this look.
        bold.setWeight(75);
        const QFontMetrics metrics(bold);
        // The padding on each side is hframe / 2 but never below 6: with an hframe of 8 it stays
        // 6, with 20 it is 10.
        const int side = std::max(6, hframe / 2);
        const QSize contents(2 * side + metrics.size(Qt::TextShowMnemonic, "Wider text").width(),
                             vframe + metrics.height());
        QStyleOptionTab measured;
        measured.initFrom(&bar);
        measured.shape = bar.shape();
        measured.text = "Wider text";
        measured.fontMetrics = metrics;
        const QSize expected
            = look->sizeFromContents(QStyle::CT_TabBarTab, &measured, contents, &bar);
        // dragableTabs starts off on a plain bar.
        QCOMPARE(bar.property("dragableTabs").toBool(), false);
        QSize hint;
        // tabSizeHint is reached through the meta-object with the text and icon as arguments, so
        // it must stay invokable with that signature.
        QVERIFY(QMetaObject::invokeMethod(&bar, "tabSizeHint", Q_RETURN_ARG(QSize, hint),
                                          Q_ARG(int, 0), Q_ARG(QString, "Wider text"),
                                          Q_ARG(QIcon, QIcon())));
        QCOMPARE(hint, expected);

        // A side button counts its width and the padding on both of its sides.
        auto* button = new QWidget;
        button->setFixedSize(30, 10);
        bar.setTabButton(0, QTabBar::RightSide, button);
        QVERIFY(QMetaObject::invokeMethod(&bar, "tabSizeHint", Q_RETURN_ARG(QSize, hint),
                                          Q_ARG(int, 0), Q_ARG(QString, "Wider text"),
                                          Q_ARG(QIcon, QIcon())));
        // The look's polish scales the button with the UI scale: count the size it has.
        const QSize buttonSize = button->size();
        // With a right button, the left side takes the larger of the button width plus 6 on each
        // side and hframe / 2. A 30-wide button gives 42 when hframe / 2 is smaller. The height
        // takes the taller of text plus frame and the button.
        const QSize withButton(std::max(buttonSize.width() + 2 * 6, hframe / 2) + side
                                   + metrics.size(Qt::TextShowMnemonic, "Wider text").width(),
                               std::max(vframe + metrics.height(), buttonSize.height()));
        measured.rightButtonSize = buttonSize;
        QCOMPARE(hint, look->sizeFromContents(QStyle::CT_TabBarTab, &measured, withButton, &bar));
    }

    // Another look: plain text, a padding of 4, and room for an icon.
    void tabSizeWithAnIconUnderAnotherLook()
    {
        TabBar bar;
        bar.setIconSize(QSize(16, 16));
        bar.addTab("Layers");
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        QSize plain;
        QSize withIcon;
        QVERIFY(QMetaObject::invokeMethod(&bar, "tabSizeHint", Q_RETURN_ARG(QSize, plain),
                                          Q_ARG(int, 0), Q_ARG(QString, "Layers"),
                                          Q_ARG(QIcon, QIcon())));
        QVERIFY(QMetaObject::invokeMethod(&bar, "tabSizeHint", Q_RETURN_ARG(QSize, withIcon),
                                          Q_ARG(int, 0), Q_ARG(QString, "Layers"),
                                          Q_ARG(QIcon, QIcon(pixmap))));
        const int hframe = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        const int textWidth = bar.fontMetrics().size(Qt::TextShowMnemonic, "Layers").width();
        // Fusion adds nothing to the contents' width.
        QCOMPARE(plain.width(), 2 * std::max(4, hframe / 2) + textWidth);
        // With an icon, the left padding grows to 4 + 4 + 16 = 24 for the 16-pixel icon, unless
        // hframe / 2 is larger; the right side stays max(4, hframe / 2).
        QCOMPARE(withIcon.width(), std::max(4, hframe / 2) + std::max(4 + 4 + 16, hframe / 2)
                                       + textWidth);
        // The bar lays its tabs out by the same rule.
        bar.setExpanding(false);
        // Without expanding, the tab is not stretched, so its rect must equal the hint exactly.
        QCOMPARE(bar.tabRect(0).size(), plain);
    }

    void blinkFollowsMoves_data()
    {
        QTest::addColumn<int>("blinking");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("expected");
        // The rows trace the blinking index. With tab 1 blinking, moving tab 4 to 0 pushes it to
        // 2, moving tab 0 to 3 pulls it to 0, and moving tab 3 to 4 leaves it at 1.
        QTest::newRow("the blinking tab moves on") << 2 << 2 << 3 << 3;
        QTest::newRow("a tab moves onto the blinking one") << 2 << 3 << 2 << 3;
        QTest::newRow("a tab from before jumps past it") << 1 << 0 << 3 << 0;
        QTest::newRow("a tab from after jumps before it") << 1 << 4 << 0 << 2;
        QTest::newRow("a move beside it") << 1 << 3 << 4 << 1;
        QTest::newRow("the blinking tab jumps") << 0 << 0 << 4 << 4;
    }

    void blinkFollowsMoves()
    {
        QFETCH(int, blinking);
        QFETCH(int, from);
        QFETCH(int, to);
        auto bar = shownBar(5);
        Movie movie;
        // The movie is put on the tab being moved, so the test also checks that it travels with
        // that tab and leaves its old index empty.
        bar->setTabMovie(from, &movie);
        bar->startBlink(blinking, Qt::yellow);
        bar->moveTab(from, to);
        QTEST(bar->blinkingTab(), "expected");
        QCOMPARE(bar->tabMovie(to), &movie);
        QCOMPARE(bar->tabMovie(from), nullptr);
    }

    // The blink colour reaches ActiveTabColor only while the blinking tab is current. Off that
    // tab, the colour slot clears the property and paints nothing; on it, the slot sets the colour
    // and repaints once.
    void blinkColourOnlyOnTheCurrentTab()
    {
        auto bar = shownBar(3);
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        bar->startBlink(1, Qt::yellow);
        bar->setProperty(Bramo::Style::Property::ActiveTabColor, QColor(Qt::red));
        // Flushes the paints from startBlink and the property change, so the counter starts at
        // zero.
        QCoreApplication::processEvents();
        PaintCounter counter(bar.get());
        // The slot is invoked by its exact name, so renaming it breaks this call.
        QVERIFY(QMetaObject::invokeMethod(bar.get(), "On_BlickColorChanged",
                                          Q_ARG(QColor, QColor(Qt::green))));
        QCoreApplication::processEvents();
        QVERIFY(!bar->property(Bramo::Style::Property::ActiveTabColor).isValid());
        QCOMPARE(counter.paints, 0);

        bar->setCurrentIndex(1);
        QCoreApplication::processEvents();
        // setCurrentIndex causes paints of its own; only the slot's paint should be counted.
        counter.paints = 0;
        QVERIFY(QMetaObject::invokeMethod(bar.get(), "On_BlickColorChanged",
                                          Q_ARG(QColor, QColor(Qt::green))));
        QCOMPARE(bar->property(Bramo::Style::Property::ActiveTabColor).value<QColor>(),
                 QColor(Qt::green));
        QCOMPARE(counter.paints, 1);
    }

    void blinkEnd_data()
    {
        QTest::addColumn<bool>("fromBlink");
        QTest::addColumn<int>("paints");
        QTest::newRow("stopped from outside repaints") << false << 1;
        QTest::newRow("the blink's own end does not") << true << 0;
    }

    // A blink can end in two ways. An outside call to On_BlickColorFinished repaints once, while
    // the blink's own finished signal ends it without painting. Both must clear the blinking index
    // and the colour property, and delete the blink later.
    void blinkEnd()
    {
        QFETCH(bool, fromBlink);
        auto bar = shownBar(3);
        QVERIFY(QTest::qWaitForWindowExposed(bar.get()));
        bar->startBlink(0, Qt::yellow);
        bar->setProperty(Bramo::Style::Property::ActiveTabColor, QColor(Qt::red));
        // QPointer goes null once the blink is deleted, which the end of the test checks.
        QPointer<BlinkColor> blink = runningBlink(bar.get());
        QVERIFY(blink);
        QCoreApplication::processEvents();
        PaintCounter counter(bar.get());
        if (fromBlink)
            emit blink->finished();
        else
            QVERIFY(QMetaObject::invokeMethod(bar.get(), "On_BlickColorFinished"));
        QTEST(counter.paints, "paints");
        QCOMPARE(bar->blinkingTab(), -1);
        QVERIFY(!bar->property(Bramo::Style::Property::ActiveTabColor).isValid());
        // Delivers the pending deferred deletions, so the blink's deletion is visible without
        // returning to an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!blink);
    }

    // Frames are shown as the icon at the tab's current index. The movie is set on tab 1 and moved
    // to 2, so only tab 2 gets an icon once a frame arrives.
    void movieFramesBecomeTheTabIcon()
    {
        QByteArray gif = onePixelGif();
        // The buffer reads from gif and the movie reads from the buffer, so both are declared
        // before the movie and outlive it.
        QBuffer device(&gif);
        Movie movie(&device);
        QVERIFY(movie.isValid());
        TabBar bar;
        for (int i = 0; i < 3; ++i)
            bar.addTab(QString("Tab %1").arg(i));
        bar.setTabMovie(1, &movie);
        bar.moveTab(1, 2);
        movie.start();
        // QTRY_VERIFY keeps running the event loop until a frame has been shown, up to its
        // timeout.
        QTRY_VERIFY(!bar.tabIcon(2).isNull());
        QVERIFY(bar.tabIcon(0).isNull());
        QVERIFY(bar.tabIcon(1).isNull());
    }

    void sharedMovieKeepsAnimating_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("other tab's movie cleared") << false;
        QTest::newRow("other tab's movie replaced") << true;
    }

    // Tabs 0 and 1 show one movie; tab 1 lets it go and tab 0 still follows it.
    void sharedMovieKeepsAnimating()
    {
        // Replacing or clearing tab 1's movie must not cut tab 0 off from the same movie; tab 1
        // itself shows no frame afterwards.
        QFETCH(bool, replaced);
        QByteArray gif = onePixelGif();
        QBuffer device(&gif);
        Movie shared(&device);
        Movie other;
        TabBar bar;
        bar.addTab("Render");
        bar.addTab("Queue");
        bar.setTabMovie(0, &shared);
        bar.setTabMovie(1, &shared);
        bar.setTabMovie(1, replaced ? &other : nullptr);
        QCOMPARE(bar.tabMovie(0), &shared);
        shared.start();
        QTRY_VERIFY(!bar.tabIcon(0).isNull());
        QVERIFY(bar.tabIcon(1).isNull());
    }

    void closeButtonRequestsItsTab_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("right side") << int(QTabBar::RightSide) << false;
        QTest::newRow("left side") << int(QTabBar::LeftSide) << false;
        QTest::newRow("left side, right to left") << int(QTabBar::LeftSide) << true;
    }

    // The close buttons are Qt's own, wired by Qt to the bar's slot of that
    // name, on the side the style puts them.
    void closeButtonRequestsItsTab()
    {
        QFETCH(int, side);
        QFETCH(bool, rightToLeft);
        // Declared before the bar so it is destroyed after it; QWidget::setStyle does not take
        // ownership of the style.
        CloseButtonSideStyle style{QTabBar::ButtonPosition(side)};
        TabBar bar;
        bar.setStyle(&style);
        // The right-to-left row checks that the close buttons still work in a mirrored layout.
        bar.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        for (int i = 0; i < 3; ++i)
            bar.addTab(QString("Tab %1").arg(i));
        bar.setTabsClosable(true);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy requested(&bar, &QTabBar::tabCloseRequested);
        // Clicking tabs 1 and 2 in that order must give two requests carrying those indexes in the
        // same order.
        for (const int index : {1, 2}) {
            QWidget* button = bar.tabButton(index, QTabBar::ButtonPosition(side));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.at(0).at(0).toInt(), 1);
        QCOMPARE(requested.at(1).at(0).toInt(), 2);
    }

    // Setting dragableTabs on the tab widget must reach its TabBar, both as the bar's own flag and
    // as Qt's movable tabs.
    void tabWidgetDragableTabs()
    {
        TabWidget widget;
        QVERIFY(qobject_cast<TabBar*>(widget.tabBar()));
        widget.setProperty("dragableTabs", true);
        QVERIFY(widget.tabBar()->isMovable());
        QVERIFY(widget.bramoTabBar()->dragableTabs());
    }
};

HARBELL_TEST_MAIN(TabBarTest)
#include "tab_bar_test.moc"
