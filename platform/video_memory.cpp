/*
 * Reads a graphics card's memory size: NVML is loaded at run time, initialised, asked about the
 * card at a PCI bus id and shut down; the i915 path opens a render node and runs the memory-region
 * query twice, first for the answer's size, then to fill it. Any failed step gives 0.
 */
#include "platform/video_memory.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// The few NVML entry points used, as the library exports them.
struct NvmlMemory
{
    // Filled in place by nvmlDeviceGetMemoryInfo, so the order and widths must stay as they are;
    // only total is read.
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};
using NvmlDevice = void*;
using NvmlInit = int (*)();
using NvmlShutdown = int (*)();
using NvmlHandleByBusId = int (*)(const char*, NvmlDevice*);
using NvmlMemoryInfo = int (*)(NvmlDevice, NvmlMemory*);
constexpr int nvmlSuccess = 0;

// The kernel's i915 query interface (DRM_IOCTL_I915_QUERY, memory regions).
struct I915QueryItem
{
    // These structs go to the kernel by address, so their fields, widths and order must keep the
    // kernel's layout.
    std::uint64_t queryId;
    std::int32_t length;
    std::uint32_t flags;
    std::uint64_t dataPtr;
};
struct I915Query
{
    std::uint32_t numItems;
    std::uint32_t flags;
    std::uint64_t itemsPtr;
};
struct I915MemoryRegionInfo
{
    std::uint16_t memoryClass;
    std::uint16_t memoryInstance;
    std::uint32_t reserved0;
    std::uint64_t probedSize;
    std::uint64_t unallocatedSize;
    std::uint64_t reserved1[8];
};
struct I915MemoryRegions
{
    std::uint32_t numRegions;
    std::uint32_t reserved[3];
};
constexpr std::uint64_t i915QueryMemoryRegions = 4;
constexpr std::uint16_t i915MemoryClassDevice = 1;
constexpr unsigned long drmIoctlI915Query = _IOWR('d', 0x40 + 0x39, I915Query);

bool i915Query(int fd, I915QueryItem& item)
{
    I915Query query{1, 0, reinterpret_cast<std::uintptr_t>(&item)};
    int result;
    do
        result = ioctl(fd, drmIoctlI915Query, &query);
    while (result < 0 && errno == EINTR);
    // The kernel reports a failed item through a length that is not positive, so a zero ioctl
    // result alone is not success.
    return result == 0 && item.length > 0;
}

} // namespace

quint64 nvidiaVideoMemory(const QString& pciBusId)
{
    // RTLD_LOCAL keeps NVML's symbols out of the process's global symbol table.
    void* library = dlopen("libnvidia-ml.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 0;
    const auto init = reinterpret_cast<NvmlInit>(dlsym(library, "nvmlInit_v2"));
    const auto shutdown = reinterpret_cast<NvmlShutdown>(dlsym(library, "nvmlShutdown"));
    const auto byBusId =
        reinterpret_cast<NvmlHandleByBusId>(dlsym(library, "nvmlDeviceGetHandleByPciBusId_v2"));
    const auto memoryInfo = reinterpret_cast<NvmlMemoryInfo>(dlsym(library, "nvmlDeviceGetMemoryInfo"));
    quint64 total = 0;
    // shutdown runs only after init succeeded, and the library is closed on every path past
    // dlopen.
    if (init && shutdown && byBusId && memoryInfo && init() == nvmlSuccess) {
        NvmlDevice device = nullptr;
        NvmlMemory memory{};
        if (byBusId(pciBusId.toLatin1().constData(), &device) == nvmlSuccess
            && memoryInfo(device, &memory) == nvmlSuccess)
            total = memory.total;
        shutdown();
    }
    dlclose(library);
    return total;
}

quint64 intelLocalMemory(const QString& renderNode)
{
    const int fd = open(QFile::encodeName(renderNode).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    quint64 total = 0;
    // Length 0 asks the kernel only for the size the answer needs; the second call fills a buffer
    // of that size.
    I915QueryItem item{i915QueryMemoryRegions, 0, 0, 0};
    if (i915Query(fd, item) && std::size_t(item.length) >= sizeof(I915MemoryRegions)) {
        std::vector<char> buffer(std::size_t(item.length));
        item.dataPtr = reinterpret_cast<std::uintptr_t>(buffer.data());
        if (i915Query(fd, item)) {
            I915MemoryRegions regions;
            std::memcpy(&regions, buffer.data(), sizeof regions);
            // The region count is capped by what the buffer holds, so nothing past the returned
            // data is read; a 192-byte answer fits (192 - 16) / 88 = 2 regions.
            const std::size_t fits =
                (buffer.size() - sizeof regions) / sizeof(I915MemoryRegionInfo);
            for (std::size_t i = 0; i < std::min<std::size_t>(regions.numRegions, fits); ++i) {
                I915MemoryRegionInfo info;
                std::memcpy(&info, buffer.data() + sizeof regions + i * sizeof info, sizeof info);
                // Only regions of the device class are summed; regions of other classes add
                // nothing.
                if (info.memoryClass == i915MemoryClassDevice)
                    total += info.probedSize;
            }
        }
    }
    close(fd);
    return total;
}

} // namespace Platform
