/*
 * Checks the text builders behind the system description (OS, CPU, GPU and memory lines) with
 * fixed inputs, then the Linux readers that fill those inputs from /proc/meminfo-style text and
 * from a fake sysfs DRM tree with a pci.ids file. The builders take plain structs: a version
 * triple, CpuFacts, a GraphicsAdapter list and MemoryStatus. Each row therefore sets fields
 * directly and compares the finished string. The last test only checks the shape of the live
 * machine's strings.
 */
#include "platform/graphics_adapters.h"
#include "platform/memory_status.h"
#include "runtime/system_description.h"
#include "tests/support/test_main.h"

#include <QSysInfo>

using Platform::GraphicsAdapter;
using Platform::MemoryStatus;

// Needed so that a vector of adapters can be a QTest data column.
Q_DECLARE_METATYPE(std::vector<GraphicsAdapter>)

namespace {

// Byte counts used to build memory sizes whose MB or GB rendering the rows check.
constexpr quint64 MiB = 1ull << 20;
constexpr quint64 GiB = 1ull << 30;

// A sysfs attribute or link below `root`.
void writeAttribute(const QString& root, const QString& path, const QByteArray& value)
{
    // The trailing line feed mirrors how sysfs attributes end, so the readers are exercised on
    // trimming it.
    TestSupport::writeFile(root + "/" + path, value + "\n");
}

} // namespace

