// modul-5: prints the system report on standard output and ends with 0.

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "system_report.h"

namespace {

// Yields an empty string when the file cannot be opened, so callers test for empty text instead of
// an error.
std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main() {
    modul5::HostFacts f;
    f.OsRelease = ReadText("/etc/os-release");
    if (f.OsRelease.empty()) f.OsRelease = ReadText("/usr/lib/os-release");
    f.CpuInfo = ReadText("/proc/cpuinfo");
    f.MemInfo = ReadText("/proc/meminfo");
    utsname u{};
    // On failure the four kernel strings stay empty and the report's kernel line reads "unknown".
    if (uname(&u) == 0) {
        f.KernelName = u.sysname;
        f.KernelRelease = u.release;
        f.KernelVersion = u.version;
        f.Machine = u.machine;
    }
    // sysconf returns -1 on error; ReportLines prints 1 for anything below 1.
    f.Cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (const std::string& line : modul5::ReportLines(f))
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}
