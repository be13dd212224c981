/*
 * Moves each pushed chunk through worker threads that share one mutex. The write thread appends
 * the chunk to the file and hands the bytes the file took to the hash queue. The hash thread folds
 * those bytes into the SHA-256, after any resumed part it has been asked to read back. The sync
 * thread flushes the file each time another 16 MiB has been written. Bytes in both queues count
 * against one 512 KiB bound. The first short write, failed sync or failed read-back marks the
 * writer broken, drops what still waits to be written and keeps a Failure. close() stores the
 * finish callback, which after_progress() runs once all work is done.
 */
#include "app/transfer_writer.h"

#include <QCoreApplication>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What may wait for the disk and the hash; beyond it the transfer's thread
// waits in curl's write callback, and the server's bytes stay in the socket.
constexpr qint64 queueBytes = 512 << 10;
// The resumed part of a file is read back in blocks of this size to be hashed.
constexpr qint64 partReadBytes = 512 << 10;
// Written bytes are synced in steps of this size: a virtual disk's cache, too,
// takes a time to flush that grows with what it holds.
constexpr qint64 syncBytes = 16 << 20;

} // namespace

TransferWriter::TransferWriter(QFile& file, bool hashing, std::function<void()> on_room)
    : file(file), hashing(hashing), on_room(std::move(on_room)), writer([this] { write_loop(); }),
      syncer([this] { sync_loop(); })
{
    // Without hashing no hash thread exists, so hash_stopped is set to keep write_loop from
    // filling a hash queue that nothing drains.
    if (hashing)
        hasher = std::thread([this] { hash_loop(); });
    else
        hash_stopped = true;
}

TransferWriter::~TransferWriter()
{
    // Hashing stops first, so a read-back of a resumed part ends after its current block instead
    // of reading on while the destructor waits in join.
    stop_hashing();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Set under the lock so that no thread can test its wait predicate between the change and
        // the notify that follows.
        stopping = true;
    }
    wake.notify_one();
    hash_wake.notify_one();
    sync_wake.notify_one();
    // The write loop waits only while its queue is empty, so it writes every chunk still queued
    // before it returns.
    writer.join();
    syncer.join();
    if (hasher.joinable())
        hasher.join();
}

void TransferWriter::hash_existing_part(qint64 bytes, std::function<void(qint64)> on_read)
{
    // Nothing is read back without hashing or for an empty part; hash_loop tests unhashed_part
    // first, so it goes ahead of any chunk still in hash_queue.
    if (!hashing || bytes <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        unhashed_part = bytes;
        on_part_read = std::move(on_read);
    }
    hash_wake.notify_one();
}

void TransferWriter::stop_hashing()
{
    hash_stopped = true;
    hash_wake.notify_one();
}

void TransferWriter::push(const QByteArray& chunk)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Once broken, chunks are dropped without a word; the reason is read through
        // take_failure().
        if (broken)
            return;
        queue.push_back(chunk);
        queued += chunk.size();
    }
    wake.notify_one();
}

bool TransferWriter::has_room()
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Recorded so that after_progress() calls on_room only for a caller that was told no. Example:
    // 400 KiB queued plus 112 KiB awaiting the hash reach 512 KiB, so the answer is no, and
    // on_room waits until the two sum to 256 KiB or less.
    waiting_for_room = queued + hash_queued >= queueBytes;
    return !waiting_for_room;
}

void TransferWriter::close(std::function<void()> finished)
{
    std::unique_lock<std::mutex> lock(mutex);
    closed = true;
    // The sync thread is woken only to end; the final sync is left to the caller.
    sync_wake.notify_one();
    // With work left, the callback is kept for after_progress() on a worker thread; otherwise it
    // runs here, after the lock is released, so it may call back into the writer.
    if (!all_done()) {
        on_finished = std::move(finished);
        return;
    }
    lock.unlock();
    finished();
}

qint64 TransferWriter::written() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return written_bytes;
}

Sha256::Digest TransferWriter::digest()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return hash.result();
}

std::unique_ptr<TransferWriter::Failure> TransferWriter::take_failure()
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Moving out leaves failure empty while broken stays set, so a second call returns null.
    return std::move(failure);
}

void TransferWriter::write_loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Reached with stopping set and nothing left: the queue was drained, or cleared by fail().
        if (queue.empty())
            return;
        // Stays queued while it is written, so that all_done() counts it.
        const QByteArray chunk = queue.front();
        lock.unlock();
        // Writes repeat until the whole chunk is in or a call returns zero or less; done then
        // holds what the file took.
        qint64 done = 0;
        qint64 step = 0;
        // A short write sets no error text; the next attempt reports the system's reason.
        while (done < chunk.size() && (step = file.write(chunk.constData() + done, chunk.size() - done)) > 0)
            done += step;
        lock.lock();
        written_bytes += done;
        // Only a wake: sync_loop reads the counters itself under the lock.
        if (written_bytes - synced_bytes >= syncBytes)
            sync_wake.notify_one();
        // A failed read-back of the resumed part has emptied the queue meanwhile.
        if (!queue.empty()) {
            queued -= chunk.size();
            queue.pop_front();
        }
        if (done > 0 && !hash_stopped) {
            // Only the bytes that reached the file are hashed, so the digest follows the file's
            // content even after a short write.
            hash_queue.push_back(done == chunk.size() ? chunk : chunk.left(int(done)));
            hash_queued += done;
            hash_wake.notify_one();
        }
        if (done != chunk.size()) {
            auto failed = std::make_unique<Failure>();
            failed->log = QStringLiteral("Error writing %1: %2 of %3 bytes written, %4")
                              .arg(file.fileName(), QString::number(done), QString::number(chunk.size()),
                                   file.errorString());
            failed->reason = tr("Error writing %1: %2").arg(file.fileName(), file.errorString());
            fail(std::move(failed));
        }
        after_progress();
    }
}

