#pragma once
// The five lines of the system report: the system's name, the kernel, the
// processor, the number of cores and the physical memory.

#include <cstdint>
#include <string>
#include <vector>

namespace modul5 {

// The value of a "KEY=value" line of an os-release text (quotes removed);
// empty when the key is missing.
std::string OsReleaseValue(const std::string& text, const std::string& key);
// The first "model name" of a /proc/cpuinfo text (else "Processor", "cpu
// model" or "Hardware"); empty when none is there.
std::string ProcessorName(const std::string& text);
// A field of a /proc/meminfo text in kB ("MemTotal", "MemAvailable"); -1 when
// it is missing or damaged.
int64_t MemInfoKb(const std::string& text, const std::string& field);

struct HostFacts {
    std::string OsRelease; // text of /etc/os-release
    std::string CpuInfo;   // text of /proc/cpuinfo
    std::string MemInfo;   // text of /proc/meminfo
    std::string KernelName, KernelRelease, KernelVersion, Machine;
    long Cores = 0;
};

// The report's five lines, without line ends.
std::vector<std::string> ReportLines(const HostFacts& facts);

} // namespace modul5
