#include "app/transfer_session.h"

#include "app/folder_operations.h"
#include "app/part_lock.h"
#include "app/reply_encoding.h"
#include "app/transfer_writer.h"
#include "platform/whole_file_writer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/ssl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

namespace {

// What is gathered from curl before it goes to the writer: TLS hands over its
// 16 KiB records one by one, and a write for each would cost more than it moves.
constexpr qint64 gatherBytes = 128 << 10;
// A slow line fills that late; what came goes on at least this often.
constexpr int gatherLatencyMs = 50;
// Less than this in the timeout's time counts as silence (curl's --speed-limit).
constexpr qint64 slowestBytes = 1024;
constexpr int maxRedirects = 3;
// A real answer's headers take a few KiB; a server that sends more is faulty.
constexpr qint64 maxHeadBytes = 64 << 10;

bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A plain decimal number; -1 for anything else, one too large included.
qint64 decimal(const QByteArray& text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

// "Content-Range: bytes first-last/total"; first is -1 when the header says
// something else, total -1 when it is not known ("*").
struct ByteRange
{
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

ByteRange byteRange(const QByteArray& contentRange)
{
    static const QByteArray unit = "bytes ";
    const int dash = contentRange.indexOf('-');
    const int slash = contentRange.indexOf('/');
    if (!contentRange.startsWith(unit) || dash < 0 || slash < dash)
        return {};
    ByteRange range;
    range.first = decimal(contentRange.mid(unit.size(), dash - unit.size()).trimmed());
    range.last = decimal(contentRange.mid(dash + 1, slash - dash - 1).trimmed());
    const QByteArray total = contentRange.mid(slash + 1).trimmed();
    range.total = total == "*" ? -1 : decimal(total);
    if (range.last < range.first || (total != "*" && range.total <= range.last))
        return {};
    return range;
}

// The reason phrase HTTP gives a status, for an answer that sends none (as
// HTTP/2 never does).
QString standardPhrase(long code)
{
    static const QMap<long, const char*> phrases = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"},
        {206, "Partial Content"}, {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"},
        {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"},
        {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"},
        {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Content Too Large"},
        {414, "URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"}, {421, "Misdirected Request"}, {422, "Unprocessable Content"},
        {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
        {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
        {511, "Network Authentication Required"},
    };
    return QString::fromLatin1(phrases.value(code, ""));
}

// `text` with the password of every URL in it left out: curl names URLs, a
// proxy's from the environment among them, in its errors.
QString withoutPasswords(QString text)
{
    const QRegularExpression password(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^/?#@:\\s]*):[^/?#\\s]*@"));
    return text.replace(password, QStringLiteral("\\1@"));
}

// Bytes a server sent, as a message can show them: quoted, without a
// password, control and non-ASCII bytes escaped, cut after the first 100.
QString quoted(const QByteArray& sent)
{
    constexpr int shownChars = 100;
    const QString whole = withoutPasswords(QString::fromLatin1(sent));
    QString text;
    for (const QChar c : whole.left(shownChars)) {
        if (c == QLatin1Char('\r'))
            text += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            text += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            text += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    if (whole.size() > shownChars)
        text += QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What a Content-Type names before its parameters, in lower case.
QByteArray mediaType(const QByteArray& contentType)
{
    return contentType.split(';').value(0).trimmed().toLower();
}

} // namespace

TransferSession::TransferSession(Setup setup, std::unique_ptr<QFile> part,
                                 std::shared_ptr<Transfer::Counts> counts, EndReport report, Notice notice)
    : setup(std::move(setup)), part(std::move(part)), counts(std::move(counts)), report(std::move(report)),
      notice(std::move(notice))
{
}

TransferSession::~TransferSession() = default;

void TransferSession::start(const std::shared_ptr<TransferSession>& session)
{
    std::thread([session] { session->run(); }).detach();
}

void TransferSession::abort(const QString& why)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (!aborted)
        abort_reason = why;
    aborted = true;
    // A complete part being read back for its digest stops as well.
    if (writer)
        writer->stop_hashing();
    if (running_multi)
        curl_multi_wakeup(running_multi);
    wake.notify_all();
}

void TransferSession::run()
{
    if (!lock_part()) {
        report(Transfer::Failed, error);
        return;
    }
    present = part->size();
    {
        std::unique_ptr<TransferWriter> created = new_writer();
        const std::lock_guard<std::mutex> lock(mutex);
        writer = std::move(created);
    }
    if (whole_part_matches()) {
        finish(Transfer::Done, true);
        return;
    }
    if (aborted || failed) {
        finish(Transfer::Failed);
        return;
    }
    // A part that is not short of the file could never be continued: it starts afresh.
    finish(fetch(present < setup.expected ? present : 0));
}

bool TransferSession::lock_part()
{
    if (::lock_part(*part))
        return true;
    qCritical().noquote() << "Transfer::part in use by another download: " + part->fileName();
    fail(part_in_use_text());
    return false;
}

bool TransferSession::whole_part_matches()
{
    if (present != setup.expected || !setup.hashing)
        return false;
    // What is read back counts as the file's while it is checked, so that the
    // progress shows the check.
    counts->checking = true;
    writer->hash_existing_part(present, [this](qint64 bytes) {
        counts->received += bytes;
        counts->checked += bytes;
    });
    std::promise<void> finished;
    writer->close([&finished] { finished.set_value(); });
    finished.get_future().wait();
    const bool read = !aborted && !writer->take_failure();
    const bool matches = read && writer->digest() == setup.digest;
    counts->received = matches ? present : 0;
    counts->checking = false;
    if (matches) {
        base = present;
        return true;
    }
    // Wrong bytes go as those of any file do, and are never read again.
    if (read) {
        discarded = discard_wrong_bytes();
        notice(discarded);
        start_new_part();
    }
    // The file comes afresh, through a writer whose hash starts at 0.
    std::unique_ptr<TransferWriter> replaced = new_writer();
    const std::lock_guard<std::mutex> lock(mutex);
    std::swap(writer, replaced);
    if (aborted)
        writer->stop_hashing();
    return false;
}

void TransferSession::start_new_part()
{
    // Neither trashed nor removed: the whole answer empties it.
    if (part->exists())
        return;
    present = 0;
    part->close();
    if (!part->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qCritical().noquote() << "Error opening " + part->fileName();
        fail(QStringLiteral("Error opening %1").arg(part->fileName()));
    } else if (!lock_part()) {
        // Another download's now: what it holds is not ours to remove.
        part->close();
    }
}

QString TransferSession::discard_wrong_bytes()
{
    qCritical().noquote() << "Checksum mismatch of " + setup.target;
    if (recycle_file(part->fileName()))
        return tr("checksum mismatch, moved to the trash");
    if (part->remove())
        return tr("checksum mismatch, deleted");
    return tr("checksum mismatch");
}

std::unique_ptr<TransferWriter> TransferSession::new_writer()
{
    return std::make_unique<TransferWriter>(*part, setup.hashing, [this] {
        const std::lock_guard<std::mutex> woken(mutex);
        room = true;
        wake.notify_all();
    });
}

int TransferSession::fetch(qint64 from)
{
    present = from;
    CURL* handle = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
    if (!handle || !multi || !headers) {
        fail(tr("The download could not be set up"));
    } else {
        easy = handle;
        url = setup.url;
        const QByteArray range = QByteArray::number(present) + '-';
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_USERAGENT, "Mozilla/5.0");
        // The cookies a mirror sets in its redirects go along to their targets;
        // they live in this transfer alone and never reach the disk.
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        // The body as it is on the server: it is written as it comes.
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        if (present > 0)
            curl_easy_setopt(handle, CURLOPT_RANGE, range.constData());
        char* default_file = nullptr;
        char* default_folder = nullptr;
        curl_easy_getinfo(handle, CURLINFO_CAINFO, &default_file);
        curl_easy_getinfo(handle, CURLINFO_CAPATH, &default_folder);
        certificate_file = setup.ca_file.isEmpty() ? QByteArray(default_file) : setup.ca_file;
        certificate_folder = setup.ca_folder.isEmpty() ? QByteArray(default_folder) : setup.ca_folder;
        // The shared store stands in for curl's own reading of them, on every connection.
        curl_easy_setopt(handle, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &TransferSession::on_ssl_context);
        curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, this);
        // The proxy's own answer to CONNECT is no answer of the server's.
        curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, long(gatherBytes));
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, curl_error);
        // A header line curl refuses reaches the header callback never, its debug stream always.
        curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &TransferSession::on_debug);
        curl_easy_setopt(handle, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &TransferSession::on_header_data);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &TransferSession::on_body_data);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            running_multi = multi;
        }
        silence.start();
        // Redirects are followed here, so that none goes from HTTPS down to HTTP.
        for (int redirects = 0; perform(multi); ++redirects) {
            char* next = nullptr;
            curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &next);
            const QUrl target = QUrl::fromEncoded(next ? QByteArray(next) : QByteArray());
            const QString scheme = target.scheme();
            if (redirects == maxRedirects) {
                fail(tr("Too many redirects"));
                break;
            }
            // A Location curl cannot read comes as it was sent, neither resolved nor checked.
            const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
            if (!target.isValid() || target.isRelative() || (web && target.host().isEmpty())) {
                fail(tr("The answer of %1 is faulty: it sent a redirect to %2, which is no usable address")
                         .arg(host(), quoted(QByteArray(next))));
                break;
            }
            if (url.startsWith("https:") && scheme == QLatin1String("http")) {
                fail(tr("Insecure redirect"));
                break;
            }
            if (!web) {
                fail(tr("Unsupported redirect to %1").arg(target.toString(QUrl::RemovePassword)));
                break;
            }
            url = next;
            curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            running_multi = nullptr;
        }
    }
    // What came before a failure is kept for the next attempt.
    if (!aborted && !not_the_file)
        flush();
    if (multi)
        curl_multi_cleanup(multi);
    if (handle)
        curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    easy = nullptr;
    return complete || (!failed && !aborted) ? Transfer::Done : Transfer::Failed;
}

bool TransferSession::perform(CURLM* multi)
{
    status_line.clear();
    head.clear();
    head_bytes = 0;
    heard_line.clear();
    redirecting = false;
    status_checked = false;
    framed = false;
    curl_error[0] = '\0';
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    for (bool done = false; !done && !failed && !aborted;) {
        int active = 0;
        curl_multi_perform(multi, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                done = true;
            }
        }
        if (done || failed || aborted)
            break;
        if (!gathered.isEmpty() && since_gathered.hasExpired(gatherLatencyMs) && !flush())
            break;
        const qint64 waited = silence.elapsed();
        if (waited >= setup.timeout_ms) {
            const double seconds = setup.timeout_ms / 1000.0;
            if (arrived == 0)
                fail(tr("Timed out: nothing came from the server for %1 s").arg(seconds));
            else
                fail(tr("Timed out: less than 1 KB came from the server in %1 s").arg(seconds));
            break;
        }
        int wait = int(setup.timeout_ms - waited);
        if (!gathered.isEmpty())
            wait = std::min(wait, gatherLatencyMs);
        curl_multi_poll(multi, nullptr, 0, wait, nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    if (failed || aborted || complete)
        return false;
    if (result != CURLE_OK) {
        fail(failure_reason(result));
        return false;
    }
    if (!redirecting)
        check_answer_end();
    return redirecting;
}

void TransferSession::check_answer_end()
{
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    const qint64 answered = pushed + gathered.size();
    // A connection closed before the end may have cut the file: what came stays for the resume.
    if (!status_checked || code != 200 || !framed || answered >= setup.expected)
        return;
    qCritical("Transfer::received a complete answer of %lld bytes for a file of %lld bytes",
              static_cast<long long>(answered), static_cast<long long>(setup.expected));
    fail(tr("The server sent something other than the file"));
    not_the_file = true;
}

QString TransferSession::failure_reason(CURLcode code) const
{
    const QString detail =
        code == CURLE_SSL_CACERT_BADFILE && !certificate_error.isEmpty()
            ? certificate_error
            : withoutPasswords(QString::fromUtf8(curl_error[0] ? curl_error : curl_easy_strerror(code)));
    const QString host = this->host();
    // curl's word for a header line it refuses would blame this program.
    if (code == CURLE_BAD_FUNCTION_ARGUMENT && !status_checked && !heard_line.isEmpty())
        return tr("The answer of %1 is faulty: it sent the header line %2, which cannot be read")
            .arg(host, quoted(heard_line));
    long proxy_status = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &proxy_status);
    QString text;
    if (proxy_status == 407) {
        text = tr("The proxy asks for a user name and password");
    } else if (proxy_status >= 300) {
        text = tr("The proxy refused the connection to %1").arg(host);
    } else if (std::strstr(curl_error, "chunked-encod")) {
        // curl tells a broken chunk as a failed read, like a connection reset.
        text = tr("The answer of %1 is faulty: it sent a malformed chunked body").arg(host);
    } else {
        switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
            text = tr("The proxy's name could not be found");
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            text = tr("The server's name %1 could not be found").arg(host);
            break;
        case CURLE_COULDNT_CONNECT:
            text = tr("Could not connect to %1").arg(host);
            break;
        case CURLE_OPERATION_TIMEDOUT:
            text = tr("The connection to %1 timed out").arg(host);
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
            text = tr("The certificate of %1 is not valid").arg(host);
            break;
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            text = tr("The certificates to check %1 with could not be read").arg(host);
            break;
        case CURLE_SSL_CONNECT_ERROR:
            text = tr("The secure connection to %1 could not be made").arg(host);
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            text = tr("The connection to %1 was cut off").arg(host);
            break;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_UNSUPPORTED_PROTOCOL:
            text = tr("The answer of %1 is faulty").arg(host);
            break;
        default:
            text = tr("The download from %1 failed").arg(host);
            break;
        }
    }
    return text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString TransferSession::faulty_answer() const
{
    return tr("The answer of %1 is faulty").arg(host());
}

QString TransferSession::host() const
{
    return QUrl::fromEncoded(url).host();
}

CURLcode TransferSession::on_ssl_context(CURL*, void* context, void* session)
{
    return static_cast<TransferSession*>(session)->take_ssl_context(static_cast<SSL_CTX*>(context));
}

CURLcode TransferSession::take_ssl_context(SSL_CTX* context)
{
    // Read when the first TLS connection needs them: a download over HTTP needs none.
    if (!certificates)
        certificates = CertificateStore::shared(certificate_file, certificate_folder, &certificate_error);
    if (!certificates)
        return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(context, certificates.get());
    return CURLE_OK;
}

int TransferSession::on_debug(CURL*, curl_infotype type, char* data, size_t size, void* session)
{
    auto* self = static_cast<TransferSession*>(session);
    if (type == CURLINFO_HEADER_IN && !self->status_checked) {
        self->heard_line = QByteArray(data, int(size));
        while (self->heard_line.endsWith('\n') || self->heard_line.endsWith('\r'))
            self->heard_line.chop(1);
    }
    return 0;
}

size_t TransferSession::on_header_data(char* data, size_t size, size_t count, void* session)
{
    return static_cast<TransferSession*>(session)->take_header(QByteArray(data, int(size * count)));
}

size_t TransferSession::on_body_data(char* data, size_t size, size_t count, void* session)
{
    return static_cast<TransferSession*>(session)->take_body(data, size * count);
}

size_t TransferSession::take_header(const QByteArray& line)
{
    const size_t taken = size_t(line.size());
    // A trailer after the body is of no use to a download.
    if (status_checked)
        return taken;
    head_bytes += line.size();
    if (head_bytes > maxHeadBytes) {
        fail(tr("The server sent more than %1 KB of headers").arg(maxHeadBytes >> 10));
        return 0;
    }
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    // curl ends the head at any line that starts with CR and takes the rest
    // for the body, takes "http/" in any case for a status line, and "HTTP/"
    // and anything but a digit for "HTTP/1.0 200".
    const bool status = text.left(5).toUpper() == "HTTP/";
    const bool versioned = text.startsWith("HTTP/") && text.size() > 5 && text.at(5) >= '0' && text.at(5) <= '9';
    if ((line.startsWith('\r') && !text.isEmpty()) || (status && !versioned)) {
        fail(faulty_answer());
        return 0;
    }
    if (status) {
        head_bytes = line.size();
        status_line = text;
        head.clear();
        redirecting = false;
        return taken;
    }
    if (!text.isEmpty()) {
        // A folded line goes on with the field before it.
        if ((text.startsWith(' ') || text.startsWith('\t')) && !head.isEmpty())
            head.last().second += ' ' + text.trimmed();
        else if (const int colon = text.indexOf(':'); colon > 0)
            head.append({text.left(colon).trimmed().toLower(), text.mid(colon + 1).trimmed()});
        return taken;
    }
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    // An interim answer: the real one follows.
    if (code >= 100 && code < 200 && code != 101)
        return taken;
    if (isRedirect(code) && !header("location").isEmpty()) {
        redirecting = true;
        return taken;
    }
    return check_head() ? taken : 0;
}

bool TransferSession::check_head()
{
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (code != 200 && code != 206) {
        qCritical("Transfer::received http code = %d", int(code));
        QString phrase = QString::fromLatin1(status_line.split(' ').mid(2).join(' ')).trimmed();
        if (phrase.isEmpty())
            phrase = standardPhrase(code);
        if (code == 407)
            fail(tr("The proxy asks for a user name and password"));
        else
            fail(tr("The server answered %1 %2").arg(code).arg(phrase).trimmed());
        return false;
    }
    // Asked for as it is, an encoded body would be written as it came and
    // corrupt the file; before anything of the file is touched.
    const QByteArray encoding = unasked_encoding(header("content-encoding"));
    if (!encoding.isEmpty()) {
        qCritical("Transfer::received content encoding = %s", encoding.constData());
        fail(tr("The server sent the file compressed (%1), which was not asked for")
                 .arg(QString::fromLatin1(encoding)));
        return false;
    }
    // curl frames a chunked body by its chunks, anything else by one length:
    // one that is not a plain number, or two that differ, is no length at all.
    qint64 length = -1;
    if (header("transfer-encoding").isEmpty()) {
        QByteArrayList lengths;
        for (const QByteArray& value : header_values("content-length")) {
            if (!lengths.contains(value))
                lengths << value;
        }
        if (lengths.size() > 1 || (lengths.size() == 1 && decimal(lengths.first()) < 0)) {
            qCritical("Transfer::received content length = %s", lengths.join(", ").constData());
            fail(tr("The server sent a faulty Content-Length (%1)").arg(QString::fromLatin1(lengths.join(", "))));
            return false;
        }
        if (!lengths.isEmpty())
            length = decimal(lengths.first());
    }
    // Only a body that ends by a length, its last chunk or its stream's end
    // tells its end from a connection cut off.
    long version = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
    framed = length >= 0 || version >= CURL_HTTP_VERSION_2_0
             || header_values("transfer-encoding").join(',').split(',').last().trimmed().toLower() == "chunked";
    const qint64 start = code == 200 ? 0 : present;
    // Bytes past the catalog's size would leave a file that every later
    // attempt asks for beyond its end.
    if (length >= 0 && start + length > setup.expected) {
        qCritical("Transfer::received more than the %lld bytes of the file", static_cast<long long>(setup.expected));
        fail(tr("The server sent more than the %1 bytes of the file").arg(setup.expected));
        return false;
    }
    if (code == 200 ? !check_whole_answer(length) : !check_range())
        return false;
    base = start;
    counts->received = base;
    writer->hash_existing_part(base);
    status_checked = true;
    return true;
}

bool TransferSession::check_whole_answer(qint64 length)
{
    // A page of a portal or a CDN is not the file, and the part stays as it
    // is: only an answer as long as the file replaces what the part holds.
    const bool holds_bytes = part->size() > 0;
    if (length >= 0 ? length != setup.expected : holds_bytes) {
        if (present > 0) {
            qCritical("Transfer::received a whole answer of %lld bytes to a resume", static_cast<long long>(length));
            fail(tr("The server did not continue the download and sent something other than the file"));
        } else {
            const QByteArray announced = length >= 0 ? QByteArray::number(length) + " bytes" : "no length";
            qCritical("Transfer::received an answer of %s for a file of %lld bytes", announced.constData(),
                      static_cast<long long>(setup.expected));
            fail(tr("The server sent something other than the file"));
        }
        return false;
    }
    // An answer as long as the file is taken whatever it says it is: the digest judges it.
    if (length < 0 && !check_type())
        return false;
    // A file that cannot be emptied would end up as old bytes followed by the whole file.
    // An empty file is left alone: ext4 writes a file truncated to nothing back to disk
    // when it is closed.
    const bool empty = !holds_bytes && QFileInfo(*part).isFile();
    if (!empty && !part->resize(0)) {
        qCritical().noquote() << "Error truncating " + part->fileName() + ": " + part->errorString();
        fail(tr("Error writing %1: %2").arg(part->fileName(), part->errorString()));
        return false;
    }
    part->seek(0);
    return true;
}

bool TransferSession::check_range()
{
    const QByteArrayList ranges = header_values("content-range");
    if (ranges.size() > 1) {
        qCritical("Transfer::received content range = %s", ranges.join(", ").constData());
        fail(tr("The server sent a faulty Content-Range (%1)").arg(QString::fromLatin1(ranges.join(", "))));
        return false;
    }
    const QByteArray text = ranges.value(0);
    const ByteRange range = byteRange(text);
    // Part of a file of another size is part of another file.
    if (range.first >= 0 && range.total != setup.expected) {
        qCritical("Transfer::received content range = %s for a file of %lld bytes", text.constData(),
                  static_cast<long long>(setup.expected));
        fail(tr("The server sent something other than the file"));
        return false;
    }
    // Bytes from anywhere but the end of our part would corrupt the file.
    if (range.first != present || part->size() != present) {
        qCritical("Transfer::received content range = %s with %lld bytes on disk", text.constData(),
                  static_cast<long long>(part->size()));
        fail(tr("The server sent another part of the file than the one asked for"));
        return false;
    }
    // What continues the part exactly is the file, whatever type it is given.
    return true;
}

bool TransferSession::check_type()
{
    const QByteArray type = mediaType(header("content-type"));
    if (!type.startsWith("text/") && type != "application/xhtml+xml")
        return true;
    qCritical("Transfer::received content type = %s", type.constData());
    fail(tr("The server sent something other than the file"));
    return false;
}

size_t TransferSession::take_body(const char* data, size_t size)
{
    // A redirect's own body is nobody's.
    if (redirecting)
        return size;
    // A body where no end of the head was seen comes from a head read otherwise than curl read it.
    if (!status_checked && !failed && !aborted)
        fail(faulty_answer());
    // Nothing of a failed request's answer, or of one refused, is the file's.
    if (!status_checked || failed || aborted || !take_written())
        return 0;
    const qint64 room_left = setup.expected - base - pushed - gathered.size();
    if (qint64(size) > room_left) {
        gathered.append(data, int(room_left));
        flush();
        qCritical("Transfer::received more than the %lld bytes of the file", static_cast<long long>(setup.expected));
        fail(tr("The server sent more than the %1 bytes of the file").arg(setup.expected));
        return 0;
    }
    if (gathered.isEmpty())
        since_gathered.start();
    gathered.append(data, int(size));
    count_arrival(qint64(size));
    // The file is whole: no need to wait for the server to close.
    if (base + pushed + gathered.size() == setup.expected) {
        complete = flush();
        return 0;
    }
    if (gathered.size() >= gatherBytes && !flush())
        return 0;
    return size;
}

bool TransferSession::flush()
{
    if (gathered.isEmpty())
        return true;
    if (!take_written())
        return false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        room = false;
    }
    if (!writer->has_room()) {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return room || aborted; });
        if (aborted)
            return false;
        // Waiting for our disk is no silence of the server.
        silence.start();
        arrived = 0;
    }
    writer->push(gathered);
    pushed += gathered.size();
    counts->fetched += gathered.size();
    gathered = QByteArray();
    return true;
}

