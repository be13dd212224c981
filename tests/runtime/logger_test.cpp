/*
 * Runs the probe's "log" command, whose arguments name the messages to emit, and checks the log
 * file the child writes. It checks that no file appears when nothing passes, and checks the banner
 * with process data and the active rules. It also checks the format of each line, whether an
 * earlier file is kept or replaced depending on its age, how rule errors are reported, and how
 * sections in the rule file rank. Further tests cover whole lines from many threads, the fallback
 * when the file can't be opened, and the dropping of messages logged from inside the handler. Each
 * LogRun owns a temporary folder that the child's XDG variables point at, and BRAMO_LOG_RULES
 * carries extra rule text. messageLines strips the banner, so the tests index message lines
 * directly, with the shutdown line last.
 */
#include "tests/runtime/probe_run.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QSysInfo>

using TestSupport::ProbeRun;

namespace {

const QString stars(40, '*');
// Process id, time of day and thread of a log line.
const QString linePrefix = R"(^\[(\d+)\] \[\d\d:\d\d:\d\d\] \[(main|[0-9a-f]+)\] )";

// A log folder of its own for each run, and settings folders without rules.
class LogRun
{
public:
    QString folder() const { return dir.path() + "/data/BRAMO"; }
    QString logFile() const { return folder() + "/BRAMO.log"; }

