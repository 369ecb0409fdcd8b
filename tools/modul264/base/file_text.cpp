#include "base/file_text.h"

#include "base/signal_guard.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modul {

int OpenRegularFile(const std::string& path, bool& notRegular) {
    notRegular = false;
    // A name cut short at a zero byte would name another file.
    if (path.find('\0') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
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
    UnguardMapping(guard_);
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
        // Guarded, so that a file cut short meanwhile reads as zeros past
        // its new end (a damaged line) instead of ending the process.
        if (p != MAP_FAILED && !GuardMapping(p, static_cast<size_t>(st.st_size), guard_)) {
            munmap(p, static_cast<size_t>(st.st_size));
            p = MAP_FAILED;
        }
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

namespace {

constexpr std::string_view TemporaryPrefix = ".modul264-", TemporarySuffix = ".part";

std::string Hex(uint64_t v, int digits) {
    static const char d[] = "0123456789abcdef";
    std::string s(static_cast<size_t>(digits), '0');
    for (int k = digits - 1; k >= 0; --k, v >>= 4)
        s[static_cast<size_t>(k)] = d[v & 15];
    return s;
}

uint64_t Fnv1a(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The temporaries' shared start for writing `path`: the prefix, the final
// name's tag and this host's.
std::string TemporaryStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    return std::string(TemporaryPrefix) +
           Hex(Fnv1a(path.substr(slash == std::string::npos ? 0 : slash + 1)), 8) + "-" +
           Hex(Fnv1a(host), 8) + "-";
}

uint64_t RandomBits() {
    uint64_t v = 0;
    if (getrandom(&v, sizeof v, 0) == static_cast<ssize_t>(sizeof v)) return v;
    std::random_device seed;
    return (static_cast<uint64_t>(seed()) << 32) ^ seed();
}

} // namespace

std::string TemporaryPathOf(const std::string& path) {
    return JoinPath(FolderOf(path), TemporaryStem(path) + std::to_string(static_cast<long>(getpid())) + "-" +
                                        Hex(RandomBits(), 16) + std::string(TemporarySuffix));
}

namespace {

// Takes the lock of a temporary just created; false when a clean-up holds
// it or has removed the file meanwhile.
bool HoldTemporary(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    // A clean-up that took the lock first may have removed the name before
    // it let go: the file is then no one's to write.
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_nlink > 0;
}

} // namespace

int RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path), stem = TemporaryStem(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    const int at = dirfd(dir);
    int removed = 0;
    while (const dirent* e = readdir(dir)) {
        // stem, the process number, "-", 16 hex digits, ".part"
        const std::string_view name(e->d_name);
        if (name.size() < stem.size() + 2 + 16 + TemporarySuffix.size() ||
            name.substr(0, stem.size()) != stem ||
            name.substr(name.size() - TemporarySuffix.size()) != TemporarySuffix)
            continue;
        const std::string_view middle =
            name.substr(stem.size(), name.size() - stem.size() - TemporarySuffix.size());
        const size_t dash = middle.find('-');
        if (dash == 0 || dash == std::string_view::npos || middle.size() - dash - 1 != 16 ||
            middle.find_first_not_of("0123456789") != dash ||
            middle.substr(dash + 1).find_first_not_of("0123456789abcdef") != std::string_view::npos)
            continue;
        // Stale when no writer holds its lock. The process number in the
        // name does not tell: a run in another process namespace (a
        // container, a batch system's job) has numbers this one cannot see,
        // and a number is given again once its process has ended. A lock is
        // the file's own and seen alike from every namespace of this host.
        // Only a regular file is opened (a device is not, whatever its name).
        struct stat named {};
        if (fstatat(at, e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue; // another user's, say: not ours to judge
        struct stat opened {};
        // Removed while the lock is held, so that a writer that created the
        // file a moment before and locks it now finds it gone (and writes
        // under a new name) rather than writing a file no one will find.
        if (fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(at, e->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    closedir(dir);
    return removed;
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
    if (file_) return true;
    // A name cut short at a zero byte would name another file.
    if (path_.find('\0') != std::string::npos) {
        reason = std::strerror(EINVAL);
        return false;
    }
    RemoveStaleTemporaries(path_);
    for (int attempt = 0;; ++attempt) {
        // Named for the signal handler before it exists, so that no moment
        // leaves it behind.
        if (!slot_) slot_ = ClaimTemporary(temp_);
        // Created here and now: an existing file or a link planted under
        // the name is never opened.
        const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Locked while it is written: the mark of a live temporary that
        // another run's clean-up respects (RemoveStaleTemporaries).
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 && !HoldTemporary(fd)) {
            // A clean-up met the new file before it was locked: a new name.
            ::close(fd);
            ::unlink(temp_.c_str());
            error = EEXIST;
        } else if (fd >= 0) {
            file_ = fdopen(fd, "wb");
            if (file_) break;
            reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temp_.c_str());
            ReleaseTemporary(slot_);
            return false;
        }
        ReleaseTemporary(slot_);
        if (error != EEXIST || attempt == 15) {
            reason = std::strerror(error);
            return false;
        }
        temp_ = TemporaryPathOf(path_);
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
