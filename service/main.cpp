// bramo-quelmo: serves until SIGTERM or SIGINT; "--install [models folder]"
// registers it instead; anything else prints the usage.
#include "service/quelmo_server.h"
#include "service/service_install.h"
#include "service/service_log.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The exit status of a command line it does not take, as of getopt's programs.
constexpr int usageStatus = 2;

int usage()
{
    std::fputs("usage: bramo-quelmo                            serves until SIGTERM or SIGINT\n"
               "       bramo-quelmo --install [models folder]  registers it as the service BramoQuelmo\n",
               stderr);
    return usageStatus;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        // An option after --install is not a folder: "./-name" names one that begins so.
        const bool install = std::strcmp(argv[1], "--install") == 0
                             && (argc == 2 || (argc == 3 && argv[2][0] != '-'));
        if (!install)
            return usage();
        return install_service(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    }

    // The signals are taken by sigwait below; blocked before any thread starts,
    // so that no server thread is interrupted by them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QuelmoServer server;
    if (!server.bind())
        return 1;
    std::atomic<bool> served{false};
    std::thread serving([&] {
        server.run();
        served = true;
    });
    // stop() only reaches a server that has started listening.
    while (!server.running() && !served)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (served) {
        serving.join();
        log_line(QStringLiteral("serving ended at once"));
        return 1;
    }

    int signal = 0;
    sigwait(&endSignals, &signal);
    log_line(QStringLiteral("stopping on %1").arg(QString::fromLatin1(strsignal(signal))));
    // For tests: a service that takes its time to end, as one unloading its models.
    const int stopDelay = qEnvironmentVariableIntValue("BRAMO_QUELMO_STOP_DELAY_MS");
    if (stopDelay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stopDelay));
    server.stop();
    serving.join();
    log_line(QStringLiteral("stopped"));
    return 0;
}
