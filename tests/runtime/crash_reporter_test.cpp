/*
 * Runs the crash child program as a separate process for each way it can crash, then checks what
 * the crash reporter left behind. The checks cover the dump in the maker's data folder (its
 * banner, signal, dump type, numbering and mode), the message on standard error, and the log
 * lines. init() gives each test function and data row its own XDG_DATA_HOME, which does not exist
 * yet, so the child must create it and no run sees another's dump. runCrashChild forks and execs
 * so that the signal that really ended the child is seen. The environment and machine settings
 * each test sets before a run reach the child and are undone after the run.
 */
#include "platform/registry.h"
#include "tests/support/test_main.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The defaults hold when the pipe cannot be made: pid 0, not signalled, exitCode -1.
struct ChildResult
{
    pid_t pid = 0;
    bool signalled = false;
    int signal = 0;
    int exitCode = -1;
    QByteArray standardError;
};

// fork and exec, so the test sees the signal that ended the child.
ChildResult runCrashChild(const char* mode, const char* logging = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard error goes to the pipe; both pipe ends are then closed, leaving just
        // stderr on it.
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // A null `logging` ends the argument list early, so the child gets only the mode.
        execl(CRASH_CHILD, CRASH_CHILD, mode, logging, static_cast<char*>(nullptr));
        // _exit skips the forked copy's atexit handlers and buffer flushes; 127 marks a failed
        // exec.
        _exit(127);
    }
    // The parent must close its write end, or the read below would never see end of file.
    close(pipeFds[1]);
    ChildResult result;
    result.pid = pid;
    char buffer[4096];
    ssize_t n;
    // Reads to end of file before waitpid, so a child that writes more than the pipe holds cannot
    // block.
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        result.standardError.append(buffer, static_cast<int>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.signalled = WIFSIGNALED(status);
    result.signal = result.signalled ? WTERMSIG(status) : 0;
    // Stays -1 when a signal ended the child.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

const QByteArray banner = "*** Harbell 1.1.210.31782 app (64bit) ***";

// Seconds since midnight: "01:02:03" gives 3723.
int secondOfDay(const QString& hhmmss)
{
    const QTime time = QTime::fromString(hhmmss, "hh:mm:ss");
    return time.msecsSinceStartOfDay() / 1000;
}

} // namespace

class CrashReporterTest : public QObject
{
    Q_OBJECT

    QString makerFolder;

private slots:
    void init()
    {
        // A fresh data folder that does not exist yet: the first crash must create it.
        const QString data = TestSupport::Sandbox::current().root() + "/fresh-data/"
                             + QTest::currentTestFunction() + "-" + QTest::currentDataTag();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        makerFolder = data + "/BRAMO";
        QVERIFY(!QFileInfo::exists(data));
    }

