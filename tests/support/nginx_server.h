// A real nginx for download tests: started on free 127.0.0.1 ports with its
// configuration, logs and certificate in a temporary folder, serving the files
// of root() over HTTP and HTTPS, and stopped by its pid. It runs as whoever
// runs the tests and needs no privileges. Like many web servers it compresses
// what it sends to a client that accepts gzip.
#pragma once

#include "tests/support/child_process.h"

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace TestSupport {

class NginxServer
{
public:
    // `workers` worker processes; one is plenty for tests. With `reusePort`
    // each worker listens on a socket of its own and the kernel spreads the
    // connections over them (as one shared socket does not); another server
    // of the same user could then bind the same ports, so tests keep it off.
    explicit NginxServer(int workers = 1, bool reusePort = false);
    ~NginxServer();

    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Makes the certificate, writes the configuration and starts nginx; false,
    // with errorString(), when one of them fails.
    bool start();
    void stop();
    QString errorString() const { return error; }
    // The master process's pid while nginx runs.
    qint64 processId() const { return process.processId(); }

    // "/name" serves root()/name with byte ranges; "/norange/name" serves the
    // same file ignoring "Range" (always 200); "/untyped/name" the same file as
    // "text/plain", as nginx does without a map of types; "/slow/name" at 64 KiB a second;
    // "/rate/name?rate=N" at N bytes a second (0 for no limit);
    // "/plain/name" redirects to "/name" over plain HTTP, "/secure/name" over HTTPS;
    // "/portal/sized/..." answers anything with a short HTML page and its
    // length, "/portal/unsized/..." with the same page framed by its chunks
    // (HTTP/1.1) or its stream's end (HTTP/2), as a captive portal does.
    QString root() const;
    QUrl url(const QString& path, bool https = false) const;
    // The same over HTTPS on a port of its own that speaks HTTP/2 to whoever
    // asks for it by ALPN, as curl does.
    QUrl http2Url(const QString& path) const;
    // The page of "/portal/...".
    static QByteArray portalPage();

    // The self-signed certificate for 127.0.0.1 that the HTTPS side shows (PEM).
    QString certificatePath() const;
    // Adds that certificate to the CA list of Qt's default TLS configuration,
    // and names the system's certificates with it in CURL_CA_BUNDLE.
    void trustCertificate() const;
    QString caBundlePath() const;

private:
    bool makeCertificate();
    bool launch(quint16 http, quint16 https, quint16 http2);
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ChildProcess process;
    int workers;
    bool reusePort;
    quint16 httpPort = 0;
    quint16 httpsPort = 0;
    quint16 http2Port = 0;
    QString error;
};

} // namespace TestSupport
