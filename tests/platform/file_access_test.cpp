// The rules every reader and writer of the user's files follows: only regular
// files are read, their size is known and bounded first, text comes a line at
// a time with any line end, and a write replaces the target whole or not at
// all, saying why when it fails.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"
#include "platform/file_name_encoding.h"
#include "platform/write_signals.h"

using namespace kelta::platform;

namespace {

struct FileAccess : ::testing::Test {
    QTemporaryDir dir;
    QString Put(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    static QByteArray Get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static mode_t Mode(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Every name in the folder, the writer's hidden temporaries included.
    QStringList Names() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    QStringList Lines(const QByteArray& text, int maxLine = 64 * 1024, QList<bool>* cuts = nullptr) {
        InputFile file;
        EXPECT_EQ(file.Open(Put("lines.txt", text)), FileFault::None);
        TextLines lines(file, maxLine);
        QStringList out;
        QByteArray line;
        while (lines.Next(line)) {
            out << QString::fromLatin1(line);
            if (cuts) *cuts << lines.Cut();
            EXPECT_EQ(lines.LineNumber(), out.size());
        }
        EXPECT_EQ(lines.Fault(), FileFault::None);
        return out;
    }
};

} // namespace

TEST_F(FileAccess, OnlyRegularFilesAreOpenedAndTheirSizeIsBoundedFirst) {
    const QString regular = Put("model.klt", QByteArray("0123456789"));
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString toZero = dir.filePath("zero.klt");
    ASSERT_TRUE(QFile::link("/dev/zero", toZero));
    const QString toFolder = dir.filePath("folder.klt");
    ASSERT_TRUE(QFile::link(dir.path(), toFolder));
    const QString toRegular = dir.filePath("link.klt");
    ASSERT_TRUE(QFile::link(regular, toRegular));
    const QString dangling = dir.filePath("dangling.klt");
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dangling));
    // 40 GB of nothing: only its size may ever be looked at.
    const QString sparse = dir.filePath("sparse.klt");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(40) << 30));
    }

    // The fault with links followed, and where they are refused (a file
    // others may plant is read only as a file of its own).
    const struct {
        const char* name;
        QString path;
        int64_t maxSize;
        FileFault fault, withoutLinks;
    } cases[] = {
        {"regular", regular, 10, FileFault::None, FileFault::None},
        {"link to a regular file", toRegular, AnySize, FileFault::None, FileFault::Link},
        {"folder", dir.path(), AnySize, FileFault::NotRegularFile, FileFault::NotRegularFile},
        {"named pipe", fifo, AnySize, FileFault::NotRegularFile, FileFault::NotRegularFile},
        {"link to /dev/zero", toZero, AnySize, FileFault::NotRegularFile, FileFault::Link},
        {"link to a folder", toFolder, AnySize, FileFault::NotRegularFile, FileFault::Link},
        {"missing", dir.filePath("none.klt"), AnySize, FileFault::Missing, FileFault::Missing},
        {"dangling link", dangling, AnySize, FileFault::Missing, FileFault::Link},
        {"larger than its format", regular, 9, FileFault::TooLarge, FileFault::TooLarge},
        {"sparse", sparse, int64_t(1) << 30, FileFault::TooLarge, FileFault::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFile f;
        EXPECT_EQ(f.Open(c.path, c.maxSize), c.fault);
        EXPECT_EQ(f.IsOpen(), c.fault == FileFault::None);
        EXPECT_EQ(f.Open(c.path, c.maxSize, Links::Refused), c.withoutLinks);
        EXPECT_EQ(f.IsOpen(), c.withoutLinks == FileFault::None);
    }

    // More than the free memory is refused as such before anything is read.
    QByteArray out("kept");
    EXPECT_EQ(ReadWholeFile(sparse, AnySize, out), FileFault::NotEnoughMemory);
    EXPECT_TRUE(out.isEmpty() || out == "kept");

    InputFile f;
    ASSERT_EQ(f.Open(toRegular), FileFault::None);
    EXPECT_EQ(f.Size(), 10);
    char part[4] = {};
    EXPECT_EQ(f.ReadAt(6, part, 4), FileFault::None);
    EXPECT_EQ(QByteArray(part, 4), "6789");
    EXPECT_EQ(f.ReadAt(7, part, 4), FileFault::ReadFailed); // past the end
    ASSERT_EQ(f.ReadAll(out), FileFault::None);
    EXPECT_EQ(out, "0123456789");
}

