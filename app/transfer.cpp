#include "app/transfer.h"

#include "app/folder_operations.h"
#include "app/reply_encoding.h"
#include "app/sha256.h"
#include "gui/tls_warm_up.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Qt buffers a reply without limit; with a disk slower than the network that
// would hold most of a multi-gigabyte file in memory. More than this gains no
// speed.
constexpr qint64 readBufferBytes = 512 << 10;
// Each read tells the network thread that buffer room was freed; TLS delivers
// 4 KiB pieces, so reading each one as it comes costs more than the decryption.
constexpr qint64 readChunkBytes = readBufferBytes / 4;
// A slow line reaches that size late; its bytes are taken at least this often.
constexpr qint64 readLatencyMs = 50;
// What may wait for the disk per transfer; beyond it the reply is left to fill
// its buffer, which stops the socket.
constexpr qint64 writeQueueBytes = readBufferBytes;
// The resumed part of a file is read back in pieces of this size to be hashed.
constexpr qint64 hashReadBytes = 512 << 10;

QString tr(const char* text)
{
    return QCoreApplication::translate("Transfer", text);
}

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

// A manager for one transfer that behaves as the window's does.
// A catalog record without a digest has all its bytes zero.
bool hasDigest(const GNN::ModelFile& file)
{
    return file.sha2 != decltype(file.sha2){};
}

std::unique_ptr<QNetworkAccessManager> managerLike(const QNetworkAccessManager& model)
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->setProxy(model.proxy());
    manager->setRedirectPolicy(model.redirectPolicy());
    manager->setStrictTransportSecurityEnabled(model.isStrictTransportSecurityEnabled());
    QObject::connect(manager.get(), &QNetworkAccessManager::sslErrors, manager.get(),
                     applySslErrorPolicy, Qt::DirectConnection);
    return manager;
}

} // namespace

// Appends chunks to the file in the order given, on a thread of its own, and
// counts what reached the file; a second thread hashes what was written, so
// that hashing overlaps the next write instead of adding to it. After the
// first short write it writes nothing more.
class TransferWriter
{
public:
    struct Failure
    {
        QString log;      // for the log, with the counts
        QString reason;   // for the user: the file and the system's reason
    };

    // `on_room` runs on one of the writer's threads when there is room again
    // after ready_for_more() said no.
    TransferWriter(QFile& file, std::function<void()> on_room)
        : file(file), on_room(std::move(on_room)), thread([this] { write_loop(); }),
          hasher([this] { hash_loop(); })
    {
    }

    ~TransferWriter()
    {
        skip_hash();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        hash_wake.notify_one();
        thread.join();
        hasher.join();
    }

    // Starts the hash with the first `prefix` bytes already in the file (a
    // resumed part), read back before any chunk is hashed.
    void begin(qint64 prefix)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            unhashed_prefix = prefix;
        }
        hash_wake.notify_one();
    }

    // The hash will not be asked for: a resumed part still being read back is
    // left unread.
    void skip_hash() { hash_skipped = true; }

    void push(const QByteArray& chunk)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (failure)
                return;
            queue.push_back(chunk);
            queued += chunk.size();
        }
        wake.notify_one();
    }

    // False when what waits for the disk or the hash is over its bound;
    // on_room follows once it has room.
    bool ready_for_more()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting_for_room = queued + hash_queued >= writeQueueBytes;
        return !waiting_for_room;
    }

    // Waits until every chunk given is written and hashed, or writing has failed.
    void drain()
    {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return all_done(); });
    }

    qint64 written() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return written_bytes;
    }

    // The SHA-256 of what the file holds; after drain() and without skip_hash().
    Sha256::Digest digest()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return hash.result();
    }

    // The failure, once: later calls find none.
    std::unique_ptr<Failure> take_failure()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::move(failure);
    }

