#include "platform/processor_status.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

namespace kelta::platform {

int UsableProcessors() {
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

int IdleProcessors() {
    const int processors = UsableProcessors();
    double load = 0;
#ifdef __linux__
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1 || !(load >= 0)) load = 0;
        std::fclose(f);
    }
#endif
    return std::clamp(processors - int(std::ceil(load)), 1, processors);
}

} // namespace kelta::platform