void TransferWriter::hash_loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        hash_wake.wait(lock, [this] { return stopping || !hash_queue.empty() || unhashed_part > 0; });
        if (unhashed_part > 0) {
            const qint64 bytes = unhashed_part;
            lock.unlock();
            std::unique_ptr<Failure> failed = hash_part(bytes);
            lock.lock();
            // Cleared only after the read-back, so all_done() stays false while it runs and
            // close() cannot finish early.
            unhashed_part = 0;
            if (failed)
                fail(std::move(failed));
            after_progress();
            continue;
        }
        if (hash_queue.empty())
            return;
        const QByteArray chunk = hash_queue.front();
        lock.unlock();
        // After stop_hashing a chunk is still popped and counted off, so has_room() and all_done()
        // keep working, but it is not hashed.
        if (!hash_stopped)
            hash.add(chunk.constData(), std::size_t(chunk.size()));
        lock.lock();
        hash_queued -= chunk.size();
        hash_queue.pop_front();
        after_progress();
    }
}

void TransferWriter::sync_loop()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        sync_wake.wait(lock, [this] { return stopping || closed || written_bytes - synced_bytes >= syncBytes; });
        // The last sync is the transfer's own, once all is written.
        if (stopping || closed)
            return;
        // Taken before the unlock: bytes written during the call count toward the next 16 MiB
        // step.
        const qint64 covered = written_bytes;
        // Keeps all_done() false, so on_finished cannot run while fdatasync is under way on the
        // file's descriptor.
        syncing = true;
        lock.unlock();
        const bool synced = ::fdatasync(file.handle()) == 0;
        const int error = errno;
        lock.lock();
        syncing = false;
        synced_bytes = covered;
        // The system reports a failed write-back once: a later sync of the same file would pass.
        if (!synced && !broken) {
            const QString reason = QString::fromLocal8Bit(std::strerror(error));
            auto failed = std::make_unique<Failure>();
            failed->log = QStringLiteral("Error syncing %1: %2").arg(file.fileName(), reason);
            failed->reason = tr("Error writing %1: %2").arg(file.fileName(), reason);
            fail(std::move(failed));
        }
        after_progress();
    }
}

bool TransferWriter::all_done() const
{
    return queue.empty() && hash_queue.empty() && unhashed_part == 0 && !syncing;
}

void TransferWriter::after_progress()
{
    // Half the bound, not the bound itself, so a caller that was told no gets at least 256 KiB of
    // room before it can be refused again.
    if (waiting_for_room && queued + hash_queued <= queueBytes / 2) {
        waiting_for_room = false;
        on_room();
    }
    if (on_finished && all_done())
        std::exchange(on_finished, nullptr)();
}

void TransferWriter::fail(std::unique_ptr<Failure> failed)
{
    if (broken)
        return;
    broken = true;
    failure = std::move(failed);
    // The whole queue goes, including a chunk write_loop may hold at that moment, which is why
    // write_loop checks for emptiness before popping.
    queue.clear();
    queued = 0;
}

std::unique_ptr<TransferWriter::Failure> TransferWriter::hash_part(qint64 bytes)
{
    QFile part(file.fileName());
    // One block is reused for each read, at most 512 KiB and never larger than the part; a 100 KiB
    // part gets a 100 KiB block.
    QByteArray block(int(std::min(bytes, partReadBytes)), Qt::Uninitialized);
    qint64 left = bytes;
    // A second handle reads the part, leaving the append handle's position alone.
    if (part.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qint64 step = 0;
        while (left > 0 && !hash_stopped
               && (step = part.read(block.data(), std::min(left, qint64(block.size())))) > 0) {
            hash.add(block.constData(), std::size_t(step));
            left -= step;
            if (on_part_read)
                on_part_read(step);
        }
    }
    // Stopped hashing is not a failure. A part that cannot be opened leaves left equal to bytes,
    // and is reported with the open's error text.
    if (left == 0 || hash_stopped)
        return nullptr;
    auto failed = std::make_unique<Failure>();
    failed->log = QStringLiteral("Error reading %1: %2 of %3 bytes read, %4")
                      .arg(file.fileName(), QString::number(bytes - left), QString::number(bytes),
                           part.errorString());
    failed->reason = tr("Error reading %1: %2").arg(file.fileName(), part.errorString());
    return failed;
}