private:
    void write_loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            // Stays queued while it is written, so that drain() waits for it.
            const QByteArray chunk = queue.front();
            lock.unlock();
            qint64 done = 0;
            qint64 step = 0;
            // A short write sets no error text; the next attempt reports the system's reason.
            while (done < chunk.size() && (step = file.write(chunk.constData() + done, chunk.size() - done)) > 0)
                done += step;
            lock.lock();
            written_bytes += done;
            // A failed read-back of the resumed part has emptied the queue meanwhile.
            if (!queue.empty()) {
                queued -= chunk.size();
                queue.pop_front();
            }
            if (done > 0 && !hash_skipped) {
                hash_queue.push_back(done == chunk.size() ? chunk : chunk.left(int(done)));
                hash_queued += done;
                hash_wake.notify_one();
            }
            if (done != chunk.size()) {
                auto failed = std::make_unique<Failure>();
                failed->log = QStringLiteral("Error writing %1: %2 of %3 bytes written, %4")
                                  .arg(file.fileName())
                                  .arg(done)
                                  .arg(chunk.size())
                                  .arg(file.errorString());
                failed->reason = tr("Error writing %1: %2").arg(file.fileName(), file.errorString());
                fail(std::move(failed));
            }
            after_progress();
        }
    }

    void hash_loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            hash_wake.wait(lock, [this] { return stopping || !hash_queue.empty() || unhashed_prefix > 0; });
            if (unhashed_prefix > 0) {
                const qint64 prefix = unhashed_prefix;
                lock.unlock();
                std::unique_ptr<Failure> failed = hash_prefix(prefix);
                lock.lock();
                unhashed_prefix = 0;
                if (failed)
                    fail(std::move(failed));
                after_progress();
                continue;
            }
            if (hash_queue.empty())
                return;
            const QByteArray chunk = hash_queue.front();
            lock.unlock();
            if (!hash_skipped)
                hash.add(chunk.constData(), std::size_t(chunk.size()));
            lock.lock();
            hash_queued -= chunk.size();
            hash_queue.pop_front();
            after_progress();
        }
    }

    // With the lock held.
    bool all_done() const { return queue.empty() && hash_queue.empty() && unhashed_prefix == 0; }

    // With the lock held: wakes drain() and a reader waiting for room.
    void after_progress()
    {
        if (all_done())
            idle.notify_all();
        if (waiting_for_room && queued + hash_queued <= writeQueueBytes / 2) {
            waiting_for_room = false;
            on_room();
        }
    }

    // With the lock held.
    void fail(std::unique_ptr<Failure> failed)
    {
        failure = std::move(failed);
        queue.clear();
        queued = 0;
    }

    // Reads the file's first `prefix` bytes into the hash, without the lock.
    std::unique_ptr<Failure> hash_prefix(qint64 prefix)
    {
        QFile part(file.fileName());
        QByteArray piece(int(std::min(prefix, hashReadBytes)), Qt::Uninitialized);
        qint64 left = prefix;
        if (part.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            qint64 step = 0;
            while (left > 0 && !hash_skipped
                   && (step = part.read(piece.data(), std::min(left, qint64(piece.size())))) > 0) {
                hash.add(piece.constData(), std::size_t(step));
                left -= step;
            }
        }
        if (left == 0 || hash_skipped)
            return nullptr;
        auto failed = std::make_unique<Failure>();
        failed->log = QStringLiteral("Error reading %1: %2 of %3 bytes read, %4")
                          .arg(file.fileName())
                          .arg(prefix - left)
                          .arg(prefix)
                          .arg(part.errorString());
        failed->reason = tr("Error reading %1: %2").arg(file.fileName(), part.errorString());
        return failed;
    }

    QFile& file;
    const std::function<void()> on_room;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable hash_wake;
    std::condition_variable idle;
    std::deque<QByteArray> queue;
    qint64 queued = 0;
    // Written, not yet hashed; counts against the same bound as the queue.
    std::deque<QByteArray> hash_queue;
    qint64 hash_queued = 0;
    qint64 written_bytes = 0;
    bool waiting_for_room = false;
    bool stopping = false;
    std::unique_ptr<Failure> failure;
    // Used by the hashing thread alone, and by digest() once all is drained.
    Sha256 hash;
    qint64 unhashed_prefix = 0;
    std::atomic<bool> hash_skipped{false};
    std::thread thread;
    std::thread hasher;
};

Transfer::Transfer() = default;

