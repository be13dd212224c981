/*
 * Starts tinyproxy on a port it probes as free, writing a fresh configuration into the temporary
 * folder on each attempt, and reports success only once a TCP connection to that port succeeds. Up
 * to five ports are tried, and each failed attempt stops the process before the next. Requests are
 * read back afterwards by scanning the proxy's log.
 */
#include "tests/support/forward_proxy.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace TestSupport {

namespace {

constexpr int startTimeoutMs = 10000;
constexpr int startAttempts = 5;

} // namespace

ForwardProxy::~ForwardProxy()
{
    stop();
}

bool ForwardProxy::start(const QString& user, const QString& password)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"), {"/usr/bin", "/usr/sbin"});
    if (program.isEmpty() || !dir.isValid()) {
        error = QStringLiteral("tinyproxy is not installed, or no temporary folder");
        return false;
    }
    // A port found free may be taken before tinyproxy binds it; then try others.
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        // Binding port 0 lets the system choose a free port, which is released at once for
        // tinyproxy to take.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            error = QStringLiteral("no free port: ") + probe.errorString();
            return false;
        }
        const quint16 port = probe.serverPort();
        probe.close();
        QString conf = QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 60\nMaxClients 50\nLogLevel Connect\n"
                                      "LogFile \"%2\"\nPidFile \"%3\"\n")
                           .arg(port)
                           .arg(path(QStringLiteral("proxy.log")), path(QStringLiteral("proxy.pid")));
        if (!user.isEmpty())
            conf += QStringLiteral("BasicAuth %1 %2\n").arg(user, password);
        QFile file(path(QStringLiteral("proxy.conf")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(conf.toUtf8()) < 0) {
            error = QStringLiteral("cannot write ") + file.fileName();
            return false;
        }
        file.close();
        process.setProcessChannelMode(QProcess::MergedChannels);
        // -d keeps tinyproxy in the foreground, so the QProcess is the server itself and its exit
        // is seen.
        process.start(program, {"-d", "-c", file.fileName()});
        if (!process.waitForStarted(startTimeoutMs)) {
            error = QStringLiteral("tinyproxy did not start: ") + process.errorString();
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // Polls with 200 ms connect attempts until one succeeds or 10 s pass; a tinyproxy that
        // exits ends the wait early.
        while (process.state() == QProcess::Running && clock.elapsed() < startTimeoutMs) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            if (socket.waitForConnected(200)) {
                listenPort = port;
                return true;
            }
            QThread::msleep(10);
        }
        stop();
        // Merged channels put tinyproxy's own messages here, and the last attempt's error is the
        // one start reports.
        error = QStringLiteral("tinyproxy is not serving: ") + QString::fromLocal8Bit(process.readAll());
    }
    return false;
}

void ForwardProxy::stop()
{
    process.end(startTimeoutMs);
}

QByteArrayList ForwardProxy::requests() const
{
    QFile log(dir.filePath(QStringLiteral("proxy.log")));
    QByteArrayList asked;
    if (!log.open(QIODevice::ReadOnly))
        return asked;
    static const QByteArray mark = "Request (file descriptor ";
    for (const QByteArray& line : log.readAll().split('\n')) {
        const int at = line.indexOf(mark);
        if (at >= 0)
            asked << line.mid(line.indexOf(": ", at) + 2).trimmed();
    }
    return asked;
}

} // namespace TestSupport
