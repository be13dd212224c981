/*
 * Caches one OpenSSL X509 store for each pair of bundle file and certificate folder, so that
 * callers running at the same time share a single reading. shared() locks a process-wide mutex,
 * stamps the file with stat, and calls read() again only when nothing is cached or the stamp has
 * changed. read() loads the locations and sets the trusted-first and partial-chain flags. A failed
 * read caches null, so every later call retries it.
 */
#include "app/certificate_store.h"

#include <QFile>

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <utility>

namespace CertificateStore {

namespace {

// What tells a changed bundle from the one read before.
struct Stamp
{
    // Device, inode, size and nanosecond modification time: a file replaced by another (new inode)
    // and a file rewritten in place (new size or time) both count as changed.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Stamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

Stamp stampOf(const QByteArray& file)
{
    Stamp stamp;
    struct stat status{};
    // With no file or a failed stat the stamp stays default, so a missing file looks unchanged
    // from one call to the next.
    if (!file.isEmpty() && ::stat(file.constData(), &status) == 0)
        stamp = {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    return stamp;
}

Store read(const QByteArray& file, const QByteArray& folder)
{
    X509_STORE* store = X509_STORE_new();
    if (!store)
        return nullptr;
    // Ownership passes to the shared_ptr at once, so the early return below frees the store.
    Store owned(store, X509_STORE_free);
    if (!X509_STORE_load_locations(store, file.isEmpty() ? nullptr : file.constData(),
                                   folder.isEmpty() ? nullptr : folder.constData()))
        return nullptr;
    X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    return owned;
}

} // namespace

Store shared(const QByteArray& file, const QByteArray& folder, QString* error)
{
    static std::mutex mutex;
    static std::map<std::pair<QByteArray, QByteArray>, std::pair<Stamp, Store>> stores;

    // Downloads that start together wait for one reading instead of each doing its own.
    const std::lock_guard<std::mutex> lock(mutex);
    const Stamp stamp = stampOf(file);
    // operator[] inserts an empty entry the first time a pair is used, and the null-store check
    // then fills it.
    auto& [read_stamp, store] = stores[{file, folder}];
    if (!store || !(read_stamp == stamp)) {
        store = read(file, folder);
        read_stamp = stamp;
    }
    if (!store && error) {
        *error = QStringLiteral("error setting certificate verify locations: CAfile: %1 CApath: %2")
                     .arg(file.isEmpty() ? QStringLiteral("none") : QFile::decodeName(file),
                          folder.isEmpty() ? QStringLiteral("none") : QFile::decodeName(folder));
    }
    return store;
}

} // namespace CertificateStore
