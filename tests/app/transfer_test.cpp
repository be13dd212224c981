#include "app/transfer.h"
#include "tests/support/fault_server.h"
#include "tests/support/nginx_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

constexpr int endTimeoutMs = 15000;

// No shifted copy of these bytes matches them, so a piece written at the
// wrong place shows.
QByteArray pattern(int size, int salt = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + (i >> 8) + salt);
    return bytes;
}

GNN::ModelFile modelFile(const QString& name, qint64 size, const QUrl& cloud1, const QUrl& cloud2)
{
    GNN::ModelFile file;
    file.kind = ModelKind::vae;
    file.filename = name.toStdString();
    file.size = static_cast<std::uint64_t>(size);
    file.urls = {{"HuggingFace", cloud1.toString().toStdString()},
                 {"RegRu", cloud2.toString().toStdString()}};
    return file;
}

GNN::ModelFile modelFile(const QString& name, qint64 size, const QUrl& url)
{
    return modelFile(name, size, url, url);
}

// What the end notification saw; the transfer itself is gone by then.
struct End
{
    int count = 0;
    int state = -1;
    qint64 received = -1;
    QString error;
};

} // namespace

class TransferTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        untrusted = QSslConfiguration::defaultConfiguration();
        QVERIFY2(nginx.start(), qPrintable(nginx.errorString()));
        nginx.trustCertificate();
        QVERIFY(faults.listen());
    }

    void init()
    {
        models.reset(new QTemporaryDir);
        store.reset(new ModelStore(models->path().toStdString()));
        ends.clear();
        errors.clear();
    }

    void cleanup() { running.clear(); }

    // Cloud 1 fetches over HTTP and Cloud 2 over HTTPS, both from nginx.
    void fetchesFromNginx_data()
    {
        QTest::addColumn<bool>("secondCloud");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<qint64>("catalogSize");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("critical");

        const QByteArray whole = pattern(300000);
        const QByteArray longer = whole + "0123456789";
        for (const bool https : {false, true}) {
            const char* scheme = https ? "https: " : "http: ";
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s%s", scheme, name); };
            row("no file") << https << QString() << whole << qint64(whole.size()) << QByteArray()
                           << QByteArray() << int(Transfer::Done) << qint64(whole.size()) << whole
                           << QString();
            row("partial file resumes with 206")
                << https << QString() << whole << qint64(whole.size()) << whole.left(1000)
                << QByteArray("bytes=1000-") << int(Transfer::Done) << qint64(whole.size())
                << whole << QString();
            row("server ignores the range")
                << https << QString("norange/") << whole << qint64(whole.size())
                << QByteArray(1000, 'x') << QByteArray("bytes=1000-") << int(Transfer::Done)
                << qint64(whole.size()) << whole << QString();
            row("file longer than the catalog gets 416")
                << https << QString() << whole << qint64(whole.size()) << longer
                << QByteArray("bytes=300010-") << int(Transfer::Failed) << qint64(0) << longer
                << QString("Transfer::received http code = 416");
            row("body one byte short") << https << QString() << whole.chopped(1)
                                       << qint64(whole.size()) << QByteArray() << QByteArray()
                                       << int(Transfer::Failed) << qint64(whole.size() - 1)
                                       << whole.chopped(1) << QString();
        }
    }
    void fetchesFromNginx()
    {
        QFETCH(bool, secondCloud);
        QFETCH(QString, route);
        QFETCH(QByteArray, served);
        QFETCH(qint64, catalogSize);
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, range);
        QFETCH(int, state);
        QFETCH(qint64, received);
        QFETCH(QByteArray, result);
        QFETCH(QString, critical);

        const QString name = QStringLiteral("f%1.safetensors").arg(++serial);
        TestSupport::writeFile(nginx.root() + '/' + name, served);
        const GNN::ModelFile file = modelFile(name, catalogSize, nginx.url(route + name, false),
                                              nginx.url(route + name, true));
        const QString target = targetOf(file);
        if (!onDisk.isNull())
            TestSupport::writeFile(target, onDisk);
        if (!critical.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(critical));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("transfer done: %1 state = %2 (%3/%4)")
                                                        .arg(target)
                                                        .arg(state == Transfer::Done ? "true" : "false")
                                                        .arg(received)
                                                        .arg(catalogSize)));

        Transfer* transfer = start(file, secondCloud);
        QVERIFY(transfer);
        QCOMPARE(transfer->state, int(Transfer::Running));
        QCOMPARE(transfer->reply->request().rawHeader("Range"), range);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QCOMPARE(end.count, 1);
        QCOMPARE(end.state, state);
        QCOMPARE(end.received, received);
        QCOMPARE(TestSupport::readFile(target), result);
    }

    void survivesFaultsOfTheServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("onDisk");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("kept");   // bytes on disk afterwards, -1 for any start of the body
        QTest::addColumn<QString>("reason");   // the error told, when it matters
        QTest::addColumn<QString>("critical");

        QTest::newRow("body cut short") << "/cut" << 0 << int(Transfer::Failed) << -1 << QString() << QString();
        QTest::newRow("connection dropped mid-file") << "/drop" << 0 << int(Transfer::Failed)
                                                     << faultBody.size() / 2 << QString() << QString();
        QTest::newRow("206 at the wrong offset") << "/wrong-offset" << 1000 << int(Transfer::Failed)
                                                 << 1000 << QString() << "Transfer::received content range";
        QTest::newRow("redirect loop") << "/loop" << 0 << int(Transfer::Failed) << 0 << QString() << QString();
        QTest::newRow("three redirects") << "/redirect/3" << 0 << int(Transfer::Done)
                                         << faultBody.size() << QString() << QString();
        QTest::newRow("four redirects") << "/redirect/4" << 0 << int(Transfer::Failed) << 0 << QString() << QString();
        const QString compressed = "The server sent the file compressed (gzip), which was not asked for";
        const QString encodingLog = "Transfer::received content encoding = gzip";
        QTest::newRow("gzip body though identity was asked for")
            << "/gzip" << 0 << int(Transfer::Failed) << 0 << compressed << encodingLog;
        // The whole-file answer to a resume must not empty the part first.
        QTest::newRow("gzip body for a resume") << "/gzip" << 1000 << int(Transfer::Failed) << 1000
                                                << compressed << encodingLog;
        QTest::newRow("body longer than the catalog's size")
            << "/longer" << 0 << int(Transfer::Failed) << faultBody.size()
            << QString("The server sent more than the %1 bytes of the file").arg(faultBody.size())
            << "Transfer::received more than the";
    }
    void survivesFaultsOfTheServer()
    {
        QFETCH(QString, path);
        QFETCH(int, onDisk);
        QFETCH(int, state);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        QFETCH(QString, critical);

        const GNN::ModelFile file = modelFile("fault.gguf", faultBody.size(), faults.url(path));
        const QString target = targetOf(file);
        if (onDisk > 0)
            TestSupport::writeFile(target, faultBody.left(onDisk));
        if (!critical.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression('^' + QRegularExpression::escape(critical)));

        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QCOMPARE(end.count, 1);
        QCOMPARE(end.state, state);
        // Whatever stays is a clean start of the file, counted as it was written.
        const QByteArray content = TestSupport::readFile(target);
        QVERIFY(faultBody.startsWith(content));
        if (kept >= 0)
            QCOMPARE(content.size(), kept);
        if (onDisk == 0)
            QCOMPARE(end.received, qint64(content.size()));
        if (!reason.isEmpty())
            QCOMPARE(end.error, reason);
    }

    // A server that takes the request and sends nothing ends the transfer;
    // the part on disk stays for the next attempt.
    void silentServerTimesOut()
    {
        const GNN::ModelFile file = modelFile("silent.gguf", faultBody.size(), faults.url("/silent"));
        const QString target = targetOf(file);
        TestSupport::writeFile(target, faultBody.left(1000));
        const int saved = Transfer::idle_timeout_ms;
        Transfer::idle_timeout_ms = 300;
        Transfer* transfer = start(file);
        Transfer::idle_timeout_ms = saved;
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QCOMPARE(ends.value(transfer).error, QString("Timed out: nothing came from the server for 0.3 s"));
        QCOMPARE(TestSupport::readFile(target), faultBody.left(1000));
    }

    // The bytes must hash to the catalog's digest, a resumed part included;
    // a file that does not goes to the trash.
    void checksTheDigest_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("matches");

        QByteArray corrupt = digestBody;
        corrupt[1000000] = char(corrupt[1000000] ^ 1);
        QByteArray wrongStart = digestBody.left(1000);
        wrongStart[10] = char(wrongStart[10] ^ 1);
        QTest::newRow("whole file") << QByteArray() << digestBody << true;
        // Longer than one read of the part, so that it is read back in pieces.
        QTest::newRow("resumed part") << digestBody.left(1200000) << digestBody << true;
        QTest::newRow("right size, wrong bytes") << QByteArray() << corrupt << false;
        QTest::newRow("resumed part with wrong bytes") << wrongStart << digestBody << false;
    }
    void checksTheDigest()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, served);
        QFETCH(bool, matches);

        const QString name = QStringLiteral("digest%1.gguf").arg(++serial);
        TestSupport::writeFile(nginx.root() + '/' + name, served);
        GNN::ModelFile file = modelFile(name, digestBody.size(), nginx.url(name));
        const QByteArray digest = QCryptographicHash::hash(digestBody, QCryptographicHash::Sha256);
        std::copy(digest.begin(), digest.end(), file.sha2.begin());
        const QString target = targetOf(file);
        if (!onDisk.isNull())
            TestSupport::writeFile(target, onDisk);
        if (!matches)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Checksum mismatch of " + target));

        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QCOMPARE(end.state, int(matches ? Transfer::Done : Transfer::Failed));
        QCOMPARE(end.error, matches ? QString() : QString("checksum mismatch"));
        QCOMPARE(QFileInfo::exists(target), matches);
        const QString trashed = TestSupport::Sandbox::current().dataHome() + "/Trash/files/" + name;
        QCOMPARE(QFileInfo::exists(trashed), !matches);
    }

    void tlsErrorsAreNotIgnored()
    {
        const QByteArray whole = pattern(5000);
        TestSupport::writeFile(nginx.root() + "/tls.gguf", whole);
        const GNN::ModelFile file = modelFile("tls.gguf", whole.size(), nginx.url("tls.gguf", true));

        // A kept connection would skip the handshake that is to fail.
        network.clearConnectionCache();
        const QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        QSslConfiguration::setDefaultConfiguration(untrusted);
        Transfer* transfer = start(file);
        QSslConfiguration::setDefaultConfiguration(trusted);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QCOMPARE(QFileInfo(targetOf(file)).size(), 0);
    }

    void cancelEndsEveryTransferOnce()
    {
        std::vector<Transfer*> transfers;
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("slow%1.gguf").arg(i);
            TestSupport::writeFile(nginx.root() + '/' + name, pattern(1 << 20, i));
            transfers.push_back(start(modelFile(name, 1 << 20, nginx.url("slow/" + name))));
            QVERIFY(transfers.back());
        }
        for (Transfer* transfer : transfers)
            QTRY_VERIFY(transfer->received > 0);

        for (Transfer* transfer : transfers)
            transfer->abort();
        QVERIFY(QTest::qWaitFor([&] { return running.empty(); }, endTimeoutMs));
        QTest::qWait(100);

        for (Transfer* transfer : transfers) {
            QCOMPARE(ends.value(transfer).count, 1);
            QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        }
        QCOMPARE(ends.size(), 3);
    }

    // A file that takes fewer bytes than it is given: a size limit on files
    // stands in for a full disk, and /dev/full takes nothing.
    void writeErrorsFailTheTransfer_data()
    {
        QTest::addColumn<bool>("deviceFull");
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QString>("critical");
        QTest::addColumn<QString>("reason");   // the system's, as the user is told it
        QTest::newRow("file size limit reached mid-file")
            << false << qint64(100000) << "Error writing" << "File too large";
        QTest::newRow("target on /dev/full") << true << qint64(0) << "Error truncating" << "Invalid argument";
    }
    void writeErrorsFailTheTransfer()
    {
        QFETCH(bool, deviceFull);
        QFETCH(qint64, written);
        QFETCH(QString, critical);
        QFETCH(QString, reason);

        const QByteArray whole = pattern(300000);
        TestSupport::writeFile(nginx.root() + "/full.gguf", whole);
        const GNN::ModelFile file = modelFile("full.gguf", whole.size(), nginx.url("full.gguf"));
        const QString target = targetOf(file);
        if (deviceFull)
            QVERIFY(QFile::link("/dev/full", target));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression('^' + critical));

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        if (!deviceFull) {
            limited.rlim_cur = rlim_t(written);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        Transfer* transfer = start(file);
        const bool ended = transfer && waitForEnd(transfer);
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(ended);

        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QCOMPARE(ends.value(transfer).received, written);
        QCOMPARE(ends.value(transfer).error, QStringLiteral("Error writing %1: %2").arg(target, reason));
        if (!deviceFull)
            QCOMPARE(TestSupport::readFile(target), whole.left(int(written)));
    }

    // Six at once, each on its own connection and writer: every file whole
    // and in order, large enough to pass through many reads.
    void sixAtOnceArriveWhole_data()
    {
        QTest::addColumn<bool>("https");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }
    void sixAtOnceArriveWhole()
    {
        QFETCH(bool, https);
        std::vector<QByteArray> served;
        std::vector<GNN::ModelFile> files;
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("six%1.gguf").arg(i);
            served.push_back(pattern((6 << 20) + 4321 * i, i));
            TestSupport::writeFile(nginx.root() + '/' + name, served.back());
            files.push_back(modelFile(name, served.back().size(), nginx.url(name, https)));
        }
        const std::vector<End> result = runAtOnce(files);
        QCOMPARE(result.size(), files.size());

        for (int i = 0; i < 6; ++i) {
            QCOMPARE(result[i].state, int(Transfer::Done));
            QCOMPARE(result[i].received, qint64(served[i].size()));
            QVERIFY(TestSupport::readFile(targetOf(files[i])) == served[i]);
        }
    }

    // A size limit that only one of six files reaches: that one fails, the
    // others are written whole.
    void writeErrorEndsOnlyItsTransfer()
    {
        constexpr int limit = 100000;
        std::vector<QByteArray> served;
        std::vector<GNN::ModelFile> files;
        for (int i = 0; i < 6; ++i) {
            const QString name = i == 3 ? QStringLiteral("big.gguf") : QStringLiteral("small%1.gguf").arg(i);
            served.push_back(pattern(i == 3 ? 3 * limit : limit - 1000 * i, i));
            TestSupport::writeFile(nginx.root() + '/' + name, served.back());
            files.push_back(modelFile(name, served.back().size(), nginx.url(name)));
        }
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error writing .*/big.gguf"));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = rlim_t(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const std::vector<End> result = runAtOnce(files);
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(result.size(), files.size());

        for (int i = 0; i < 6; ++i) {
            QCOMPARE(result[i].state, int(i == 3 ? Transfer::Failed : Transfer::Done));
            QCOMPARE(TestSupport::readFile(targetOf(files[i])), served[i].left(limit));
        }
    }

    void unopenableTargetIsReported()
    {
        const GNN::ModelFile file = modelFile("dir.gguf", 100, nginx.url("dir.gguf"));
        const QString target = targetOf(file);
        QVERIFY(QDir().mkpath(target));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Error opening " + target));

        QVERIFY(!start(file));
        QTest::qWait(50);
        QCOMPARE(errors, QStringList{"Error opening " + target});
        QVERIFY(ends.isEmpty());
    }

