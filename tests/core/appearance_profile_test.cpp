/*
 * Checks that an appearance profile survives being turned into text and back, and that damaged or
 * unsuitable input leaves known values behind. A shared sample profile goes out through
 * ProfileLines or WriteAppearanceProfile and comes back through ParseProfileLines or
 * ReadAppearanceProfile, and the results are compared as whole profiles or line by line. The lines
 * carry no keys, so a value is known by its place alone, and several cases pin those places. The
 * remaining cases cover the helpers around the profile: font flags, colour conversion, window
 * position limits and the choice of folder. Cases that create files do so in temporary folders and
 * share no state.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>

#include "core/appearance_profile.h"
#include "core/codepage.h"

using namespace kelta;

namespace {

// Gives neighbouring slots of each array different values, so that two swapped entries show up as
// a mismatch. Polish letters, negative positions and captions ending in a blank are there to catch
// losses in encoding, sign or trimming.
AppearanceProfile Sample() {
    AppearanceProfile p;
    p.Hints = false;
    p.Look = LookSilver;
    for (int i = 0; i < ProfileColourCount; ++i)
        p.Colours[size_t(i)] = 0x010203 * (i + 1);
    // Set after the loop, which has already put a plain colour here. As 32 bits the number is
    // 0xFF00000F: a high byte of FF and the system colour's index, 15, in the low byte. It also
    // takes a negative number through the text form.
    p.Colours[12] = -16777201; // a system colour (button face)
    p.LeftPanelWidth = 211;
    p.TopPanelHeight = 97;
    for (int i = 0; i < ProfileFontCount; ++i) {
        ProfileFont& f = p.Fonts[size_t(i)];
        f.StyleFlags = i;
        f.Size = 8 + i;
        f.Colour = 0x0000FF * i;
        f.Name = QStringLiteral("Czcionka żółta %1").arg(i);
    }
    p.AnalysisKind = 4;
    for (int i = 0; i < ProfileWindowCount; ++i)
        p.Positions[size_t(i)] = {100 + i, -3 * i};
    p.WorkingFolder = QStringLiteral("/home/inżynier/modele/");
    p.RecentCaptions = {QStringLiteral("&1. /a/most.klt"), QStringLiteral("&2. /b/hala.klt"),
                        QStringLiteral("&3. "), QStringLiteral("&4. ")};
    return p;
}

// Writes the bytes unchanged as p.log in the folder and returns its path. The file is closed when
// f goes out of scope, so the caller reads complete content. The check is EXPECT because gtest's
// ASSERT macros can't be used in a function that returns a value.
QString WriteLines(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("p.log"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(AppearanceProfile, WriteThenReadGivesTheSameSettings) {
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the write has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/Kelta.log"));
    const AppearanceProfile written = Sample();
    ASSERT_TRUE(WriteAppearanceProfile(path, written));

    AppearanceProfile read;
    const ProfileReadResult r = ReadAppearanceProfile(path, read);
    EXPECT_TRUE(r.Complete());
    EXPECT_EQ(read, written);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Counting line feeds rather than lines shows that the last line is terminated too.
    EXPECT_EQ(f.readAll().count('\n'), ProfileLineCount);
}

TEST(AppearanceProfile, LayoutFollowsTheLineTable) {
    // With counting from 0, colour i is at 2 + i, the four lines of font i start at 17 + 4 * i,
    // and window i has its top at 42 + 2 * i with its left on the next line. For example, the last
    // font, i = 5, starts at 37 and has its name at 40.
    const QStringList lines = ProfileLines(Sample());
    ASSERT_EQ(lines.size(), ProfileLineCount);
    EXPECT_EQ(lines[0], "0");                 // hints
    EXPECT_EQ(lines[1], "2");                 // look
    // The first colour is 0x010203 * 1, written in decimal: 65536 + 512 + 3 = 66051.
    EXPECT_EQ(lines[2], "66051");             // colour 1
    EXPECT_EQ(lines[14], "-16777201");        // colour 13
    EXPECT_EQ(lines[15], "211");              // left panel
    EXPECT_EQ(lines[16], "97");               // top panel
    EXPECT_EQ(lines[17], "0");                // font 1 flags
    EXPECT_EQ(lines[20], "Czcionka żółta 0"); // font 1 name
    EXPECT_EQ(lines[40], "Czcionka żółta 5"); // chart font 2 name
    EXPECT_EQ(lines[41], "4");                // analysis kind
    EXPECT_EQ(lines[42], "100");              // points window top
    // Window 10 is at 42 + 2 * 10 = 62 for its top and 63 for its left, which the sample sets to
    // -3 * 10.
    EXPECT_EQ(lines[63], "-30");              // group list window left
    EXPECT_EQ(lines[64], "/home/inżynier/modele/");
    EXPECT_EQ(lines[65], "&1. /a/most.klt");
    EXPECT_EQ(lines[68], "&4. ");
}

TEST(AppearanceProfile, MissingFileLeavesTheSettings) {
    // Starts from the sample rather than the defaults, so that a read which reset the profile
    // would be noticed.
    AppearanceProfile p = Sample();
    const ProfileReadResult r = ReadAppearanceProfile(QStringLiteral("/nonexistent/Kelta.log"), p);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(p, Sample());
}

TEST(AppearanceProfile, ShortNameWritesNothing) {
    // A one-letter name counts as success although no file is made, so a true result alone does
    // not prove that a profile was stored.
    EXPECT_TRUE(WriteAppearanceProfile(QStringLiteral("x"), Sample()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

TEST(AppearanceProfile, UnwritableFolderFailsWithAReason) {
    platform::FileFault fault = platform::FileFault::None;
    // /proc takes no new folders, even from root, so the failure does not depend on who runs the
    // test.
    EXPECT_FALSE(WriteAppearanceProfile(QStringLiteral("/proc/kelta-none/Kelta.log"), Sample(), &fault));
    EXPECT_NE(fault, platform::FileFault::None);
}

TEST(AppearanceProfile, OnlyARegularFileOfAProfileSizeIsRead) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.log");
    // Nobody opens the pipe for writing, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.log");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString large = dir.filePath("large.log");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cast is needed because 40 * 2^30 does not fit in a 32-bit int.
        ASSERT_TRUE(f.resize(int64_t(40) << 30)); // sparse: no disk space taken
    }
    const struct {
        QString path;
        platform::FileFault fault;
    } cases[] = {{dir.path(), platform::FileFault::NotRegularFile},
                 {pipe, platform::FileFault::NotRegularFile},
                 {zero, platform::FileFault::NotRegularFile},
                 {large, platform::FileFault::TooLarge}};
    for (const auto& c : cases) {
        AppearanceProfile p = Sample();
        const ProfileReadResult r = ReadAppearanceProfile(c.path, p); // a pipe never blocks
        EXPECT_FALSE(r.Found) << c.path.toStdString();
        EXPECT_EQ(r.Fault, c.fault) << c.path.toStdString();
        // A refused path must leave the caller's profile untouched, just as a missing file does.
        EXPECT_EQ(p, Sample());
    }
}

// A damaged profile is read up to its first bad line; from there on the
// values stay as they were before the read.
TEST(AppearanceProfile, DamagedProfileFallsBackLineByLine) {
    struct Case {
        const char* what;
        int badLine;      // 1-based line that is broken (0: cut after it)
        int cutAfter;     // keep only this many lines (0: all)
        const char* text; // what replaces the bad line
    } cases[] = {
        {"text in a colour", 5, 0, "red"},
        {"decimal in the left panel", 16, 0, "12,5"},
        {"text in a font size", 19, 0, "big"},
        {"empty analysis kind", 42, 0, ""},
        {"overflowing position", 50, 0, "99999999999"},
        {"cut after the fonts", 42, 41, nullptr},
        {"cut in the recent entries", 68, 67, nullptr},
        {"empty file", 1, -1, nullptr},
    };
    const AppearanceProfile source = Sample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = ProfileLines(source);
        // cutAfter picks the damage: a positive number keeps that many lines, a negative one
        // leaves none, and 0 replaces the single line badLine, whose index is badLine - 1.
        if (c.cutAfter > 0)
            lines = lines.mid(0, c.cutAfter);
        else if (c.cutAfter < 0)
            lines.clear();
        else
            lines[c.badLine - 1] = QString::fromUtf8(c.text);

        AppearanceProfile p; // the defaults
        const ProfileReadResult r = ParseProfileLines(lines, p);
        EXPECT_TRUE(r.Found);
        // For a cut file the bad line is the first one lacking: 41 lines kept give 42, and an
        // empty file gives 1.
        EXPECT_EQ(r.BadLine, c.badLine);
        EXPECT_EQ(r.Truncated, c.cutAfter != 0);

        // Every line before the bad one was taken, nothing after it.
        const QStringList got = ProfileLines(p);
        // Both profiles are turned back into lines, so one loop can compare every field by its
        // place in the file.
        const QStringList defaults = ProfileLines(AppearanceProfile{});
        const QStringList full = ProfileLines(source);
        for (int i = 0; i < ProfileLineCount; ++i) {
            const QString& want = i < c.badLine - 1 ? full[i] : defaults[i];
            EXPECT_EQ(got[i], want) << "line " << i + 1;
        }
    }
}

TEST(AppearanceProfile, ReadsWindowsLineEndsAndTheOldCodePage) {
    AppearanceProfile source = Sample();
    source.WorkingFolder = QStringLiteral("C:\\Modele\\Łódź\\");
    QByteArray bytes;
    // Each line is in code page 1250 and ends in CR LF. A carriage return left on a text line, or
    // letters decoded wrongly, would make the comparison with the source fail.
    for (const QString& l : ProfileLines(source))
        bytes += cp1250::Encode(l) + "\r\n";
    QTemporaryDir dir;
    AppearanceProfile p;
    EXPECT_TRUE(ReadAppearanceProfile(WriteLines(dir, bytes), p).Complete());
    EXPECT_EQ(p, source);
}

TEST(AppearanceProfile, HintsTakeAnyNonZeroValue) {
    QStringList lines = ProfileLines(AppearanceProfile{});
    lines[0] = QStringLiteral("7");
    AppearanceProfile p;
    // Cleared first, so that true can only have come from the "7" on the line.
    p.Hints = false;
    ParseProfileLines(lines, p);
    EXPECT_TRUE(p.Hints);
}

// A folder and a recent model named with a line break or another control
// character (a model planted as "x\nvictim.klt"): neither spans lines nor
// comes back as another name; the lines after them stay where they were.
TEST(AppearanceProfile, TextLinesNeverSpanLines) {
    AppearanceProfile p = Sample();
    p.WorkingFolder = QStringLiteral("a\nb");
    p.RecentCaptions[1] = QStringLiteral("&2. /d/x\nvictim.klt");
    p.RecentCaptions[2] = QStringLiteral("&3. /d/x\rz\tq.klt");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kelta.log"));
    ASSERT_TRUE(WriteAppearanceProfile(path, p));
    AppearanceProfile back;
    EXPECT_TRUE(ReadAppearanceProfile(path, back).Complete());
    // The whole text is given up, not just the control character: "a\nb" comes back empty, not as
    // "ab". The read still counts as complete because the line itself is there.
    EXPECT_EQ(back.WorkingFolder, QString());
    EXPECT_EQ(back.RecentCaptions[0], p.RecentCaptions[0]);
    EXPECT_EQ(back.RecentCaptions[1], QString());
    EXPECT_EQ(back.RecentCaptions[2], QString());
    EXPECT_EQ(back.RecentCaptions[3], p.RecentCaptions[3]);
}

TEST(AppearanceProfile, FontFlags) {
    FontStyles s;
    s.Italic = true;
    s.StrikeOut = true;
    // 5 is 1 + 4, bold and underline. Italic and strikeout are set beforehand to show that the
    // call also clears styles whose bits are missing, rather than only adding to them.
    SetFontFlags(s, 5);
    EXPECT_TRUE(s.Bold);
    EXPECT_FALSE(s.Italic);
    EXPECT_TRUE(s.Underline);
    EXPECT_FALSE(s.StrikeOut);
    EXPECT_EQ(GetFontFlags(s), 5);
    EXPECT_EQ(GetFontFlags(FontStyles{true, true, true, true}), 15);
}

TEST(AppearanceProfile, ColoursKeepRedInTheLowByte) {
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Base, QColor(4, 5, 6));
    // Profile colours are laid out as 0xBBGGRR while qRgb puts red in the high byte, so red and
    // blue change places in both directions.
    EXPECT_EQ(ProfileColourToRgb(0x0000FF, pal), qRgb(255, 0, 0));
    EXPECT_EQ(ProfileColourToRgb(0xFF0000, pal), qRgb(0, 0, 255));
    EXPECT_EQ(RgbToPlatform(qRgb(0, 255, 255)), 0xFFFF00);
    // This value reads the same with red and blue exchanged, so only the line above would notice a
    // missing swap.
    EXPECT_EQ(RgbToPlatform(qRgb(128, 0, 128)), 0x800080);
    // System colours: button face (15) and window (5).
    EXPECT_EQ(ProfileColourToRgb(int32_t(0xFF00000Fu), pal), qRgb(1, 2, 3));
    // With FF in the high byte the low byte is an index, answered from the palette passed in: 15
    // gives its Button colour and 5 its Base colour.
    EXPECT_EQ(ProfileColourToRgb(int32_t(0xFF000005u), pal), qRgb(4, 5, 6));
}

TEST(AppearanceProfile, PositionLimits) {
    // Width and height of the screen area, then of the chart legend's area. A top past its limit
    // becomes height - 65, as 800 - 65 = 735, and a left past width - 20 becomes width - 130, as
    // 1000 - 130 = 870. The legend's top may reach the full height of 400 before it is moved, to
    // 335.
    const PositionLimits lim{1000, 800, 600, 400};
    struct Case {
        ProfileWindow w;
        WindowPosition in, out;
    } cases[] = {
        {ProfileWindow::Register, {5000, 5000}, {735, 5000}}, // top limited, left as read
        {ProfileWindow::Register, {770, 10}, {770, 10}},      // exactly height - 30 stays
        {ProfileWindow::Register, {771, 10}, {735, 10}},
        {ProfileWindow::SchemeChooser, {10, 981}, {10, 870}}, // left beyond width - 20
        {ProfileWindow::GroupList, {10, 980}, {10, 980}},
        {ProfileWindow::Options, {10, 5000}, {10, 5000}},
        {ProfileWindow::ChartLegend, {401, 581}, {335, 470}},
        {ProfileWindow::ChartLegend, {400, 580}, {400, 580}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitPosition(c.w, c.in, lim), c.out) << int(c.w) << " " << c.in.Top << "," << c.in.Left;
    }
}

TEST(AppearanceProfile, ReadFromTheConfigFolderElseTheProgramFolder) {
    QTemporaryDir program, config;
    // The config subfolder is not created here; the write further down has to make it.
    ProfileFolders folders{program.path(), config.filePath(QStringLiteral("kelta"))};
    const QString name = QString::fromLatin1(DefaultProfileName);
    EXPECT_TRUE(folders.ReadPath(name).isEmpty());

    QDir(program.path()).mkpath(QStringLiteral("data"));
    // Opening the temporary QFile creates an empty file, closed at the end of the statement.
    // ReadPath returns it all the same, so it goes by the file being there and not by its content.
    QFile(QDir(program.path()).filePath(QStringLiteral("data/Luna.log"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(folders.ReadPath(QStringLiteral("Luna.log")),
              QDir(program.path()).filePath(QStringLiteral("data/Luna.log")));

    QFile(QDir(program.path()).filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(folders.ReadPath(name), QDir(program.path()).filePath(name));

    const QString written = folders.WritePath(name);
    EXPECT_EQ(written, QDir(folders.ConfigFolder).filePath(name));
    ASSERT_TRUE(WriteAppearanceProfile(written, Sample()));
    // The copy beside the program still exists, so this shows that the config folder is looked at
    // first.
    EXPECT_EQ(folders.ReadPath(name), written);
}

TEST(AppearanceProfile, DefaultColoursAreTheDrawingColoursAtStart) {
    // These are the built-in values a field keeps when its line is not read. As red is in the low
    // byte, 0xFFFF00 is cyan, not yellow.
    const AppearanceProfile p;
    EXPECT_EQ(p.Colours[0], 0xFFFFFF);  // background white
    EXPECT_EQ(p.Colours[1], 0x0000FF);  // points red
    EXPECT_EQ(p.Colours[3], 0xFFFF00);  // surfaces cyan
    EXPECT_EQ(p.Colours[8], 0xFF0000);  // supports blue
    EXPECT_EQ(p.Colours[12], 0x808080); // panel grey
}
