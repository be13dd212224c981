// The window's requests to the service and its Start and Stop buttons, against
// the real stand-in service.
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/service_control.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "styles/extended_palette.h"
#include "tests/app/first_status.h"
#include "tests/app/folder_picker_answer.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/support/child_process.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeView>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>

namespace {

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString messageLine(UIWorkload& window)
{
    return window.findChild<QLabel*>("labProgress")->text();
}

bool messageIsRed(UIWorkload& window)
{
    return window.findChild<QLabel*>("labProgress")->palette().color(QPalette::WindowText)
           == Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red);
}

QString statusText(UIWorkload& window)
{
    return window.findChild<QLabel*>("labStatusText")->text();
}

void registerService(const QString& command)
{
    auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
    if (!command.isEmpty())
        services->setValue("BramoQuelmo/ImagePath", command);
    else
        services->remove("BramoQuelmo");
    services->sync();
}

void registerStandIn(bool registered)
{
    registerService(registered ? QStringLiteral(STAND_IN_SERVICE) : QString());
}

void stopService()
{
    auto service = Platform::ServiceManager::open()->openService("BramoQuelmo");
    if (service)
        service->stop();
}

bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(2000);
}

// The machine settings' models folder, and where config.json lies: outside it,
// so that the folder holds only what a test puts there.
QString configPath()
{
    return TestSupport::Sandbox::current().root() + "/service/config.json";
}

void writeConfig(int port)
{
    TestSupport::writeFile(configPath(), QString(R"({"server": {"listen-port": %1}})").arg(port).toUtf8());
}

int writtenPort()
{
    const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
    return written.at("server").at("listen-port").get<int>();
}

// Types `port` into the settings page and presses "Apply Settings".
void applyPort(UIWorkload& window, int port)
{
    auto* field = window.findChild<QLineEdit*>("edPort");
    field->selectAll();
    QTest::keyClicks(field, QString::number(port));
    QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
}

// A wait on the window's thread held it for the whole wait (10 s); a busy test
// machine may hold any thread for a moment.
constexpr qint64 longestStall = 2000;

// The longest time the thread that owns it went without a tick of a 10 ms timer:
// how long the window could not be used.
class StallMeter
{
public:
    StallMeter()
    {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            longest = std::max(longest, clock.restart());
        });
        timer.start(10);
    }
    qint64 longestGap() const { return std::max(longest, clock.elapsed()); }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 longest = 0;
};

// Services started from here on take `ms` to end after SIGTERM, as one
// unloading its models does; 0 gives the usual prompt end.
void setStopDelay(int ms)
{
    if (ms > 0)
        qputenv("BRAMO_QUELMO_STOP_DELAY_MS", QByteArray::number(ms));
    else
        qunsetenv("BRAMO_QUELMO_STOP_DELAY_MS");
}

// Shows `window` (made with the stand-in registered) with the service it started,
// then applies port `moved` while the old service takes 1.5 s to end.
void restartSlowly(UIWorkload& window, int moved)
{
    setStopDelay(1500);
    window.show();
    window.on_start_service();
    QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
    setStopDelay(0);
    applyPort(window, moved);
    QCOMPARE(statusText(window), QString("Restarting..."));
}

// A model file in the models folder and an empty folder `name` to move it to.
QString prepareMove(const QString& name)
{
    const QString target = TestSupport::Sandbox::current().root() + "/" + name;
    QDir().mkpath(target);
    TestSupport::writeFile(modelsRoot() + "/vae/ae.safetensors", "vae");
    return target;
}

// Writes `path` until its disk has no room left.
void fillDisk(const QString& path)
{
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) > 0) {
    }
}

qint64 servicePid()
{
    return TestSupport::readFile(Platform::servicePidFile("BramoQuelmo")).trimmed().toLongLong();
}

// After a move: the models folder back where the other tests expect it.
void restoreModelsFolder()
{
    auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
    settings->setValue("models-root-path", modelsRoot());
    settings->sync();
    program_store().root = modelsRoot().toStdString();
}

// A second window, in a process of its own, does what `args` say and closes.
void runOtherWindow(const QStringList& args)
{
    TestSupport::ChildProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(OTHER_WINDOW, args);
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(other.exitCode(), 0);
}

// A second window, in a process of its own, moves the models folder (at least
// three files) to `target` and stops after two files until go().
class PausedMove
{
public:
    explicit PausedMove(const QString& target)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(OTHER_WINDOW, {"move-pausing", target});
    }
    // What it said on standard output so far.
    QByteArray said()
    {
        told += process.readAllStandardOutput();
        return told;
    }
    bool paused() { return said().contains("paused\n"); }
    void go() { process.write("go\n"); }
    // Once it has closed: true when it ended well.
    bool ended()
    {
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    }

private:
    TestSupport::ChildProcess process;
    QByteArray told;
};


void activate(UIWorkload& window)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activation);
}

} // namespace

