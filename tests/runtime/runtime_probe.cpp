// Runs the runtime services in a process of its own, for tests that need a
// per-process cache fresh.
//   runtime_probe install-folder       prints the install folder
#include "runtime/locations.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("install-folder")) {
        std::puts(Locations::installFolder().toUtf8().constData());
        return 0;
    }
    std::fprintf(stderr, "usage: runtime_probe install-folder\n");
    return 2;
}
