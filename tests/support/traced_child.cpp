/*
 * Starts a program stopped under ptrace and follows its stops. startTraced forks; the child asks
 * to be traced and execs. The parent then waits for the exec stop and sets the trace options. The
 * remaining functions read the stops that follow and end the process.
 */
#include "tests/support/traced_child.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

int waitForTracee(pid_t pid)
{
    int status = 0;
    // Retries when a signal interrupts the wait; __WALL also waits on clone children.
    while (waitpid(pid, &status, __WALL) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

bool traceeEnded(int status)
{
    // A failed wait (-1) counts as ended, so wait loops still stop.
    return status < 0 || WIFEXITED(status) || WIFSIGNALED(status);
}

bool syscallStop(int status)
{
    return WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80);
}

void killAndReap(pid_t pid)
{
    kill(pid, SIGKILL);
    while (!traceeEnded(waitForTracee(pid))) {
    }
}

pid_t startTraced(const QString& program, const QStringList& arguments, int output, long options)
{
    // Arguments are encoded before fork; storage keeps alive the bytes that argv points into.
    std::vector<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Its input ends at once: it goes on as soon as it is ready.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(output >= 0 ? output : null, STDOUT_FILENO);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // A successful exec stops the traced child with SIGTRAP before its first instruction.
        // execv does no PATH search.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // A child whose exec failed exits with 127 instead of stopping, and is rejected here.
    if (!WIFSTOPPED(waitForTracee(child))
        || ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options)) != 0) {
        killAndReap(child);
        return -1;
    }
    return child;
}

} // namespace TestSupport
