/*
 * Installs one handler for five fatal signals that writes a text crash dump and then lets the
 * process end. installCrashHandler does every allocation and path encoding in advance into a
 * PreparedCrash record, runs backtrace once, and registers crashHandler on an alternate stack
 * while saving the earlier actions. At a crash, crashHandler serializes threads through
 * handlerOwner, builds the numbered path and creates the folder chain. writeDump then emits the
 * banner, signal details, registers, a backtrace and the memory map through SignalSafeWriter.
 * Afterwards the handler reports to stderr and either chains to the previous handler or restores
 * the default actions and re-raises.
 */
#include "platform/crash_dump_writer.h"

#include "platform/signal_safe_writer.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

constexpr int caughtSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t signalCount = sizeof(caughtSignals) / sizeof(caughtSignals[0]);
// 64 KiB of separate stack lets the handler run even when the fault is a stack overflow that left
// no room on the thread's own stack.
constexpr size_t alternateStackSize = 64 * 1024;

// Prepared at installation; the handler only reads it.
struct PreparedCrash
{
    std::vector<QByteArray> folderChain;  // every prefix of the folder, to create in order
    QByteArray pathStem;                  // ".../BRAMO/crash"
    QByteArray banner;
    quint32 dumpType = 0;
    QByteArray supportAddress;
    void (*dumpSaved)(const char* path, size_t length) = nullptr;
    pid_t installerThread = 0;
    // previous[i] holds the action that was in place for caughtSignals[i] before the first
    // install.
    struct sigaction previous[signalCount] {};
};

PreparedCrash* prepared = nullptr;
// Starts at -1, so the first crash increments it to 0 and gets crash.dmp, and the second gets 1
// and crash1.dmp, matching crashDumpFileName.
std::atomic<int> crashCounter{-1};
// Thread id of the thread currently inside the handler, or 0 when no thread is.
std::atomic<pid_t> handlerOwner{0};

pid_t currentThreadId()
{
    // The kernel thread id through a raw syscall; it is printed in the dump and compared in
    // lockHandler.
    return static_cast<pid_t>(syscall(SYS_gettid));
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    }
    return "signal";
}

// strerror is not async-signal-safe; the causes a dump write meets are few.
const char* errorText(int error)
{
    switch (error) {
    case ENOSPC:
        return "There is not enough space on the disk.";
    case EDQUOT:
        return "Disk quota exceeded.";
    case EIO:
        return "The request could not be performed because of an I/O device error.";
    case EFBIG:
        return "The file is too large.";
    }
    // Any other error gets an empty text after its hex number.
    return "";
}

unsigned long long instructionAddress(const siginfo_t* info, const void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    if (uc)
        return static_cast<unsigned long long>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (uc)
        return static_cast<unsigned long long>(uc->uc_mcontext.pc);
#endif
    // Without a context, or on other architectures, the address falls back to si_addr, the fault
    // address.
    return reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr);
}

