// A test killed as ctest's timeout kills it leaves no server, service or mount
// behind.
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A descriptor of a process's mount namespace. While it is open the kernel
// gives the namespace's number to no other, so a process found in it later is
// one of its own, never a newcomer's.
class NamespaceHandle
{
public:
    explicit NamespaceHandle(qint64 pid)
        : fd(open(qPrintable(QStringLiteral("/proc/%1/ns/mnt").arg(pid)), O_RDONLY | O_CLOEXEC))
    {
    }
    ~NamespaceHandle()
    {
        if (fd >= 0)
            close(fd);
    }
    NamespaceHandle(const NamespaceHandle&) = delete;
    NamespaceHandle& operator=(const NamespaceHandle&) = delete;

    bool isOpen() const { return fd >= 0; }

    // Some process is still in the namespace. Once none is, none can enter it
    // again: only this descriptor leads there.
    bool hasProcesses() const
    {
        struct stat held;
        if (fstat(fd, &held) != 0)
            return false;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            struct stat seen;
            if (pid.toLongLong() > 0
                && stat(qPrintable(QStringLiteral("/proc/%1/ns/mnt").arg(pid)), &seen) == 0
                && seen.st_dev == held.st_dev && seen.st_ino == held.st_ino)
                return true;
        }
        return false;
    }

private:
    int fd;
};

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
        const NamespaceHandle space(holder.processId());
        QVERIFY(space.isOpen());
        QVERIFY(space.hasProcesses());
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
        QTRY_VERIFY_WITH_TIMEOUT(!space.hasProcesses(), 10000);
    }
};

HARBELL_TEST_MAIN(FixtureLifetimeTest)
#include "fixture_lifetime_test.moc"
