/*
 * Checks largestVisibleWindow against real widgets built from table rows of sizes, visibility
 * flags and an expected index, where -1 expects a null result. The rows expect a later visible
 * window to win when it is wider or taller than the one kept, even with a smaller area (400x900
 * beats 800x600). Ties keep the first window, and hidden windows are skipped.
 */
#include "gui/largest_window.h"
#include "tests/support/test_main.h"

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(QList<QSize>)

class LargestWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<bool>>("visible");
        QTest::addColumn<int>("expected");
        QTest::newRow("taller wins") << QList<QSize>{{800, 600}, {400, 900}} << QList<bool>{true, true} << 1;
        QTest::newRow("wider wins") << QList<QSize>{{800, 600}, {900, 500}} << QList<bool>{true, true} << 1;
        QTest::newRow("smaller loses") << QList<QSize>{{800, 600}, {700, 500}} << QList<bool>{true, true} << 0;
        QTest::newRow("equal loses") << QList<QSize>{{800, 600}, {800, 600}} << QList<bool>{true, true} << 0;
        QTest::newRow("hidden windows do not count")
            << QList<QSize>{{300, 200}, {900, 900}, {400, 250}} << QList<bool>{true, false, true} << 2;
        QTest::newRow("none visible") << QList<QSize>{{800, 600}} << QList<bool>{false} << -1;
    }
    void choice()
    {
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<bool>, visible);
        QFETCH(int, expected);
        std::vector<std::unique_ptr<QWidget>> windows;
        QWidgetList list;
        for (int i = 0; i < sizes.size(); ++i) {
            // The vector owns the widgets, so they are deleted when the test returns; the list
            // only points at them.
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->resize(sizes.at(i));
            if (visible.at(i))
                windows.back()->show();
            list.append(windows.back().get());
        }
        // An expected index of -1 maps to nullptr, the result when no window is visible.
        QCOMPARE(largestVisibleWindow(list), expected < 0 ? nullptr : list.at(expected));
    }
};

HARBELL_TEST_MAIN(LargestWindowTest)
#include "largest_window_test.moc"
