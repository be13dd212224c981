#include "app/transfer.h"

#include "app/folder_operations.h"
#include "app/http_get.h"
#include "app/reply_encoding.h"
#include "app/transfer_writer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What the connection holds unread before it stops taking bytes from the
// server, while the disk falls behind. More than this gains no speed.
constexpr qint64 readBufferBytes = 512 << 10;
// TLS hands over its records 4 KiB at a time; taking each one as it comes
// would cost more than decrypting it.
constexpr qint64 readChunkBytes = readBufferBytes / 4;
// A slow line reaches that size late; its bytes are taken at least this often.
constexpr int readLatencyMs = 50;
// Less than this in the timeout's time counts as silence (curl's --speed-limit).
constexpr qint64 slowestBytes = 1024;

// The first byte position of a "Content-Range: bytes first-last/total"; -1 when
// the header says something else.
qint64 rangeStart(const QByteArray& contentRange)
{
    static const QByteArray unit = "bytes ";
    const int dash = contentRange.indexOf('-');
    if (!contentRange.startsWith(unit) || dash < 0)
        return -1;
    bool ok = false;
    const qint64 first = contentRange.mid(unit.size(), dash - unit.size()).trimmed().toLongLong(&ok);
    return ok ? first : -1;
}

// A catalog record without a digest has all its bytes zero.
bool hasDigest(const GNN::ModelFile& file)
{
    return file.sha2 != decltype(file.sha2){};
}

} // namespace

// The network side of one transfer, on a thread of its own, which its
// connection lives in: the window's thread sees none of its bytes. It lives
// until its Transfer has released it and the download has ended, whichever
// comes last, then ends its thread.
class TransferSession : public QObject
{
public:
    struct Setup
    {
        HttpGet::Request request;
        QString target;
        qint64 expected = 0;
        bool hashing = false;
        Sha256::Digest digest{};
        int timeout_ms = Transfer::default_timeout_ms;
    };
    // What the window learns at the end: the state and why it failed.
    using EndReport = std::function<void(int state, const QString& error)>;

    TransferSession(Setup setup, std::unique_ptr<QFile> part, std::shared_ptr<Transfer::Counts> counts,
                    EndReport report)
        : setup(std::move(setup)), part(std::move(part)), counts(std::move(counts)), report(std::move(report))
    {
    }

    // The texts of downloads are in the "Transfer" context, the writer's too.
    static QString tr(const char* text) { return QCoreApplication::translate("Transfer", text); }

    // These run on the session's thread.
    void start();
    // A cancel gives no reason.
    void abort(const QString& why);
    // The transfer is gone: nobody waits for the end any more.
    void release();

private:
    void pull(bool at_end);
    // One chunk of the body.
    void take(const QByteArray& data);
    // Before the body, the HTTP status decides whether the file restarts
    // (200), continues (206) or the transfer fails.
    void check_status();
    bool take_written();
    // Counts what came; 1 KiB or more starts the timeout's time afresh.
    void count_arrival(qint64 bytes);
    void on_timeout();
    void on_room();
    // Stops the network side and ends once the writer has finished.
    void end(int state, const QString& why = QString());
    void complete(int state);
    void quit_when_done();

    const Setup setup;
    const std::unique_ptr<QFile> part;
    const std::shared_ptr<Transfer::Counts> counts;
    const EndReport report;
    std::unique_ptr<HttpGet> get;
    std::unique_ptr<TransferWriter> writer;
    QTimer* silence = nullptr;
    QTimer* latency = nullptr;
    QElapsedTimer since_read;
    // Bytes taken since the silence timer last started.
    qint64 arrived = 0;
    // Bytes of the file before this run's first written one (a resumed part).
    qint64 base = 0;
    // Bytes handed to the writer; never more than the file lacks.
    qint64 pushed = 0;
    bool status_checked = false;
    bool waiting_for_room = false;
    QString error;
    bool ending = false;
    bool ended = false;
    bool released = false;
};

