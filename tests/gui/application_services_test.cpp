// Each case builds its own application object, so ctest runs each in a process of its own.
#include "gui/bramo_application.h"
#include "gui/bramo_message_box.h"
#include "gui/shadow_dialog_widget.h"
#include "tests/support/test_main.h"

#include <QDialogButtonBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <atomic>
#include <thread>

namespace {

// The argument list every case hands to its application object; argc is 1, so only the program
// name is passed, and the trailing null ends the list as argv requires.
char programName[] = "application_services_test";
char* arguments[] = {programName, nullptr};

// HARBELL_TEST_DATA must expand to a string literal naming the folder that holds the certificate
// and key files read by expiredCertificateFailsTheRequest.
const QString dataFolder = QStringLiteral(HARBELL_TEST_DATA);

// A TLS server on 127.0.0.1 that shows the given certificate and answers every request with "ok".
class TlsServer : public QTcpServer
{
public:
    // Set by the test before listen(); each connection that arrives afterwards copies the
    // certificate and key into its own socket.
    QSslCertificate certificate;
    QSslKey key;

protected:
    // The socket is made a child of the server, so it is deleted with it, and it is not queued for
    // nextPendingConnection.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // The request is read and thrown away and one fixed answer goes back; Content-Length 2
        // matches the "ok" body, and the close header with the disconnect ends the connection
        // after one answer.
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            socket->disconnectFromHost();
        });
        // Called last, so the certificate and key are already in place when the handshake starts.
        socket->startServerEncryption();
    }
};

} // namespace

class ApplicationServicesTest : public QObject
{
    Q_OBJECT

