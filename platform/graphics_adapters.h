// Stands in for DXGI adapter enumeration: the cards of /sys/class/drm, named from
// pci.ids. The VRAM size comes from amdgpu's mem_info_vram_total, NVML for NVIDIA
// and i915's query for Intel's discrete cards; where none gives it the card reads
// 0, and only its being a PCI device tells it from a software adapter.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

struct GraphicsAdapter
{
    QString description;
    quint64 dedicatedVideoMemory = 0;  // bytes; 0 when unknown
    bool hardware = false;             // a real (PCI) card, listed even without a size
};

// Every card in the order of its number; empty when /sys/class/drm is missing.
std::vector<GraphicsAdapter> graphicsAdapters();

// The same below `drmFolder`, naming PCI devices from the first of `pciIdFiles` that opens.
std::vector<GraphicsAdapter> graphicsAdaptersIn(const QString& drmFolder,
                                                const QStringList& pciIdFiles);

} // namespace Platform
