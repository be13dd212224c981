// The framework's text control: text typed into it, and the caret's showing and
// hiding as it gains focus, blinks, is typed into and loses focus.
#include "gui/bramo_text_control.h"
#include "tests/support/test_main.h"

#include <QKeyEvent>
#include <QStyleHints>

using Bramo::BramoTextControl;

namespace {

void type(BramoTextControl& control, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        control.processEvent(&press);
    }
}

QList<bool> shown(const QSignalSpy& spy)
{
    QList<bool> out;
    for (const QList<QVariant>& call : spy)
        out << call.at(0).toBool();
    return out;
}

} // namespace

class BramoTextControlTest : public QObject
{
    Q_OBJECT

private slots:
    // A flash time longer than any test: the caret only changes by what the test does.
    void init() { QGuiApplication::styleHints()->setCursorFlashTime(3600 * 1000); }

    void typingShowsTheCaretOnce()
    {
        BramoTextControl control;
        control.setTextInteractionFlags(Qt::TextEditorInteraction);
        QSignalSpy spy(&control, &BramoTextControl::blinkCaret);
        control.setFocus(true);
        QCOMPARE(shown(spy), QList<bool>{true});
        type(control, "Harbell");
        QCOMPARE(control.toPlainText(), QString("Harbell"));
        QCOMPARE(shown(spy), QList<bool>{true});
        control.setFocus(false);
        QCOMPARE(shown(spy), (QList<bool>{true, false}));
    }

    // Read-only text has no caret, focused or not.
    void readOnlyTextHasNoCaret()
    {
        BramoTextControl control;
        control.setPlainText("Harbell");
        control.setTextInteractionFlags(Qt::TextSelectableByMouse);
        QSignalSpy spy(&control, &BramoTextControl::blinkCaret);
        control.setFocus(true);
        control.selectAll();
        control.setFocus(false);
        QVERIFY(spy.isEmpty());
    }

    // The caret blinks off and on; a key typed while it is off brings it back at
    // once; losing the focus hides it for good.
    void caretBlinks()
    {
        QGuiApplication::styleHints()->setCursorFlashTime(1000);
        BramoTextControl control;
        control.setTextInteractionFlags(Qt::TextEditorInteraction);
        QSignalSpy spy(&control, &BramoTextControl::blinkCaret);
        control.setFocus(true);
        QVERIFY(spy.wait(5000));
        QVERIFY(spy.wait(5000));
        QVERIFY(spy.wait(5000));
        QCOMPARE(shown(spy), (QList<bool>{true, false, true, false}));
        type(control, "H");
        QCOMPARE(shown(spy).last(), true);
        QCOMPARE(control.toPlainText(), QString("H"));
        control.setFocus(false);
        const int calls = spy.count();
        QCOMPARE(shown(spy).last(), false);
        QTest::qWait(1200);
        QCOMPARE(spy.count(), calls);
    }
};

HARBELL_TEST_MAIN(BramoTextControlTest)
#include "bramo_text_control_test.moc"