    void fatalCrashes_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("signal");
        QTest::newRow("null pointer") << QByteArray("null") << SIGSEGV;
        QTest::newRow("uncaught exception") << QByteArray("exception") << SIGABRT;
        QTest::newRow("other thread") << QByteArray("thread") << SIGSEGV;
    }
    void fatalCrashes()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, signal);
        const ChildResult child = runCrashChild(mode.constData());
        QVERIFY2(child.signalled, child.standardError.constData());
        QCOMPARE(child.signal, signal);

        const QString dump = makerFolder + "/crash.dmp";
        const QByteArray content = TestSupport::readFile(dump);
        // The banner must be the dump's first line, ended by a newline.
        QVERIFY(content.startsWith(banner + "\n"));
        QVERIFY(content.contains("Signal: " + QByteArray::number(signal)));
        QVERIFY(content.contains("Stack:\n"));
        QVERIFY(content.contains("Memory map:\n"));
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(dump).constData(), &info), 0);
        // Only the owner may read or write the dump.
        QCOMPARE(info.st_mode & 0777, 0600u);
        QVERIFY(child.standardError.contains("Unhandled exception! Crash dump saved.\nPlease send us the file "
                                             + QFile::encodeName(dump) + " at "));
        // One crash makes one dump, and no log appears without the logger.
        QVERIFY(!QFileInfo::exists(makerFolder + "/crash1.dmp"));
        QVERIFY(!QFileInfo::exists(makerFolder + "/BRAMO.log"));
    }

    void savedDumpIsLogged_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QString>("thread");
        QTest::newRow("main thread") << QByteArray("null") << QByteArray() << "main";
        QTest::newRow("other thread") << QByteArray("thread") << QByteArray() << "(?!main)[0-9a-f]+";
        // The rule drops criticals in lib.kernel, so nothing may follow the line logged before the
        // crash.
        QTest::newRow("kernel criticals dropped") << QByteArray("null") << QByteArray("lib.kernel=fatal")
                                                  << QString();
    }
    void savedDumpIsLogged()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QByteArray, rules);
        QFETCH(QString, thread);
        // Half an hour off any whole-hour zone, so a time of day left in UTC shows.
        const bool zoneSet = qEnvironmentVariableIsSet("TZ");
        const QByteArray zone = qgetenv("TZ");
        // In POSIX TZ syntax this zone is UTC+5:30, so a time left in UTC would be 5.5 hours off
        // and fail the two-second check below.
        qputenv("TZ", "XYZ-05:30");
        qputenv("BRAMO_LOG_RULES", rules);
        const ChildResult child = runCrashChild(mode.constData(), "log");
        if (zoneSet)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        qunsetenv("BRAMO_LOG_RULES");
        QVERIFY2(child.signalled, child.standardError.constData());

        const QString dump = makerFolder + "/crash.dmp";
        QVERIFY(QFileInfo::exists(dump));
        const QString log = QString::fromUtf8(TestSupport::readFile(makerFolder + "/BRAMO.log"));
        const QString pid = QString::number(child.pid);
        // Matches the child's own line from before the crash: its pid, a time, the main thread and
        // the default category.
        const QRegularExpression before("^\\[" + pid + R"(\] \[(\d\d:\d\d:\d\d)\] \[main\] \[crt\] \[default\] .*about to crash\n)",
                                        QRegularExpression::MultilineOption);
        const QRegularExpressionMatch logged = before.match(log);
        QVERIFY2(logged.hasMatch(), qPrintable(log));
        // Anchored at both ends below, so the tail must hold exactly the crash line.
        const QString tail = log.mid(logged.capturedEnd());
        if (thread.isEmpty()) {
            QCOMPARE(tail, QString());
            return;
        }
        // The location names where the reporter prepares the line, as on every critical line.
        const QRegularExpression crashLine(
            "^\\[" + pid + R"(\] \[(\d\d:\d\d:\d\d)\] \[)" + thread
            + R"(\] \[crt\] \[lib\.kernel\] \[[^\]]*runtime/crash_reporter\.cpp:\d+ CrashReporter::CrashReporter\(\)\] )"
            + "Crash dump saved: " + QRegularExpression::escape(dump) + "\n$");
        const QRegularExpressionMatch crashed = crashLine.match(tail);
        QVERIFY2(crashed.hasMatch(), qPrintable(tail));
        // Adding 86400 before the modulo wraps midnight: 23:59:59 then 00:00:01 gives (1 - 86399 +
        // 86400) % 86400 = 2.
        const int elapsed = (secondOfDay(crashed.captured(1)) - secondOfDay(logged.captured(1)) + 86400) % 86400;
        QVERIFY2(elapsed <= 2, qPrintable(logged.captured(1) + " then " + crashed.captured(1)));
    }

    void laterCrashesAreNumbered()
    {
        // The child survives both crashes through its own handler and exits 0; the second dump
        // must be numbered crash1.dmp, with no third.
        const ChildResult child = runCrashChild("twice");
        QVERIFY2(!child.signalled, child.standardError.constData());
        QCOMPARE(child.exitCode, 0);
        QVERIFY(TestSupport::readFile(makerFolder + "/crash.dmp").startsWith(banner));
        QVERIFY(TestSupport::readFile(makerFolder + "/crash1.dmp").startsWith(banner));
        QVERIFY(!QFileInfo::exists(makerFolder + "/crash2.dmp"));
    }

    void dumpTypeSetting()
    {
        auto machine = Platform::openOrganizationSettings(Platform::Scope::Machine, "BRAMO");
        machine->setValue("DumpType", 2);
        machine->sync();
        const ChildResult child = runCrashChild("null");
        // Removed before any check, so a failing check does not leave the setting for later tests.
        machine->remove("DumpType");
        machine->sync();
        QVERIFY(child.signalled);
        QVERIFY(TestSupport::readFile(makerFolder + "/crash.dmp").contains("Dump type: 0x2\n"));
    }

    void unwritableFolder()
    {
        // A file where the maker's folder should be: no dump, and the address is reported.
        TestSupport::writeFile(makerFolder, "not a folder");
        const ChildResult child = runCrashChild("null");
        QVERIFY(child.signalled);
        QCOMPARE(child.signal, SIGSEGV);
        QVERIFY(child.standardError.contains("Unable to write dump: unhandled exception at 0x"));
    }
};

HARBELL_TEST_MAIN(CrashReporterTest)
#include "crash_reporter_test.moc"
