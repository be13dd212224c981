#include "runtime/logger.h"

#include "platform/console.h"
#include "platform/debugger_output.h"
#include "platform/thread_id.h"
#include "platform/well_known_folders.h"
#include "runtime/locations.h"
#include "runtime/log_rules.h"
#include "runtime/product_identity.h"
#include "runtime/signal_safe_log_line.h"
#include "runtime/system_description.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <mutex>
#include <type_traits>

namespace {

// The mutex is still locked by messages that come while statics are torn down at
// exit; that is sound only while its destructor does nothing.
static_assert(std::is_trivially_destructible<std::mutex>::value,
              "the log mutex must stay usable during static destruction");

// Read and write for the owner, read for everyone else: a log that every user may
// write can be forged or filled by any of them.
constexpr QFileDevice::Permissions logFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

std::mutex logMutex;
QByteArray logBanner;
QString pidPrefix;
quint64 mainThreadId = 0;
bool initialised = false;
bool rulesRead = false;
thread_local bool inHandler = false;
// Everything below is guarded by the mutex once the handler is installed.
QFile* logFile = nullptr;
bool fileOpen = false;
bool consoleAttached = false;
bool shutDown = false;

QString processIdPrefix()
{
    return QLatin1Char('[') + QString::number(QCoreApplication::applicationPid())
           + QStringLiteral("] ");
}

void appendTypeTag(QString& line, QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        line += QLatin1String("[dbg] [");
        return;
    case QtWarningMsg:
        line += QLatin1String("[wrn] [");
        return;
    case QtCriticalMsg:
        line += QLatin1String("[crt] [");
        return;
    case QtFatalMsg:
        line += QLatin1String("[fatal] [");
        return;
    case QtInfoMsg:
        line += QLatin1String("[inf] [");
        return;
    }
    line += QStringLiteral("[#%1] [").arg(static_cast<int>(type));
}

// The time of day as "hh:mm:ss", converted once a second: the conversion asks for
// the time zone each time, which costs more than the whole rest of a line.
struct TimeOfDay
{
    qint64 second = -1;
    char text[8] = {};
};
TimeOfDay timeOfDay;  // guarded by the mutex

void refreshTimeOfDay()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now == timeOfDay.second)
        return;
    const QTime time = QDateTime::fromSecsSinceEpoch(now).time();
    const int fields[] = {time.hour(), time.minute(), time.second()};
    for (int i = 0; i < 3; ++i) {
        timeOfDay.text[i * 3] = static_cast<char>('0' + fields[i] / 10);
        timeOfDay.text[i * 3 + 1] = static_cast<char>('0' + fields[i] % 10);
        if (i < 2)
            timeOfDay.text[i * 3 + 2] = ':';
    }
    timeOfDay.second = now;
    // Kept fresh here, so a line from a signal handler follows a change of daylight saving.
    constexpr int day = 24 * 60 * 60;
    const int local = time.hour() * 3600 + time.minute() * 60 + time.second();
    SignalSafeLogLine::setLocalDayOffset(static_cast<int>(((local - now % day) % day + day) % day));
}

void appendTimeOfDay(QString& line)
{
    refreshTimeOfDay();
    line += QLatin1String(timeOfDay.text, sizeof(timeOfDay.text));
}

// Everything after the thread: the type's tag, the category, the source location of
// critical and fatal messages, and the text.
void appendLineBody(QString& line, QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    appendTypeTag(line, type);
    line += QLatin1String(context.category);
    line += QLatin1String("] ");
    const bool hasFile = context.file && *context.file;
    const bool hasFunction = context.function && *context.function;
    if ((type == QtCriticalMsg || type == QtFatalMsg) && (hasFile || hasFunction)) {
        line += QLatin1Char('[');
        if (hasFile) {
            line += QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line);
            if (hasFunction)
                line += QLatin1Char(' ');
        }
        if (hasFunction)
            line += QString::fromUtf8(context.function);
        line += QLatin1String("] ");
    }
    line += text;
}

QString formatLine(const QString& prefix, QtMsgType type, const QMessageLogContext& context,
                   const QString& text)
{
    QString line;
    line.reserve(1025);
    line += prefix;
    line += QLatin1Char('[');
    appendTimeOfDay(line);
    line += QLatin1String("] [");
    const quint64 thread = Platform::currentThreadId();
    if (thread == mainThreadId)
        line += QLatin1String("main");
    else
        line += QString::number(thread, 16);
    line += QLatin1String("] ");
    appendLineBody(line, type, context, text);
    if (!line.endsWith(QLatin1Char('\n')))
        line += QLatin1Char('\n');
    return line;
}

void writeToStandardError(const QByteArray& bytes)
{
    std::fputs(bytes.constData(), stderr);
}

