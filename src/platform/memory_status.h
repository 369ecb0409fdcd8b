#pragma once
// Operating-system services the program needs, behind one small layer.

#include <cstddef>
#include <cstdint>

namespace kelta::platform {

// Memory in use as a percentage of the physical memory (0..100), from the
// kernel's figure of available memory; 0 when it cannot be read.
int MemoryLoadPercent();

// Bytes of memory the system can still give without swapping, from the
// kernel's figure of available memory; -1 when it cannot be read.
int64_t AvailableMemoryBytes();

// A block of at least `bytes` for many records made at once, aligned and
// advised so that the system may back it with large pages (far fewer page
// faults when it is first written); nullptr when memory is short. Free it
// with FreeLargeBlock.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block);

// Asks the system to set up the pages of a file mapping for reading in one
// call, where it can: a large file read through its mapping then takes no
// page fault per few pages. Advice only; nothing changes when it is refused.
void PrepareMappingForReading(const void* data, size_t bytes);

} // namespace kelta::platform
