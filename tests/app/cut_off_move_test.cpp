// A models folder move whose window is killed at each of its steps, in a
// process of its own, and the windows that end it afterwards.
#include "app/folder_operations.h"
#include "app/move_record.h"
#include "app/program_data.h"
#include "app/service_control.h"
#include "app/ui_workload.h"
#include "platform/file_move.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "tests/app/app_test_main.h"
#include "tests/app/first_status.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/move_kill.h"
#include "tests/support/child_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QDirIterator>
#include <QLabel>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

#include <sys/syscall.h>

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(2000);
}

void stopService()
{
    auto service = Platform::ServiceManager::open()->openService("BramoQuelmo");
    if (service)
        service->stop();
}

QString messageLine(UIWorkload& window)
{
    return window.findChild<QLabel*>("labProgress")->text();
}

QString statusText(UIWorkload& window)
{
    return window.findChild<QLabel*>("labStatusText")->text();
}

QString settingsModelsRoot()
{
    return Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo")->value("models-root-path").toString();
}

int filesIn(const QString& folder)
{
    return QFileInfo(folder).isDir() ? folder_statistics(folder).count : 0;
}

const char* const finishedText = "The last move of the models folder was cut off; it was finished in %1";
const char* const undoneText = "The last move of the models folder was cut off; its files are back in %1";

// The step of the move at which its window is killed.
enum class Moment { AfterFiles, MidCopy, AllAcross, RecordSwitched, SettingsSwitched };

// A models folder with four files (config.json among them, with the user's
// settings) and an empty folder to move it to, on the same disk or a disk of
// its own.
struct MoveFolders
{
    QString oldRoot;
    QString newRoot;
    std::unique_ptr<TestSupport::TmpfsMount> disk;
    // Each file below the models folder and its bytes; the sparse ones of the
    // catalog by their size.
    QMap<QString, QByteArray> files;

    // Files copied across disks are small ones of their own.
    MoveFolders(const QString& name, bool otherDisk, int port, bool copied = false)
    {
        copied = copied || otherDisk;
        const QString base = TestSupport::Sandbox::current().root() + "/" + name;
        oldRoot = base + "/models";
        newRoot = base + "/new";
        QDir().mkpath(newRoot);
        if (otherDisk)
            disk = std::make_unique<TestSupport::TmpfsMount>(newRoot);
        setServiceValues(QString(), oldRoot);
        program_store().root = oldRoot.toStdString();
        if (copied) {
            // Copied in pieces: a kill can fall in the middle of one.
            for (const auto& [path, size] : {std::pair{"vae/ae.safetensors", 3 << 20},
                                             std::pair{"lora/style.safetensors", 2 << 20},
                                             std::pair{"unet/model.gguf", 5 << 20}}) {
                QByteArray bytes(size, '\0');
                for (int i = 0; i < size; i += 4096)
                    bytes[i] = char(i / 4096 + size);
                TestSupport::writeFile(oldRoot + "/" + path, bytes);
            }
        } else {
            placeIpAdapterWorkload(oldRoot);
        }
        TestSupport::writeFile(oldRoot + "/config.json",
                               QByteArray(R"({"server": {"listen-port": )") + QByteArray::number(port)
                                   + R"(, "offload-to-cpu": true, "free-after": 17}})");
        for (const QString& file : entriesBelow(oldRoot, false)) {
            const QString path = oldRoot + "/" + file;
            files[file] = QFileInfo(path).size() > (16 << 20) ? QByteArray::number(QFileInfo(path).size())
                                                              : TestSupport::readFile(path);
        }
    }
    bool usable() const { return !disk || disk->mounted(); }

