#include "base/signal_guard.h"

#include "base/file_text.h"
#include "base/messages.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

namespace modul {

namespace {

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<uintptr_t>::is_always_lock_free);

// The temporary files being written: fixed slots, each claimed by its state.
struct TemporarySlot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 names a file
    char path[4096] = {};
};
TemporarySlot temporarySlots[8];

// The guarded mappings: [begin, end), 0 when the slot is free.
struct MappingSlot {
    std::atomic<uintptr_t> begin{0}, end{0};
};
MappingSlot mappingSlots[8];
const uintptr_t pageBytes = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));

// The status a processor-time limit leaves: the file, the temporary name
// it is written under, its text and the log line.
struct LimitStatus {
    std::atomic<int> ready{0};
    char path[4096] = {}, temporary[4096] = {}, text[512] = {}, line[512] = {};
};
LimitStatus limitStatus;
std::atomic<bool> handled{false};

void RemoveTemporaries() {
    for (TemporarySlot& s : temporarySlots)
        if (s.state.load() == 2) ::unlink(s.path);
}

void WriteAll(int fd, const char* text) {
    for (size_t n = std::strlen(text); n > 0;) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0 && errno != EINTR) return;
        if (w > 0) text += w, n -= static_cast<size_t>(w);
    }
}

extern "C" void RemoveTemporariesAndEnd(int sig) {
    RemoveTemporaries();
    // Ended by the signal itself, as its sender expects.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The processor-time limit: reported like any failure, through the status
// file (created afresh and renamed, as every file the module writes).
extern "C" void ReportTimeLimitAndEnd(int) {
    RemoveTemporaries();
    if (limitStatus.ready.load() == 1) {
        WriteAll(1, limitStatus.line);
        const int fd =
            ::open(limitStatus.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        bool written = false;
        if (fd >= 0) {
            // Locked as every temporary of the module is, so that another
            // run's clean-up leaves it alone until it is renamed.
            ::flock(fd, LOCK_EX | LOCK_NB);
            WriteAll(fd, limitStatus.text);
            written = ::close(fd) == 0 && ::rename(limitStatus.temporary, limitStatus.path) == 0;
            if (!written) ::unlink(limitStatus.temporary);
        }
        if (!written) WriteAll(2, limitStatus.line);
    }
    _exit(CodeInternal);
}

// A page of a guarded mapping past its file's end: mapped anew as zeros, so
// the faulting read goes on and finds a line the reader refuses.
extern "C" void ZeroPageOfShrunkenFile(int sig, siginfo_t* info, void*) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (MappingSlot& m : mappingSlots) {
        const uintptr_t begin = m.begin.load(), end = m.end.load();
        if (begin == 0 || at < begin || at >= end) continue;
        void* page = reinterpret_cast<void*>(at & ~(pageBytes - 1));
        if (mmap(page, pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
            return;
    }
    // Not a guarded page: the signal's own end (the faulting read repeats
    // and meets it; one sent by kill is raised again).
    std::signal(sig, SIG_DFL);
    if (info->si_code <= 0) std::raise(sig);
}

void Copy(char (&to)[4096], const std::string& from) {
    const size_t n = std::min(from.size(), sizeof to - 1);
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

} // namespace

void HandleSignals() {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction a {};
        a.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&a.sa_mask);
        sigaction(sig, &a, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    sigaction(SIGPIPE, &ignore, nullptr);
    struct sigaction limit {};
    limit.sa_handler = ReportTimeLimitAndEnd;
    sigfillset(&limit.sa_mask);
    sigaction(SIGXCPU, &limit, nullptr);
    struct sigaction bus {};
    bus.sa_sigaction = ZeroPageOfShrunkenFile;
    bus.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&bus.sa_mask);
    sigaction(SIGBUS, &bus, nullptr);
    handled.store(true);
}

void HandleSignalsAgain() {
    if (handled.load()) HandleSignals();
}

void PrepareLimitStatus(const std::string& statusPath, int language) {
    if (statusPath.size() >= sizeof limitStatus.path) return;
    const std::string pl = "Przekroczono limit czasu procesora (ulimit -t): obliczenia przerwano",
                      en = "The processor time limit (ulimit -t) was reached: the computation was stopped";
    const std::string message = language == 1 ? en : language == 0 ? pl : pl + " / " + en;
    const std::string code = std::to_string(CodeInternal);
    const std::string text = code + "\r\n" + message + "\r\n";
    const std::string line = (language == 1 ? "ERROR " : "BŁĄD ") + code + ": " + message + "\n";
    limitStatus.ready.store(0);
    Copy(limitStatus.path, statusPath);
    Copy(limitStatus.temporary, TemporaryPathOf(statusPath));
    std::memcpy(limitStatus.text, text.c_str(), std::min(text.size() + 1, sizeof limitStatus.text));
    std::memcpy(limitStatus.line, line.c_str(), std::min(line.size() + 1, sizeof limitStatus.line));
    limitStatus.text[sizeof limitStatus.text - 1] = limitStatus.line[sizeof limitStatus.line - 1] = 0;
    limitStatus.ready.store(1);
}

void* ClaimTemporary(const std::string& path) {
    if (path.size() >= sizeof temporarySlots[0].path) return nullptr;
    for (TemporarySlot& s : temporarySlots) {
        int free = 0;
        if (!s.state.compare_exchange_strong(free, 1)) continue;
        std::memcpy(s.path, path.c_str(), path.size() + 1);
        s.state.store(2);
        return &s;
    }
    return nullptr;
}

void ReleaseTemporary(void*& slot) {
    if (slot) static_cast<TemporarySlot*>(slot)->state.store(0);
    slot = nullptr;
}

bool GuardMapping(const void* begin, size_t bytes, void*& slot) {
    const uintptr_t b = reinterpret_cast<uintptr_t>(begin);
    for (MappingSlot& m : mappingSlots) {
        uintptr_t free = 0;
        if (!m.begin.compare_exchange_strong(free, b)) continue;
        m.end.store(b + bytes);
        slot = &m;
        return true;
    }
    return false;
}

void UnguardMapping(void*& slot) {
    if (slot) {
        MappingSlot& m = *static_cast<MappingSlot*>(slot);
        m.end.store(0);
        m.begin.store(0);
    }
    slot = nullptr;
}

} // namespace modul
