#include "io/file_text.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modul {

int OpenRegularFile(const std::string& path, bool& notRegular) {
    notRegular = false;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return -1;
    if (!S_ISREG(before.st_mode)) {
        notRegular = true;
        return -1;
    }
    // Without blocking, in case the name was replaced by a pipe meanwhile;
    // what was opened must still be that regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != before.st_dev ||
        st.st_ino != before.st_ino) {
        ::close(fd);
        notRegular = true;
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& out, size_t limit, bool& notRegular,
                   bool& tooLarge) {
    tooLarge = false;
    const int fd = OpenRegularFile(path, notRegular);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit) {
        tooLarge = st.st_size >= 0;
        ::close(fd);
        return false;
    }
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The file may grow while it is read: the limit still holds.
        if (out.size() > limit) {
            tooLarge = true;
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

MappedFile::~MappedFile() {
    if (map_) munmap(map_, size_);
}

void MappedFile::Release() const {
    if (map_) madvise(map_, size_, MADV_DONTNEED);
}

bool MappedFile::Open(const std::string& path) {
    const int fd = OpenRegularFile(path, notRegular_);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        // Not populated up front: the pages come as the reader reaches them,
        // so a damaged file (a large one of zeros, say) is refused at its
        // first bad line without being read whole.
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            ::close(fd);
            map_ = p;
            size_ = static_cast<size_t>(st.st_size);
            madvise(map_, size_, MADV_SEQUENTIAL);
            text_ = std::string_view(static_cast<const char*>(map_), size_);
            return true;
        }
    }
    // An empty file, or one that cannot be mapped: read from the same descriptor.
    copy_.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        copy_.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    text_ = copy_;
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string TemporaryPathOf(const std::string& path) {
    return path + ".part" + std::to_string(static_cast<long>(getpid()));
}

namespace {

// The temporary files being written, for the signal handler: fixed slots,
// each claimed by its state, so that the handler reads them without a lock
// and without memory of its own.
struct TemporarySlot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 names a file
    char path[4096] = {};
};
TemporarySlot temporarySlots[8];

TemporarySlot* ClaimTemporary(const std::string& path) {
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

extern "C" void RemoveTemporariesAndEnd(int sig) {
    for (TemporarySlot& s : temporarySlots)
        if (s.state.load() == 2) ::unlink(s.path);
    // Ended by the signal itself, as its sender expects.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void RemoveTemporaryFilesOnSignal() {
    static_assert(std::atomic<int>::is_always_lock_free);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction a {};
        a.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&a.sa_mask);
        sigaction(sig, &a, nullptr);
    }
    // Beyond the file-size limit (ulimit -f) a write fails with EFBIG and
    // is reported as a results file that cannot be written (code 9), its
    // temporary file removed, instead of the signal ending the module
    // with the file left behind.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), temp_(TemporaryPathOf(path_)) {}

AtomicFile::~AtomicFile() {
    if (file_) {
        std::fclose(static_cast<std::FILE*>(file_));
        std::remove(temp_.c_str());
    }
    ReleaseTemporary(slot_);
}

bool AtomicFile::Open(std::string& reason) {
    // Named for the signal handler before it exists, so that no moment
    // leaves it behind.
    if (!slot_) slot_ = ClaimTemporary(temp_);
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) {
        reason = std::strerror(errno);
        ReleaseTemporary(slot_);
        return false;
    }
    std::setvbuf(static_cast<std::FILE*>(file_), nullptr, _IOFBF, 1 << 20);
    return true;
}

bool AtomicFile::Write(const char* data, size_t n) {
    if (failed_ || !file_) return false;
    if (n && std::fwrite(data, 1, n, static_cast<std::FILE*>(file_)) != n) {
        failed_ = true;
        error_ = errno;
    }
    return !failed_;
}

bool AtomicFile::BeginAt(uint64_t& end) {
    if (failed_ || !file_) return false;
    std::FILE* f = static_cast<std::FILE*>(file_);
    if (std::fflush(f) != 0) {
        failed_ = true;
        error_ = errno;
        return false;
    }
    const off_t at = ftello(f);
    if (at < 0) {
        failed_ = true;
        error_ = errno;
        return false;
    }
    end = static_cast<uint64_t>(at);
    return true;
}

int AtomicFile::WriteAt(const char* data, size_t n, uint64_t offset) {
    if (!file_) return EBADF;
    const int fd = fileno(static_cast<std::FILE*>(file_));
    while (n > 0) {
        const ssize_t w = pwrite(fd, data, n, static_cast<off_t>(offset));
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (w == 0) return EIO;
        data += w;
        n -= static_cast<size_t>(w);
        offset += static_cast<uint64_t>(w);
    }
    return 0;
}

bool AtomicFile::EndAt(uint64_t end, int error) {
    if (!file_) return false;
    if (error != 0 && !failed_) {
        failed_ = true;
        error_ = error;
    }
    if (!failed_ && fseeko(static_cast<std::FILE*>(file_), static_cast<off_t>(end), SEEK_SET) != 0) {
        failed_ = true;
        error_ = errno;
    }
    return !failed_;
}

bool AtomicFile::Commit(std::string& reason) {
    if (!file_) {
        reason = "not open";
        return false;
    }
    std::FILE* f = static_cast<std::FILE*>(file_);
    file_ = nullptr;
    if (!failed_ && std::fflush(f) != 0) {
        failed_ = true;
        error_ = errno;
    }
    if (std::fclose(f) != 0 && !failed_) {
        failed_ = true;
        error_ = errno;
    }
    if (!failed_ && std::rename(temp_.c_str(), path_.c_str()) != 0) {
        failed_ = true;
        error_ = errno;
    }
    if (failed_) {
        reason = std::strerror(error_ ? error_ : EIO);
        std::remove(temp_.c_str());
        ReleaseTemporary(slot_);
        return false;
    }
    ReleaseTemporary(slot_);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason) {
    AtomicFile f(path);
    if (!f.Open(reason)) return false;
    f.Write(text);
    return f.Commit(reason);
}

} // namespace modul