    ProbeRun run(const QStringList& arguments, const QString& rules = QString()) const
    {
        // With no rules an empty BRAMO_LOG_RULES is passed, which runProbe turns into removing the
        // variable, so any value inherited from the test's own environment can't reach the child.
        return TestSupport::runProbe(arguments, {{"XDG_DATA_HOME", dir.path() + "/data"},
                                                 {"XDG_CONFIG_HOME", dir.path() + "/config"},
                                                 {"XDG_CONFIG_DIRS", dir.path() + "/etc-xdg"},
                                                 {"BRAMO_LOG_RULES", rules}});
    }
    QString log() const { return QString::fromUtf8(TestSupport::readFile(logFile())); }
    bool dataIsEmpty() const
    {
        // Hidden is included so that even a dot file counts as something having been created.
        return QDir(dir.path() + "/data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }

private:
    QTemporaryDir dir;
};

// The lines after the banner, each without its line feed.
QStringList messageLines(const QString& log)
{
    // This finds the stars line that closes the rules list after "Active Log Rules:". If it is
    // missing, the result is negative and no lines are returned.
    const int rulesEnd = log.indexOf(stars + "\n", log.indexOf("Active Log Rules:\n"));
    if (rulesEnd < 0)
        return {};
    // Skips the stars and their line feed.
    QStringList lines = log.mid(rulesEnd + stars.size() + 1).split('\n');
    // The final line feed leaves an empty last element, which is removed so lines.last() is the
    // shutdown line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isShutdownLine(const QString& line)
{
    // The shutdown line carries the process id but no time or thread, unlike message lines.
    return QRegularExpression(R"(^\[\d+\] \*\*\* Logger shutdown \*\*\*$)").match(line).hasMatch();
}

} // namespace

class LoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void noFileWhenNothingPasses()
    {
        LogRun log;
        // Under the default rules none of these messages passes. The test expects no folder under
        // the data home and nothing on standard output either, where the debugger sink otherwise
        // writes.
        const ProbeRun run = log.run({"log", "kernel-debug", "plain-warning", "info", "line-feed"});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(log.dataIsEmpty(), "the log folder was created");
        QCOMPARE(run.out, QByteArray());
    }

    void bannerAndFirstLine()
    {
        LogRun log;
        const ProbeRun run = log.run({"log", "late", "qt-warning"});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QString text = log.log();

        // The capture groups are, in order: the GPU continuation group (1), the PID (2) and the
        // main thread id (3). This is why the PID is read from group 2.
        const QRegularExpression banner(
            "^" + QRegularExpression::escape(stars) + "\n"
            R"(Started  : \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)"
            "Process  : " + QRegularExpression::escape(QFileInfo(TestSupport::probePath()).canonicalFilePath()) + "\n"
            "Version  : 1\\.1\\.210\\.31782 app \\(64bit\\)\n"
            "OS       : " + QRegularExpression::escape(QSysInfo::prettyProductName()) + "\n"
            "CPU      : .+\n"
            "GPU      : .*(\n         : .+)*\n"
            R"(Memory   : Free \d+%, Phys: \d+\.\d/\d+\.\d, Swap: \d+\.\d/\d+\.\d\n)"
            R"(PID      : (\d+)\n)"
            R"(Thread ID: ([0-9a-f]+) - main\n)"
            + QRegularExpression::escape(stars) + "\nActive Log Rules:\n\\*=critical\nqt\\*=info\nqt\\.widgets\\.painting=warning\n"
            + QRegularExpression::escape(stars) + "\n");
        const QRegularExpressionMatch match = banner.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const QString pid = match.captured(2);
        // The main thread's id is the process id on Linux.
        QCOMPARE(match.captured(3).toULongLong(nullptr, 16), pid.toULongLong());

        const QStringList lines = messageLines(text);
        // One message plus the shutdown line.
        QCOMPARE(lines.size(), 2);
        const QRegularExpressionMatch line =
            QRegularExpression(linePrefix + R"(\[wrn\] \[qt\.probe\] qt warning$)").match(lines[0]);
        QVERIFY2(line.hasMatch(), qPrintable(lines[0]));
        QCOMPARE(line.captured(1), pid);
        QCOMPARE(line.captured(2), QString("main"));
        QCOMPARE(lines[1], "[" + pid + "] *** Logger shutdown ***");

        // The debugger sink had the line too; the message after the shutdown line went
        // to standard error only.
        QVERIFY(run.out.contains("[wrn] [qt.probe] qt warning\n"));
        QVERIFY(!text.contains("after shutdown"));
        QVERIFY(QRegularExpression("^\\[" + pid + R"(\] \[\d\d:\d\d:\d\d\] \[main\] \[crt\] \[default\] (\[.*\] )?after shutdown$)",
                                   QRegularExpression::MultilineOption)
                    .match(QString::fromUtf8(run.err)).hasMatch());
        // The log file is expected to be readable and writable by its owner, and only readable by
        // the group and others.
        QCOMPARE(QFile::permissions(log.logFile()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    void lineFormats()
    {
        LogRun log;
        // "default=debug" lets every level of the default category through, so each line format
        // below gets written.
        const ProbeRun run = log.run({"log", "plain-warning", "line-feed", "located", "debug-located",
                                      "unlocated", "file-only", "function-only", "info", "thread"},
                                     "default=debug");
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QStringList expected = {
            R"(\[main\] \[wrn\] \[default\] plain warning)",
            R"(\[main\] \[wrn\] \[default\] ends with a line feed)",
            R"(\[main\] \[crt\] \[default\] \[x\.cpp:7 f\] located)",
            R"(\[main\] \[dbg\] \[default\] debug located)",
            R"(\[main\] \[crt\] \[default\] unlocated)",
            R"(\[main\] \[crt\] \[default\] \[x\.cpp:7\] file only)",
            R"(\[main\] \[crt\] \[default\] \[f\] function only)",
            R"(\[main\] \[inf\] \[default\] plain info)",
            R"(\[(?!main)[0-9a-f]+\] \[wrn\] \[default\] from a thread)",
        };
        const QStringList lines = messageLines(log.log());
        // The expected lines plus the shutdown line.
        QCOMPARE(lines.size(), expected.size() + 1);
        for (int i = 0; i < expected.size(); ++i) {
            const QString pattern = R"(^\[\d+\] \[\d\d:\d\d:\d\d\] )" + expected[i] + "$";
            QVERIFY2(QRegularExpression(pattern).match(lines[i]).hasMatch(), qPrintable(lines[i]));
        }
        QVERIFY(isShutdownLine(lines.last()));
    }

    void earlierFile_data()
    {
        QTest::addColumn<int>("hoursOld");
        QTest::addColumn<bool>("appended");
        // A file modified 23 hours ago is kept and appended to, while one modified 25 hours ago is
        // replaced.
        QTest::newRow("23 hours") << 23 << true;
        QTest::newRow("25 hours") << 25 << false;
    }
    void earlierFile()
    {
        QFETCH(int, hoursOld);
        QFETCH(bool, appended);
        LogRun log;
        // An earlier log is written and then backdated, so the logger's choice depends only on the
        // modification time.
        TestSupport::writeFile(log.logFile(), "earlier run\n");
        QFile file(log.logFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursOld),
                                 QFileDevice::FileModificationTime));
        file.close();
        // The file starts with different permissions. The check at the end expects 0x6644, the
        // same set bannerAndFirstLine names, whether the file was kept or replaced.
        QFile::setPermissions(log.logFile(), QFileDevice::Permissions(0x6666));

        QVERIFY(log.run({"log", "qt-warning"}).finished);
        const QString text = log.log();
        if (appended)
            QVERIFY2(text.startsWith("earlier run\n\n\n\n" + stars + "\nStarted  : "), qPrintable(text));
        else
            QVERIFY2(text.startsWith(stars + "\nStarted  : "), qPrintable(text));
        // Exactly one banner is expected either way, since only this run writes one.
        QCOMPARE(text.count("Active Log Rules:"), 1);
        QVERIFY(isShutdownLine(messageLines(text).last()));
        QCOMPARE(int(QFile::permissions(log.logFile())), 0x6644);
    }

    void initErrorsReported()
    {
        LogRun log;
        // Both segments are invalid, so no rule is added, and the errors are logged as one
        // critical line once the logger is running.
        QVERIFY(log.run({"log"}, "lib.kernel=Debug;a=b=c").finished);
        const QStringList lines = messageLines(log.log());
        QCOMPARE(lines.size(), 2);
        // The whole error text appears quoted, with its inner quotes escaped, and the two messages
        // run together without a separator.
        const QString errors =
            QString("\"Logger ERROR: LogRule::parse() failed on \\\"lib.kernel=Debug\\\"")
            + "Logger ERROR: LogRule::parse() failed on \\\"a=b=c\\\"\"";
        QVERIFY2(lines[0].endsWith("[main] [crt] [default] Errors during Logger initialization: " + errors),
                 qPrintable(lines[0]));
    }

    void ruleFileSectionsWin()
    {
        LogRun log;
        // The file sits in the log folder. Only the "Common" and "Harbell" sections apply, and
        // "Harbell" comes later.
        TestSupport::writeFile(log.folder() + "/LogRules.txt",
                               "[Common]\nlib.kernel=info # shared\ndefault=warning\n"
                               "[Harbell]\nlib.kernel=debug\n"
                               "[Other]\ndefault=debug\n");
        // The environment sets both categories to critical, yet the expected listing keeps only
        // default=warning and lib.kernel=debug. That fits minimizing only if the environment rules
        // come before the file's rules and the product section follows the common one.
        QVERIFY(log.run({"log", "kernel-debug", "plain-warning", "debug-located"},
                        "lib.kernel=critical;default=critical").finished);
        const QString text = log.log();
        QVERIFY2(text.contains("Active Log Rules:\n*=critical\nqt*=info\nqt.widgets.painting=warning\ndefault=warning\nlib.kernel=debug\n"),
                 qPrintable(text));
        const QStringList lines = messageLines(text);
        // kernel debug, plain warning, and the shutdown line. "debug-located" is a debug message
        // for default, which the warning rule blocks.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("[dbg] [lib.kernel] kernel debug"));
        QVERIFY(lines[1].endsWith("[wrn] [default] plain warning"));
    }

    void threadsWriteWholeLines()
    {
        LogRun log;
        // Eight threads each log 400 long lines. A line interleaved with another thread's output
        // would fail the pattern.
        const ProbeRun run = log.run({"log-threads"}, "default=warning");
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = messageLines(log.log());
        QCOMPARE(lines.size(), 8 * 400 + 1);
        // The groups are: 1 pid, 2 thread, 3 the single-digit thread index, and 4 that thread's
        // line number.
        const QRegularExpression pattern(linePrefix + R"(\[wrn\] \[default\] thread (\d) line (\d+) x{150}$)");
        QVector<int> next(8, 0);
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QRegularExpressionMatch match = pattern.match(lines[i]);
            QVERIFY2(match.hasMatch(), qPrintable(lines[i]));
            QVERIFY(match.captured(2) != "main");
            const int thread = match.captured(3).toInt();
            // Within each thread the numbers must arrive in order with no gap or repeat.
            QCOMPARE(match.captured(4).toInt(), next[thread]++);
        }
        QCOMPARE(next, QVector<int>(8, 400));
        QVERIFY(isShutdownLine(lines.last()));
    }

    void unopenableFile()
    {
        LogRun log;
        // A folder at the log file's path makes opening the file fail. The child must still exit
        // 0, report the failure first on standard output, and keep sending messages to the
        // debugger sink.
        QDir().mkpath(log.logFile());
        const ProbeRun run = log.run({"log", "qt-warning"});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.startsWith("DBG:*** initLogFile() FAILED: can't open " + log.logFile() + "\n"), qPrintable(out));
        QVERIFY(out.contains("[wrn] [qt.probe] qt warning\n"));
    }

    void messageInsideTheHandlerIsDropped()
    {
        LogRun log;
        const ProbeRun run = log.run({"log", "reenter"});
        // runProbe kills a child that has not finished within its wait, so a handler that blocks
        // on itself shows up here instead of hanging the test.
        QVERIFY2(run.finished, "the handler deadlocked");
        QCOMPARE(run.exitCode, 0);
        const QString text = log.log();
        QVERIFY(QRegularExpression(R"(\[crt\] \[default\] (\[.*\] )?reenter-outer\n)").match(text).hasMatch());
        // Messages logged while the handler is running are dropped instead of written.
        QVERIFY(!text.contains("reenter-inner"));
        QVERIFY(!text.contains("reenter-direct"));
    }
};

HARBELL_TEST_MAIN_NOAPP(LoggerTest)
#include "logger_test.moc"
