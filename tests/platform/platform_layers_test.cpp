/*
 * Tests the platform layer that gives Windows-style results on a POSIX host: error texts and
 * numbers, file moves, a recycle bin backed by trash folders, settings that register services, and
 * a service manager that runs a registered command and tracks it through pid, log and lock files.
 * Tests write under the current sandbox and check failures through the Windows numbers that
 * Platform::lastError returns. Helper programs and the starter-trace functions drive races and
 * kills from separate processes. sessionsMarked and processEnded read /proc to see what is really
 * running. Service tests end by stopping the service and waiting for Stopped, so later rows and
 * rounds find no process left over.
 */
#include "platform/error_text.h"
#include "platform/file_move.h"
#include "platform/last_error.h"
#include "platform/recycle_bin.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "platform/service_image_path.h"
#include "tests/platform/starter_trace.h"
#include "tests/support/test_main.h"
#include "tests/support/tmpfs_mount.h"
#include "tests/support/trash_records.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the absolute path of a relative name under the current sandbox root, e.g. "fail/src.bin"
// becomes root + "/fail/src.bin". It creates nothing.
QString sandboxPath(const QString& name)
{
    return TestSupport::Sandbox::current().root() + "/" + name;
}

// Stores the command a service runs as the ImagePath value under the service's name in the
// machine-scope Services settings. Calling it again for the same name replaces the command, which
// tests use to swap a service's program. sync writes the value out so that a new manager or a
// helper process opened afterwards reads it.
void registerService(const QString& name, const QString& imagePath)
{
    auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
    services->setValue(name + "/ImagePath", imagePath);
    services->sync();
}

