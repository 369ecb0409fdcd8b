#pragma once
// The anchors of a snapshot's time: the same bytes copied into fresh memory
// (a new block of the ordinary heap, its pages touched for the first time)
// and into that block again, the best of a few tries each.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kelta::bench {

struct CopyAnchors {
    double freshMs = 1e300, warmMs = 1e300;
};

inline CopyAnchors TimeCopies(const void* from, size_t bytes, int tries = 3) {
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    CopyAnchors a;
    for (int k = 0; k < tries; ++k) {
        const auto t0 = Clock::now();
        char* block = static_cast<char*>(std::malloc(bytes));
        if (!block) break;
        std::memcpy(block, from, bytes);
        a.freshMs = std::min(a.freshMs, Ms(Clock::now() - t0).count());
        const auto t1 = Clock::now();
        std::memcpy(block, from, bytes);
        a.warmMs = std::min(a.warmMs, Ms(Clock::now() - t1).count());
        volatile char keep = block[bytes / 2];
        (void)keep;
        std::free(block);
    }
    return a;
}

} // namespace kelta::bench
