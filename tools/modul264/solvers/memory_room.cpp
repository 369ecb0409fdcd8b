#include "solvers/memory_room.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace modul {

namespace {

// OpenBLAS maps a work buffer of this size for each of its threads on its
// first use, and when the mapping fails it tries again without end.
constexpr double BlasBufferBytes = 128.0 * 1048576;

std::atomic<bool> blasUsed{false};

// A "name: value kB" figure of a /proc file, in bytes; 0 when missing.
double KilobytesOf(const char* file, const char* name) {
    double kb = 0;
    if (std::FILE* f = std::fopen(file, "r")) {
        char line[256];
        const std::string form = std::string(name) + ": %lf kB";
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, form.c_str(), &kb) == 1) break;
        std::fclose(f);
    }
    return kb * 1024.0;
}

// The soft limit less the use; 0 when there is no limit.
double LimitRoom(int resource, const char* used) {
    rlimit l{};
    if (getrlimit(resource, &l) != 0 || l.rlim_cur == RLIM_INFINITY) return 0;
    // Nothing left is still a figure: the smallest positive one.
    return std::max(1.0, static_cast<double>(l.rlim_cur) - KilobytesOf("/proc/self/status", used));
}

std::string FileText(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A number at the start of a file, or -1 ("max", missing, no number).
double NumberIn(const std::string& path) {
    const std::string t = FileText(path);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end != t.c_str() ? v : -1;
}

double StatOf(const std::string& path, const std::string& name) {
    std::istringstream s(FileText(path));
    std::string key;
    double v = 0;
    while (s >> key >> v)
        if (key == name) return v;
    return 0;
}

double Smallest(double a, double b) {
    if (a <= 0) return b;
    if (b <= 0) return a;
    return std::min(a, b);
}

} // namespace

double GroupRoom(const std::string& procCgroup, const std::string& root) {
    std::istringstream lines(procCgroup);
    double room = 0;
    for (std::string line; std::getline(lines, line);) {
        // "0::/path" (one hierarchy), or "N:memory:/path" (the memory
        // controller's own).
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        if (controllers.empty()) {
            for (;;) {
                const std::string folder = root + path;
                const double limit = NumberIn(folder + "/memory.max"),
                             used = NumberIn(folder + "/memory.current");
                if (limit >= 0 && used >= 0)
                    room = Smallest(
                        room, std::max(1.0, limit - used + StatOf(folder + "/memory.stat", "inactive_file")));
                if (path.empty() || path == "/") break;
                path = path.substr(0, path.find_last_of('/'));
            }
        } else if (controllers == "memory") {
            const std::string folder = root + "/memory" + path;
            const double limit = NumberIn(folder + "/memory.limit_in_bytes"),
                         used = NumberIn(folder + "/memory.usage_in_bytes");
            // Without a limit the figure is the largest number a page count holds.
            if (limit >= 0 && used >= 0 && limit < 1e18)
                room = Smallest(
                    room, std::max(1.0, limit - used + StatOf(folder + "/memory.stat", "inactive_file")));
        }
    }
    return room;
}

MemoryRoom ReadMemoryRoom() {
    MemoryRoom r;
    r.available = KilobytesOf("/proc/meminfo", "MemAvailable");
    r.group = GroupRoom(FileText("/proc/self/cgroup"), "/sys/fs/cgroup");
    r.address = LimitRoom(RLIMIT_AS, "VmSize");
    r.data = LimitRoom(RLIMIT_DATA, "VmData");
    return r;
}

double AvailableMemory() {
    const MemoryRoom r = ReadMemoryRoom();
    double blas = 0;
    if (!blasUsed.load()) {
        const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
        blas = BlasBufferBytes * std::max(1, threads ? std::atoi(threads) : 1);
    }
    double room = Smallest(r.available, r.group);
    // A limit left with less than the BLAS's share leaves no room at all.
    for (double limit : {r.address, r.data})
        if (limit > 0) room = Smallest(room, std::max(1.0, limit - blas));
    return room;
}

void NoteBlasUsed(bool used) {
    blasUsed.store(used);
}

} // namespace modul
