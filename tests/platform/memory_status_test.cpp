// The memory the program may still take, as its forecasts read it: under a
// limit of the process's own (ulimit -v, ulimit -d) it is what the limit
// leaves, however much the machine has free.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/memory_status.h"

using namespace kelta::platform;

namespace {

// A field of the kernel's table of this process, in bytes.
int64_t StatusBytes(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

TEST(MemoryStatus, AvailableMemoryIsWhatTheProcessLimitsLeave) {
    const int64_t free = AvailableMemoryBytes();
    ASSERT_GT(free, int64_t(256) << 20) << "the machine has too little free memory for this test";
    const struct {
        int resource;
        const char* field;
    } limits[] = {{RLIMIT_AS, "VmSize:"}, {RLIMIT_DATA, "VmData:"}};
    constexpr int64_t room = int64_t(100) << 20;
    for (const auto& l : limits) {
        SCOPED_TRACE(l.field);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit r{};
            getrlimit(l.resource, &r);
            r.rlim_cur = rlim_t(StatusBytes(l.field) + room);
            if (setrlimit(l.resource, &r) != 0) _exit(3);
            const int64_t left = AvailableMemoryBytes();
            // What reading the tables took comes off the room.
            _exit(left > room - (int64_t(16) << 20) && left <= room ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
