// The main window's place on a screen with a window manager: it opens centred
// each time, also when it grows right after it was shown (the first status
// request fails and the message line takes its room).
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "platform/registry.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/sandbox.h"
#include "tests/support/x_server.h"

#include <QScreen>
#include <QtTest>

#include <cstdio>

class MainWindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void opensCentredEveryTime()
    {
        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        service->setValue("models-root-path", modelsRoot());
        service->sync();
        QDir().mkpath(modelsRoot());
        TestSupport::writeFile(modelsRoot() + "/config.json", serverConfig(closedPort()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

        for (int start = 0; start < 6; ++start) {
            UIWorkload window;
            const QSize opening = window.size();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(window.serverStatus(), 3);
            // Long enough for the window manager's late reports and the window's growth.
            QTest::qWait(500);
            const QPoint centred((screen.width() - opening.width()) / 2,
                                 (screen.height() - opening.height()) / 2);
            const QPoint actual = TestSupport::XServer::windowPosition(window.winId());
            QVERIFY2((actual - centred).manhattanLength() <= 40,
                     qPrintable(QStringLiteral("start %1 at %2,%3").arg(start).arg(actual.x()).arg(actual.y())));
        }
    }
};

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    TestSupport::XServer server;
    if (!server.start(true)) {
        std::puts("Xvfb or openbox is not available");
        return 77;
    }
    qputenv("BRAMO_LOG_RULES", "qt*=warning");
    registerProgramResources();
    BramoApplication app(argc, argv);
    MainWindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_placement_test.moc"
