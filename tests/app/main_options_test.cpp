#include "tests/support/child_process.h"
#include "tests/support/test_main.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>

namespace {

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// A list is printed at once, but a busy machine or a sanitizer build may take
// many seconds to get there.
constexpr int listMs = 120000;
// The program goes on to its window: this test waits that long, no longer.
constexpr int windowMs = 5000;

// The program either prints a list and exits, or goes on to its window, which
// this test does not wait for. Without `display` it has none to open: as from
// ssh or a console.
// `rules` are the log rules of the environment, none when empty.
Run runProgram(const QStringList& arguments, int waitMs, const QString& umask = QString(),
               const QString& home = QString(), bool display = true, const QString& rules = QString())
{
    TestSupport::ChildProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("BRAMO_LOG_RULES");
    if (!rules.isEmpty())
        environment.insert("BRAMO_LOG_RULES", rules);
    if (display) {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
    }
    if (!home.isEmpty()) {
        environment.insert("XDG_CONFIG_HOME", home + "/config");
        environment.insert("XDG_DATA_HOME", home + "/data");
    }
    process.setProcessEnvironment(environment);
    if (umask.isEmpty())
        process.start(HARBELL_EXECUTABLE, arguments);
    else
        process.start("/bin/sh", QStringList{"-c", "umask " + umask + " && exec \"$0\" \"$@\"",
                                             HARBELL_EXECUTABLE} + arguments);
    Run run;
    run.finished = process.waitForFinished(waitMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

const QByteArray noDisplay = "No display could be opened.\n";

// Standard error without Qt's own warning of the missing display (its lines, of
// its platform categories, are Qt's words and may change with its version);
// `warned` tells whether it was there.
QByteArray withoutQtWarning(const QByteArray& errors, bool* warned)
{
    QByteArray rest;
    *warned = false;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("qt.qpa."))
            *warned = true;
        else
            rest += line + '\n';
    }
    // split() leaves an empty last piece after the final line feed.
    rest.chop(1);
    return rest;
}

} // namespace

class MainOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void lists_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("heading");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("resources") << QStringList{"--resources"} << QByteArray("Built-in resources:\n")
                                   << QByteArray("\n:/");
        QTest::newRow("resources and more") << QStringList{"--resources", "--styles", "x"}
                                            << QByteArray("Built-in resources:\n") << QByteArray("\n:/");
        QTest::newRow("styles") << QStringList{"--styles"} << QByteArray("Built-in styles:\n")
                                << QByteArray("\nFusion\n");
    }
    void lists()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, heading);
        QFETCH(QByteArray, entry);
        const Run run = runProgram(arguments, listMs);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.startsWith(heading), run.output.left(200).constData());
        QVERIFY(run.output.contains(entry));
        QVERIFY(run.output.endsWith("\n"));
    }

    // Started under umask 000, the program makes no file or folder that others
    // (or its group, for the settings) can write.
    void madeUnderUmaskZero()
    {
        // Folders of its own: the other runs have made the settings already.
        const QTemporaryDir home;
        const Run run = runProgram({"--styles"}, listMs, "000", home.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        const QString settings = home.path() + "/config/BRAMO/Harbell.conf";
        QVERIFY(QFileInfo::exists(settings));
        QCOMPARE(std::filesystem::status(settings.toStdString()).permissions(), std::filesystem::perms(0644));
        for (const QString& folder : {home.path() + "/config", home.path() + "/data"}) {
            QDirIterator made(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                              QDirIterator::Subdirectories);
            while (made.hasNext()) {
                const QFileInfo entry(made.next());
                QVERIFY2(!(entry.permissions() & (QFileDevice::WriteOther | QFileDevice::WriteGroup)),
                         qPrintable(entry.filePath()));
            }
        }
    }

    // A missing display is no crash: the lists and the window alike say so and
    // end with status 1, and no crash dump is written.
    void withoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("resources") << QStringList{"--resources"};
        QTest::newRow("styles") << QStringList{"--styles"};
        QTest::newRow("window") << QStringList{};
    }
    void withoutDisplay()
    {
        QFETCH(QStringList, arguments);
        const QTemporaryDir home;
        const Run run = runProgram(arguments, listMs, QString(), home.path(), false);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains("No display could be opened.\n"), run.errors.constData());
        QVERIFY(!run.errors.contains("Crash dump"));
        QCOMPARE(run.output, QByteArray());
        QCOMPARE(QDir(home.path() + "/data/BRAMO").entryList({"crash*"}), QStringList());
        // Under the default rules nothing of the program's own but that sentence,
        // after Qt's warning.
        bool warned = false;
        QCOMPARE(withoutQtWarning(run.errors, &warned), noDisplay);
        QVERIFY2(warned, run.errors.constData());
        QVERIFY2(run.errors.endsWith(noDisplay), run.errors.constData());
    }

    // The rules of the environment decide without a display as with one: what
    // they let through comes, what they keep back does not, Qt's warning too.
    void withoutDisplayTheRulesDecide_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("qtWarning");
        QTest::addColumn<QByteArray>("shown");
        const QByteArray reporter = "lib.kernel: CrashReporter loading  crash dump writer\n"
                                    "lib.kernel: CrashReporter: signal handlers installed\n\n";
        QTest::newRow("kernel debug, styles") << QStringList{"--styles"} << "lib.kernel=debug" << true << reporter;
        QTest::newRow("kernel debug, window") << QStringList{} << "lib.kernel=debug" << true << reporter;
        QTest::newRow("kernel warnings only") << QStringList{"--resources"} << "lib.kernel=warning" << true
                                              << QByteArray();
        QTest::newRow("Qt critical only") << QStringList{"--styles"} << "qt*=critical" << false << QByteArray();
    }
    void withoutDisplayTheRulesDecide()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, rules);
        QFETCH(bool, qtWarning);
        QFETCH(QByteArray, shown);
        const QTemporaryDir home;
        const Run run = runProgram(arguments, listMs, QString(), home.path(), false, rules);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        bool warned = false;
        QCOMPARE(withoutQtWarning(run.errors, &warned), shown + noDisplay);
        QCOMPARE(warned, qtWarning);
        // The same lines begin the run with a display, in which the logger takes
        // over from the application object on.
        const Run withDisplay = runProgram({"--styles"}, listMs, QString(), home.path(), true, rules);
        QVERIFY(withDisplay.finished);
        QCOMPARE(withDisplay.exitCode, 0);
        QVERIFY2(withDisplay.errors.startsWith(shown), withDisplay.errors.constData());
        if (shown.isEmpty())
            QVERIFY2(!withDisplay.errors.contains("lib.kernel"), withDisplay.errors.constData());
    }

    void notOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("other case") << QStringList{"--Resources"};
        QTest::newRow("trailing blank") << QStringList{"--styles "};
        QTest::newRow("prefix") << QStringList{"x--styles"};
        QTest::newRow("second argument") << QStringList{"file.txt", "--resources"};
    }
    void notOptions()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments, windowMs);
        QVERIFY(!run.output.contains("Built-in"));
        if (run.finished)
            QCOMPARE(run.exitCode, 0);
    }
};

HARBELL_TEST_MAIN(MainOptionsTest)
#include "main_options_test.moc"