void TransferSession::start()
{
    writer = std::make_unique<TransferWriter>(*part, setup.hashing, [this] {
        QMetaObject::invokeMethod(this, [this] { on_room(); }, Qt::QueuedConnection);
    });

    silence = new QTimer(this);
    silence->setSingleShot(true);
    silence->setInterval(setup.timeout_ms);
    connect(silence, &QTimer::timeout, this, [this] { on_timeout(); });
    latency = new QTimer(this);
    latency->setSingleShot(true);
    latency->setInterval(readLatencyMs);
    connect(latency, &QTimer::timeout, this, [this] { pull(false); });
    silence->start();
    since_read.start();

    HttpGet::Handlers handlers;
    handlers.head = [this] { check_status(); };
    handlers.body = [this] { pull(false); };
    handlers.ended = [this] {
        pull(true);
        end(Transfer::Done);
    };
    handlers.failed = [this](const QString& why) {
        // What arrived before the failure is kept for the next attempt.
        pull(true);
        end(Transfer::Failed, why);
    };
    get = std::make_unique<HttpGet>(setup.request, std::move(handlers));
    get->start();
}

void TransferSession::pull(bool at_end)
{
    if (ending)
        return;
    if (at_end) {
        take(get->read());
        return;
    }
    // Only on_room ends a wait for the disk: a look at the writer's room in
    // between would take its promise to tell, and the timeout would stay off.
    if (waiting_for_room || get->available() == 0)
        return;
    if (get->available() < readChunkBytes && !since_read.hasExpired(readLatencyMs)) {
        // Taken a little later, so that a pause of the server does not hide it.
        if (!latency->isActive())
            latency->start();
        return;
    }
    if (!writer->has_room()) {
        // Waiting for our disk is no silence of the server.
        waiting_for_room = true;
        silence->stop();
        return;
    }
    since_read.start();
    latency->stop();
    take(get->read());
}

void TransferSession::on_room()
{
    if (ending || !waiting_for_room)
        return;
    waiting_for_room = false;
    arrived = 0;
    silence->start();
    pull(false);
}

void TransferSession::count_arrival(qint64 bytes)
{
    arrived += bytes;
    if (arrived >= slowestBytes && !waiting_for_room) {
        arrived = 0;
        silence->start();
    }
}

void TransferSession::on_timeout()
{
    const double seconds = setup.timeout_ms / 1000.0;
    if (arrived == 0)
        abort(tr("Timed out: nothing came from the server for %1 s").arg(seconds));
    else
        abort(tr("Timed out: less than 1 KB came from the server in %1 s").arg(seconds));
}

void TransferSession::check_status()
{
    const int code = get->status();
    if (code != 200 && code != 206) {
        qCritical("Transfer::received http code = %d", code);
        abort(tr("The server answered %1 %2").arg(code).arg(get->reason()));
        return;
    }
    // Asked for as it is, an encoded body would be written as it came and
    // corrupt the file; before anything of the file is touched.
    const QByteArray encoding = unasked_encoding(get->header("Content-Encoding"));
    if (!encoding.isEmpty()) {
        qCritical("Transfer::received content encoding = %s", encoding.constData());
        abort(tr("The server sent the file compressed (%1), which was not asked for")
                  .arg(QString::fromLatin1(encoding)));
        return;
    }
    const qint64 start = code == 200 ? 0 : part->size();
    const qint64 length = get->content_length();
    // Bytes past the catalog's size would leave a file that every later
    // attempt asks for beyond its end.
    if (length >= 0 && start + length > setup.expected) {
        qCritical("Transfer::received more than the %lld bytes of the file",
                  static_cast<long long>(setup.expected));
        abort(tr("The server sent more than the %1 bytes of the file").arg(setup.expected));
        return;
    }
    if (code == 200) {
        // A file that cannot be emptied would end up as old bytes followed by the whole file.
        // An empty file is left alone: ext4 writes a file truncated to nothing back to disk
        // when it is closed.
        const bool empty = part->size() == 0 && QFileInfo(*part).isFile();
        if (!empty && !part->resize(0)) {
            qCritical().noquote() << "Error truncating " + part->fileName() + ": " + part->errorString();
            abort(tr("Error writing %1: %2").arg(part->fileName(), part->errorString()));
            return;
        }
        part->seek(0);
    } else {
        // Bytes from anywhere but the end of our part would corrupt the file.
        const QByteArray range = get->header("Content-Range");
        if (rangeStart(range) != part->size()) {
            qCritical("Transfer::received content range = %s with %lld bytes on disk", range.constData(),
                      static_cast<long long>(part->size()));
            abort(tr("The server sent another part of the file than the one asked for"));
            return;
        }
    }
    base = start;
    counts->received = base;
    writer->hash_existing_part(base);
    status_checked = true;
}

