/*
 * Builds the one-line descriptions of the OS, processor, graphics adapters and memory. Each public
 * function gathers raw facts from the platform layer, Qt or cpuinfo and hands them to a pure
 * formatter, so the formatters can be run on made-up facts. The OS name comes from build-number
 * tables, the CPU line from a fallback chain of instruction sets, the GPU lines skip software
 * adapters, and memory is shown in gibibytes. Only the CPU text is cached; the others are read
 * anew on each call.
 */
#include "runtime/system_description.h"

#include "platform/os_version.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

#include <cpuinfo.h>
#include <fmt/format.h>

namespace {

// Pairs a build number with the name printed for it.
struct NamedBuild
{
    int build;
    const char* name;
};

// Windows 10 feature updates follow "Win10 "; Windows 11 names stand alone.
constexpr NamedBuild windows10Builds[] = {
    {10586, "November Update"},  {14393, "Anniversary Update"},  {15063, "Creators Update"},
    {16299, "Fall Creators Update"}, {17134, "April 2018 Update"}, {17763, "October 2018 Update"},
    {18362, "19H1"}, {18363, "19H2"}, {19041, "20H1"}, {19042, "20H2"},
    {19043, "21H1"}, {19044, "21H2"}, {19045, "22H2"},
};
constexpr NamedBuild windows11Builds[] = {
    {22000, "Win11 21H2"}, {22621, "Win11 22H2"}, {22631, "Win11 23H2"},
    {26100, "Win11 24H2"}, {26200, "Win11 25H2"},
};

// A linear search for an exact build. A build missing from the table gives nullptr, and the caller
// then prints the number instead.
template <size_t N>
const char* buildName(const NamedBuild (&table)[N], int build)
{
    for (const NamedBuild& entry : table) {
        if (entry.build == build)
            return entry.name;
    }
    return nullptr;
}

CpuFacts readCpuFacts()
{
    CpuFacts cpu;
    // When cpuinfo cannot initialise, only initialised=false is reported, and the formatter prints
    // UNKNOWN.
    cpu.initialised = cpuinfo_initialize();
    if (!cpu.initialised)
        return cpu;
    // Only the first package's name is used. With several packages the others go unnamed, and a
    // null package leaves the name empty.
    if (const cpuinfo_package* package = cpuinfo_get_package(0))
        cpu.packageName = package->name;
    cpu.cores = cpuinfo_get_cores_count();
    cpu.threads = cpuinfo_get_processors_count();
    // Each flag is recorded on its own; the formatter names only the highest one present.
    cpu.avx2 = cpuinfo_has_x86_avx2();
    cpu.avx = cpuinfo_has_x86_avx();
    cpu.sse42 = cpuinfo_has_x86_sse4_2();
    cpu.sse41 = cpuinfo_has_x86_sse4_1();
    cpu.sse3 = cpuinfo_has_x86_sse3();
    return cpu;
}

QString gibibytes(quint64 bytes)
{
    // Divides by 2^30 and keeps one decimal: 17179869184 bytes gives 16.0, and 1610612736 gives
    // 1.5.
    return QString::number(static_cast<double>(bytes) / (1ull << 30), 'f', 1);
}

} // namespace

QString formatOsDescription(const OsVersionNumbers& version, const QString& prettyProductName)
{
    QString text;
    // Any major version above 10, or 10 with a non-zero minor, is printed as raw numbers; for
    // example 11.0 build 5 gives "Windows 11.0 build 5".
    if (version.major > 10 || (version.major == 10 && version.minor != 0)) {
        text = QStringLiteral("Windows %1.%2 build %3")
                   .arg(version.major)
                   .arg(version.minor)
                   .arg(version.build);
    } else if (version.major == 10 && version.build < 22000) {
        // Version 10.0 below build 22000 is treated as Windows 10. Build 19045 gives "Win10 22H2",
        // while an unlisted 19046 gives "Win10 build 19046".
        const char* name = buildName(windows10Builds, version.build);
        text = QStringLiteral("Win10 ")
               + (name ? QString::fromLatin1(name) : QStringLiteral("build %1").arg(version.build));
    } else if (version.major == 10) {
        // From build 22000 on, version 10.0 is treated as Windows 11. A listed build prints its
        // name alone, such as 22631 giving "Win11 23H2"; an unlisted one gives, for example,
        // "Win11 [10.0 build 26300]".
        const char* name = buildName(windows11Builds, version.build);
        text = name ? QString::fromLatin1(name)
                    : QStringLiteral("Win11 [%1.%2 build %3]")
                          .arg(version.major)
                          .arg(version.minor)
                          .arg(version.build);
    }
    // Majors below 10 match no branch and leave the text empty, so Qt's product name is used
    // instead.
    return text.isEmpty() ? prettyProductName : text;
}

