// A program run under ptrace from its first instruction, for the tests that
// hold or end a process at a step that timing alone seldom reaches.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace TestSupport {

// The next stop or end of `pid`; -1 when it cannot be waited for.
int waitForTracee(pid_t pid);
bool traceeEnded(int status);
// A stop at the entry or exit of a system call (PTRACE_O_TRACESYSGOOD).
bool syscallStop(int status);
void killAndReap(pid_t pid);

// `program` traced with ptrace `options`, reading nothing and writing to
// `output` (-1: nowhere); -1 when it could not be run so.
pid_t startTraced(const QString& program, const QStringList& arguments, int output, long options);

} // namespace TestSupport
