// One HTTP/1.1 GET of a download over a connection of its own, on the thread
// that starts it. It follows redirects (never from HTTPS down to HTTP), bounds
// the headers it takes and what it buffers, and leaves the body in the
// socket's buffer until it is read, in pieces as large as have come. Qt's
// network manager hands every 4 KiB TLS record of a reply to another thread as
// an event of its own, which costs more than decrypting it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpSocket;

class HttpGet
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Request
    {
        QUrl url;
        Headers headers;   // sent as they are, after Host and User-Agent
        QSslConfiguration tls;
        QNetworkProxy proxy;
        int max_redirects = 3;
        qint64 buffer_bytes = 0;   // what the socket may hold unread; 0 for no bound
    };
    // Each runs on the starting thread, from the socket's signals; after
    // `failed` or `ended` nothing more is called.
    struct Handlers
    {
        std::function<void()> head;     // the final answer's status and headers are in
        std::function<void()> body;     // more of the body can be read
        std::function<void()> ended;    // the whole body has come; some may still wait to be read
        std::function<void(const QString& why)> failed;   // what came before may still be read
    };

    HttpGet(Request request, Handlers handlers);
    // Closes the connection at once; never from inside a handler.
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    void start();
    // Closes the connection; no handler is called after it.
    void abort();

    int status() const { return status_code; }
    QString reason() const { return reason_phrase; }
    // The last value of the header `name` (any case) of the final answer.
    QByteArray header(const QByteArray& name) const;
    // The announced length of the body; -1 when none was.
    qint64 content_length() const { return length; }
    // Body bytes that read() gives now.
    qint64 available() const;
    QByteArray read();

private:
    static QString tr(const char* text);

    // Head: connecting, or reading the answer's head; Complete: the whole
    // body has come; Closed: failed or aborted.
    enum class Stage { Head, Body, Complete, Closed };
    // Where a chunked body stands: in a chunk's data, at the line end after
    // it, at a size line, in the trailer, or past the last chunk.
    enum class ChunkStage { Data, DataEnd, Size, Trailer, End };

    void connect_to(const QUrl& url);
    void on_ready_read();
    void on_closed(const QString& why);
    // After the server closed: the end of the body, or the failure, once
    // nothing more can be read.
    void settle();
    void read_head();
    // False when the line is no HTTP status line (the request has failed).
    bool take_status_line(const QByteArray& line);
    // The final answer's head: a redirect is followed, a body begins.
    void take_head();
    // Parses what stands between the chunks of a chunked body; false once
    // the request has failed.
    bool read_chunk_frame();
    void finish_body();
    void fail(const QString& why);

    const Request request;
    const Handlers handlers;
    std::unique_ptr<QTcpSocket> socket;
    QUrl url;
    int redirects_left = 0;
    Stage stage = Stage::Head;
    qint64 head_bytes = 0;
    int status_code = 0;
    QString reason_phrase;
    Headers head;
    qint64 length = -1;
    bool chunked = false;
    ChunkStage chunk_stage = ChunkStage::Size;
    // Body bytes still to come: of the whole body, or of the chunk at hand.
    qint64 left = 0;
    // The final answer's body has begun: read() gives it, after a failure too.
    bool in_body = false;
    bool peer_closed = false;
    QString closed_reason;
};
