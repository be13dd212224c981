// Measures the logger: messages that the category filter drops, passing messages
// written to the log file, and Qt's default handler writing the same passing lines
// to a file (standard error redirected), all in one run.
#include "runtime/log_rules.h"
#include "runtime/logger.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcFiltered, "bench.filtered")
Q_LOGGING_CATEGORY(lcPassing, "bench.passing")

constexpr int filteredCount = 1000000;
constexpr int passingCount = 100000;
constexpr int ruleCount = 100000;

// Points standard error at `path` until destroyed.
class StderrRedirect
{
public:
    explicit StderrRedirect(const char* path)
        : saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~StderrRedirect()
    {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    StderrRedirect(const StderrRedirect&) = delete;
    StderrRedirect& operator=(const StderrRedirect&) = delete;

private:
    int saved;
};

template <typename Log>
double rate(int count, Log log)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        log(i);
    return count / (timer.nsecsElapsed() / 1e9);
}

void passingLine(int i)
{
    qCInfo(lcPassing, "passing line %d of the benchmark, about as long as a real one", i);
}

// Seconds to reduce a table of ruleCount distinct rules, as a long LogRules.txt gives.
double reductionSeconds()
{
    QByteArray text;
    for (int i = 0; i < ruleCount; ++i)
        text += "bench.rule" + QByteArray::number(i) + (i % 3 ? "=debug;" : "*=warning;");
    LogRuleTable table;
    QString errors;
    parseLogRules(std::string_view(text.constData(), size_t(text.size())), table, errors);
    QElapsedTimer timer;
    timer.start();
    minimizeLogRules(table);
    return timer.nsecsElapsed() / 1e9;
}

// Lines of `path` that are the benchmark's passing lines.
int passingLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count("passing line "));
}

} // namespace

int main()
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.path() + "/etc-xdg"));
    qputenv("BRAMO_LOG_RULES", "bench.passing=info");
    qputenv("QT_LOGGING_TO_CONSOLE", "1");

    initLogger();
    const double filtered = rate(filteredCount, [](int i) { qCDebug(lcFiltered) << "filtered" << i; });
    double ours = 0;
    {
        // With a terminal the logger copies each line to standard error; keep it off the screen.
        const StderrRedirect quiet("/dev/null");
        ours = rate(passingCount, passingLine);
    }
    const QByteArray qtFile = QFile::encodeName(dir.path() + "/qt-default.log");
    double qtDefault = 0;
    {
        const StderrRedirect toFile(qtFile.constData());
        qInstallMessageHandler(nullptr);
        qtDefault = rate(passingCount, passingLine);
    }

    std::printf("filtered out (category off):  %9d messages, %12.0f per second\n", filteredCount, filtered);
    std::printf("passing, to BRAMO.log:        %9d messages, %12.0f per second\n", passingCount, ours);
    std::printf("passing, Qt's default handler: %8d messages, %12.0f per second (to a file)\n",
                passingCount, qtDefault);
    std::printf("reducing %d log rules:        %9.3f s\n", ruleCount, reductionSeconds());
    std::printf("log file: %lld bytes; Qt's file: %lld bytes\n",
                static_cast<long long>(QFileInfo(logFilePath()).size()),
                static_cast<long long>(QFileInfo(QFile::decodeName(qtFile)).size()));
    // A rate counts only when every passing line was written.
    const int logged = passingLines(logFilePath());
    const int qtLogged = passingLines(QFile::decodeName(qtFile));
    if (logged == passingCount && qtLogged == passingCount)
        return 0;
    std::printf("lost lines: %d of %d in the log file, %d in Qt's file\n", logged, passingCount, qtLogged);
    return 1;
}
