#include "runtime/crash_reporter.h"

#include "platform/crash_dump_writer.h"
#include "platform/registry.h"
#include "platform/well_known_folders.h"
#include "runtime/process_environment.h"
#include "runtime/product_identity.h"
#include "runtime/signal_safe_log_line.h"

#include <QDebug>

#include <mutex>

namespace {

// MiniDumpWithHandleData | MiniDumpWithProcessThreadData | MiniDumpWithThreadInfo
// | MiniDumpWithModuleHeaders: what the current dump writer produces by default.
constexpr quint32 defaultDumpType = 0x81104;
constexpr int bannerLimit = 1024;

std::mutex reporterMutex;
int instances = 0;
bool installed = false;
// Made once at installation and kept for good: the handler may run until the very end.
const SignalSafeLogLine* savedDumpLine = nullptr;

// Inside the crash handler.
void logSavedDump(const char* path, size_t length)
{
    savedDumpLine->write(path, length);
}

quint32 configuredDumpType()
{
    quint32 type = defaultDumpType;
    Platform::readDword(Platform::readValue(Platform::Scope::Machine, companyName(), QString(),
                                            QStringLiteral("DumpType")),
                        &type);
    return type;
}

QByteArray crashBanner()
{
    const QString banner =
        QStringLiteral("*** ") + productName() + QLatin1Char(' ') + productVersion() + QStringLiteral(" ***");
    return banner.toUtf8().left(bannerLimit);
}

} // namespace

CrashReporter::CrashReporter()
{
    const std::lock_guard<std::mutex> lock(reporterMutex);
    if (instances == 0 && !installed) {
        qCDebug(lcKernel) << "CrashReporter loading " << "crash dump writer";
        // Computed before any crash, since the handler may not compute it.
        isServiceSession();
        Platform::CrashDumpSettings settings;
        settings.folder = Platform::publicDocumentsFolder() + QLatin1Char('/') + companyName();
        settings.banner = crashBanner();
        settings.dumpType = configuredDumpType();
        settings.supportAddress = supportAddress();
        // What qCCritical(lcKernel).noquote() << "Crash dump saved:" << path logs here.
        savedDumpLine = new SignalSafeLogLine(lcKernel(), QtCriticalMsg, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE,
                                              QT_MESSAGELOG_FUNC, QStringLiteral("Crash dump saved: "));
        settings.dumpSaved = logSavedDump;
        if (Platform::installCrashHandler(settings) == Platform::CrashHandlerInstall::AlreadyInstalled)
            qCWarning(lcKernel) << "CrashReporter: handler already set\n";
        else
            qCDebug(lcKernel) << "CrashReporter: signal handlers installed\n";
        installed = true;
    }
    ++instances;
}

CrashReporter::~CrashReporter()
{
    const std::lock_guard<std::mutex> lock(reporterMutex);
    --instances;
}

int CrashReporter::instanceCount()
{
    const std::lock_guard<std::mutex> lock(reporterMutex);
    return instances;
}