// Polls the status up to 100 times, 20 ms apart, so a change of state gets about two seconds. A
// failed query counts like a wrong state and the loop goes on. qWait keeps the event loop running
// between polls. Returns false once the attempts run out.
bool waitForState(Platform::ServiceHandle& service, Platform::ServiceState wanted)
{
    for (int i = 0; i < 100; ++i) {
        Platform::ServiceState state;
        if (service.queryStatus(&state) && state == wanted)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// Waits until the child has a whole line, or until 10 seconds pass with no new output, then
// returns the line trimmed. On timeout, or if the child closed its output, it returns whatever
// partial text there is, possibly empty, and the caller's comparison fails.
QByteArray readLine(QProcess& child)
{
    while (!child.canReadLine() && child.waitForReadyRead(10000)) {
    }
    return child.readLine().trimmed();
}

// The sessions of the processes whose command line holds `marker`: one for each
// service started, whatever children it has, forked and not yet another program.
int sessionsMarked(const QByteArray& marker)
{
    // Keeps distinct session ids, so a service's shell and its children in one session count once.
    QSet<QByteArray> sessions;
    // Entries that are not processes drop out because no cmdline file opens under them.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        QFile stat("/proc/" + pid + "/stat");
        // cmdline separates arguments with NUL bytes. Splitting on '\0' and matching a whole
        // argument keeps the marker from matching as part of a longer argument. A process that
        // exits between the listing and the read fails an open and is skipped.
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().split('\0').contains(marker)
            || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid pgrp session ...
        const QByteArray fields = stat.readAll();
        // The name in parentheses may itself hold spaces or ')', so parsing starts after the last
        // ')'. For "123 (sh) S 1 123 123 ..." the text after ") " splits into S, 1, 123, 123, and
        // index 3 gives session 123.
        sessions.insert(fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(3));
    }
    // Zero means no marked process is left. More than one means separate starts each began a
    // service.
    return sessions.size();
}

// Gone, or a zombie that nobody has reaped yet.
bool processEnded(pid_t pid)
{
    // A /proc entry that cannot be opened counts as a process that has ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The state is the single character right after ") ". "Z" is a zombie: the process has ended,
    // but its entry stays until the parent reaps it.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

// QtTest runs the private slots in declaration order. Each *_data slot supplies the rows for the
// slot with the same name minus the suffix.
class PlatformLayersTest : public QObject
{
    Q_OBJECT

private slots:
    // Pairs Windows error numbers with the exact text systemErrorText must give, trailing CRLF
    // included. A number with no known message must give an empty string.
    void errorTexts_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("not found") << 2u << "The system cannot find the file specified.\r\n";
        QTest::newRow("denied") << 5u << "Access is denied.\r\n";
        QTest::newRow("read-only") << 19u << "The media is write protected.\r\n";
        QTest::newRow("full") << 112u << "There is not enough space on the disk.\r\n";
        QTest::newRow("exists") << 183u << "Cannot create a file when that file already exists.\r\n";
        QTest::newRow("no service") << 1060u << "The specified service does not exist as an installed service.\r\n";
        QTest::newRow("not started") << 1062u << "The service has not been started.\r\n";
        QTest::newRow("unknown") << 4242u << "";
    }
    void errorTexts()
    {
        QFETCH(uint, code);
        QFETCH(QString, text);
        QCOMPARE(Platform::systemErrorText(code), text);
    }

    // What a start meets on a disk, by its Windows number.
    void errnoMapping_data()
    {
        // Several errno values fold into one Windows number: EACCES and EPERM both give 5, and
        // ENOSPC and EDQUOT both give 112, so a quota limit reads as a full disk.
        QTest::addColumn<int>("error");
        QTest::addColumn<uint>("code");
        QTest::newRow("EACCES") << EACCES << 5u;
        QTest::newRow("EPERM") << EPERM << 5u;
        QTest::newRow("EROFS") << EROFS << 19u;
        QTest::newRow("ENOSPC") << ENOSPC << 112u;
        QTest::newRow("EDQUOT") << EDQUOT << 112u;
        QTest::newRow("ENOENT") << ENOENT << 2u;
    }
    void errnoMapping()
    {
        QFETCH(int, error);
        QFETCH(uint, code);
        QCOMPARE(Platform::windowsErrorFromErrno(error), quint32(code));
    }

    // Both paths sit in one sandbox folder, so they share a file system. The source must vanish
    // and the target must hold its bytes.
    void movesWithinOneFileSystem()
    {
        const QString from = sandboxPath("move/a.bin");
        const QString to = sandboxPath("move/b.bin");
        TestSupport::writeFile(from, "payload");
        QVERIFY(Platform::moveFile(from, to));
        QVERIFY(!QFileInfo::exists(from));
        QCOMPARE(TestSupport::readFile(to), QByteArray("payload"));
    }

    // Each row gives the Windows number lastError must report. The row name shows that 3 stands
    // for a target whose folder is missing.
    void moveFailures_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<uint>("error");
        QTest::newRow("target exists") << "fail/src.bin" << "fail/existing.bin" << 183u;
        QTest::newRow("source missing") << "fail/none.bin" << "fail/x.bin" << 2u;
        QTest::newRow("target folder missing") << "fail/src.bin" << "fail/no/x.bin" << 3u;
    }
    void moveFailures()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(uint, error);
        // Both fixture files are rewritten for every row, so a row that moved or overwrote them
        // cannot affect the next one. The checks after the failed move prove the failure left them
        // alone; for example, "target exists" must not overwrite "keep me".
        TestSupport::writeFile(sandboxPath("fail/src.bin"), "source");
        TestSupport::writeFile(sandboxPath("fail/existing.bin"), "keep me");
        QVERIFY(!Platform::moveFile(sandboxPath(from), sandboxPath(to)));
        QCOMPARE(Platform::lastError(), quint32(error));
        QCOMPARE(TestSupport::readFile(sandboxPath("fail/src.bin")), QByteArray("source"));
        QCOMPARE(TestSupport::readFile(sandboxPath("fail/existing.bin")), QByteArray("keep me"));
    }

    void movesAcrossFileSystems()
    {
        const QString from = sandboxPath("cross/a.bin");
        // 300000 bytes, so a move across file systems has real data to carry.
        TestSupport::writeFile(from, QByteArray(300000, 'x'));
        // The pid in the folder name keeps test runs that happen at the same time apart.
        const QString other = QStringLiteral("/dev/shm/harbell-move-%1").arg(getpid());
        struct stat a {}, b {};
        // If the folder cannot be made, or both paths report the same st_dev, the move would not
        // cross file systems, so the test skips instead of passing without testing anything.
        if (!QDir().mkpath(other) || stat(QFile::encodeName(from), &a) != 0
            || stat(QFile::encodeName(other), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system at /dev/shm");
        const QString to = other + "/a.bin";
        const bool moved = Platform::moveFile(from, to);
        // The content is read and the folder removed before any check, because a failing QVERIFY
        // returns from the slot and would leave the folder behind in /dev/shm.
        const QByteArray content = TestSupport::readFile(to);
        QDir(other).removeRecursively();
        QVERIFY(moved);
        QVERIFY(!QFileInfo::exists(from));
        QCOMPARE(content, QByteArray(300000, 'x'));
    }

    void recycleBin()
    {
        // The file is expected under Trash/files in the sandbox's data home, with its base name
        // kept.
        const QString file = sandboxPath("models/vae/ae.safetensors");
        TestSupport::writeFile(file, "weights");
        QVERIFY(Platform::moveToRecycleBin(file));
        QVERIFY(!QFileInfo::exists(file));
        const QString trash = TestSupport::Sandbox::current().dataHome() + "/Trash/files/ae.safetensors";
        QCOMPARE(TestSupport::readFile(trash), QByteArray("weights"));
        // The file is gone now, so a second call on the same path must fail.
        QVERIFY(!Platform::moveToRecycleBin(file));
    }

    // Each record reads back as where its file was, in the home trash and in a
    // disk's own trash (there from the disk's top), also for a name the trash
    // holds already.
    void recycleBinRecords_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("trash");
        // The names mix percent signs followed by hex digits, '#', runs of spaces, Cyrillic and a
        // newline. A wrongly escaped or decoded path would give back a different name. "%41" and
        // "%2F" check that a literal percent sign is not read as an escape.
        const QStringList names{"%41", "%2F", "#1", " two  spaces ", "Модели", "new\nline", "Модели %41 %2F #1"};
        for (const char* trash : {"home", "disk"}) {
            for (const QString& name : names)
                QTest::addRow("%s %s", trash, qPrintable(QString(name).replace("\n", "\\n"))) << name << QString(trash);
        }
        // The shared row uses only the mixed name, with a .Trash folder at the disk's top that
        // holds a folder for each user.
        QTest::newRow("shared trash on the disk") << "Модели %41 %2F #1" << "shared";
    }
    void recycleBinRecords()
    {
        QFETCH(QString, folder);
        QFETCH(QString, trash);
        // Home rows put the file under trash-home and expect it in the data home's Trash. Other
        // rows mount a tmpfs at trash-disk, so the file is on another device, and its trash is
        // .Trash-<uid> at that disk's top, or .Trash/<uid> in the shared row.
        const QString disk = sandboxPath("trash-disk");
        // Held in a unique_ptr so the mount exists only for disk rows and its lifetime ends with
        // the slot, early returns included.
        std::unique_ptr<TestSupport::TmpfsMount> ownDisk;
        QString base = sandboxPath("trash-home");
        QString top = TestSupport::Sandbox::current().dataHome();
        QString trashFolder = top + "/Trash";
        if (trash != "home") {
            ownDisk = std::make_unique<TestSupport::TmpfsMount>(disk);
            if (!ownDisk->mounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
            base = top = disk;
            // top becomes the disk itself, the base that trashedFrom uses to read back records
            // written relative to the disk's top.
            trashFolder = disk + "/.Trash-" + QString::number(getuid());
            if (trash == "shared") {
                QVERIFY(QDir().mkpath(disk + "/.Trash"));
                // 01777 lets every user write into .Trash, and the sticky bit keeps users from
                // removing each other's entries.
                QCOMPARE(::chmod(QFile::encodeName(disk + "/.Trash"), 01777), 0);
                trashFolder = disk + "/.Trash/" + QString::number(getuid());
            }
        }
        const QString file = base + "/" + folder + "/vae/ae.safetensors";
        // The same path is trashed twice with different contents. The second entry must get a
        // fresh name in files/, and both records must still give back the same original path.
        for (const char* content : {"first", "second"}) {
            TestSupport::writeFile(file, content);
            QVERIFY(Platform::moveToRecycleBin(file));
        }
        QVERIFY(!QFileInfo::exists(file));
        const QMap<QString, QString> trashed = TestSupport::trashedFrom(trashFolder, top);
        // keys(file) collects every entry whose record reads back as the original path. Exactly
        // two must.
        const QStringList entries = trashed.keys(file);
        QCOMPARE(entries.size(), 2);
        QStringList contents;
        for (const QString& entry : entries)
            contents << TestSupport::readFile(trashFolder + "/files/" + entry);
        // Entry names cannot be predicted, so the contents are sorted before they are compared.
        contents.sort();
        QCOMPARE(contents, QStringList({"first", "second"}));
        QDir(base + "/" + folder).removeRecursively();
    }

    void serviceControl()
    {
        // The pid in the name keeps concurrent runs from meeting each other's registrations.
        const QString name = QStringLiteral("HarbellTest%1").arg(getpid());
        auto manager = Platform::ServiceManager::open();
        QVERIFY(manager);
        // A name that was never registered must fail to open with 1060, the "does not exist as an
        // installed service" number from the error table.
        QVERIFY(!manager->openService(name));
        QCOMPARE(Platform::lastError(), 1060u);

        // sleep 30 lasts long enough for every check before the stop.
        registerService(name, "sleep 30");
        auto service = manager->openService(name);
        QVERIFY(service);
        Platform::ServiceState state;
        QVERIFY(service->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::Stopped);
        // Stopping a service that is not running fails with 1062, "has not been started".
        QVERIFY(!service->stop());
        QCOMPARE(Platform::lastError(), 1062u);

        QVERIFY(service->start());
        QVERIFY(waitForState(*service, Platform::ServiceState::Running));
        // Relocated machine settings keep the pid out of the machine's /run.
        QCOMPARE(Platform::servicePidFile(name),
                 TestSupport::Sandbox::current().runtimeDir() + "/BRAMO/" + name + ".pid");
        QVERIFY(QFile::exists(Platform::servicePidFile(name)));
        // A second start while the service runs is refused with 1056.
        QVERIFY(!service->start());
        QCOMPARE(Platform::lastError(), 1056u);
        QVERIFY(service->stop());
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
        // The pid file is removed so the starts that follow do not find this run's file.
        QFile::remove(Platform::servicePidFile(name));

        registerService(name, "/nonexistent/program");
        // openService still succeeds for a registered name whose program is missing. The start
        // fails, and lastError gives 2, the not-found number.
        QVERIFY(!manager->openService(name)->start());
        QCOMPARE(Platform::lastError(), 2u);

        // What the service says goes to its log, as it has no terminal.
        registerService(name, "sh -c \"echo started; sleep 30\"");
        service = manager->openService(name);
        QVERIFY(service->start());
        // QTRY_COMPARE retries until the log holds exactly the echoed line.
        QTRY_COMPARE(TestSupport::readFile(Platform::serviceLogFile(name)), QByteArray("started\n"));
        QVERIFY(service->stop());
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
    }

    // A service told to stop reads as stopping, to every caller, until its
    // process has ended, and is not started over meanwhile.
    void stopPendingUntilItEnds()
    {
        const QString name = QStringLiteral("HarbellSlow%1").arg(getpid());
        // It ignores SIGTERM, as one that takes its time to end.
        registerService(name, "sh -c \"trap '' TERM; echo ready; sleep 30; :\"");
        // Only this object sends the stop. The status is then read through a new manager and
        // service, so StopPending must be visible to any caller, not kept only in the object that
        // stopped it.
        auto service = Platform::ServiceManager::open()->openService(name);
        QVERIFY(service->start());
        // Waiting for "ready" makes sure the trap is in place before the stop. Otherwise SIGTERM
        // could end sh before it starts ignoring the signal.
        QTRY_COMPARE(TestSupport::readFile(Platform::serviceLogFile(name)), QByteArray("ready\n"));
        QVERIFY(service->stop());
        Platform::ServiceState state;
        QVERIFY(Platform::ServiceManager::open()->openService(name)->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::StopPending);
        // A start while the stop is pending is refused with 1056, the same number as for a running
        // service.
        QVERIFY(!service->start());
        QCOMPARE(Platform::lastError(), 1056u);
        // Takes the service's pid from its pid file. SIGKILL cannot be trapped, so the process
        // ends, and the status must then settle to Stopped.
        const pid_t pid = pid_t(TestSupport::readFile(Platform::servicePidFile(name)).trimmed().toLongLong());
        QVERIFY(::kill(pid, SIGKILL) == 0);
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
    }

    // The registered command reads back as the program and arguments it was
    // written from, whatever their names hold; a plain path stays as it was.
    void imagePathReadsBackAsWritten_data()
    {
        // A null expected string means only the round trip is checked, not the exact written form.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("imagePath");
        QTest::newRow("plain") << QStringList{"/opt/bramo/bramo-quelmo"} << "/opt/bramo/bramo-quelmo";
        // A blank in the path puts quotes around the whole path.
        QTest::newRow("blank") << QStringList{"/opt/my models/q"} << "\"/opt/my models/q\"";
        // Inside the quoted path an embedded double quote is written as three: the text is
        // "/opt/a"""b/q".
        QTest::newRow("double quote") << QStringList{"/opt/a\"b/q"} << "\"/opt/a\"\"\"b/q\"";
        QTest::newRow("quotes at both ends") << QStringList{"\"/opt/q\""} << QString();
        QTest::newRow("quotes only") << QStringList{"\"", "\"\"", "\"\"\""} << QString();
        QTest::newRow("quote beside a blank") << QStringList{"/opt/\" \"/q", " \"", "\" "} << QString();
        QTest::newRow("tab and newline") << QStringList{"/opt/a\tb\nc/q"} << QString();
        // The apostrophe, '#', '%', '&', '$' and ';' leave the path unquoted and unchanged.
        QTest::newRow("shell's characters") << QStringList{"/opt/it's#1_100%&$HOME;/q"}
                                            << "/opt/it's#1_100%&$HOME;/q";
        QTest::newRow("Cyrillic") << QStringList{"/opt/Модели ИИ/q"} << "\"/opt/Модели ИИ/q\"";
        QTest::newRow("arguments") << QStringList{"/bin/sh", "-c", "echo \"a b\"; sleep 1"} << QString();
    }
    void imagePathReadsBackAsWritten()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, imagePath);
        const QString written = Platform::joinImagePath(command);
        // isNull rather than isEmpty tells "no fixed form" apart from an expected empty string.
        if (!imagePath.isNull())
            QCOMPARE(written, imagePath);
        // Splitting must give back the exact list, so the round trip holds even for rows whose
        // written form is not fixed.
        QCOMPARE(Platform::splitImagePath(written), command);
    }

    // Starters released at one instant start the service once: the others are
    // told it is already running, the pid file names the one that runs, and its
    // log is not emptied by a start that is refused.
    void serviceStartsOnceAtOneInstant()
    {
        const QString name = QStringLiteral("HarbellOnce%1").arg(getpid());
        // Twenty rounds of four starters give a race many chances to show.
        constexpr int rounds = 20;
        constexpr int starters = 4;
        for (int round = 0; round < rounds; ++round) {
            // The script's $0 marks this round's services among all processes.
            const QByteArray marker = QStringLiteral("harbell-once-%1-%2").arg(getpid()).arg(round).toLatin1();
            registerService(name, "sh -c \"echo started; sleep 30\" " + marker);
            std::vector<std::unique_ptr<QProcess>> children;
            for (int i = 0; i < starters; ++i) {
                children.push_back(std::make_unique<QProcess>());
                // The helpers' stderr goes to the test's own stderr, so stdout carries only the
                // lines read here.
                children.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                // Each helper prints "ready", waits for its input to close, and then prints one
                // line with the result of its start.
                children.back()->start(SERVICE_START_CHILD, {name});
            }
            // No input is closed until every helper has said "ready". Closing them one after
            // another then releases all four at nearly the same moment.
            for (auto& child : children)
                QCOMPARE(readLine(*child), QByteArray("ready"));
            for (auto& child : children)
                child->closeWriteChannel();
            QList<QByteArray> errors;
            for (auto& child : children) {
                QVERIFY(child->waitForFinished(10000));
                // The line left after exit is the helper's error number, "0" for the one start
                // that worked.
                errors << readLine(*child);
            }
            // Which helper wins changes from round to round, so the numbers are sorted; "0" sorts
            // before "1056" as bytes.
            std::sort(errors.begin(), errors.end());
            QCOMPARE(errors, (QList<QByteArray>{"0", "1056", "1056", "1056"}));
            // A single marked session shows that only one service process tree exists, not just
            // one that was recorded.
            QCOMPARE(sessionsMarked(marker), 1);

            // The pid file must name a process whose cmdline carries this round's marker: the
            // running service, not a losing start or an earlier round.
            const QByteArray pid = TestSupport::readFile(Platform::servicePidFile(name)).trimmed();
            QFile cmdline("/proc/" + pid + "/cmdline");
            QVERIFY(cmdline.open(QIODevice::ReadOnly));
            QVERIFY(cmdline.readAll().split('\0').contains(marker));
            auto service = Platform::ServiceManager::open()->openService(name);
            QVERIFY(waitForState(*service, Platform::ServiceState::Running));
            QTRY_COMPARE(TestSupport::readFile(Platform::serviceLogFile(name)), QByteArray("started\n"));
            // A start refused after the fact must leave the log as it was, still exactly
            // "started\n", not emptied.
            QVERIFY(!service->start());
            QCOMPARE(Platform::lastError(), 1056u);
            QCOMPARE(TestSupport::readFile(Platform::serviceLogFile(name)), QByteArray("started\n"));
            // Each round stops its service, so the next round's registration and starts meet a
            // stopped one.
            QVERIFY(service->stop());
            QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
        }
    }

    // A starter killed at any step of a start, after an earlier service ended,
    // leaves at most one service: the pid file names it, a later start leaves it
    // and its log alone, and a stop ends it. A start killed before its fork
    // leaves the earlier service's log as it was; a service process whose program
    // cannot run leaves no pid file. Nothing of a killed start stands in the way
    // of the next one.
    void serviceStartWhoseStarterIsKilled_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("runnable");
        // Each row has killStarterAt end the starter at one step of the start. The last row points
        // the service at a file that cannot be executed.
        QTest::newRow("at the fork") << int(StartStep::Fork) << true;
        QTest::newRow("before the exec") << int(StartStep::BeforeExec) << true;
        QTest::newRow("after the exec") << int(StartStep::AfterExec) << true;
        QTest::newRow("before an exec that fails") << int(StartStep::BeforeExec) << false;
    }
    void serviceStartWhoseStarterIsKilled()
    {
        QFETCH(int, step);
        QFETCH(bool, runnable);
        // The static counter gives each row its own service name and marker, so what one row
        // leaves behind cannot satisfy another row's checks.
        static int round = 0;
        ++round;
        const QString name = QStringLiteral("HarbellKilled%1x%2").arg(getpid()).arg(round);
        const QByteArray marker = QStringLiteral("harbell-killed-%1-%2").arg(getpid()).arg(round).toLatin1();
        const QString script = "sh -c \"echo started; sleep 30\" " + marker;
        const QString pidFile = Platform::servicePidFile(name);
        const QString logFile = Platform::serviceLogFile(name);
        registerService(name, script);
        auto service = Platform::ServiceManager::open()->openService(name);
        // A normal start and stop first leave an earlier pid file and log. The row then waits
        // until no marked session is left.
        QVERIFY(service->start());
        QTRY_COMPARE(TestSupport::readFile(logFile), QByteArray("started\n"));
        // Kept to show later that a start killed at the fork leaves the earlier pid file as it
        // was.
        const QByteArray earlierPid = TestSupport::readFile(pidFile);
        QVERIFY(service->stop());
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
        QTRY_COMPARE(sessionsMarked(marker), 0);
        if (!runnable) {
            const QString notAProgram = sandboxPath("not-a-program");
            // The file has execute permission but is not a program, so the exec itself fails.
            TestSupport::writeFile(notAProgram, "not a program\n");
            QVERIFY(QFile::setPermissions(notAProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            registerService(name, notAProgram);
        }

        // killed.failure reports a problem in running the starter itself. killed.service is the
        // service process pid it saw, if any.
        const StarterKill killed = killStarterAt(SERVICE_START_CHILD, {name}, StartStep(step));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure));
        service = Platform::ServiceManager::open()->openService(name);
        // A runnable row killed after the fork leaves a service process that outlives its starter.
        // It must come up Running, and the pid file must name it.
        if (runnable && StartStep(step) != StartStep::Fork) {
            QVERIFY(waitForState(*service, Platform::ServiceState::Running));
            QCOMPARE(TestSupport::readFile(pidFile).trimmed(), QByteArray::number(killed.service));
            QTRY_COMPARE(TestSupport::readFile(logFile), QByteArray("started\n"));
            QVERIFY(!service->start());
            QCOMPARE(Platform::lastError(), 1056u);
            // Still one marked session: the refused start added no process.
            QCOMPARE(sessionsMarked(marker), 1);
            QCOMPARE(TestSupport::readFile(logFile), QByteArray("started\n"));
            QVERIFY(service->stop());
            QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
            QTRY_COMPARE(sessionsMarked(marker), 0);
            return;
        }
        // Otherwise any service process that was seen must end. A zombie counts as ended.
        if (killed.service > 0)
            QTRY_VERIFY(processEnded(killed.service));
        Platform::ServiceState state;
        QVERIFY(service->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::Stopped);
        QCOMPARE(sessionsMarked(marker), 0);
        if (runnable) {
            // In the only runnable row left here, the kill came at the fork. No new process was
            // made, so the pid file and log stay as the earlier run wrote them.
            QCOMPARE(TestSupport::readFile(pidFile), earlierPid);
            QCOMPARE(TestSupport::readFile(logFile), QByteArray("started\n"));
        } else {
            // An exec that fails leaves no pid file, before or after a further start, and the
            // status stays Stopped.
            QVERIFY(!QFile::exists(pidFile));
            QVERIFY(!service->start());
            QVERIFY(!QFile::exists(pidFile));
            QVERIFY(service->queryStatus(&state));
            QCOMPARE(state, Platform::ServiceState::Stopped);
            // Registering the script again lets the final start succeed.
            registerService(name, script);
            service = Platform::ServiceManager::open()->openService(name);
        }
        // A start that works here shows that nothing a killed start left behind, such as the lock,
        // blocks the next one.
        QVERIFY(service->start());
        QVERIFY(waitForState(*service, Platform::ServiceState::Running));
        QVERIFY(service->stop());
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
    }

    // A service's process that fails before the process that forked it has
    // gone on: its reason still reaches the start, which never passes for one
    // that worked.
    void startFailingBeforeItsForkReturns()
    {
        const QString name = QStringLiteral("HarbellEarlyEnd%1").arg(getpid());
        const QString notAProgram = sandboxPath("early-end-not-a-program");
        TestSupport::writeFile(notAProgram, "not a program\n");
        QVERIFY(QFile::setPermissions(notAProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        registerService(name, notAProgram);
        auto service = Platform::ServiceManager::open()->openService(name);
        // A direct start gives the reason for the failed exec, which must not be zero.
        QVERIFY(!service->start());
        // Formatted as the helper prints it: the number, then a newline.
        const QByteArray reason = QByteArray::number(Platform::lastError()) + "\n";
        QVERIFY(reason != "0\n");

        QString failure;
        // startWithServiceEndedFirst arranges for the service process to fail before the starter's
        // fork returns. The helper must print "ready" and then that same reason, never 0.
        const QByteArray said = startWithServiceEndedFirst(SERVICE_START_CHILD, {name}, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(said, "ready\n" + reason);
        QVERIFY(!QFile::exists(Platform::servicePidFile(name)));
    }

    // A service whose program file an upgrade replaced while it runs still runs.
    void serviceWhoseProgramWasReplaced()
    {
        const QString name = QStringLiteral("HarbellUpgrade%1").arg(getpid());
        // A private copy of /bin/sleep, so the test can replace the file without touching the
        // system's.
        const QString program = TestSupport::Sandbox::current().root() + "/service-bin/sleep";
        QDir().mkpath(QFileInfo(program).path());
        QVERIFY(QFile::copy("/bin/sleep", program));
        registerService(name, program + " 30");
        auto service = Platform::ServiceManager::open()->openService(name);
        QVERIFY(service->start());
        QVERIFY(waitForState(*service, Platform::ServiceState::Running));
        QVERIFY(QFile::copy("/bin/sleep", program + ".new"));
        // rename puts a new file at the path while the running process keeps the old one. The
        // status must still read Running, although the path now names a different file.
        QVERIFY(std::rename(QFile::encodeName(program + ".new"), QFile::encodeName(program)) == 0);
        Platform::ServiceState state;
        QVERIFY(service->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::Running);
        QVERIFY(!service->start());
        QCOMPARE(Platform::lastError(), 1056u);
        QVERIFY(service->stop());
        QVERIFY(waitForState(*service, Platform::ServiceState::Stopped));
    }

    // A disk that cannot take the service's files fails the start with its
    // reason, leaves neither a pid file, a part of one nor an empty log, and
    // ends the service it began.
    void serviceOnADiskThatCannotTakeItsFiles_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<uint>("error");
        QTest::newRow("full") << true << 112u;
        QTest::newRow("read-only") << false << 19u;
    }
    void serviceOnADiskThatCannotTakeItsFiles()
    {
        QFETCH(bool, full);
        QFETCH(uint, error);
        const QString name = QStringLiteral("HarbellDisk%1").arg(getpid());
        // The service's files go in the folder that holds its pid file. A 64 KiB tmpfs is mounted
        // over that folder.
        const QString folder = QFileInfo(Platform::servicePidFile(name)).path();
        TestSupport::TmpfsMount small(folder, 64 * 1024);
        if (!small.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // A tmpfs comes open to all; the service's folder is the user's alone.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (full) {
            QFile filler(folder + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // Unbuffered 4096-byte writes continue until one writes nothing or fails, which leaves
            // the disk full.
            while (filler.write(QByteArray(4096, 'f')) > 0) {
            }
        } else {
            QVERIFY(small.makeReadOnly());
        }
        registerService(name, "sleep 30");
        auto service = Platform::ServiceManager::open()->openService(name);
        QVERIFY(!service->start());
        // A full disk must give 112 and a read-only one 19, as in the data rows.
        QCOMPARE(Platform::lastError(), quint32(error));
        // Any file named after the service counts as left over, such as a pid file, part of one,
        // or the log.
        QStringList left = QDir(folder).entryList({name + "*"}, QDir::Files | QDir::Hidden | QDir::System);
        // The start's lock stays, an empty file that tells nothing.
        left.removeOne(name + ".lock");
        QCOMPARE(left, QStringList());
        Platform::ServiceState state;
        // Stopped shows that the process the start began was ended, not left running without a pid
        // file.
        QVERIFY(service->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::Stopped);
    }

    // Without XDG_RUNTIME_DIR the service's files go to a folder of the user's
    // own, never to one that another user made or can write into, and a link
    // planted where the log or the start's lock goes is not followed, nor a lock
    // file of another user's taken.
    void serviceFolderWithoutASession_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<uint>("error");
        // Only the fresh row may start (error 0). Every planted situation must fail with 5.
        QTest::newRow("fresh") << "fresh" << 0u;
        QTest::newRow("foreign runtime folder") << "foreign runtime folder" << 5u;
        QTest::newRow("runtime folder open to all") << "runtime folder open to all" << 5u;
        QTest::newRow("foreign service folder") << "foreign service folder" << 5u;
        QTest::newRow("link at the log") << "link at the log" << 5u;
        QTest::newRow("link at the lock") << "link at the lock" << 5u;
        QTest::newRow("foreign lock file") << "foreign lock file" << 5u;
    }
    void serviceFolderWithoutASession()
    {
        QFETCH(QString, situation);
        QFETCH(uint, error);
        // nobody: a user with no rights of its own.
        constexpr int user = 65534;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper runs with the given uid and situation. Exit code 77 means it could not set up
        // its environment, and the test skips.
        child.start(SERVICE_FOLDER_CHILD, {QString::number(user), situation});
        QVERIFY(child.waitForFinished(30000));
        if (child.exitCode() == 77)
            QSKIP("no mount namespace or no user nobody here (needs root)");
        QCOMPARE(child.exitCode(), 0);
        // The helper reports what it found as one JSON object on stdout.
        const QJsonObject found = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        QCOMPARE(found["error"].toInt(), int(error));
        QCOMPARE(found["started"].toBool(), error == 0);
        if (error == 0) {
            // Without XDG_RUNTIME_DIR the pid file goes to a folder under /tmp/runtime-nobody,
            // named after the service.
            QCOMPARE(found["pidFile"].toString(), QString("/tmp/runtime-nobody/BRAMO/HarbellFolder.pid"));
            // The runtime folder and the service folder must both belong to the user and have mode
            // 0700.
            for (const char* folder : {"runtime", "folder"}) {
                const QJsonObject made = found[folder].toObject();
                QCOMPARE(made["uid"].toInt(), user);
                QCOMPARE(made["mode"].toInt(), 0700);
            }
            QCOMPARE(found["log"].toObject()["uid"].toInt(), user);
        }
        // A link planted at the log must still be a link, and the file it points to must be
        // unchanged.
        if (situation == "link at the log") {
            QVERIFY(found["log"].toObject()["link"].toBool());
            QCOMPARE(found["victim"].toString(), QString("the user's own"));
        }
        // With a link planted at the lock, the start is refused before any log is made, and the
        // link's target is left as it was.
        if (situation == "link at the lock") {
            QCOMPARE(found["victim"].toString(), QString("the user's own"));
            QVERIFY(!found["log"].toObject()["exists"].toBool());
        }
    }
};

// The Q_OBJECT class is declared in this source file, so its generated meta-object code is
// included at the end.
HARBELL_TEST_MAIN(PlatformLayersTest)
#include "platform_layers_test.moc"
