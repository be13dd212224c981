// An HTTP server on 127.0.0.1 for the faults a real web server does not make.
// Each fault has its path, and all are about one body that the test gives:
//   /file          the whole body (200)
//   /cut           announces the whole body, sends all but its last byte, closes
//   /drop          announces no length, sends half the body, closes
//   /wrong-offset  answers "Range: bytes=K-" with a 206 that starts at K + 1
//   /loop          redirects to itself
//   /redirect/N    N redirects, then the whole body
//   /gzip          the whole body gzip-compressed, whatever the request accepts
//   /longer        the whole body and as many bytes again, announced as one body
//   /chunked       the whole body in chunks ("Transfer-Encoding: chunked")
//   /chunked-cut   the first half of that, then the connection closes
//   /silent        reads the request and never answers
//   /drip          announces the whole body and sends one byte of it every 100 ms
//   /hold          sends the whole body and keeps the connection open
//   /endless-headers  sends the status line, then header lines without end
//   /portal        a short HTML page with 200, whatever was asked
//   /cookie        sets a cookie and redirects to /cookie-check, which sends
//                  the whole body to a request with that cookie, 403 to others
// and any path the test gave an answer of its own (answer()).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

namespace TestSupport {

class FaultServer
{
public:
    explicit FaultServer(const QByteArray& body);

    // Listens on a free port of `address`, or on `port` when it is not 0;
    // false when none could be had.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return server.serverPort(); }
    // `path` is answered with `reply` as it is, and the connection closed.
    void answer(const QByteArray& path, const QByteArray& reply);
    // Requests read so far, each whole.
    int requests() const { return requestCount; }
    QUrl url(const QString& path) const;
    // Closes every connection it has open.
    void drop_connections();

private:
    void accept();
    void respond(QTcpSocket* socket, const QByteArray& request);
    // Sends what `next` gives every `interval` ms, until it gives nothing or
    // the connection is gone.
    void trickle(QTcpSocket* socket, int interval, std::function<QByteArray()> next);

    QTcpServer server;
    QByteArray body;
    QMap<QByteArray, QByteArray> answers;
    int requestCount = 0;
};

} // namespace TestSupport
