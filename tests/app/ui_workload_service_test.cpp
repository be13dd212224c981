// The window's requests to the service and its Start and Stop buttons, against
// the real stand-in service.
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/app_test_main.h"
#include "tests/support/sandbox.h"

#include <QLabel>
#include <QTcpServer>
#include <QtTest>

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

void registerStandIn(bool registered)
{
    auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
    if (registered)
        services->setValue("BramoQuelmo/ImagePath", QStringLiteral(STAND_IN_SERVICE));
    else
        services->remove("BramoQuelmo");
    services->sync();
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
        const QString root = TestSupport::Sandbox::current().root() + "/models";
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        settings->setValue("models-root-path", root);
        settings->sync();
        TestSupport::writeFile(root + "/config.json",
                               QString(R"({"server": {"listen-port": %1}})").arg(port).toUtf8());
    }

    void cleanupTestCase()
    {
        registerStandIn(true);
        auto service = Platform::ServiceManager::open()->openService("BramoQuelmo");
        if (service)
            service->stop();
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
        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Service started"));
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), 2, 10000);

        window.on_start_service();
        QCOMPARE(messageLine(window), QString("Error starting service"));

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
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadServiceTest)

#include "ui_workload_service_test.moc"