std::string formatCpuDescription(const CpuFacts& cpu)
{
    if (!cpu.initialised)
        return "UNKNOWN";
    // The thread count appears in brackets only when it differs from the core count; 8 cores with
    // 16 threads gives "cores: 8 [16]".
    std::string text = cpu.cores == cpu.threads
                           ? fmt::format("{:s}, cores: {:d}, Instructions Set:", cpu.packageName,
                                         cpu.cores)
                           : fmt::format("{:s}, cores: {:d} [{:d}], Instructions Set:",
                                         cpu.packageName, cpu.cores, cpu.threads);
    // Only the best instruction set is named, and a processor reporting none of these is shown as
    // SSE2.
    if (cpu.avx2)
        text += " AVX2";
    else if (cpu.avx)
        text += " AVX";
    else if (cpu.sse42)
        text += " SSE4.2";
    else if (cpu.sse41)
        text += " SSE4.1";
    else if (cpu.sse3)
        text += " SSE3";
    else
        text += " SSE2";
    return text;
}

QString formatGpuDescription(const std::vector<Platform::GraphicsAdapter>& adapters)
{
    QString text;
    text.reserve(512);
    bool listed = false;
    for (const Platform::GraphicsAdapter& adapter : adapters) {
        // Software adapters have no dedicated memory; a card whose size its
        // driver does not tell is still a card.
        if (adapter.dedicatedVideoMemory == 0 && !adapter.hardware)
            continue;
        // Every listed adapter after the first starts on a new line, behind an indented colon.
        if (listed)
            text += QStringLiteral("\n         : ");
        text += adapter.description;
        // Shifting the bytes right by 20 gives whole MiB, truncated: 4294967296 becomes 4096 MB.
        if (adapter.dedicatedVideoMemory != 0)
            text += QStringLiteral(" (") + QString::number(adapter.dedicatedVideoMemory >> 20)
                    + QStringLiteral(" MB VRAM)");
        else
            text += QStringLiteral(" (VRAM unknown)");
        listed = true;
    }
    return text;
}

QString formatMemoryDescription(const Platform::MemoryStatus* status)
{
    if (!status)
        return QString();
    // The free share is printed as 100 minus memoryLoad, so a load of 37 prints "Free 63%".
    return QStringLiteral("Free %1%, Phys: %2/%3, Swap: %4/%5")
        .arg(100 - static_cast<int>(status->memoryLoad))
        .arg(gibibytes(status->availablePhysical), gibibytes(status->totalPhysical),
             gibibytes(status->availablePageFile), gibibytes(status->totalPageFile));
}

QString osDescription()
{
    OsVersionNumbers numbers;
    Platform::NtVersion nt;
    if (Platform::ntVersionNumbers(&nt)) {
        numbers = {static_cast<int>(nt.major), static_cast<int>(nt.minor),
                   static_cast<int>(nt.build & 0xFFFF)};
    } else {
        // When the platform cannot report the NT numbers, Qt's version is used instead, with its
        // micro version as the build.
        const QOperatingSystemVersion current = QOperatingSystemVersion::current();
        numbers = {current.majorVersion(), current.minorVersion(), current.microVersion()};
    }
    return formatOsDescription(numbers, QSysInfo::prettyProductName());
}

std::string cpuDescription()
{
    // A static local, so cpuinfo is queried only once; its initialisation is thread-safe.
    static const std::string text = formatCpuDescription(readCpuFacts());
    return text;
}

QString gpuDescription()
{
    return formatGpuDescription(Platform::graphicsAdapters());
}

QString memoryDescription()
{
    Platform::MemoryStatus status;
    // A failed memory read passes null, which the formatter turns into an empty string.
    return formatMemoryDescription(Platform::memoryStatus(&status) ? &status : nullptr);
}
