#include "platform/memory_status.h"
#include "platform/memory_release.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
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

} // namespace

int MemoryLoadPercent() {
    qint64 total = 0, available = 0;
    if (!ReadMemInfo(total, available)) return 0;
    return int((total - available) * 100 / total);
}

int64_t AvailableMemoryBytes() {
    qint64 total = 0, available = 0;
    if (!ReadMemInfo(total, available)) return -1;
    return int64_t(available) * 1024;
}

int64_t TotalMemoryBytes() {
    qint64 total = 0, available = 0;
    if (!ReadMemInfo(total, available)) return -1;
    return int64_t(total) * 1024;
}

void* AllocateLargeBlock(size_t bytes) {
    constexpr size_t LargePage = size_t(2) << 20;
    const size_t rounded = (std::max<size_t>(bytes, 1) + LargePage - 1) / LargePage * LargePage;
    void* p = std::aligned_alloc(LargePage, rounded);
#ifdef __linux__
    if (p) madvise(p, rounded, MADV_HUGEPAGE); // advice only: its failure changes nothing
#endif
    return p;
}

void FreeLargeBlock(void* block) { std::free(block); }

void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace kelta::platform