    // Whether the window's move has reached `moment`, at one of its system calls.
    bool reached(Moment moment, const SystemCall& call) const
    {
        switch (moment) {
        case Moment::AfterFiles:
            return filesIn(newRoot) >= 2;
        case Moment::MidCopy: {
            const int fd = int(call.number == SYS_copy_file_range ? call.args[2] : call.args[0]);
            if (call.number != SYS_write && call.number != SYS_copy_file_range)
                return false;
            const QString path = descriptorPath(call.pid, fd);
            // The next piece is still to come.
            return path.endsWith(".moving") && QFileInfo(path).size() >= (1 << 20);
        }
        case Moment::AllAcross:
            return QFileInfo(oldRoot).isDir() && filesIn(oldRoot) == 0;
        case Moment::RecordSwitched:
            return TestSupport::readFile(MoveRecord::path()).contains("\"switched\": true");
        case Moment::SettingsSwitched:
            return settingsModelsRoot() == newRoot + "/";
        }
        return false;
    }

    // The models folder `end` holds every file whole, the other nothing.
    void verifyEndedIn(const QString& end, const QString& other) const
    {
        QCOMPARE(entriesBelow(end, false), files.keys());
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            const QString path = end + "/" + file.key();
            if (file.key() == "config.json")
                continue;
            QCOMPARE(QFileInfo(path).size() > (16 << 20) ? QByteArray::number(QFileInfo(path).size())
                                                         : TestSupport::readFile(path),
                     file.value());
        }
        const auto written = nlohmann::json::parse(TestSupport::readFile(end + "/config.json").toStdString());
        const auto original = nlohmann::json::parse(files.value("config.json").toStdString());
        for (const char* key : {"listen-port", "offload-to-cpu", "free-after"})
            QCOMPARE(written.at("server").at(key), original.at("server").at(key));
        QCOMPARE(entriesBelow(other), QStringList());
        QVERIFY(!MoveRecord::exists());
    }
};

} // namespace

Q_DECLARE_METATYPE(Moment)

class CutOffMoveTest : public QObject
{
    Q_OBJECT

    MessageBoxCatcher boxes;
    int port = 0;

    // The window that ends the move: its service on the user's port.
    void verifyServiceUp(UIWorkload& window)
    {
        QTRY_COMPARE_WITH_TIMEOUT(statusText(window), QString("Running"), 15000);
        QVERIFY(listening(port));
    }

private slots:
    void initTestCase()
    {
        port = freePort();
        auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
        services->setValue("BramoQuelmo/ImagePath", QStringLiteral(STAND_IN_SERVICE));
        services->sync();
    }

