/*
 * Checks BramoMessageBox: the value exec returns for each button, for Escape and for the title
 * close button; the minimum size, icon label and text label; and that long text wraps within a
 * bounded width. execAndThen runs the box modally and uses a timer to act on it once it is
 * visible, while closeButton finds the title band's close button by its bramoIcon property.
 */
#include "gui/bramo_message_box.h"
#include "tests/support/test_main.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

// Runs the box modally and acts on it once it shows; returns exec's result.
int execAndThen(BramoMessageBox& box, const std::function<void()>& action)
{
    // The timer is a child of the box and is deleted with it; it polls every 5 ms from inside
    // exec's loop and stops at the first visible moment, so the action runs only once.
    auto* poll = new QTimer(&box);
    QObject::connect(poll, &QTimer::timeout, &box, [&box, poll, action] {
        if (!box.isVisible())
            return;
        poll->stop();
        action();
    });
    poll->start(5);
    return box.exec();
}

QToolButton* closeButton(const BramoMessageBox& box)
{
    // Returns null when no tool button carries the close icon.
    for (QToolButton* button : box.findChildren<QToolButton*>())
        if (button->property("bramoIcon").toString() == QLatin1String("std-top-icon-closew"))
            return button;
    return nullptr;
}

} // namespace

class BramoMessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void results_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        // A click returns Qt's standard button value (Ok 0x400, Yes 0x4000, No 0x10000). Escape
        // and the close button give 0, even for a box with no buttons.
        QTest::newRow("Ok") << int(QMessageBox::Ok) << "Ok" << 0x400;
        QTest::newRow("No of Yes and No") << int(QMessageBox::Yes | QMessageBox::No) << "No" << 0x10000;
        QTest::newRow("Yes of Yes and No") << int(QMessageBox::Yes | QMessageBox::No) << "Yes" << 0x4000;
        QTest::newRow("Escape") << int(QMessageBox::Yes | QMessageBox::No) << "Escape" << 0;
        QTest::newRow("close button") << int(QMessageBox::Ok) << "Close" << 0;
        QTest::newRow("no buttons, Escape") << 0 << "Escape" << 0;
        QTest::newRow("no buttons, close button") << 0 << "Close" << 0;
    }
    void results()
    {
        QFETCH(int, buttons);
        QFETCH(QString, action);
        QFETCH(int, expected);
        BramoMessageBox box(QMessageBox::Question, "Title", "Text", QMessageBox::StandardButtons(buttons), nullptr);
        auto* buttonBox = box.findChild<QDialogButtonBox*>();
        // An empty button set must leave the button box empty.
        QCOMPARE(buttonBox->buttons().isEmpty(), buttons == 0);
        const int result = execAndThen(box, [&] {
            if (action == "Escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else if (action == "Close")
                closeButton(box)->click();
            else if (action == "Ok")
                buttonBox->button(QDialogButtonBox::Ok)->click();
            else if (action == "Yes")
                buttonBox->button(QDialogButtonBox::Yes)->click();
            else
                buttonBox->button(QDialogButtonBox::No)->click();
        });
        QCOMPARE(result, expected);
        // A push button that is not one of the box's standard buttons maps to -1.
        QCOMPARE(box.buttonResult(new QPushButton(&box)), -1);
    }

    void layout()
    {
        BramoMessageBox box(QMessageBox::Warning, "Disk", "Not enough space", QMessageBox::Ok, nullptr);
        QCOMPARE(box.windowTitle(), QString("Disk"));
        QCOMPARE(box.minimumSize(), QSize(450, 100));
        // Only the close button in the title band.
        QCOMPARE(box.findChildren<QToolButton*>().size(), 1);
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        QLabel* icon = labels.at(0);
        // The icon label has a fixed size of 31 by 31 at this scale.
        QCOMPARE(icon->minimumSize(), QSize(31, 31));
        QCOMPARE(icon->maximumSize(), QSize(31, 31));
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(31, 31));
        QCOMPARE(labels.at(1)->text(), QString("Not enough space"));

        BramoMessageBox plain(QMessageBox::NoIcon, "Note", "Text", QMessageBox::Ok, nullptr);
        QLabel* empty = plain.findChildren<QLabel*>().at(0);
        QVERIFY(empty->pixmap(Qt::ReturnByValue).isNull());
        // Without an icon the label keeps its 31 by 31 size but holds no pixmap, so the text stays
        // in the same place.
        QCOMPARE(empty->minimumSize(), QSize(31, 31));

        QCOMPARE(BramoMessageBox::iconSide(1.5), 46);
        // The side is 31 times the scale with the fraction dropped: 31 × 1.5 = 46.5 gives 46, and
        // 31 × 2 gives 62.
        QCOMPARE(BramoMessageBox::iconSide(2.0), 62);
    }

    void longTextWraps()
    {
        const QString text = QString("A long line of text that goes on. ").repeated(60);
        BramoMessageBox box(QMessageBox::Information, "Long", text, QMessageBox::Ok, nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(box.width() >= 450 && box.height() >= 100);
        // Sixty repeats would run far wider on one line, so a width under 800 together with a
        // label taller than three lines shows that the text wrapped.
        QVERIFY2(box.width() < 800, qPrintable(QString::number(box.width())));
        QLabel* label = box.findChildren<QLabel*>().at(1);
        QVERIFY(label->height() > 3 * label->fontMetrics().height());
    }
};

HARBELL_TEST_MAIN(BramoMessageBoxTest)
#include "bramo_message_box_test.moc"
