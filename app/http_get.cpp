/*
 * Performs one HTTP/1.1 GET over a plain or TLS socket and parses the reply itself. connect_to
 * writes the request and wires the socket's signals; read_head takes the status line and headers;
 * take_head then either follows a redirect on a new socket or enters the body and calls
 * handlers.head(). During the body, handlers.body() pulls bytes through read(), which available()
 * bounds to the current chunk or the announced length. The stage runs from Head to Body to
 * Complete, or to Closed, and fail() tells handlers.failed at most once and never after Complete.
 */
#include "app/http_get.h"

#include "gui/tls_warm_up.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace {

// A real answer's headers take a few KiB; a server that sends more is faulty.
constexpr qint64 maxHeadBytes = 64 << 10;
// A chunk's size line, with its extensions.
constexpr qint64 maxChunkLineBytes = 4 << 10;

bool isRedirect(int status)
{
    // A redirect needs one of these codes and a Location header; any other answer is taken as the
    // reply itself.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QByteArray withoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// "host" or "[v6]", with ":port" when it is not the scheme's own.
QByteArray hostField(const QUrl& url)
{
    // An IPv6 literal gets brackets. Example: host ::1 on port 8080 gives "[::1]:8080", while
    // https on 443 gives just the host.
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port(-1);
    if (port != -1 && port != (url.scheme() == QLatin1String("https") ? 443 : 80))
        host += ':' + QByteArray::number(port);
    return host;
}

} // namespace

QString HttpGet::tr(const char* text)
{
    return QCoreApplication::translate("Transfer", text);
}

// Reads this->request because the parameter has already been moved from.
HttpGet::HttpGet(Request request, Handlers handlers)
    : request(std::move(request)), handlers(std::move(handlers)), redirects_left(this->request.max_redirects)
{
}

HttpGet::~HttpGet()
{
    // Disconnected first, so the signals raised by abort() never reach an object being destroyed.
    if (socket) {
        socket->disconnect();
        socket->abort();
    }
}

void HttpGet::start()
{
    connect_to(request.url);
}

void HttpGet::abort()
{
    stage = Stage::Closed;
    if (!socket)
        return;
    socket->disconnect();
    // Often asked for from inside one of the socket's own signals, which Qt
    // goes on handling after it: the connection closes once they returned.
    QMetaObject::invokeMethod(socket.get(), &QAbstractSocket::abort, Qt::QueuedConnection);
}

void HttpGet::connect_to(const QUrl& target)
{
    url = target;
    // Before connecting: a failure may be told at once.
    stage = Stage::Head;
    // Reset on each connection, so a redirect starts its reply fresh.
    status_code = 0;
    reason_phrase.clear();
    head.clear();
    head_bytes = 0;
    in_body = false;
    peer_closed = false;

    const bool https = url.scheme() == QLatin1String("https");
    QSslSocket* tls = nullptr;
    if (https) {
        tls = new QSslSocket;
        // The TLS configuration is set before connecting, since the handshake uses it.
        tls->setSslConfiguration(request.tls);
    }
    socket.reset(tls ? tls : new QTcpSocket);
    socket->setProxy(request.proxy);
    // A bounded read buffer caps how much the socket holds ahead of what read() takes.
    socket->setReadBufferSize(request.buffer_bytes);

    QByteArray message = "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (url.path().isEmpty())
        message.insert(4, '/');
    message += " HTTP/1.1\r\nHost: " + hostField(url) + "\r\nUser-Agent: Mozilla/5.0\r\n";
    for (const auto& [name, value] : request.headers)
        message += name + ": " + value + "\r\n";
    // With the connection closed after the reply, a body without a length can end when the
    // connection does.
    message += "Connection: close\r\n\r\n";

    QTcpSocket* const current = socket.get();
    // Captures the socket made here, not `socket`, which a redirect replaces.
    const auto send = [current, message] { current->write(message); };
    QObject::connect(current, &QTcpSocket::readyRead, current, [this] { on_ready_read(); });
    QObject::connect(current, &QTcpSocket::errorOccurred, current, [this, current](QAbstractSocket::SocketError error) {
        // A closed connection goes to on_closed, where a body may still end properly; every other
        // error is a failure.
        if (error == QAbstractSocket::RemoteHostClosedError)
            on_closed(current->errorString());
        else
            fail(current->errorString());
    });
    QObject::connect(current, &QTcpSocket::disconnected, current,
                     [this] { on_closed(tr("The server closed the connection")); });
    const quint16 port = quint16(url.port(https ? 443 : 80));
    if (tls) {
        // The request is written only once the handshake has finished, or for plain HTTP once
        // connected.
        QObject::connect(tls, &QSslSocket::encrypted, tls, send);
        QObject::connect(tls, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), tls,
                         [this](const QList<QSslError>& errors) {
                             logSslErrors(url, errors);
                             fail(errors.isEmpty() ? tr("TLS error") : errors.first().errorString());
                         });
        tls->connectToHostEncrypted(url.host(), port);
    } else {
        QObject::connect(current, &QTcpSocket::connected, current, send);
        current->connectToHost(url.host(), port);
    }
}

