#include "runtime/signal_safe_log_line.h"

#include "platform/signal_safe_writer.h"
#include "runtime/logger.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int secondsPerDay = 24 * 60 * 60;

// Constant-initialised and trivially destructible: valid before main and during exit.
// The fields beside the descriptor are written before it is published and read after.
struct OpenLogFile
{
    std::atomic<int> fd{-1};
    char processPrefix[32] = {};
    size_t processPrefixLength = 0;
    quint64 mainThread = 0;
    // localtime_r may take a lock and read the time zone files; the handler only adds this.
    std::atomic<int> localDayOffset{0};
};
OpenLogFile openLogFile;

// A line on the stack; what does not fit is cut, the line feed always stays.
class LineBuffer
{
public:
    void append(const char* s, size_t n)
    {
        n = std::min(n, sizeof(text) - 1 - size);
        std::memcpy(text + size, s, n);
        size += n;
    }
    void append(const char* s) { append(s, std::strlen(s)); }
    void appendTwoDigits(int value)
    {
        const char digits[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        append(digits, 2);
    }
    void appendHex(quint64 value)
    {
        char digits[16];
        const char* begin = Platform::hexDigitsBefore(digits + sizeof(digits), value);
        append(begin, static_cast<size_t>(digits + sizeof(digits) - begin));
    }
    void endLine()
    {
        text[size++] = '\n';
    }
    // In one write where the file takes it whole, so no other thread's line comes between.
    void writeTo(int fd) const { Platform::SignalSafeWriter(fd).bytes(text, size); }

private:
    char text[8192];
    size_t size = 0;
};

} // namespace

SignalSafeLogLine::SignalSafeLogLine(const QLoggingCategory& category, QtMsgType type, const char* file,
                                     int line, const char* function, const QString& text)
    : category(category)
    , type(type)
    , body(formatLogLineBody(type, QMessageLogContext(file, line, function, category.categoryName()), text)
               .toStdString())
{
}

bool SignalSafeLogLine::enabled() const
{
    // The category's flags are lock-free atomics read inline, as qCCritical reads them.
    switch (type) {
    case QtDebugMsg:
        return category.isDebugEnabled();
    case QtInfoMsg:
        return category.isInfoEnabled();
    case QtWarningMsg:
        return category.isWarningEnabled();
    case QtCriticalMsg:
        return category.isCriticalEnabled();
    case QtFatalMsg:
        break;
    }
    return true;
}

void SignalSafeLogLine::write(const char* more, size_t length) const
{
    const int fd = openLogFile.fd.load(std::memory_order_acquire);
    if (fd < 0 || !enabled())
        return;
    const int savedErrno = errno;
    LineBuffer line;
    line.append(openLogFile.processPrefix, openLogFile.processPrefixLength);
    line.append("[");
    const long utcSecond = static_cast<long>(std::time(nullptr) % secondsPerDay);
    const int second = static_cast<int>((utcSecond + openLogFile.localDayOffset.load() + secondsPerDay)
                                        % secondsPerDay);
    line.appendTwoDigits(second / 3600);
    line.append(":");
    line.appendTwoDigits(second / 60 % 60);
    line.append(":");
    line.appendTwoDigits(second % 60);
    line.append("] [");
    const auto thread = static_cast<quint64>(syscall(SYS_gettid));
    if (thread == openLogFile.mainThread)
        line.append("main");
    else
        line.appendHex(thread);
    line.append("] ");
    line.append(body.data(), body.size());
    line.append(more, length);
    line.endLine();
    line.writeTo(fd);
    errno = savedErrno;
}

void SignalSafeLogLine::publishLogFile(int fd, const QByteArray& processPrefix, quint64 mainThread)
{
    const size_t length = std::min(static_cast<size_t>(processPrefix.size()), sizeof(openLogFile.processPrefix));
    std::memcpy(openLogFile.processPrefix, processPrefix.constData(), length);
    openLogFile.processPrefixLength = length;
    openLogFile.mainThread = mainThread;
    openLogFile.fd.store(fd, std::memory_order_release);
}

void SignalSafeLogLine::withdrawLogFile()
{
    openLogFile.fd.store(-1, std::memory_order_release);
}

void SignalSafeLogLine::setLocalDayOffset(int seconds)
{
    openLogFile.localDayOffset.store(seconds);
}
