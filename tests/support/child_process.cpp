#include "tests/support/child_process.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport {

ChildProcess::ChildProcess(QObject* parent) : QProcess(parent), starter(getpid()) {}

void ChildProcess::end(int graceMs)
{
    if (state() == QProcess::NotRunning)
        return;
    terminate();
    if (!waitForFinished(graceMs)) {
        kill();
        waitForFinished();
    }
}

// Runs in the child between fork and exec.
void ChildProcess::setupChildProcess()
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The test may have ended before the line above: then no signal comes.
    if (getppid() != starter)
        _exit(127);
}

} // namespace TestSupport