// A model made on a system with the Windows-1250 code page, "most\xB3.klt"
// ("mostł.klt"), in a folder of such a name too: Qt gives the program its
// path (from the command line, a desktop's dialog) with U+FFFD in place of
// the byte, which names no file. Told apart from a file that is missing,
// so the user learns why it cannot be opened; Qt's listings leave such
// names out, and the folder's are found.
TEST_F(FileAccess, NamesThatAreNotUtf8AreToldApartFromMissingFiles) {
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray model = folder + "/most\xB3.klt", sub = folder + "/projekt\xB9";
    auto put = [](const QByteArray& raw) {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << raw.constData();
        ASSERT_EQ(::write(fd, "klt", 3), 3);
        ::close(fd);
    };
    put(model);
    ASSERT_EQ(::mkdir(sub.constData(), 0700), 0);
    put(sub + "/rama.klt");
    Put("\xEF\xBF\xBD.klt", "utf8"); // U+FFFD itself is a name like any
    const QString qtModel = QFile::decodeName(model);
    ASSERT_TRUE(qtModel.contains(QChar::ReplacementCharacter));
    const struct {
        const char* name;
        QString path;
        FileFault fault;
    } cases[] = {
        {"the file's own name", qtModel, FileFault::NameNotUtf8},
        {"its folder's name", QFile::decodeName(sub + "/rama.klt"), FileFault::NameNotUtf8},
        {"a missing file in that folder", QFile::decodeName(sub + "/brak.klt"), FileFault::NameNotUtf8},
        {"a missing name with U+FFFD", dir.filePath(QString::fromUtf8("brak\uFFFD.klt")), FileFault::Missing},
        {"a name of U+FFFD that exists", dir.filePath(QString::fromUtf8("\uFFFD.klt")), FileFault::None},
        {"missing", dir.filePath("brak.klt"), FileFault::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFile f;
        EXPECT_EQ(f.Open(c.path), c.fault);
    }
    EXPECT_EQ(
        ReadFaultMessage(FileFault::NameNotUtf8, qtModel, 1),
        QStringLiteral("The file \"%1\" cannot be read: its name (or a folder's) is not written in UTF-8, "
                       "coming for instance from a system with the Windows-1250 code page, and the "
                       "program carries file names in UTF-8 only; rename it to open it.")
            .arg(qtModel));
    EXPECT_EQ(NamesOutsideUtf8(dir.path()), (std::vector<QByteArray>{"most\xB3.klt", "projekt\xB9"}));
    EXPECT_TRUE(NamesOutsideUtf8(QFile::decodeName(sub)).empty()); // a folder Qt cannot name
    // Qt cannot remove what it cannot name.
    ::unlink(model.constData());
    ::unlink((sub + "/rama.klt").constData());
    ::rmdir(sub.constData());
}

TEST_F(FileAccess, FaultsHaveTextsInBothLanguages) {
    for (int f = int(FileFault::Missing); f <= int(FileFault::FileSizeLimit); ++f) {
        SCOPED_TRACE(f);
        const QString pl = FileFaultText(FileFault(f), 0), en = FileFaultText(FileFault(f), 1);
        EXPECT_FALSE(pl.isEmpty());
        EXPECT_FALSE(en.isEmpty());
        EXPECT_NE(pl, en);
    }
    EXPECT_EQ(WriteFaultMessage(FileFault::NoSpace, "/m.klt", 1),
              "The file \"/m.klt\" cannot be saved: no space left on the device.");
    EXPECT_EQ(WriteFaultMessage(FileFault::NoSpace, "/m.klt", 0),
              "Nie można zapisać pliku \"/m.klt\": brak miejsca na urządzeniu.");
    EXPECT_EQ(ReadFaultMessage(FileFault::NotEnoughMemory, "/m.klt", 1),
              "Not enough memory to read the file \"/m.klt\".");
    EXPECT_EQ(
        ReadFaultMessage(FileFault::NotRegularFile, "/p", 0),
        "Nie można odczytać pliku \"/p\": to nie jest zwykły plik (lecz folder, potok lub urządzenie).");

    const struct {
        int code;
        FileFault fault;
    } errors[] = {
        {ENOSPC, FileFault::NoSpace},           {EDQUOT, FileFault::NoSpace},
        {EACCES, FileFault::NoPermission},      {EPERM, FileFault::NoPermission},
        {EROFS, FileFault::ReadOnlyFileSystem}, {ENAMETOOLONG, FileFault::PathTooLong},
        {ENOENT, FileFault::Missing},           {EIO, FileFault::WriteFailed},
        {EFBIG, FileFault::FileSizeLimit},
    };
    for (const auto& e : errors)
        EXPECT_EQ(FaultOfSystemError(e.code, true), e.fault) << e.code;
    EXPECT_EQ(FaultOfSystemError(EIO, false), FileFault::ReadFailed);
}

TEST_F(FileAccess, TextLinesEndAtCrLfOrCrLf) {
    const struct {
        const char* name;
        QByteArray text;
        QStringList lines;
    } cases[] = {
        {"empty", "", {}},
        {"LF", "a 1\nb 2\n", {"a 1", "b 2"}},
        {"CR", "a 1\rb 2\r", {"a 1", "b 2"}},
        {"CR LF", "a 1\r\nb 2\r\n", {"a 1", "b 2"}},
        {"mixed, no end after the last", "a\r\rb\n\nc\r\nd", {"a", "", "b", "", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text), c.lines);
    }
    // A CR LF that the reading splits between two of its pieces is one end.
    QByteArray split(64 * 1024 - 1, 'x');
    split += "\r\nnext";
    const QStringList lines = Lines(split);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "next");
}

