// The rules every reader and writer of the user's files follows: only regular
// files are read, their size is known and bounded first, text comes a line at
// a time with any line end, and a write replaces the target whole or not at
// all, saying why when it fails.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"
#include "platform/file_name_encoding.h"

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
    for (int f = int(FileFault::Missing); f <= int(FileFault::NameNotUtf8); ++f) {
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

    // Through a link the file it names is replaced and the link stays.
    const QString link = dir.filePath("link.klt");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_EQ(WriteWholeFile(link, "via link"), FileFault::None);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Get(path), "via link");

    // Where links are refused (a name in a folder others write) the link
    // itself is replaced, and the file it names stays as it was.
    const QString planted = dir.filePath("planted.klt");
    ASSERT_TRUE(QFile::link(path, planted));
    ASSERT_EQ(WriteWholeFile(planted, "in place of the link", false, Links::Refused), FileFault::None);
    EXPECT_FALSE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(Get(planted), "in place of the link");
    EXPECT_EQ(Get(path), "via link");
    ASSERT_TRUE(QFile::remove(planted));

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
