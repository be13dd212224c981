// The dock framework on real widgets: the registry's zone search and its
// guards, the line dock's scrolling rule, the floating dock's size, a panel
// group's bookkeeping of visible panels, and the drop shadow's pixels.
#include "gui/docks/blink_color.h"
#include "gui/docks/bramo_main_window.h"
#include "gui/docks/corner_holder.h"
#include "gui/docks/dock_list.h"
#include "gui/docks/dock_panel.h"
#include "gui/docks/dock_panel_group.h"
#include "gui/docks/dock_panel_group_layout.h"
#include "gui/docks/dock_zone_indicator.h"
#include "gui/docks/drop_shadow.h"
#include "gui/docks/floating_dock.h"
#include "gui/docks/line_dock_layout.h"
#include "gui/docks/line_dock_scroll_bar.h"
#include "gui/docks/main_dock_layout.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSpacerItem>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Bramo::GUI;

Q_DECLARE_METATYPE(QMargins)

namespace {

// The 120 × 80 minimum is what collapsedGroupOpensWithTheNextTab later expects the reopened
// content to reach.
DockPanel* makePanel(const QString& title, QObject* owner)
{
    auto* content = new QLabel(title);
    content->setMinimumSize(120, 80);
    return new DockPanel(title, content, owner);
}

// The group is created without a parent, so the caller must give it to a dock or delete it. Each
// panel is shown after it is added, because only shown panels count among the group's visible
// panels.
DockPanelGroup* makeGroup(const QStringList& titles, QObject* owner)
{
    auto* group = new DockPanelGroup;
    for (const QString& title : titles) {
        DockPanel* panel = makePanel(title, owner);
        group->addPanel(panel);
        panel->show();
    }
    return group;
}

// This returns a global point at the group's horizontal centre and y pixels below its top. A small
// y reaches the line dock's top gap, and a larger one stays within the header.
QPoint headerPoint(const DockPanelGroup* group, int y)
{
    return group->mapToGlobal(QPoint(group->width() / 2, y));
}

// This returns the first tool button whose tooltip matches exactly, or null, which callers check
// before clicking.
QToolButton* headerButton(const DockPanelGroup* group, const QString& toolTip)
{
    for (QToolButton* button : group->findChildren<QToolButton*>())
        if (button->toolTip() == toolTip)
            return button;
    return nullptr;
}

// A floating dock whose groups overflow the screen, so that it scrolls.
void fillToOverflow(FloatingDock& floating, QObject* owner)
{
    for (int i = 0; i < 8; ++i)
        floating.addGroup(makeGroup({QString("Panel %1").arg(i)}, owner));
    // The position is set before showing and the size adjusted after, so the height limit comes
    // from the screen at that place (see adjustSizeOffScreen).
    floating.move(100, 20);
    floating.show();
    floating.adjustSize();
}

// A line dock of one group at `area`, of a fixed width.
LineDock* sideDock(BramoMainWindow& window, DockArea area, int width, QObject* owner)
{
    LineDock* dock = window.lineDock(area);
    auto* group = new DockPanelGroup;
    dock->addGroup(group);
    DockPanel* panel = makePanel("Layers", owner);
    group->addPanel(panel);
    // Showing its first panel shows the line dock.
    panel->show();
    // A fixed width lets the tests compute the central area exactly, for example 150 plus the
    // layout spacing.
    dock->setFixedWidth(width);
    return dock;
}

} // namespace

class DocksTest : public QObject
{
    Q_OBJECT

private slots:
    void zonePriority_data()
    {
        QTest::addColumn<bool>("groupFirst");
        QTest::addColumn<bool>("nearGap");
        QTest::addColumn<bool>("lineDockWins");
        // The three rows check that the result does not depend on which of the two was registered
        // first, and that away from the gap the group still offers its zone.
        QTest::newRow("group registered first, at the gap") << true << true << true;
        QTest::newRow("line dock registered first, at the gap") << false << true << true;
        QTest::newRow("header away from every gap") << true << false << false;
    }