class UIWorkloadServiceTest : public QObject
{
    Q_OBJECT

    MessageBoxCatcher boxes;

    int port = 0;

private slots:
    void initTestCase()
    {
        port = freePort();
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        settings->setValue("models-root-path", modelsRoot());
        settings->setValue("config", configPath());
        settings->sync();
        QDir().mkpath(modelsRoot());
        writeConfig(port);
        // The first failed status request of the process tries to start the
        // service; with none registered that try is spent here. The status and
        // the failed request come first, so the start's own message is the last.
        registerStandIn(false);
        UIWorkload window;
        QTRY_COMPARE(statusText(window), QString("No response"));
        QCOMPARE(messageLine(window), QString("Error starting service: The service is not installed"));
    }

    void init() { writeConfig(port); }

    void cleanup()
    {
        setStopDelay(0);
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(port), 15000);
    }

    void cleanupTestCase()
    {
        registerStandIn(true);
        stopService();
        registerStandIn(false);
    }

    void withoutARegisteredService()
    {
        registerStandIn(false);
        UIWorkload window;
        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Error starting service: The service is not installed"));
        window.on_stop_service();
        QCOMPARE(messageLine(window), QString("Error stoping service"));
    }

    void startRequestsAndStop()
    {
        registerStandIn(true);
        UIWorkload window;
        QTRY_COMPARE(statusText(window), QString("No response"));
        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Service started"));
        // Followed while it comes up: no failure is told, the status turns on its own.
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY2(!messageLine(window).startsWith("http"), qPrintable(messageLine(window)));

        // Nothing is started; the reason follows in the window's language.
        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Error starting service: The service is already running"));
        QVERIFY(messageIsRed(window));
        auto* languages = window.findChild<QComboBox*>("cbLang");
        languages->setCurrentIndex(1);
        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Error starting service: Служба уже запущена"));
        QVERIFY(messageIsRed(window));
        languages->setCurrentIndex(0);

        window.server_free_resources();
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("OK"), 5000);

        window.on_stop_service();
        QCOMPARE(messageLine(window), QString("Service stopped"));
        QCOMPARE(window.serverStatus(), 1);
        // Once the service has ended, stopping it again fails.
        QTRY_VERIFY_WITH_TIMEOUT((window.on_stop_service(), messageLine(window) == "Error stoping service"), 5000);
        window.check_server_status();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 3, 5000);
        QVERIFY(messageLine(window).startsWith(QString("http://127.0.0.1:%1/: ").arg(port)));
    }

    // Where the service's files cannot be written, the start says why, and no
    // empty log is left to be read as the service's last words.
    void startOnADiskThatCannotTakeItsFiles_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << true << "The disk is full";
        QTest::newRow("read-only") << false << "The disk is read-only";
    }
    void startOnADiskThatCannotTakeItsFiles()
    {
        QFETCH(bool, full);
        QFETCH(QString, reason);
        const QString folder = QFileInfo(Platform::servicePidFile("BramoQuelmo")).path();
        TestSupport::TmpfsMount small(folder, 64 * 1024);
        if (!small.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // A tmpfs comes open to all; the service's folder is the user's alone.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (full)
            fillDisk(folder + "/filler");
        else
            QVERIFY(small.makeReadOnly());
        registerStandIn(true);
        UIWorkload window;
        window.on_start_service();
        QCOMPARE(messageLine(window), "Error starting service: " + reason);
        QVERIFY(messageIsRed(window));
        QVERIFY(!QFile::exists(Platform::serviceLogFile("BramoQuelmo")));
        QTRY_VERIFY_WITH_TIMEOUT(!service_running("BramoQuelmo"), 5000);
    }

    void silenceOutlastingTheFollowIsTold()
    {
        // A service that runs but never listens.
        registerService(QStandardPaths::findExecutable("sleep") + " 60");
        UIWorkload window;
        QTRY_COMPARE(statusText(window), QString("No response"));
        window.on_start_service();
        QTest::qWait(1000);
        QCOMPARE(messageLine(window), QString("Service started"));
        QCOMPARE(statusText(window), QString("Checking..."));
        QTRY_COMPARE_WITH_TIMEOUT(statusText(window), QString("No response"), 20000);
        QVERIFY(messageLine(window).startsWith(QString("http://127.0.0.1:%1/: ").arg(port)));
    }

    void newPortRestartsTheService()
    {
        registerStandIn(true);
        UIWorkload window;
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        const int moved = freePort();
        applyPort(window, moved);
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY(listening(moved));
        QVERIFY(!listening(port));
        QVERIFY2(!messageLine(window).startsWith("http"), qPrintable(messageLine(window)));
        QCOMPARE(writtenPort(), moved);
        // Requests follow the service to its new port.
        window.server_free_resources();
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("OK"), 5000);
        stopService();
        QTRY_VERIFY(!listening(moved));
    }

    // A service that takes longer than the time allowed to end: the window stays
    // usable all along, tells it, and starts the service once the old one ended.
    void slowStopDuringApply()
    {
        registerStandIn(true);
        setStopDelay(12000);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        const int moved = freePort();
        StallMeter meter;
        QElapsedTimer clock;
        clock.start();
        applyPort(window, moved);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(statusText(window), QString("Restarting..."));
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("The service did not stop within 10 s"), 11000);
        QVERIFY(clock.elapsed() >= 10000);
        QCOMPARE(statusText(window), QString("Restarting..."));
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY(clock.elapsed() >= 12000);
        QVERIFY2(meter.longestGap() < longestStall, qPrintable(QString::number(meter.longestGap())));
        QVERIFY(listening(moved));
        QVERIFY(!listening(port));
        QCOMPARE(writtenPort(), moved);
        setStopDelay(0);
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    // On a full disk config.json keeps its bytes, the reason is told, and the
    // service stays where it listens; once there is room, Apply moves it.
    void fullDiskKeepsTheFile()
    {
        const QString disk = QFileInfo(configPath()).path();
        const TestSupport::TmpfsMount small(disk, 64 * 1024);
        if (!small.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        writeConfig(port);
        const QByteArray before = TestSupport::readFile(configPath());
        fillDisk(disk + "/filler");
        registerStandIn(true);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        const int moved = freePort();
        applyPort(window, moved);
        QCOMPARE(messageLine(window), "Error writing " + configPath() + ": No space left on device");
        QCOMPARE(TestSupport::readFile(configPath()), before);
        QTest::qWait(500);
        QCOMPARE(window.serverStatus(), 2);
        QVERIFY(listening(port));

        QVERIFY(QFile::remove(disk + "/filler"));
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(listening(moved), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QCOMPARE(writtenPort(), moved);
        QVERIFY(!listening(port));
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    // A window closed while its restart waits still leaves the service running.
    void closedWhileRestarting()
    {
        registerStandIn(true);
        setStopDelay(1500);
        const int moved = freePort();
        {
            UIWorkload window;
            window.show();
            window.on_start_service();
            QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
            applyPort(window, moved);
            QCOMPARE(statusText(window), QString("Restarting..."));
        }
        QTRY_VERIFY_WITH_TIMEOUT(listening(moved), 5000);
        QCOMPARE(writtenPort(), moved);
        setStopDelay(0);
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    // Stop pressed while a restart waits ends the restart; Start pressed then
    // leaves it to the restart, which starts the service once the old one ended.
    void pressedWhileRestarting_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("runsAfterwards");
        QTest::newRow("Stop") << "btnStop" << false;
        QTest::newRow("Start") << "btnStart" << true;
    }
    void pressedWhileRestarting()
    {
        QFETCH(QString, button);
        QFETCH(bool, runsAfterwards);
        registerStandIn(true);
        UIWorkload window;
        const int moved = freePort();
        restartSlowly(window, moved);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
        // The old service ends after 1.5 s.
        QTest::qWait(3000);
        QCOMPARE(listening(moved), runsAfterwards);
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), runsAfterwards ? 2 : 1, 5000);
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    // A language switch while a restart waits keeps telling the restart.
    void languageSwitchWhileRestarting()
    {
        registerStandIn(true);
        UIWorkload window;
        const int moved = freePort();
        restartSlowly(window, moved);
        if (QTest::currentTestFailed())
            return;
        auto* languages = window.findChild<QComboBox*>("cbLang");
        languages->setCurrentIndex(1);
        QCOMPARE(statusText(window), QString("Перезапуск..."));
        languages->setCurrentIndex(0);
        QCOMPARE(statusText(window), QString("Restarting..."));
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY(listening(moved));
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    // The status is asked again while the window is shown.
    void killedServiceIsSeen()
    {
        registerStandIn(true);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        // Past its start: a service that ends at once is told as one that failed to start.
        QTest::qWait(1500);
        QVERIFY(::kill(pid_t(servicePid()), SIGKILL) == 0);
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(statusText(window), QString("No response"), 8000);
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(messageLine(window).startsWith(QString("http://127.0.0.1:%1/: ").arg(port)));
        // Back by another hand: the window sees that too.
        auto service = Platform::ServiceManager::open()->openService("BramoQuelmo");
        QVERIFY(service->start());
        QTRY_COMPARE_WITH_TIMEOUT(statusText(window), QString("Running"), 8000);
    }

    // A service that takes its time to end after Stop still answers on its way
    // out: the window reads "Stopped" from the Stop on, through the status
    // requests it answers and after it has ended.
    void slowStopReadsStopped()
    {
        registerStandIn(true);
        setStopDelay(4000);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QTest::mouseClick(window.findChild<QPushButton*>("btnStop"), Qt::LeftButton);
        QCOMPARE(statusText(window), QString("Stopped"));
        QStringList shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (shown.value(shown.size() - 1) != statusText(window))
                shown << statusText(window);
        });
        watch.start(10);
        const QString log = Platform::serviceLogFile("BramoQuelmo");
        const auto afterStop = [&log] {
            const QByteArray said = TestSupport::readFile(log);
            const int stopping = said.indexOf("stopping on");
            return stopping < 0 ? QByteArray() : said.mid(stopping);
        };
        // A status request that the stopping service answered.
        QTRY_VERIFY_WITH_TIMEOUT(afterStop().contains("GET / -> 200"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(!service_running("BramoQuelmo"), 8000);
        // One status request after its end, and then some.
        QTest::qWait(4000);
        QCOMPARE(shown, QStringList{"Stopped"});
        QVERIFY2(!messageLine(window).startsWith("http"), qPrintable(messageLine(window)));
    }

    // Another program's service on the port (one started by hand, not the
    // registered one): this window's own cannot listen, says why, and the window
    // neither claims the other one as its service nor sends it what is meant
    // for its own.
    void portTakenByAnotherService()
    {
        QProcess other;
        other.setProgram(STAND_IN_SERVICE);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(port), 5000);
        QByteArray said;
        registerStandIn(true);
        const QString base = QString("http://127.0.0.1:%1/").arg(port);
        {
            UIWorkload window;
            window.show();
            window.on_start_service();
            const QString reason = QString("The service ended: bramo-quelmo: cannot listen on 127.0.0.1:%1: "
                                           "Address already in use").arg(port);
            QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), reason, 5000);
            QCOMPARE(statusText(window), QString("Stopped"));
            QTest::qWait(4000);
            QCOMPARE(statusText(window), QString("Stopped"));

            QTest::mouseClick(window.findChild<QPushButton*>("btnFree"), Qt::LeftButton);
            QCOMPARE(messageLine(window), base + "bramo/v1/free-resources: The service is not running");
            QVERIFY(messageIsRed(window));
            window.server_reload();
            QCOMPARE(messageLine(window), base + "bramo/v1/reload: The service is not running");
            // The status request is the only one that reaches the other program.
            const int asked = (said += other.readAll()).count("GET / -> 200");
            window.check_server_status();
            QTRY_VERIFY_WITH_TIMEOUT((said += other.readAll()).count("GET / -> 200") > asked, 5000);
            QVERIFY2(!said.contains("/bramo/v1/"), said.constData());
        }
        {
            UIWorkload window;
            const QString refused = base + QString(": The service is not running; another program answers on "
                                                   "port %1").arg(port);
            QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), refused, 5000);
            QCOMPARE(statusText(window), QString("No response"));
        }
        other.terminate();
        QVERIFY(other.waitForFinished(5000));
    }

    // The move waits for the service as a restart does, starts it afterwards and
    // asks it to reload.
    void moveWaitsForTheService()
    {
        const QString target = prepareMove("slow-move");
        registerStandIn(true);
        setStopDelay(2000);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        StallMeter meter;
        answerFolderPicker(target);
        window.on_move_models_folder();
        QCOMPARE(statusText(window), QString("Restarting..."));
        QVERIFY(QFile::exists(modelsRoot() + "/vae/ae.safetensors"));
        // Neither Escape nor its close button ends the dialog, which keeps the
        // window from use until the files are in place.
        auto* dialog = window.findChild<QProgressDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target + "/vae/ae.safetensors"), 5000);
        QTRY_VERIFY(!window.findChild<QProgressDialog*>());
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        const QString log = Platform::serviceLogFile("BramoQuelmo");
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::readFile(log).contains("GET /bramo/v1/reload -> 200"), 10000);
        QVERIFY2(meter.longestGap() < longestStall, qPrintable(QString::number(meter.longestGap())));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
        restoreModelsFolder();
    }

    // A move whose service start fails still asks the service to reload: one
    // that runs all the same (here one started by hand, not the registered
    // service) takes the new folder.
    void moveReloadsAfterAFailedStart()
    {
        const QString target = prepareMove("failed-start-move");
        const auto restore = qScopeGuard([] { restoreModelsFolder(); });
        registerStandIn(false);
        QProcess running;
        running.setProgram(STAND_IN_SERVICE);
        running.setProcessChannelMode(QProcess::MergedChannels);
        running.start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(port), 5000);
        QByteArray said;
        {
            UIWorkload window;
            answerFolderPicker(target);
            window.on_move_models_folder();
            QVERIFY(QFile::exists(target + "/vae/ae.safetensors"));
            QCOMPARE(messageLine(window), QString("Error starting service: The service is not installed"));
            QTRY_VERIFY_WITH_TIMEOUT((said += running.readAll()).contains("GET /bramo/v1/reload -> 200"), 5000);
        }
        running.terminate();
        QVERIFY(running.waitForFinished(5000));
    }

    // Another program edits config.json while the window is open; the user's
    // Apply keeps those edits, puts the user's change on top and asks the
    // service to reload, whose reply brings the other edits into the page.
    void applyKeepsEditsOfOthers()
    {
        registerStandIn(true);
        UIWorkload window;
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        nlohmann::json others = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        others["server"]["free-after"] = 7;
        others["server"]["threads"] = 8;
        others["note"] = "mine";
        TestSupport::writeFile(configPath(), QByteArray::fromStdString(others.dump()));
        const QString log = Platform::serviceLogFile("BramoQuelmo");
        const int reloads = TestSupport::readFile(log).count("GET /bramo/v1/reload -> 200");
        QTest::mouseClick(window.findChild<QCheckBox*>("ckOffload"), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        QCOMPARE(written.at("server").at("offload-to-cpu"), nlohmann::json(false));
        QCOMPARE(written.at("server").at("free-after"), nlohmann::json(7));
        QCOMPARE(written.at("server").at("threads"), nlohmann::json(8));
        QCOMPARE(written.at("note"), nlohmann::json("mine"));
        QCOMPARE(written.at("server").at("listen-port"), nlohmann::json(port));
        QTRY_COMPARE_WITH_TIMEOUT(TestSupport::readFile(log).count("GET /bramo/v1/reload -> 200"), reloads + 1, 5000);
        QVERIFY(window.findChild<QCheckBox*>("ckAfter")->isChecked());
        QCOMPARE(window.findChild<QLineEdit*>("edAfter")->text(), QString("7"));
    }

    // Another window moves the models folder while this one is open: this one
    // takes up the new folder when it is activated, before Delete Checked (which
    // then stops, for the user to look at the checks again) and when it closes,
    // and makes nothing in the old folder.
    void moveInAnotherWindowIsFollowed_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("activation") << "activation";
        QTest::newRow("Delete Checked") << "delete";
        QTest::newRow("close") << "close";
    }
    void moveInAnotherWindowIsFollowed()
    {
        QFETCH(QString, then);
        const auto restore = qScopeGuard([] { restoreModelsFolder(); });
        registerStandIn(false);
        const QString oldRoot = modelsRoot();
        QDir(oldRoot).removeRecursively();
        placeIpAdapterWorkload(oldRoot);
        const QString newRoot = TestSupport::Sandbox::current().root() + "/moved-" + then;
        QDir().mkpath(newRoot);
        const auto leftInOld = [&oldRoot] {
            return QDir(oldRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        {
            UIWorkload window;
            auto* model = window.findChild<QTreeView*>("tvWorkloads")->model();
            QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Ready"));
            model->setData(ipAdapterRow(model), Qt::Checked, Qt::CheckStateRole);
            runOtherWindow({"move", newRoot});
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(leftInOld(), QStringList());
            const QString told = "Another program moved the models folder to " + newRoot + "/";
            if (then == "activation") {
                activate(window);
                QCOMPARE(messageLine(window), told);
                QCOMPARE(ipAdapterRow(model, 1).data().toString(), QString("Ready"));
                QCOMPARE(window.findChild<QLineEdit*>("edModelsFolder")->text(), newRoot + "/");
            } else if (then == "delete") {
                QTest::mouseClick(window.findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
                QCOMPARE(messageLine(window), told);
                QVERIFY(QFile::exists(newRoot + "/ipa/ip-adapter_sd15.safetensors"));
                QCOMPARE(ipAdapterRow(model).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            }
            QCOMPARE(leftInOld(), QStringList());
        }
        QCOMPARE(leftInOld(), QStringList());
        // The close kept the workload that is complete in the new folder.
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        const auto models = written.value("models", nlohmann::json::array());
        QVERIFY2(std::any_of(models.begin(), models.end(),
                             [](const nlohmann::json& entry) { return entry.at("name") == "SD 1.5 IP-Adapter"; }),
                 written.dump().c_str());
    }

    // Another window applies a new port while this one is open. Activated, this
    // one asks the new port and keeps the user's own unapplied edits, the port
    // field's only when the user changed it. Not activated (shown behind the
    // other), its status request that fails at the old port reads the port
    // again, and the window goes on at the new one without "No response".
    void portOfAnotherWindowIsFollowed_data()
    {
        QTest::addColumn<bool>("activated");
        QTest::addColumn<bool>("userEditsPort");
        QTest::newRow("activated, port field untouched") << true << false;
        QTest::newRow("activated, port field edited") << true << true;
        QTest::newRow("not activated") << false << false;
    }
    void portOfAnotherWindowIsFollowed()
    {
        QFETCH(bool, activated);
        QFETCH(bool, userEditsPort);
        registerStandIn(true);
        const int usersPort = freePort();
        const int moved = freePort();
        {
            UIWorkload window;
            // Hidden, the window asks nothing by itself before its activation.
            if (!activated)
                window.show();
            window.on_start_service();
            QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
            QTest::mouseClick(window.findChild<QCheckBox*>("ckOffload"), Qt::LeftButton);
            auto* field = window.findChild<QLineEdit*>("edPort");
            if (userEditsPort) {
                field->selectAll();
                QTest::keyClicks(field, QString::number(usersPort));
            }
            runOtherWindow({"port", QString::number(moved)});
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(listening(moved), 5000);
            if (activated) {
                activate(window);
                QCOMPARE(messageLine(window), QString("Another program moved the service to port %1").arg(moved));
            }
            QTRY_COMPARE_WITH_TIMEOUT(field->text(), QString::number(userEditsPort ? usersPort : moved), 8000);
            QTRY_COMPARE_WITH_TIMEOUT(statusText(window), QString("Running"), 5000);
            QTest::mouseClick(window.findChild<QPushButton*>("btnFree"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("OK"), 5000);
        }
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        QCOMPARE(written.at("server").at("offload-to-cpu"), nlohmann::json(false));
        const int last = userEditsPort ? usersPort : moved;
        QCOMPARE(writtenPort(), last);
        QTRY_VERIFY_WITH_TIMEOUT(listening(last), 5000);
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(last), 15000);
    }

    // Another window's move is one step to this one: while its files move, this
    // window's Download, Delete, Start and Apply are refused, a window that
    // opens does not start the service, nothing is written into either folder,
    // and a close waits for the move; then the window takes up the new folder,
    // and its unapplied edit goes into the moved config.json.
    void anotherWindowsMoveIsOneStep()
    {
        registerStandIn(true);
        const QString oldRoot = modelsRoot();
        const QString newRoot = TestSupport::Sandbox::current().root() + "/moved-at-once";
        const auto restore = qScopeGuard([] {
            setServiceValues(configPath(), modelsRoot());
            program_store().root = modelsRoot().toStdString();
        });
        // config.json in the models folder, where it moves with the files.
        setServiceValues(QString(), oldRoot);
        QDir(oldRoot).removeRecursively();
        placeIpAdapterWorkload(oldRoot);
        TestSupport::writeFile(oldRoot + "/config.json", serverConfig(quint16(port)));
        QDir().mkpath(newRoot);
        const QStringList files = entriesBelow(oldRoot, false);
        auto window = std::make_unique<UIWorkload>();
        window->show();
        QTRY_VERIFY(firstStatusTold(*window));
        auto* model = window->findChild<QTreeView*>("tvWorkloads")->model();
        model->setData(ipAdapterRow(model), Qt::Checked, Qt::CheckStateRole);
        QTest::mouseClick(window->findChild<QCheckBox*>("ckOffload"), Qt::LeftButton);

        PausedMove move(newRoot);
        QTRY_VERIFY_WITH_TIMEOUT(move.paused(), 30000);
        const QString refused = "The models folder is being moved by another program";
        const auto bothFolders = [&] { return entriesBelow(oldRoot) + entriesBelow(newRoot); };
        const QStringList meanwhile = bothFolders();
        window->on_download_checked();
        QCOMPARE(messageLine(*window), refused);
        QVERIFY(!window->isBusy());
        window->on_delete_checked();
        QCOMPARE(messageLine(*window), refused);
        QVERIFY(!window->on_start_service());
        QCOMPARE(messageLine(*window), refused);
        QTest::mouseClick(window->findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        QCOMPARE(messageLine(*window), refused);
        activate(*window);
        QVERIFY(!window->findChild<QTreeView*>("tvWorkloads")->isEnabled());
        // A window that opens now tells what its first status request led to;
        // its close waits for the move.
        TestSupport::ChildProcess opened;
        opened.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        opened.start(OTHER_WINDOW, {"open", "-"});
        QByteArray told;
        QTRY_VERIFY_WITH_TIMEOUT((told += opened.readAllStandardOutput()).contains("line: "), 30000);
        QTRY_VERIFY(told.endsWith('\n'));
        QVERIFY2(told.contains("line: " + refused.toUtf8() + "\n"), told.constData());
        QVERIFY(!service_running("BramoQuelmo"));
        window->close();
        const bool closeWaited = window->isVisible();
        // A close that does not wait writes now, into a folder half moved.
        if (!closeWaited)
            window.reset();
        QCOMPARE(bothFolders(), meanwhile);

        move.go();
        QTRY_VERIFY_WITH_TIMEOUT(move.ended(), 30000);
        QVERIFY2(move.said().contains("status: Running\n"), move.said().constData());
        QTRY_COMPARE_WITH_TIMEOUT(opened.state(), QProcess::NotRunning, 30000);
        QVERIFY(closeWaited);
        QCOMPARE(entriesBelow(newRoot, false), files);
        QCOMPARE(entriesBelow(oldRoot), QStringList());
        // The window takes up the new folder by itself, and then closes.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
        QCOMPARE(window->findChild<QLineEdit*>("edModelsFolder")->text(), newRoot + "/");
        QVERIFY(window->findChild<QTreeView*>("tvWorkloads")->isEnabled());
        window.reset();
        QCOMPARE(entriesBelow(oldRoot), QStringList());
        const auto written = nlohmann::json::parse(TestSupport::readFile(newRoot + "/config.json").toStdString());
        QCOMPARE(written.at("server").at("offload-to-cpu"), nlohmann::json(false));
        QCOMPARE(written.at("server").at("listen-port"), nlohmann::json(port));
        QVERIFY(QFile::exists(newRoot + "/ipa/ip-adapter_sd15.safetensors"));
    }

    void anotherWindowsBoxHoldsNothing_data()
    {
        QTest::addColumn<bool>("moveFails");
        QTest::newRow("move refused") << false;
        QTest::newRow("move failed") << true;
    }

    // Another window's box about its move waits for its user; this window's
    // Start, Apply and Download go on meanwhile.
    void anotherWindowsBoxHoldsNothing()
    {
        QFETCH(bool, moveFails);
        const QString target = TestSupport::Sandbox::current().root() + "/held-" + QString::number(moveFails);
        std::unique_ptr<TestSupport::TmpfsMount> readOnly;
        if (moveFails) {
            // Folders cannot be made on a read-only file system.
            readOnly = std::make_unique<TestSupport::TmpfsMount>(target, 0, TestSupport::TmpfsMount::Access::ReadOnly);
            if (!readOnly->mounted())
                QSKIP("cannot mount a tmpfs here (needs root)");
            QDir().mkpath(modelsRoot() + "/vae");
        } else {
            TestSupport::writeFile(target + "/mine.txt", "mine");
        }
        registerStandIn(true);
        TestSupport::ChildProcess other;
        other.start(OTHER_WINDOW, {"move-held", target});
        // Its box goes, whatever this test finds.
        const auto release = qScopeGuard([&other] {
            other.write("\n");
            other.waitForFinished(30000);
        });
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += other.readAllStandardOutput()).contains("box open"), 30000);

        UIWorkload window;
        window.show();
        activate(window);
        const QString refused = "The models folder is being moved by another program";
        QVERIFY(window.findChild<QTreeView*>("tvWorkloads")->isEnabled());
        // The other window's own start may have come first.
        window.on_start_service();
        QVERIFY(messageLine(window) != refused);
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        QVERIFY(messageLine(window) != refused);
        window.on_download_checked();
        QVERIFY2(messageLine(window) != refused, qPrintable(messageLine(window)));

        other.write("\n");
        QVERIFY(other.waitForFinished(30000));
        const QByteArray told = other.readAllStandardError();
        QVERIFY2(told.contains(moveFails ? "box: Error Moving Folder: The media is write protected."
                                         : "box: Directory \"" + target.toUtf8() + "\" is not empty"),
                 told.constData());
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    }

    void thisWindowsBoxHoldsNothing_data()
    {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("Download") << false;
        QTest::newRow("Delete") << true;
    }

    // While this window's box says that its models folder is missing, another
    // window moves the folder; nothing downloads or deletes here meanwhile.
    void thisWindowsBoxHoldsNothing()
    {
        QFETCH(bool, deletion);
        const QString gone = TestSupport::Sandbox::current().root() + "/gone-" + QString::number(deletion);
        const QString target = TestSupport::Sandbox::current().root() + "/moved-while-told-" + QString::number(deletion);
        QDir().mkpath(target);
        const auto restore = qScopeGuard([this] {
            boxes.hold = nullptr;
            boxes.boxes.clear();
            restoreModelsFolder();
        });
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        settings->setValue("models-root-path", gone);
        settings->sync();
        program_store().root = gone.toStdString();
        boxes.boxes.clear();
        UIWorkload window;
        QTRY_COMPARE(boxes.boxes.size(), 1);

        TestSupport::ChildProcess other;
        boxes.hold = [&other, &target] {
            if (other.state() == QProcess::NotRunning && other.program().isEmpty())
                other.start(OTHER_WINDOW, {"move", target});
            return other.state() != QProcess::NotRunning;
        };
        if (deletion)
            window.on_delete_checked();
        else
            window.on_download_checked();
        QCOMPARE(boxes.boxes.size(), 2);
        QVERIFY(boxes.boxes.at(1).text.startsWith("The models folder " + gone + " is missing"));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        const QByteArray told = other.readAllStandardError();
        QVERIFY2(!told.contains("A download is running in another window"), told.constData());
        QVERIFY2(told.contains("box: No files were moved: " + gone.toUtf8() + " is missing"), told.constData());
    }

    // The moving window ends its move with the service started on the new
    // folder even when a program that takes no lock started the service on the
    // old one while the files moved.
    void moveRestartsAServiceStartedMeanwhile()
    {
        const QString target = prepareMove("started-meanwhile");
        for (const char* name : {"second", "third"})
            TestSupport::writeFile(modelsRoot() + "/vae/" + name + ".safetensors", "vae");
        const auto restore = qScopeGuard([] { restoreModelsFolder(); });
        registerStandIn(true);
        PausedMove move(target);
        QTRY_VERIFY_WITH_TIMEOUT(move.paused(), 30000);
        auto service = Platform::ServiceManager::open()->openService("BramoQuelmo");
        QVERIFY(service->start());
        const qint64 meanwhile = servicePid();
        QTRY_VERIFY_WITH_TIMEOUT(listening(port), 5000);
        move.go();
        QTRY_VERIFY_WITH_TIMEOUT(move.ended(), 30000);
        QVERIFY2(move.said().contains("status: Running\n"), move.said().constData());
        QVERIFY(servicePid() != meanwhile);
        QVERIFY(listening(port));
        const QString log = Platform::serviceLogFile("BramoQuelmo");
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::readFile(log).contains("GET /bramo/v1/reload -> 200"), 10000);
    }

    // Another program writes the port in a form that cannot be read, or a number
    // that is no port: the window does not take the reader's default for it,
    // goes on asking where the service listens, says so once, and its next
    // write puts its own port back.
    void unreadablePortIsNotFollowed_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("not a number") << "\"43111\"";
        QTest::newRow("above the highest") << "70000";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
    }
    void unreadablePortIsNotFollowed()
    {
        QFETCH(QString, written);
        registerStandIn(true);
        UIWorkload window;
        window.show();
        window.on_start_service();
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        TestSupport::writeFile(configPath(), QString(R"({"server": {"listen-port": %1}})").arg(written).toUtf8());
        activate(window);
        QCOMPARE(messageLine(window), QString("The service's port in %1 cannot be used; requests stay on port %2")
                                          .arg(configPath())
                                          .arg(port));
        QVERIFY(messageIsRed(window));
        QCOMPARE(window.findChild<QLineEdit*>("edPort")->text(), QString::number(port));
        window.show_info("next");
        activate(window);
        QCOMPARE(messageLine(window), QString("next"));
        QTest::mouseClick(window.findChild<QPushButton*>("btnFree"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("OK"), 5000);

        QTest::mouseClick(window.findChild<QCheckBox*>("ckOffload"), Qt::LeftButton);
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        QCOMPARE(writtenPort(), port);
        QCOMPARE(statusText(window), QString("Running"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
    }

    // A move asked for while a restart waits: the restart does not start the
    // service under the move, which goes on once the old service has ended.
    void moveDuringRestart()
    {
        const QString target = prepareMove("restart-move");
        registerStandIn(true);
        UIWorkload window;
        const int moved = freePort();
        restartSlowly(window, moved);
        if (QTest::currentTestFailed())
            return;
        answerFolderPicker(target);
        window.on_move_models_folder();
        // Before the time allowed for the stop has run out.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(target + "/vae/ae.safetensors"), 8000);
        QVERIFY2(messageLine(window) != "The service did not stop within 10 s", qPrintable(messageLine(window)));
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY(listening(moved));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).text));
        restoreModelsFolder();
        stopService();
        QTRY_VERIFY_WITH_TIMEOUT(!listening(moved), 15000);
    }

    void failedMoveLosesNothing()
    {
        // Folders cannot be made on a read-only file system.
        const QString target = TestSupport::Sandbox::current().root() + "/read-only";
        const TestSupport::TmpfsMount readOnly(target, 0, TestSupport::TmpfsMount::Access::ReadOnly);
        if (!readOnly.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // Empty folders only: before, they were removed from the source unmade.
        const QStringList kinds{"diff", "unet", "vae"};
        for (const QString& kind : kinds)
            QDir().mkpath(modelsRoot() + "/" + kind);
        registerStandIn(true);
        MessageBoxCatcher::Box box;
        bool running = true;
        QString status;
        {
            UIWorkload window;
            window.on_start_service();
            QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
            boxes.boxes.clear();
            answerFolderPicker(target);
            window.on_move_models_folder();
            // The move begins once the service has ended.
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 10000);
            box = boxes.boxes.value(0);
            // Time for a start the window should not have made.
            QTest::qWait(1000);
            running = listening(port);
            status = statusText(window);
        }
        QCOMPARE(box.text, QString("Error Moving Folder: The media is write protected.\r\n"));
        // A failed move leaves the service stopped.
        QVERIFY(!running);
        QCOMPARE(status, QString("Stopped"));
        QVERIFY2(!box.behind.contains("QProgressDialog"), qPrintable(box.behind.join(' ')));
        for (const QString& kind : kinds)
            QVERIFY2(QFileInfo(modelsRoot() + "/" + kind).isDir(), qPrintable(kind));
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        QCOMPARE(settings->value("models-root-path").toString(), modelsRoot());
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadServiceTest)

#include "ui_workload_service_test.moc"
