// The processors work is split over: the process's own set, as taskset or a
// batch system gives it, not the machine's count.

#include "platform/processor_status.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

using namespace kelta::platform;

TEST(ProcessorStatus, ThreadsFollowTheProcessorSetGiven) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int given = CPU_COUNT(&all);
    EXPECT_EQ(UsableProcessors(), given);
    // One processor of the set, as `taskset -c N` gives.
    int first = 0;
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int usable = UsableProcessors(), idle = IdleProcessors();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(idle, 1);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(int(std::thread::hardware_concurrency()), usable);
    }
}
