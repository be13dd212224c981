#include "tests/support/mount_namespace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr int termRounds = 20;
constexpr int killRounds = 30;
constexpr useconds_t roundMicroseconds = 100000;

// "mnt:[4026532xxx]" of `pid`, or empty where it is gone or a zombie.
bool namespaceOf(const char* pid, char* out, size_t size)
{
    char link[320];
    std::snprintf(link, sizeof(link), "/proc/%s/ns/mnt", pid);
    const ssize_t length = readlink(link, out, size - 1);
    if (length <= 0)
        return false;
    out[length] = '\0';
    return true;
}

// Ends every other process of the namespace: SIGTERM first, so nginx takes its
// workers along, then SIGKILL for what is still there after two seconds.
void sweep(const char* own)
{
    for (int round = 0; round < termRounds + killRounds; ++round) {
        DIR* proc = opendir("/proc");
        if (!proc)
            return;
        bool found = false;
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            char seen[64];
            if (pid <= 0 || pid == getpid() || !namespaceOf(entry->d_name, seen, sizeof(seen))
                || std::strcmp(seen, own) != 0)
                continue;
            found = true;
            kill(pid, round < termRounds ? SIGTERM : SIGKILL);
        }
        closedir(proc);
        if (!found)
            return;
        usleep(roundMicroseconds);
    }
}

[[noreturn]] void runSweeper(int testEnded)
{
    // Told apart from the test in ps; neither a group's Ctrl-C nor a signal to
    // the test's group ends it first.
    prctl(PR_SET_NAME, "test-sweeper");
    setsid();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(signal, SIG_IGN);
    // ctest reads the test's output until the last writer closes it.
    const int null = open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(null, fd);
    dup2(testEnded, 3);
    close_range(4, ~0U, 0);
    char own[64];
    if (!namespaceOf("self", own, sizeof(own)))
        _exit(1);
    // The test holds the other end; it closes when the test ends.
    char byte;
    for (;;) {
        const ssize_t n = read(3, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    sweep(own);
    _exit(0);
}

} // namespace

bool enterOwnMountNamespace()
{
    if (unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made here must not reach the machine's namespace, whatever
    // propagation its mounts have.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) != 0)
        return false;
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return true;
    // Twice forked: the sweeper is nobody's child that the test could wait for.
    const pid_t middle = fork();
    if (middle == 0) {
        close(channel[1]);
        if (fork() == 0)
            runSweeper(channel[0]);
        _exit(0);
    }
    close(channel[0]);
    if (middle > 0)
        waitpid(middle, nullptr, 0);
    // channel[1] stays open, unseen by the programs the test starts (close on exec).
    return true;
}

} // namespace TestSupport
