// Starts the registered service of the name it is given as soon as its standard
// input ends: several of it, told "ready" on standard output, are released at one
// instant by closing their input. Prints the start's Windows error, 0 when it
// started the service.
#include "platform/last_error.h"
#include "platform/service_control.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    auto service = Platform::ServiceManager::open()->openService(QString::fromLocal8Bit(argv[1]));
    if (!service)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    const bool started = service->start();
    std::printf("%u\n", started ? 0u : Platform::lastError());
    return 0;
}
