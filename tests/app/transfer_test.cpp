#include "app/sha256.h"
#include "app/transfer.h"
#include "tests/support/fault_server.h"
#include "tests/support/forward_proxy.h"
#include "tests/support/nginx_server.h"
#include "tests/support/open_files.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_main.h"
#include "tests/support/tmpfs_mount.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dlfcn.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int endTimeoutMs = 15000;

enum Protocol { Http, Https, Http2 };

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
    qint64 fetched = -1;
    QString error;
};

// A disk slower than the network, with the test setting its pace: while the gate
// is shut, writes to the file it names wait; each let() lets one more through.
class WriteGate
{
public:
    void shut(const QString& path)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        name = QFile::encodeName(path).toStdString();
        passes = 0;
        shutGate = true;
    }
    void let()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++passes;
        changed.notify_all();
    }
    void open()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        shutGate = false;
        changed.notify_all();
    }
    void pass(int fd)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!shutGate || !TestSupport::openOn(fd, name))
            return;
        changed.wait(lock, [this] { return !shutGate || passes > 0; });
        if (shutGate)
            --passes;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::string name;
    int passes = 0;
    bool shutGate = false;
};
WriteGate writeGate;

// A disk that fails to write the file back. The system reports that once,
// to the first sync of the file that follows: a later one passes.
class SyncFault
{
public:
    void failFor(const QString& path)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        name = QFile::encodeName(path).toStdString();
    }
    void clear() { failFor(QString()); }
    bool fails(int fd)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!TestSupport::openOn(fd, name))
            return false;
        name.clear();
        return true;
    }

private:
    std::mutex mutex;
    std::string name;
};
SyncFault syncFault;

// A disk that fails for a moment (a USB disk, a network file system): the
// write that would take the file it names past `at` bytes stops short there,
// the next `failures` writes fail with EIO, and later ones work again.
class WriteFault
{
public:
    void failFor(const QString& path, qint64 at, int failures)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        name = QFile::encodeName(path).toStdString();
        point = at;
        left = failures;
        written = 0;
    }
    void clear() { failFor(QString(), 0, 0); }
    // How much of `size` bytes to write; -1 for a failure.
    ssize_t allowed(int fd, size_t size)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (name.empty() || !TestSupport::openOn(fd, name))
            return ssize_t(size);
        if (written < point) {
            const qint64 taken = std::min(qint64(size), point - written);
            written += taken;
            return ssize_t(taken);
        }
        if (left == 0)
            return ssize_t(size);
        --left;
        return -1;
    }

private:
    std::mutex mutex;
    std::string name;
    qint64 point = 0;
    int left = 0;
    qint64 written = 0;
};
WriteFault writeFault;

} // namespace

extern "C" int fdatasync(int fd)
{
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    if (syncFault.fails(fd)) {
        errno = EIO;
        return -1;
    }
    return next(fd);
}

// Every write(2) of the process comes here first; only the gated file waits.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    writeGate.pass(fd);
    const ssize_t allowed = writeFault.allowed(fd, size);
    if (allowed < 0) {
        errno = EIO;
        return -1;
    }
    return next(fd, data, size_t(allowed));
}

namespace {

// Clock ticks of CPU time each thread of this process has used so far.
QMap<QString, qint64> threadTicks()
{
    QMap<QString, qint64> ticks;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray stat = TestSupport::readFile(tasks.filePath(task) + "/stat");
        // utime and stime are fields 14 and 15, counted after the name in parentheses.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ticks[task] = fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

} // namespace

class TransferTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(nginx.start(), qPrintable(nginx.errorString()));
        nginx.trustCertificate();
        QVERIFY(faults.listen());
        TestSupport::writeFile(nginx.root() + "/fault.gguf", faultBody);
        const QByteArray page = "<html><body>Sign in</body></html>";
        const QByteArray close = "Connection: close\r\n";
        const QByteArray length = "Content-Length: " + QByteArray::number(faultBody.size()) + "\r\n";
        faults.answer("/portal-chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close + "\r\n"
                                             + QByteArray::number(page.size(), 16) + "\r\n" + page + "\r\n0\r\n\r\n");
        faults.answer("/overflowing-length",
                      "HTTP/1.1 200 OK\r\nContent-Length: 100000000000000000000000\r\n" + close + "\r\n" + faultBody);
        const auto rest = [&](const QByteArray& ranges) {
            return "HTTP/1.1 206 Partial Content\r\n" + ranges + "Content-Length: "
                   + QByteArray::number(faultBody.size() - 1000) + "\r\n" + close + "\r\n" + faultBody.mid(1000);
        };
        faults.answer("/range-of-another-size", rest("Content-Range: bytes 1000-199999/500000\r\n"));
        faults.answer("/range-of-no-size", rest("Content-Range: bytes 1000-199999/*\r\n"));
        faults.answer("/two-ranges", rest("Content-Range: bytes 1000-199999/200000\r\n"
                                          "Content-Range: bytes 1000-199999/200000\r\n"));
        faults.answer("/range-from-0", "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-199999/200000\r\n"
                                           + length + close + "\r\n" + faultBody);
        // Pages that no length frames: read to the close, or sent in the identity coding.
        faults.answer("/page-to-the-close",
                      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n" + close + "\r\n" + page);
        faults.answer("/identity-page", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\nContent-Type: Text/Plain\r\n"
                                            + close + "\r\n" + page);
        faults.answer("/xhtml-range",
                      rest("Content-Type: application/xhtml+xml\r\nContent-Range: bytes 1000-199999/200000\r\n"));
        faults.answer("/unversioned-status", "HTTP/x 404 Not Found\r\n" + length + close + "\r\n" + faultBody);
        faults.answer("/cr-in-name", "HTTP/1.1 200 OK\r\nX-Note\rTrace: 1\r\n" + length + close + "\r\n" + faultBody);
        faults.answer("/unreadable-location", "HTTP/1.1 302 Found\r\nLocation: http://user:secret@[::1/f.gguf\r\n"
                                                  "Content-Length: 0\r\n" + close + "\r\n");
        faults.answer("/bad-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close + "\r\n1000\r\n"
                                        + faultBody.left(4096) + "\r\nzz\r\n" + faultBody.mid(4096) + "\r\n0\r\n\r\n");
        faults.answer("/lower-case-status", "hTTP/1.1 200 OK\r\n" + length + close + "\r\n" + faultBody);
        faults.answer("/lone-cr", "HTTP/1.1 200 OK\r\n\r" + length + close + "\r\n" + faultBody);
        faults.answer("/cr-colon", "HTTP/1.1 200 OK\r\n\r:\r\n" + length + close + "\r\n" + faultBody);
        faults.answer("/ftp", "HTTP/1.1 302 Found\r\nLocation: ftp://user:secret@127.0.0.1/f.gguf\r\n"
                              "Content-Length: 0\r\n" + close + "\r\n");
    }

    void init()
    {
        models.reset(new QTemporaryDir);
        store.reset(new ModelStore(models->path().toStdString()));
        ends.clear();
        errors.clear();
        notices.clear();
    }

    void cleanup()
    {
        // A test that failed half-way leaves no write waiting.
        writeGate.open();
        running.clear();
    }

