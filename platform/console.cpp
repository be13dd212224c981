/*
 * Answers questions about the standard streams and the controlling terminal with plain POSIX calls
 * on their descriptors and on /dev/tty.
 */
#include "platform/console.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

int descriptor(StdStream stream)
{
    switch (stream) {
    case StdStream::Input:
        return STDIN_FILENO;
    case StdStream::Output:
        return STDOUT_FILENO;
    case StdStream::Error:
        return STDERR_FILENO;
    }
    // Reached only for a value outside the enum; fstat then fails on -1 and isRedirected returns
    // false.
    return -1;
}

} // namespace

bool isRedirected(StdStream stream)
{
    struct stat info {};
    if (fstat(descriptor(stream), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

bool hasTerminal()
{
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool reopenStdStreamsOnTerminal()
{
    bool ok = std::freopen("/dev/tty", "r", stdin) != nullptr;
    // Each freopen runs even after an earlier one failed, because the call comes before && ok.
    ok = std::freopen("/dev/tty", "w", stderr) != nullptr && ok;
    ok = std::freopen("/dev/tty", "w", stdout) != nullptr && ok;
    return ok;
}

} // namespace Platform
