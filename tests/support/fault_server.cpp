/*
 * Serves scripted HTTP faults over raw TCP sockets, one request per connection. Each socket
 * buffers bytes until the headers end, then respond picks a reply by the path in the request line:
 * a test's own answer first, then the fixed fault paths, else 404. Most replies are written whole
 * and the socket closed; the dripping and endless ones go to trickle, which feeds the socket from
 * a timer.
 */
#include "tests/support/fault_server.h"

#include "tests/support/gzip.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace TestSupport {

namespace {

// Adds "Connection: close" and the blank line that ends the headers, so each line in `headers`
// must already end with CRLF.
QByteArray response(const QByteArray& status, const QByteArray& headers, const QByteArray& content)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + content;
}

QByteArray lengthHeader(qint64 length)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

QByteArray redirect(const QByteArray& location)
{
    return response("302 Found", "Location: " + location + "\r\n" + lengthHeader(0), QByteArray());
}

// The K of "Range: bytes=K-", 0 without one.
qint64 rangeStart(const QByteArray& request)
{
    for (const QByteArray& line : request.split('\n')) {
        const QByteArray header = line.trimmed().toLower();
        // Lowercased, so any case of the header matches; in "range: bytes=500-" the dash is at 16,
        // and mid(13, 3) gives "500".
        if (header.startsWith("range: bytes="))
            return header.mid(13, header.indexOf('-') - 13).toLongLong();
    }
    return 0;
}

// `body` in chunks of growing sizes, one with an extension, and a trailer; cut
// short, the last chunk and the trailer are missing.
QByteArray chunked(const QByteArray& body, bool cut)
{
    QByteArray coded;
    int size = 1;
    // Pieces grow 1, 4, 13, 40 bytes and so on: a 20-byte body goes out as 1, 4, 13 and the last 2
    // bytes, with hex sizes "1;name=value", "4", "d" and "2".
    for (int at = 0; at < body.size(); at += size, size = size * 3 + 1) {
        const QByteArray piece = body.mid(at, size);
        coded += QByteArray::number(piece.size(), 16) + (at == 0 ? ";name=value" : "") + "\r\n" + piece + "\r\n";
    }
    // Cut keeps only the first half of the coded bytes, so the zero-size last chunk and the
    // trailer never arrive.
    return cut ? coded.left(coded.size() / 2) : coded + "0\r\nX-Trailer: end\r\n\r\n";
}

} // namespace

FaultServer::FaultServer(const QByteArray& body) : body(body)
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { accept(); });
}

bool FaultServer::listen(const QHostAddress& address, quint16 port)
{
    return server.listen(address, port);
}

QUrl FaultServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void FaultServer::answer(const QByteArray& path, const QByteArray& reply)
{
    // Replaces an earlier answer for the same path; respond checks these before any built-in path.
    answers[path] = reply;
}

void FaultServer::drop_connections()
{
    // Accepted sockets are children of the QTcpServer, so this reaches every one not yet deleted.
    for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
        socket->abort();
}

void FaultServer::accept()
{
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared with the lambda, so a partial request survives between readyRead calls.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            // Later bytes on this connection are ignored, so each connection is answered and
            // counted once.
            QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            ++requestCount;
            respond(socket, *request);
        });
    }
}

