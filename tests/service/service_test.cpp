/*
 * Runs the bramo-quelmo service program as a child process and drives it over HTTP on a local port
 * and through its command line. It checks what the service answers, what it logs on standard
 * error, what --install records in machine settings, and how it refuses bad command lines. init
 * gives each test a fresh temporary folder, a config.json path set through setServiceValues and a
 * new QProcess, and cleanup kills any child still running. writeConfig, waitForLog and get are the
 * helpers that write the port and default model, poll the log and make requests.
 */
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/service_control.h"
#include "platform/service_image_path.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

quint16 freePort()
{
    // Listening on port 0 lets the OS pick a free port; the listener closes when it goes out of
    // scope, so the service can take the port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class ServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        configPath = dir->filePath("config.json");
        // The service finds its configuration through these values, as the log line naming
        // configPath in logsTextsAsTheyAre shows.
        setServiceValues(configPath, QString());
        service.reset(new QProcess);
        service->setProgram(BRAMO_QUELMO);
        // The service logs to standard error, so waitForLog reads that channel.
        service->setReadChannel(QProcess::StandardError);
    }

    void cleanup()
    {
        // A test that fails early leaves the service running; killing and waiting here keeps it
        // from holding its port into the next test.
        if (service->state() != QProcess::NotRunning) {
            service->kill();
            service->waitForFinished();
        }
    }

    void answersTheThreeRequests()
    {
        const quint16 port = freePort();
        writeConfig(port, "First");
        service->start();
        QVERIFY(waitForLog("listening on 127.0.0.1:" + QByteArray::number(port)));
        QVERIFY(log.contains("default model \"First\""));

        // The root answers a plain "running"; the two bramo/v1 requests answer a JSON result.
        QCOMPARE(get(port, ""), QByteArray("running"));
        QCOMPARE(get(port, "bramo/v1/free-resources"), QByteArray(R"({"result":"OK"})"));

        // The config is rewritten while the service runs, and only the reload request makes the
        // new default model appear in the log.
        writeConfig(port, "Second");
        QCOMPARE(get(port, "bramo/v1/reload"), QByteArray(R"({"result":"OK"})"));
        QVERIFY(waitForLog("default model \"Second\""));

        // terminate sends SIGTERM on Unix; a normal exit with code 0 and a "stopped" line show the
        // service stops on it and exits normally.
        service->terminate();
        QVERIFY(service->waitForFinished(5000));
        // Output written between the last poll and the exit is collected before "stopped" is
        // searched for.
        log += service->readAllStandardError();
        QCOMPARE(service->exitStatus(), QProcess::NormalExit);
        QCOMPARE(service->exitCode(), 0);
        QVERIFY(log.contains("stopped"));
    }

    // The port is one service's alone: a second one on it ends, saying why, and
    // the first goes on answering.
    void portInUse()
    {
        const quint16 port = freePort();
        writeConfig(port, "First");
        service->start();
        QVERIFY(waitForLog("listening on 127.0.0.1:" + QByteArray::number(port)));
        QProcess second;
        // The second copy gets no arguments, so it reads the same configuration and port as the
        // first.
        second.setProgram(BRAMO_QUELMO);
        second.start();
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 1);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(said.contains("cannot listen on 127.0.0.1:" + QByteArray::number(port) + ": Address already in use"),
                 said.constData());
        // The first instance still answers after the second one's failure.
        QCOMPARE(get(port, ""), QByteArray("running"));
    }

    // A path, a model's name and a request's path are logged as they are: a %1
    // or %2 in them takes no other text's place.
    void logsTextsAsTheyAre()
    {
        // The folder name holds %2F, %1 and Cyrillic, and the model name holds %1 and %3, so the
        // exact log line proves that neither was substituted or decoded.
        const QString folder = dir->filePath("Новая папка %2F 0 %1");
        QVERIFY(QDir().mkpath(folder));
        configPath = folder + "/config.json";
        setServiceValues(configPath, QString());
        const quint16 port = freePort();
        writeConfig(port, "%1 модель %3");
        service->start();
        QVERIFY(waitForLog("listening on 127.0.0.1:" + QByteArray::number(port)));
        QVERIFY2(log.contains("configuration " + configPath.toUtf8() + ": default model \"%1 модель %3\", "
                              "0 installed workloads\n"),
                 log.constData());
        // The path percent-encodes "%1 ж%2" (%25 is %, %20 a space, %D0%B6 the UTF-8 of ж); the
        // log must show it decoded once and no further.
        const QByteArray answer = get(port, "%251%20%D0%B6%252");
        // A 404 comes back through get as the reply's error text, which ends with the server's
        // reason phrase.
        QVERIFY2(answer.endsWith("Not Found"), answer.constData());
        QVERIFY2(waitForLog("GET /%1 ж%2 -> 404\n"), log.constData());
    }

    void install()
    {
        // Clearing the values first means --install has to write everything itself.
        setServiceValues(QString(), QString());
        const QString models = dir->filePath("models");
        QCOMPARE(QProcess::execute(BRAMO_QUELMO, {"--install", models}), 0);
        auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
        // ImagePath holds the canonical path of the program that ran --install.
        QCOMPARE(services->value("BramoQuelmo/ImagePath").toString(),
                 QFileInfo(BRAMO_QUELMO).canonicalFilePath());
        auto quelmo = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Quelmo");
        QCOMPARE(quelmo->value("models-root-path").toString(), models);
        QVERIFY(QFileInfo(models).isDir());
        // A fresh installation starts configured with the settings' defaults.
        const auto written = nlohmann::json::parse(TestSupport::readFile(models + "/config.json").toStdString());
        QCOMPARE(written, nlohmann::json::parse(R"({"server": {"default-model": "Z-Image-Turbo Q4_K",
            "listen-ip": "127.0.0.1", "listen-port": 1234, "offload-to-cpu": true, "mmap": true,
            "free-after": 0, "delay-init": true, "lora-model-dir": "lora", "max-vram": "-0.100000"}})"));

        // Paths and a config.json an installation already set stay as they are.
        TestSupport::writeFile(models + "/config.json", "{}");
        // A second --install naming another folder leaves the recorded models folder and the
        // existing config.json as they were.
        QCOMPARE(QProcess::execute(BRAMO_QUELMO, {"--install", dir->filePath("other")}), 0);
        // sync rereads the file that the child process changed after this QSettings object was
        // opened.
        quelmo->sync();
        QCOMPARE(quelmo->value("models-root-path").toString(), models);
        QCOMPARE(TestSupport::readFile(models + "/config.json"), QByteArray("{}"));
    }

    // Installed from a folder of any name, the service's program is the one its
    // registration names, and it starts and runs from there.
    void installFromAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("blank") << "my models";
        QTest::newRow("double quote") << "a\"b";
        QTest::newRow("quoted words") << "\"a\" \"b\"";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("hash") << "#1";
        QTest::newRow("percent") << "100%";
        QTest::newRow("ampersand") << "a&b";
        QTest::newRow("Cyrillic") << "Модели";
        // Each row puts a different quoting or shell-special character into the folder name, and
        // the last row combines them.
        QTest::newRow("all at once") << "\"Модели\" it's #1 & 100%";
    }
    void installFromAnyFolder()
    {
        QFETCH(QString, folder);
        const QString program = dir->filePath(folder + "/bramo-quelmo");
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        QVERIFY(QFile::copy(BRAMO_QUELMO, program));
        const quint16 port = freePort();
        writeConfig(port, "First");
        QCOMPARE(QProcess::execute(program, {"--install"}), 0);
        auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
        // Splitting ImagePath must give back exactly the program path as one element, so the
        // stored quoting survives every row's name.
        QCOMPARE(Platform::splitImagePath(services->value("BramoQuelmo/ImagePath").toString()),
                 QStringList{program});

        auto quelmo = Platform::ServiceManager::open()->openService("BramoQuelmo");
        QVERIFY(quelmo);
        // On failure the message is the platform's last error number.
        QVERIFY2(quelmo->start(), QByteArray::number(Platform::lastError()).constData());
        // Whatever fails below, the service started here ends with the test.
        const auto end = qScopeGuard([&quelmo] { quelmo->stop(); });
        Platform::ServiceState state = Platform::ServiceState::Stopped;
        QVERIFY(quelmo->queryStatus(&state));
        QCOMPARE(state, Platform::ServiceState::Running);
        // QTRY_COMPARE retries until the started service answers on the port written to the config
        // before installing.
        QTRY_COMPARE(get(port, ""), QByteArray("running"));
        QVERIFY(quelmo->stop());
        // Stopping may take a moment, so the state is polled until it reads Stopped.
        QTRY_VERIFY(quelmo->queryStatus(&state) && state == Platform::ServiceState::Stopped);
    }

    // A command line it does not take is told, and nothing is served.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("unknown option") << QStringList{"--port=99"};
        QTest::newRow("short option") << QStringList{"-h"};
        QTest::newRow("argument") << QStringList{"serve"};
        QTest::newRow("option after --install") << QStringList{"--install", "--help"};
        // Options after --install and more than one folder are refused too.
        QTest::newRow("two folders") << QStringList{"--install", "a", "b"};
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
        // The registration is removed first, so the check at the end shows that this run wrote
        // none.
        services->remove("BramoQuelmo");
        services->sync();
        service->setArguments(arguments);
        service->start();
        QVERIFY(service->waitForFinished(5000));
        QCOMPARE(service->exitStatus(), QProcess::NormalExit);
        // Every row gets exit code 2 with the usage text, unlike the 1 given when the port is
        // taken.
        QCOMPARE(service->exitCode(), 2);
        const QByteArray said = service->readAllStandardError();
        QVERIFY2(said.startsWith("usage: bramo-quelmo"), said.constData());
        QVERIFY2(said.contains("--install [models folder]"), said.constData());
        // Nothing was installed either.
        services->sync();
        QVERIFY(!services->contains("BramoQuelmo/ImagePath"));
    }

