#pragma once
// Reads through a file mapping that outlive the file being cut short. A page
// of a mapped file that lies past the file's end cannot be read: the system
// ends the process with SIGBUS, whatever read it, and the user's unsaved
// work goes with it. Every mapping the program reads through is registered
// here. A fault inside a registered mapping maps zeros over the rest of it
// and marks it cut: the read goes on, meets zeros, and the reader refuses
// the file as damaged. A fault anywhere else is handled as before the guard
// (the sanitizers' report, or the end of the program by the signal).
//
// The handler reads fixed slots filled beforehand, without locks and
// without memory of its own; at most MaxGuardedMappings mappings are guarded
// at once.

#include <cstddef>

namespace kelta::platform {

constexpr int MaxGuardedMappings = 8;

// Registers the read-only mapping [begin, begin + bytes); slot identifies it
// afterwards. False when every slot is taken: the caller then reads the file
// without mapping it.
bool GuardMapping(const void* begin, size_t bytes, void*& slot);
// Whether a read of the mapping met a page past its file's end (which then
// read as zeros).
bool MappingCut(const void* slot);
// Frees the slot; called before the mapping is unmapped.
void UnguardMapping(void*& slot);

} // namespace kelta::platform
