// The message line's elision: detail in parentheses at the end of a text, such
// as the download library's report, goes before the program's own words; after
// a kept start, a run's summary, what follows it goes before the start.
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

// A failed run's summary as the line keeps it, and a later message after it.
const QString summary = "2 files not downloaded: z_image_turbo-Q2_K.gguf: The server's name cdn.example.invalid "
                        "could not be found (Could not resolve host: cdn.example.invalid)";
const QString summaryWords =
    "2 files not downloaded: z_image_turbo-Q2_K.gguf: The server's name cdn.example.invalid could not be found";
const QString later = "; " + QString("/home/user/.local/share/models/config.json cannot be read: Permission denied");
// A reason of the program's own words, without a detail, that quotes a "; ".
const QString quoting = "1 file not downloaded: a.gguf: The answer of cdn.example.org is faulty: it sent the "
                        "header line \"Content-Type: text/html; charset=x\", which cannot be read";
const QString laterWithDetail = "; Could not connect to 127.0.0.1 (Failed to connect to 127.0.0.1 port 7861)";

QFont lineFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// `line`, with its first `kept` characters kept, elided to the width of
// `widthOf` and `extra` pixels: it begins and ends as given, fits, and is cut
// only when it had to be.
void verifyElided(const QString& line, int kept, const QString& widthOf, int extra, const QString& startsWith,
                  const QString& endsWith)
{
    const QFontMetrics metrics(lineFont());
    const int width = metrics.horizontalAdvance(widthOf) + extra;
    const QString shown = ElidedLabel::elided(line, metrics, width, kept);
    QVERIFY2(shown.startsWith(startsWith) && shown.endsWith(endsWith), qPrintable(shown));
    QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
    QCOMPARE(shown == line, metrics.horizontalAdvance(line) <= width);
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
        verifyElided(text, -1, widthOf, extra, startsWith, endsWith);
    }

    // A summary and a later message: the summary's start and its first reason
    // stay; its detail gives way first, then the later message from its end,
    // and the summary alone is elided as a line of its own only at last.
    void keepsTheSummaryBeforeLaterMessages_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("startsWith");
        QTest::addColumn<QString>("endsWith");
        const QString cut = QString(" (") + ellipsis + ")";
        QTest::newRow("fits") << summary << later << summary + later << 0 << summary + later << summary + later;
        QTest::newRow("the detail cut, the later message whole")
            << summary << later << summaryWords + " (Could not resolve)" + later << 0 << summaryWords + " (Could not"
            << QString(ellipsis) + ")" + later;
        QTest::newRow("only the detail's ellipsis, the later message whole")
            << summary << later << summaryWords + cut + later << 0 << summaryWords + cut + later
            << summaryWords + cut + later;
        QTest::newRow("the later message cut from its end")
            << summary << later << summaryWords + cut + "; /home/user/.local/share" << 0
            << summaryWords + cut + "; /home/user" << QString(ellipsis);
        QTest::newRow("only the later message's ellipsis")
            << summary << later << summaryWords + cut + ellipsis << 0 << summaryWords + cut << QString(ellipsis);
        QTest::newRow("the summary alone") << summary << later << summaryWords + cut << 0 << summaryWords + cut
                                           << summaryWords + cut;
        QTest::newRow("the summary's words too long")
            << summary << later << summaryWords << -40 << "2 files not" << "could not be found";
        // A "; " within the reason is no message boundary: the kept start says where the summary ends.
        QTest::newRow("a reason that quotes a semicolon")
            << quoting << later << quoting + "; /home/user" << 0 << quoting + "; /home" << QString(ellipsis);
        // The later message's own detail, at the line's end, is the first of it to go.
        QTest::newRow("a later message with a detail")
            << quoting << laterWithDetail << quoting + "; Could not connect to 127.0.0.1 (Failed" << 0
            << quoting + "; Could not connect to 127.0.0.1 (" << QString(ellipsis);
    }
    void keepsTheSummaryBeforeLaterMessages()
    {
        QFETCH(QString, start);
        QFETCH(QString, rest);
        QFETCH(QString, widthOf);
        QFETCH(int, extra);
        QFETCH(QString, startsWith);
        QFETCH(QString, endsWith);
        verifyElided(start + rest, int(start.size()), widthOf, extra, startsWith, endsWith);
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

    // The label keeps the start it was given with its text, and only with it.
    void labelKeepsTheStartOfItsText()
    {
        ElidedLabel label;
        label.setFont(lineFont());
        label.setTextKeepingStart(summary + later, int(summary.size()));
        label.resize(label.fontMetrics().horizontalAdvance(summaryWords + " (Could not resolve)" + later),
                     label.sizeHint().height());
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QString shown = label.shownText();
        QVERIFY2(shown.startsWith(summaryWords + " (Could") && shown.endsWith(later), qPrintable(shown));
        // Another text has no kept start; nor has the same text given without one.
        const int width = label.contentsRect().width();
        label.setText(failure + later);
        QCOMPARE(label.shownText(), ElidedLabel::elided(failure + later, label.fontMetrics(), width));
        label.setTextKeepingStart(summary + later, -1);
        QCOMPARE(label.shownText(), ElidedLabel::elided(summary + later, label.fontMetrics(), width));
        QVERIFY2(!label.shownText().startsWith(summaryWords + " (Could"), qPrintable(label.shownText()));
        label.setTextKeepingStart(summary + later, int(summary.size()));
        QVERIFY2(label.shownText().startsWith(summaryWords + " (Could"), qPrintable(label.shownText()));
    }
};

HARBELL_TEST_MAIN(ElidedLabelTest)
#include "elided_label_test.moc"