TEST_F(FileAccess, LongLinesAreCutNotHeld) {
    QByteArray text = "12 34 " + QByteArray(3 * 1024 * 1024, 'z') + "\nshort\n";
    QList<bool> cuts;
    const QStringList lines = Lines(text, 100, &cuts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 100);
    EXPECT_TRUE(lines[0].startsWith("12 34 zz"));
    EXPECT_EQ(cuts, QList<bool>({true, false}));
    EXPECT_EQ(lines[1], "short");
}

TEST_F(FileAccess, WritesReplaceTheTargetWholeAndSayWhyTheyFail) {
    const QString path = Put("m.klt", QByteArray("old"));
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    ASSERT_EQ(WriteWholeFile(path, "new contents"), FileFault::None);
    EXPECT_EQ(Get(path), "new contents");
    EXPECT_EQ(QFile::permissions(path), ownerOnly);

    // Where the caller follows links (the user's own settings folder) the
    // file a link names is replaced and the link stays.
    const QString link = dir.filePath("link.klt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_EQ(WriteWholeFile(link, "via link", false, Links::Followed), FileFault::None);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Get(path), "via link");

    // Otherwise (a name in a folder others may write) the link itself is
    // replaced, and the file it names stays as it was; a link to nothing
    // too, which creates nothing where it points.
    const QString planted = dir.filePath("planted.klt"), dangling = dir.filePath("dangling.klt");
    ASSERT_TRUE(QFile::link(path, planted));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere.klt"), dangling));
    for (const QString& name : {planted, dangling}) {
        ASSERT_EQ(WriteWholeFile(name, "in place of the link"), FileFault::None);
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(Get(name), "in place of the link");
        ASSERT_TRUE(QFile::remove(name));
    }
    EXPECT_EQ(Get(path), "via link");
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere.klt")));
    // Only new: a link there, even to nothing, is something there.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere.klt"), dangling));
    EXPECT_EQ(WriteWholeFile(dangling, "x", true), FileFault::AlreadyExists);
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere.klt")));
    ASSERT_TRUE(QFile::remove(dangling));

    // Dropped before the commit: the target stays and no temporary is left.
    {
        OutputFile out;
        ASSERT_EQ(out.Open(path), FileFault::None);
        ASSERT_EQ(out.Write(QByteArray("half")), FileFault::None);
    }
    EXPECT_EQ(Get(path), "via link");

    // Only new: an existing file is never touched.
    EXPECT_EQ(WriteWholeFile(path, "x", true), FileFault::AlreadyExists);
    EXPECT_EQ(Get(path), "via link");
    EXPECT_EQ(WriteWholeFile(dir.filePath("m.bak"), "copy", true), FileFault::None);
    EXPECT_EQ(Get(dir.filePath("m.bak")), "copy");

    EXPECT_EQ(WriteWholeFile(dir.filePath("no/folder/m.klt"), "x"), FileFault::Missing);
    EXPECT_EQ(WriteWholeFile(dir.path(), "x"), FileFault::NotRegularFile);
    EXPECT_EQ(WriteWholeFile(dir.filePath(QString(300, 'n')), "x"), FileFault::PathTooLong);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"link.klt", "m.bak", "m.klt"}));
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_EQ(WriteWholeFile(dir.filePath("n.klt"), "x"), FileFault::NoPermission);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The temporary a write goes through was made with mode 0600 by other
// writers, so results written that way could not be shared as models are. A
// new file gets what the user's umask gives, a replaced file keeps its own
// permissions, a file that takes a link's place is new, and a backup takes
// its original's.
TEST_F(FileAccess, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirPermissions) {
    const QString own = Put("own.klt", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0640), 0);
    const QString original = Put("model.klt", "model");
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0600), 0);
    const mode_t before = ::umask(0);
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        const QString fresh = dir.filePath("fresh.BIT"), planted = dir.filePath("planted.BIT");
        ASSERT_EQ(WriteWholeFile(fresh, "new"), FileFault::None);
        EXPECT_EQ(Mode(fresh), 0666 & ~mask);
        ASSERT_EQ(WriteWholeFile(own, "replaced"), FileFault::None);
        EXPECT_EQ(Mode(own), 0640u);
        ASSERT_TRUE(QFile::link(own, planted));
        ASSERT_EQ(WriteWholeFile(planted, "in the link's place"), FileFault::None);
        EXPECT_EQ(Mode(planted), 0666 & ~mask);
        const QString bak = dir.filePath("model.bak");
        OutputFile copy;
        ASSERT_EQ(copy.Open(bak, true), FileFault::None);
        copy.KeepPermissionsOf(original);
        ASSERT_EQ(copy.Write(QByteArray("model")), FileFault::None);
        ASSERT_EQ(copy.Commit(), FileFault::None);
        EXPECT_EQ(Mode(bak), 0600u);
        for (const QString& p : {fresh, planted, bak})
            ASSERT_TRUE(QFile::remove(p));
    }
    ::umask(before);
    EXPECT_EQ(Get(own), "replaced");
}

