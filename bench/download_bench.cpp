// Downloads N files of S bytes at once from a local nginx, first through the
// program's own transfer code, then with one curl process per file, and prints
// wall time, CPU time and peak memory of both, with their ratios, and the
// longest stall of the thread that starts the transfers (the window's). With
// --rate the server sends each file at that rate, as a real line would, and
// both sides' wall time is set against the rate's own time. With --sync each
// curl's file is synced when that curl ends, as the transfers sync theirs
// before they rename them.
#include "app/model_store.h"
#include "app/process_tuning.h"
#include "app/service_paths.h"
#include "app/sha256.h"
#include "app/transfer.h"
#include "tests/support/nginx_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

extern char** environ;

namespace {

struct Measure
{
    double wall = 0;      // seconds
    double cpu = 0;       // seconds, user and system
    double peakMiB = 0;   // resident memory at its highest
    double stallMs = 0;   // the longest gap of a 10 ms timer on the starting thread
    bool ok = true;
};

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double cpuSeconds(const rusage& usage)
{
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts this process's high-water mark of resident memory afresh, so that
// each run reports its own peak.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The largest resident set a process has had, from its own accounting; the
// rusage of a spawned child would also count ours, which it shared until exec.
double peakMemoryMiB(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// "256M", "2G", "4096"; 0 when unreadable.
qint64 parseSize(const QString& text)
{
    static const QString units = QStringLiteral("KMG");
    const int unit = units.indexOf(text.right(1).toUpper());
    bool ok = false;
    const qint64 number = (unit < 0 ? text : text.chopped(1)).toLongLong(&ok);
    return ok && number > 0 ? number << (10 * (unit + 1)) : 0;
}

// The digest of `size` zero bytes: what the sparse source files hold.
Sha256::Digest zerosDigest(qint64 size)
{
    const QByteArray zeros(1 << 20, '\0');
    Sha256 hash;
    for (qint64 left = size; left > 0; left -= zeros.size())
        hash.add(zeros.constData(), std::size_t(std::min<qint64>(left, zeros.size())));
    return hash.result();
}

struct Run
{
    TestSupport::NginxServer& server;
    QStringList names;
    qint64 size;
    Sha256::Digest digest;   // of each file, so that the transfers check it
    bool https;
    QString folder;   // emptied after each download
    qint64 resumed;   // bytes of each file already on disk
    qint64 rate;      // bytes a second per connection at the server; 0 for no limit
    bool cold;        // the resumed parts are on the disk, not in the page cache
    bool sync;        // curl's files are synced as each curl ends, as durable as ours

    QUrl url(const QString& name) const
    {
        if (rate == 0)
            return server.url(name, https);
        QUrl limited = server.url("rate/" + name, https);
        limited.setQuery(QStringLiteral("rate=%1").arg(rate));
        return limited;
    }
};

// A part of `bytes` zeros at `path`, as an interrupted download leaves it.
// Sparse, it costs no disk and its read-back and hash are measured; `cold`, it
// is written out and left out of the page cache, so that it is read from the disk.
bool makePart(const QString& path, qint64 bytes, bool cold)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile part(path);
    if (!part.open(QIODevice::WriteOnly))
        return false;
    if (!cold)
        return part.resize(bytes);
    const QByteArray zeros(4 << 20, '\0');
    for (qint64 left = bytes; left > 0; left -= zeros.size()) {
        if (part.write(zeros.constData(), std::min<qint64>(left, zeros.size())) <= 0)
            return false;
    }
    part.flush();
    return ::fdatasync(part.handle()) == 0 && ::posix_fadvise(part.handle(), 0, 0, POSIX_FADV_DONTNEED) == 0;
}

Measure viaTransfers(const Run& run)
{
    // Downloads need a models folder; the service's installation makes it.
    make_models_folder(run.folder.toStdString());
    ModelStore store(run.folder.toStdString());
    std::vector<GNN::ModelFile> files;
    for (const QString& name : run.names) {
        GNN::ModelFile file;
        file.kind = ModelKind::unet;
        file.filename = name.toStdString();
        file.size = std::uint64_t(run.size);
        file.sha2 = run.digest;
        file.urls = {{"HuggingFace", run.url(name).toString().toStdString()}};
        files.push_back(file);
        if (run.resumed > 0 && !makePart(QString::fromStdString(store.part_path(file)), run.resumed, run.cold))
            return Measure{0, 0, 0, 0, false};
    }
    QObject window;
    QEventLoop loop;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::size_t ended = 0;
    Measure measure;

    // The thread that starts the transfers stands for the window's: whatever
    // holds it shows as a late tick.
    QTimer ticker;
    QElapsedTimer sinceTick;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        measure.stallMs = std::max(measure.stallMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });

    resetPeakMemory();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start(10);
    for (const GNN::ModelFile& file : files) {
        std::unique_ptr<Transfer> transfer = init_transfer(
            store, file, false, &window,
            [&](Transfer* done) {
                measure.ok = measure.ok && done->state == Transfer::Done;
                if (++ended == transfers.size())
                    loop.quit();
            },
            [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
        if (transfer)
            transfers.push_back(std::move(transfer));
        else
            measure.ok = false;
    }
    if (!transfers.empty())
        loop.exec();
    measure.wall = double(clock.nsecsElapsed()) / 1e9;
    ticker.stop();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    measure.cpu = cpuSeconds(after) - cpuSeconds(before);
    measure.peakMiB = peakMemoryMiB(getpid());
    for (const GNN::ModelFile& file : files)
        measure.ok = measure.ok && store.file_complete(file);
    return measure;
}

// The source read once before the runs, so that the side that runs first does
// not pay for nginx's first read of it alone.
bool warmUp(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray block(4 << 20, Qt::Uninitialized);
    while (source.read(block.data(), block.size()) > 0) {
    }
    return true;
}

// What the transfers do before a file takes its name: its data reaches the disk.
bool syncData(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

Measure viaCurl(const Run& run)
{
    QDir().mkpath(run.folder);
    Measure measure;
    std::vector<pid_t> children;
    QElapsedTimer clock;
    clock.start();
    for (const QString& name : run.names) {
        const QString target = run.folder + '/' + name;
        if (run.resumed > 0 && !makePart(target, run.resumed, run.cold))
            measure.ok = false;
        QByteArrayList args{"curl", "-sS", "--fail", "-o", QFile::encodeName(target), run.url(name).toEncoded()};
        if (run.resumed > 0)
            args << "-C" << "-";
        // The certificates ours checks with, the system's and the server's: a
        // user's curl reads the system's too.
        if (run.https)
            args << "--cacert" << QFile::encodeName(run.server.caBundlePath());
        std::vector<char*> argv;
        for (QByteArray& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) == 0)
            children.push_back(child);
        else
            measure.ok = false;
    }
    // The processes run side by side, so their peaks add up; each is watched
    // until it ends.
    std::vector<double> peaks(children.size(), 0);
    for (std::size_t left = children.size(); left > 0;) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i] == 0)
                continue;
            peaks[i] = std::max(peaks[i], peakMemoryMiB(children[i]));
            int status = 0;
            rusage usage{};
            if (wait4(children[i], &status, WNOHANG, &usage) != children[i])
                continue;
            measure.ok = measure.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            measure.cpu += cpuSeconds(usage);
            if (run.sync)
                measure.ok = syncData(run.folder + '/' + run.names[int(i)]) && measure.ok;
            children[i] = 0;
            --left;
        }
        if (left > 0)
            QThread::usleep(2000);
    }
    measure.wall = double(clock.nsecsElapsed()) / 1e9;
    measure.peakMiB = std::accumulate(peaks.begin(), peaks.end(), 0.0);
    for (const QString& name : run.names)
        measure.ok = measure.ok && QFileInfo(run.folder + '/' + name).size() == run.size;
    return measure;
}

