#include "tests/app/move_kill.h"

#include "tests/support/traced_child.h"

#include <QFileInfo>

#include <csignal>

#include <sys/ptrace.h>
#include <sys/wait.h>

QString descriptorPath(pid_t pid, int fd)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)).symLinkTarget();
}

QString killWhen(const QString& program, const QStringList& arguments,
                 const std::function<bool(const SystemCall&)>& reached)
{
    using namespace TestSupport;
    // Only the main thread is traced: the window's, which moves the files.
    const pid_t child = startTraced(program, arguments, -1, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    if (child < 0)
        return QStringLiteral("cannot trace the program");
    int signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(long(signal))) != 0)
            break;
        const int status = waitForTracee(child);
        if (traceeEnded(status))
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
