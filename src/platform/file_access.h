#pragma once
// Reading and writing the user's files by the rules every reader and writer
// of the program follows. Nothing else in the program opens a file of the
// user's choosing with the system's own calls.
//
// Reading (InputFile, TextLines, ReadWholeFile):
// - Only a regular file is read. The type of the path is checked first: a
//   directory, a named pipe, a device, a socket, or a link to any of them, is
//   refused at once and never opened for reading, so a pipe cannot block the
//   window and a device cannot feed the reader endlessly. A link to a regular
//   file is read as that file, unless links are refused (Links::Refused:
//   then a link of any kind is refused unopened, FileFault::Link). The file then opened must be the very file
//   whose type was checked; one swapped in between is refused too.
// - Its size is known before anything is read. The caller passes the most its
//   format can hold; a larger file is refused without being read. A file
//   larger than the memory that is free is refused as "not enough memory to
//   read", and so is a read that runs out of memory on the way.
// - Text files are read a line at a time in linear time and bounded memory;
//   CR, LF and CR LF each end a line.
//
// Writing (OutputFile, WriteWholeFile): the bytes go to a temporary file in
// the target's folder that replaces the target only once all of it was
// written and flushed to the disk, so a failed save never destroys the file
// the user had. A failure says what happened (no space left on the device,
// no permission, a read-only file system, a path too long, the file-size
// limit, ...) and leaves no temporary behind.
// - A link at the target's name is replaced itself by the new file; the file
//   it names stays as it was. Folders others may write (a shared model or
//   results folder) can hold a link planted under any name the program
//   writes, naming any file of the user's. Only where a caller asks for it
//   (Links::Followed: a file of the user's own settings folder) is the file
//   a link names written in its place.
// - The temporary has a short name of its own (".kelta-" and 8 hex digits),
//   so a target whose name is at the system's length limit is written too,
//   and it is created new, never through a link. A new file gets the
//   permissions the user's umask gives; a replaced file keeps its own.
// Every file the program and its converter write goes through here; the
// test of the writers (tests/platform/writers_test.cpp) lists the few
// places that write otherwise, and why.
//
// Every fault has a text in Polish (language 0) and English (language 1).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>

class QFile;

namespace kelta::platform {

enum class FileFault {
    None,
    Missing,            // no such file or folder
    NotRegularFile,     // a directory, pipe, device, socket, or a link to one
    NoPermission,       // the system does not allow it
    TooLarge,           // larger than its format can hold
    AlreadyExists,      // a file that must be new is there already
    NotEnoughMemory,    // larger than the memory that is free, or memory ran out
    ReadFailed,         // an input/output error, or the file changed while read
    NoSpace,            // no space left on the device (or the disk quota is used up)
    ReadOnlyFileSystem, // the folder lies on a read-only file system
    PathTooLong,        // the path or one of its names is too long
    WriteFailed,        // another failure of a write
    Link,               // a link where only a file of its own is read
    Shrunk,             // the file was cut short while it was read
    NameNotUtf8,        // its name (or a folder's) is not UTF-8, which the program cannot carry
    FileSizeLimit,      // larger than the system lets the program write (ulimit -f)
};

// Whether a path may reach its file through a link. A file others may plant
// (a status file in a shared results folder) is read only as a file of its
// own: a link there could name any file of the user's. A write never goes
// through a link unless its caller says so (see OutputFile).
enum class Links { Followed, Refused };

// What the fault means, in a few words without a full stop: "no space left
// on the device" / "brak miejsca na urządzeniu".
QString FileFaultText(FileFault fault, int language);
// A whole sentence naming the file: "The file "p" cannot be read: it is not a
// regular file." / "Nie można odczytać pliku "p": ..." (and the same for
// "cannot be saved" / "Nie można zapisać pliku").
QString ReadFaultMessage(FileFault fault, const QString& path, int language);
QString WriteFaultMessage(FileFault fault, const QString& path, int language);
// The fault of a system error code (errno) met while reading or writing.
FileFault FaultOfSystemError(int code, bool writing);

constexpr int64_t AnySize = std::numeric_limits<int64_t>::max();

// A regular file open for reading.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path by the rules above; maxSize is the most its format holds.
    FileFault Open(const QString& path, int64_t maxSize = AnySize, Links links = Links::Followed);
    bool IsOpen() const { return fd_ >= 0; }
    // The size in bytes, known from the opening on.
    int64_t Size() const { return size_; }
    // Reads exactly n bytes at offset into dst; ReadFailed when the file
    // ends before them.
    FileFault ReadAt(int64_t offset, void* dst, int64_t n);
    // Reads the next bytes from where the last Read stopped (the start at
    // first): up to n, fewer only at the end; -1 on an error.
    int64_t Read(void* dst, int64_t n);
    // Reads the whole file into out; NotEnoughMemory when it does not fit.
    FileFault ReadAll(QByteArray& out);
    // The whole file mapped read-only, its bytes valid until Close. Nothing
    // is read before it is touched, and what was touched can be let go
    // again, so a reader that goes through the file in windows holds a
    // bounded memory whatever the file's size. Null for an empty file or
    // when the system cannot map it. The mapping is guarded
    // (platform/mapping_guard.h): pages past the end of a file cut short
    // meanwhile read as zeros instead of ending the program.
    const char* Map();
    // The file became shorter than it was when opened (a read of its
    // mapping met a page past its new end, or its size says so): what was
    // read of it is damaged.
    bool Shrunk() const;
    // The part [offset, offset + n) of the mapping: read ahead of the
    // reader, or let go once read (it is read again from the file when
    // touched later).
    void ReadAhead(int64_t offset, int64_t n);
    void LetGo(int64_t offset, int64_t n);
    // Gives the open file to a QFile, read-only, for a reader that goes
    // through Qt's devices; the QFile closes it. ReadFailed when Qt cannot
    // take it (this file is then closed).
    FileFault HandTo(QFile& file);
    void Close();