private:
    // Starts a transfer kept, as the window keeps them, until its end arrives.
    Transfer* start(const GNN::ModelFile& file, bool secondCloud = false)
    {
        std::unique_ptr<Transfer> transfer = init_transfer(
            network, *store, file, secondCloud, &window,
            [this](Transfer* ended) {
                End& end = ends[ended];
                ++end.count;
                end.state = ended->state;
                end.received = ended->received;
                end.error = ended->error;
                for (auto it = running.begin(); it != running.end(); ++it) {
                    if (it->get() == ended) {
                        running.erase(it);
                        break;
                    }
                }
            },
            [this](const QString& text) { errors << text; });
        if (!transfer)
            return nullptr;
        running.push_back(std::move(transfer));
        return running.back().get();
    }

    // Starts all at once and waits for every end: nothing when one does not
    // end; a transfer that did not start shows as an End that never came.
    std::vector<End> runAtOnce(const std::vector<GNN::ModelFile>& files)
    {
        std::vector<Transfer*> transfers;
        for (const GNN::ModelFile& file : files)
            transfers.push_back(start(file));
        std::vector<End> result;
        if (!QTest::qWaitFor([&] { return running.empty(); }, 4 * endTimeoutMs))
            return result;
        for (Transfer* transfer : transfers)
            result.push_back(transfer ? ends.value(transfer) : End{});
        return result;
    }

    bool waitForEnd(Transfer* transfer)
    {
        return QTest::qWaitFor([&] { return ends.contains(transfer); }, endTimeoutMs);
    }

    QString targetOf(const GNN::ModelFile& file)
    {
        return QString::fromStdString(store->file_path(file));
    }

    const QByteArray faultBody = pattern(200000, 3);
    const QByteArray digestBody = pattern(1600000, 5);
    TestSupport::NginxServer nginx;
    TestSupport::FaultServer faults{faultBody};
    QSslConfiguration untrusted;
    QNetworkAccessManager network;
    QObject window;
    std::unique_ptr<QTemporaryDir> models;
    std::unique_ptr<ModelStore> store;
    std::vector<std::unique_ptr<Transfer>> running;
    QMap<Transfer*, End> ends;
    QStringList errors;
    int serial = 0;
};

HARBELL_TEST_MAIN(TransferTest)
#include "transfer_test.moc"
