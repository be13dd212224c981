// Writes the chunks of one download to its file in order, on a thread of its
// own, and hashes what was written on a second thread, so that hashing
// overlaps the next write instead of adding to it. A third thread syncs what
// was written to the disk as it goes, so that the sync before the file takes
// its name finds little left and no write waits for the disk.
#pragma once

#include "app/sha256.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TransferWriter
{
    Q_DECLARE_TR_FUNCTIONS(Transfer)

public:
    struct Failure
    {
        QString log;      // for the log, with the counts
        QString reason;   // for the user: the file and the system's reason
    };

    // `file` is open for appending. With `hashing`, what is written is hashed,
    // after the part already in the file (see hash_existing_part). `on_room`
    // runs on one of the writer's threads when there is room again after
    // has_room() said no.
    TransferWriter(QFile& file, bool hashing, std::function<void()> on_room);
    // Only after on_finished ran, or once nothing more is pushed: it waits for
    // its threads.
    ~TransferWriter();
    TransferWriter(const TransferWriter&) = delete;
    TransferWriter& operator=(const TransferWriter&) = delete;

    // The first `bytes` of the file (a resumed part) are read back and hashed
    // before any chunk is; `on_read` learns of each block read, on the
    // hashing thread.
    void hash_existing_part(qint64 bytes, std::function<void(qint64)> on_read = nullptr);
    // The digest will not be asked for: a part still being read back is left
    // unread, and nothing more is hashed.
    void stop_hashing();

    // After the first short write, or a failed sync, nothing more is written:
    // a later chunk would land behind the bytes that are missing.
    void push(const QByteArray& chunk);
    // False when what waits for the disk or the hash is over its bound;
    // on_room follows once it has room.
    bool has_room();
    // Nothing more comes: `on_finished` runs once everything pushed is written
    // (and hashed) and no sync is under way, or writing has failed, on one of
    // the writer's threads or at once.
    void close(std::function<void()> on_finished);

    qint64 written() const;
    // The SHA-256 of what the file holds; once on_finished ran, and only with
    // hashing that was never stopped.
    Sha256::Digest digest();
    // The failure, once: later calls find none, and the writer stays failed.
    std::unique_ptr<Failure> take_failure();

private:
    void write_loop();
    void hash_loop();
    void sync_loop();
    // With the lock held.
    bool all_done() const;
    void after_progress();
    void fail(std::unique_ptr<Failure> failed);
    // Reads the file's first `bytes` into the hash, without the lock.
    std::unique_ptr<Failure> hash_part(qint64 bytes);

    QFile& file;
    const bool hashing;
    const std::function<void()> on_room;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable hash_wake;
    std::condition_variable sync_wake;
    std::deque<QByteArray> queue;
    qint64 queued = 0;
    // Written, not yet hashed; counts against the same bound as the queue.
    std::deque<QByteArray> hash_queue;
    qint64 hash_queued = 0;
    qint64 written_bytes = 0;
    // Of written_bytes, what the last sync took to the disk.
    qint64 synced_bytes = 0;
    qint64 unhashed_part = 0;
    std::function<void(qint64)> on_part_read;
    bool waiting_for_room = false;
    bool stopping = false;
    bool closed = false;
    bool syncing = false;
    std::function<void()> on_finished;
    std::unique_ptr<Failure> failure;
    // Set with the first failure and never cleared, unlike `failure`.
    bool broken = false;
    // Used by the hashing thread alone, and by digest() once all is done.
    Sha256 hash;
    std::atomic<bool> hash_stopped{false};
    std::thread writer;
    std::thread hasher;
    std::thread syncer;
};