    void cleanup()
    {
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(port), 15000);
        MoveRecord::remove();
        boxes.boxes.clear();
    }

    void cleanupTestCase()
    {
        stopService();
        Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services")->remove("BramoQuelmo");
    }

    void killedMoveIsEnded_data()
    {
        QTest::addColumn<bool>("otherDisk");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("finished");
        QTest::newRow("some files across, one disk") << false << Moment::AfterFiles << false;
        QTest::newRow("some files across, another disk") << true << Moment::AfterFiles << false;
        QTest::newRow("in the middle of a copy") << true << Moment::MidCopy << false;
        QTest::newRow("every file across, one disk") << false << Moment::AllAcross << true;
        QTest::newRow("every file across, another disk") << true << Moment::AllAcross << true;
        QTest::newRow("record switched") << false << Moment::RecordSwitched << true;
        QTest::newRow("settings switched") << true << Moment::SettingsSwitched << true;
    }

    // Killed at each step, the move is finished or undone by the next window:
    // the files whole in the one folder on record, the user's settings with
    // them, nothing left in the other, and the service up on the user's port.
    void killedMoveIsEnded()
    {
        QFETCH(bool, otherDisk);
        QFETCH(Moment, moment);
        QFETCH(bool, finished);
        const MoveFolders folders(QString("killed-%1").arg(QTest::currentDataTag()).replace(' ', '-'), otherDisk,
                                  port);
        if (!folders.usable())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString killed = killWhen(OTHER_WINDOW, {"move", folders.newRoot},
                                        [&](const SystemCall& call) { return folders.reached(moment, call); });
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        QVERIFY(MoveRecord::exists());
        if (moment == Moment::MidCopy) {
            // Half a file goes by a hidden name, never by a model's.
            int halves = 0;
            for (const QString& file : entriesBelow(folders.newRoot, false)) {
                if (file.endsWith(".moving"))
                    ++halves;
                else
                    QCOMPARE(TestSupport::readFile(folders.newRoot + "/" + file), folders.files.value(file));
            }
            QCOMPARE(halves, 1);
        }

        const QString end = finished ? folders.newRoot + "/" : folders.oldRoot;
        {
            UIWorkload window;
            window.show();
            QCOMPARE(messageLine(window), QString(finished ? finishedText : undoneText).arg(end));
            QCOMPARE(settingsModelsRoot(), end);
            QCOMPARE(QString::fromStdString(program_store().root), end);
            folders.verifyEndedIn(finished ? folders.newRoot : folders.oldRoot,
                                  finished ? folders.oldRoot : folders.newRoot);
            if (!otherDisk) {
                const auto& catalog = program_catalog();
                const auto ipAdapter = std::find_if(catalog.begin(), catalog.end(), [](const Workload& workload) {
                    return workload.name == "SD 1.5 IP-Adapter";
                });
                QVERIFY(ipAdapter != catalog.end());
                QVERIFY(program_store().workload_complete(*ipAdapter));
            }
            verifyServiceUp(window);
        }
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(port), 15000);
    }

    // Two windows open while the move's window is killed: one of them ends it,
    // once, and both go on with the folder on record.
    void twoWindowsEndItOnce()
    {
        const MoveFolders folders("two-windows", false, port);
        UIWorkload window;
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(firstStatusTold(window), 10000);
        TestSupport::ChildProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(OTHER_WINDOW, {"stay", "-"});
        QByteArray otherSaid;
        QTRY_VERIFY_WITH_TIMEOUT((otherSaid += other.readAllStandardOutput()).contains("line: "), 30000);

        const QString killed = killWhen(OTHER_WINDOW, {"move", folders.newRoot}, [&](const SystemCall& call) {
            return folders.reached(Moment::AfterFiles, call);
        });
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        const QString told = QString(undoneText).arg(folders.oldRoot);
        const QByteArray otherTold = "line: " + told.toUtf8() + "\n";
        bool windowTold = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] { windowTold = windowTold || messageLine(window) == told; });
        watch.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!MoveRecord::exists(), 15000);
        verifyServiceUp(window);
        QTRY_VERIFY_WITH_TIMEOUT(windowTold || (otherSaid += other.readAllStandardOutput()).contains(otherTold),
                                 5000);
        otherSaid += other.readAllStandardOutput();
        QVERIFY2(windowTold != otherSaid.contains(otherTold), otherSaid.constData());
        folders.verifyEndedIn(folders.oldRoot, folders.newRoot);
        QCOMPARE(settingsModelsRoot(), folders.oldRoot);
        other.write("\n");
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    }

    // An undo that cannot be made (the old folder's disk turned read-only)
    // keeps the record and every file, leaves the service stopped and says
    // what is where; the next window tries again.
    void endThatCannotBeMadeKeepsTheRecord()
    {
        const QString base = TestSupport::Sandbox::current().root() + "/cannot-end";
        TestSupport::TmpfsMount oldDisk(base + "/models");
        if (!oldDisk.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const MoveFolders folders("cannot-end", false, port, true);
        const QString killed = killWhen(OTHER_WINDOW, {"move", folders.newRoot}, [&](const SystemCall& call) {
            return folders.reached(Moment::AfterFiles, call);
        });
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        QVERIFY(oldDisk.makeReadOnly());
        // Every file whole in one of the two folders.
        const auto verifyEveryFileWhole = [&folders] {
            QStringList found;
            for (const QString& root : {folders.oldRoot, folders.newRoot}) {
                for (const QString& file : entriesBelow(root, false)) {
                    QVERIFY2(!found.contains(file), qPrintable(file));
                    found << file;
                    QCOMPARE(TestSupport::readFile(root + "/" + file), folders.files.value(file));
                }
            }
            found.sort();
            QCOMPARE(found, folders.files.keys());
        };
        for (int window = 0; window < 2; ++window) {
            boxes.boxes.clear();
            UIWorkload next;
            next.show();
            QTRY_COMPARE(boxes.boxes.size(), 1);
            QCOMPARE(boxes.boxes.at(0).text,
                     QString("The last move of the models folder (from %1 to %2) was cut off and cannot be ended "
                             "now: The media is write protected. No file was deleted; the service stays stopped, "
                             "and the next Harbell window tries again.")
                         .arg(folders.oldRoot, folders.newRoot));
            QVERIFY(MoveRecord::exists());
            verifyEveryFileWhole();
            QVERIFY(!service_running("BramoQuelmo"));
            // Nothing is written into either folder meanwhile.
            next.on_start_service();
            QVERIFY(!service_running("BramoQuelmo"));
            QCOMPARE(messageLine(next),
                     QString("The last move of the models folder was cut off and has not been ended yet"));
        }
        boxes.boxes.clear();
    }

    // A record that cannot be read names nothing to end: it is told and
    // removed, and the files stay where they are.
    void unreadableRecordIsTold()
    {
        const MoveFolders folders("unreadable-record", false, port);
        TestSupport::writeFile(MoveRecord::path(), "{\"from\": ");
        {
            UIWorkload window;
            QVERIFY2(messageLine(window).startsWith(QString("The record of the last move of the models folder (%1) "
                                                            "cannot be read: ")
                                                        .arg(MoveRecord::path())),
                     qPrintable(messageLine(window)));
            QVERIFY(!MoveRecord::exists());
            QCOMPARE(entriesBelow(folders.oldRoot, false), folders.files.keys());
            QCOMPARE(settingsModelsRoot(), folders.oldRoot);
        }
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    }

    void endKilledItselfIsEnded_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("finished");
        QTest::newRow("undo") << Moment::AfterFiles << false;
        QTest::newRow("finish") << Moment::AllAcross << true;
    }

    // The window that ends a cut-off move is killed in its turn, half way: the
    // next one ends it all the same.
    void endKilledItselfIsEnded()
    {
        QFETCH(Moment, moment);
        QFETCH(bool, finished);
        const MoveFolders folders(QString("end-killed-%1").arg(QTest::currentDataTag()), false, port);
        const QString killed = killWhen(OTHER_WINDOW, {"move", folders.newRoot},
                                        [&](const SystemCall& call) { return folders.reached(moment, call); });
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        // The undo after one file went back; the finish with its record switched.
        const int across = filesIn(folders.newRoot);
        const QString killedEnd = killWhen(OTHER_WINDOW, {"open", "-"}, [&](const SystemCall& call) {
            return finished ? folders.reached(Moment::RecordSwitched, call) : filesIn(folders.newRoot) < across;
        });
        QVERIFY2(killedEnd.isEmpty(), qPrintable(killedEnd));
        QVERIFY(MoveRecord::exists());
        const QString end = finished ? folders.newRoot + "/" : folders.oldRoot;
        {
            UIWorkload window;
            window.show();
            QCOMPARE(messageLine(window), QString(finished ? finishedText : undoneText).arg(end));
            folders.verifyEndedIn(finished ? folders.newRoot : folders.oldRoot,
                                  finished ? folders.oldRoot : folders.newRoot);
            QCOMPARE(settingsModelsRoot(), end);
            verifyServiceUp(window);
        }
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    }
};

HARBELL_WINDOW_TEST_MAIN(CutOffMoveTest)

#include "cut_off_move_test.moc"
