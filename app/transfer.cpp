#include "app/transfer.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>

namespace {

// Qt buffers a reply without limit; with a disk slower than the network that
// would hold most of a multi-gigabyte file in memory. More than this gains no
// speed.
constexpr qint64 readBufferBytes = 1 << 20;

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

} // namespace

Transfer::~Transfer()
{
    for (QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    if (reply)
        reply->deleteLater();
    file.close();
}

void Transfer::receive(const QByteArray& data)
{
    if (received == 0) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            const int code = status.toInt();
            if (code == 200) {
                // A file that cannot be emptied would end up as old bytes followed by the whole file.
                if (!file.resize(0)) {
                    qCritical().noquote() << "Error truncating " + file.fileName() + ": "
                                                 + file.errorString();
                    abort();
                    return;
                }
                file.seek(0);
            } else if (code == 206) {
                // Bytes from anywhere but the end of our part would corrupt the file.
                const QByteArray range = reply->rawHeader("Content-Range");
                if (rangeStart(range) != file.size()) {
                    qCritical("Transfer::received content range = %s with %lld bytes on disk",
                              range.constData(), static_cast<long long>(file.size()));
                    abort();
                    return;
                }
                received = file.size();
            } else {
                qCritical("Transfer::received http code = %d", code);
                abort();
                return;
            }
        }
    }

    // Only what reached the file counts: a full disk must not pass for a complete file.
    const qint64 written = file.write(data);
    if (written > 0)
        received += written;
    if (written != data.size()) {
        qCritical().noquote() << QStringLiteral("Error writing %1: %2 of %3 bytes written, %4")
                                     .arg(file.fileName())
                                     .arg(qMax<qint64>(written, 0))
                                     .arg(data.size())
                                     .arg(file.errorString());
        abort();
    }
}

void Transfer::finish(int end_state)
{
    if (!on_done)
        return;
    for (QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    if (reply) {
        reply->deleteLater();
        reply = nullptr;
    }
    file.close();
    if (end_state == Done && received != expected)
        end_state = Failed;
    state = end_state;
    qDebug().noquote().nospace() << "transfer done: " << file.fileName() << " state = "
                                 << (state == Done ? "true" : "false") << " (" << received << "/"
                                 << expected << ")";
    const std::function<void(Transfer*)> done = std::move(on_done);
    on_done = nullptr;
    done(this);
}

void Transfer::fail()
{
    finish(Failed);
}

void Transfer::abort()
{
    // Aborting emits the reply's error at once, which already ends the transfer.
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
        transfer->fail();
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
    if (const std::uint64_t present = store.size_on_disk(file))
        request.setRawHeader("Range", "bytes=" + QByteArray::number(quint64(present)) + "-");

    Transfer* t = transfer.get();
    t->reply = network.get(request);
    t->reply->setReadBufferSize(readBufferBytes);
    t->connections = {
        QObject::connect(
            t->reply, &QNetworkReply::finished, t->reply,
            [t] {
                t->receive(t->reply->readAll());
                t->finish(Transfer::Done);
            },
            Qt::DirectConnection),
        QObject::connect(t->reply, &QNetworkReply::errorOccurred, window, [t] { t->fail(); }),
        QObject::connect(t->reply, &QNetworkReply::sslErrors, window, [t] { t->fail(); }),
        QObject::connect(t->reply, &QNetworkReply::readyRead, window,
                         [t] { t->receive(t->reply->read(t->reply->bytesAvailable())); }),
    };

    qDebug() << "init_transfer(" << t->file.fileName() << "), size " << t->expected << ", from "
             << url;
    return transfer;
}