Transfer::~Transfer()
{
    for (QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    writer.reset();
    if (reply)
        reply->deleteLater();
    file.close();
}

void Transfer::receive(const QByteArray& data)
{
    if (!status_checked) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            const int code = status.toInt();
            if (code != 200 && code != 206) {
                qCritical("Transfer::received http code = %d", code);
                abort(tr("The server answered %1 %2")
                          .arg(code)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
                return;
            }
            // Asked for as it is, an encoded body would be written as it came and
            // corrupt the file; before anything of the file is touched.
            const QByteArray encoding = unasked_encoding(*reply);
            if (!encoding.isEmpty()) {
                qCritical("Transfer::received content encoding = %s", encoding.constData());
                abort(tr("The server sent the file compressed (%1), which was not asked for")
                          .arg(QString::fromLatin1(encoding)));
                return;
            }
            if (code == 200) {
                // A file that cannot be emptied would end up as old bytes followed by the whole file.
                // An empty file is left alone: ext4 writes a file truncated to nothing back to disk
                // when it is closed, which holds the GUI thread for as long as that takes.
                const bool empty = file.size() == 0 && QFileInfo(file).isFile();
                if (!empty && !file.resize(0)) {
                    qCritical().noquote() << "Error truncating " + file.fileName() + ": "
                                                 + file.errorString();
                    abort(tr("Error writing %1: %2").arg(file.fileName(), file.errorString()));
                    return;
                }
                file.seek(0);
                base = 0;
            } else {
                // Bytes from anywhere but the end of our part would corrupt the file.
                const QByteArray range = reply->rawHeader("Content-Range");
                if (rangeStart(range) != file.size()) {
                    qCritical("Transfer::received content range = %s with %lld bytes on disk",
                              range.constData(), static_cast<long long>(file.size()));
                    abort(tr("The server sent another part of the file than the one asked for"));
                    return;
                }
                base = file.size();
            }
            writer->begin(base);
            status_checked = true;
        }
    }
    if (!take_written() || data.isEmpty())
        return;
    // Bytes past the catalog's size would leave a file that every later
    // attempt asks for beyond its end.
    const qint64 room = expected - base - pushed;
    if (data.size() > room) {
        if (room > 0)
            writer->push(data.left(int(room)));
        pushed = expected - base;
        qCritical("Transfer::received more than the %lld bytes of the file", static_cast<long long>(expected));
        abort(tr("The server sent more than the %1 bytes of the file").arg(expected));
        return;
    }
    writer->push(data);
    pushed += data.size();
}

bool Transfer::take_written()
{
    // Only what reached the file counts: a full disk must not pass for a complete file.
    received = base + writer->written();
    const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure();
    if (!failure)
        return true;
    qCritical().noquote() << failure->log;
    abort(failure->reason);
    return false;
}

void Transfer::pull(bool at_end)
{
    if (!reply || !on_done)
        return;
    silence.start();
    if (at_end)
        receive(reply->readAll());
    else if ((reply->bytesAvailable() >= readChunkBytes || since_read.hasExpired(readLatencyMs))
             && writer->ready_for_more()) {
        since_read.start();
        receive(reply->read(reply->bytesAvailable()));
    }
}

