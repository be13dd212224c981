// A test killed as ctest's timeout kills it leaves no server, service or mount
// behind.
#include "tests/support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <functional>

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

bool within(int ms, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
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
                said[line.left(space < 0 ? line.size() : space)] = space < 0 ? QByteArray() : line.mid(space + 1);
            }
        }
        QVERIFY2(said.contains("ready"), said.value("error").constData());
        const qint64 nginx = said["nginx"].toLongLong();
        const qint64 service = said["service"].toLongLong();
        const bool ownNamespace = said["mounted"] == "1";
        QVERIFY(running(nginx));
        QVERIFY(running(service));
        QVERIFY(namespaceLives(said["namespace"]));
        kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        QVERIFY(within(10000, [&] { return !running(nginx); }));
        if (!ownNamespace)
            QSKIP("no mount namespace of the test's own (not root)");
        QVERIFY(within(10000, [&] { return !running(service); }));
        QVERIFY(within(10000, [&] { return !namespaceLives(said["namespace"]); }));
    }
};

HARBELL_TEST_MAIN(FixtureLifetimeTest)
#include "fixture_lifetime_test.moc"
