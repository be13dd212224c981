// The demonstration window on a real X screen: dragging the floating dock over
// the left dock shows the zone there, and releasing it hands the dock's panel
// to the left dock.
#include "gui/docks/bramo_main_window.h"
#include "gui/docks/dock_list.h"
#include "gui/docks/dock_panel.h"
#include "gui/docks/dock_panel_group.h"
#include "gui/docks/floating_dock.h"
#include "gui/docks/line_dock.h"
#include "gui/docks/main_dock_layout.h"
#include "gui/ui_scale.h"
#include "styles/style_factory.h"
#include "tests/gui/dock_demo_window.h"
#include "tests/support/test_main.h"

using namespace Bramo::GUI;

class DockDragTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The drag is checked against real window positions, so under any platform plugin other
        // than xcb the whole class fails here instead of in a later comparison.
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        // The style is applied once for every test function, before any window is built, so header
        // heights and spacing are the same in each demo.
        Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1.0);
    }

    void floatingDockIsTakenByTheLineDock()
    {
        DockDemo demo;
        QVERIFY(demo.show());
        // The guard turns null when the floating dock is deleted, which is how the test learns
        // that the line dock took its group.
        QPointer<FloatingDock> floating = demo.floating;
        // value(0) yields null on an empty group list, so the next check fails cleanly instead of
        // dereferencing.
        DockPanelGroup* carried = floating->groups().value(0);
        QVERIFY(carried);

        // The corner holder put it at the central area's top-right corner.
        QVERIFY(!demo.left->geometry().contains(demo.left->mapFromGlobal(floating->pos())));

        demo.dragFloatingTo(demo.dropPoint());
        const auto zone = DockList::instance()->shownZone();
        QVERIFY(zone);
        QCOMPARE(zone->first.data(), static_cast<BaseDock*>(demo.left));
        QCOMPARE(zone->second->index, 1);
        QVERIFY(demo.left->zoneIndicator->isVisible());

        // The release must clear the shown zone and hide the indicator at once, while the floating
        // dock itself may go only later.
        demo.releaseFloating();
        QVERIFY(!DockList::instance()->shownZone());
        QVERIFY(!demo.left->zoneIndicator->isVisible());
        // QTRY_VERIFY is needed because the emptied floating dock is not gone synchronously.
        QTRY_VERIFY(!floating);
        QCOMPARE(demo.left->groups(), (QList<DockPanelGroup*>{demo.leftGroup, carried}));
        // The panel keeps a link to the group it now sits in, so it reports the carried group and
        // not the deleted dock's.
        QCOMPARE(demo.navigator->group(), carried);
        QTRY_VERIFY(carried->isVisible());
        QVERIFY(demo.navigator->widget()->isVisible());
    }

    // No line dock at the right yet: the window offers its right edge and opens one there.
    void rightEdgeOpensALineDock()
    {
        DockDemo demo;
        QVERIFY(demo.show());
        QPointer<FloatingDock> floating = demo.floating;
        DockPanelGroup* carried = floating->groups().value(0);
        const QRect central = demo.window->centralWidget()->geometry();
        // The point is 10 pixels inside the central area's right edge, and no line dock exists on
        // that side.
        const QPoint nearRightEdge(central.right() - 10, central.center().y());
        demo.dragFloatingTo(demo.window->mapToGlobal(nearRightEdge));
        const auto zone = DockList::instance()->shownZone();
        QVERIFY(zone);
        // The window itself offers the zone, and its area names the side where a line dock is to
        // be opened.
        QCOMPARE(zone->first.data(), static_cast<BaseDock*>(demo.window.get()));
        QCOMPARE(zone->second->area, fDockArea(RightDockArea));
        demo.releaseFloating();
        QTRY_VERIFY(!floating);
        auto* right
            = qobject_cast<LineDock*>(demo.window->dockLayout()->areaWidget(RightDockArea));
        QVERIFY(right);
        QCOMPARE(right->groups(), QList<DockPanelGroup*>{carried});
        QTRY_VERIFY(right->isVisible());
        // The new right dock takes space from the central area and is not laid over it.
        QVERIFY(demo.window->centralWidget()->geometry().right() < right->geometry().left());
    }

    void releaseAwayFromZonesKeepsItFloating()
    {
        DockDemo demo;
        QVERIFY(demo.show());
        QPointer<FloatingDock> floating = demo.floating;
        const QRect central = demo.window->centralWidget()->geometry();
        // The centre of the central area is far from every dock and every edge, so no zone may be
        // shown there.
        demo.dragFloatingTo(demo.window->mapToGlobal(central.center()));
        QVERIFY(!DockList::instance()->shownZone());
        demo.releaseFloating();
        // Waiting gives any deferred deletion a chance to run, so the guard check below would
        // catch a floating dock deleted after the release.
        QTest::qWait(50);
        QVERIFY(floating);
        QVERIFY(floating->isVisible());
        // The left dock still holds only its own group.
        QCOMPARE(demo.left->groups().size(), 1);
    }
};

HARBELL_TEST_MAIN(DockDragTest)
#include "dock_drag_test.moc"
