// What the window shows for each kind of answer the service gives, from a small
// scripted server on 127.0.0.1.
#include "app/program_resources.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "styles/extended_palette.h"
#include "platform/registry.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/app/app_test_main.h"
#include "tests/support/gzip.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace {

// Answers every request with the reply set for its path; no reply: never answers.
class ScriptedServer : public QObject
{
public:
    // Port 0 lets the system pick a free loopback port; tests read it back through
    // server.serverPort().
    ScriptedServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is the context object, so the handler goes away with the socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // A request line "GET /bramo/v1/reload HTTP/1.1" split at spaces gives the
                    // path at index 1; value() yields an empty array when there is no space. The
                    // whole request is assumed to arrive in one read.
                    const QByteArray path = request.split(' ').value(1);
                    // Counted and stored before the reply check, so even paths that get no answer
                    // are recorded.
                    ++hits[path];
                    requests[path] = request;
                    // No reply set: the socket stays open and unanswered, which lets the client
                    // run into its timeout.
                    if (!replies.contains(path))
                        return;
                    socket->write(replies.value(path));
                    // Closing after the write ends the body for replies sent without
                    // Content-Length.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // Builds a raw response; for example, reply("200 OK", "") gives the status line,
    // "Content-Length: 0" and "Connection: close", then an empty line and no body. Each header in
    // `extra` must end with "\r\n".
    static QByteArray reply(const QByteArray& status, const QByteArray& body,
                            const QByteArray& extra = QByteArray())
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    QTcpServer server;
    QHash<QByteArray, QByteArray> replies;
    QHash<QByteArray, int> hits;
    QHash<QByteArray, QByteArray> requests;   // the last one for each path
};

QString configPath()
{
    return modelsRoot() + "/config.json";
}

// config.json naming only the port of `server`.
void servedBy(const ScriptedServer& server)
{
    TestSupport::writeFile(configPath(), serverConfig(server.server.serverPort()));
}

QString messageLine(UIWorkload& window)
{
    return window.findChild<QLabel*>("labProgress")->text();
}

// Ticks the idle box, types `minutes` and presses "Apply Settings".
void applyIdleMinutes(UIWorkload& window, const QString& minutes)
{
    auto* idle = window.findChild<QCheckBox*>("ckAfter");
    // A click on a ticked box would untick it, so the click is made only when the box is unticked.
    if (!idle->isChecked())
        QTest::mouseClick(idle, Qt::LeftButton);
    // Cleared first so the typed minutes replace the old value instead of being appended to it.
    window.findChild<QLineEdit*>("edAfter")->clear();
    QTest::keyClicks(window.findChild<QLineEdit*>("edAfter"), minutes);
    QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
}

} // namespace

class UIWorkloadRequestsTest : public QObject
{
    Q_OBJECT

    MessageBoxCatcher boxes;

    // Created in initTestCase and deleted in cleanupTestCase; shared by every function that has no
    // server of its own.
    ScriptedServer* service = nullptr;
    QString base;

private slots:
    void initTestCase()
    {
        service = new ScriptedServer;
        base = QString("http://127.0.0.1:%1/").arg(service->server.serverPort());
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        settings->setValue("models-root-path", modelsRoot());
        // Written out before any window is made, so that the window reads the models folder set
        // here.
        settings->sync();
        // QtTest does not call init() before initTestCase, and the window made below needs
        // config.json already written.
        init();
        // The first failed status request of the process tries to start the
        // service, whose message is then the last; that try is spent here.
        service->replies["/"] = ScriptedServer::reply("404 Not Found", "no");
        UIWorkload window;
        QTRY_COMPARE(messageLine(window), QString("Error starting service: The service is not installed"));
    }

    void cleanupTestCase() { delete service; }

    // Each function's window asks `service`, whatever an earlier one wrote.
    void init() { servedBy(*service); }

