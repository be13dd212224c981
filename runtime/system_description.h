// One line each on the machine for the log start banner: the OS by its marketing
// name, the processor, the graphics adapters and the memory. Never fails.
#pragma once

#include "platform/graphics_adapters.h"
#include "platform/memory_status.h"

#include <QString>

#include <string>
#include <vector>

QString osDescription();
// Computed on the first call; later calls return the cached text.
std::string cpuDescription();
QString gpuDescription();
QString memoryDescription();

// The formatters behind them, over what each source reports.

struct OsVersionNumbers
{
    int major = 0;
    int minor = 0;
    int build = 0;
};
QString formatOsDescription(const OsVersionNumbers& version, const QString& prettyProductName);

struct CpuFacts
{
    bool initialised = false;
    std::string packageName;
    unsigned cores = 0;
    unsigned threads = 0;
    bool avx2 = false;
    bool avx = false;
    bool sse42 = false;
    bool sse41 = false;
    bool sse3 = false;
};
std::string formatCpuDescription(const CpuFacts& cpu);

QString formatGpuDescription(const std::vector<Platform::GraphicsAdapter>& adapters);

// `status` is null when the memory status could not be read.
QString formatMemoryDescription(const Platform::MemoryStatus* status);
