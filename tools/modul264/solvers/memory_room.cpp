#include "solvers/memory_room.h"

#include "base/text_format.h"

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
    // A group's limit less its use, less the file pages it could give back
    // ("inactive_file"; in version 1 "total_inactive_file" counts those of
    // the groups below it too, as its use does).
    const auto take = [&room](const std::string& folder, const char* limitFile, const char* usedFile,
                              bool v1) {
        const double limit = NumberIn(folder + limitFile), used = NumberIn(folder + usedFile);
        // Without a limit version 2 reads "max", version 1 the largest
        // number a page count holds.
        if (limit < 0 || used < 0 || limit >= 1e18) return;
        double spare = 0;
        if (v1) spare = StatOf(folder + "/memory.stat", "total_inactive_file");
        if (spare <= 0) spare = StatOf(folder + "/memory.stat", "inactive_file");
        room = Smallest(room, std::max(1.0, limit - used + spare));
    };
    for (std::string line; std::getline(lines, line);) {
        // "0::/path" (one hierarchy), or "N:memory:/path" (the memory
        // controller's own, mounted in its folder, which may be shared
        // with others: "N:cpu,memory:/path" in "cpu,memory").
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        const bool v1 = ("," + controllers + ",").find(",memory,") != std::string::npos;
        if (!controllers.empty() && !v1) continue;
        // The groups above limit it too: a batch system's job in a user's
        // slice, a container in its parent's. In version 1 a parent counts
        // its children's use only where it says so (memory.use_hierarchy,
        // always so on recent systems); above one that does not, no limit
        // reaches this group.
        const std::string mount = v1 ? root + "/" + controllers : root;
        for (;;) {
            const std::string folder = mount + path;
            if (v1)
                take(folder, "/memory.limit_in_bytes", "/memory.usage_in_bytes", true);
            else
                take(folder, "/memory.max", "/memory.current", false);
            if (path.empty() || path == "/") break;
            path = path.substr(0, path.find_last_of('/'));
            if (v1 && NumberIn(mount + path + "/memory.use_hierarchy") == 0) break;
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

Room AvailableRoom() {
    const MemoryRoom r = ReadMemoryRoom();
    double blas = 0;
    if (!blasUsed.load()) {
        const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
        blas = BlasBufferBytes * std::max(1, threads ? std::atoi(threads) : 1);
    }
    Room room;
    const auto take = [&room](double bytes, MemoryBound bound, double blasShare) {
        if (bytes <= 0 || (room.bytes > 0 && room.bytes <= bytes)) return;
        room = {bytes, bound, blasShare};
    };
    take(r.available, MemoryBound::Machine, 0);
    take(r.group, MemoryBound::Group, 0);
    // A limit left with less than the BLAS's share leaves no room at all.
    if (r.address > 0) take(std::max(1.0, r.address - blas), MemoryBound::AddressSpace, blas);
    if (r.data > 0) take(std::max(1.0, r.data - blas), MemoryBound::Data, blas);
    return room;
}

double AvailableMemory() {
    return AvailableRoom().bytes;
}

ModuleError MemoryRefusal(const std::string& whatPl, const std::string& whatEn, double need,
                          const Room& room) {
    std::string needText, haveText, needPl, havePl;
    FormatSizes(need, room.bytes, needText, haveText, 2);
    CommaSizes(need, room.bytes, needPl, havePl, 2);
    struct Words {
        const char* pl;
        const char* en;
    };
    // By MemoryBound.
    static const Words bounds[] = {
        {"", ""},
        {"wolna pamięć komputera", "the machine's free memory"},
        {"limit pamięci grupy kontrolnej procesu (cgroup)",
         "the memory limit of the process's control group (cgroup)"},
        {"limit przestrzeni adresowej procesu, ulimit -v", "the process's address-space limit, ulimit -v"},
        {"limit danych procesu, ulimit -d", "the process's data limit, ulimit -d"},
    };
    const Words& w = bounds[static_cast<int>(room.bound)];
    std::string pl = w.pl, en = w.en;
    if (room.blasBytes > 0) {
        const std::string blas = Fixed(room.blasBytes / 1048576.0, 0);
        pl += ", bez " + blas + " MB buforów roboczych biblioteki BLAS";
        en += ", less the " + blas + " MB of the BLAS library's work buffers";
    }
    if (!pl.empty()) {
        pl = " (ogranicza je " + pl + ")";
        en = " (bounded by " + en + ")";
    }
    return ModuleError(CodeOutOfMemory,
                       "Za mało pamięci na " + whatPl + ": potrzeba " + needPl + ", dostępne " + havePl + pl,
                       "Not enough memory for " + whatEn + ": it needs " + needText + ", " + haveText +
                           " are available" + en);
}

void NoteBlasUsed(bool used) {
    blasUsed.store(used);
}

} // namespace modul
