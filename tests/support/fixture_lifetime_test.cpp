// A test killed as ctest's timeout kills it leaves no server, service or mount
// behind.
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace {

// Alive and not a zombie.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end > 0 && text.mid(end + 2, 1) != "Z";
}

// Some process still in the mount namespace `ns`, so its mounts are still there.
bool namespaceLives(const QByteArray& ns)
{
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() > 0
            && QFile::symLinkTarget(QStringLiteral("/proc/%1/ns/mnt").arg(pid)).endsWith(ns))
            return true;
    }
    return false;
}

} // namespace

class FixtureLifetimeTest : public QObject
{
    Q_OBJECT

private slots:
    void killedTestLeavesNothing()
    {
        QProcess holder;
        holder.start(QStringLiteral(FIXTURE_HOLDER), QStringList());
        QVERIFY(holder.waitForStarted());
        QMap<QByteArray, QByteArray> said;
        while (!said.contains("ready") && holder.waitForReadyRead(30000)) {
            while (holder.canReadLine()) {
                const QByteArray line = holder.readLine().trimmed();
                const int space = line.indexOf(' ');
                if (space > 0)
                    said[line.left(space)] = line.mid(space + 1);
                else
                    said[line] = QByteArray();
            }
        }
        QVERIFY2(said.contains("ready"), said.value("error").constData());
        const qint64 nginx = said["nginx"].toLongLong();
        const qint64 service = said["service"].toLongLong();
        const bool ownNamespace = said["mounted"] == "1";
        QVERIFY(running(nginx));
        QVERIFY(running(service));
        QVERIFY(namespaceLives(said["namespace"]));
        // Its mount is its own: not even the test that started it sees it.
        QVERIFY(!said["disk"].isEmpty());
        if (ownNamespace)
            QVERIFY(!TestSupport::readFile("/proc/self/mounts").contains(said["disk"]));
        kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!running(nginx), 10000);
        if (!ownNamespace)
            QSKIP("no mount namespace of the test's own (not root)");
        QTRY_VERIFY_WITH_TIMEOUT(!running(service), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!namespaceLives(said["namespace"]), 10000);
    }
};

HARBELL_TEST_MAIN(FixtureLifetimeTest)
#include "fixture_lifetime_test.moc"
