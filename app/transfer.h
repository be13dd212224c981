// One running download of a catalog file into the models folder, resuming a
// partial file with "Range".
#pragma once

#include "app/model_file.h"
#include "app/model_store.h"

#include <QByteArray>
#include <QFile>
#include <QMetaObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

struct Transfer
{
    enum : int { Running = 0, Done = 1, Failed = 2 };

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    // One chunk of the body; the first one decides from the HTTP status whether
    // the file restarts (200), continues (206) or the transfer fails.
    void receive(const QByteArray& data);
    // Ends the transfer once: Done only when every expected byte was written.
    void finish(int end_state);
    void fail();
    void abort();

    QNetworkReply* reply = nullptr;
    const GNN::ModelFile* model_file = nullptr;
    QFile file;
    qint64 received = 0;
    qint64 expected = 0;
    int state = Failed;
    // Consumed by the first finish, which is how later calls know to do nothing.
    std::function<void(Transfer*)> on_done;
    // finished, errorOccurred, sslErrors, readyRead
    std::array<QMetaObject::Connection, 4> connections;
};

// Creates and starts the transfer of `file` through `network`; null when the
// target file cannot be opened (reported through `show_error`). Its end reaches
// `on_transfer_done` from `window`'s event loop, never inside a network signal,
// and only while the transfer still exists, so the handler may destroy it.
std::unique_ptr<Transfer> init_transfer(QNetworkAccessManager& network, ModelStore& store,
                                        const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error);
