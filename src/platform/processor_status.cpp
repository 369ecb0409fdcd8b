#include "platform/processor_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelta::platform {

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
