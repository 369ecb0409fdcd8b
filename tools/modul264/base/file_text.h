#pragma once
// Whole-file reads and writes of the module. Every file the module writes
// goes to a temporary name in the same folder first and is renamed when it is
// complete, so a reader never sees half a file.

#include <cstdint>
#include <string>
#include <string_view>

namespace modul {

// Opens a file for reading only when it is a regular file (a link to one is
// followed): a folder, a pipe, a device or a socket is refused before it is
// opened, so that nothing blocks in open() or reads without end. Returns the
// descriptor, or -1 with `notRegular` telling a refused kind from a failure
// (errno holds the reason then).
int OpenRegularFile(const std::string& path, bool& notRegular);

// Reads a regular file whole when it holds at most `limit` bytes; false
// otherwise (`notRegular` and `tooLarge` say why when they apply).
bool ReadWholeFile(const std::string& path, std::string& out, size_t limit, bool& notRegular, bool& tooLarge);

// A whole file mapped read-only into memory: the text is read straight from
// the system's file cache, without a copy and without fresh memory for it.
// Falls back to reading the file into memory where it cannot be mapped.
// A file shortened while it is mapped reads as zero bytes past its new end
// (with the module's signal handlers installed).
class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    // False when the file cannot be opened or is not a regular file
    // (NotRegular() then tells).
    bool Open(const std::string& path);
    bool NotRegular() const { return notRegular_; }
    std::string_view Text() const { return text_; }
    // Gives back the pages read so far (they are read again when needed):
    // a process reading its share of a large file keeps only that share.
    void Release() const;

  private:
    void* map_ = nullptr;
    void* guard_ = nullptr;
    size_t size_ = 0;
    std::string copy_;
    std::string_view text_;
    bool notRegular_ = false;
};
// True when both paths name one existing file (the same file reached through
// other spellings, links or hard links included).
bool SameFile(const std::string& a, const std::string& b);

// The folder of a path ("." when it names none), without a trailing slash.
std::string FolderOf(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

// A fresh temporary name to write `path` under, in the same folder:
// ".modul264-" + 8 hex digits of the final name, "-" + 8 of the host, "-" +
// the process number, "-" + 16 random hex digits, ".part". Short, so that a
// final name at the system's length limit still has one; unpredictable, so
// that nobody can plant a link under it beforehand; and telling whose it
// is (the program that started the module removes only its child's).
std::string TemporaryPathOf(const std::string& path);

// Removes the temporary files that runs on this host left while writing
// `path` (a run killed outright cannot remove its own): those no writer
// holds. A temporary is locked (flock) from its creation until it is
// renamed or removed, so the lock, which every process namespace of the
// host sees alike, tells a live one; the process number in its name does
// not. Only regular files are opened and removed. Gives how many were
// removed.
int RemoveStaleTemporaries(const std::string& path);

// Writes a file through a temporary name and a rename. The temporary file
// is created afresh (never an existing file, never through a link) and
// locked while it is written (see RemoveStaleTemporaries), and the
// rename replaces the final name itself, a link there included, never what a
// link points to. On failure returns false with the reason (errno text) and
// leaves no temporary file behind.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    bool Open(std::string& reason);
    // The name the file is written under until Commit (chosen at
    // construction, so that it can be told before the file exists).
    const std::string& TemporaryPath() const { return temp_; }
    bool Write(const char* data, size_t n);
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }
    // Writes at given places from several threads at once: BeginAt flushes
    // what was written so far and gives the file's end; WriteAt writes one
    // range (ranges must not overlap) and returns 0 or the error number;
    // EndAt records a failure of any of them and carries on at `end`.
    bool BeginAt(uint64_t& end);
    int WriteAt(const char* data, size_t n, uint64_t offset);
    bool EndAt(uint64_t end, int error);
    // Flushes, closes and renames over the final name.
    bool Commit(std::string& reason);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string temp_;
    void* file_ = nullptr; // FILE*
    void* slot_ = nullptr; // where the signal handler finds the temporary name
    bool failed_ = false;
    int error_ = 0;
};

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& reason);

} // namespace modul