// The downloaded files go at once, and what the last run left unwritten goes
// to disk first, so neither side pays for the other.
template <typename Download>
Measure measured(const Run& run, Download download)
{
    ::sync();
    const Measure measure = download(run);
    QDir(run.folder).removeRecursively();
    return measure;
}

// Of several runs the median wall and CPU time, each on its own, with the
// highest peak of them all: one disturbed run moves a median least.
Measure summary(std::vector<Measure> runs)
{
    Measure result;
    auto median = [&runs](double Measure::*field) {
        std::sort(runs.begin(), runs.end(),
                  [field](const Measure& a, const Measure& b) { return a.*field < b.*field; });
        const std::size_t half = runs.size() / 2;
        return runs.size() % 2 ? runs[half].*field : (runs[half - 1].*field + runs[half].*field) / 2;
    };
    result.wall = median(&Measure::wall);
    result.cpu = median(&Measure::cpu);
    for (const Measure& run : runs) {
        result.peakMiB = std::max(result.peakMiB, run.peakMiB);
        result.stallMs = std::max(result.stallMs, run.stallMs);
        result.ok = result.ok && run.ok;
    }
    return result;
}

void printRow(const char* scheme, int files, qint64 bytes, const Measure& ours, const Measure& curl)
{
    const double mib = double(bytes) / (1 << 20);
    std::printf("%-6s %5d | %7.2f %8.0f %7.2f %8.1f | %7.2f %8.0f %7.2f %8.1f | %6.2f %6.2f %6.2f%s\n",
                scheme, files, ours.wall, mib / ours.wall, ours.cpu, ours.peakMiB, curl.wall,
                mib / curl.wall, curl.cpu, curl.peakMiB, ours.wall / curl.wall, ours.cpu / curl.cpu,
                ours.peakMiB / curl.peakMiB, ours.ok && curl.ok ? "" : "  (a download failed)");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    tuneProcess();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Downloads files from a local nginx through the transfer code and with curl."));
    parser.addHelpOption();
    const QCommandLineOption filesOption(QStringLiteral("files"),
                                         QStringLiteral("Files downloaded at once, a list (1,6)."),
                                         QStringLiteral("list"), QStringLiteral("1,6"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Bytes per file, K, M or G allowed (128M)."),
                                        QStringLiteral("size"), QStringLiteral("128M"));
    const QCommandLineOption schemeOption(QStringLiteral("scheme"),
                                          QStringLiteral("http, https or both (both)."),
                                          QStringLiteral("scheme"), QStringLiteral("both"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Runs of each side, the median counts (5)."),
                                          QStringLiteral("runs"), QStringLiteral("5"));
    const QCommandLineOption resumeOption(
        QStringLiteral("resume"),
        QStringLiteral("Bytes of each file already on disk, K, M or G allowed (none)."),
        QStringLiteral("size"), QStringLiteral("0"));
    const QCommandLineOption rateOption(
        QStringLiteral("rate"),
        QStringLiteral("Bytes a second per connection at the server, K, M or G allowed (no limit)."),
        QStringLiteral("rate"), QStringLiteral("0"));
    const QCommandLineOption coldOption(
        QStringLiteral("cold"), QStringLiteral("The resumed parts are written out and read back from the disk."));
    const QCommandLineOption syncOption(
        QStringLiteral("sync"), QStringLiteral("Each curl's file is synced to the disk when that curl ends."));
    parser.addOptions(
        {filesOption, sizeOption, schemeOption, repeatOption, resumeOption, rateOption, coldOption, syncOption});
    parser.process(app);

    const qint64 size = parseSize(parser.value(sizeOption));
    const qint64 resumed = parser.value(resumeOption) == QLatin1String("0") ? 0 : parseSize(parser.value(resumeOption));
    std::vector<int> counts;
    for (const QString& item : parser.value(filesOption).split(',')) {
        if (item.toInt() > 0)
            counts.push_back(item.toInt());
    }
    const QString scheme = parser.value(schemeOption);
    std::vector<bool> schemes;
    if (scheme != QLatin1String("https"))
        schemes.push_back(false);
    if (scheme != QLatin1String("http"))
        schemes.push_back(true);
    const int repeats = parser.value(repeatOption).toInt();
    const qint64 rate = parser.value(rateOption) == QLatin1String("0") ? 0 : parseSize(parser.value(rateOption));
    if (size <= 0 || counts.empty() || repeats <= 0 || resumed < 0 || resumed >= size || rate < 0) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    // A worker per core, each listening on its own socket, so that the kernel
    // spreads the connections of both sides over all of them; with one shared
    // socket several connections land on one worker, whose TLS then limits them.
    const int workers = QThread::idealThreadCount();
    TestSupport::NginxServer server(workers, true);
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    server.trustCertificate();
    // Sparse sources: the server side costs no disk, the clients are measured.
    const int most = *std::max_element(counts.begin(), counts.end());
    QStringList names;
    for (int i = 0; i < most; ++i) {
        names << QStringLiteral("file%1.gguf").arg(i);
        QFile source(server.root() + '/' + names.last());
        if (!source.open(QIODevice::WriteOnly) || !source.resize(size) || !warmUp(source.fileName())) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(source.fileName()));
            return 1;
        }
    }
    const Sha256::Digest digest = zerosDigest(size);
    QTemporaryDir downloads;
    if (!resetPeakMemory())
        std::printf("note: /proc/self/clear_refs not writable, peaks include earlier runs\n");

    std::printf("up to %d x %.0f MiB at once from nginx (%d workers) on 127.0.0.1, ours vs one curl "
                "per file, median of %d runs",
                most, double(size) / (1 << 20), workers, repeats);
    if (resumed > 0)
        std::printf(", %.0f MiB of each on disk already", double(resumed) / (1 << 20));
    if (rate > 0)
        std::printf(", %.1f MiB/s per connection", double(rate) / (1 << 20));
    if (parser.isSet(syncOption))
        std::printf(", curl's files synced");
    std::printf("\n");
    std::printf("%-6s %5s | %7s %8s %7s %8s | %7s %8s %7s %8s | %6s %6s %6s\n", "", "", "ours",
                "", "", "", "curl", "", "", "", "ours/curl", "", "");
    std::printf("%-6s %5s | %7s %8s %7s %8s | %7s %8s %7s %8s | %6s %6s %6s\n", "scheme", "files",
                "wall s", "MiB/s", "cpu s", "peak MiB", "wall s", "MiB/s", "cpu s", "peak MiB",
                "wall", "cpu", "peak");
    bool ok = true;
    for (const bool https : schemes) {
        for (const int count : counts) {
            const Run run{server, names.mid(0, count), size, digest, https, downloads.filePath("run"), resumed, rate,
                          parser.isSet(coldOption), parser.isSet(syncOption)};
            // The sides take turns, so that a slow spell of the machine meets both.
            std::vector<Measure> ours;
            std::vector<Measure> curl;
            for (int i = 0; i < repeats; ++i) {
                ours.push_back(measured(run, viaTransfers));
                curl.push_back(measured(run, viaCurl));
            }
            printRow(https ? "https" : "http", count, (size - resumed) * count, summary(ours), summary(curl));
            std::printf("longest GUI-thread stall: %.0f ms\n", summary(ours).stallMs);
            if (rate > 0) {
                // The time the rate itself takes, and the CPU each side spends on a GiB.
                const double ideal = double(size - resumed) / double(rate);
                const double gib = double(size - resumed) * count / double(1 << 30);
                std::printf("at the rate's %.2f s: wall ours %.3f x, curl %.3f x; cpu per GiB ours %.2f s, curl %.2f s\n",
                            ideal, summary(ours).wall / ideal, summary(curl).wall / ideal, summary(ours).cpu / gib,
                            summary(curl).cpu / gib);
            }
            ok = ok && summary(ours).ok && summary(curl).ok;
        }
    }
    return ok ? 0 : 1;
}