bool TransferSession::take_written()
{
    // Only what reached the file counts: a full disk must not pass for a complete file.
    counts->received = base + writer->written();
    const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure();
    if (!failure)
        return true;
    qCritical().noquote() << failure->log;
    abort(failure->reason);
    return false;
}

void TransferSession::take(const QByteArray& data)
{
    // Nothing of a failed request's answer, or of one refused, is the file's.
    if (!status_checked || !take_written() || data.isEmpty())
        return;
    const qint64 room = setup.expected - base - pushed;
    if (data.size() > room) {
        if (room > 0)
            writer->push(data.left(int(room)));
        pushed = setup.expected - base;
        qCritical("Transfer::received more than the %lld bytes of the file",
                  static_cast<long long>(setup.expected));
        abort(tr("The server sent more than the %1 bytes of the file").arg(setup.expected));
        return;
    }
    writer->push(data);
    pushed += data.size();
    counts->fetched += data.size();
    count_arrival(data.size());
    // The file is whole: no need to wait for the server to close.
    if (base + pushed == setup.expected)
        end(Transfer::Done);
}

void TransferSession::abort(const QString& why)
{
    end(Transfer::Failed, why);
}

void TransferSession::end(int state, const QString& why)
{
    if (ending || !get)
        return;
    ending = true;
    if (error.isEmpty())
        error = why;
    silence->stop();
    latency->stop();
    get->abort();
    const bool check = state == Transfer::Done && setup.hashing && status_checked
                       && base + pushed == setup.expected;
    if (!check)
        writer->stop_hashing();
    writer->close([this, state] {
        QMetaObject::invokeMethod(this, [this, state] { complete(state); }, Qt::QueuedConnection);
    });
}

void TransferSession::complete(int state)
{
    const qint64 received = base + writer->written();
    counts->received = received;
    if (const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure()) {
        qCritical().noquote() << failure->log;
        state = Transfer::Failed;
        if (error.isEmpty())
            error = failure->reason;
    }
    const bool check = state == Transfer::Done && setup.hashing && base + pushed == setup.expected;
    const Sha256::Digest digest = check ? writer->digest() : Sha256::Digest{};
    writer.reset();
    part->close();
    if (state == Transfer::Done && received != setup.expected) {
        state = Transfer::Failed;
        error = tr("The server sent %1 of %2 bytes").arg(received - base).arg(setup.expected - base);
    }
    // A file of the right size with the wrong bytes would pass for complete
    // once named; to the trash with it, so that the next attempt starts afresh.
    if (state == Transfer::Done && check && digest != setup.digest) {
        qCritical().noquote() << "Checksum mismatch of " + setup.target;
        state = Transfer::Failed;
        if (recycle_file(part->fileName()))
            error = tr("checksum mismatch, moved to the trash");
        else if (part->remove())
            error = tr("checksum mismatch, deleted");
        else
            error = tr("checksum mismatch");
    }
    if (state == Transfer::Done
        && std::rename(QFile::encodeName(part->fileName()).constData(),
                       QFile::encodeName(setup.target).constData())
               != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        qCritical().noquote() << "Error renaming " + part->fileName() + ": " + reason;
        state = Transfer::Failed;
        error = tr("Error writing %1: %2").arg(setup.target, reason);
    }
    report(state, error);
    get.reset();
    ended = true;
    quit_when_done();
}

void TransferSession::release()
{
    released = true;
    abort(QString());
    quit_when_done();
}

void TransferSession::quit_when_done()
{
    if (ended && released)
        thread()->quit();
}

