#pragma once
// Giving memory back to the system.

namespace kelta::platform {

// Hands the heap's free pages back to the system (after a large model is
// closed, so that its memory does not stay with the program for the rest of
// its run). Does nothing where the C library cannot do it.
void ReturnFreeMemory();

} // namespace kelta::platform
