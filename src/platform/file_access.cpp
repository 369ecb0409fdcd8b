/*
 * Reads and writes files through the system's own calls and turns each errno into a FileFault that
 * the message functions put into words. On the reading side a file is checked before and after it
 * is opened, then read by offset, in sequence, whole, or through a guarded mapping; TextLines cuts
 * the sequential bytes into lines. On the writing side Open creates a temporary beside the target,
 * the write methods fill it, and Commit flushes it and moves it into place. Both classes treat a
 * negative fd_ as not open, and a failed write ends in Cancel, so later calls on that object fail
 * until Open runs again.
 */
#include "platform/file_access.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_name_encoding.h"
#include "platform/mapping_guard.h"
#include "platform/memory_status.h"

namespace kelta::platform {

namespace {

// Polish, English; indexed by FileFault.
const char* const FaultTexts[][2] = {
    {"", ""},
    {"plik lub jego folder nie istnieje", "the file or its folder does not exist"},
    {"to nie jest zwykły plik (lecz folder, potok lub urządzenie)",
     "it is not a regular file (but a folder, a pipe or a device)"},
    {"brak uprawnień", "no permission"},
    {"plik jest większy, niż pozwala jego format", "the file is larger than its format allows"},
    {"plik już istnieje", "the file exists already"},
    {"za mało pamięci, aby go odczytać", "not enough memory to read it"},
    {"błąd wejścia/wyjścia", "an input/output error"},
    {"brak miejsca na urządzeniu", "no space left on the device"},
    {"system plików jest tylko do odczytu", "the file system is read-only"},
    {"ścieżka jest za długa", "the path is too long"},
    {"system odmówił zapisu", "the system refused the write"},
    {"to dowiązanie, a nie zwykły plik", "it is a link, not a regular file"},
    {"plik został skrócony w trakcie odczytu i jest uszkodzony",
     "the file was cut short while it was read, and it is damaged"},
    {"jego nazwa (lub nazwa folderu) nie jest zapisana w UTF-8, np. pochodzi z systemu o stronie kodowej "
     "Windows-1250, a program przekazuje nazwy plików tylko w UTF-8; zmień nazwę, aby go otworzyć",
     "its name (or a folder's) is not written in UTF-8, coming for instance from a system with the "
     "Windows-1250 code page, and the program carries file names in UTF-8 only; rename it to open it"},
    {"plik byłby większy, niż system pozwala zapisać temu programowi (limit rozmiaru plików, ulimit -f)",
     "the file would be larger than the system lets this program write (the file-size limit, ulimit -f)"},
};

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Must run straight after the failed call: a close or unlink in between may overwrite errno.
FileFault LastError(bool writing) {
    return FaultOfSystemError(errno, writing);
}

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. Each
// request is capped at 1 << 30 bytes, below what Linux moves in one call; 2.5 GiB thus needs at
// least three calls. On false, errno still holds the cause for LastError.
bool WriteAllBytes(int fd, const char* p, int64_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(std::min<int64_t>(n, 1 << 30)));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

// The fault's number picks the row without a range check, so FaultTexts needs one row for each
// FileFault value, in the same order. A language other than 1 gives Polish.
QString FileFaultText(FileFault fault, int language) {
    return QString::fromUtf8(FaultTexts[int(fault)][language == 1 ? 1 : 0]);
}

QString ReadFaultMessage(FileFault fault, const QString& path, int language) {
    // Lack of memory is no property of the file, so this sentence stands alone instead of ending
    // in a reason.
    if (fault == FileFault::NotEnoughMemory)
        return language == 1 ? QStringLiteral("Not enough memory to read the file \"%1\".").arg(path)
                             : QStringLiteral("Za mało pamięci, aby odczytać plik \"%1\".").arg(path);
    // Both values go into one arg call, which replaces the markers in a single pass; with two
    // chained calls a path containing "%2" would be filled in by mistake.
    return (language == 1 ? QStringLiteral("The file \"%1\" cannot be read: %2.")
                          : QStringLiteral("Nie można odczytać pliku \"%1\": %2."))
        .arg(path, FileFaultText(fault, language));
}

QString WriteFaultMessage(FileFault fault, const QString& path, int language) {
    return (language == 1 ? QStringLiteral("The file \"%1\" cannot be saved: %2.")
                          : QStringLiteral("Nie można zapisać pliku \"%1\": %2."))
        .arg(path, FileFaultText(fault, language));
}

// The writing flag matters only for codes not listed here: EIO, for instance, becomes WriteFailed
// or ReadFailed by it.
FileFault FaultOfSystemError(int code, bool writing) {
    switch (code) {
    case 0:
        return FileFault::None;
    case ENOENT:
    case ENOTDIR:
        return FileFault::Missing;
    case EACCES:
    case EPERM:
        return FileFault::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return FileFault::NoSpace;
    case EROFS:
        return FileFault::ReadOnlyFileSystem;
    case ENAMETOOLONG:
        return FileFault::PathTooLong;
    case ENOMEM:
        return FileFault::NotEnoughMemory;
    // These codes come from opening something that is no plain file, such as a directory for
    // writing (EISDIR) or a socket (ENXIO).
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return FileFault::NotRegularFile;
    case EEXIST:
        return FileFault::AlreadyExists;
    case EFBIG:
        return FileFault::FileSizeLimit;
    default:
        return writing ? FileFault::WriteFailed : FileFault::ReadFailed;
    }
}

// --- reading --------------------------------------------------------------------

InputFile::~InputFile() {
    Close();
}

// The first successful call makes the mapping and later calls return the same pointer. An empty
// file gives null because mmap refuses a length of zero.
const char* InputFile::Map() {
    if (map_) return static_cast<const char*>(map_);
    if (fd_ < 0 || size_ <= 0 || uint64_t(size_) > SIZE_MAX) return nullptr;
    void* m = ::mmap(nullptr, size_t(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (m == MAP_FAILED) return nullptr;
    // Never read unguarded: without a free slot the caller reads the file.
    if (!GuardMapping(m, size_t(size_), guard_)) {
        ::munmap(m, size_t(size_));
        return nullptr;
    }
    // Set only once the guard holds, so a non-null map_ always means a guarded mapping.
    map_ = m;
    return static_cast<const char*>(map_);
}

// Two signs count: the guard met a missing page, or the size is now below the one taken at
// opening. A file rewritten at the same or a greater length is not noticed by the size.
bool InputFile::Shrunk() const {
    if (MappingCut(guard_)) return true;
    struct stat now {};
    return fd_ >= 0 && ::fstat(fd_, &now) == 0 && now.st_size < size_;
}

// The guard goes first, because after munmap the system may give the same addresses to another
// mapping. size_ must still hold the mapped length here, so callers reset it only afterwards.
void InputFile::Unmap() {
    UnguardMapping(guard_);
    if (map_) ::munmap(map_, size_t(size_));
    map_ = nullptr;
}

namespace {

// The whole pages inside [offset, offset + n) of a mapping of size bytes
// (outward for reading ahead, inward for letting go).
bool PageRange(int64_t offset, int64_t n, int64_t size, bool inward, uintptr_t& from, uintptr_t& to) {
    const int64_t page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    // Clamping keeps both ends inside the file, and b never falls below a, so a negative n gives
    // an empty range.
    int64_t a = std::clamp<int64_t>(offset, 0, size),
            b = std::clamp<int64_t>(offset + std::max<int64_t>(n, 0), a, size);
    // With pages of 4096 and a size of 10000, offset 5000 and n 4000 give 4096 to 12288 outward.
    // Inward the start rounds up to 8192 and the end 9000 down to 8192, so no whole page is left
    // and the result is false.
    a = inward ? (a + page - 1) / page * page : a / page * page;
    // An inward range that reaches the end of the file still rounds up: the last, partly filled
    // page holds no later bytes that a reader could need. For size 10000, the range 5000 to 10000
    // gives 8192 to 12288.
    b = inward && b < size ? b / page * page : (b + page - 1) / page * page;
    if (a >= b) return false;
    from = uintptr_t(a);
    to = uintptr_t(b);
    return true;
}

} // namespace

void InputFile::ReadAhead(int64_t offset, int64_t n) {
#ifndef MADV_POPULATE_READ
// Defined for headers that lack the name; the running kernel decides whether it accepts the
// request.
#define MADV_POPULATE_READ 22
#endif
    uintptr_t a = 0, b = 0;
    if (!map_ || !PageRange(offset, n, size_, false, a, b)) return;
    // Older systems refuse the request; the reads then fault as before.
    if (::madvise(static_cast<char*>(map_) + a, b - a, MADV_POPULATE_READ) != 0)
        ::madvise(static_cast<char*>(map_) + a, b - a, MADV_WILLNEED);
}

// Rounds inward so that a page shared with a neighbouring window stays in memory. The mapping is
// never written to, so a dropped page loses nothing and is loaded from the file again when
// touched.
void InputFile::LetGo(int64_t offset, int64_t n) {
    uintptr_t a = 0, b = 0;
    if (!map_ || !PageRange(offset, n, size_, true, a, b)) return;
    ::madvise(static_cast<char*>(map_) + a, b - a, MADV_DONTNEED);
}

// The descriptor is taken out of the object before the hand-over, so neither Close nor the
// destructor can close it a second time. Pointers from Map end here.
FileFault InputFile::HandTo(QFile& file) {
    const int fd = fd_;
    Unmap();
    fd_ = -1;
    size_ = position_ = 0;
    if (fd < 0) return FileFault::ReadFailed;
    // The QFile owns the descriptor only when open succeeds; otherwise it is closed here.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return FileFault::None;
    ::close(fd);
    return FileFault::ReadFailed;
}

void InputFile::Close() {
    Unmap();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    position_ = 0;
}

// Closes what was open before, so one object can serve several files in turn; after a failure it
// is left closed.
FileFault InputFile::Open(const QString& path, int64_t maxSize, Links links) {
    Close();
    const QByteArray name = Native(path);
    if (name.isEmpty()) return FileFault::Missing;
    // The type first, through any links where they are followed: only a
    // regular file is opened.
    const bool follow = links == Links::Followed;
    struct stat before {};
    if ((follow ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before)) != 0) {
        // Kept aside because NamedOutsideUtf8 makes system calls of its own, which may change
        // errno.
        const int code = errno;
        // Not missing but out of the program's reach: a name that is not UTF-8.
        if (code == ENOENT && NamedOutsideUtf8(path)) return FileFault::NameNotUtf8;
        return FaultOfSystemError(code, false);
    }
    // Reached only where links are refused: stat reports what a link names, lstat the link itself.
    if (S_ISLNK(before.st_mode)) return FileFault::Link;
    if (!S_ISREG(before.st_mode)) return FileFault::NotRegularFile;
    if (before.st_size > maxSize) return FileFault::TooLarge;
    // Not blocking, so that even a pipe swapped in after the check cannot
    // hold the window; it is refused just below, and so is a link swapped
    // in where links are refused.
    const int fd =
        ::open(name.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    // With O_NOFOLLOW the system answers ELOOP when the last name is a link.
    if (fd < 0) return errno == ELOOP && !follow ? FileFault::Link : LastError(false);
    struct stat opened {};
    // Device and inode number together identify a file, so a difference means that the name led to
    // another file by the time of the opening.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != before.st_dev ||
        opened.st_ino != before.st_ino) {
        ::close(fd);
        return FileFault::NotRegularFile;
    }
    // Checked again because the file may have grown since the first look; size_ comes from this
    // second one.
    if (opened.st_size > maxSize) {
        ::close(fd);
        return FileFault::TooLarge;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Assigned after the last check, so an open object has passed them all.
    fd_ = fd;
    size_ = opened.st_size;
    position_ = 0;
    return FileFault::None;
}

// Works by offset and leaves position_ alone, so it can be mixed freely with Read. On a failure
// dst may already be partly filled.
FileFault InputFile::ReadAt(int64_t offset, void* dst, int64_t n) {
    if (fd_ < 0 || offset < 0 || n < 0) return FileFault::ReadFailed;
    char* p = static_cast<char*>(dst);
    while (n > 0) {
        const ssize_t r = ::pread(fd_, p, size_t(std::min<int64_t>(n, 1 << 30)), off_t(offset));
        if (r < 0) {
            if (errno == EINTR) continue;
            return LastError(false);
        }
        if (r == 0) return FileFault::ReadFailed; // the file became shorter
        p += r;
        offset += r;
        n -= r;
    }
    return FileFault::None;
}

// The position is kept in position_ and not in the descriptor. At the end of the file the result
// is 0, which TextLines::Fill takes as its end.
int64_t InputFile::Read(void* dst, int64_t n) {
    if (fd_ < 0 || n < 0) return -1;
    for (;;) {
        const ssize_t r = ::pread(fd_, dst, size_t(std::min<int64_t>(n, 1 << 30)), off_t(position_));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        position_ += r;
        return r;
    }
}

FileFault InputFile::ReadAll(QByteArray& out) {
    if (fd_ < 0) return FileFault::ReadFailed;
    const int64_t available = AvailableMemoryBytes();
    // A negative figure skips this test, and then only the allocation below can report a lack of
    // memory.
    if (available >= 0 && size_ > available) return FileFault::NotEnoughMemory;
    try {
        out.resize(qsizetype(size_));
    } catch (const std::bad_alloc&) {
        out = QByteArray();
        return FileFault::NotEnoughMemory;
    }
    const FileFault f = ReadAt(0, out.data(), size_);
    // A half-read buffer is dropped, so a caller never sees part of a file as the whole.
    if (f != FileFault::None) out = QByteArray();
    return f;
}

// The local InputFile closes the file on both paths. When opening fails, out keeps its former
// content.
FileFault ReadWholeFile(const QString& path, int64_t maxSize, QByteArray& out, Links links) {
    InputFile file;
    const FileFault f = file.Open(path, maxSize, links);
    return f != FileFault::None ? f : file.ReadAll(out);
}

// Only a reference to file is kept, so it must outlive this object and stay open. A limit below 1
// is raised to 1.
TextLines::TextLines(InputFile& file, int maxLine) : file_(file), maxLine_(std::max(1, maxLine)) {}

// Replaces the whole buffer, so it may run only when at_ has reached end_. The end of the file and
// a fault both last: later calls return false without reading.
bool TextLines::Fill() {
    if (eof_ || fault_ != FileFault::None) return false;
    constexpr int Chunk = 64 * 1024;
    if (buffer_.size() != Chunk) buffer_.resize(Chunk);
    const int64_t n = file_.Read(buffer_.data(), Chunk);
    if (n < 0) {
        fault_ = FileFault::ReadFailed;
        return false;
    }
    at_ = 0;
    end_ = n;
    eof_ = n == 0;
    return !eof_;
}

// Collects one line, over several buffers if need be. "ab", CR LF, "cd" gives "ab" and "cd", the
// last one without needing a line end; a line end that closes the file adds no empty line after
// it.
bool TextLines::Next(QByteArray& line) {
    line.clear();
    cut_ = false;
    bool any = false; // something of this line was met
    for (;;) {
        if (at_ == end_ && !Fill()) {
            if (fault_ != FileFault::None || !any) return false;
            ++number_;
            return true;
        }
        const char* data = buffer_.constData();
        if (pendingLf_) {
            // The LF of a CR LF that the previous read ended between.
            pendingLf_ = false;
            // If that LF was all the refill held, the loop fills again while any is still false,
            // so a file ending in CR LF gives no extra line.
            if (data[at_] == '\n' && ++at_ == end_) continue;
        }
        int64_t p = at_;
        while (p < end_ && data[p] != '\n' && data[p] != '\r')
            ++p;
        // With a limit of 10 and 8 bytes held, a run of 5 adds 2 and sets cut_. A full line has
        // room 0, yet the scan goes on to its end, so the next line starts in the right place. A
        // line of exactly 10 bytes is not cut.
        const int64_t room = maxLine_ - line.size();
        const int64_t take = std::min(p - at_, room);
        if (take > 0) line.append(data + at_, qsizetype(take));
        if (p - at_ > room) cut_ = true;
        any = true;
        if (p == end_) {
            at_ = end_;
            continue;
        }
        at_ = p + 1;
        if (data[p] == '\r') {
            if (at_ < end_) {
                if (data[at_] == '\n') ++at_;
            } else {
                // Whether an LF follows shows only after the next refill, so the line is given now
                // and the LF skipped later.
                pendingLf_ = true;
            }
        }
        ++number_;
        return true;
    }
}

// --- writing --------------------------------------------------------------------

OutputFile::~OutputFile() {
    Cancel();
}

// Can be called at any time and repeatedly: an empty temporary_ means that there is nothing to
// remove.
void OutputFile::Cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

FileFault OutputFile::Open(const QString& path, bool onlyNew, Links links) {
    Cancel();
    onlyNew_ = onlyNew;
    target_ = Native(path);
    if (target_.isEmpty()) return FileFault::Missing;
    const bool follow = links == Links::Followed;
    struct stat st {};
    const bool exists = (follow ? ::stat(target_.constData(), &st) : ::lstat(target_.constData(), &st)) == 0;
    // Must be caught here: the temporary's short name can open without trouble, and the error
    // would then appear only at the final rename. Other failures are left to the opening of the
    // temporary.
    if (!exists && errno == ENAMETOOLONG) return FileFault::PathTooLong;
    // A link under the name is replaced itself (the rename below replaces
    // the name, never what it names), and the file it names stays as it was.
    const bool link = exists && S_ISLNK(st.st_mode);
    // Where links are followed, stat has already looked through them, so link is false and st
    // describes the file that will be replaced.
    if (exists && !link && !S_ISREG(st.st_mode)) return FileFault::NotRegularFile;
    // An early answer that saves writing for nothing; Commit tests again, since the target may
    // appear meanwhile.
    if (exists && onlyNew) return FileFault::AlreadyExists;
    if (exists && follow) {
        // Written where a link points, so the link stays.
        if (char* real = ::realpath(target_.constData(), nullptr)) {
            target_ = QByteArray(real);
            std::free(real);
        }
    }
    // The temporary must share the target's folder because rename cannot cross file systems.
    // "/a/b.txt" gives "/a/", and a bare name gives an empty folder, meaning the current one.
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target_.left(slash + 1) : QByteArray();
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + ".kelta-" + QByteArray::number(random() % 0xFFFFFFFFu, 16) + ".tmp";
        // O_EXCL makes the opening fail if the name exists in any form, a link included; another
        // random name is then tried, up to 100 times.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return LastError(true);
        }
        fd_ = fd;
        temporary_ = name;
        // A replaced file keeps its permissions, as a copy of it would.
        if (exists && !link) ::fchmod(fd_, st.st_mode & 07777);
        return FileFault::None;
    }
    return FileFault::WriteFailed;
}

FileFault OutputFile::Write(const void* data, int64_t n) {
    if (fd_ < 0) return FileFault::WriteFailed;
    if (!WriteAllBytes(fd_, static_cast<const char*>(data), n)) {
        // Read before Cancel, whose close and unlink may change errno.
        const FileFault f = LastError(true);
        Cancel();
        return f;
    }
    return FileFault::None;
}

FileFault OutputFile::WriteAt(int64_t offset, const void* data, int64_t n) {
    if (fd_ < 0 || offset < 0 || n < 0) return FileFault::WriteFailed;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd_, p, size_t(std::min<int64_t>(n, 1 << 30)), off_t(offset));
        if (w < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno and would repeat without end, so it counts as a failed
        // write.
        if (w <= 0) {
            const FileFault f = w < 0 ? LastError(true) : FileFault::WriteFailed;
            Cancel();
            return f;
        }
        p += w;
        offset += w;
        n -= w;
    }
    return FileFault::None;
}

// Leaves the place where Write appends unmoved, even when the file is made shorter or longer.
FileFault OutputFile::Resize(int64_t size) {
    if (fd_ < 0 || size < 0) return FileFault::WriteFailed;
    if (::ftruncate(fd_, off_t(size)) != 0) {
        const FileFault f = LastError(true);
        Cancel();
        return f;
    }
    return FileFault::None;
}

int64_t OutputFile::Size() const {
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
}

// Call it between Open and Commit; it overrides the permissions Open set. If other cannot be
// examined, the permissions stay as they are, without a report.
void OutputFile::KeepPermissionsOf(const QString& other) {
    struct stat st {};
    if (fd_ >= 0 && ::stat(Native(other).constData(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
}

// The order matters: the data is flushed and the file closed before the target's name changes, so
// a fault up to then leaves the old file in place.
FileFault OutputFile::Commit() {
    if (fd_ < 0) return FileFault::WriteFailed;
    FileFault f = FileFault::None;
    // EINVAL means that this kind of file cannot be flushed, which is not a failure of the write.
    if (::fsync(fd_) != 0 && errno != EINVAL) f = LastError(true);
    // Some file systems report a failed write only at close. The first fault is kept, as it is
    // nearest the cause.
    if (::close(fd_) != 0 && f == FileFault::None) f = LastError(true);
    fd_ = -1;
    if (f == FileFault::None) {
        // link gives the finished file a second name and fails if that name is taken, whereas
        // rename would replace it. On success temporary_ stays set, so the Cancel below removes
        // just the extra name.
        if (onlyNew_) {
            // A link fails when the target appeared meanwhile: never overwritten.
            if (::link(temporary_.constData(), target_.constData()) != 0) {
                // Saved before lstat, which may overwrite errno.
                const int code = errno;
                // A file system without links: look, then rename.
                if (code == EPERM || code == EOPNOTSUPP || code == EXDEV || code == EMLINK) {
                    struct stat st {};
                    if (::lstat(target_.constData(), &st) == 0)
                        f = FileFault::AlreadyExists;
                    else if (::rename(temporary_.constData(), target_.constData()) != 0)
                        f = LastError(true);
                    else
                        temporary_.clear();
                } else {
                    f = FaultOfSystemError(code, true);
                }
            }
        } else if (::rename(temporary_.constData(), target_.constData()) != 0) {
            f = LastError(true);
        } else {
            temporary_.clear();
        }
    }
    // Removes the temporary after a failure; after a rename temporary_ is empty and nothing is
    // deleted.
    Cancel();
    return f;
}

// Each step runs only if the one before succeeded, and the destructor drops whatever was not
// committed. Empty bytes give an empty file.
FileFault WriteWholeFile(const QString& path, const QByteArray& bytes, bool onlyNew, Links links) {
    OutputFile out;
    FileFault f = out.Open(path, onlyNew, links);
    if (f == FileFault::None) f = out.Write(bytes);
    if (f == FileFault::None) f = out.Commit();
    return f;
}

int64_t CopyFileRange(int in, int64_t from, int out, int64_t to, int64_t n) {
    int64_t done = 0;
    while (done < n) {
        // Passing offsets by pointer keeps both files' own positions still. The call advances
        // these copies, so they are worked out anew from done each time round.
        loff_t a = from + done, b = to + done;
        const ssize_t got =
            ::copy_file_range(in, &a, out, &b, size_t(std::min<int64_t>(n - done, 1 << 30)), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // not supported here, an error, or the end of the file
        done += got;
    }
    return done;
}

} // namespace kelta::platform