    void status_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The second column is the serverStatus() value each reply must lead to; an empty message
        // skips the message-line checks.
        QTest::newRow("running, empty body") << ScriptedServer::reply("200 OK", "") << 2 << QString();
        QTest::newRow("not found") << ScriptedServer::reply("404 Not Found", "no") << 3 << "Not Found";
        // The Location points back at "/", so each redirect repeats the same request until the
        // client gives up.
        QTest::newRow("redirect loop")
            << ScriptedServer::reply("302 Found", "", "Location: /\r\n") << 3 << "Too many redirects";
    }
    void status()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        service->replies["/"] = reply;
        UIWorkload window;
        // The indicator starts at "No response"; the message line shows the answer.
        QTRY_COMPARE_WITH_TIMEOUT(window.serverStatus(), status, 5000);
        if (!message.isEmpty()) {
            // Failure messages begin with the URL asked, then ": ".
            QTRY_VERIFY2(messageLine(window).startsWith(base + ": "), qPrintable(messageLine(window)));
            QVERIFY2(messageLine(window).contains(message, Qt::CaseInsensitive), qPrintable(messageLine(window)));
        }
    }

    void freeResources_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("red");
        const auto ok = [](const QByteArray& body) { return ScriptedServer::reply("200 OK", body); };
        QTest::newRow("ok") << ok(R"({"result":"OK"})") << "OK" << false;
        QTest::newRow("busy") << ok(R"({"result":"busy"})") << R"(Server reply: {"result":"busy"})" << true;
        // An empty body reaches the JSON parser and fails there; the message begins with the
        // parser's exception text.
        QTest::newRow("empty") << ok("") << "Exception caught: [json.exception.parse_error.101]" << true;
        QTest::newRow("array") << ok("[1]") << "Exception caught: [json.exception.type_error" << true;
        QTest::newRow("null") << ok("null") << "Server reply: null" << true;
        // One hundred thousand brackets on each side give an array nested 100000 levels deep.
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("nested 100,000 deep")
            << ok(R"({"result":)" + deep + "}") << "Exception caught: document nested deeper" << true;
        QTest::newRow("long text")
            << ok(R"({"result":")" + QByteArray(100000, 'x') + R"("})") << "Server reply: {" << true;
        // 2 << 20 is 2097152 bytes (2 MiB), over the 1 MiB limit named in the message.
        const QByteArray huge(2 << 20, ' ');
        const QString tooLarge = base + "bramo/v1/free-resources: Reply larger than 1 MiB";
        QTest::newRow("oversized") << ok(huge) << tooLarge << true;
        // Without Content-Length the body runs until the close, and the same limit must still
        // apply.
        QTest::newRow("oversized, no length")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + huge) << tooLarge << true;
    }
    void freeResources()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, red);
        // "/" must answer first, because free-resources is only sent once serverStatus() has
        // reached 2.
        service->replies["/"] = ScriptedServer::reply("200 OK", "");
        service->replies["/bramo/v1/free-resources"] = reply;
        UIWorkload window;
        QTRY_COMPARE(window.serverStatus(), 2);
        window.server_free_resources();
        QTRY_VERIFY2(messageLine(window).startsWith(message), qPrintable(messageLine(window).left(300)));
        const QColor colour = window.findChild<QLabel*>("labProgress")->palette().color(QPalette::WindowText);
        // The `red` column says whether the message line must be drawn in the error colour.
        QCOMPARE(colour == Bramo::Style::extendedColor(Bramo::Style::ErrorText, Qt::red), red);
    }

    // Asked for as it is, a reply compressed all the same is refused before
    // anything of it is inflated.
    void compressedReplyIsRefused()
    {
        service->replies["/"] = ScriptedServer::reply("200 OK", "");
        service->replies["/bramo/v1/free-resources"] = ScriptedServer::reply(
            "200 OK", TestSupport::gzip(R"({"result":"OK"})"), "Content-Encoding: gzip\r\n");
        UIWorkload window;
        QTRY_COMPARE(window.serverStatus(), 2);
        window.server_free_resources();
        QTRY_COMPARE(messageLine(window),
                     base + "bramo/v1/free-resources: Reply compressed (gzip), which was not asked for");
        // Lower-casing makes the header-name match case-insensitive; the stored request is the
        // last one sent to that path.
        QVERIFY(service->requests.value("/bramo/v1/free-resources").toLower().contains("\r\naccept-encoding: identity\r\n"));
    }

    void reloadReadsTheFileAgain()
    {
        service->replies["/"] = ScriptedServer::reply("200 OK", "");
        service->replies["/bramo/v1/reload"] = ScriptedServer::reply("200 OK", "");
        UIWorkload window;
        const QString config = TestSupport::Sandbox::current().root() + "/models/config.json";
        // Written after the window is made, so only the reload below can bring in free-after 7.
        TestSupport::writeFile(config, QString(R"({"server": {"listen-port": %1, "free-after": 7}})")
                                           .arg(service->server.serverPort()).toUtf8());
        window.server_reload();
        // The reload is asynchronous, so this polls until the settings show the value re-read from
        // the file.
        QTRY_COMPARE(window.serverSettings().free_after, 7);
    }

    void applySettingsWritesAndReloadsOnce()
    {
        // A service of its own, which no earlier window's last reload reaches.
        ScriptedServer own;
        own.replies["/"] = ScriptedServer::reply("200 OK", "");
        own.replies["/bramo/v1/reload"] = ScriptedServer::reply("200 OK", "");
        servedBy(own);
        UIWorkload window;
        QTRY_COMPARE(window.serverStatus(), 2);
        // The file is parsed right after the click, so Apply must write it before the click
        // returns.
        applyIdleMinutes(window, "15");
        const auto written = nlohmann::json::parse(TestSupport::readFile(configPath()).toStdString());
        QCOMPARE(written.at("server").at("free-after").get<int>(), 15);
        // Polled because the reload request leaves after the write.
        QTRY_COMPARE(own.hits.value("/bramo/v1/reload"), 1);
        // Nothing changed since: no second write, no second reload.
        QTest::mouseClick(window.findChild<QPushButton*>("btnApply"), Qt::LeftButton);
        // Gives a second reload time to arrive, if one were sent, before the count is checked
        // again.
        QTest::qWait(300);
        QCOMPARE(own.hits.value("/bramo/v1/reload"), 1);
    }

    // config.json on a read-only file system: Apply says why and where, keeps the
    // form as the user left it and sends no reload; closing the window tells it
    // again, in a box of its own.
    void failedWriteIsTold()
    {
        const QString folder = TestSupport::Sandbox::current().root() + "/readonly";
        TestSupport::TmpfsMount ownFileSystem(folder);
        // Mounting needs root; without a mount the test is skipped rather than failed.
        if (!ownFileSystem.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // A service of its own, which no earlier window's last reload reaches.
        ScriptedServer own;
        own.replies["/"] = ScriptedServer::reply("200 OK", "");
        own.replies["/bramo/v1/reload"] = ScriptedServer::reply("200 OK", "");
        const QString config = folder + "/config.json";
        TestSupport::writeFile(config, serverConfig(own.server.serverPort()));
        // Made read-only only after config.json is written, so the file exists but cannot be
        // rewritten; the result is checked later, after the setting has been removed.
        const bool readOnly = ownFileSystem.makeReadOnly();
        auto settings = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        // Points the window at this config.json instead of the default.
        settings->setValue("config", config);
        settings->sync();

        QString line;
        QString idleMinutes;
        // Starts at -1 so that a block which stops before reading the count fails the later check
        // for 0.
        int reloads = -1;
        {
            UIWorkload window;
            window.show();
            QTRY_COMPARE(window.serverStatus(), 2);
            applyIdleMinutes(window, "15");
            line = messageLine(window);
            // The old values came back with a reload about 1.5 s later.
            QTest::qWait(2000);
            idleMinutes = window.findChild<QLineEdit*>("edAfter")->text();
            reloads = own.hits.value("/bramo/v1/reload");
            // Cleared so that only the box raised by the close is counted.
            boxes.boxes.clear();
            window.close();
        }
        const QVector<MessageBoxCatcher::Box> atExit = boxes.boxes;
        const QByteArray kept = TestSupport::readFile(config);
        settings->remove("config");
        settings->sync();

        QVERIFY(readOnly);
        const QString told = "Error writing " + config + ": ";
        // strerror gives the system's text for EROFS in the local 8-bit encoding, the same form
        // the window shows.
        QCOMPARE(line, told + QString::fromLocal8Bit(std::strerror(EROFS)));
        QCOMPARE(idleMinutes, QString("15"));
        QCOMPARE(reloads, 0);
        QCOMPARE(atExit.size(), 1);
        QVERIFY2(atExit.at(0).text.startsWith(told), qPrintable(atExit.at(0).text));
        QVERIFY(!kept.contains("free-after"));
    }

    void silentServiceTimesOut()
    {
        // With no reply for "/", the status request is never answered, and the 25 s limit gives
        // the window's own timeout room to fire.
        service->replies.remove("/");
        UIWorkload window;
        QTRY_COMPARE_WITH_TIMEOUT(messageLine(window), base + ": Timeout", 25000);
        QCOMPARE(window.serverStatus(), 3);
    }
};

HARBELL_WINDOW_TEST_MAIN(UIWorkloadRequestsTest)

#include "ui_workload_requests_test.moc"
