// Video memory of cards whose drivers do not publish it in sysfs: NVIDIA through
// NVML, loaded at run time (no build dependency, absent without the driver), and
// Intel's discrete cards through the i915 memory-region query.
#pragma once

#include <QString>

namespace Platform {

// Total memory of the NVIDIA card at `pciBusId` ("0000:01:00.0"); 0 when unknown.
quint64 nvidiaVideoMemory(const QString& pciBusId);

// Device-local memory that i915 reports through `renderNode` ("/dev/dri/renderD128");
// 0 for integrated cards, other drivers, or when the node cannot be opened.
quint64 intelLocalMemory(const QString& renderNode);

} // namespace Platform
