#pragma once
// The processors this process may run on. Plain C++ that depends on nothing
// else, so that the program and the computation module (which links nothing
// of the program) count them by the one rule.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

namespace kelta::platform {

// The processors in this process's affinity set (what taskset or a batch
// system's processor set gives it), at least 1; the machine's processors
// only where the set cannot be read.
inline int UsableProcessors() {
#ifdef __linux__
    // The set may be larger than a cpu_set_t on a very large machine.
    for (size_t cpus = CPU_SETSIZE; cpus <= (size_t(1) << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int n = read ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (read) return std::max(1, n);
        if (errno != EINVAL) break;
    }
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace kelta::platform
