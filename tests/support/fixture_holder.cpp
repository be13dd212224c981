// A test process that holds what tests hold: a tmpfs, an nginx, and a service
// that left its process tree, as the service control starts one. It tells their
// pids on one line each, then waits to be killed.
#include "tests/support/nginx_server.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmpfs_mount.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    QCoreApplication app(argc, argv);
    TestSupport::TmpfsMount disk(sandbox.root() + QStringLiteral("/disk"));
    TestSupport::NginxServer nginx;
    if (!nginx.start()) {
        std::printf("error %s\n", qPrintable(nginx.errorString()));
        return 1;
    }
    qint64 service = 0;
    QProcess::startDetached(QStringLiteral("setsid"), {QStringLiteral("sleep"), QStringLiteral("600")},
                            QString(), &service);
    std::printf("nginx %lld\nservice %lld\nmounted %d\ndisk %s\nready\n", nginx.processId(), service,
                disk.mounted() ? 1 : 0, qPrintable(sandbox.root() + QStringLiteral("/disk")));
    std::fflush(stdout);
    for (;;)
        pause();
}