    // Cloud 1 fetches over HTTP and Cloud 2 over HTTPS, both from nginx; over
    // HTTPS nginx speaks HTTP/1.1, or HTTP/2 on a port of its own. After a
    // failure the next attempt, with the file in its place, ends with it at once.
    void fetchesFromNginx_data()
    {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<qint64>("catalogSize");
        QTest::addColumn<QByteArray>("onDisk");   // under the file's own name, as earlier versions left it
        QTest::addColumn<qint64>("fetched");   // less than the file when the range was asked and honoured; -1 for any
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<QByteArray>("result");   // the file, or what stays of its part; null for nothing
        QTest::addColumn<QString>("critical");

        const QByteArray whole = pattern(300000);
        const QByteArray longer = whole + "0123456789";
        const qint64 size = whole.size();
        const qint64 page = TestSupport::NginxServer::portalPage().size();
        const QString ofTheFile = QStringLiteral(" for a file of %1 bytes").arg(size);
        for (const int protocol : {Http, Https, Http2}) {
            const char* scheme = protocol == Http ? "http: " : protocol == Https ? "https: " : "http2: ";
            const bool secure = protocol != Http;
            auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s%s", scheme, name); };
            row("no file") << protocol << QString() << whole << size << QByteArray() << size << int(Transfer::Done)
                           << size << whole << QString();
            row("partial file resumes with 206")
                << protocol << QString() << whole << size << whole.left(1000) << size - 1000 << int(Transfer::Done)
                << size << whole << QString();
            // As a server with no map of types labels every file: the length tells it is the file.
            row("file labelled as text") << protocol << QString("untyped/") << whole << size << QByteArray() << size
                                         << int(Transfer::Done) << size << whole << QString();
            row("partial file labelled as text resumes")
                << protocol << QString("untyped/") << whole << size << whole.left(1000) << size - 1000
                << int(Transfer::Done) << size << whole << QString();
            row("server ignores the range")
                << protocol << QString("norange/") << whole << size << QByteArray(1000, 'x') << size
                << int(Transfer::Done) << size << whole << QString();
            // Asking for the bytes beyond its end would fail for ever.
            row("file longer than the catalog is replaced")
                << protocol << QString() << whole << size << longer << size << int(Transfer::Done) << size << whole
                << QString();
            // Never from HTTPS down to plain HTTP.
            row("redirect to plain HTTP")
                << protocol << QString("plain/") << whole << size << QByteArray() << qint64(secure ? 0 : size)
                << int(secure ? Transfer::Failed : Transfer::Done) << qint64(secure ? 0 : size)
                << (secure ? QByteArray() : whole) << QString();
            // As the model host sends its files on to its CDN: a second connection to check.
            row("redirect to HTTPS") << protocol << QString("secure/") << whole << size << QByteArray() << size
                                     << int(Transfer::Done) << size << whole << QString();
            // Told by its length, before a byte of it is written.
            row("body one byte short")
                << protocol << QString() << whole.chopped(1) << size << QByteArray() << qint64(0)
                << int(Transfer::Failed) << qint64(0) << QByteArray()
                << QStringLiteral("Transfer::received an answer of %1 bytes").arg(size - 1) + ofTheFile;
            // A captive portal's page in place of the file.
            row("portal page") << protocol << QString("portal/sized/") << whole << size << QByteArray() << qint64(0)
                               << int(Transfer::Failed) << qint64(0) << QByteArray()
                               << QStringLiteral("Transfer::received an answer of %1 bytes").arg(page) + ofTheFile;
            // Without a length, told by the type it says it is, before a byte of it is written.
            row("portal page of no length")
                << protocol << QString("portal/unsized/") << whole << size << QByteArray() << qint64(0)
                << int(Transfer::Failed) << qint64(0) << QByteArray()
                << QStringLiteral("Transfer::received content type = text/html");
            row("portal page to a resume")
                << protocol << QString("portal/sized/") << whole << size << whole.left(1000) << qint64(0)
                << int(Transfer::Failed) << qint64(0) << whole.left(1000)
                << QStringLiteral("Transfer::received a whole answer of %1 bytes to a resume").arg(page);
            // The server's file is of another size than the catalog's: another file.
            row("206 from a file of another size")
                << protocol << QString() << whole.left(250000) << size << whole.left(1000) << qint64(0)
                << int(Transfer::Failed) << qint64(0) << whole.left(1000)
                << "Transfer::received content range = bytes 1000-249999/250000" + ofTheFile;
        }
    }
    void fetchesFromNginx()
    {
        QFETCH(int, protocol);
        QFETCH(QString, route);
        QFETCH(QByteArray, served);
        QFETCH(qint64, catalogSize);
        QFETCH(QByteArray, onDisk);
        QFETCH(qint64, fetched);
        QFETCH(int, state);
        QFETCH(qint64, received);
        QFETCH(QByteArray, result);
        QFETCH(QString, critical);

        const QString name = QStringLiteral("f%1.safetensors").arg(++serial);
        TestSupport::writeFile(nginx.root() + '/' + name, served);
        const auto secureUrl = [&](const QString& path) {
            return protocol == Http2 ? nginx.http2Url(path) : nginx.url(path, true);
        };
        GNN::ModelFile file = modelFile(name, catalogSize, nginx.url(route + name), secureUrl(route + name));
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

        Transfer* transfer = start(file, protocol != Http);
        QVERIFY(transfer);
        QCOMPARE(transfer->state, int(Transfer::Running));
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QCOMPARE(end.count, 1);
        QCOMPARE(end.state, state);
        QCOMPARE(end.received, received);
        if (fetched >= 0)
            QCOMPARE(end.fetched, fetched);
        // Only a complete file has its name; anything less stays a part.
        const bool done = state == Transfer::Done;
        const QString kept = done ? target : partOf(file);
        QCOMPARE(QFileInfo::exists(kept), !result.isNull());
        QCOMPARE(TestSupport::readFile(kept), result);
        QCOMPARE(QFileInfo::exists(done ? partOf(file) : target), false);
        if (done)
            return;

        // The next attempt, once the server has the file, gets it at once.
        const QByteArray whole = pattern(int(catalogSize));
        TestSupport::writeFile(nginx.root() + '/' + name, whole);
        file.urls = {{"HuggingFace", nginx.url(name).toString().toStdString()},
                     {"RegRu", secureUrl(name).toString().toStdString()}};
        ends.clear();
        Transfer* retry = start(file, protocol != Http);
        QVERIFY(retry && waitForEnd(retry));
        QVERIFY2(ends.value(retry).state == Transfer::Done, qPrintable(ends.value(retry).error));
        QCOMPARE(ends.value(retry).fetched, catalogSize - result.size());
        QCOMPARE(TestSupport::readFile(target), whole);
        QVERIFY(!QFileInfo::exists(partOf(file)));
    }

    // Whatever the server does, what stays is the file under its name, or a
    // clean start of it as its part (or the part as it was), and the next
    // attempt, from a server that has the file, ends with it at once.
    void survivesFaultsOfTheServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("onDisk");   // the part before
        QTest::addColumn<bool>("digest");         // the catalog has the file's
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("kept");   // bytes on disk afterwards, -1 for any start of the body
        QTest::addColumn<QString>("reason");   // the error told, when it matters
        QTest::addColumn<QString>("critical");