void FaultServer::respond(QTcpSocket* socket, const QByteArray& request)
{
    // The second word of the request line: "GET /redirect/3 HTTP/1.1" gives "/redirect/3"; with no
    // space the path is empty and falls to 404 unless answered.
    const QByteArray path = request.left(request.indexOf('\n')).split(' ').value(1);
    const auto whole = [this] { return response("200 OK", lengthHeader(body.size()), body); };
    QByteArray reply;
    if (answers.contains(path)) {
        reply = answers.value(path);
    } else if (path == "/portal") {
        const QByteArray page = "<html><body>Please sign in to continue.</body></html>\n";
        reply = response("200 OK", "Content-Type: text/html\r\n" + lengthHeader(page.size()), page);
    } else if (path == "/cookie") {
        reply = response("302 Found",
                         "Set-Cookie: mirror=granted; Path=/\r\nLocation: /cookie-check\r\n" + lengthHeader(0),
                         QByteArray());
    } else if (path == "/cookie-check") {
        const bool granted = request.toLower().contains("\ncookie: mirror=granted");
        reply = granted ? whole() : response("403 Forbidden", lengthHeader(0), QByteArray());
    } else if (path == "/file") {
        reply = whole();
    } else if (path == "/cut") {
        reply = response("200 OK", lengthHeader(body.size()), body.chopped(1));
    } else if (path == "/drop") {
        reply = response("200 OK", QByteArray(), body.left(body.size() / 2));
    } else if (path == "/wrong-offset") {
        // No Range header gives 0 and so 1; for "bytes=100-" on a 1000-byte body, the reply claims
        // 101-999/1000 and carries 899 bytes.
        const qint64 first = rangeStart(request) + 1;
        reply = response("206 Partial Content",
                         "Content-Range: bytes " + QByteArray::number(first) + "-"
                             + QByteArray::number(body.size() - 1) + "/"
                             + QByteArray::number(body.size()) + "\r\n"
                             + lengthHeader(body.size() - first),
                         body.mid(first));
    } else if (path == "/loop") {
        reply = redirect(path);
    } else if (path.startsWith("/redirect/")) {
        // /redirect/2 goes to /redirect/1, then /redirect/0, which serves the body; a count that
        // does not parse reads as 0.
        const int left = path.mid(10).toInt();
        reply = left > 0 ? redirect("/redirect/" + QByteArray::number(left - 1)) : whole();
    } else if (path == "/gzip") {
        const QByteArray packed = gzip(body);
        reply = response("200 OK", "Content-Encoding: gzip\r\n" + lengthHeader(packed.size()), packed);
    } else if (path == "/longer") {
        reply = response("200 OK", lengthHeader(2 * body.size()), body + body);
    } else if (path == "/chunked" || path == "/chunked-cut") {
        reply = response("200 OK", "Transfer-Encoding: chunked\r\n", chunked(body, path == "/chunked-cut"));
    } else if (path == "/silent") {
        // Nothing is written, and the socket stays open until the client gives up.
        return;
    } else if (path == "/drip") {
        socket->write(response("200 OK", lengthHeader(body.size()), QByteArray()));
        // Counts the bytes handed out; mid past the end gives an empty piece, which stops the
        // timer while the connection stays open.
        auto sent = std::make_shared<int>(0);
        trickle(socket, 100, [this, sent] { return body.mid((*sent)++, 1); });
        return;
    } else if (path == "/hold") {
        socket->write("HTTP/1.1 200 OK\r\n" + lengthHeader(body.size()) + "\r\n" + body);
        return;
    } else if (path == "/endless-headers") {
        socket->write("HTTP/1.1 200 OK\r\n");
        // 16 lines of 1012 bytes each millisecond; this never runs dry, so it stops only when the
        // connection does.
        const QByteArray lines = QByteArray("X-Filler: " + QByteArray(1000, 'x') + "\r\n").repeated(16);
        trickle(socket, 1, [lines] { return lines; });
        return;
    } else {
        reply = response("404 Not Found", lengthHeader(0), QByteArray());
    }
    socket->write(reply);
    // disconnectFromHost lets the written reply go out before the socket closes.
    socket->disconnectFromHost();
}

void FaultServer::trickle(QTcpSocket* socket, int interval, std::function<QByteArray()> next)
{
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, next] {
        // As fast as the client takes it, no faster.
        if (socket->bytesToWrite() > (1 << 20))
            return;
        const QByteArray chunk = next();
        if (chunk.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
            timer->stop();
        else
            socket->write(chunk);
    });
    timer->start(interval);
}

} // namespace TestSupport
