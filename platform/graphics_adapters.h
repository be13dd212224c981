// Stands in for DXGI adapter enumeration: the cards of /sys/class/drm, named from
// pci.ids. Only drivers that publish their VRAM size (amdgpu's mem_info_vram_total)
// give a dedicated memory figure; every other card reads 0, as software adapters do.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

struct GraphicsAdapter
{
    QString description;
    quint64 dedicatedVideoMemory = 0;  // bytes
};

// Every card in the order of its number; empty when /sys/class/drm is missing.
std::vector<GraphicsAdapter> graphicsAdapters();

// The same below `drmFolder`, naming PCI devices from the first of `pciIdFiles` that opens.
std::vector<GraphicsAdapter> graphicsAdaptersIn(const QString& drmFolder,
                                                const QStringList& pciIdFiles);

} // namespace Platform
