/*
 * Runs nginx as a child process for tests. start() lays out the temporary folder and makes a
 * self-signed certificate, then picks three free loopback ports and passes them to launch().
 * launch() writes nginx.conf, starts nginx and polls until every port accepts a connection. The
 * ports are stored only after a launch succeeds, so url() and http2Url() build addresses from
 * working ports, and a lost race for a port sends start() round again with new ones. stop() ends
 * the child through ChildProcess and the destructor calls it. trustCertificate() makes both Qt's
 * default TLS setup and curl accept the certificate.
 */
#include "tests/support/nginx_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Each attempt draws fresh ports. The timeout bounds the wait for openssl, nginx's start and the
// readiness poll, and it is also the grace period that stop() gives the child.
constexpr int startAttempts = 5;
constexpr int startTimeoutMs = 10000;

// True once something on loopback accepts a TCP connection on `port` within 200 ms; launch() calls
// this in a loop, so a refused port costs little time.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// Run as root, nginx hands its workers to an unprivileged user who could not
// read our private temporary folder; keep them as the one running the tests.
QString userDirective()
{
    // Only root can hand workers to another user, so any other user gets no directive and the %1
    // slot of the configuration stays empty.
    if (geteuid() != 0)
        return QString();
    const passwd* user = getpwuid(geteuid());
    const group* grp = getgrgid(getegid());
    // With no name for the uid or gid, the directive is left out rather than written with an empty
    // name.
    if (!user || !grp)
        return QString();
    // For example, euid 0 with user "root" and group "root" gives "user root root;\n".
    return QStringLiteral("user %1 %2;\n").arg(QString::fromLocal8Bit(user->pw_name),
                                                QString::fromLocal8Bit(grp->gr_name));
}

} // namespace

// Only stores the options; nothing runs until start(). Merged channels put nginx's stderr into the
// one stream that launch() copies into its error text.
NginxServer::NginxServer(int workers, bool reusePort) : workers(workers), reusePort(reusePort)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
}

NginxServer::~NginxServer()
{
    // A test that forgets stop() still ends the child here.
    stop();
}

QString NginxServer::root() const
{
    // The folder under the temporary directory that start() creates and the configuration names as
    // the server root.
    return path(QStringLiteral("www"));
}

QUrl NginxServer::url(const QString& name, bool https) const
{
    QUrl url;
    url.setScheme(https ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(https ? httpsPort : httpPort);
    url.setPath(name.startsWith('/') ? name : '/' + name);
    return url;
}

QUrl NginxServer::http2Url(const QString& name) const
{
    // Same scheme, host and path as the HTTPS URL; only the port moves to the HTTP/2 listener.
    QUrl address = url(name, true);
    address.setPort(http2Port);
    return address;
}

QByteArray NginxServer::portalPage()
{
    // Plain ASCII with no quote character, because launch() places it inside single quotes in the
    // configuration and reads it as Latin-1.
    return "<html><body>Sign in</body></html>";
}

QString NginxServer::certificatePath() const
{
    return path(QStringLiteral("cert.pem"));
}

void NginxServer::trustCertificate() const
{
    // Changes the process-wide default, so later TLS connections that take the default
    // configuration trust the test certificate.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificatePath());
    QSslConfiguration::setDefaultConfiguration(configuration);
    // Downloads take their certificates from the bundle curl is told of.
    QFile system(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
    QFile own(certificatePath());
    QFile bundle(caBundlePath());
    // If the system bundle fails to open, readAll gives nothing and the bundle holds only the test
    // certificate. CURL_CA_BUNDLE is set only when the bundle was written, and the newline keeps
    // the two PEM lists apart.
    system.open(QIODevice::ReadOnly);
    if (own.open(QIODevice::ReadOnly) && bundle.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        bundle.write(system.readAll() + '\n' + own.readAll());
        bundle.close();
        qputenv("CURL_CA_BUNDLE", QFile::encodeName(bundle.fileName()));
    }
}

QString NginxServer::caBundlePath() const
{
    return path(QStringLiteral("ca-bundle.pem"));
}

bool NginxServer::makeCertificate()
{
    ChildProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", path("key.pem"), "-out",
                   certificatePath()});
    // A timeout, a crash and a non-zero exit all count as failure; the error text keeps openssl's
    // merged output for the test log.
    if (!openssl.waitForFinished(startTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        error = QStringLiteral("openssl failed: ") + openssl.errorString() + '\n'
                + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}

bool NginxServer::start()
{
    // QTemporaryDir creates its folder when constructed; if that failed, no later step has
    // anywhere to write.
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder: ") + dir.errorString();
        return false;
    }
    // The configuration points at these folders: www is root(), temp holds the *_temp_path
    // folders, and logs holds the error log.
    for (const char* folder : {"www", "temp", "logs"})
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    if (!makeCertificate())
        return false;

    // A port found free may be taken before nginx binds it; then try others.
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        // Port 0 lets the kernel choose a free port. The three probes stay open together, so the
        // three ports differ, and they close just before nginx binds them.
        QTcpServer probeHttp;
        QTcpServer probeHttps;
        QTcpServer probeHttp2;
        if (!probeHttp.listen(QHostAddress::LocalHost, 0) || !probeHttps.listen(QHostAddress::LocalHost, 0)
            || !probeHttp2.listen(QHostAddress::LocalHost, 0)) {
            error = QStringLiteral("no free port: ") + probeHttp.errorString();
            return false;
        }
        const quint16 http = probeHttp.serverPort();
        const quint16 https = probeHttps.serverPort();
        const quint16 http2 = probeHttp2.serverPort();
        probeHttp.close();
        probeHttps.close();
        probeHttp2.close();
        if (launch(http, https, http2))
            return true;
        // Only a bind conflict is worth a retry. Any other failure, such as a missing nginx or a
        // bad configuration, ends start() with that error.
        if (!error.contains(QStringLiteral("Address already in use")))
            return false;
    }
    // After five conflicts in a row, the last error stays in place.
    return false;
}