void HttpGet::on_ready_read()
{
    // The head may end within this read and move the stage to Body, so the body bytes in the same
    // buffer are handled in this call.
    if (stage == Stage::Head)
        read_head();
    // The chunk frame is read first, so that available() counts only the current chunk's data.
    if (stage != Stage::Body || (chunked && !read_chunk_frame()))
        return;
    if (available() > 0) {
        handlers.body();
        // The handler may have aborted or failed the transfer.
        if (stage != Stage::Body)
            return;
    }
    if (peer_closed)
        settle();
    else
        finish_body();
}

void HttpGet::read_head()
{
    while (stage == Stage::Head && socket->canReadLine()) {
        // Reading at most one byte past the cap lets a single overlong line push head_bytes past
        // it.
        const QByteArray raw = socket->readLine(maxHeadBytes + 1);
        head_bytes += raw.size();
        if (head_bytes > maxHeadBytes)
            break;
        const QByteArray line = withoutLineEnd(raw);
        if (status_code == 0) {
            if (!take_status_line(line))
                return;
        } else if (line.isEmpty()) {
            take_head();
        } else if (const int colon = line.indexOf(':'); colon > 0) {
            // Names are lowercased and values trimmed. Lines without a colon, or starting with
            // one, are dropped, and a repeated name is kept twice.
            head.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
        }
    }
    // Also fails when an unfinished line is already buffered past the cap.
    if (stage == Stage::Head && head_bytes + socket->bytesAvailable() > maxHeadBytes)
        fail(tr("The server sent more than %1 KB of headers").arg(maxHeadBytes >> 10));
}

bool HttpGet::take_status_line(const QByteArray& line)
{
    // "HTTP/1.1 206 Partial Content"
    bool ok = false;
    // Example: "HTTP/1.1 206 Partial Content" gives code 206 from characters 9 to 11 and the
    // reason "Partial Content".
    const int code = line.mid(9, 3).toInt(&ok);
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || !ok || code < 100) {
        fail(tr("The server's answer is not HTTP"));
        return false;
    }
    status_code = code;
    reason_phrase = QString::fromLatin1(line.mid(13).trimmed());
    return true;
}

void HttpGet::take_head()
{
    // An interim answer: the real one follows.
    if (status_code < 200) {
        // After a 1xx answer, the next status line is read as the real one.
        status_code = 0;
        head.clear();
        return;
    }
    const QByteArray location = header("location");
    if (isRedirect(status_code) && !location.isEmpty()) {
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        // Post-decrement: with max_redirects 2, the third redirect fails.
        if (redirects_left-- == 0) {
            fail(tr("Too many redirects"));
        } else if (url.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http")) {
            fail(tr("Insecure redirect"));
        } else if (!next.isValid() || (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))) {
            fail(tr("Unsupported redirect to %1").arg(next.toString()));
        } else {
            // Called from this socket's own signal: it goes once that has returned.
            QTcpSocket* const old = socket.release();
            old->disconnect();
            old->deleteLater();
            connect_to(next);
        }
        return;
    }

    // Codings before "chunked" (gzip, ...) would reach the file as they came.
    const QByteArray coding = header("transfer-encoding").toLower();
    // Only exactly "chunked" or "identity" passes; "gzip, chunked" fails.
    chunked = coding == "chunked";
    if (!coding.isEmpty() && !chunked && coding != "identity") {
        fail(tr("The server sent the file in an unknown transfer coding (%1)").arg(QString::fromLatin1(coding)));
        return;
    }
    length = -1;
    const QByteArray announced = header("content-length");
    // A 204 or 304 has no body, whatever its headers say.
    if (status_code == 204 || status_code == 304) {
        length = 0;
    } else if (!chunked && !announced.isEmpty()) {
        bool ok = false;
        length = announced.toLongLong(&ok);
        if (!ok || length < 0) {
            fail(tr("The server sent a faulty Content-Length (%1)").arg(QString::fromLatin1(announced)));
            return;
        }
    }
    // `left` holds the bytes still due: for a fixed length the rest of the body, -1 when unknown;
    // for a chunked body those of the current chunk.
    left = chunked ? 0 : length;
    chunk_stage = ChunkStage::Size;
    stage = Stage::Body;
    in_body = true;
    handlers.head();
}