// A file laid out in parts (the binary results): written at offsets into a
// file of a size set first, under a target name at the system's length
// limit, whose temporary name must fit too (".XXXXXX" appended to a name of
// 249 bytes or more passed 255).
TEST_F(FileAccess, AFileLaidOutInPartsUnderANameAtTheLengthLimit) {
    for (int length : {250, 255}) {
        SCOPED_TRACE(length);
        const QString path = dir.filePath(QString(length - 4, 'w') + ".BIT");
        OutputFile out;
        ASSERT_EQ(out.Open(path), FileFault::None);
        ASSERT_EQ(out.Resize(10), FileFault::None);
        ASSERT_EQ(out.WriteAt(6, "xyz", 3), FileFault::None);
        ASSERT_EQ(out.WriteAt(0, "ab", 2), FileFault::None);
        EXPECT_EQ(out.Size(), 10);
        EXPECT_GE(out.Handle(), 0);
        ASSERT_EQ(out.Commit(), FileFault::None);
        EXPECT_EQ(Get(path), QByteArray("ab\0\0\0\0xyz\0", 10));
        EXPECT_EQ(Names(), QStringList({QFileInfo(path).fileName()}));
        ASSERT_TRUE(QFile::remove(path));
    }
}

// Under a file-size limit (ulimit -f) a write past it sent SIGXFSZ, which
// ended the program with the user's unsaved model and left the temporary.
// With the program's start-up setting the write fails instead: the fault
// names the limit in both languages, the old file stays whole and no
// temporary is left. A write into a pipe nobody reads fails alike (EPIPE)
// instead of ending the program by SIGPIPE. The programs it starts begin
// with the system's defaults for both (a shell's pipeline relies on them).
TEST_F(FileAccess, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    CatchFailedWriteSignals();
    for (int sig : {SIGXFSZ, SIGPIPE}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(sig, nullptr, &now), 0);
        ASSERT_NE(now.sa_handler, SIG_DFL) << sig;
        ASSERT_NE(now.sa_handler, SIG_IGN) << sig;
    }
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("grep SigIgn /proc/self/status")});
    ASSERT_TRUE(child.waitForFinished(10000));
    const qulonglong ignored =
        child.readAllStandardOutput().split('\t').value(1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & ((1ull << (SIGXFSZ - 1)) | (1ull << (SIGPIPE - 1))), 0u);
    const QString path = Put("m.klt", "the model as it was");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileFault whole = WriteWholeFile(path, QByteArray(5000, 'm'));
    OutputFile parts;
    FileFault laidOut = parts.Open(dir.filePath("m.BIT"));
    if (laidOut == FileFault::None) laidOut = parts.WriteAt(4000, "end", 3);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(whole, FileFault::FileSizeLimit);
    EXPECT_EQ(laidOut, FileFault::FileSizeLimit);
    EXPECT_EQ(Get(path), "the model as it was");
    EXPECT_EQ(Names(), QStringList({"m.klt"}));
    EXPECT_EQ(WriteFaultMessage(FileFault::FileSizeLimit, "/m.klt", 1),
              "The file \"/m.klt\" cannot be saved: the file would be larger than the system lets this "
              "program write (the file-size limit, ulimit -f).");
    EXPECT_TRUE(WriteFaultMessage(FileFault::FileSizeLimit, "/m.klt", 0)
                    .startsWith(QString::fromUtf8("Nie można zapisać pliku \"/m.klt\": plik byłby większy")));

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