private:
    void writeConfig(quint16 port, const QByteArray& defaultModel)
    {
        // The model name goes into the JSON unescaped, so callers pass names without quotes or
        // backslashes.
        TestSupport::writeFile(configPath, R"({"server": {"listen-port": )" + QByteArray::number(port)
                                               + R"(, "default-model": ")" + defaultModel + R"("}})");
    }

    bool waitForLog(const QByteArray& text)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls standard error in steps of at most 100 ms for up to 5 s; log keeps growing across
        // calls, so text seen earlier in the same test still matches.
        while (!log.contains(text) && timer.elapsed() < 5000) {
            service->waitForReadyRead(100);
            log += service->readAllStandardError();
        }
        return log.contains(text);
    }

    QByteArray get(quint16 port, const QString& path)
    {
        QNetworkReply* reply = network.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A reply that has already finished needs no wait; one that takes over 5 s gives "no
        // answer" in place of content.
        if (!reply->isFinished() && !finished.wait(5000))
            return "no answer";
        // deleteLater takes effect only once the event loop runs, so the reply can still be read
        // below.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return reply->errorString().toUtf8();
        return reply->readAll();
    }

    // Replaced in each init, so every test gets its own folder and config file.
    std::unique_ptr<QTemporaryDir> dir;
    QString configPath;
    std::unique_ptr<QProcess> service;
    QByteArray log;
    QNetworkAccessManager network;
};

HARBELL_TEST_MAIN(ServiceTest)
#include "service_test.moc"
