// The main window on a screen with a window manager: it opens centred each time,
// and its size is its layout's, whatever the window manager or a message asks.
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "styles/style_factory.h"
#include "tests/app/first_status.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/sandbox.h"
#include "tests/support/x_server.h"

#include <QScreen>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void setUpService()
{
    auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
    service->setValue("models-root-path", modelsRoot());
    service->sync();
    QDir().mkpath(modelsRoot());
    TestSupport::writeFile(modelsRoot() + "/config.json", serverConfig(closedPort()));
}

// A connection of its own, as a pager or another program has it.
class XClient
{
public:
    XClient() : connection(xcb_connect(nullptr, nullptr)) {}
    ~XClient() { xcb_disconnect(connection); }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

    // What the window manager lets the user do with the window.
    QList<xcb_atom_t> allowedActions(xcb_window_t window)
    {
        QList<xcb_atom_t> actions;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 64),
            nullptr);
        if (reply) {
            const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                actions.append(values[i]);
        }
        std::free(reply);
        return actions;
    }

    // Maximise as a pager asks the window manager to.
    void requestMaximised(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = 1;
        message.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[3] = 2;
        xcb_send_event(connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }

    void requestSize(xcb_window_t window, const QSize& size)
    {
        const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection);
    }

    QSize size(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const QSize value = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        return value;
    }

private:
    xcb_connection_t* connection;
};

} // namespace

class MainWindowPlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void opensCentredEveryTime()
    {
        setUpService();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

        for (int start = 0; start < 6; ++start) {
            UIWorkload window;
            window.show();
            const QSize opening = window.size();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_VERIFY(firstStatusTold(window));
            // Long enough for the window manager's late reports.
            QTest::qWait(500);
            const QPoint centred((screen.width() - opening.width()) / 2,
                                 (screen.height() - opening.height()) / 2);
            const QPoint actual = TestSupport::XServer::windowPosition(window.winId());
            QVERIFY2((actual - centred).manhattanLength() <= 40,
                     qPrintable(QStringLiteral("start %1 at %2,%3").arg(start).arg(actual.x()).arg(actual.y())));
        }
    }

    // Not resizable from its edges and without a maximise button: the window
    // manager offers neither, and neither it nor a message changes the size.
    void keepsItsLayoutsSize()
    {
        setUpService();
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize laidOut = window.size();
        QCOMPARE(window.minimumSize(), laidOut);
        QCOMPARE(window.maximumSize(), laidOut);
        // The first message: the status request's "Connection refused".
        QTRY_VERIFY(firstStatusTold(window));

        XClient x;
        const xcb_window_t id = xcb_window_t(window.winId());
        QTRY_VERIFY(!x.allowedActions(id).isEmpty());
        const QList<xcb_atom_t> actions = x.allowedActions(id);
        for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT"})
            QVERIFY2(!actions.contains(x.atom(action)), action);

        x.requestMaximised(id);
        x.requestSize(id, QSize(1100, 800));
        window.show_error("Error writing " + modelsRoot() + "/" + QString(190, 'p') + "/config.json: "
                          "No space left on device");
        QTest::qWait(500);
        QCOMPARE(window.size(), laidOut);
        QCOMPARE(x.size(id), laidOut);
    }

    // As the program opens it: at the largest scale up to the one asked for at
    // which its layout fits the screen, and inside the screen. Rows of other
    // screens than the test's are skipped.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        struct Case
        {
            QSize screen;
            double asked;
            double expected;
        };
        // At 2 on 1366x768 the screen's own bound makes it 1.5 first.
        const Case cases[] = {{{1366, 768}, 1, 1},    {{1366, 768}, 1.5, 1.25}, {{1366, 768}, 2, 1.25},
                              {{1920, 1080}, 1, 1},   {{1920, 1080}, 1.5, 1.5}, {{1920, 1080}, 2, 2}};
        for (const char* language : {"en", "ru"}) {
            for (const Case& each : cases)
                QTest::addRow("%dx%d at %g, %s", each.screen.width(), each.screen.height(), each.asked, language)
                    << each.screen << each.asked << each.expected;
        }
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, asked);
        QFETCH(double, expected);
        QScreen* shown = QGuiApplication::primaryScreen();
        if (shown->size() != screen)
            QSKIP("another screen size");
        const QString language = QString::fromLatin1(QTest::currentDataTag()).right(2);
        auto* app = BramoApplication::instance();
        app->switchLanguage(language);
        const auto restore = qScopeGuard([app] {
            app->switchLanguage("en");
            Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), 1);
        });
        Bramo::Style::applyStyle(Bramo::Style::createStyle("ModernDarkShadow"), asked);
        setUpService();

        UIWorkload window;
        Bramo::Style::fitScaleToWindow(&window);
        QCOMPARE(Bramo::Style::currentScale(), expected);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(firstStatusTold(window));
        QTest::qWait(500);
        const QRect available = shown->availableGeometry();
        const QRect frame(TestSupport::XServer::windowPosition(window.winId()), window.size());
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width())
                                .arg(frame.height())));
    }
};

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    // HARBELL_TEST_SCREEN=<width>x<height> for a screen of another size.
    const QStringList size = qEnvironmentVariable("HARBELL_TEST_SCREEN", "1280x1024").split('x');
    TestSupport::XServer server;
    if (size.size() != 2 || !server.start(true, QSize(size[0].toInt(), size[1].toInt()))) {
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