bool NginxServer::launch(quint16 http, quint16 https, quint16 http2)
{
    const QString temp = path(QStringLiteral("temp"));
    // The chained arg() calls fill the lowest remaining placeholders in order: %1 user, %2
    // workers, %3–%5 pid file, log and temp, %6 HTTP port, %7 HTTPS port, %8–%11 certificate, key,
    // root and reuseport, %12 HTTP/2 port, %13 portal page. "daemon off" keeps nginx in the
    // foreground, so the QProcess child is the master process.
    const QString conf =
        QStringLiteral("daemon off;\n"
                       "%1"
                       "worker_processes %2;\n"
                       "pid %3;\n"
                       "error_log %4 warn;\n"
                       "events { worker_connections 256; }\n"
                       "http {\n"
                       "  access_log off;\n"
                       "  client_body_temp_path %5/body;\n"
                       "  proxy_temp_path %5/proxy;\n"
                       "  fastcgi_temp_path %5/fastcgi;\n"
                       "  uwsgi_temp_path %5/uwsgi;\n"
                       "  scgi_temp_path %5/scgi;\n"
                       "  default_type application/octet-stream;\n"
                       "  sendfile on;\n"
                       "  gzip on;\n"
                       "  gzip_types *;\n"
                       "  server {\n"
                       "    listen 127.0.0.1:%6%11;\n"
                       "    listen 127.0.0.1:%7 ssl%11;\n"
                       "    listen 127.0.0.1:%12 ssl http2%11;\n"
                       "    ssl_certificate %8;\n"
                       "    ssl_certificate_key %9;\n"
                       "    root %10;\n"
                       "    location /norange/ { alias %10/; max_ranges 0; }\n"
                       // nginx's own default type, for a server with no map of types.
                       "    location /untyped/ { alias %10/; types { } default_type text/plain; }\n"
                       "    location /slow/ { alias %10/; limit_rate 64k; }\n"
                       "    location /rate/ { alias %10/; limit_rate $arg_rate; }\n"
                       "    location ~ ^/plain/(.*)$ { return 302 http://127.0.0.1:%6/$1; }\n"
                       "    location ~ ^/secure/(.*)$ { return 302 https://127.0.0.1:%7/$1; }\n"
                       "    location /portal/ { default_type text/html; return 200 '%13'; }\n"
                       // Server-side includes take the length off what they pass.
                       "    location /portal/unsized/ {\n"
                       "      default_type text/html; ssi on; ssi_types *; return 200 '%13';\n"
                       "    }\n"
                       "  }\n"
                       "}\n")
            .arg(userDirective())
            .arg(workers)
            .arg(path(QStringLiteral("nginx.pid")), path(QStringLiteral("logs/error.log")), temp)
            .arg(http)
            .arg(https)
            .arg(certificatePath(), path(QStringLiteral("key.pem")), root(),
                 reusePort ? QStringLiteral(" reuseport") : QString())
            .arg(http2)
            .arg(QString::fromLatin1(portalPage()));
    QFile file(path(QStringLiteral("nginx.conf")));
    // Truncate matters on a retry, because the previous attempt's file named other ports.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(conf.toUtf8()) < 0) {
        error = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    file.close();

    // Debian installs nginx in /usr/sbin, which a plain user's PATH may lack.
    QString program = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    // PATH is searched first, then the sbin folders. If neither has nginx, the bare name is
    // started and the failure shows in the start check below.
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/sbin"});
    // -p makes the temporary folder nginx's prefix, -c names the file just written, and -e sends
    // startup errors to the log that the error text reads.
    process.start(program.isEmpty() ? QStringLiteral("nginx") : program, {"-p", dir.path(), "-c", file.fileName(), "-e",
                                            path(QStringLiteral("logs/error.log"))});
    if (!process.waitForStarted(startTimeoutMs)) {
        error = QStringLiteral("nginx did not start: ") + process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms until all three ports accept. It gives up when nginx exits, for example on
    // a bind failure, or after the timeout.
    while (process.state() == QProcess::Running && clock.elapsed() < startTimeoutMs) {
        if (accepts(http) && accepts(https) && accepts(http2)) {
            // The ports are stored only here, so a failed attempt leaves url() unchanged.
            httpPort = http;
            httpsPort = https;
            http2Port = http2;
            return true;
        }
        QThread::msleep(10);
    }
    // The child is stopped first, then its merged output and its error log both go into the error,
    // where start() looks for "Address already in use".
    stop();
    QFile log(path(QStringLiteral("logs/error.log")));
    log.open(QIODevice::ReadOnly);
    error = QStringLiteral("nginx is not serving: ") + QString::fromLocal8Bit(process.readAll())
            + QString::fromLocal8Bit(log.readAll());
    return false;
}

void NginxServer::stop()
{
    // Waits up to startTimeoutMs through ChildProcess::end; both the destructor and a failed
    // launch() call this.
    process.end(startTimeoutMs);
}

} // namespace TestSupport
