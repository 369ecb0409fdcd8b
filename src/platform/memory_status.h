#pragma once
// Operating-system services the program needs, behind one small layer.

namespace kelta::platform {

// Memory in use as a percentage of the physical memory (0..100), from the
// kernel's figure of available memory; 0 when it cannot be read.
int MemoryLoadPercent();

} // namespace kelta::platform
