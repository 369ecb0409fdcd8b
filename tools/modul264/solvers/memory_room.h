#pragma once
// How much more memory a run may take: what the machine has free, what the
// process's own limits leave (ulimit -v and -d) and what its control group
// leaves (the limit a batch system sets). A forecast compares its need with
// the smallest, so that a run that does not fit is refused at once (code 10)
// instead of failing late or, worse, waiting for memory without end.

#include "base/messages.h"

#include <string>

namespace modul {

// The room in bytes, 0 where a figure cannot be read (not checked).
struct MemoryRoom {
    double available = 0; // MemAvailable of the machine
    double group = 0;     // the control group's limit less its use
    double address = 0;   // RLIMIT_AS less the address space in use
    double data = 0;      // RLIMIT_DATA less the data in use
};

MemoryRoom ReadMemoryRoom();

// The control group's room from the process's "/proc/self/cgroup" text and
// the folder the groups are mounted at: the smallest over the group and
// those above it of its limit less its use (less the file pages it could
// give back), 0 when no limit is set.
double GroupRoom(const std::string& procCgroup, const std::string& root);

// What bounds the room a run has.
enum class MemoryBound { Unknown, Machine, Group, AddressSpace, Data };

struct Room {
    double bytes = 0; // 0: not known
    MemoryBound bound = MemoryBound::Unknown;
    double blasBytes = 0; // the BLAS's share taken from a process limit
};

// The room for a need that the BLAS adds its work buffers to on its first
// use (mapped, hardly touched: they count against the process's address
// and data limits only): the smallest of the four less that share, 0 when
// none is known; and which of them it is.
Room AvailableRoom();
double AvailableMemory(); // AvailableRoom().bytes

// The refusal of a need beyond the room (code 10): "Not enough memory for
// " + what + ": it needs a MB, b MB are available (" + what bounds them +
// ")", the sizes in MB (smaller units only where the two would read alike).
ModuleError MemoryRefusal(const std::string& whatPl, const std::string& whatEn, double need,
                          const Room& room);

// The BLAS has been used (its buffers are mapped, so the limits' figures
// hold them already); tests set it back.
void NoteBlasUsed(bool used = true);

} // namespace modul
