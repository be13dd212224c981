// The main window on a screen with a window manager: it opens centred each time,
// and its size is its layout's, whatever the window manager or a message asks.
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "gui/bramo_message_box.h"
#include "gui/ui_scale.h"
#include "platform/registry.h"
#include "styles/style_factory.h"
#include "tests/app/first_status.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/sandbox.h"
#include "tests/support/x_server.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <algorithm>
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

    // Move it, as a pager or the user's window-manager key does.
    void requestPosition(xcb_window_t window, const QPoint& position)
    {
        const uint32_t values[] = {uint32_t(position.x()), uint32_t(position.y())};
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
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

// What Qt reads when it asks for a window's place while the window manager's
// frame still stands at the screen's corner: the window at 0,0. It comes with
// the first report of a message box's place, before the box is exposed, as
// openbox's reports do under load.
class CornerReport : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        const QWidget* box = QApplication::activeModalWidget();
        if (sent || !window || event->type() != QEvent::Move || !event->spontaneous() || window->isExposed()
            || !qobject_cast<const QMessageBox*>(box) || box->windowHandle() != window)
            return false;
        sent = true;
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
            window, QRect(QPoint(0, 0), window->size()));
        return false;
    }

    bool sent = false;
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

    // Once it is on the screen, a move by the window manager or another program
    // is the user's: the window stays where it was put, the first time too.
    void movedByOthersStays()
    {
        setUpService();
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(firstStatusTold(window));
        const xcb_window_t id = xcb_window_t(window.winId());
        const QPoint target = TestSupport::XServer::windowPosition(id) + QPoint(-120, 40);
        XClient x;
        x.requestPosition(id, target);
        QTRY_COMPARE(window.pos(), target);
        QTRY_COMPARE(TestSupport::XServer::windowPosition(id), target);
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

    // Without a compositor the shadow windows are hidden: closing a box over the
    // window must not count as closing the program's last window. Qt ends the
    // program for that only from its own event loop, so the test runs in it.
    void closingABoxKeepsTheProgram()
    {
        setUpService();
        UIWorkload window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy last(qApp, &QGuiApplication::lastWindowClosed);
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* box = qobject_cast<BramoMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            press.stop();
            QTest::mouseClick(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        int answer = 0;
        bool ranOn = false;
        QTimer::singleShot(0, [&] {
            press.start(20);
            BramoApplication::instance()->show_dialog("Error", "Error parsing config.json", QMessageBox::Ok,
                                                      QMessageBox::Critical, &answer);
            // A quit that the box's end asked for comes first.
            QTimer::singleShot(0, [&] {
                ranOn = true;
                QCoreApplication::quit();
            });
        });
        QApplication::exec();
        QCOMPARE(answer, int(QMessageBox::Ok));
        QVERIFY(ranOn);
        QCOMPARE(last.count(), 0);
        QVERIFY(window.isVisible());
    }

    // The window's own box (a plain message box, its disk gone) opens over the
    // window, even when the window manager first reports it in the corner.
    void boxOpensOverTheWindow()
    {
        setUpService();
        const QString gone = TestSupport::Sandbox::current().root() + "/unplugged/models";
        auto service = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        service->setValue("models-root-path", gone);
        service->sync();
        program_store().root = gone.toStdString();
        const auto restore = qScopeGuard([&service] {
            service->setValue("models-root-path", modelsRoot());
            service->sync();
            program_store().root = modelsRoot().toStdString();
        });
        CornerReport corner;
        qApp->installEventFilter(&corner);

        QRect box;
        QRect boxOnScreen;
        QElapsedTimer since;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || !shown->windowHandle()->isExposed())
                return;
            if (!since.isValid())
                since.start();
            box = shown->geometry();
            boxOnScreen = QRect(TestSupport::XServer::windowPosition(shown->winId()), shown->size());
            // Where the X server has it may follow a moment later.
            if (boxOnScreen != box && since.elapsed() < 5000)
                return;
            look.stop();
            shown->done(QMessageBox::Ok);
        });
        look.start(20);

        UIWorkload window;
        window.show();
        // The box shows from the window's first event loop run, in a loop of its own.
        QTRY_VERIFY(!box.isNull() && !look.isActive());
        qApp->removeEventFilter(&corner);
        QVERIFY(corner.sent);
        const QRect over(TestSupport::XServer::windowPosition(window.winId()), window.size());
        QVERIFY2(over.contains(boxOnScreen) && qAbs(boxOnScreen.center().x() - over.center().x()) <= 16,
                 qPrintable(QStringLiteral("box at %1,%2 over a window at %3,%4 %5x%6")
                                .arg(boxOnScreen.x()).arg(boxOnScreen.y()).arg(over.x()).arg(over.y())
                                .arg(over.width()).arg(over.height())));
        QCOMPARE(box, boxOnScreen);
    }

    // As the program opens it: at the largest scale up to the one asked for at
    // which its layout fits the screen, and inside the screen with its caption,
    // close button and message line. Qt's own scale factor (QT_SCALE_FACTOR or
    // QT_SCREEN_SCALE_FACTORS, the user's choice) stays; below it the program's
    // scale may go under 1, down to the design's size in the screen's pixels.
    // Rows of other screens than the test's are skipped.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        struct Case
        {
            QSize screen;
            double factor;
            double asked;
            double expected;
        };
        // At 2 on 1366x768 the screen's own bound makes it 1.5 first; under
        // Qt's factors the bound is 1.
        const Case cases[] = {{{1366, 768}, 1, 1, 1},      {{1366, 768}, 1, 1.5, 1.25}, {{1366, 768}, 1, 2, 1.25},
                              {{1920, 1080}, 1, 1, 1},     {{1920, 1080}, 1, 1.5, 1.5}, {{1920, 1080}, 1, 2, 2},
                              {{1366, 768}, 2, 1, 0.5},    {{1366, 768}, 2, 2, 0.5},
                              {{1366, 768}, 1.5, 1, 1.25 / 1.5}, {{1366, 768}, 1.5, 2, 1.25 / 1.5}};
        for (const char* language : {"en", "ru"}) {
            for (const Case& each : cases)
                QTest::addRow("%dx%d by %g at %g, %s", each.screen.width(), each.screen.height(), each.factor,
                              each.asked, language)
                    << each.screen << each.factor << each.asked << each.expected;
        }
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        QFETCH(double, asked);
        QFETCH(double, expected);
        QScreen* shown = QGuiApplication::primaryScreen();
        const double ratio = shown->devicePixelRatio();
        XClient x;
        // The X server's pixels: Qt's are `ratio` times larger.
        const QSize native = x.size(x.root());
        if (native != screen || ratio != factor)
            QSKIP("another screen size or scale factor");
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
        window.show_error("Error writing " + modelsRoot() + "/" + QString(190, 'p') + "/config.json: "
                          "No space left on device");
        QTest::qWait(500);
        const QRect area = shown->availableGeometry();
        const QRect available = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio)
                                    .toAlignedRect()
                                    .intersected(QRect(QPoint(0, 0), native));
        const xcb_window_t id = xcb_window_t(window.winId());
        const QPoint origin = TestSupport::XServer::windowPosition(id);
        const QRect frame(origin, x.size(id));
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width())
                                .arg(frame.height())));
        // Where they are drawn in the window, in the X server's pixels.
        for (const char* name : {"labProgress", "btnModels", "btnTheme"}) {
            auto* part = window.findChild<QWidget*>(name);
            QVERIFY2(part->isVisible(), name);
            const QRect inWindow(part->mapTo(&window, QPoint(0, 0)) * ratio, part->size() * ratio);
            QVERIFY2(available.contains(inWindow.translated(origin)), name);
        }
        // The title band's close button, the window's one unnamed tool button.
        const QList<QToolButton*> buttons = window.findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        const auto close = std::find_if(buttons.begin(), buttons.end(),
                                        [](QToolButton* button) { return button->objectName().isEmpty(); });
        QVERIFY(close != buttons.end());
        QVERIFY(available.contains(QRect((*close)->pos() * ratio, (*close)->size() * ratio).translated(origin)));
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