  private:
    void Unmap();

    int fd_ = -1;
    int64_t size_ = 0;
    int64_t position_ = 0;
    void* map_ = nullptr;
    void* guard_ = nullptr; // the mapping's slot in the guard
};

// Opens, reads whole and closes a file by the rules above.
FileFault ReadWholeFile(const QString& path, int64_t maxSize, QByteArray& out, Links links = Links::Followed);

// The lines of an open text file, one after the other.
class TextLines {
  public:
    // maxLine bounds the memory: of a longer line only its first maxLine
    // bytes are given, and Cut() says so.
    explicit TextLines(InputFile& file, int maxLine = 64 * 1024);
    // The next line without its end; false at the end of the file or after
    // a read error (Fault() then says which).
    bool Next(QByteArray& line);
    bool Cut() const { return cut_; }
    // 1-based number of the line given last.
    int64_t LineNumber() const { return number_; }
    FileFault Fault() const { return fault_; }

  private:
    bool Fill();

    InputFile& file_;
    int maxLine_;
    QByteArray buffer_;
    int64_t at_ = 0, end_ = 0;
    bool eof_ = false, cut_ = false, pendingLf_ = false;
    int64_t number_ = 0;
    FileFault fault_ = FileFault::None;
};

// A file being written; see the rules above. Destroying it before Commit
// drops what was written and leaves the target as it was.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Prepares to replace path: a link there is replaced itself, and the
    // file it names stays as it was (with Links::Followed the link is
    // followed, and the file it names replaced). A path that exists as
    // something other than a regular file or a link is refused.
    // onlyNew: the target must not exist; Commit then gives AlreadyExists
    // when it does, and the file there stays untouched.
    FileFault Open(const QString& path, bool onlyNew = false, Links links = Links::Refused);
    // Appends bytes. A failed write drops what was written (the temporary
    // is removed at once) and says why.
    FileFault Write(const void* data, int64_t n);
    FileFault Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Writes bytes at offset, for a file laid out in parts; where Write
    // appends does not move. A failure drops what was written, as above.
    FileFault WriteAt(int64_t offset, const void* data, int64_t n);
    // Sets the size of the file (a part not written reads as zeros).
    FileFault Resize(int64_t size);
    // The size of what was written; -1 when nothing is being written.
    int64_t Size() const;
    // The system's handle of the file being written, for a copy inside the
    // system (CopyFileRange); -1 when nothing is being written.
    int Handle() const { return fd_; }
    // Gives the file the permissions of the file at other, as a copy of it
    // has (a backup as private as its original).
    void KeepPermissionsOf(const QString& other);
    // Flushes to the disk and puts the file in place of the target.
    FileFault Commit();
    // Drops what was written.
    void Cancel();

  private:
    int fd_ = -1;
    QByteArray target_, temporary_;
    bool onlyNew_ = false;
};

// Writes bytes as the whole new content of path (see OutputFile).
FileFault WriteWholeFile(const QString& path, const QByteArray& bytes, bool onlyNew = false,
                         Links links = Links::Refused);

// Copies n bytes from offset from of the open file in to offset to of the
// open file out (both system file handles) inside the system, without
// passing them through the program's memory: a rewrite of a file of many
// hundred megabytes then costs about what a copy of the file costs. Neither
// file's position moves. Returns the bytes copied: all n, or fewer (down to
// 0) when the system cannot copy between these files or a read or write
// failed; the caller copies the rest its own way, which then reports the
// failure.
int64_t CopyFileRange(int in, int64_t from, int out, int64_t to, int64_t n);

} // namespace kelta::platform