bool HttpGet::read_chunk_frame()
{
    for (;;) {
        // Once a chunk's data is all read, its closing line end is due.
        if (chunk_stage == ChunkStage::Data && left == 0)
            chunk_stage = ChunkStage::DataEnd;
        if (chunk_stage == ChunkStage::Data || chunk_stage == ChunkStage::End)
            return true;
        if (!socket->canReadLine()) {
            // Without a whole line, the code waits while the buffered bytes could still form a
            // size line, and fails once they exceed maxChunkLineBytes.
            if (socket->bytesAvailable() <= maxChunkLineBytes)
                return true;
            break;
        }
        const QByteArray line = withoutLineEnd(socket->readLine(maxChunkLineBytes + 1)).trimmed();
        if (chunk_stage == ChunkStage::DataEnd) {
            if (!line.isEmpty())
                break;
            chunk_stage = ChunkStage::Size;
        } else if (chunk_stage == ChunkStage::Size) {
            bool ok = false;
            const int extensions = line.indexOf(';');
            // Hexadecimal, with extensions after ';' dropped: "1a;x=y" gives 26.
            left = (extensions < 0 ? line : line.left(extensions)).trimmed().toLongLong(&ok, 16);
            if (!ok || left < 0)
                break;
            // A size of zero marks the last chunk, after which only the trailer follows.
            chunk_stage = left == 0 ? ChunkStage::Trailer : ChunkStage::Data;
        } else if (line.isEmpty()) {
            // The trailer's fields are of no use to a download.
            chunk_stage = ChunkStage::End;
        }
    }
    fail(tr("The server sent a faulty chunked body"));
    return false;
}

void HttpGet::finish_body()
{
    // A fixed-length body is complete once all that is due is buffered; with length 0 it ends at
    // once.
    const bool complete = chunked ? chunk_stage == ChunkStage::End : length >= 0 && socket->bytesAvailable() >= left;
    if (stage != Stage::Body || !complete)
        return;
    stage = Stage::Complete;
    handlers.ended();
}

void HttpGet::on_closed(const QString& why)
{
    // A connection that closes before the body is a failure.
    if (stage != Stage::Body) {
        fail(why);
        return;
    }
    peer_closed = true;
    closed_reason = why;
    if (!chunked && length < 0) {
        // A body without a length ends with the connection.
        stage = Stage::Complete;
        handlers.ended();
        return;
    }
    settle();
}

void HttpGet::settle()
{
    // Reads whatever frames are still buffered after the close before judging the body.
    if (chunked && !read_chunk_frame())
        return;
    finish_body();
    // The rest of a chunked body shows itself only as its chunks are read.
    if (stage == Stage::Body && (!chunked || available() == 0))
        fail(closed_reason);
}

void HttpGet::fail(const QString& why)
{
    // After the end or a failure, further calls do nothing.
    if (stage == Stage::Closed || stage == Stage::Complete)
        return;
    stage = Stage::Closed;
    handlers.failed(why);
}

QByteArray HttpGet::header(const QByteArray& name) const
{
    const QByteArray key = name.toLower();
    // Searched from the end, so a repeated header's last value wins.
    for (auto it = head.crbegin(); it != head.crend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return QByteArray();
}

qint64 HttpGet::available() const
{
    if (!in_body || !socket)
        return 0;
    const qint64 buffered = socket->bytesAvailable();
    if (chunked)
        return chunk_stage == ChunkStage::Data ? std::min(buffered, left) : 0;
    // With no length, everything buffered belongs to the body.
    return length >= 0 ? std::min(buffered, left) : buffered;
}

QByteArray HttpGet::read()
{
    const qint64 size = available();
    if (size == 0)
        return QByteArray();
    const QByteArray data = socket->read(size);
    // `left` is tracked only when a length or chunks bound it.
    if (length >= 0 || chunked)
        left -= data.size();
    // The next chunk, or the end of a closed connection, may be here already,
    // with no more bytes to come that would tell of it; a fault found there
    // is told from the event loop.
    if (chunked && (left == 0 || peer_closed))
        QMetaObject::invokeMethod(socket.get(), [this] { on_ready_read(); }, Qt::QueuedConnection);
    return data;
}