void Transfer::finish(int end_state)
{
    if (!on_done)
        return;
    for (QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    silence.stop();
    if (reply) {
        reply->deleteLater();
        reply = nullptr;
    }
    // Only a file that reached its size can be checked.
    const bool check = writer && status_checked && base + pushed == expected && hasDigest(*model_file);
    if (writer) {
        if (!check)
            writer->skip_hash();
        writer->drain();
        received = base + writer->written();
        if (const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure()) {
            qCritical().noquote() << failure->log;
            end_state = Failed;
            if (error.isEmpty())
                error = failure->reason;
        }
    }
    file.close();
    if (end_state == Done && received != expected) {
        end_state = Failed;
        error = tr("The server sent %1 of %2 bytes").arg(received - base).arg(expected - base);
    }
    // A file of the right size with the wrong bytes would pass for complete
    // from now on; to the trash with it, so that the next attempt starts afresh.
    if (check && received == expected && writer->digest() != model_file->sha2) {
        qCritical().noquote() << "Checksum mismatch of " + file.fileName();
        end_state = Failed;
        error = tr("checksum mismatch");
        if (!recycle_file(file.fileName()) && !file.remove())
            qCritical().noquote() << "Error removing " + file.fileName() + ": " + file.errorString();
    }
    state = end_state;
    qDebug().noquote().nospace() << "transfer done: " << file.fileName() << " state = "
                                 << (state == Done ? "true" : "false") << " (" << received << "/"
                                 << expected << ")";
    const std::function<void(Transfer*)> done = std::move(on_done);
    on_done = nullptr;
    done(this);
}

void Transfer::fail(const QString& why)
{
    if (on_done && error.isEmpty())
        error = why;
    finish(Failed);
}

void Transfer::abort(const QString& why)
{
    if (!on_done)
        return;
    // Aborting emits the reply's error at once; this transfer ends here all the same.
    for (QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    if (error.isEmpty())
        error = why;
    if (reply)
        reply->abort();
    finish(Failed);
}

std::unique_ptr<Transfer> init_transfer(QNetworkAccessManager& network, ModelStore& store,
                                        const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->file.setFileName(QString::fromStdString(store.file_path(file)));
    transfer->on_done = [window, on_transfer_done](Transfer* ended) {
        // The file dies with its transfer, so an end that outlives the transfer
        // (one whose file never opened) is dropped instead of naming a dead object.
        const QPointer<QFile> alive(&ended->file);
        QTimer::singleShot(0, window, [alive, ended, on_transfer_done] {
            if (alive)
                on_transfer_done(ended);
        });
    };

    // Unbuffered, so that a write reports what really reached the file.
    if (!transfer->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString path = transfer->file.fileName();
        qCritical().noquote() << "Error opening " + path;
        transfer->fail(QStringLiteral("Error opening %1").arg(path));
        show_error(QStringLiteral("Error opening %1").arg(path));
        return nullptr;
    }
    transfer->state = Transfer::Running;
    transfer->expected = static_cast<qint64>(file.size);
    transfer->model_file = &file;

    const QUrl url(QString::fromStdString(file.url(second_cloud)), QUrl::TolerantMode);
    QNetworkRequest request(url);
    // What following redirects means in Qt 5.15: never from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    // Without it Qt asks for gzip and inflates the whole body before we see a byte.
    request.setRawHeader("Accept-Encoding", "identity");
    if (const std::uint64_t present = store.size_on_disk(file))
        request.setRawHeader("Range", "bytes=" + QByteArray::number(quint64(present)) + "-");

    Transfer* t = transfer.get();
    t->network = managerLike(network);
    QNetworkAccessManager* context = t->network.get();
    // The writer's call for more arrives through the transfer's own manager,
    // so it is dropped with the transfer.
    t->writer = std::make_unique<TransferWriter>(t->file, [t, context] {
        QMetaObject::invokeMethod(context, [t] { t->pull(false); }, Qt::QueuedConnection);
    });
    t->silence.setSingleShot(true);
    t->silence.setInterval(Transfer::idle_timeout_ms);
    QObject::connect(&t->silence, &QTimer::timeout, &t->silence, [t] {
        t->abort(tr("Timed out: nothing came from the server for %1 s").arg(t->silence.interval() / 1000.0));
    });
    t->silence.start();
    t->since_read.start();
    t->reply = t->network->get(request);
    t->reply->setReadBufferSize(readBufferBytes);
    t->connections = {
        QObject::connect(
            t->reply, &QNetworkReply::finished, t->reply,
            [t] {
                t->pull(true);
                t->finish(Transfer::Done);
            },
            Qt::DirectConnection),
        QObject::connect(t->reply, &QNetworkReply::errorOccurred, window,
                         [t] {
                             const QString why = t->reply->errorString();
                             // What arrived before the error is kept for the next attempt.
                             t->pull(true);
                             t->fail(why);
                         }),
        QObject::connect(t->reply, &QNetworkReply::sslErrors, window,
                         [t](const QList<QSslError>& errors) {
                             t->fail(errors.isEmpty() ? t->reply->errorString()
                                                      : errors.first().errorString());
                         }),
        QObject::connect(t->reply, &QNetworkReply::readyRead, window, [t] { t->pull(false); }),
    };

    qDebug() << "init_transfer(" << t->file.fileName() << "), size " << t->expected << ", from "
             << url;
    return transfer;
}
