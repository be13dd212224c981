// The network and disk side of one transfer, on a thread of its own: libcurl
// fetches the file into its locked part, whose bytes go through a
// TransferWriter to the disk and the hash; once complete and checked the part
// is synced and takes the file's name. The window's thread sees none of it but
// the counts and the end.
#pragma once

#include "app/certificate_store.h"
#include "app/sha256.h"
#include "app/transfer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TransferWriter;
struct ssl_ctx_st;

class TransferSession
{
public:
    struct Setup
    {
        QByteArray url;
        QString target;
        qint64 expected = 0;
        bool hashing = false;
        Sha256::Digest digest{};
        int timeout_ms = Transfer::default_timeout_ms;
        // Certificates other than the system's, where the environment names them as for curl.
        QByteArray ca_file;
        QByteArray ca_folder;
    };
    // What the window learns at the end: the state and why it failed.
    using EndReport = std::function<void(int state, const QString& error)>;
    // What the user learns while the transfer goes on.
    using Notice = std::function<void(const QString& text)>;

    TransferSession(Setup setup, std::unique_ptr<QFile> part, std::shared_ptr<Transfer::Counts> counts,
                    EndReport report, Notice notice);
    ~TransferSession();
    TransferSession(const TransferSession&) = delete;
    TransferSession& operator=(const TransferSession&) = delete;

    // Runs `session` on a thread of its own, which keeps it until the end.
    static void start(const std::shared_ptr<TransferSession>& session);
    // From any thread; a cancel gives no reason. The end still comes.
    void abort(const QString& why);

    // The texts of downloads are in the "Transfer" context, the writer's too.
    Q_DECLARE_TR_FUNCTIONS(Transfer)

private:
    void run();
    // Takes the part for this transfer alone; false when another has it.
    bool lock_part();
    // A part as long as the file that hashes to its digest needs no request;
    // one that does not goes, and the file comes afresh into a new part.
    bool whole_part_matches();
    // Takes a new, empty part where the one with the wrong bytes was.
    void start_new_part();
    // Moves the part, whose bytes are wrong, to the trash; what the user is told.
    QString discard_wrong_bytes();
    // A writer into the part whose room wakes this session.
    std::unique_ptr<TransferWriter> new_writer();
    // The GET with its redirects; the state it ends in.
    int fetch(qint64 present);
    // One request until curl is done with it; false once the transfer ends.
    bool perform(CURLM* multi);
    // The user's words for what curl failed with, and curl's after them.
    QString failure_reason(CURLcode code) const;
    // For an answer whose head cannot be read.
    QString faulty_answer() const;
    // The host the request being made goes to.
    QString host() const;
    // With `verified`, the part was complete and hashed before any request.
    void finish(int state, bool verified = false);

    // Each new TLS connection checks its server with the shared certificates.
    static CURLcode on_ssl_context(CURL* handle, void* context, void* session);
    CURLcode take_ssl_context(ssl_ctx_st* context);
    // Sees each line of the head before curl takes it, the ones it refuses too.
    static int on_debug(CURL* handle, curl_infotype type, char* data, size_t size, void* session);
    static size_t on_header_data(char* data, size_t size, size_t count, void* session);
    static size_t on_body_data(char* data, size_t size, size_t count, void* session);
    size_t take_header(const QByteArray& line);
    size_t take_body(const char* data, size_t size);
    // Before the body, the HTTP status decides whether the file restarts
    // (200), continues (206) or the transfer fails.
    bool check_head();
    // Whether a 200 may replace what the part holds, and a 206 continue it.
    bool check_whole_answer(qint64 length);
    bool check_range();
    // Without a length a page cannot be told from a file cut off, but by what
    // it says it is: an answer of no length that says it is text is a page.
    bool check_type();
    // After an answer curl read to its end: one complete by its own framing
    // but short of the file was not the file.
    void check_answer_end();
    // Hands what was gathered to the writer, first waiting for its room.
    bool flush();
    bool take_written();
    // Counts what came; 1 KiB or more starts the timeout's time afresh.
    void count_arrival(qint64 bytes);
    void fail(const QString& why);
    // The last value of the answer's header `name` (lower case), and all of them.
    QByteArray header(const QByteArray& name) const;
    QByteArrayList header_values(const QByteArray& name) const;

    const Setup setup;
    const std::unique_ptr<QFile> part;
    const std::shared_ptr<Transfer::Counts> counts;
    const EndReport report;
    const Notice notice;
    std::unique_ptr<TransferWriter> writer;

    // Set from any thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> aborted{false};
    bool room = false;
    QString abort_reason;
    CURLM* running_multi = nullptr;

    // The transfer's thread alone.
    CURL* easy = nullptr;
    qint64 present = 0;
    QByteArray url;
    QByteArray status_line;
    // The last line of the head that came, whether curl took it or not.
    QByteArray heard_line;
    // Bytes of the answer's head so far.
    qint64 head_bytes = 0;
    QList<QPair<QByteArray, QByteArray>> head;
    bool redirecting = false;
    bool status_checked = false;
    // The answer's body ends by its own framing, not by the connection's end.
    bool framed = false;
    bool complete = false;
    // The part holds an answer that was not the file: it goes.
    bool not_the_file = false;
    // The writer failed: nothing more goes to it.
    bool write_failed = false;
    // What the user was told of a complete part with the wrong bytes.
    QString discarded;
    QString error;
    bool failed = false;
    // Bytes of the body gathered for the writer.
    QByteArray gathered;
    QElapsedTimer since_gathered;
    QElapsedTimer silence;
    // Bytes taken since the silence timer last started.
    qint64 arrived = 0;
    // Bytes of the file before this run's first written one (a resumed part).
    qint64 base = 0;
    // Bytes handed to the writer; never more than the file lacks.
    qint64 pushed = 0;
    char curl_error[CURL_ERROR_SIZE] = {};
    // Where the certificates come from, curl's own defaults unless the environment names others.
    QByteArray certificate_file;
    QByteArray certificate_folder;
    CertificateStore::Store certificates;
    QString certificate_error;
};