QByteArray buildBanner()
{
    const QString stars(40, QLatin1Char('*'));
    QString program = Platform::programFilePath();
    if (program.isEmpty())
        program = QCoreApplication::applicationFilePath();
    QString version = productVersion();
    const QString applicationVersion = QCoreApplication::applicationVersion();
    if (!applicationVersion.isEmpty() && !version.startsWith(applicationVersion))
        version = applicationVersion + QStringLiteral(" / ") + version;

    QString banner = stars;
    banner += QStringLiteral("\nStarted  : ")
              + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    banner += QStringLiteral("\nProcess  : ") + program;
    banner += QStringLiteral("\nVersion  : ") + version;
    banner += QStringLiteral("\nOS       : ") + osDescription();
    banner += QStringLiteral("\nCPU      : ") + QString::fromStdString(cpuDescription());
    banner += QStringLiteral("\nGPU      : ") + gpuDescription();
    banner += QStringLiteral("\nMemory   : ") + memoryDescription();
    banner += QStringLiteral("\nPID      : ") + QString::number(QCoreApplication::applicationPid());
    banner += QStringLiteral("\nThread ID: ") + QString::number(Platform::currentThreadId(), 16)
              + QStringLiteral(" - main");
    banner += QLatin1Char('\n') + stars + QLatin1Char('\n');
    banner += QStringLiteral("Active Log Rules:\n") + listLogRules(logRules());
    banner += stars + QLatin1Char('\n');
    return banner.toUtf8();
}

void initLogFile()
{
    consoleAttached = Platform::hasTerminal();
    const QString path = logFilePath();
    const QFileInfo info(path);
    const bool existed = !path.isEmpty() && info.exists();
    // A file from an earlier day starts afresh; a younger one gets this run appended.
    const bool truncate =
        !existed || info.lastModified() < QDateTime::currentDateTime().addDays(-1);

    delete logFile;
    logFile = new QFile(path);
    fileOpen = !path.isEmpty()
               && logFile->open(truncate ? QIODevice::WriteOnly | QIODevice::Truncate
                                         : QIODevice::WriteOnly | QIODevice::Append);
    if (fileOpen && (!existed || logFile->permissions() != logFilePermissions))
        logFile->setPermissions(logFilePermissions);
    if (fileOpen) {
        if (!truncate)
            logFile->write("\n\n\n");
        logFile->write(logBanner);
        logFile->flush();
        refreshTimeOfDay();
        SignalSafeLogLine::publishLogFile(logFile->handle(), pidPrefix.toLatin1(), mainThreadId);
    } else {
        const QString failure = QStringLiteral("*** initLogFile() FAILED: can't open ") + path;
        Platform::writeDebuggerOutput(failure);
        if (consoleAttached)
            writeToStandardError(failure.toUtf8() + '\n');
    }
    if (consoleAttached)
        writeToStandardError(logBanner);
}

// Writes the shutdown line when the process exits. Created by initLogger, after the
// statics above, so it is destroyed before them.
struct LogShutdown
{
    LogShutdown() = default;
    LogShutdown(const LogShutdown&) = delete;
    LogShutdown& operator=(const LogShutdown&) = delete;
    ~LogShutdown()
    {
        // Other threads still run during exit: wait for a line in progress.
        const std::lock_guard<std::mutex> lock(logMutex);
        shutDown = true;
        if (fileOpen)
            logFile->write(pidPrefix.toLatin1() + "*** Logger shutdown ***\n");
        SignalSafeLogLine::withdrawLogFile();
        delete logFile;
        logFile = nullptr;
        fileOpen = false;
    }
};

} // namespace

QString formatLogLineBody(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QString body;
    appendLineBody(body, type, context, text);
    return body;
}

QString logFilePath()
{
    static const QString path = [] {
        const QString folder = Locations::writable(Locations::Log);
        return folder.isEmpty() ? QString()
                                : Locations::joinPath(folder, QStringLiteral("BRAMO.log"));
    }();
    return path;
}

void logMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A message raised on this thread while the handler runs is dropped: waiting for
    // the mutex would never end. Qt diverts the ones it routes to standard error
    // itself; this covers direct calls.
    if (inHandler)
        return;
    inHandler = true;
    {
        const std::lock_guard<std::mutex> lock(logMutex);
        if (shutDown) {
            // The file and the prefix are gone or going; only the process id is asked afresh.
            writeToStandardError(formatLine(processIdPrefix(), type, context, text).toUtf8());
        } else {
            if (!logFile)
                initLogFile();
            const QString line = formatLine(pidPrefix, type, context, text);
            Platform::writeDebuggerOutput(line);
            const QByteArray bytes = line.toUtf8();
            if (consoleAttached)
                writeToStandardError(bytes);
            if (fileOpen) {
                logFile->write(bytes);
                logFile->flush();
            }
        }
    }
    inHandler = false;
}

void initLogRules()
{
    if (rulesRead)
        return;
    rulesRead = true;
    // Errors are kept for the handler: the logger tells them once it is installed.
    QString& errors = loggerInitErrors();
    const LogRuleTexts texts = readLogRuleSources(errors);
    for (const QByteArray* text :
         {&texts.environment, &texts.registry, &texts.common, &texts.product})
        parseLogRules(std::string_view(text->constData(), static_cast<size_t>(text->size())),
                      logRules(), errors);
    minimizeLogRules(logRules());
    installLogCategoryFilter();
}

void initLogger()
{
    if (initialised)
        return;
    initialised = true;

    initLogRules();
    QString& errors = loggerInitErrors();

    logBanner = buildBanner();
    mainThreadId = Platform::currentThreadId();
    pidPrefix = processIdPrefix();
    static LogShutdown shutdownHook;
    qInstallMessageHandler(logMessageHandler);

    if (!errors.isEmpty()) {
        QMessageLogger(nullptr, 0, nullptr).critical() << "Errors during Logger initialization:"
                                                       << errors;
        errors.clear();
    }
}
