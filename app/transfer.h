// One running download of a catalog file into the models folder. The bytes go
// into "<name>.part" beside the file, which resumes with "Range", and take the
// file's name only once they are complete and, with a digest in the catalog,
// hash to it. libcurl, the disk and the hash work on threads of the
// transfer's own; the thread that started it only learns of its progress and
// its end.
#pragma once

#include "app/model_file.h"
#include "app/model_store.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QObject;
class TransferSession;

struct Transfer
{
    enum : int { Running = 0, Done = 1, Failed = 2 };
    // A transfer that gets less than 1 KiB in this long while it is ready to
    // take bytes fails; the part on disk stays.
    static constexpr int default_timeout_ms = 60000;

    // Counted on the transfer's threads, read on any.
    struct Counts
    {
        std::atomic<qint64> received{0};   // bytes of the file so far, a resumed part included
        std::atomic<qint64> fetched{0};    // bytes that came from the server in this run
        // A part as long as the file is read back for its digest before
        // anything is asked for; meanwhile `received` counts what was read.
        std::atomic<bool> checking{false};
        std::atomic<qint64> checked{0};    // bytes of such a part read back in this run
    };

    Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // Never waits: a transfer still running is stopped on its own thread.
    ~Transfer();

    // Stops the transfer; its end still arrives, Failed, without a reason.
    void abort();

    qint64 received() const { return counts->received; }
    qint64 fetched() const { return counts->fetched; }
    bool checking() const { return counts->checking; }
    qint64 checked() const { return counts->checked; }

    const GNN::ModelFile* model_file = nullptr;
    // Where the file goes once complete; until then its bytes are in
    // ModelStore::part_path.
    QString target;
    qint64 expected = 0;
    int state = Failed;
    // Why a Failed transfer failed, for the user; empty for a cancel.
    QString error;
    // Called once, from the event loop of the window given to init_transfer.
    std::function<void(Transfer*)> on_done;

private:
    friend class TransferSession;
    friend std::unique_ptr<Transfer> init_transfer(ModelStore&, const GNN::ModelFile&, bool, QObject*,
                                                   std::function<void(Transfer*)>,
                                                   std::function<void(const QString&)>, int,
                                                   std::function<void(const QString&)>);
    // On the window's thread, from the session's report.
    void end(int end_state, const QString& why);

    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    // Shared with the transfer's thread, which keeps it until the end.
    std::shared_ptr<TransferSession> session;
    // Cleared by the destructor, so that a late end finds no transfer.
    std::shared_ptr<Transfer*> alive;
};

// Creates and starts the transfer of `file` over a connection of its own,
// through the proxy the environment names as curl reads it; null when the part
// file cannot be opened (reported through `show_error`). Its end reaches `on_transfer_done` from `window`'s
// event loop, never inside a network signal, and only while the transfer still
// exists, so the handler may destroy it. What the user should learn while it
// goes on (a complete part with the wrong bytes, moved to the trash) reaches
// `tell` in the same way.
std::unique_ptr<Transfer> init_transfer(ModelStore& store, const GNN::ModelFile& file, bool second_cloud,
                                        QObject* window,
                                        std::function<void(Transfer*)> on_transfer_done,
                                        std::function<void(const QString&)> show_error,
                                        int timeout_ms = Transfer::default_timeout_ms,
                                        std::function<void(const QString&)> tell = nullptr);
