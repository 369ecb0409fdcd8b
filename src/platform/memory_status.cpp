#include "platform/memory_status.h"
#include "platform/memory_release.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kelta::platform {

namespace {

// MemTotal and MemAvailable in KiB; false when they cannot be read.
bool ReadMemInfo(qint64& total, qint64& available) {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    total = 0;
    available = -1;
    // The kernel's files have no size to look at: read them to their end.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const auto parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "MemTotal:") total = parts[1].toLongLong();
        if (parts[0] == "MemAvailable:") available = parts[1].toLongLong();
    }
    return total > 0 && available >= 0;
}

// Fields of /proc/self/status given in kB ("VmSize:", "VmData:"), in bytes;
// -1 when not found.
int64_t OwnStatusBytes(const QByteArray& field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) {
            bool ok = false;
            const qint64 kb = line.mid(field.size()).simplified().split(' ').value(0).toLongLong(&ok);
            return ok ? int64_t(kb) * 1024 : -1;
        }
    return -1;
}

// What a limit leaves beside what is used of it: -1 when there is no limit
// or its use cannot be read.
int64_t RoomUnder(int64_t limit, int64_t used) {
    if (limit < 0 || used < 0) return -1;
    return std::max<int64_t>(0, limit - used);
}

// The smaller of two rooms, -1 standing for none.
int64_t Smaller(int64_t a, int64_t b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

#ifdef __linux__
// The room the process's own limits leave: the address space (ulimit -v)
// against the size mapped, the data segment against the data mapped.
int64_t ProcessLimitRoom() {
    int64_t room = -1;
    const std::pair<int, const char*> limits[] = {{RLIMIT_AS, "VmSize:"}, {RLIMIT_DATA, "VmData:"}};
    for (auto [resource, field] : limits) {
        rlimit l{};
        if (getrlimit(resource, &l) != 0 || l.rlim_cur == RLIM_INFINITY) continue;
        const int64_t limit = l.rlim_cur > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(l.rlim_cur);
        room = Smaller(room, RoomUnder(limit, OwnStatusBytes(field)));
    }
    return room;
}

// A number of bytes in a control file of a control group; -1 for "max",
// a missing file or anything else.
int64_t GroupFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const qint64 v = f.readAll().trimmed().toLongLong(&ok);
    return ok && v >= 0 ? int64_t(v) : -1;
}

// inactive_file of a control group's memory.stat: page cache the kernel
// takes back before it refuses memory.
int64_t GroupReclaimable(const QString& folder) {
    QFile f(folder + QStringLiteral("/memory.stat"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("inactive_file ") || line.startsWith("total_inactive_file ")) {
            const qint64 v = line.mid(line.indexOf(' ') + 1).trimmed().toLongLong();
            return std::max<qint64>(0, v);
        }
    return 0;
}

// The room the control groups of the process leave (the limit a batch
// system or a container sets), over the process's group and its parents.
int64_t ControlGroupRoom() {
    QFile f(QStringLiteral("/proc/self/cgroup"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    int64_t room = -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3) continue;
        const bool unified = parts[0] == "0" && parts[1].isEmpty();
        if (!unified && !parts[1].split(',').contains("memory")) continue;
        // Version 2 alone, or beside version 1 in its own folder.
        const QString root = !unified ? QStringLiteral("/sys/fs/cgroup/memory")
                             : QFile::exists(QStringLiteral("/sys/fs/cgroup/unified"))
                                 ? QStringLiteral("/sys/fs/cgroup/unified")
                                 : QStringLiteral("/sys/fs/cgroup");
        const char* limitFile = unified ? "/memory.max" : "/memory.limit_in_bytes";
        const char* usageFile = unified ? "/memory.current" : "/memory.usage_in_bytes";
        QString path = QString::fromUtf8(parts.mid(2).join(':'));
        for (;;) {
            const QString folder = root + (path == QStringLiteral("/") ? QString() : path);
            const int64_t limit = GroupFileBytes(folder + QLatin1String(limitFile));
            // A limit of version 1 without a bound reads as a huge number.
            if (limit >= 0 && limit < (int64_t(1) << 60)) {
                const int64_t used = GroupFileBytes(folder + QLatin1String(usageFile));
                if (used >= 0)
                    room = Smaller(room, RoomUnder(limit, std::max<int64_t>(0, used - GroupReclaimable(folder))));
            }
            if (path.isEmpty() || path == QStringLiteral("/")) break;
            path = path.left(std::max<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
        }
    }
    return room;
}
#endif

} // namespace

int MemoryLoadPercent() {
    qint64 total = 0, available = 0;
    if (!ReadMemInfo(total, available)) return 0;
    return int((total - available) * 100 / total);
}

int64_t AvailableMemoryBytes() {
    qint64 total = 0, available = 0;
    int64_t room = ReadMemInfo(total, available) ? int64_t(available) * 1024 : -1;
#ifdef __linux__
    // A process under a limit (ulimit, a batch system's control group) is
    // refused memory long before the machine runs short.
    room = Smaller(room, ProcessLimitRoom());
    room = Smaller(room, ControlGroupRoom());
#endif
    return room;
}

int64_t TotalMemoryBytes() {
    qint64 total = 0, available = 0;
    if (!ReadMemInfo(total, available)) return -1;
    return int64_t(total) * 1024;
}

#ifdef __linux__
namespace {
// The mapped length of each block handed out, by its address.
std::mutex blocksMutex;
std::unordered_map<void*, size_t>& MappedBlocks() {
    static auto* blocks = new std::unordered_map<void*, size_t>;
    return *blocks;
}
} // namespace
#endif

void* AllocateLargeBlock(size_t bytes) {
    constexpr size_t LargePage = size_t(2) << 20;
    const size_t rounded = (std::max<size_t>(bytes, 1) + LargePage - 1) / LargePage * LargePage;
#ifdef __linux__
    // Mapped on their own, not from the heap (nor from the heap of the thread
    // that made them): a freed block goes back to the system at once, so a
    // closed model's records leave no memory behind.
    const size_t length = rounded + LargePage;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (at + LargePage - 1) / LargePage * LargePage;
    char* p = reinterpret_cast<char*>(aligned);
    if (aligned > at) munmap(base, aligned - at);
    if (const size_t tail = length - (aligned - at) - rounded; tail > 0) munmap(p + rounded, tail);
    madvise(p, rounded, MADV_HUGEPAGE); // advice only: its failure changes nothing
    try {
        const std::lock_guard lock(blocksMutex);
        MappedBlocks().emplace(p, rounded);
    } catch (...) {
        munmap(p, rounded);
        return nullptr;
    }
    return p;
#else
    return std::aligned_alloc(LargePage, rounded);
#endif
}

void FreeLargeBlock(void* block) {
    if (!block) return;
#ifdef __linux__
    size_t length = 0;
    {
        const std::lock_guard lock(blocksMutex);
        auto it = MappedBlocks().find(block);
        if (it == MappedBlocks().end()) return;
        length = it->second;
        MappedBlocks().erase(it);
    }
    munmap(block, length);
#else
    std::free(block);
#endif
}

void KeepPictureSizedBlocks() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace kelta::platform
