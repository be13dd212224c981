// Starts a service as the user of the uid it is given, without XDG_RUNTIME_DIR,
// in a mount namespace of its own whose /tmp is a fresh tmpfs; the situation its
// second argument names is set up there first. Prints what it found as JSON.
// Needs root; exits with 77 where it cannot have its namespace.
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/service_control.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit code for a run that cannot have root, the named user or its private /tmp. It differs from 2
// for bad arguments and from 0 for a printed report.
constexpr int cannotRun = 77;
// Used both as the registry key whose ImagePath is set below and as the base name of the log and
// lock files in the service folder.
const char* const serviceName = "HarbellFolder";
// A user who is not the one starting the service.
constexpr uid_t otherUser = 65533;

// lstat, not stat, so a symbolic link is reported as itself, with its own owner. The mode keeps
// only the permission, setuid, setgid and sticky bits (& 07777).
QJsonObject describe(const QByteArray& path)
{
    struct stat info {};
    if (lstat(path.constData(), &info) != 0)
        return {{"exists", false}};
    return {{"exists", true}, {"uid", int(info.st_uid)}, {"mode", int(info.st_mode & 07777)},
            {"link", S_ISLNK(info.st_mode)}};
}

// Gives an empty array both when the file cannot be opened and when it is empty.
QByteArray contents(const QByteArray& path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chmod after mkdir is needed because the umask narrows mkdir's mode: 0777 under umask 022
// would leave 0755. Owner and group both become `owner`. Fails when the path already exists.
bool makeFolder(const QByteArray& path, mode_t mode, uid_t owner)
{
    return mkdir(path.constData(), mode) == 0 && chmod(path.constData(), mode) == 0
           && chown(path.constData(), owner, owner) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // A non-numeric argument reads as 0.
    const uid_t uid = uid_t(std::atoi(argv[1]));
    const QByteArray situation = argv[2];
    const passwd* user = getpwuid(uid);
    if (!user)
        return cannotRun;
    // The name-derived folder under /tmp, /tmp/runtime-<name>; the service folder, log and lock
    // paths below all sit inside it.
    const QByteArray runtime = QByteArray("/tmp/runtime-") + QByteArray(user->pw_name);
    const QByteArray folder = runtime + "/BRAMO";
    const QByteArray log = folder + "/" + serviceName + ".log";
    const QByteArray lock = folder + "/" + serviceName + ".lock";
    const QByteArray victim = "/tmp/victim";
    // Read while still root, before the user's privileges are taken.
    const gid_t gid = user->pw_gid;

    // The recursive private remount comes first, so the tmpfs over /tmp stays in this namespace
    // and does not reach the host. The fresh tmpfs means every situation starts from an empty
    // /tmp; mode=1777 makes it sticky and writable by all.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0)
        return cannotRun;
    // Cleared so the caller's environment cannot supply the folders. Machine-wide configuration is
    // pointed into the private /tmp.
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TMPDIR");
    setenv("XDG_CONFIG_DIRS", "/tmp/machine", 1);

    // Every preparation is made as root; "fresh" leaves /tmp empty.
    bool prepared = true;
    if (situation == "foreign runtime folder") {
        prepared = makeFolder(runtime, 0700, otherUser);
    } else if (situation == "runtime folder open to all") {
        prepared = makeFolder(runtime, 0777, uid);
    } else if (situation == "foreign service folder") {
        prepared = makeFolder(runtime, 0700, uid) && makeFolder(folder, 0700, otherUser);
    } else if (situation == "link at the log" || situation == "link at the lock") {
        const QByteArray& at = situation == "link at the log" ? log : lock;
        QFile file(QString::fromLatin1(victim));
        // The victim file is written as root and then handed to the user. lchown sets the owner of
        // the link itself rather than its target's, so the link in the user's folder is the user's
        // own.
        prepared = makeFolder(runtime, 0700, uid) && makeFolder(folder, 0700, uid)
                   && file.open(QIODevice::WriteOnly) && file.write("the user's own") > 0;
        file.close();
        prepared = prepared && chown(victim.constData(), uid, gid) == 0
                   && symlink(victim.constData(), at.constData()) == 0 && lchown(at.constData(), uid, gid) == 0;
    } else if (situation == "foreign lock file") {
        QFile file(QString::fromLatin1(lock));
        // The lock is created as root, then made 0666 and given to otherUser: writable by the user
        // but not owned by them.
        prepared = makeFolder(runtime, 0700, uid) && makeFolder(folder, 0700, uid)
                   && file.open(QIODevice::WriteOnly);
        file.close();
        prepared = prepared && chmod(lock.constData(), 0666) == 0
                   && chown(lock.constData(), otherUser, otherUser) == 0;
    } else if (situation != "fresh") {
        return 2;
    }
    // The order is required: groups and gid must be dropped while still root, because after setuid
    // the process may no longer change them.
    if (!prepared || setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        return cannotRun;

    auto services = Platform::openSettings(Platform::Scope::Machine, "BRAMO", "Services");
    services->setValue(QStringLiteral("%1/ImagePath").arg(serviceName), "/bin/sleep 30");
    // Written to disk before the service manager reads the registration.
    services->sync();
    auto service = Platform::ServiceManager::open()->openService(serviceName);
    const bool started = service && service->start();
    // Read right after start, before later platform calls can change it.
    const quint32 error = Platform::lastError();
    QJsonObject found{{"started", started},
                      {"error", int(error)},
                      {"pidFile", Platform::servicePidFile(serviceName)},
                      {"runtime", describe(runtime)},
                      {"folder", describe(folder)},
                      {"log", describe(log)},
                      {"victim", QString::fromUtf8(contents(victim))}};
    // Polls for Stopped up to 250 times at 20 ms, about 5 s; a failed query keeps polling. The
    // report is printed either way.
    if (started) {
        service->stop();
        for (int i = 0; i < 250; ++i) {
            Platform::ServiceState state = Platform::ServiceState::Running;
            if (service->queryStatus(&state) && state == Platform::ServiceState::Stopped)
                break;
            QThread::msleep(20);
        }
    }
    std::puts(QJsonDocument(found).toJson(QJsonDocument::Compact).constData());
    return 0;
}