Transfer::Transfer() = default;

Transfer::~Transfer()
{
    if (alive)
        *alive = nullptr;
    if (TransferSession* running = session)
        QMetaObject::invokeMethod(running, [running] { running->release(); }, Qt::QueuedConnection);
}

void Transfer::abort()
{
    if (TransferSession* running = session)
        QMetaObject::invokeMethod(running, [running] { running->abort(QString()); }, Qt::QueuedConnection);
}

std::unique_ptr<Transfer> init_transfer(const QNetworkAccessManager& network, ModelStore& store,
                                        const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error,
                                        int timeout_ms)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->target = QString::fromStdString(store.file_path(file));
    transfer->on_done = std::move(on_transfer_done);
    auto part = std::make_unique<QFile>(QString::fromStdString(store.part_path(file)));

    // A partial file under the file's own name, left by an earlier version,
    // resumes; a larger one is replaced once the download is complete.
    const QFileInfo target(transfer->target);
    const bool unopenable = target.exists() && !target.isFile();
    if (!unopenable && target.exists() && target.size() < qint64(file.size) && !part->exists())
        QFile::rename(transfer->target, part->fileName());
    // Unbuffered, so that a write reports what really reached the file.
    if (unopenable || !part->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString path = unopenable ? transfer->target : part->fileName();
        qCritical().noquote() << "Error opening " + path;
        show_error(QStringLiteral("Error opening %1").arg(path));
        return nullptr;
    }
    transfer->state = Transfer::Running;
    transfer->expected = static_cast<qint64>(file.size);
    transfer->model_file = &file;

    const QUrl url(QString::fromStdString(file.url(second_cloud)), QUrl::TolerantMode);
    TransferSession::Setup setup;
    setup.request.url = url;
    setup.request.max_redirects = 3;
    // The body as it is on the server: it is written as it comes.
    setup.request.headers.append(qMakePair(QByteArray("Accept-Encoding"), QByteArray("identity")));
    // A part that is not short of the file (the program ended before its digest
    // was checked) could never be continued: it starts afresh.
    const qint64 present = part->size();
    if (present > 0 && present < transfer->expected)
        setup.request.headers.append(qMakePair(QByteArray("Range"), "bytes=" + QByteArray::number(present) + "-"));
    // The TLS settings of the moment the transfer starts, not of when its thread gets to it.
    setup.request.tls = QSslConfiguration::defaultConfiguration();
    setup.request.proxy = network.proxy();
    setup.request.buffer_bytes = readBufferBytes;
    setup.target = transfer->target;
    setup.expected = transfer->expected;
    setup.hashing = hasDigest(file);
    setup.digest = file.sha2;
    setup.timeout_ms = timeout_ms;

    // The end is posted to the window's thread and dropped when the transfer or
    // the window is gone by then; both are looked at there only. It goes through
    // the application, which unlike a window cannot vanish while events are handled.
    auto alive = std::make_shared<Transfer*>(transfer.get());
    const QPointer<QObject> context(window);
    auto* session = new TransferSession(std::move(setup), std::move(part), transfer->counts,
                                        [context, alive](int state, const QString& error) {
                                            QMetaObject::invokeMethod(
                                                QCoreApplication::instance(),
                                                [context, alive, state, error] {
                                                    if (Transfer* ended = *alive; ended && context)
                                                        ended->end(state, error);
                                                },
                                                Qt::QueuedConnection);
                                        });
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("Transfer"));
    session->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, session, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    QMetaObject::invokeMethod(session, [session] { session->start(); }, Qt::QueuedConnection);
    transfer->session = session;
    transfer->alive = alive;

    qDebug() << "init_transfer(" << transfer->target << "), size " << transfer->expected << ", from " << url;
    return transfer;
}

void Transfer::end(int end_state, const QString& why)
{
    state = end_state;
    error = why;
    qDebug().noquote().nospace() << "transfer done: " << target << " state = "
                                 << (state == Done ? "true" : "false") << " (" << received() << "/" << expected
                                 << ")";
    if (on_done)
        std::exchange(on_done, nullptr)(this);
}