bool TransferSession::take_written()
{
    // Only what reached the file counts: a full disk must not pass for a complete file.
    counts->received = base + writer->written();
    if (write_failed)
        return false;
    const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure();
    if (!failure)
        return true;
    qCritical().noquote() << failure->log;
    fail(failure->reason);
    write_failed = true;
    return false;
}

void TransferSession::count_arrival(qint64 bytes)
{
    arrived += bytes;
    if (arrived >= slowestBytes) {
        arrived = 0;
        silence.start();
    }
}

void TransferSession::fail(const QString& why)
{
    if (failed)
        return;
    failed = true;
    error = why;
}

QByteArray TransferSession::header(const QByteArray& name) const
{
    for (auto it = head.crbegin(); it != head.crend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return QByteArray();
}

QByteArrayList TransferSession::header_values(const QByteArray& name) const
{
    QByteArrayList values;
    for (const auto& [field, value] : head) {
        if (field == name)
            values << value;
    }
    return values;
}

void TransferSession::finish(int state, bool verified)
{
    const bool check = !verified && state == Transfer::Done && setup.hashing && base + pushed == setup.expected;
    if (!check)
        writer->stop_hashing();
    std::promise<void> finished;
    writer->close([&finished] { finished.set_value(); });
    finished.get_future().wait();

    const qint64 received = base + writer->written();
    counts->received = received;
    if (const std::unique_ptr<TransferWriter::Failure> failure = writer->take_failure()) {
        qCritical().noquote() << failure->log;
        state = Transfer::Failed;
        fail(failure->reason);
    }
    const Sha256::Digest digest = check ? writer->digest() : Sha256::Digest{};
    // Its threads are joined outside the lock, which they may be waiting for.
    std::unique_ptr<TransferWriter> done;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::swap(done, writer);
        if (aborted && !failed)
            fail(abort_reason);
    }
    done.reset();
    if (aborted)
        state = Transfer::Failed;
    if (state == Transfer::Done && received != setup.expected) {
        state = Transfer::Failed;
        error = tr("The server sent %1 of %2 bytes").arg(received - base).arg(setup.expected - base);
    }
    const QByteArray part_name = QFile::encodeName(part->fileName());
    // A file of the right size with the wrong bytes would pass for complete
    // once named; to the trash with it, so that the next attempt starts afresh.
    if (state == Transfer::Done && check && digest != setup.digest) {
        state = Transfer::Failed;
        part->close();
        error = discard_wrong_bytes();
    }
    // The bytes reach the disk before the name does: after a power cut the
    // name never stands for a short file.
    if (state == Transfer::Done && ::fdatasync(part->handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        qCritical().noquote() << "Error syncing " + part->fileName() + ": " + reason;
        state = Transfer::Failed;
        error = tr("Error writing %1: %2").arg(part->fileName(), reason);
    }
    if (state == Transfer::Done) {
        if (std::rename(part_name.constData(), QFile::encodeName(setup.target).constData()) == 0) {
            Platform::syncFolderOf(setup.target);
        } else {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            qCritical().noquote() << "Error renaming " + part->fileName() + ": " + reason;
            state = Transfer::Failed;
            error = tr("Error writing %1: %2").arg(setup.target, reason);
        }
    }
    // Where the file then failed, the end tells what became of the part too:
    // its notice may have been on screen for a moment only.
    if (state != Transfer::Done && !discarded.isEmpty() && !error.isEmpty())
        error = discarded + QStringLiteral("; ") + error;
    // A download that failed before its first byte leaves no empty part
    // behind, and an answer that was not the file no part at all.
    struct stat status{};
    if (state != Transfer::Done && part->isOpen() && ::fstat(part->handle(), &status) == 0 && S_ISREG(status.st_mode)
        && (status.st_size == 0 || not_the_file) && ::unlink(part_name.constData()) == 0)
        counts->received = 0;
    part->close();
    report(state, error);
}
