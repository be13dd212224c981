#include "tests/platform/starter_trace.h"

#include "tests/support/traced_child.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace TestSupport;

int event(int status)
{
    return status >> 16;
}

// What the tracee was sent is passed on; ptrace's own stops are not signals.
int passedSignal(int status)
{
    if (!WIFSTOPPED(status) || syscallStop(status) || event(status) != 0 || WSTOPSIG(status) == SIGTRAP)
        return 0;
    return WSTOPSIG(status);
}

// Resumes `pid` with `request` until a stop that `reached` accepts; false when
// it ends first.
bool resumeUntil(pid_t pid, int request, const std::function<bool(int)>& reached)
{
    int signal = 0;
    for (;;) {
        if (ptrace(__ptrace_request(request), pid, nullptr, reinterpret_cast<void*>(long(signal))) != 0)
            return false;
        const int status = waitForTracee(pid);
        if (traceeEnded(status))
            return false;
        if (reached(status))
            return true;
        signal = passedSignal(status);
    }
}

// At the entry of system call `number`, its first argument without `flags`.
bool entering(pid_t pid, int status, unsigned long number, unsigned long flags)
{
    if (!syscallStop(status))
        return false;
    __ptrace_syscall_info info {};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof(info)), &info) <= 0)
        return false;
    return info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == number && (info.entry.args[0] & flags) == 0;
}

// The process that the fork event stopping `pid` made.
pid_t forked(pid_t pid)
{
    unsigned long made = 0;
    return ptrace(PTRACE_GETEVENTMSG, pid, nullptr, &made) == 0 ? pid_t(made) : 0;
}

// The starter, traced from its first instruction, reading nothing and writing
// to `output`; -1 when it could not be run so.
pid_t startStarter(const QString& starter, const QStringList& arguments, int output)
{
    return startTraced(starter, arguments, output,
                       PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEFORK | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
}

bool forkEvent(int status)
{
    return event(status) == PTRACE_EVENT_FORK;
}

// Runs the traced starter until the service's process is forked: the starter
// and its forked child stay stopped at their forks, so that they do no more of
// the start than what they did until then, and the service's process stays
// stopped at its beginning. Each process reached is added to `traced`; null,
// or why a step was not reached.
const char* reachServiceFork(std::vector<pid_t>& traced)
{
    const char* ended[] = {"the starter ended before its fork", "the starter's child ended before its fork"};
    const char* untraced[] = {"the starter's fork made nothing to trace", "the service's process cannot be traced"};
    for (int step = 0; step < 2; ++step) {
        const pid_t parent = traced.back();
        if (!resumeUntil(parent, PTRACE_CONT, forkEvent))
            return ended[step];
        const pid_t made = forked(parent);
        if (made <= 0 || !WIFSTOPPED(waitForTracee(made)))
            return untraced[step];
        traced.push_back(made);
    }
    return nullptr;
}

} // namespace

StarterKill killStarterAt(const QString& starter, const QStringList& arguments, StartStep step)
{
    StarterKill result;
    const pid_t child = startStarter(starter, arguments, -1);
    if (child < 0) {
        result.failure = QStringLiteral("the starter did not run");
        return result;
    }
    std::vector<pid_t> traced{child};
    const auto fail = [&](const char* why) {
        for (const pid_t pid : traced)
            killAndReap(pid);
        result.failure = QString::fromLatin1(why);
        result.service = 0;
        return result;
    };

    if (step == StartStep::Fork) {
        // fork() is a clone without CLONE_THREAD; a thread is none.
        if (!resumeUntil(child, PTRACE_SYSCALL,
                         [child](int status) { return entering(child, status, SYS_clone, CLONE_THREAD); }))
            return fail("the starter ended before its fork");
        killAndReap(child);
        return result;
    }

    if (const char* why = reachServiceFork(traced))
        return fail(why);
    const pid_t middle = traced[1];
    const pid_t service = traced[2];
    ptrace(PTRACE_DETACH, middle, nullptr, nullptr);
    traced.erase(traced.begin() + 1);

    const bool reached = step == StartStep::BeforeExec
                             ? resumeUntil(service, PTRACE_SYSCALL,
                                           [service](int status) { return entering(service, status, SYS_execve, 0); })
                             : resumeUntil(service, PTRACE_CONT,
                                           [](int status) { return event(status) == PTRACE_EVENT_EXEC; });
    if (!reached)
        return fail("the service's process ended before its program ran");
    killAndReap(child);
    ptrace(PTRACE_DETACH, service, nullptr, nullptr);
    result.service = service;
    return result;
}

QByteArray startWithServiceEndedFirst(const QString& starter, const QStringList& arguments, QString* failure)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        *failure = QStringLiteral("cannot make a pipe");
        return {};
    }
    const pid_t child = startStarter(starter, arguments, output[1]);
    close(output[1]);
    QFile said;
    said.open(output[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (child < 0) {
        *failure = QStringLiteral("the starter did not run");
        return {};
    }
    std::vector<pid_t> traced{child};
    if (const char* why = reachServiceFork(traced)) {
        for (const pid_t pid : traced)
            killAndReap(pid);
        *failure = QString::fromLatin1(why);
        return {};
    }
    // The service's process runs to its end while the one that forked it waits
    // at its fork; a program that cannot run ends it at once.
    resumeUntil(traced[2], PTRACE_CONT, [](int) { return false; });
    ptrace(PTRACE_DETACH, traced[1], nullptr, nullptr);
    ptrace(PTRACE_DETACH, child, nullptr, nullptr);
    const QByteArray printed = said.readAll();
    waitForTracee(child);
    return printed;
}
