// Every file the program, the batch converter and the computation module
// read is opened by a checked reader, which refuses a pipe, a device or a
// folder under the name before opening it and knows the size before it
// reads: src/platform/file_access.h in the program and the converter, and
// base/file_text.h in the module, which links nothing of the program. A
// model's or results' folder may be shared, and a pipe planted there held
// the window in open(). This test reads the sources and names every other
// way of opening a file for reading, so that a new one cannot slip in.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace {

// The checked readers themselves.
const char* const CheckedReaders[] = {
    "src/platform/",
    "tools/modul264/base/file_text.cpp",
};

// Reads of the system's own files, whose paths no model or results folder
// gives: the first line of the call, as it stands in its file.
struct SystemRead {
    const char* File;
    const char* Line;
    const char* Why;
};
const SystemRead SystemReads[] = {
    {"tools/modul264/solvers/memory_room.cpp", "if (std::FILE* f = std::fopen(file, \"r\")) {",
     "/proc/self/status and /proc/meminfo"},
    {"tools/modul264/solvers/memory_room.cpp", "std::ifstream f(path);",
     "the process's cgroup files under /proc and /sys/fs/cgroup"},
    {"tools/modul5/main.cpp", "std::ifstream in(path, std::ios::binary);",
     "/etc/os-release, /proc/cpuinfo and /proc/meminfo"},
};

// The ways of opening a file for reading, across line breaks up to the end
// of the statement.
const char* const ReadingOpens[] = {
    R"(\.open\s*\([^;{}]*\b(ReadOnly|ReadWrite)\b)",              // a Qt device
    R"(\bQFile::(copy|readAll)\s*\()",                            // Qt's static copy
    R"(\b(std::)?(ifstream|fstream|basic_ifstream)\b(?!>))",      // a C++ stream
    R"(\b(fopen|freopen|fdopen)\s*\()",                           // a C stream
    R"((^|[^.\w])(::)?open(at)?\s*\([^;{}]*\bO_(RDONLY|RDWR)\b)", // the system's open
    R"(\bmmap\s*\()",                                             // a file mapped
    R"(\b(QImageReader|QSettings|QPdfDocument|QMovie)\b)",        // Qt's readers of a path
    R"(\b(QImage|QPixmap)::load\b)",
};

// The text with its comments blanked out, line breaks kept.
QString WithoutComments(const QString& text) {
    QString out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i], next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = String;
            else if (c == '\'')
                state = Char;
            break;
        case String:
        case Char:
            if (c == '\\')
                ++i;
            else if (c == (state == String ? '"' : '\''))
                state = Code;
            break;
        case Line:
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        }
        if (state == Line && c == '\n') state = Code;
        if ((state == Line || state == Block) && c != '\n') out[i] = ' ';
    }
    return out;
}

const std::vector<QRegularExpression>& ReadingOpenPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> out;
        for (const char* pattern : ReadingOpens)
            out.emplace_back(QString::fromLatin1(pattern));
        return out;
    }();
    return patterns;
}

// Words one of which every way above contains: a file without any of them is
// not searched further.
const char* const ReadingWords[] = {"open",      "fstream",      "QFile::", "mmap",  "QImageReader",
                                    "QSettings", "QPdfDocument", "QMovie",  "::load"};

bool MayRead(const QString& code) {
    for (const char* word : ReadingWords)
        if (code.contains(QLatin1String(word))) return true;
    return false;
}

// Whether a piece of code opens a file for reading in any of the ways above.
bool OpensForReading(const QString& code) {
    const QString text = WithoutComments(code);
    for (const QRegularExpression& open : ReadingOpenPatterns())
        if (open.match(text).hasMatch()) return true;
    return false;
}

TEST(UncheckedReads, EveryFileOfTheProgramTheConverterAndTheModuleIsReadByACheckedReader) {
    const QString root = QStringLiteral(KELTA_SOURCE_DIR "/");
    QStringList unchecked;
    int files = 0;
    for (const char* folder : {"src", "tools"}) {
        QDirIterator it(root + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            bool checked = false;
            for (const char* reader : CheckedReaders)
                checked = checked || relative.startsWith(QLatin1String(reader));
            if (checked) continue;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
            const QString original = QString::fromUtf8(f.readAll());
            ++files;
            if (!MayRead(original)) continue;
            const QString code = WithoutComments(original);
            const QStringList lines = original.split(QLatin1Char('\n'));
            for (const QRegularExpression& open : ReadingOpenPatterns()) {
                for (auto m = open.globalMatch(code); m.hasNext();) {
                    const qsizetype at = m.next().capturedStart();
                    const int line = int(code.left(at).count(QLatin1Char('\n')));
                    const QString text = lines.value(line).trimmed();
                    bool system = false;
                    for (const SystemRead& r : SystemReads)
                        system =
                            system || (relative == QLatin1String(r.File) && text == QLatin1String(r.Line));
                    // A literal path of the system's own (/proc/self/status),
                    // or a mapping of no file at all.
                    static const QRegularExpression fixed(
                        QStringLiteral(R"("/(proc|sys|etc|usr/lib)/|MAP_ANONYMOUS)"));
                    system = system || fixed.match(text).hasMatch();
                    if (!system)
                        unchecked << QStringLiteral("%1:%2: %3").arg(relative).arg(line + 1).arg(text);
                }
            }
        }
    }
    EXPECT_GT(files, 500) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(unchecked.isEmpty()) << "opened for reading outside the checked readers:\n"
                                     << unchecked.join('\n').toStdString();
}

// The scan finds what it is for: the ways of reading a planted file that the
// program once had.
TEST(UncheckedReads, TheScanFindsEachWayOfReading) {
    const char* const reads[] = {
        "QFile f(path);\nif (!f.open(QIODevice::ReadOnly)) return;",
        "QFile f(path);\nf.open(QIODevice::ReadWrite\n       | QIODevice::Unbuffered);",
        "std::ifstream in(name);",
        "std::FILE* f = std::fopen(name.c_str(), \"rb\");",
        "const int fd = ::open(path.c_str(),\n                    O_RDONLY | O_CLOEXEC);",
        "void* p = mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);",
        "QSettings settings(path, QSettings::IniFormat);",
    };
    for (const char* read : reads)
        EXPECT_TRUE(OpensForReading(QString::fromLatin1(read))) << read;
    // Writes, and the checked reader's own calls, are not reads.
    const char* const others[] = {
        "QSaveFile f(path);\nf.open(QIODevice::WriteOnly);",
        "platform::InputFile f;\nf.Open(path);",
        "// f.open(QIODevice::ReadOnly) was here",
        "const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);",
        "QTemporaryFile tmp(path);\nif (!tmp.open()) return;",
        "#include <fstream>",
    };
    for (const char* other : others)
        EXPECT_FALSE(OpensForReading(QString::fromLatin1(other))) << other;
}

} // namespace