void writeRegisters(SignalSafeWriter& out, const void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (!uc)
        return;
    out.text("Registers:\n");
#if defined(__x86_64__)
    static const struct { const char* name; int index; } registers[] = {
        {"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX},
        {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
        {"rdi", REG_RDI}, {"r8", REG_R8},   {"r9", REG_R9},   {"r10", REG_R10},
        {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
        {"r15", REG_R15}, {"eflags", REG_EFL},
    };
    for (const auto& reg : registers) {
        out.text("  ").text(reg.name).text(" = ");
        out.hex(static_cast<unsigned long long>(uc->uc_mcontext.gregs[reg.index])).text("\n");
    }
#elif defined(__aarch64__)
    // Prints x0 through x30, then sp and pc.
    for (int i = 0; i < 31; ++i)
        out.text("  x").decimal(i).text(" = ").hex(uc->uc_mcontext.regs[i]).text("\n");
    out.text("  sp = ").hex(uc->uc_mcontext.sp).text("\n");
    out.text("  pc = ").hex(uc->uc_mcontext.pc).text("\n");
#endif
}

void copyFile(SignalSafeWriter& out, const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    ssize_t n;
    // A read interrupted by a signal is retried; EOF or any other error ends the copy, and the
    // dump keeps what was already written.
    while ((n = ::read(fd, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            out.bytes(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
}

bool writeDump(int fd, int signal, const siginfo_t* info, const void* context, int* error)
{
    SignalSafeWriter out(fd);
    out.bytes(prepared->banner.constData(), static_cast<size_t>(prepared->banner.size()));
    out.text("\nSignal: ").decimal(static_cast<unsigned>(signal)).text(" (").text(signalName(signal));
    out.text("), code ").decimal(static_cast<unsigned>(info ? info->si_code : 0)).text("\n");
    out.text("Fault address: ").hex(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
    out.text("\nInstruction address: ").hex(instructionAddress(info, context));
    out.text("\nThread: ").decimal(static_cast<unsigned long long>(currentThreadId()));
    out.text("\nProcess: ").decimal(static_cast<unsigned long long>(getpid()));
    out.text("\nDump type: ").hex(prepared->dumpType).text("\n");
    writeRegisters(out, context);
    out.text("Stack:\n");
    // backtrace_symbols_fd writes straight to fd and bypasses the writer, so it runs only while
    // the earlier writes have succeeded.
    if (out.ok) {
        void* frames[64];
        const int depth = backtrace(frames, 64);
        backtrace_symbols_fd(frames, depth, fd);
    }
    out.text("Memory map:\n");
    copyFile(out, "/proc/self/maps");
    *error = out.error;
    return out.ok;
}

void restoreDefaultHandlers()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : caughtSignals)
        sigaction(signal, &action, nullptr);
}

void lockHandler(pid_t self)
{
    pid_t expected = 0;
    // On failure compare_exchange_weak loads the current owner into expected. This thread's own id
    // means a fault inside the handler; any other thread waits 1 ms and retries, so crashes on
    // several threads are handled one at a time.
    while (!handlerOwner.compare_exchange_weak(expected, self)) {
        if (expected == self) {
            // The handler itself crashed: end the process the plain way.
            restoreDefaultHandlers();
            raise(SIGABRT);
            _exit(128 + SIGABRT);
        }
        // Reset, because the failed exchange overwrote it.
        expected = 0;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

size_t signalIndex(int signal)
{
    for (size_t i = 0; i < signalCount; ++i) {
        if (caughtSignals[i] == signal)
            return i;
    }
    // Not reached for the signals registered here, since all of them appear in caughtSignals.
    return 0;
}

void crashHandler(int signal, siginfo_t* info, void* context)
{
    // errno is restored before returning or chaining, so the interrupted code sees its own value.
    const int savedErrno = errno;
    const pid_t self = currentThreadId();
    lockHandler(self);

    const int number = ++crashCounter;
    char path[4096];
    size_t length = 0;
    auto append = [&](const char* s, size_t n) {
        // Clamped so the path never overflows and one byte stays free for the terminating NUL.
        n = std::min(n, sizeof(path) - 1 - length);
        std::memcpy(path + length, s, n);
        length += n;
    };
    append(prepared->pathStem.constData(), static_cast<size_t>(prepared->pathStem.size()));
    if (number > 0) {
        char digits[12];
        // Digits are written backwards from the end of the buffer: for 12, digits[11] is '2',
        // digits[10] is '1', and two bytes are appended.
        int i = sizeof(digits);
        unsigned value = static_cast<unsigned>(number);
        do {
            digits[--i] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        append(digits + i, sizeof(digits) - i);
    }
    append(".dmp", 4);
    path[length] = '\0';

    for (const QByteArray& folder : prepared->folderChain)
        mkdir(folder.constData(), 0700);

    SignalSafeWriter console(STDERR_FILENO);
    bool saved = false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The mode given to O_CREAT applies only to a new file and is reduced by the umask, so
        // this also makes an older dump truncated here 0600.
        fchmod(fd, 0600);
        int error = 0;
        saved = writeDump(fd, signal, info, context, &error);
        if (!saved) {
            console.text("Unable to write dump: error ").hex(static_cast<unsigned>(error));
            console.text(" (").text(errorText(error)).text(")\n");
        }
        ::close(fd);
    }
    if (saved) {
        if (prepared->dumpSaved)
            prepared->dumpSaved(path, length);
        console.text("Unhandled exception! Crash dump saved.\nPlease send us the file ");
        console.bytes(path, length).text(" at ");
        console.bytes(prepared->supportAddress.constData(),
                      static_cast<size_t>(prepared->supportAddress.size()));
        console.text("\n");
    } else {
        console.text("Unable to write dump: unhandled exception at ");
        console.hex(instructionAddress(info, context)).text("\n");
    }

    const struct sigaction& previous = prepared->previous[signalIndex(signal)];
    // Chaining happens only on the installer thread, and only to a previous handler that is a
    // function rather than the default or ignore action.
    const bool chain = self == prepared->installerThread
                       && ((previous.sa_flags & SA_SIGINFO) ? previous.sa_sigaction != nullptr
                                                            : (previous.sa_handler != SIG_DFL
                                                               && previous.sa_handler != SIG_IGN));
    // Released before chaining or re-raising, so another crashing thread waiting in lockHandler
    // can proceed.
    handlerOwner.store(0);
    errno = savedErrno;
    if (chain) {
        if (previous.sa_flags & SA_SIGINFO)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        return;
    }
    // The default action runs once this handler returns and unblocks the signal.
    restoreDefaultHandlers();
    raise(signal);
}

std::vector<QByteArray> folderChain(const QString& folder)
{
    std::vector<QByteArray> chain;
    // For "/home/u/BRAMO/" the chain is "/home", "/home/u", "/home/u/BRAMO"; the search starts at
    // index 1 so a leading slash yields no empty prefix.
    const QString clean = QDir::cleanPath(folder);
    int slash = clean.indexOf(QLatin1Char('/'), 1);
    while (slash > 0) {
        chain.push_back(QFile::encodeName(clean.left(slash)));
        slash = clean.indexOf(QLatin1Char('/'), slash + 1);
    }
    chain.push_back(QFile::encodeName(clean));
    return chain;
}

void installAlternateStack()
{
    // Static, so the memory outlives this call and is allocated on the first call only.
    static std::vector<char> stack(alternateStackSize);
    stack_t alternate {};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    sigaltstack(&alternate, nullptr);
}

} // namespace

QString crashDumpFileName(int crashNumber)
{
    return crashNumber > 0 ? QStringLiteral("crash%1.dmp").arg(crashNumber)
                           : QStringLiteral("crash.dmp");
}

CrashHandlerInstall installCrashHandler(const CrashDumpSettings& settings)
{
    auto* next = new PreparedCrash;
    next->folderChain = folderChain(settings.folder);
    next->pathStem = QFile::encodeName(QDir::cleanPath(settings.folder) + QStringLiteral("/crash"));
    next->banner = settings.banner;
    next->dumpType = settings.dumpType;
    next->supportAddress = settings.supportAddress.toUtf8();
    next->dumpSaved = settings.dumpSaved;
    next->installerThread = currentThreadId();

    // backtrace() loads its unwinder on first use, which is not safe inside a handler.
    void* frame[1];
    backtrace(frame, 1);

    struct sigaction current {};
    sigaction(SIGSEGV, nullptr, &current);
    // A second install finds crashHandler already set for SIGSEGV. Copying the saved actions keeps
    // chaining aimed at the handlers from before the first install rather than at crashHandler
    // itself.
    if (prepared && (current.sa_flags & SA_SIGINFO) && current.sa_sigaction == crashHandler) {
        std::copy(std::begin(prepared->previous), std::end(prepared->previous), next->previous);
        // The old record stays allocated: a handler on another thread may still read it.
        prepared = next;
        return CrashHandlerInstall::AlreadyInstalled;
    }

    installAlternateStack();
    struct sigaction action {};
    action.sa_sigaction = crashHandler;
    // SA_ONSTACK runs the handler on the alternate stack where one is set; with an empty sa_mask,
    // only the signal being handled is blocked.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Each old action is saved into next->previous at the matching index.
    for (size_t i = 0; i < signalCount; ++i)
        sigaction(caughtSignals[i], &action, &next->previous[i]);
    prepared = next;
    return CrashHandlerInstall::Installed;
}

} // namespace Platform
