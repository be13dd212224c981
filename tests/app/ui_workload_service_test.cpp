// The window's requests to the service and its Start and Stop buttons, against
// the real stand-in service.
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "tests/app/folder_picker_answer.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <nlohmann/json.hpp>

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
        // service; with none registered that try is spent here.
        registerStandIn(false);
        UIWorkload window;
        QTRY_COMPARE(statusText(window), QString("No response"));
    }

    void init() { writeConfig(port); }

    void cleanup()
    {
        stopService();
        QTRY_VERIFY(!listening(port));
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
        QCOMPARE(messageLine(window), QString("Error starting service"));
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

        window.on_start_service();
        QCOMPARE(messageLine(window), QString("An instance of the service is already running."));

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
        auto* field = window.findChild<QLineEdit*>("edPort");
        field->selectAll();
        QTest::keyClicks(field, QString::number(moved));
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
        QVERIFY(listening(moved));
        QVERIFY(!listening(port));
        QVERIFY2(!messageLine(window).startsWith("http"), qPrintable(messageLine(window)));
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        QCOMPARE(written.at("server").at("listen-port").get<int>(), moved);
        // Requests follow the service to its new port.
        window.server_free_resources();
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), QString("OK"), 5000);
        stopService();
        QTRY_VERIFY(!listening(moved));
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
        bool running = false;
        {
            UIWorkload window;
            window.on_start_service();
            QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
            boxes.boxes.clear();
            answerFolderPicker(target);
            window.on_move_models_folder();
            box = boxes.boxes.value(0);
            QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);
            running = listening(port);
        }
        QCOMPARE(box.text, QString("Error Moving Folder: Access is denied.\r\n"));
        QVERIFY2(!box.behind.contains("QProgressDialog"), qPrintable(box.behind.join(' ')));
        for (const QString& kind : kinds)
            QVERIFY2(QFileInfo(modelsRoot() + "/" + kind).isDir(), qPrintable(kind));
        QVERIFY(running);
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        QCOMPARE(settings->value("models-root-path").toString(), modelsRoot());
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadServiceTest)

#include "ui_workload_service_test.moc"
