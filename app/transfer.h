// One running download of a catalog file into the models folder, resuming a
// partial file with "Range".
#pragma once

#include "app/model_file.h"
#include "app/model_store.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class TransferWriter;

struct Transfer
{
    enum : int { Running = 0, Done = 1, Failed = 2 };

    Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // One chunk of the body; the first one decides from the HTTP status whether
    // the file restarts (200), continues (206) or the transfer fails.
    void receive(const QByteArray& data);
    // Ends the transfer once: Done only when every expected byte was written
    // and, when the catalog gives the file's SHA-256, the bytes hash to it.
    void finish(int end_state);
    // Ends the transfer Failed; `why` becomes its `error`.
    void fail(const QString& why = QString());
    // Stops the reply and ends the transfer Failed; a cancel gives no reason.
    void abort(const QString& why = QString());

    // The connections of one transfer run on a network manager of its own: Qt
    // serves all connections of one manager from a single thread, which six
    // downloads (TLS above all) saturate.
    std::unique_ptr<QNetworkAccessManager> network;
    QNetworkReply* reply = nullptr;
    const GNN::ModelFile* model_file = nullptr;
    QFile file;
    qint64 received = 0;
    qint64 expected = 0;
    int state = Failed;
    // Why a Failed transfer failed, for the user; empty for a cancel.
    QString error;
    // Consumed by the first finish, which is how later calls know to do nothing.
    std::function<void(Transfer*)> on_done;
    // finished, errorOccurred, sslErrors, readyRead
    std::array<QMetaObject::Connection, 4> connections;

    // A transfer that gets no byte for this long fails; the partial file stays.
    static inline int idle_timeout_ms = 60000;

private:
    friend std::unique_ptr<Transfer> init_transfer(QNetworkAccessManager&, ModelStore&,
                                                   const GNN::ModelFile&, bool, QObject*,
                                                   std::function<void(Transfer*)>,
                                                   std::function<void(const QString&)>);
    // Reads what the reply holds once there is enough of it, or all of it at its end.
    void pull(bool at_end);
    // Takes what the writer has finished: its count, or its failure.
    bool take_written();

    // Writes the file on a thread of its own, in order; the GUI thread only
    // hands it chunks.
    std::unique_ptr<TransferWriter> writer;
    // Bytes of the file before this transfer's first written one (a resumed part).
    qint64 base = 0;
    // Bytes handed to the writer; never more than the file lacks.
    qint64 pushed = 0;
    bool status_checked = false;
    QElapsedTimer since_read;
    QTimer silence;
};

// Creates and starts the transfer of `file` on a network manager set up like
// `network`; null when the target file cannot be opened (reported through
// `show_error`). Its end reaches `on_transfer_done` from `window`'s event loop,
// never inside a network signal, and only while the transfer still exists, so
// the handler may destroy it.
std::unique_ptr<Transfer> init_transfer(QNetworkAccessManager& network, ModelStore& store,
                                        const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error);
