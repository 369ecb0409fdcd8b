/*
 * Turns the raw texts and values gathered in HostFacts into the printable report lines, doing no
 * input or output of its own. ReportLines drives the work: it looks up fields through small
 * line-by-line parsers, one for "KEY=value" and one for "key : value" texts. A missing field
 * travels up as an empty string or -1 and becomes "unknown" only when the lines are put together.
 */
#include "system_report.h"

#include <cctype>
#include <sstream>

namespace modul5 {

namespace {

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// The value after "key" and a colon on a line of a "key : value" text.
std::string ColonValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The whole trimmed key must match, and the first match decides even if its value is
        // empty.
        if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
    }
    return {};
}

std::string OrUnknown(const std::string& s) {
    return s.empty() ? std::string("unknown") : s;
}

} // namespace

std::string OsReleaseValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Matching from the line's start with the "=" included keeps "NAME" from finding
        // "PRETTY_NAME=".
        if (line.compare(0, key.size() + 1, key + "=") != 0) continue;
        std::string v = Trim(line.substr(key.size() + 1));
        // The size test stops a lone quote from counting as both ends.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

std::string ProcessorName(const std::string& text) {
    for (const char* key : {"model name", "Processor", "cpu model", "Hardware"}) {
        const std::string v = ColonValue(text, key);
        // A key present with an empty value also falls through to the next one.
        if (!v.empty()) return v;
    }
    return {};
}

int64_t MemInfoKb(const std::string& text, const std::string& field) {
    const std::string v = ColonValue(text, field);
    if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0]))) return -1;
    int64_t kb = 0;
    for (char c : v) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Below this bound kb * 10 + 9 still fits in int64_t.
        if (kb > (INT64_MAX - 9) / 10) return -1;
        kb = kb * 10 + (c - '0');
    }
    return kb;
}

std::vector<std::string> ReportLines(const HostFacts& f) {
    std::string system = OsReleaseValue(f.OsRelease, "PRETTY_NAME");
    if (system.empty()) system = OsReleaseValue(f.OsRelease, "NAME");
    const int64_t total = MemInfoKb(f.MemInfo, "MemTotal");
    const int64_t available = MemInfoKb(f.MemInfo, "MemAvailable");
    // Division rounds down: "16384256 kB" parses to 16384256 and prints as "16000 MB".
    auto mb = [](int64_t kb) { return kb < 0 ? std::string("unknown") : std::to_string(kb / 1024) + " MB"; };
    // With both parts empty this is a single space, which Trim removes below so that OrUnknown
    // applies.
    std::string kernel = f.KernelName + " " + f.KernelRelease;
    if (!f.KernelVersion.empty()) kernel += " " + f.KernelVersion;
    if (!f.Machine.empty()) kernel += " " + f.Machine;
    return {
        "System: " + OrUnknown(system),
        "Kernel: " + OrUnknown(Trim(kernel)),
        "Processor: " + OrUnknown(ProcessorName(f.CpuInfo)),
        "Cores: " + std::to_string(f.Cores > 0 ? f.Cores : 1),
        "Memory: " + mb(total) + " total, " + mb(available) + " available",
    };
}

} // namespace modul5