// A range copied inside the system lands byte for byte at its offset, leaves
// both files' positions where they were, and a copy the system cannot make
// copies nothing (the caller then copies the rest itself).
TEST_F(FileAccess, RangeCopiedInsideTheSystem) {
    QByteArray source(3 << 20, '\0');
    for (qsizetype i = 0; i < source.size(); ++i)
        source[i] = char((i * 7 + i / 4099) & 0xFF);
    QFile in(Put("in.bin", source)), out(Put("out.bin", QByteArray(100, 'x')));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    ASSERT_TRUE(in.seek(11));
    ASSERT_TRUE(out.seek(13));
    const int64_t n = (2 << 20) + 12345;
    EXPECT_EQ(CopyFileRange(in.handle(), 1001, out.handle(), 50, n), n);
    EXPECT_EQ(lseek(in.handle(), 0, SEEK_CUR), 11);
    EXPECT_EQ(lseek(out.handle(), 0, SEEK_CUR), 13);
    out.close();
    const QByteArray got = Get(dir.filePath("out.bin"));
    ASSERT_EQ(got.size(), 50 + n);
    EXPECT_EQ(got.left(50), QByteArray(50, 'x'));
    EXPECT_TRUE(got.mid(50) == source.mid(1001, n));
    // Past the source's end only what is there is copied; a closed handle
    // copies nothing.
    QFile again(dir.filePath("out.bin"));
    ASSERT_TRUE(again.open(QIODevice::ReadWrite));
    EXPECT_EQ(CopyFileRange(in.handle(), source.size() - 10, again.handle(), 0, 100), 10);
    EXPECT_EQ(CopyFileRange(-1, 0, again.handle(), 0, 100), 0);
}
