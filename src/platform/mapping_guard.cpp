#include "platform/mapping_guard.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace kelta::platform {

namespace {

static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// A guarded mapping: [begin, end), begin 0 while the slot is free; cut once a
// page past its file's end was met.
struct Slot {
    std::atomic<uintptr_t> begin{0}, end{0};
    std::atomic<int> cut{0};
};
Slot slots[MaxGuardedMappings];

const uintptr_t pageBytes = [] {
    const long p = ::sysconf(_SC_PAGESIZE);
    return uintptr_t(p > 0 ? p : 4096);
}();

// What SIGBUS did before the guard took it: a fault outside the guarded
// mappings is handed on to it.
struct sigaction previous {};
std::once_flag installed;

void HandOn(int sig, siginfo_t* info, void* context) {
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(sig);
        return;
    }
    // The system's own end: the faulting read repeats and meets it; a
    // signal sent by another process is raised again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    if (info->si_code <= 0) raise(sig);
}

extern "C" void OnBusError(int sig, siginfo_t* info, void* context) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    // Only a fault of a read (si_code > 0), never a signal sent by kill.
    if (info->si_code > 0)
        for (Slot& s : slots) {
            const uintptr_t begin = s.begin.load(), end = s.end.load();
            if (begin == 0 || at < begin || at >= end) continue;
            // The file ends before this page, so before every page after it:
            // the rest of the mapping reads as zeros from now on.
            const uintptr_t page = at & ~(pageBytes - 1);
            const uintptr_t last = (end + pageBytes - 1) & ~(pageBytes - 1);
            if (::mmap(reinterpret_cast<void*>(page), last - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                s.cut.store(1);
                return;
            }
        }
    HandOn(sig, info, context);
}

void Install() {
    struct sigaction bus {};
    bus.sa_sigaction = OnBusError;
    bus.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&bus.sa_mask);
    sigaction(SIGBUS, &bus, &previous);
}

} // namespace

bool GuardMapping(const void* begin, size_t bytes, void*& slot) {
    slot = nullptr;
    if (!begin || bytes == 0) return false;
    std::call_once(installed, Install);
    const uintptr_t b = reinterpret_cast<uintptr_t>(begin);
    for (Slot& s : slots) {
        uintptr_t free = 0;
        if (!s.begin.compare_exchange_strong(free, b)) continue;
        s.cut.store(0);
        s.end.store(b + bytes);
        slot = &s;
        return true;
    }
    return false;
}

bool MappingCut(const void* slot) {
    return slot && static_cast<const Slot*>(slot)->cut.load() != 0;
}

void UnguardMapping(void*& slot) {
    if (slot) {
        Slot& s = *static_cast<Slot*>(slot);
        s.end.store(0);
        s.begin.store(0);
    }
    slot = nullptr;
}

} // namespace kelta::platform