    int argc = 1;

private slots:
    // Two worker threads each pass a call to do_in_gui_thread; the test expects each call to run
    // on the GUI thread, the two never to overlap, and each worker to return only once its call
    // has finished.
    void guiCallsFromTwoThreads()
    {
        BramoApplication app(argc, arguments);
        QThread* gui = QThread::currentThread();
        std::atomic<int> running{0};
        bool overlapped = false;
        bool offTheGuiThread = false;
        int nested = 0;
        QStringList order;
        // Builds one closure per name; name is copied because the parameter ends with call(),
        // while everything captured by reference lives on this stack until both threads are
        // joined.
        const auto call = [&](const QString& name) {
            return [&, name] {
                offTheGuiThread |= QThread::currentThread() != gui;
                // running counts calls in progress, so a second call starting before the first one
                // ends pushes it past 1.
                overlapped |= ++running > 1;
                order << name;
                // On the GUI thread a call runs at once, even while a worker holds the lock.
                app.do_in_gui_thread([&] { ++nested; });
                // Events are processed here; the other worker's call must still wait.
                QTest::qWait(50);
                // Each call adds its name before and after its wait, so calls run one at a time
                // give pairs such as first, first, second, second.
                order << name;
                --running;
            };
        };
        std::atomic<int> returned{0};
        std::thread first([&] { app.do_in_gui_thread(call("first")); ++returned; });
        std::thread second([&] { app.do_in_gui_thread(call("second")); ++returned; });
        // Events are processed while this waits, which lets the GUI thread run the workers' calls;
        // joining straight away would block that thread instead.
        QTRY_COMPARE_WITH_TIMEOUT(returned.load(), 2, 10000);
        first.join();
        second.join();
        QVERIFY(!offTheGuiThread);
        QVERIFY(!overlapped);
        // Each outer call made one nested call, and both ran at once on the GUI thread.
        QCOMPARE(nested, 2);
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.at(0), order.at(1));
        QCOMPARE(order.at(2), order.at(3));
    }

    // A worker thread asks for a dialog; the test expects a BramoMessageBox on the GUI thread
    // whose shadow window hangs under the visible window, and the clicked button written through
    // the result pointer.
    void messageBoxFromAWorkerThread()
    {
        BramoApplication app(argc, arguments);
        QWidget window;
        window.resize(700, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString shownClass;
        QWidget* shownOver = nullptr;
        QTimer poll;
        // The box appears inside a modal loop, so a GUI-thread timer polls every 5 ms; it stops at
        // the first visible box so the box is handled once, records its class and shadow parent,
        // then clicks No.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<BramoMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            shownClass = box->metaObject()->className();
            shownOver = box->shadowWindow()->parentWidget();
            box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::No)->click();
        });
        poll.start(5);

        // Starts at a value that no standard button has, so the last check shows that show_dialog
        // wrote the answer.
        int result = -5;
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            app.show_dialog("Delete", "Delete the files?", QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::Question, &result);
            returned = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 10000);
        worker.join();
        QCOMPARE(shownClass, QString("BramoMessageBox"));
        QCOMPARE(shownOver, &window);
        QCOMPARE(result, int(QMessageBox::No));
    }

    void expiredCertificateFailsTheRequest()
    {
        BramoApplication app(argc, arguments);
        TlsServer server;
        // value(0) takes the first certificate in the file, or a null one if the file has none;
        // the null check below catches that.
        server.certificate = QSslCertificate::fromPath(dataFolder + "/expired_cert.pem").value(0);
        QFile keyFile(dataFolder + "/expired_key.pem");
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        server.key = QSslKey(&keyFile, QSsl::Rsa);
        QVERIFY(!server.certificate.isNull() && !server.key.isNull());
        QVERIFY(server.listen(QHostAddress::LocalHost));

        // Trusting the test authority leaves the expiry as the only error.
        QNetworkRequest request(QUrl(QString("https://127.0.0.1:%1/").arg(server.serverPort())));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The test authority is added to the default authorities instead of replacing them.
        tls.setCaCertificates(tls.caCertificates() + QSslCertificate::fromPath(dataFolder + "/ca_cert.pem"));
        request.setSslConfiguration(tls);
        // The spy watches the application's shared manager and is attached before the request goes
        // out.
        QSignalSpy errors(app.network(), &QNetworkAccessManager::sslErrors);
        QNetworkReply* reply = app.network()->get(request);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(errors.count(), 1);
        // sslErrors passes the reply first and the list of errors second, so the list is argument
        // 1.
        const auto reported = errors.at(0).at(1).value<QList<QSslError>>();
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first().error(), QSslError::CertificateExpired);
        // The handshake failure shows that nothing ignored the expiry and let the request through.
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        reply->deleteLater();
    }

    // Inside the block the application's resources are checked: the cursor, the font, and a Qt and
    // a bramolib translation file for each of nine languages. Switching languages must install
    // Qt's own layer. After the block the application is destroyed, and the resources must be
    // gone.
    void frameworkBundles()
    {
        {
            BramoApplication app(argc, arguments);
            QVERIFY(QFile::exists(":/cursors/slider_cursor.svg"));
            QVERIFY(QFile::exists(":/fonts/Roboto-Medium.ttf"));
            // Nine languages times two layers gives 18 files; QVERIFY2 names the file that failed
            // to load.
            for (const char* language : {"cn", "de", "en", "es", "fr", "it", "jp", "pt", "ru"}) {
                for (const char* layer : {"qt_", "bramolib_"}) {
                    QTranslator translator;
                    const QString file = QString(":/translate/Translations/%1%2.qm").arg(layer, language);
                    QVERIFY2(translator.load(file), qPrintable(file));
                }
            }
            app.switchLanguage("de");
            // The QPlatformTheme context belongs to Qt's own layer, so this shows that the qt_
            // file of the chosen language is installed.
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
            app.switchLanguage("ru");
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
        }
        // The destructor unregisters the bundles; the next application object registers them again.
        QVERIFY(!QFile::exists(":/cursors/slider_cursor.svg"));
        BramoApplication again(argc, arguments);
        QVERIFY(QFile::exists(":/cursors/slider_cursor.svg"));
    }
};

HARBELL_TEST_MAIN_NOAPP(ApplicationServicesTest)
#include "application_services_test.moc"