    // Both the line dock (its top gap) and the group (its header) offer a
    // zone at the group's top edge: the line dock is asked first.
    void zonePriority()
    {
        QFETCH(bool, groupFirst);
        QFETCH(bool, nearGap);
        QFETCH(bool, lineDockWins);
        QObject owner;
        std::unique_ptr<DockPanelGroup> early;
        if (groupFirst)
            early.reset(makeGroup({"Layers"}, &owner));
        QWidget window;
        window.resize(300, 400);
        auto* line = new LineDock(LeftDockArea, &window);
        line->setGeometry(0, 0, 300, 400);
        DockPanelGroup* group = groupFirst ? early.release() : makeGroup({"Layers"}, &owner);
        line->addGroup(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int header = group->groupLayout()->headerHeight();

        FloatingDock floating;
        const int y = nearGap ? 2 : header - 2;
        QVERIFY(nearGap || y > dockScaled(12));
        // The signal is emitted by hand, as the floating dock would emit it while being dragged,
        // so no mouse is needed.
        emit floating.showDockZone(headerPoint(group, y), PanelDock, LeftDockArea);
        const auto zone = DockList::instance()->shownZone();
        QVERIFY(zone);
        QCOMPARE(zone->first.data(), lineDockWins ? static_cast<BaseDock*>(line) : group);
        QWidget* indicator = zone->first->zoneIndicator;
        QVERIFY(indicator->isVisible());
        // The indicator covers the zone in its parent's coordinates, and its zoneRect is the same
        // rectangle in its own coordinates, starting at (0, 0).
        QCOMPARE(indicator->geometry(), zone->second->zone);
        QCOMPARE(static_cast<DockZoneIndicator*>(indicator)->zoneRect(),
                 QRect(QPoint(0, 0), zone->second->zone.size()));

        // A point far off every widget clears the shown zone. The registry is a single instance
        // shared by all tests, so leaving a zone shown would leak into later tests.
        emit floating.showDockZone(QPoint(-5000, -5000), PanelDock, LeftDockArea);
        QVERIFY(!DockList::instance()->shownZone());
        QVERIFY(!indicator->isVisible());
    }

    void zoneSearchSkips_data()
    {
        QTest::addColumn<int>("areas");
        QTest::addColumn<int>("type");
        // The line dock takes only LeftDockArea, so here only the group may answer.
        QTest::newRow("area the line dock does not take") << int(RightDockArea) << int(PanelDock);
        // No dock accepts ToolPaletteDock, so nothing is shown even at the gap.
        QTest::newRow("type no dock takes") << int(LeftDockArea) << int(ToolPaletteDock);
    }

    void zoneSearchSkips()
    {
        QFETCH(int, areas);
        QFETCH(int, type);
        QObject owner;
        QWidget window;
        window.resize(300, 400);
        auto* line = new LineDock(LeftDockArea, &window);
        line->setGeometry(0, 0, 300, 400);
        DockPanelGroup* group = makeGroup({"Layers"}, &owner);
        line->addGroup(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FloatingDock floating;
        // The data columns hold plain ints, which are cast back to the flag types the signal
        // expects.
        emit floating.showDockZone(headerPoint(group, 2), fDockType(type), fDockArea(areas));
        const auto zone = DockList::instance()->shownZone();
        // The group takes any area, the line dock only its own.
        if (type == PanelDock)
            QCOMPARE(zone ? zone->first.data() : nullptr, static_cast<BaseDock*>(group));
        else
            QVERIFY(!zone);
        // This clears any shown zone so that the next row starts with an empty registry state.
        emit floating.showDockZone(QPoint(-5000, -5000), PanelDock, LeftDockArea);
    }

    void floatingDockIsNeverOfferedItself()
    {
        QObject owner;
        FloatingDock floating;
        DockPanelGroup* own = makeGroup({"Navigator"}, &owner);
        floating.addGroup(own);
        floating.setGeometry(100, 100, 260, 220);
        floating.show();
        QVERIFY(QTest::qWaitForWindowExposed(&floating));
        // Even with every area allowed, the dock that emits the request is skipped, and so is its
        // own group.
        emit floating.showDockZone(headerPoint(own, 2), PanelDock, AllDockAreas);
        QVERIFY(!DockList::instance()->shownZone());

        // Another floating dock is offered the same place.
        FloatingDock other;
        emit other.showDockZone(headerPoint(own, 2), PanelDock, AllDockAreas);
        const auto zone = DockList::instance()->shownZone();
        QVERIFY(zone);
        // Asked by a different dock at the same point, the floating dock itself offers the zone,
        // not its inner group.
        QCOMPARE(zone->first.data(), static_cast<BaseDock*>(&floating));
        emit other.showDockZone(QPoint(-5000, -5000), PanelDock, AllDockAreas);
    }

    void releaseWithoutZoneKeepsTheDock()
    {
        QObject owner;
        auto* floating = new FloatingDock;
        QPointer<FloatingDock> guard(floating);
        floating->addGroup(makeGroup({"Navigator"}, &owner));
        // takeMe with no zone shown must leave the dock and its group in place.
        emit floating->takeMe();
        // Flushing deferred deletions makes a deleteLater on the dock take effect now, so the
        // guard check below would see it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        QCOMPARE(floating->groups().size(), 1);
        // The dock has no parent, so the test deletes it itself.
        delete floating;
    }

    void destroyedDockLeavesTheRegistry()
    {
        QObject owner;
        QWidget window;
        window.resize(300, 400);
        auto* line = new LineDock(LeftDockArea, &window);
        line->setGeometry(0, 0, 300, 400);
        DockPanelGroup* group = makeGroup({"Layers"}, &owner);
        line->addGroup(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* floating = new FloatingDock;
        QPointer<FloatingDock> guard(floating);
        floating->addGroup(makeGroup({"Navigator"}, &owner));
        emit floating->showDockZone(headerPoint(group, 2), PanelDock, LeftDockArea);
        QVERIFY(DockList::instance()->shownZone());
        // Destroying the dock whose zone is shown must clear the registry's shown zone, otherwise
        // takeMe below would hand the group to a deleted dock.
        delete line;
        QVERIFY(!DockList::instance()->shownZone());
        emit floating->takeMe();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        delete floating;
    }

    void scrollToWidget_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expected");
        // A page of 100.
        QTest::newRow("fully visible") << 50 << 60 << 40 << 50;
        QTest::newRow("exactly the page") << 50 << 50 << 100 << 50;
        QTest::newRow("above the page") << 50 << 20 << 40 << 20;
        // Worked example: with top 140 and height 40, the bottom is at 180, and scrolling to 180 -
        // 100 = 80 puts that bottom at the page's end. In the same way, "partly below" gives 120 -
        // 100 = 20.
        QTest::newRow("below the page") << 50 << 140 << 40 << 80;
        QTest::newRow("partly below") << 0 << 80 << 40 << 20;
        // A widget taller than the page is aligned by its top (150), not by its bottom. Even one
        // already covering the whole page (next row) is moved to its top, 50.
        QTest::newRow("taller than the page, below") << 0 << 150 << 130 << 150;
        QTest::newRow("taller than the page, covering it") << 100 << 50 << 300 << 50;
    }

    void scrollToWidget()
    {
        QFETCH(int, value);
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, expected);
        // The arguments are the current value, the page size, the widget's top and its height, all
        // in scroll coordinates.
        QCOMPARE(scrollValueToShow(value, 100, top, height), expected);
    }

    void scrollToWidgetSlot_data()
    {
        QTest::addColumn<bool>("fromTheEnd");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("edge");
        // Not the outermost groups: the range's ends would hide an offset.
        QTest::newRow("group below the page") << false << 6 << "bottom";
        QTest::newRow("group above the page") << true << 1 << "top";
        QTest::newRow("first group, in view") << false << 0 << "unchanged";
    }

    // The slot measures the group from the scroll bar's top, below the
    // floating dock's caption: the group ends up flush with the page's edge.
    void scrollToWidgetSlot()
    {
        QFETCH(bool, fromTheEnd);
        QFETCH(int, group);
        QFETCH(QString, edge);
        QObject owner;
        FloatingDock floating;
        fillToOverflow(floating, &owner);
        LineDockScrollBar* bar = floating.scrollBar();
        QTRY_VERIFY(bar->isVisible());
        // The scroll bar starts below the caption, so a slot that measured from the dock's top
        // would be off by the caption height.
        QVERIFY(bar->geometry().top() > 0);
        // Starting at the maximum puts group 1 above the page.
        if (fromTheEnd)
            bar->setValue(bar->maximum());
        // Activating the layout applies pending geometry, so value and positions are read after
        // the previous change.
        floating.lineLayout()->activate();
        const int before = bar->value();
        DockPanelGroup* target = floating.groups().at(group);
        emit floating.lineLayout()->scrollToWidget(target);
        // A second activation moves the groups to the new scroll value before their edges are
        // compared.
        floating.lineLayout()->activate();
        if (edge == "top")
            QCOMPARE(target->geometry().top(), bar->geometry().top());
        else if (edge == "bottom")
            QCOMPARE(target->geometry().bottom(), bar->geometry().bottom());
        else
            QCOMPARE(bar->value(), before);
    }

    // Every scroll step invalidates the layout; the floating dock is sized
    // once for all the steps of one event-loop turn.
    void scrollStepsAdjustTheDockOnce()
    {
        QObject owner;
        FloatingDock floating;
        fillToOverflow(floating, &owner);
        LineDockScrollBar* bar = floating.scrollBar();
        QTRY_VERIFY(bar->isVisible());
        // Pending work from filling the dock is drained first, so the spy starts with no
        // adjustments counted.
        QCoreApplication::processEvents();
        QSignalSpy adjusts(floating.lineLayout(), &LineDockLayout::FloatingDockAdjustSize);
        for (int step = 0; step < 10; ++step)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Ten full steps show that none was clamped by the range.
        QCOMPARE(bar->value(), 10 * bar->singleStep());
        // No adjustment is emitted synchronously, since the size adjustment is deferred to the
        // event loop.
        QCOMPARE(adjusts.count(), 0);
        QTRY_COMPARE(adjusts.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(adjusts.count(), 1);
    }

    void adjustSizeLimits_data()
    {
        QTest::addColumn<QSize>("layoutMinimum");
        QTest::addColumn<QSize>("layoutMaximum");
        QTest::addColumn<int>("hintHeight");
        QTest::addColumn<QSize>("current");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<QSize>("size");
        // Margins 4, 12, 8, 8; an available height of 1000 (900 at most).
        QTest::newRow("hint fits")
            << QSize(100, 50) << QSize(16777215, 800) << 300 << QSize(200, 10) << QSize(112, 70)
            << QSize(16777215, 820) << QSize(200, 320);
        QTest::newRow("nine tenths of the screen")
            << QSize(100, 50) << QSize(16777215, 5000) << 2000 << QSize(200, 10) << QSize(112, 70)
            << QSize(16777215, 5020) << QSize(200, 900);
        QTest::newRow("maximum below the minimum")
            << QSize(100, 50) << QSize(40, 30) << 300 << QSize(500, 10) << QSize(112, 70)
            << QSize(112, 70) << QSize(112, 70);
        QTest::newRow("width kept up to the limits")
            << QSize(100, 50) << QSize(300, 800) << 20 << QSize(900, 10) << QSize(112, 70)
            << QSize(312, 820) << QSize(312, 70);
        QTest::newRow("huge layout limits stop at the widget maximum")
            << QSize(16777215, 50) << QSize(16777215, 16777215) << 300 << QSize(200, 10)
            << QSize(16777215, 70) << QSize(16777215, 16777215) << QSize(16777215, 320);
    }

    void adjustSizeLimits()
    {
        QFETCH(QSize, layoutMinimum);
        QFETCH(QSize, layoutMaximum);
        QFETCH(int, hintHeight);
        QFETCH(QSize, current);
        const FloatingDockLimits limits = floatingDockLimits(
            layoutMinimum, layoutMaximum, hintHeight, QMargins(4, 12, 8, 8), current, 1000);
        QTEST(limits.minimum, "minimum");
        QTEST(limits.maximum, "maximum");
        QTEST(limits.size, "size");
    }

    // Off every screen the primary screen bounds the height.
    void adjustSizeOffScreen()
    {
        QObject owner;
        FloatingDock floating;
        for (int i = 0; i < 8; ++i)
            floating.addGroup(makeGroup({QString("Panel %1").arg(i)}, &owner));
        // At this position no screen contains the dock.
        floating.move(-20000, -20000);
        floating.show();
        floating.adjustSize();
        const int available = QGuiApplication::primaryScreen()->availableGeometry().height();
        QVERIFY(floating.lineLayout()->sizeHint().height() > available);
        // The integer expression 9 * available / 10 is the same nine-tenths cap that
        // floatingDockLimits applies.
        QCOMPARE(floating.height(), 9 * available / 10);
        QTRY_VERIFY(floating.scrollBar()->isVisible());
    }

    void panelGroupBookkeeping()
    {
        QObject owner;
        DockPanelGroup group;
        DockPanel* a = makePanel("A", &owner);
        DockPanel* b = makePanel("B", &owner);
        DockPanel* c = makePanel("C", &owner);
        for (DockPanel* p : {a, b, c})
            group.addPanel(p);
        DockPanelGroupLayout* layout = group.groupLayout();
        QTabBar* tabs = layout->tabBar();
        QSignalSpy changed(&group, &DockPanelGroup::currentChanged);

        // Only shown panels enter the visible list, in the order they were added, so B is skipped.
        a->show();
        c->show();
        QCOMPARE(layout->visiblePanels(), (QList<DockPanel*>{a, c}));
        // The first panel shown becomes current.
        QCOMPARE(layout->currentPanel(), a);
        QVERIFY(!tabs->isHidden());
        // B goes between A and C, before the current panel C.
        tabs->setCurrentIndex(1);
        QCOMPARE(layout->currentPanel(), c);
        // currentChanged carries the new index.
        QCOMPARE(changed.takeLast().at(0).toInt(), 1);
        // Showing B puts its tab at B's place in the add order, which moves C from index 1 to
        // index 2 while C stays current.
        b->show();
        QCOMPARE(layout->visiblePanels(), (QList<DockPanel*>{a, b, c}));
        QCOMPARE(tabs->tabText(1), QString("B"));
        QCOMPARE(layout->currentIndex(), 2);
        QCOMPARE(layout->currentPanel(), c);

        // Hiding a panel before the current one keeps the same panel current.
        a->hide();
        // A's tab goes away, so C's index drops from 2 to 1.
        QCOMPARE(layout->currentIndex(), 1);
        QCOMPARE(layout->currentPanel(), c);
        // A hidden panel's action is unchecked.
        QVERIFY(!a->action()->isChecked());

        // Moving tabs keeps the current panel and the panel order follows the tabs.
        a->show();
        QCOMPARE(layout->currentPanel(), c);
        // Moving tab 2 to 0 turns A, B, C into C, A, B, and the group's full panel list is
        // reordered to match.
        tabs->moveTab(2, 0);
        QCOMPARE(layout->visiblePanels(), (QList<DockPanel*>{c, a, b}));
        QCOMPARE(layout->panels(), (QList<DockPanel*>{c, a, b}));
        QCOMPARE(layout->currentPanel(), c);
        // Moving tab 1 to 2 gives C, B, A. C keeps index 0.
        tabs->moveTab(1, 2);
        QCOMPARE(layout->currentPanel(), c);
        QCOMPARE(layout->currentIndex(), 0);

        // Hiding the current panel leaves none.
        c->hide();
        QCOMPARE(layout->currentIndex(), -1);
        QCOMPARE(layout->currentPanel(), nullptr);
        QCOMPARE(layout->visiblePanels().size(), 2);

        // Closing a tab: one past the end does nothing; a real one tells its panel.
        QCOMPARE(layout->visiblePanels(), (QList<DockPanel*>{b, a}));
        QSignalSpy closedB(b, &DockPanel::hidden_by_close);
        // onCloseTab is reached by name through the meta-object because it is a slot. Index 2 is
        // past the two tabs, so nothing changes.
        QVERIFY(QMetaObject::invokeMethod(layout, "onCloseTab", Q_ARG(int, 2)));
        QCOMPARE(layout->visiblePanels().size(), 2);
        // Tab 0 is B, which is told through hidden_by_close once, leaving A alone.
        QVERIFY(QMetaObject::invokeMethod(layout, "onCloseTab", Q_ARG(int, 0)));
        QCOMPARE(closedB.count(), 1);
        QCOMPARE(layout->visiblePanels(), (QList<DockPanel*>{a}));
        QVERIFY(tabs->isHidden());
        // With a single visible panel the tab bar is hidden and passes mouse events through.
        QVERIFY(tabs->testAttribute(Qt::WA_TransparentForMouseEvents));
        a->hide();
        // The group hides once it has no visible panel.
        QVERIFY(group.isHidden());
    }

    void hidingAPanelStopsTheGroupBlink()
    {
        QObject owner;
        std::unique_ptr<DockPanelGroup> group(makeGroup({"Layers", "History"}, &owner));
        group->startBlink(Qt::yellow);
        // The guard turns null when the blink object is destroyed.
        QPointer<BlinkColor> blink = group->findChild<BlinkColor*>();
        QVERIFY(blink);
        group->groupLayout()->visiblePanels().first()->hide();
        // Deferred deletions are flushed so the check holds whether the blink is deleted directly
        // or through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!blink);
    }

    // A group without a solo panel stays hidden beside a group showing one.
    void soloPanelKeepsOtherGroupsHidden()
    {
        QObject owner;
        QWidget window;
        auto* line = new LineDock(LeftDockArea, &window);
        auto* soloGroup = new DockPanelGroup;
        auto* plainGroup = new DockPanelGroup;
        line->addGroup(soloGroup);
        line->addGroup(plainGroup);
        DockPanel* solo = makePanel("Solo", &owner);
        solo->setSolo(true);
        soloGroup->addPanel(solo);
        solo->show();
        DockPanel* plain = makePanel("Plain", &owner);
        plainGroup->addPanel(plain);
        plain->show();
        QVERIFY(!soloGroup->isHidden());
        // Its panel is shown, yet the group stays hidden next to the solo group.
        QVERIFY(plainGroup->isHidden());
        DockPanel* company = makePanel("Company", &owner);
        company->setKeepsSoloCompany(true);
        plainGroup->addPanel(company);
        company->show();
        // One panel that keeps solo company is enough to show its group.
        QVERIFY(!plainGroup->isHidden());
    }

    // Collapsed by its button, a group opens again with the next tab: the
    // button and the group's height never disagree.
    void collapsedGroupOpensWithTheNextTab()
    {
        QObject owner;
        QWidget window;
        window.resize(300, 500);
        auto* line = new LineDock(LeftDockArea, &window);
        line->setGeometry(0, 0, 300, 500);
        DockPanelGroup* group = makeGroup({"Layers", "History"}, &owner);
        line->addGroup(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DockPanelGroupLayout* layout = group->groupLayout();
        // The button whose tooltip is "Minimize" is checked while the group is expanded.
        QToolButton* expand = headerButton(group, "Minimize");
        QVERIFY(expand);
        expand->click();
        QVERIFY(!expand->isChecked());
        // Collapsed, the group can be no taller than its header.
        QCOMPARE(group->maximumHeight(), layout->headerHeight());
        // The real height follows only after the layout runs, hence the retry.
        QTRY_COMPARE(group->height(), layout->headerHeight());

        layout->tabBar()->setCurrentIndex(1);
        // Switching tab expands the group again and checks the button, so the two cannot disagree.
        QVERIFY(expand->isChecked());
        QCOMPARE(group->maximumHeight(), QLAYOUTSIZE_MAX);
        QWidget* content = layout->currentPanel()->widget();
        // The content gets back at least the 80-pixel minimum set in makePanel.
        QTRY_VERIFY(content->isVisible() && content->height() >= 80);
    }

    void groupMenuOpensAtItsButton_data()
    {
        QTest::addColumn<QPoint>("groupAt");
        QTest::addColumn<QString>("rule");
        // The offscreen screen is 800 × 600.
        QTest::newRow("room below") << QPoint(100, 60) << "below";
        // A group at x 600 is 200 wide, which puts its menu button near the screen's right edge.
        QTest::newRow("at the right edge") << QPoint(600, 60) << "right";
        QTest::newRow("at the bottom edge") << QPoint(100, 440) << "bottom";
    }

    // The slot places the panel's menu from the button's place on the screen.
    void groupMenuOpensAtItsButton()
    {
        QFETCH(QPoint, groupAt);
        QFETCH(QString, rule);
        QObject owner;
        DockPanelGroup* raw = makeGroup({"Layers"}, &owner);
        // The unique pointer owns the parentless group, while raw serves the Qt calls.
        std::unique_ptr<DockPanelGroup> group(raw);
        QMenu menu;
        // Twelve actions make the menu tall enough not to fit below a button near the bottom edge.
        for (int i = 0; i < 12; ++i)
            menu.addAction(QString("Merge layer %1 down").arg(i));
        group->groupLayout()->visiblePanels().first()->setMenu(&menu);
        group->setGeometry(QRect(groupAt, QSize(200, 120)));
        QVERIFY(QTest::qWaitForWindowExposed(raw));
        QToolButton* button = headerButton(raw, "Menu");
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(menu.isVisible());
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size = menu.sizeHint();
        QCOMPARE(menu.size(), size);
        // The subtraction of 1 is needed because a QRect's right and bottom are inclusive.
        const bool pastRight = global.left() + size.width() - 1 > available.right();
        const bool pastBottom = global.bottom() + size.height() - 1 > available.bottom();
        QCOMPARE(pastRight, rule == "right");
        QCOMPARE(pastBottom, rule == "bottom");
        // The menu sits flush with the available right edge when it would pass it. Otherwise it
        // starts at the button's left.
        QCOMPARE(menu.x(), pastRight ? available.right() + 1 - size.width() : global.left());
        // The menu's top is the button's bottom row unless the menu would pass the bottom edge, in
        // which case it is moved up to end there.
        QCOMPARE(menu.y(), pastBottom ? available.bottom() + 1 - size.height() : global.bottom());
        menu.close();
    }

    void mainDockLayoutTakesAnyItem_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("spacer") << "spacer";
        QTest::newRow("sub-layout") << "layout";
        QTest::newRow("second widget") << "widget";
    }

    // Items that are not area widgets are kept as they are and fill the
    // central area beside the line docks.
    void mainDockLayoutTakesAnyItem()
    {
        QFETCH(QString, kind);
        QObject owner;
        BramoMainWindow window;
        window.resize(600, 400);
        auto* central = new QLabel("Canvas");
        window.setCentralWidget(central);
        sideDock(window, LeftDockArea, 150, &owner);
        MainDockLayout* layout = window.dockLayout();

        auto* extra = new QLabel("Extra");
        QLayoutItem* item = nullptr;
        if (kind == "spacer") {
            item = new QSpacerItem(40, 40, QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addItem(item);
        } else if (kind == "layout") {
            auto* column = new QVBoxLayout;
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(extra);
            item = column;
            layout->addItem(item);
        } else {
            layout->addWidget(extra);
            // addWidget wraps the label in an item, which is fetched from the end to compare
            // below.
            item = layout->itemAt(layout->count() - 1);
            QCOMPARE(item->widget(), extra);
        }
        // The layout keeps a foreign item at the end of its list, just as it was added.
        QCOMPARE(layout->itemAt(layout->count() - 1), item);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        layout->activate();
        const QRect middle = layout->centralRect();
        // The central area starts after the 150-pixel left dock and the spacing, and it runs to
        // the window's last pixel (599, 399).
        QCOMPARE(middle, QRect(QPoint(150 + layout->spacing(), 0), QPoint(599, 399)));
        QCOMPARE(central->geometry(), middle);
        QCOMPARE(item->geometry(), middle);
        if (kind != "spacer") {
            // Through the layout, the label is reparented to the window and laid over the same
            // central rectangle.
            QCOMPARE(extra->parentWidget(), &window);
            QCOMPARE(extra->geometry(), middle);
        } else {
            // In the spacer case the label was never given to the layout and has no parent, so it
            // is deleted here.
            delete extra;
        }
    }

    void cornerHolderFollowsTheCentralArea_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("topRight");
        QTest::addColumn<QPoint>("corner");
        // A window of 600 × 400 at (100, 50); docks of the given widths, spacing 4.
        QTest::newRow("top right, no docks") << 0 << 0 << true << QPoint(699, 50);
        // Worked example: the central area's right edge is 100 + 600 - 1 = 699, minus the
        // 120-pixel dock and spacing of 4, giving 575.
        QTest::newRow("top right, right dock") << 0 << 120 << true << QPoint(575, 50);
        QTest::newRow("top right, left dock") << 150 << 0 << true << QPoint(699, 50);
        // The left edge is 100 + 150 + 4 = 254.
        QTest::newRow("top left, left dock") << 150 << 0 << false << QPoint(254, 50);
        // A right dock does not move the central area's left edge.
        QTest::newRow("top left, no docks") << 0 << 120 << false << QPoint(100, 50);
    }

    // The floating dock's frame corner goes to the central area's corner.
    void cornerHolderFollowsTheCentralArea()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(bool, topRight);
        QFETCH(QPoint, corner);
        QObject owner;
        BramoMainWindow window;
        window.setCentralWidget(new QLabel("Canvas"));
        if (left > 0)
            sideDock(window, LeftDockArea, left, &owner);
        if (right > 0)
            sideDock(window, RightDockArea, right, &owner);
        // The data rows assume this spacing.
        QCOMPARE(window.dockLayout()->spacing(), 4);
        FloatingDock floating(&window);
        floating.addGroup(makeGroup({"Navigator"}, &owner));
        floating.resize(180, 200);
        CornerHolder holder(&floating);
        // The connection is made before the window is placed, so each layout pass after that moves
        // the floating dock.
        if (topRight)
            connect(window.dockLayout(), &MainDockLayout::newTopRight, &holder,
                    &CornerHolder::onNewTopRight);
        else
            connect(window.dockLayout(), &MainDockLayout::newTopLeft, &holder,
                    &CornerHolder::onNewTopLeft);
        window.setGeometry(100, 50, 600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Invalidating and then activating forces a layout pass now, and that pass emits the
        // corner signal.
        window.dockLayout()->invalidate();
        window.dockLayout()->activate();
        // Frame geometry includes the window frame, so the frame's outer corner, not the client
        // area, is what meets the central corner.
        const QRect frame = floating.frameGeometry();
        QCOMPARE(topRight ? frame.topRight() : frame.topLeft(), corner);
    }

    void groupMenuPlacement_data()
    {
        QTest::addColumn<QRect>("button");
        QTest::addColumn<QRect>("expected");
        // A 100 × 200 menu on a 1000 × 800 screen.
        QTest::newRow("room below") << QRect(300, 100, 20, 20) << QRect(300, 119, 100, 200);
        // At 950 the menu would end past 1000, so x becomes 1000 - 100 = 900.
        QTest::newRow("right edge") << QRect(950, 100, 20, 20) << QRect(900, 119, 100, 200);
        // The bottom row 719 plus 200 passes 800, so y becomes 800 - 200 = 600.
        QTest::newRow("bottom edge") << QRect(300, 700, 20, 20) << QRect(300, 600, 100, 200);
    }

    void groupMenuPlacement()
    {
        QFETCH(QRect, button);
        QTEST(menuBelowButton(button, QSize(100, 200), QRect(0, 0, 1000, 800)), "expected");
    }

    void blinkSequence()
    {
        BlinkColor blink(Qt::black, Qt::white, nullptr, 2, 60);
        QList<QColor> colours;
        // Each emitted colour is recorded in order, to inspect the whole sequence afterwards.
        connect(&blink, &BlinkColor::valueChanged, [&](QColor c) { colours << c; });
        QSignalSpy finished(&blink, &BlinkColor::finished);
        blink.start();
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(colours.size() > 2);
        // The sequence ends on the first colour it was given, black.
        QCOMPARE(colours.last(), QColor(Qt::black));
        const auto brightest = std::max_element(colours.begin(), colours.end(),
            [](const QColor& x, const QColor& y) { return x.value() < y.value(); });
        // A colour value above 128 shows that the blink got well toward white on the way.
        QVERIFY(brightest->value() > 128);
    }

    void dropShadow()
    {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            // The last argument is the full opacity as a fraction: 0.3 × 255 rounds to 77 below.
            drawDropShadow(&painter, QRect(10, 10, 60, 60), 4, 6, 0.3);
        }
        const auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        // x2 = y2 = 69: the band is 70..74 at the right and at the bottom.
        const int full = qRound(0.3 * 255);
        for (const QPoint& edge : {QPoint(70, 40), QPoint(40, 70)}) {
            QVERIFY(alpha(edge.x(), edge.y()) <= full);
            // Right at the rectangle's edge the alpha is at least 90 % of full, that is 69.
            QVERIFY(alpha(edge.x(), edge.y()) >= qRound(0.9 * full));
        }
        QVERIFY(alpha(72, 40) < alpha(70, 40));
        // The last band pixel is at most 10 % of full, qRound(7.65) = 8, plus 1 for rounding.
        QVERIFY(alpha(74, 40) <= qRound(0.1 * 0.3 * 255) + 1);
        QCOMPARE(alpha(76, 40), 0);
        QCOMPARE(alpha(40, 76), 0);
        // Nothing at the left or above, nor beyond the outer corner.
        QCOMPARE(alpha(8, 40), 0);
        QCOMPARE(alpha(40, 8), 0);
        QCOMPARE(alpha(76, 76), 0);
        // The corner is round: full within the radius of its centre (64, 64), none beyond e.
        QVERIFY(qAbs(alpha(66, 66) - full) <= 1);
        QVERIFY(alpha(71, 67) > 0);
        // (73, 73) lies outside the corner's radius although it is inside the square band, which
        // shows that the corner is round.
        QCOMPARE(alpha(73, 73), 0);
    }
};

HARBELL_TEST_MAIN(DocksTest)
#include "docks_test.moc"