class SystemDescriptionTest : public QObject
{
    Q_OBJECT

private slots:
    void os_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        // With major 10 and minor 0, builds from 22000 up are Win11 and lower ones Win10; a known
        // build gets its release name, an unknown one its number, and Win11's number comes in
        // brackets with the version.
        QTest::newRow("10 named") << 10 << 0 << 19045 << "Win10 22H2";
        QTest::newRow("10 first named") << 10 << 0 << 10586 << "Win10 November Update";
        QTest::newRow("10 unnamed") << 10 << 0 << 19046 << "Win10 build 19046";
        QTest::newRow("11 first") << 10 << 0 << 22000 << "Win11 21H2";
        QTest::newRow("11 named") << 10 << 0 << 26100 << "Win11 24H2";
        QTest::newRow("11 unnamed") << 10 << 0 << 26300 << "Win11 [10.0 build 26300]";
        // Any other minor, or a major above 10, gives a generic "Windows M.m build B" line.
        QTest::newRow("10 with a minor") << 10 << 1 << 5 << "Windows 10.1 build 5";
        QTest::newRow("above 10") << 11 << 0 << 100 << "Windows 11.0 build 100";
        // Below 10, or with no version at all (-1 everywhere), the pretty name passed in is
        // returned unchanged.
        QTest::newRow("8.1") << 6 << 3 << 9600 << "Pretty OS";
        QTest::newRow("no version") << -1 << -1 << -1 << "Pretty OS";
    }
    void os()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, build);
        QFETCH(QString, text);
        QCOMPARE(formatOsDescription({major, minor, build}, "Pretty OS"), text);
    }

    void cpu_data()
    {
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<unsigned>("cores");
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<QString>("extensions");  // the flags set, strongest first
        QTest::addColumn<QString>("text");
        const QString name = "Ryzen 7 5800X";
        // An uninitialised facts record gives "UNKNOWN" whatever else it holds.
        QTest::newRow("not initialised") << false << 8u << 16u << "avx2" << "UNKNOWN";
        // Threads appear in brackets only when they differ from cores, and only the strongest set
        // flag is named; with none set, SSE2 is named.
        QTest::newRow("threads apart") << true << 8u << 16u << "avx2 avx sse42 sse41 sse3"
                                       << name + ", cores: 8 [16], Instructions Set: AVX2";
        QTest::newRow("one thread a core") << true << 4u << 4u << "avx sse42"
                                           << name + ", cores: 4, Instructions Set: AVX";
        QTest::newRow("SSE4.2") << true << 2u << 2u << "sse42 sse41" << name + ", cores: 2, Instructions Set: SSE4.2";
        QTest::newRow("SSE4.1") << true << 2u << 2u << "sse41 sse3" << name + ", cores: 2, Instructions Set: SSE4.1";
        QTest::newRow("SSE3") << true << 2u << 2u << "sse3" << name + ", cores: 2, Instructions Set: SSE3";
        QTest::newRow("nothing better") << true << 1u << 2u << "" << name + ", cores: 1 [2], Instructions Set: SSE2";
    }
    void cpu()
    {
        QFETCH(bool, initialised);
        QFETCH(unsigned, cores);
        QFETCH(unsigned, threads);
        QFETCH(QString, extensions);
        QFETCH(QString, text);
        CpuFacts facts;
        facts.initialised = initialised;
        facts.packageName = "Ryzen 7 5800X";
        facts.cores = cores;
        facts.threads = threads;
        // The extensions column is a space-separated list of flags; an empty string sets none.
        const QStringList set = extensions.split(' ', Qt::SkipEmptyParts);
        facts.avx2 = set.contains("avx2");
        facts.avx = set.contains("avx");
        facts.sse42 = set.contains("sse42");
        facts.sse41 = set.contains("sse41");
        facts.sse3 = set.contains("sse3");
        QCOMPARE(QString::fromStdString(formatCpuDescription(facts)), text);
    }

    void gpu_data()
    {
        QTest::addColumn<std::vector<GraphicsAdapter>>("adapters");
        QTest::addColumn<QString>("text");
        const GraphicsAdapter rtx{"NVIDIA GeForce RTX 3070", 8 * GiB};
        // One byte short of 8 GiB shows as 8191 MB, so sizes are divided by 1 MiB and rounded
        // down.
        const GraphicsAdapter radeon{"AMD Radeon RX 6600", 8 * GiB - 1};
        const GraphicsAdapter software{"Microsoft Basic Render Driver", 0};
        QTest::newRow("none") << std::vector<GraphicsAdapter>{} << "";
        QTest::newRow("one") << std::vector<GraphicsAdapter>{rtx} << "NVIDIA GeForce RTX 3070 (8192 MB VRAM)";
        // Each further adapter goes on a new line after a fixed indent and colon.
        QTest::newRow("two") << std::vector<GraphicsAdapter>{rtx, radeon}
                             << "NVIDIA GeForce RTX 3070 (8192 MB VRAM)\n         : AMD Radeon RX 6600 (8191 MB VRAM)";
        // The zero-memory adapter here is dropped wherever it stands and however often it appears;
        // with only it, the text is empty.
        QTest::newRow("software first") << std::vector<GraphicsAdapter>{software, rtx, software}
                                        << "NVIDIA GeForce RTX 3070 (8192 MB VRAM)";
        QTest::newRow("software only") << std::vector<GraphicsAdapter>{software} << "";
        // Marked as hardware, an adapter with no known memory stays and shows "VRAM unknown"
        // instead of a size, unlike the dropped zero-memory one.
        const GraphicsAdapter arc{"Intel Corporation AlderLake-S GT1", 0, true};
        QTest::newRow("card of unknown size") << std::vector<GraphicsAdapter>{software, arc, rtx}
                                              << "Intel Corporation AlderLake-S GT1 (VRAM unknown)\n"
                                                 "         : NVIDIA GeForce RTX 3070 (8192 MB VRAM)";
    }
    void gpu()
    {
        QFETCH(std::vector<GraphicsAdapter>, adapters);
        QFETCH(QString, text);
        QCOMPARE(formatGpuDescription(adapters), text);
    }

    void memory()
    {
        MemoryStatus status;
        // Load 43 gives "Free 57%"; physical 18 GiB + 260 MiB is about 18.25 GiB, shown to one
        // decimal as 18.3 of 32.0, and swap as 0.5 of 4.0 GiB.
        status.memoryLoad = 43;
        status.totalPhysical = 32 * GiB;
        status.availablePhysical = 18 * GiB + 260 * MiB;
        status.totalPageFile = 4 * GiB;
        status.availablePageFile = GiB / 2;
        QCOMPARE(formatMemoryDescription(&status), QString("Free 57%, Phys: 18.3/32.0, Swap: 0.5/4.0"));
        // A null status gives an empty string.
        QCOMPARE(formatMemoryDescription(nullptr), QString());
    }

    void meminfo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<quint64>("available");
        QTest::addColumn<quint64>("swapTotal");
        QTest::addColumn<quint64>("swapFree");
        QTest::addColumn<uint>("load");
        // Sizes in kB are multiplied by 1024: MemTotal 1000000 gives 1024000000 bytes,
        // MemAvailable 250000 gives 256000000, and load is the used share, 100 - 25 = 75.
        QTest::newRow("full") << QByteArray("MemTotal:       1000000 kB\nMemFree:  100000 kB\n"
                                            "MemAvailable:    250000 kB\nSwapTotal: 2048 kB\nSwapFree: 1024 kB\n")
                              << true << 1024000000ull << 256000000ull << 2097152ull << 1048576ull << 75u;
        // Without MemAvailable, MemFree stands in: 990 kB is 1013760 bytes, 10 of 1000 kB used is
        // load 1, and missing swap lines leave both swap fields at 0.
        QTest::newRow("old kernel") << QByteArray("MemTotal: 1000 kB\nMemFree: 990 kB\n")
                                    << true << 1024000ull << 1013760ull << 0ull << 0ull << 1u;
        // MemTotal is required; without it, or with no text at all, parsing fails.
        QTest::newRow("no total") << QByteArray("MemFree: 990 kB\n") << false << 0ull << 0ull << 0ull << 0ull << 0u;
        QTest::newRow("empty") << QByteArray() << false << 0ull << 0ull << 0ull << 0ull << 0u;
    }
    void meminfo()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        MemoryStatus status;
        QCOMPARE(Platform::parseMeminfo(text, &status), ok);
        // On failure the fields are not compared, so their values then are not checked.
        if (!ok)
            return;
        QTEST(status.totalPhysical, "total");
        QTEST(status.availablePhysical, "available");
        QTEST(status.totalPageFile, "swapTotal");
        QTEST(status.availablePageFile, "swapFree");
        QTEST(status.memoryLoad, "load");
    }

    void drmCards()
    {
        QTemporaryDir dir;
        const QString drm = dir.path() + "/drm";
        // card0 has only a driver, named in its uevent and by a link to a simpledrm folder, and no
        // PCI ids.
        writeAttribute(drm, "card0/device/uevent", "DRIVER=simpledrm");
        QDir().mkpath(dir.path() + "/drivers/simpledrm");
        QFile::link(dir.path() + "/drivers/simpledrm", drm + "/card0/device/driver");
        writeAttribute(drm, "card1/device/vendor", "0x1002");
        writeAttribute(drm, "card1/device/device", "0x73BF");
        writeAttribute(drm, "card1/device/mem_info_vram_total", "17163091968");
        // A connector entry and a render node sit beside the cards and must not be counted as
        // adapters.
        writeAttribute(drm, "card1-DP-1/status", "connected");
        writeAttribute(drm, "renderD128/dev", "226:128");
        // card10 has an amdgpu driver and a device id absent from pci.ids.
        writeAttribute(drm, "card10/device/vendor", "0x1002");
        writeAttribute(drm, "card10/device/device", "0x1234");
        QDir().mkpath(dir.path() + "/drivers/amdgpu");
        QFile::link(dir.path() + "/drivers/amdgpu", drm + "/card10/device/driver");
        writeAttribute(drm, "card2/device/vendor", "0x8086");
        writeAttribute(drm, "card2/device/device", "0x4680");
        // The ids file mixes a comment, an unrelated vendor, device lines with one tab and a
        // subsystem line with two tabs.
        TestSupport::writeFile(dir.path() + "/pci.ids",
                               "# comment\n1000  LSI Logic\n\t0001  53c810\n"
                               "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
                               "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
                               "\t\t1002 0e3a  Radeon RX 6900 XT\n"
                               "8086  Intel Corporation\n\t4680  AlderLake-S GT1\n");

        const std::vector<GraphicsAdapter> adapters =
            Platform::graphicsAdaptersIn(drm, {dir.path() + "/missing.ids", dir.path() + "/pci.ids"});
        // Four adapters in numeric card order (card0, card1, card2, card10), not the string order
        // that would put card10 before card2.
        QCOMPARE(int(adapters.size()), 4);
        // Without PCI ids the driver name becomes the description, with no memory and no hardware
        // mark.
        QCOMPARE(adapters[0].description, QString("simpledrm"));
        QCOMPARE(adapters[0].dedicatedVideoMemory, 0ull);
        QVERIFY(!adapters[0].hardware);
        // Vendor and device names are joined from pci.ids; sysfs holds "0x73BF" while the file has
        // "73bf", so the lookup ignores case and the 0x prefix, and VRAM is taken in bytes from
        // mem_info_vram_total.
        QCOMPARE(adapters[1].description,
                 QString("Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"));
        QCOMPARE(adapters[1].dedicatedVideoMemory, 17163091968ull);
        QCOMPARE(adapters[2].description, QString("Intel Corporation AlderLake-S GT1"));
        QCOMPARE(adapters[2].dedicatedVideoMemory, 0ull);
        // A PCI card without a VRAM attribute still counts as hardware, with memory 0.
        QVERIFY(adapters[2].hardware);
        // An id pair the file lacks falls back to the driver name and the ids in brackets,
        // lowercase and without 0x.
        QCOMPARE(adapters[3].description, QString("amdgpu [1002:1234]"));
        // A missing DRM folder with no ids files gives an empty list.
        QVERIFY(Platform::graphicsAdaptersIn(dir.path() + "/none", {}).empty());
    }

    void thisMachine()
    {
        // On Linux there are no NT version numbers, so the OS is Qt's pretty name.
        QCOMPARE(osDescription(), QSysInfo::prettyProductName());
        const std::string cpu = cpuDescription();
        QVERIFY(cpu == "UNKNOWN" || cpu.find(", Instructions Set: ") != std::string::npos);
        // A second call must give the same text as the first.
        QCOMPARE(cpuDescription(), cpu);
        QVERIFY(memoryDescription().startsWith("Free "));
    }
};

HARBELL_TEST_MAIN_NOAPP(SystemDescriptionTest)
#include "system_description_test.moc"