        const QByteArray none;
        const QByteArray resumed = faultBody.left(1000);
        QByteArray corrupt = faultBody;
        corrupt[5000] = char(corrupt[5000] ^ 1);
        const int size = faultBody.size();
        const int failed = Transfer::Failed;
        QTest::newRow("body cut short") << "/cut" << none << false << failed << -1 << QString() << QString();
        QTest::newRow("connection dropped mid-file")
            << "/drop" << none << false << failed << size / 2 << QString() << QString();
        QTest::newRow("206 at the wrong offset") << "/wrong-offset" << resumed << false << failed << 1000 << QString()
                                                 << "Transfer::received content range";
        QTest::newRow("redirect loop") << "/loop" << none << false << failed << 0 << QString() << QString();
        QTest::newRow("three redirects") << "/redirect/3" << none << false << int(Transfer::Done) << size
                                         << QString() << QString();
        QTest::newRow("four redirects") << "/redirect/4" << none << false << failed << 0
                                        << QString("Too many redirects") << QString();
        // A mirror that hands out its cookie with the redirect and asks for it at the target.
        QTest::newRow("cookie of the redirect") << "/cookie" << none << false << int(Transfer::Done) << size
                                                << QString() << QString();
        QTest::newRow("chunked body") << "/chunked" << none << false << int(Transfer::Done) << size << QString()
                                      << QString();
        QTest::newRow("chunked body cut short")
            << "/chunked-cut" << none << false << failed << -1 << QString() << QString();
        const QString compressed = "The server sent the file compressed (gzip), which was not asked for";
        const QString encodingLog = "Transfer::received content encoding = gzip";
        QTest::newRow("gzip body though identity was asked for")
            << "/gzip" << none << false << failed << 0 << compressed << encodingLog;
        // The whole-file answer to a resume must not empty the part first.
        QTest::newRow("gzip body for a resume") << "/gzip" << resumed << false << failed << 1000 << compressed
                                                << encodingLog;
        // A portal's or a CDN's page is not the file: it leaves no part, and
        // the part that was there stays as it was (a complete one with the
        // wrong bytes has gone to the trash before the request).
        const QString notResumed = "The server did not continue the download and sent something other than the file";
        const QString notTheFile = "The server sent something other than the file";
        const QString sized = "Transfer::received an answer of ";
        const QString complete = "Transfer::received a complete answer of ";
        QTest::newRow("200 page to a resume") << "/portal" << resumed << false << failed << 1000 << notResumed
                                              << "Transfer::received a whole answer";
        QTest::newRow("chunked 200 page to a resume") << "/portal-chunked" << resumed << false << failed << 1000
                                                      << notResumed << "Transfer::received a whole answer";
        QTest::newRow("200 page") << "/portal" << none << false << failed << 0 << notTheFile << sized;
        QTest::newRow("chunked 200 page") << "/portal-chunked" << none << false << failed << 0 << notTheFile
                                          << complete;
        QTest::newRow("200 page to a complete part")
            << "/portal" << faultBody << false << failed << size << notTheFile << sized;
        QTest::newRow("chunked 200 page to a complete part")
            << "/portal-chunked" << faultBody << false << failed << size << notTheFile << sized;
        const QString trashedThen = "checksum mismatch, moved to the trash; ";
        QTest::newRow("200 page to a complete part with wrong bytes")
            << "/portal" << corrupt << true << failed << 0 << trashedThen + notTheFile << sized;
        QTest::newRow("chunked 200 page to a complete part with wrong bytes")
            << "/portal-chunked" << corrupt << true << failed << 0 << trashedThen + notTheFile << complete;
        // The whole file to a resume replaces the part.
        QTest::newRow("whole file to a resume") << "/file" << resumed << false << int(Transfer::Done) << size
                                                << QString() << QString();
        // Told by its length, before a byte of it is written.
        QTest::newRow("body longer than the catalog's size")
            << "/longer" << none << false << failed << 0
            << QString("The server sent more than the %1 bytes of the file").arg(size)
            << "Transfer::received more than the";
        const QString faultyLength = "Transfer::received content length = ";
        QTest::newRow("Content-Length too large for a number")
            << "/overflowing-length" << none << false << failed << 0
            << QString("The server sent a faulty Content-Length (100000000000000000000000)") << faultyLength;
        // A range of a file of another size, or of no known size, is of another file.
        const QString range = "Transfer::received content range = ";
        QTest::newRow("206 from a file of another size")
            << "/range-of-another-size" << resumed << false << failed << 1000 << notTheFile << range;
        QTest::newRow("206 from a file of no known size")
            << "/range-of-no-size" << resumed << false << failed << 1000 << notTheFile << range;
        QTest::newRow("two Content-Ranges")
            << "/two-ranges" << resumed << false << failed << 1000
            << QString("The server sent a faulty Content-Range (bytes 1000-199999/200000, bytes 1000-199999/200000)")
            << range;
        // Asked for the whole file, a 206 that continues the part would double it.
        QTest::newRow("206 from 0 to a complete part")
            << "/range-from-0" << faultBody << false << failed << size
            << QString("The server sent another part of the file than the one asked for") << range;
        // Heads that curl ends elsewhere than a blank line, or reads otherwise.
        const QString faulty = "The answer of 127.0.0.1 is faulty";
        QTest::newRow("status line in lower case")
            << "/lower-case-status" << none << false << failed << 0 << faulty << QString();
        QTest::newRow("header line after a lone CR")
            << "/lone-cr" << none << false << failed << 0 << faulty << QString();
        QTest::newRow("header line of CR and colon")
            << "/cr-colon" << none << false << failed << 0 << faulty << QString();
        QTest::newRow("status line without a version")
            << "/unversioned-status" << none << false << failed << 0 << faulty << QString();
        // What curl refuses or cannot read is told as the server's, with what it sent.
        QTest::newRow("CR in a header's name")
            << "/cr-in-name" << none << false << failed << 0
            << faulty + ": it sent the header line \"X-Note\\rTrace: 1\", which cannot be read" << QString();
        QTest::newRow("Location curl cannot read")
            << "/unreadable-location" << none << false << failed << 0
            << faulty + ": it sent a redirect to \"http://user@[::1/f.gguf\", which is no usable address" << QString();
        // What came in the chunks before the broken one is a clean start of the file.
        QTest::newRow("malformed chunk")
            << "/bad-chunk" << none << false << failed << 4096
            << faulty + ": it sent a malformed chunked body (Illegal or missing hexadecimal sequence in chunked-encoding)"
            << QString();
        // Without a length a page is told from a file cut off by the type it says it is.
        const QString type = "Transfer::received content type = ";
        QTest::newRow("page read to the close")
            << "/page-to-the-close" << none << false << failed << 0 << notTheFile << type;
        QTest::newRow("page read to the close, with a digest")
            << "/page-to-the-close" << none << true << failed << 0 << notTheFile << type;
        QTest::newRow("page in the identity coding")
            << "/identity-page" << none << false << failed << 0 << notTheFile << type;
        // A 206 that continues the part exactly is the file, whatever it says it is.
        QTest::newRow("206 that says it is a page")
            << "/xhtml-range" << resumed << false << int(Transfer::Done) << size << QString() << QString();
    }
    void survivesFaultsOfTheServer()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, digest);
        QFETCH(int, state);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        QFETCH(QString, critical);

        GNN::ModelFile file = modelFile("fault.gguf", faultBody.size(), faults.url(path));
        if (digest) {
            const QByteArray sum = QCryptographicHash::hash(faultBody, QCryptographicHash::Sha256);
            std::copy(sum.begin(), sum.end(), file.sha2.begin());
        }
        const QString part = partOf(file);
        if (!onDisk.isEmpty())
            TestSupport::writeFile(part, onDisk);
        if (!critical.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression('^' + QRegularExpression::escape(critical)));

        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QCOMPARE(end.count, 1);
        QCOMPARE(end.state, state);
        if (!reason.isEmpty())
            QCOMPARE(end.error, reason);
        if (state == Transfer::Done) {
            QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
            QVERIFY(!QFileInfo::exists(part));
            return;
        }
        QVERIFY(!QFileInfo::exists(targetOf(file)));
        // Whatever stays is a clean start of the file, counted as it was written, or the part as it was.
        const QByteArray content = TestSupport::readFile(part);
        QVERIFY(faultBody.startsWith(content) || content == onDisk);
        if (kept >= 0) {
            QCOMPARE(content.size(), kept);
            QCOMPARE(QFileInfo::exists(part), kept > 0);
        }
        if (onDisk.isEmpty())
            QCOMPARE(end.received, qint64(content.size()));

        // The next attempt, from a server that has the file and honours the range.
        const bool resumable = faultBody.startsWith(content) && content.size() < faultBody.size();
        file.urls = {{"HuggingFace", nginx.url("fault.gguf").toString().toStdString()}};
        ends.clear();
        Transfer* retry = start(file);
        QVERIFY(retry && waitForEnd(retry));
        QVERIFY2(ends.value(retry).state == Transfer::Done, qPrintable(ends.value(retry).error));
        QCOMPARE(ends.value(retry).fetched, qint64(faultBody.size() - (resumable ? content.size() : 0)));
        QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
        QVERIFY(!QFileInfo::exists(part));
    }

    // A server that sends nothing, or too little to matter, ends the transfer
    // with its reason; the part on disk stays for the next attempt.
    void slowServersTimeOut_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("reason");
        QTest::newRow("silent") << "/silent" << false << "Timed out: nothing came from the server for 0.3 s";
        QTest::newRow("one byte every 100 ms")
            << "/drip" << false << "Timed out: less than 1 KB came from the server in 0.3 s";
        // A server that takes the connection and never answers the TLS handshake.
        QTest::newRow("TLS handshake never answered")
            << "/silent" << true << "Timed out: nothing came from the server for 0.3 s";
    }
    void slowServersTimeOut()
    {
        QFETCH(QString, path);
        QFETCH(bool, https);
        QFETCH(QString, reason);
        QUrl url = faults.url(path);
        if (https)
            url.setScheme("https");
        const GNN::ModelFile file = modelFile("slow.gguf", faultBody.size(), url);
        TestSupport::writeFile(partOf(file), faultBody.left(1000));
        Transfer* transfer = start(file, false, 300);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QCOMPARE(ends.value(transfer).error, reason);
        QVERIFY(faultBody.startsWith(TestSupport::readFile(partOf(file))));
    }

    // Reading back and hashing a resumed part holds the reading of the reply;
    // that wait is ours, not the server's, and must not time the transfer out.
    void longReadBackOutlastsTheTimeout()
    {
        // Sparse zeros: large enough that hashing them takes several timeouts.
        constexpr qint64 resumed = qint64(768) << 20;
        constexpr qint64 size = resumed + (4 << 20);
        const QString name = QStringLiteral("zeros%1.gguf").arg(++serial);
        QFile served(nginx.root() + '/' + name);
        QVERIFY(served.open(QIODevice::WriteOnly) && served.resize(size));
        served.close();
        GNN::ModelFile file = modelFile(name, size, nginx.url(name));
        file.sha2 = zerosDigest(size);
        QFile part(partOf(file));
        QVERIFY(part.open(QIODevice::WriteOnly) && part.resize(resumed));
        part.close();

        Transfer* transfer = start(file, false, 100);
        QVERIFY(transfer);
        QVERIFY(QTest::qWaitFor([&] { return ends.contains(transfer); }, 60000));
        QCOMPARE(ends.value(transfer).error, QString());
        QCOMPARE(ends.value(transfer).state, int(Transfer::Done));
        QCOMPARE(ends.value(transfer).fetched, size - resumed);
        QCOMPARE(QFileInfo(targetOf(file)).size(), size);
        QFile::remove(served.fileName());
    }

    // A server that keeps the connection open after the last byte: the file is
    // complete then, and the transfer ends without waiting for the server.
    void endsAtTheLastByte()
    {
        GNN::ModelFile file = modelFile("held.gguf", faultBody.size(), faults.url("/hold"));
        const QByteArray digest = QCryptographicHash::hash(faultBody, QCryptographicHash::Sha256);
        std::copy(digest.begin(), digest.end(), file.sha2.begin());
        Transfer* transfer = start(file, false, 60000);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).state, int(Transfer::Done));
        QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
        QVERIFY(!QFileInfo::exists(partOf(file)));
    }

    // Header lines without end: the transfer ends once they pass their bound,
    // long before its timeout, and no thread keeps reading them.
    void endlessHeadersEndAtTheirBound()
    {
        const QStringList threadsBefore = threadTicks().keys();
        const GNN::ModelFile file = modelFile("headers.gguf", faultBody.size(), faults.url("/endless-headers"));
        QElapsedTimer clock;
        clock.start();
        Transfer* transfer = start(file, false, 60000);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).error, QString("The server sent more than 64 KB of headers"));
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));

        faults.drop_connections();
        QTRY_VERIFY_WITH_TIMEOUT(threadTicks().size() <= threadsBefore.size(), 10000);
        const QMap<QString, qint64> before = threadTicks();
        QTest::qWait(500);
        const QMap<QString, qint64> after = threadTicks();
        for (auto it = after.begin(); it != after.end(); ++it)
            QVERIFY2(it.value() - before.value(it.key()) < sysconf(_SC_CLK_TCK) / 10, qPrintable(it.key()));
    }

    // Room on the disk that comes back while more of the reply waits: the wait
    // for the disk ends, and the timeout counts the server's silence again.
    void timeoutHoldsAfterTheDiskCaughtUp()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket* peer = nullptr;
        connect(&server, &QTcpServer::newConnection, [&] { peer = server.nextPendingConnection(); });
        // Four of them fill the writer's 512 KiB, however the socket splits them.
        constexpr int piece = 128 << 10;
        const QByteArray body = pattern(16 * piece, 9);
        const QUrl url(QString("http://127.0.0.1:%1/paced").arg(server.serverPort()));
        const GNN::ModelFile file = modelFile("paced.gguf", body.size(), url);
        writeGate.shut(partOf(file));
        Transfer* transfer = start(file, false, 300);
        QVERIFY(transfer);
        QByteArray request;
        QTRY_VERIFY(peer && (request += peer->readAll()).contains("\r\n\r\n"));
        peer->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        int sent = 0;
        for (; sent < 4; ++sent) {
            peer->write(body.mid(sent * piece, piece));
            QTRY_COMPARE(transfer->fetched(), qint64(sent + 1) * piece);
        }
        // The next one waits for the disk.
        peer->write(body.mid(sent++ * piece, piece));
        QTest::qWait(200);
        QCOMPARE(transfer->fetched(), qint64(4) * piece);
        // One write reaches the disk: below the bound again, not yet down to half.
        writeGate.let();
        QTRY_VERIFY(QFileInfo(partOf(file)).size() > 0);
        peer->write(body.mid(sent++ * piece, piece));
        QTest::qWait(200);
        // The disk catches up; the server says nothing more.
        writeGate.open();
        QVERIFY(waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).error, QString("Timed out: nothing came from the server for 0.3 s"));
        QCOMPARE(ends.value(transfer).received, qint64(sent) * piece);
        QCOMPARE(TestSupport::readFile(partOf(file)), body.left(sent * piece));
    }

    // The bytes must hash to the catalog's digest, a resumed part included;
    // a file that does not goes to the trash.
    void checksTheDigest_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("served");   // null for a server that refuses the connection
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("told");   // while the transfer goes on
        const QString trashed = "checksum mismatch, moved to the trash";

        QByteArray corrupt = digestBody;
        corrupt[1000000] = char(corrupt[1000000] ^ 1);
        QByteArray wrongStart = digestBody.left(1000);
        wrongStart[10] = char(wrongStart[10] ^ 1);
        QTest::newRow("whole file") << QByteArray() << digestBody << true << QString();
        // Longer than one read of the part, so that it is read back in pieces.
        QTest::newRow("resumed part") << digestBody.left(1200000) << digestBody << true << QString();
        QTest::newRow("right size, wrong bytes") << QByteArray() << corrupt << false << QString();
        QTest::newRow("resumed part with wrong bytes") << wrongStart << digestBody << false << QString();
        // What a program ended between the last byte and the digest leaves: with
        // the wrong bytes it goes as any such file does, and the file comes afresh.
        QTest::newRow("whole part never checked") << corrupt << digestBody << true << trashed;
        // Gone before the request fails, so that no later attempt reads it
        // again; the end tells of it too.
        QTest::newRow("whole part never checked, server unreachable") << corrupt << QByteArray() << false << trashed;
    }
    void checksTheDigest()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, served);
        QFETCH(bool, matches);
        QFETCH(QString, told);

        const QString name = QStringLiteral("digest%1.gguf").arg(++serial);
        QUrl url = nginx.url(name);
        QTcpServer closed;
        if (served.isNull()) {
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(closed.serverPort()).arg(name));
            closed.close();
        } else {
            TestSupport::writeFile(nginx.root() + '/' + name, served);
        }
        GNN::ModelFile file = modelFile(name, digestBody.size(), url);
        const QByteArray digest = QCryptographicHash::hash(digestBody, QCryptographicHash::Sha256);
        std::copy(digest.begin(), digest.end(), file.sha2.begin());
        const QString target = targetOf(file);
        if (!onDisk.isNull())
            TestSupport::writeFile(partOf(file), onDisk);
        const bool mismatch = !matches || !told.isEmpty();
        if (mismatch)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Checksum mismatch of " + target));

        Transfer* transfer = start(file);
        QVERIFY(transfer);
        // Wrong bytes never have the file's name, not even for a moment.
        bool named = false;
        QVERIFY(QTest::qWaitFor([&] {
            named = named || QFileInfo::exists(target);
            return ends.contains(transfer);
        }, endTimeoutMs));
        QCOMPARE(named, matches);

        const End end = ends.value(transfer);
        QCOMPARE(end.state, int(matches ? Transfer::Done : Transfer::Failed));
        if (served.isNull())
            QVERIFY2(end.error.startsWith(told + "; Could not connect to 127.0.0.1 ("), qPrintable(end.error));
        else
            QCOMPARE(end.error, matches ? QString() : QString("checksum mismatch, moved to the trash"));
        QCOMPARE(notices, told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(QFileInfo::exists(target), matches);
        if (matches)
            QCOMPARE(TestSupport::readFile(target), digestBody);
        QVERIFY(!QFileInfo::exists(partOf(file)));
        const QString trashed = TestSupport::Sandbox::current().dataHome() + "/Trash/files/" + name + ".part";
        QCOMPARE(QFileInfo::exists(trashed), mismatch);
        if (!told.isEmpty())
            QCOMPARE(TestSupport::readFile(trashed), onDisk);
    }

    // Whatever the answer's framing, the transfer ends with the file or with a
    // reason, and what stays in the part is a clean start of the file.
    void framingFaultsEndInTheFileOrAReason_data()
    {
        QTest::addColumn<QByteArray>("reply");
        const QByteArray body = faultBody;
        const QByteArray length = QByteArray::number(body.size());
        const QByteArray close = "Connection: close\r\n";
        auto chunks = [&](const QByteArray& sizeLine) {
            return sizeLine + "\r\n" + body.left(5) + "\r\n" + QByteArray::number(body.size() - 5, 16) + "\r\n"
                   + body.mid(5) + "\r\n0\r\n\r\n";
        };
        const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close + "\r\n";
        QTest::newRow("two transfer codings, chunked then identity")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n" + close + "\r\n"
                   + chunks("5");
        QTest::newRow("folded header line") << "HTTP/1.1 200 OK\r\nX-Note: a\r\n Content-Length: 5\r\nContent-Length: "
                                                   + length + "\r\n" + close + "\r\n" + body;
        QTest::newRow("chunk-size line over 4 KiB") << chunkedHead + chunks("5;" + QByteArray(5000, 'x'));
        QTest::newRow("chunk size 0x5") << chunkedHead + chunks("0x5");
        QTest::newRow("chunk size +5") << chunkedHead + chunks("+5");
        QTest::newRow("status 2000") << "HTTP/1.1 2000 OK\r\nContent-Length: " + length + "\r\n" + close + "\r\n" + body;
        QTest::newRow("status HTTP/1.9X200") << "HTTP/1.9X200 OK\r\nContent-Length: " + length + "\r\n" + close + "\r\n"
                                                    + body;
        QTest::newRow("Content-Length 1 NUL x")
            << "HTTP/1.1 200 OK\r\nContent-Length: 1" + QByteArray(1, '\0') + "x\r\n" + close + "\r\n" + body;
        QTest::newRow("Content-Length +N") << "HTTP/1.1 200 OK\r\nContent-Length: +" + length + "\r\n" + close + "\r\n"
                                                  + body;
        QTest::newRow("bad Content-Length") << "HTTP/1.1 200 OK\r\nContent-Length: many\r\n" + close + "\r\n" + body;
        QTest::newRow("two differing Content-Lengths")
            << "HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\nContent-Length: 10\r\n" + close + "\r\n" + body;
        QTest::newRow("close-delimited body cut short") << "HTTP/1.1 200 OK\r\n" + close + "\r\n" + body.left(1000);
        QTest::newRow("204") << "HTTP/1.1 204 No Content\r\n" + close + "\r\n" + body;
        QTest::newRow("304") << "HTTP/1.1 304 Not Modified\r\n" + close + "\r\n" + body;
        QTest::newRow("101 before the answer")
            << "HTTP/1.1 101 Switching Protocols\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n" + close
                   + "\r\n" + body;
        QTest::newRow("gzip body not asked for")
            << "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + length + "\r\n" + close + "\r\n" + body;
    }
    void framingFaultsEndInTheFileOrAReason()
    {
        QFETCH(QByteArray, reply);
        const QByteArray path = "/framing" + QByteArray::number(++serial);
        faults.answer(path, reply);
        const GNN::ModelFile file = modelFile("framing.gguf", faultBody.size(), faults.url(QString::fromLatin1(path)));
        Transfer* transfer = start(file, false, 5000);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        if (end.state == Transfer::Done) {
            QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
        } else {
            QVERIFY(!end.error.isEmpty());
            QVERIFY(!QFileInfo::exists(targetOf(file)));
            QVERIFY(faultBody.startsWith(TestSupport::readFile(partOf(file))));
        }
        qInfo().noquote() << (end.state == Transfer::Done ? QStringLiteral("Done") : end.error);
    }

    // A download that fails before its first byte leaves no empty part, nor
    // one with anything in it.
    void earlyFailuresLeaveNoPart_data()
    {
        QTest::addColumn<QString>("url");      // empty for nginx over TLS
        QTest::addColumn<QString>("bundle");   // the certificates for TLS; empty for the system's
        QTest::addColumn<QString>("reason");   // how the error starts
        QTest::addColumn<QString>("critical");
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const QString refused = QStringLiteral("http://127.0.0.1:%1/f.gguf").arg(closed.serverPort());
        closed.close();
        QTest::newRow("connection refused") << refused << QString() << "Could not connect to 127.0.0.1 (" << QString();
        QTest::newRow("status 404") << faults.url("/missing").toString() << QString()
                                    << "The server answered 404 Not Found" << "Transfer::received http code = 404";
        // HTTP/2 sends no reason phrase; the status has its standard one.
        QTest::newRow("status 404 over HTTP/2")
            << nginx.http2Url("missing.gguf").toString() << QString() << "The server answered 404 Not Found"
            << "Transfer::received http code = 404";
        QTest::newRow("untrusted certificate")
            << QString() << QString() << "The certificate of 127.0.0.1 is not valid (" << QString();
        QTest::newRow("unreadable certificates")
            << QString() << "/nonexistent/ca.pem"
            << "The certificates to check 127.0.0.1 with could not be read (error setting certificate verify "
               "locations: CAfile: /nonexistent/ca.pem"
            << QString();
        QTest::newRow("name that does not resolve") << "http://models.invalid/f.gguf" << QString()
                                                    << "The server's name models.invalid could not be found ("
                                                    << QString();
    }
    void earlyFailuresLeaveNoPart()
    {
        QFETCH(QString, url);
        QFETCH(QString, bundle);
        QFETCH(QString, reason);
        QFETCH(QString, critical);
        const QByteArray trustedBundle = qgetenv("CURL_CA_BUNDLE");
        const auto trusted = qScopeGuard([trustedBundle] { qputenv("CURL_CA_BUNDLE", trustedBundle); });
        if (url.isEmpty()) {
            TestSupport::writeFile(nginx.root() + "/tls.gguf", pattern(5000));
            url = nginx.url("tls.gguf", true).toString();
            // The system's certificates alone do not know nginx's.
            if (bundle.isEmpty())
                qunsetenv("CURL_CA_BUNDLE");
            else
                qputenv("CURL_CA_BUNDLE", QFile::encodeName(bundle));
        }
        if (!critical.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(critical));
        const GNN::ModelFile file = modelFile("early.gguf", 5000, QUrl(url));
        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QVERIFY2(ends.value(transfer).error.startsWith(reason), qPrintable(ends.value(transfer).error));
        QVERIFY(!QFileInfo::exists(partOf(file)));
        QVERIFY(!QFileInfo::exists(targetOf(file)));
    }

    // The certificates are read once for all downloads, and again once their
    // file has changed: a certificate added to it counts from the next download.
    void aChangedBundleIsReadAgain()
    {
        const QByteArray trustedBundle = qgetenv("CURL_CA_BUNDLE");
        const auto trusted = qScopeGuard([trustedBundle] { qputenv("CURL_CA_BUNDLE", trustedBundle); });
        const QString bundle = models->filePath("bundle.pem");
        const QByteArray system = TestSupport::readFile("/etc/ssl/certs/ca-certificates.crt");
        TestSupport::writeFile(bundle, system);
        qputenv("CURL_CA_BUNDLE", QFile::encodeName(bundle));
        const QByteArray whole = pattern(5000);
        TestSupport::writeFile(nginx.root() + "/trust.gguf", whole);
        const GNN::ModelFile file = modelFile("trust.gguf", whole.size(), nginx.url("trust.gguf", true));

        for (const bool withNginx : {false, true, false}) {
            TestSupport::writeFile(bundle, withNginx ? system + '\n' + TestSupport::readFile(nginx.certificatePath())
                                                     : system);
            Transfer* transfer = start(file);
            QVERIFY(transfer && waitForEnd(transfer));
            const End end = ends.value(transfer);
            QCOMPARE(end.state, int(withNginx ? Transfer::Done : Transfer::Failed));
            if (!withNginx)
                QVERIFY2(end.error.startsWith("The certificate of 127.0.0.1 is not valid ("), qPrintable(end.error));
            QFile::remove(targetOf(file));
            // The next transfer may take this one's address.
            ends.clear();
        }
    }

    // A disk that fails to write the part back, or fails a write for a moment
    // and then works again, fails the transfer, whether the failure comes while
    // the file arrives or before it takes its name. Nothing is written after
    // it, so the part is a clean start of the file that the next attempt
    // continues to the file.
    void diskFaultsFailTheTransfer_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("sync");   // the sync fails, else two writes after a short one
        QTest::addColumn<qint64>("kept");   // bytes of the part afterwards, -1 for fewer than the file's
        QTest::newRow("a sync while the file arrives") << (40 << 20) << true << qint64(-1);
        QTest::newRow("the sync before the name") << 300000 << true << qint64(300000);
        QTest::newRow("a write while the file arrives") << (4 << 20) << false << qint64((1 << 20) + 12345);
    }
    void diskFaultsFailTheTransfer()
    {
        QFETCH(int, size);
        QFETCH(bool, sync);
        QFETCH(qint64, kept);
        const QByteArray whole = pattern(size, 6);
        TestSupport::writeFile(nginx.root() + "/disk.gguf", whole);
        const GNN::ModelFile file = modelFile("disk.gguf", size, nginx.url("disk.gguf"));
        if (sync)
            syncFault.failFor(partOf(file));
        else
            writeFault.failFor(partOf(file), kept, 2);
        const auto cleared = qScopeGuard([] {
            syncFault.clear();
            writeFault.clear();
        });
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(sync ? "^Error syncing " : "^Error writing "));

        Transfer* transfer = start(file);
        QVERIFY(transfer && waitForEnd(transfer));
        const End end = ends.value(transfer);
        QCOMPARE(end.state, int(Transfer::Failed));
        QCOMPARE(end.error, QStringLiteral("Error writing %1: Input/output error").arg(partOf(file)));
        QVERIFY(!QFileInfo::exists(targetOf(file)));
        const QByteArray part = TestSupport::readFile(partOf(file));
        QCOMPARE(end.received, qint64(part.size()));
        QVERIFY(whole.startsWith(part));
        if (kept >= 0)
            QCOMPARE(part.size(), kept);
        else
            QVERIFY2(part.size() < size, qPrintable(QString::number(part.size())));

        ends.clear();
        Transfer* retry = start(file);
        QVERIFY(retry && waitForEnd(retry));
        QVERIFY2(ends.value(retry).state == Transfer::Done, qPrintable(ends.value(retry).error));
        QCOMPARE(ends.value(retry).fetched, qint64(part.size() < size ? size - part.size() : size));
        QVERIFY(TestSupport::readFile(targetOf(file)) == whole);
    }

    // No password of a URL reaches the user or the log: not the catalog's, not
    // a redirect's, not the proxy's.
    void passwordsAreNeverShown_data()
    {
        QTest::addColumn<QString>("path");       // on the fault server, with a user and password
        QTest::addColumn<QByteArray>("proxy");   // all_proxy, when set
        QTest::addColumn<QString>("reason");     // how the error starts
        QTest::newRow("redirect to FTP") << "/ftp" << QByteArray()
                                         << "Unsupported redirect to ftp://user@127.0.0.1/f.gguf";
        QTest::newRow("status 404") << "/missing" << QByteArray() << "The server answered 404 Not Found";
        QTest::newRow("proxy of an unknown kind")
            << "/file" << QByteArray("socks9://user:secret@127.0.0.1:1") << QString();
    }
    void passwordsAreNeverShown()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, proxy);
        QFETCH(QString, reason);
        if (!proxy.isEmpty())
            qputenv("all_proxy", proxy);
        const auto direct = qScopeGuard([] { qunsetenv("all_proxy"); });
        QUrl url = faults.url(path);
        url.setUserInfo("user:secret");
        const GNN::ModelFile file = modelFile("guarded.gguf", faultBody.size(), url);
        static QStringList logged;
        static QtMessageHandler passOn = nullptr;
        static std::mutex loggedMutex;
        logged.clear();
        passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            {
                const std::lock_guard<std::mutex> lock(loggedMutex);
                logged << text;
            }
            passOn(type, context, text);
        });
        const auto restored = qScopeGuard([] { qInstallMessageHandler(passOn); });
        if (path == "/missing")
            QTest::ignoreMessage(QtCriticalMsg, "Transfer::received http code = 404");

        Transfer* transfer = start(file);
        QVERIFY(transfer && waitForEnd(transfer));
        const End end = ends.value(transfer);
        QCOMPARE(end.state, int(Transfer::Failed));
        QVERIFY2(end.error.startsWith(reason) && !end.error.contains("secret"), qPrintable(end.error));
        const std::lock_guard<std::mutex> lock(loggedMutex);
        QVERIFY2(!logged.isEmpty() && !logged.join('\n').contains("secret"), qPrintable(logged.join('\n')));
    }

    // Downloads go through the proxy that the environment names, as curl reads it.
    void goesThroughTheEnvironmentsProxy_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<bool>("credentials");   // the proxy asks for them; the variable's URL has them
        QTest::addColumn<QByteArray>("asked");   // how the proxy was asked; empty when it was not
        QTest::addColumn<QString>("reason");     // how the error starts; empty for the file
        QTest::newRow("https_proxy, a tunnel") << QByteArray("https_proxy") << true << QByteArray() << false
                                               << QByteArray("CONNECT 127.0.0.1:") << QString();
        QTest::newRow("http_proxy, a forwarded GET") << QByteArray("http_proxy") << false << QByteArray() << false
                                                     << QByteArray("GET http://127.0.0.1:") << QString();
        QTest::newRow("all_proxy") << QByteArray("all_proxy") << true << QByteArray() << false
                                   << QByteArray("CONNECT 127.0.0.1:") << QString();
        QTest::newRow("no_proxy names the host") << QByteArray("https_proxy") << true << QByteArray("127.0.0.1") << false
                                                 << QByteArray() << QString();
        QTest::newRow("credentials in the proxy's URL") << QByteArray("https_proxy") << true << QByteArray() << true
                                                        << QByteArray("CONNECT 127.0.0.1:") << QString();
        QTest::newRow("407 for a tunnel") << QByteArray("https_proxy") << true << QByteArray() << false
                                          << QByteArray("CONNECT 127.0.0.1:")
                                          << "The proxy asks for a user name and password (";
        QTest::newRow("407 for a forwarded GET") << QByteArray("http_proxy") << false << QByteArray() << false
                                                 << QByteArray("GET http://127.0.0.1:")
                                                 << "The proxy asks for a user name and password";
    }
    void goesThroughTheEnvironmentsProxy()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, https);
        QFETCH(QByteArray, noProxy);
        QFETCH(bool, credentials);
        QFETCH(QByteArray, asked);
        QFETCH(QString, reason);

        const bool refused = !reason.isEmpty();
        TestSupport::ForwardProxy proxy;
        QVERIFY2(refused || credentials ? proxy.start("user", "secret") : proxy.start(), qPrintable(proxy.errorString()));
        const QByteArray proxyUrl = QByteArray("http://") + (credentials ? "user:secret@" : "") + "127.0.0.1:"
                                    + QByteArray::number(proxy.port());
        qputenv(variable, proxyUrl);
        if (!noProxy.isEmpty())
            qputenv("no_proxy", noProxy);
        const auto direct = qScopeGuard([variable] {
            qunsetenv(variable);
            qunsetenv("no_proxy");
        });
        const QString name = QStringLiteral("proxied%1.gguf").arg(++serial);
        const QByteArray whole = pattern(100000);
        TestSupport::writeFile(nginx.root() + '/' + name, whole);
        const GNN::ModelFile file = modelFile(name, whole.size(), nginx.url(name, https));
        if (refused && !https)
            QTest::ignoreMessage(QtCriticalMsg, "Transfer::received http code = 407");
        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));

        const End end = ends.value(transfer);
        QVERIFY2(end.error.startsWith(reason), qPrintable(end.error));
        QCOMPARE(end.state, int(refused ? Transfer::Failed : Transfer::Done));
        if (!refused)
            QCOMPARE(TestSupport::readFile(targetOf(file)), whole);
        const QByteArrayList requests = proxy.requests();
        QCOMPARE(requests.size(), asked.isEmpty() ? 0 : 1);
        if (!asked.isEmpty())
            QVERIFY2(requests.first().startsWith(asked), requests.first().constData());
    }

    // A name whose first address drops every packet: the other address is
    // tried at once, not after the first one's connect has timed out.
    void aDeadAddressFallsBackToTheOther()
    {
        // An IPv4 listener whose queue is full takes no more connections: their
        // packets are dropped, as on a dead route. curl tries IPv4 first for "localhost".
        // The port is the kernel's choice for IPv4 and may be another test's on
        // IPv6: a few tries find one free on both.
        int dead = -1;
        const auto closeDead = qScopeGuard([&dead] {
            if (dead >= 0)
                ::close(dead);
        });
        TestSupport::FaultServer live(faultBody);
        bool listening = false;
        for (int attempt = 0; attempt < 20 && !listening; ++attempt) {
            if (dead >= 0)
                ::close(dead);
            dead = ::socket(AF_INET, SOCK_STREAM, 0);
            QVERIFY(dead >= 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof(address);
            QVERIFY(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0);
            QVERIFY(::getsockname(dead, reinterpret_cast<sockaddr*>(&address), &length) == 0);
            listening = live.listen(QHostAddress::LocalHostIPv6, ntohs(address.sin_port));
        }
        QVERIFY(listening);
        QVERIFY(::listen(dead, 0) == 0);
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        bool full = false;
        for (int i = 0; i < 8 && !full; ++i) {
            fillers.push_back(std::make_unique<QTcpSocket>());
            fillers.back()->connectToHost(QHostAddress::LocalHost, live.port());
            full = !fillers.back()->waitForConnected(1000);
        }
        QVERIFY2(full, "the IPv4 address still answers");

        const GNN::ModelFile file = modelFile("fallback.gguf", faultBody.size(),
                                              QUrl(QStringLiteral("http://localhost:%1/file").arg(live.port())));
        QElapsedTimer clock;
        clock.start();
        Transfer* transfer = start(file, false, 20000);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).error, QString());
        QCOMPARE(ends.value(transfer).state, int(Transfer::Done));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
    }

    // Two downloads of one file at once, as two windows on one profile start
    // them: one writes the part, the other fails at once and touches nothing.
    void aPartHasOneWriter()
    {
        const QString name = QStringLiteral("shared%1.gguf").arg(++serial);
        const QByteArray whole = pattern(1 << 20, 4);
        TestSupport::writeFile(nginx.root() + '/' + name, whole);
        GNN::ModelFile file = modelFile(name, whole.size(), nginx.url("slow/" + name));
        const QByteArray digest = QCryptographicHash::hash(whole, QCryptographicHash::Sha256);
        std::copy(digest.begin(), digest.end(), file.sha2.begin());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Transfer::part in use by another download: "));
        Transfer* first = start(file);
        QVERIFY(first);
        QTRY_VERIFY(first->received() > 0);
        Transfer* second = start(file);
        QVERIFY(second);
        QVERIFY(waitForEnd(second));
        QCOMPARE(ends.value(second).state, int(Transfer::Failed));
        QCOMPARE(ends.value(second).error, QString("The file is being downloaded by another program"));
        QVERIFY(!ends.contains(first));

        // At full speed now, from the part the first one wrote.
        first->abort();
        QVERIFY(waitForEnd(first));
        const qint64 kept = QFileInfo(partOf(file)).size();
        QVERIFY(kept > 0);
        QCOMPARE(TestSupport::readFile(partOf(file)), whole.left(int(kept)));
        file.urls = {{"HuggingFace", nginx.url(name).toString().toStdString()}};
        // The next transfer may take the place of one that ended.
        ends.clear();
        Transfer* third = start(file);
        QVERIFY(third);
        QVERIFY(waitForEnd(third));
        QVERIFY2(ends.value(third).state == Transfer::Done, qPrintable(ends.value(third).error));
        QCOMPARE(ends.value(third).fetched, whole.size() - kept);
        QCOMPARE(TestSupport::readFile(targetOf(file)), whole);
    }

    // A part already as long as the file, left by a program ended before it
    // renamed it, takes the file's name when it hashes to the digest: no request.
    void aCompletePartIsInstalledWithoutARequest()
    {
        GNN::ModelFile file = modelFile("complete.gguf", faultBody.size(), faults.url("/file"));
        const QByteArray digest = QCryptographicHash::hash(faultBody, QCryptographicHash::Sha256);
        std::copy(digest.begin(), digest.end(), file.sha2.begin());
        TestSupport::writeFile(partOf(file), faultBody);
        const int requests = faults.requests();
        Transfer* transfer = start(file);
        QVERIFY(transfer);
        QVERIFY(waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).state, int(Transfer::Done));
        QCOMPARE(ends.value(transfer).fetched, qint64(0));
        QCOMPARE(ends.value(transfer).received, qint64(faultBody.size()));
        QCOMPARE(faults.requests(), requests);
        QCOMPARE(TestSupport::readFile(targetOf(file)), faultBody);
        QVERIFY(!QFileInfo::exists(partOf(file)));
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
            QTRY_VERIFY(transfer->received() > 0);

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
        const QString part = partOf(file);
        if (deviceFull)
            QVERIFY(QFile::link("/dev/full", part));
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
        QCOMPARE(ends.value(transfer).error, QStringLiteral("Error writing %1: %2").arg(part, reason));
        if (!deviceFull)
            QCOMPARE(TestSupport::readFile(part), whole.left(int(written)));
    }

    // A path is told as it is: a %1 or %2 in a folder's name takes no other
    // text's place, neither in the log nor in the window.
    void pathsAreToldAsTheyAre_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("%1 before %2") << QString("Диск F %1/нейросети %2 'ж'");
        QTest::newRow("%2 before %1") << QString("%4 Новая папка %2F 0 %1");
    }
    void pathsAreToldAsTheyAre()
    {
        QFETCH(QString, folder);
        const QString root = models->filePath(folder);
        const TestSupport::TmpfsMount small(root, 128 * 1024);
        if (!small.mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        store.reset(new ModelStore(root.toStdString()));

        const GNN::ModelFile blocked = modelFile("dir.gguf", 100, nginx.url("dir.gguf"));
        const QString opening = "Error opening " + targetOf(blocked);
        QVERIFY(QDir().mkpath(targetOf(blocked)));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression('^' + QRegularExpression::escape(opening) + '$'));
        QVERIFY(!start(blocked));
        QCOMPARE(errors, QStringList{opening});

        // More than the disk holds.
        const QByteArray whole = pattern(1 << 20);
        TestSupport::writeFile(nginx.root() + "/large.gguf", whole);
        const GNN::ModelFile file = modelFile("large.gguf", whole.size(), nginx.url("large.gguf"));
        const QString writing = "Error writing " + partOf(file) + ": ";
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression('^' + QRegularExpression::escape(writing)
                                                + "\\d+ of \\d+ bytes written, No space left on device$"));
        Transfer* transfer = start(file);
        QVERIFY(transfer && waitForEnd(transfer));
        QCOMPARE(ends.value(transfer).state, int(Transfer::Failed));
        QCOMPARE(ends.value(transfer).error, writing + "No space left on device");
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
            QCOMPARE(TestSupport::readFile(i == 3 ? partOf(files[i]) : targetOf(files[i])), served[i].left(limit));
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
    Transfer* start(const GNN::ModelFile& file, bool secondCloud = false, int timeoutMs = Transfer::default_timeout_ms)
    {
        std::unique_ptr<Transfer> transfer = init_transfer(
            *store, file, secondCloud, &window,
            [this](Transfer* ended) {
                End& end = ends[ended];
                ++end.count;
                end.state = ended->state;
                end.received = ended->received();
                end.fetched = ended->fetched();
                end.error = ended->error;
                for (auto it = running.begin(); it != running.end(); ++it) {
                    if (it->get() == ended) {
                        running.erase(it);
                        break;
                    }
                }
            },
            [this](const QString& text) { errors << text; }, timeoutMs,
            [this](const QString& text) { notices << text; });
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

    QString partOf(const GNN::ModelFile& file) { return QString::fromStdString(store->part_path(file)); }

    // The digest of `size` zero bytes.
    static Sha256::Digest zerosDigest(qint64 size)
    {
        const QByteArray zeros(1 << 20, '\0');
        Sha256 hash;
        for (qint64 left = size; left > 0; left -= zeros.size())
            hash.add(zeros.constData(), std::size_t(std::min<qint64>(left, zeros.size())));
        return hash.result();
    }

    const QByteArray faultBody = pattern(200000, 3);
    const QByteArray digestBody = pattern(1600000, 5);
    TestSupport::NginxServer nginx;
    TestSupport::FaultServer faults{faultBody};
    QObject window;
    std::unique_ptr<QTemporaryDir> models;
    std::unique_ptr<ModelStore> store;
    std::vector<std::unique_ptr<Transfer>> running;
    QMap<Transfer*, End> ends;
    QStringList errors;
    QStringList notices;
    int serial = 0;
};

HARBELL_TEST_MAIN(TransferTest)
#include "transfer_test.moc"
