// Runs the runtime services in a process of its own, for tests that need the
// message handler installed, the process's exit, or a per-process cache fresh.
//   runtime_probe install-folder       prints the install folder
//   runtime_probe log <message>...     starts the logger and logs the named messages
//   runtime_probe log-threads          starts the logger and logs from eight threads
// Everything the debugger sink receives goes to standard output, after "DBG:".
#include "platform/debugger_output.h"
#include "runtime/locations.h"
#include "runtime/logger.h"
#include "runtime/product_identity.h"

#include <QLoggingCategory>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcQtProbe, "qt.probe")

void printToStdout(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fputs("DBG:", stdout);
    std::fputs(bytes.constData(), stdout);
    if (!bytes.endsWith('\n'))
        std::fputc('\n', stdout);
    std::fflush(stdout);
    // A message raised from inside the handler must neither hang nor be logged, whether
    // it comes through Qt (which diverts it itself) or straight to the handler.
    if (text.contains(QLatin1String("reenter-outer"))) {
        qCritical("reenter-inner");
        logMessageHandler(QtCriticalMsg, QMessageLogContext(), QStringLiteral("reenter-direct"));
    }
}

void lateMessage()
{
    qCritical("after shutdown");
}

const std::map<QString, std::function<void()>>& messages()
{
    static const std::map<QString, std::function<void()>> table = {
        {"kernel-debug", [] { qCDebug(lcKernel) << "kernel debug"; }},
        {"qt-warning", [] { qCWarning(lcQtProbe) << "qt warning"; }},
        {"plain-warning", [] { qWarning("plain warning"); }},
        {"line-feed", [] { qWarning("ends with a line feed\n"); }},
        {"info", [] { qInfo("plain info"); }},
        {"located", [] { QMessageLogger("x.cpp", 7, "f").critical("located"); }},
        {"debug-located", [] { QMessageLogger("x.cpp", 7, "f").debug("debug located"); }},
        {"unlocated", [] { QMessageLogger(nullptr, 0, nullptr).critical("unlocated"); }},
        {"file-only", [] { QMessageLogger("x.cpp", 7, nullptr).critical("file only"); }},
        {"function-only", [] { QMessageLogger(nullptr, 0, "f").critical("function only"); }},
        {"thread", [] { std::thread([] { qWarning("from a thread"); }).join(); }},
        {"reenter", [] { qCritical("reenter-outer"); }},
        {"late", [] {}},
    };
    return table;
}

void logFromThreads()
{
    const QString padding(150, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, padding] {
            for (int i = 0; i < 400; ++i)
                qWarning("thread %d line %d %s", t, i, qPrintable(padding));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString mode = args.value(0);

    if (mode == QLatin1String("install-folder")) {
        std::puts(Locations::installFolder().toUtf8().constData());
        return 0;
    }

    Platform::setDebuggerSink(printToStdout);
    // Registered before the logger's own exit action, so it runs after the shutdown line.
    if (args.contains(QLatin1String("late")))
        std::atexit(lateMessage);
    if (mode == QLatin1String("log")) {
        initLogger();
        for (const QString& name : args.mid(1)) {
            const auto found = messages().find(name);
            if (found == messages().end()) {
                std::fprintf(stderr, "unknown message %s\n", qPrintable(name));
                return 2;
            }
            found->second();
        }
        return 0;
    }
    if (mode == QLatin1String("log-threads")) {
        initLogger();
        logFromThreads();
        return 0;
    }
    std::fprintf(stderr, "usage: runtime_probe install-folder | log <message>... | log-threads\n");
    return 2;
}
