#include "app/transfer.h"

#include "app/transfer_session.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// A catalog record without a digest has all its bytes zero.
bool hasDigest(const GNN::ModelFile& file)
{
    return file.sha2 != decltype(file.sha2){};
}

// libcurl's global setup is not thread-safe: it runs once, before the first
// transfer's thread.
void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

} // namespace

Transfer::Transfer() = default;

Transfer::~Transfer()
{
    if (alive)
        *alive = nullptr;
    if (session)
        session->abort(QString());
}

void Transfer::abort()
{
    if (session)
        session->abort(QString());
}

std::unique_ptr<Transfer> init_transfer(ModelStore& store, const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error,
                                        int timeout_ms, std::function<void(const QString&)> tell)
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
    setup.url = url.toEncoded();
    setup.target = transfer->target;
    setup.expected = transfer->expected;
    setup.hashing = hasDigest(file);
    setup.digest = file.sha2;
    setup.timeout_ms = timeout_ms;
    // As the curl program reads them.
    setup.ca_file = qgetenv("CURL_CA_BUNDLE");
    if (setup.ca_file.isEmpty())
        setup.ca_file = qgetenv("SSL_CERT_FILE");
    setup.ca_folder = qgetenv("SSL_CERT_DIR");

    // The end is posted to the window's thread and dropped when the transfer or
    // the window is gone by then; both are looked at there only. It goes through
    // the application, which unlike a window cannot vanish while events are handled.
    auto alive = std::make_shared<Transfer*>(transfer.get());
    const QPointer<QObject> context(window);
    const auto post = [context, alive](std::function<void(Transfer*)> call) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [context, alive, call] {
                if (Transfer* live = *alive; live && context)
                    call(live);
            },
            Qt::QueuedConnection);
    };
    initCurl();
    transfer->session = std::make_shared<TransferSession>(
        std::move(setup), std::move(part), transfer->counts,
        [post](int state, const QString& error) {
            post([state, error](Transfer* ended) { ended->end(state, error); });
        },
        [post, tell](const QString& text) {
            if (tell)
                post([tell, text](Transfer*) { tell(text); });
        });
    transfer->alive = alive;
    TransferSession::start(transfer->session);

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
