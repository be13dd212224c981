#include "tests/app/move_kill.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, __WALL) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

bool ended(int status)
{
    return status < 0 || WIFEXITED(status) || WIFSIGNALED(status);
}

bool syscallStop(int status)
{
    return WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80);
}

void killAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    while (!ended(waitFor(pid))) {
    }
}

} // namespace

QString descriptorPath(pid_t pid, int fd)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget();
}

QString killWhen(const QString& program, const QStringList& arguments,
                 const std::function<bool(const SystemCall&)>& reached)
{
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        return QStringLiteral("cannot fork");
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        // Only this thread is traced: the window's, which moves the files.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL;
    if (!WIFSTOPPED(waitFor(child)) || ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options)) != 0) {
        killAndReap(child);
        return QStringLiteral("cannot trace the program");
    }
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(signal))) != 0)
            break;
        const int status = waitFor(child);
        if (ended(status))
            return QStringLiteral("the program ended first");
        signal = 0;
        if (!syscallStop(status)) {
            if (WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP)
                signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info {};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof(info)), &info) <= 0
            || info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        SystemCall call;
        call.pid = child;
        call.number = info.entry.nr;
        for (int i = 0; i < 6; ++i)
            call.args[i] = info.entry.args[i];
        if (reached(call)) {
            killAndReap(child);
            return QString();
        }
    }
    killAndReap(child);
    return QStringLiteral("the program could not be followed");
}
