// The message line's elision: detail in parentheses at the end of a text, such
// as the download library's report, goes before the program's own words.
#include "app/elided_label.h"
#include "tests/support/test_main.h"

#include <QTextDocumentFragment>
#include <QToolTip>

namespace {

const QString failure = "2 files not downloaded: flux1-schnell-Q4_K_S.gguf: The connection to huggingface.co was "
                        "cut off (transfer closed with 71019543 bytes remaining to read)";
const QString failureWords =
    "2 files not downloaded: flux1-schnell-Q4_K_S.gguf: The connection to huggingface.co was cut off";
const QChar ellipsis(0x2026);

QFont lineFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

} // namespace

class ElidedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    // Widths from the text's own parts: `extra` pixels more than the words before the detail.
    void keepsTheProgramsWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("endsWith");
        QTest::newRow("fits") << failure << failure << 0 << failure << failure;
        QTest::newRow("the detail cut from its end")
            << failure << failureWords + " (transfer closed" << 0 << failureWords + " (transfer"
            << QString(ellipsis) + ")";
        QTest::newRow("only the detail's ellipsis") << failure << failureWords + " (" + ellipsis + ")" << 0
                                                   << failureWords + " (" << QString(ellipsis) + ")";
        // The words alone do not fit: they are elided in the middle, the detail goes.
        QTest::newRow("the words themselves too long") << failure << failureWords << -40 << "2 files not"
                                                       << "was cut off";
        QTest::newRow("nested parentheses in the detail")
            << "Could not connect to example.org (SSL error (code 5) on connect)"
            << "Could not connect to example.org (SSL error (co" << 0 << "Could not connect to example.org (SSL"
            << QString(ellipsis) + ")";
        // Parentheses within the words are no detail: elided in the middle as before.
        QTest::newRow("parentheses inside") << "Error writing /models (old)/unet/a.gguf: No space left on device"
                                            << "Error writing /models (old)/unet/a.gguf" << 0 << "Error writing"
                                            << "left on device";
        QTest::newRow("unbalanced") << "Server reply: the model could not be loaded: out of memory)"
                                    << "Server reply: the model could not" << 0 << "Server reply:"
                                    << "out of memory)";
        QTest::newRow("no blank before") << "Server reply: the model could not be loaded: load_model(flux)"
                                         << "Server reply: the model could not" << 0 << "Server reply:"
                                         << "model(flux)";
    }
    void keepsTheProgramsWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(int, extra);
        QFETCH(QString, startsWith);
        QFETCH(QString, endsWith);
        const QFontMetrics metrics(lineFont());
        const int width = metrics.horizontalAdvance(widthOf) + extra;
        const QString shown = ElidedLabel::elided(text, metrics, width);
        QVERIFY2(shown.startsWith(startsWith) && shown.endsWith(endsWith), qPrintable(shown));
        QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
        QCOMPARE(shown == text, metrics.horizontalAdvance(text) <= width);
    }

    // In the label, at the width its layout gives it; the tooltip holds the whole text.
    void labelDrawsItAndTellsAll()
    {
        ElidedLabel label;
        label.setFont(lineFont());
        label.setText(failure);
        label.resize(label.fontMetrics().horizontalAdvance(failureWords + " (transfer"), label.sizeHint().height());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const QString shown = label.shownText();
        QVERIFY2(shown.startsWith(failureWords + " (") && shown.endsWith(QString(ellipsis) + ")"), qPrintable(shown));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&label, &help);
        QTRY_COMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), failure);
    }
};

HARBELL_TEST_MAIN(ElidedLabelTest)
#include "elided_label_test.moc"
