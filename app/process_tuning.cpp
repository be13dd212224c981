#include "app/process_tuning.h"

#include <malloc.h>

namespace {

// Downloads pass 1 MiB chunks from the network threads to the writers. With
// glibc's default thresholds each one is mapped on its own, or trimmed back to
// the kernel once freed, and then faulted in again for the next chunk; both
// cost more than the copy. Kept in the heap, freed chunks serve the next ones.
constexpr int mmapThresholdBytes = 8 << 20;
constexpr int trimThresholdBytes = 32 << 20;

} // namespace

void tuneProcess()
{
    mallopt(M_MMAP_THRESHOLD, mmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, trimThresholdBytes);
}
