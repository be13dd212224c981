// Crashes on purpose, in the way its first argument names, under a CrashReporter;
// with a second argument "log", after the logger has opened its file.
#include "runtime/crash_reporter.h"
#include "runtime/logger.h"

#include <QtGlobal>

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

sigjmp_buf recovery;

void recover(int)
{
    siglongjmp(recovery, 1);
}

// The sanitizers would report the store instead of letting it crash.
__attribute__((no_sanitize("null"))) void dereferenceNull()
{
    volatile int* pointer = nullptr;
    *pointer = 1;
}

} // namespace

// Built with AddressSanitizer, the reporter, not the sanitizer, must see the
// crashes made here on purpose (options given in ASAN_OPTIONS still win).
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "twice") == 0) {
        // A handler that lets the process go on, installed before the reporter.
        struct sigaction action {};
        action.sa_handler = recover;
        sigemptyset(&action.sa_mask);
        sigaction(SIGSEGV, &action, nullptr);
    }
    CrashReporter reporter;
    CrashReporter second;
    if (CrashReporter::instanceCount() != 2)
        return 3;
    if (argc > 2 && std::strcmp(argv[2], "log") == 0) {
        initLogger();
        qCritical("about to crash");
    }

    if (std::strcmp(mode, "null") == 0)
        dereferenceNull();
    if (std::strcmp(mode, "exception") == 0)
        throw std::runtime_error("nobody catches this");
    if (std::strcmp(mode, "thread") == 0)
        std::thread(dereferenceNull).join();
    if (std::strcmp(mode, "twice") == 0) {
        if (sigsetjmp(recovery, 1) == 0)
            dereferenceNull();
        if (sigsetjmp(recovery, 1) == 0)
            dereferenceNull();
        return 0;
    }
    return 2;
}
