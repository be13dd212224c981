// A real forward proxy for download tests: tinyproxy on a free 127.0.0.1 port,
// its configuration and log in a temporary folder, optionally asking for a
// user name and password, and stopped with the test.
#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

class ForwardProxy
{
public:
    ForwardProxy() = default;
    ~ForwardProxy();
    ForwardProxy(const ForwardProxy&) = delete;
    ForwardProxy& operator=(const ForwardProxy&) = delete;

    // With a `user`, only requests that name it and `password` pass.
    bool start(const QString& user = QString(), const QString& password = QString());
    void stop();
    QString errorString() const { return error; }
    quint16 port() const { return listenPort; }

    // The requests it was asked so far, as their first lines
    // ("CONNECT host:port HTTP/1.1", "GET http://... HTTP/1.1").
    QByteArrayList requests() const;

private:
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QProcess process;
    quint16 listenPort = 0;
    QString error;
};

} // namespace TestSupport
