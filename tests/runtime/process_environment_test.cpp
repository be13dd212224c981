/*
 * Checks the process-environment and platform helpers against fixed cases: whether the standard
 * streams count as redirected, how a folder tree is listed, whether sssd or Samba configuration
 * text means a domain join, and whether a session counts as a service's. The stream cases fork a
 * child, point its three streams at /dev/null, a sandbox file or a pipe, and read the answer back
 * from the child's exit code. The other cases call the pure functions directly with text and
 * numbers taken from data rows.
 */
#include "platform/domain_membership.h"
#include "platform/service_session.h"
#include "runtime/process_environment.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where a child's standard stream is pointed; the data rows store it as an int column and cast it
// back.
enum Target { DevNull, File, Pipe };

// Returns an open descriptor on the target, or -1 when the pipe cannot be made. A file is opened
// without truncation, so the "x" the test wrote stays readable when the file serves as input.
int openTarget(Target target, bool forReading, const QByteArray& filePath)
{
    switch (target) {
    case DevNull:
        return open("/dev/null", forReading ? O_RDONLY : O_WRONLY);
    case File:
        return open(filePath.constData(), forReading ? O_RDONLY : O_WRONLY | O_CREAT, 0600);
    case Pipe: {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        // Keep the other end open for the child's lifetime.
        return forReading ? fds[0] : fds[1];
    }
    }
    return -1;
}

// hasStdHandles in a child whose three streams point where the row says.
bool hasStdHandlesWith(Target in, Target out, Target err, const QByteArray& filePath)
{
    // The check runs in a forked child because it needs the three streams replaced, and the test
    // process's own streams must stay as they are.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(openTarget(in, true, filePath), STDIN_FILENO);
        dup2(openTarget(out, false, filePath), STDOUT_FILENO);
        dup2(openTarget(err, false, filePath), STDERR_FILENO);
        // The answer travels back as the exit status, 1 meaning true; _exit skips the atexit
        // handlers and stdio flushing the child inherited from the test.
        _exit(hasStdHandles() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that died from a signal counts as false, so a crash fails every row expecting true.
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

class ProcessEnvironmentTest : public QObject
{
    Q_OBJECT

private slots:
    void standardStreams_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("redirected");
        // Only the all-/dev/null row expects false: any one stream on a file or a pipe is enough
        // to count as redirected.
        QTest::newRow("devices only") << int(DevNull) << int(DevNull) << int(DevNull) << false;
        QTest::newRow("output to a file") << int(DevNull) << int(File) << int(DevNull) << true;
        QTest::newRow("error to a pipe") << int(DevNull) << int(DevNull) << int(Pipe) << true;
        QTest::newRow("input from a file") << int(File) << int(DevNull) << int(DevNull) << true;
        QTest::newRow("output to a pipe") << int(DevNull) << int(Pipe) << int(DevNull) << true;
    }
    void standardStreams()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(int, err);
        QFETCH(bool, redirected);
        // The file is written again for each row so that the input-from-a-file row has something
        // to read.
        const QByteArray file = QFile::encodeName(TestSupport::Sandbox::current().root() + "/streams.txt");
        TestSupport::writeFile(QString::fromLocal8Bit(file), "x");
        QCOMPARE(hasStdHandlesWith(Target(in), Target(out), Target(err), file), redirected);
    }

    void listsFilesInOrderWithoutFollowingLinks()
    {
        const QString root = TestSupport::Sandbox::current().root() + "/tree";
        TestSupport::writeFile(root + "/b.txt", "");
        TestSupport::writeFile(root + "/A/a.txt", "");
        TestSupport::writeFile(root + "/C/nested/d.txt", "");
        TestSupport::writeFile(root + "/.hidden", "");
        QDir().mkpath(root + "/empty");
        QFile::link(root, root + "/C/loop");
        // The expected order A, b, C is name order without regard to case; the hidden file, the
        // empty folder and the link back to the root add nothing, and every path ends with a line
        // feed.
        const QString expected = root + "/A/a.txt\n" + root + "/b.txt\n" + root + "/C/nested/d.txt\n";
        QCOMPARE(listFilesRecursive(root), expected);
        // A missing folder and an empty one both give the empty string.
        QCOMPARE(listFilesRecursive(root + "/missing"), QString());
        QCOMPARE(listFilesRecursive(root + "/empty"), QString());
    }

    void domainConfiguration_data()
    {
        QTest::addColumn<QString>("sssd");
        QTest::addColumn<QString>("samba");
        QTest::addColumn<bool>("joined");
        // Only an sssd domain with the ad provider or a Samba security = ads line counts; the ADS
        // row shows the keyword matches regardless of case and leading blanks, and a line starting
        // with # is ignored.
        QTest::newRow("nothing") << "" << "" << false;
        QTest::newRow("sssd with AD") << "[sssd]\ndomains = corp\n[domain/corp]\nid_provider = ad\n" << "" << true;
        QTest::newRow("sssd local files") << "[domain/local]\nid_provider = files\n" << "" << false;
        QTest::newRow("samba workgroup") << "" << "[global]\nworkgroup = HOME\nsecurity = user\n" << false;
        QTest::newRow("samba member") << "" << "[global]\n  security = ADS\n" << true;
        QTest::newRow("commented out") << "" << "[global]\n# security = ads\n" << false;
    }
    void domainConfiguration()
    {
        QFETCH(QString, sssd);
        QFETCH(QString, samba);
        QFETCH(bool, joined);
        // The two parsers are or-ed, since each row gives text to only one of them.
        QCOMPARE(Platform::sssdConfigJoinsDomain(sssd) || Platform::sambaConfigJoinsDomain(samba), joined);
    }

    void serviceSession_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("session");
        QTest::addColumn<uint>("uid");
        QTest::addColumn<bool>("service");
        QTest::newRow("person at a terminal") << true << "3" << 1000u << false;
        QTest::newRow("person without terminal") << false << "3" << 1000u << false;
        // The row named for no session passes this value with a trailing line feed, as text read
        // from a file would carry it; with neither terminal nor session, uid 1000 counts as a
        // service.
        QTest::newRow("no terminal, no session") << false << "4294967295\n" << 1000u << true;
        // Uid 110 counts as a service even at a terminal, while uid 0 at a terminal does not.
        QTest::newRow("system user") << true << "3" << 110u << true;
        QTest::newRow("root at a terminal") << true << "3" << 0u << false;
    }
    void serviceSession()
    {
        QFETCH(bool, terminal);
        QFETCH(QString, session);
        QFETCH(uint, uid);
        QFETCH(bool, service);
        QCOMPARE(Platform::isServiceSessionOf(terminal, session, uid), service);
    }
};

HARBELL_TEST_MAIN(ProcessEnvironmentTest)
#include "process_environment_test.moc"
