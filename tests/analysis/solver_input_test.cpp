/*
 * Builds small models in memory through the test fixture, runs EksportToKelta on them and checks
 * the text file it writes, the messages it gives and the model it leaves behind. Frame supplies
 * the full model that the refusal tests spoil in one place at a time, while the narrower tests
 * build just the nodes and elements their rule needs. File lines are found by counting: two lines,
 * the nodes, the materials, 22 further lines, the group names, the elements and then the load
 * schemes. A change of that layout therefore moves the line sums throughout. Snapshots taken
 * before and after an export show whether it changed the model.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <random>
#include <utility>

#include "analysis/solver_input.h"
#include "analysis/text_fields.h"
#include "analysis_fixture.h"
#include "core/codepage.h"
#include "core/numbers.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Two columns and a beam of BEAM-3D bars: one material, one section, a hinge
// (fiY) at the beam's right end, supports at both feet, a reaction at the
// left foot, two named load schemes, the second with a time function of
// three rows and multiplier 2.
void Frame(AnalysisModel& m) {
    // The points and lines are the drawn geometry; the nodes and elements further down are the
    // mesh over it. Both must keep the same coordinates, as the hinge names a point and the bars
    // name nodes.
    const int p1 = m.Point(0, 0, 0), p2 = m.Point(0, 0, 3), p3 = m.Point(4, 0, 3), p4 = m.Point(4, 0, 0);
    m.Line(p1, p2);
    m.Line(p2, p3, {0, 1});
    m.Line(p4, p3);
    m.Group(1, QStringLiteral("Rygiel"));
    // The order of the entries fixes their register numbers, which other tests use as plain
    // numbers: the material is 1, the section 2, the hinge 3, the support 4, the reaction 5, F1 6
    // and Fun1 10. A new entry belongs after Fun1, or those tests would spoil the wrong one.
    m.Entry(1, 1, "Stal", {"205000000", "0,3", "78,5", "7,85", "0,000012", "auto", "stal S235", "", "", ""});
    m.Entry(2, 2, "IPE200", {"0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    // The first cell is the number of the point the hinge lies on, here p3 at (4, 0, 3). The six
    // answers are the directions X, Y, Z, fiX, fiY and fiZ, and the last cell gives the axes.
    const int hinge = m.Entry(2, 3, "P1", {"3", "No", "No", "No", "No", "Yes", "No", "global"});
    const int support = m.Entry(4, 1, "S1", {"Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    const int reaction = m.Entry(4, 2, "R1", {"0,0", "0,0", "-1,0", "No"});
    m.Entry(3, 1, "F1", {"1", "10", "x"});
    m.Entry(3, 1, "F2", {"2", "-5,5", "z"});
    m.Entry(3, 9, QString::fromUtf8("Ciężar własny"), {"1", QString::fromUtf8("Stałe")});
    m.Entry(3, 9, "Wiatr lewy", {"2", "Wiatr"});
    QFile fun(m.dir.filePath("fun.txt"));
    EXPECT_TRUE(fun.open(QIODevice::WriteOnly));
    fun.write("0.0 0.0\n0.5 1.0\n1.0 0.5\n");
    // The file must be closed before the export reads it, since the rows may still sit in the
    // buffer until then.
    fun.close();
    // The third cell is the number of rows to read and must not exceed what the file holds: with 4
    // instead of 3 the export refuses at row 4.
    m.Entry(3, 10, "Fun1", {"2", fun.fileName(), "3", "2,0"});
    m.Schemes(2);

    m.Node(0, 0, 0, {support, reaction});
    m.Node(0, 0, 3);
    m.Node(4, 0, 3);
    m.Node(4, 0, 0, {support});
    // Node 5 lies off all three bars and serves as the third, orientation node of each.
    m.Node(2, -1, 1.5f);
    // The arguments are node, scheme, direction counted from 0 and value, so this is 10 along x in
    // scheme 1 as in entry F1, and the next is -5,5 along z in scheme 2 as in F2.
    m.Load(2, 1, 0, 10.0f);
    m.Load(3, 2, 2, -5.5f);
    const int nodes[3][3] = {{1, 2, 5}, {2, 3, 5}, {4, 3, 5}};
    for (int k = 0; k < 3; ++k) {
        const int e = m.Element(Beam, {nodes[k][0], nodes[k][1], nodes[k][2]});
        MeshRecord& r = m.s.Mesh(e);
        // The section goes into the second byte by its register number. The low byte, set by
        // Element, counts the material from 0: byte 1 stands for entry 2, which is why a refusal
        // case can name the section with it.
        r.MaterialWord |= 2 << 8; // section entry 2
        r.BlockWord = (5 + k) << 8;
        // The same figures as in the IPE200 entry, its cells 1, 4, 5 and 6, so the two must be
        // changed together.
        r.SpringStiffness = {0.00285f, 6.98e-8f, 1.943e-5f, 1.42e-6f, 0, 0};
    }
    m.s.Mesh(2).ElementGroups.Include(1);
    // Register sets count entries from 0, so hinge entry 3 is member 2. Group sets take the group
    // number as it is, as in the line above.
    m.s.Mesh(2).ElementRegisters.Include(hinge - 1);
}

// Copies of the values, not references into the store, so a later export cannot alter a snapshot
// already taken. Two snapshots are equal when all these fields are.
struct Snapshot {
    std::vector<std::tuple<int32_t, int32_t, std::array<int32_t, 8>, TPoint3D, SetofByte, SetofByte>> mesh;
    int nn, ne, groups, count;
    std::vector<QString> names;
    std::vector<std::array<QString, RegisterCells>> cells;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const ModelStore& s) {
    Snapshot snap{{}, s.Counters.NN, s.Counters.NE, s.Counters.GroupCount, s.Register.Count, {}, {}};
    // Node i and element i share one mesh record, so the loop runs to the larger of the two
    // counts. For Frame, with 5 nodes and 3 elements, it takes five records.
    for (int i = 1; i <= std::max(s.Counters.NN, s.Counters.NE); ++i) {
        const MeshRecord& r = s.Mesh(i);
        snap.mesh.emplace_back(r.Type, r.MaterialWord, r.Nodes, r.Coordinates, r.NodeRegisters, r.ElementGroups);
    }
    // Group names start at 0 and register entries at 1. Both tables are read to their end and not
    // just to the count in use, so a value written past the count shows too.
    for (int g = 0; g < 256; ++g)
        snap.names.push_back(s.Register.GroupName(g));
    for (int n = 1; n <= 256; ++n)
        snap.cells.push_back(s.Register.Entry(n).Cells);
    return snap;
}

} // namespace

// The export's own field writers must give the same characters as the number module, for numbers
// that fit their field and for those that do not.
TEST(SolverInput, FieldsWriteWhatTheNumberModuleWrites) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(5103);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12);
    // Values at the edges of formatting: signed zeros, non-finite numbers and carries. 9.99999951
    // stays 9.9999995 with seven decimals but becomes 10.000000 with six, one digit longer before
    // the point.
    std::vector<double> values{0.0, -0.0, 1.0, -1.0, 0.5, 2.5e-7, 1e10, 123456789.123, 0.000012, 9.99999951,
                               99999.999995, -3003.0, std::nan(""), INFINITY, -INFINITY};
    // Magnitudes run from far below the last decimal up to about 1e13. Such a large number needs
    // 13 digits, a point and 5 decimals, more than the 14 places of its field, so overflowing
    // fields are compared as well.
    for (int k = 0; k < 2000; ++k)
        values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    for (double v : values) {
        for (auto [w, d] : {std::pair(14, 5), std::pair(14, 7), std::pair(12, 6)}) {
            std::string out;
            fields::Fixed(out, v, w, d);
            // Fixed is still called for NaN and the infinities, but its text is compared for
            // finite values alone; Sci below is compared for all of them.
            if (std::isfinite(v)) {
                EXPECT_EQ(QString::fromStdString(out), num::RealWD(v, w, d)) << v;
            }
        }
        std::string sci;
        fields::Sci(sci, v, 14);
        EXPECT_EQ(QString::fromStdString(sci), num::RealW(v, 14)) << v;
    }
    // Width 5 is exactly filled by -1024 and exceeded by 123456 and by the smallest 32-bit number.
    for (int64_t v : {0LL, 7LL, -1024LL, 123456LL, -2147483648LL}) {
        std::string out;
        fields::Int(out, v, 5);
        EXPECT_EQ(QString::fromStdString(out), num::IntW(v, 5));
    }
}

// Compares the whole file with one kept in the source tree. Any intended change of the format or
// of Frame needs that file brought up to date, and the test of time-function rows reads it too.
TEST(SolverInput, FrameGivesTheHandCheckedFile) {
    AnalysisModel m;
    Frame(m);
    const SolverInputResult r = EksportToKelta(m.s, m.nb);
    ASSERT_TRUE(r.Ok) << m.monitor.lines.join('\n').toStdString();
    QFile golden(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/frame.ZIV"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList expected = cp1250::Decode(golden.readAll()).split(QStringLiteral("\r\n"));
    const QStringList actual = cp1250::Decode(m.Ziv()).split(QStringLiteral("\r\n"));
    // Lines are compared before the sizes, and only as far as both files go, so a missing or added
    // line is reported by the first place where the texts part.
    for (qsizetype k = 0; k < std::min(expected.size(), actual.size()); ++k)
        EXPECT_EQ(actual[k], expected[k]) << "line " << k + 1;
    EXPECT_EQ(actual.size(), expected.size());
    // One node and one element more than the 5 and 3 that Frame makes: the export adds to the
    // file, while the model keeps its own counts.
    EXPECT_EQ(r.Nodes, 6);
    EXPECT_EQ(r.Elements, 4);
    EXPECT_EQ(m.monitor.lines,
              (QStringList{"Zapisano w formacie KELTa w zbiorze " + m.ZivPath(), QString::fromUtf8("Liczba węzłów             6"),
                           QString::fromUtf8("Liczba elementów          4"),
                           QString::fromUtf8("Liczba schematów obciążeń 2"), "=>"}));
    EXPECT_EQ(m.editor.status.back(), "Eksport OK");
}

TEST(SolverInput, ExportChangesNothingAndWritesTheSameFileTwice) {
    AnalysisModel m;
    Frame(m);
    const Snapshot before = Take(m.s);
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
    const QByteArray first = m.Ziv();
    EXPECT_TRUE(Take(m.s) == before);
    // The second run starts from whatever the first left in the model and writes over its file, so
    // leftovers of the first would show as a difference between the two.
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
    EXPECT_EQ(m.Ziv(), first);
    EXPECT_TRUE(Take(m.s) == before);
}

// A refusal must be complete: no trace in the model, the earlier file intact, the reason named and
// the closing warning shown. A new reason to refuse needs one more row in the table.
TEST(SolverInput, EveryRefusalLeavesModelAndPreviousFileAsTheyWere) {
    struct Case {
        const char* name;
        // Runs on a freshly built Frame after one good export. It may damage the model, its files
        // or the settings, or queue an answer to a question.
        std::function<void(AnalysisModel&, SolverInputSettings&)> spoil;
        const char* expected; // a message or monitor line that names the reason
    };
    const Case cases[] = {
        {"element without material", [](AnalysisModel& m, SolverInputSettings&) { m.s.Mesh(3).MaterialWord = -1; },
         "Nie podano materiału dla elementu nr 3"},
        {"material byte naming a section",
         [](AnalysisModel& m, SolverInputSettings&) { m.s.Mesh(1).MaterialWord = (m.s.Mesh(1).MaterialWord & ~0xFF) | 1; },
         "Nie podano materiału dla elementu nr 1"},
        {"reserved scheme number", [](AnalysisModel& m, SolverInputSettings&) { m.Entry(3, 8, "m1", {"2", "1,0", "trans"}); },
         "Numer schematu obciążeń już został zarezerwowany -> 2"},
        {"No to an undefined scheme",
         [](AnalysisModel& m, SolverInputSettings&) {
             // The third scheme has neither loads nor a name, so the export asks whether to go on,
             // and the queued answer is No.
             m.Schemes(3);
             m.messages.answers = {mrNo};
         },
         "Nie zdefiniowano schematu obciążeń -> 3. Czy kontynuować?"},
        {"No to the block question",
         [](AnalysisModel& m, SolverInputSettings& set) {
             // The block is given to group 1, which just bar 2 belongs to, so the other bars fit
             // no block and the question comes up.
             m.s.Options.Blocks = QStringList{"1 :Rygiel"};
             set.AskYesNoAll = [&m](const QString& text) {
                 m.messages.texts << text;
                 return mrNo;
             };
         },
         "Rozwiązywacz blokowy - błąd przydziału grup. Czy kontynuowac?"},
        {"hinge naming no group", [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(3).Cells[1] = "Brak"; },
         "Nieprawidłowa nazwa grupy !!!"},
        {"missing time-function file",
         [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(10).Cells[2] = m.dir.filePath("brak.txt"); },
         "Brak zbioru z funkcją czasu !!!"},
        {"short time-function file", [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(10).Cells[3] = "4"; },
         "wiersz 4: oczekiwano dwóch liczb"},
        {"negative row count", [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(10).Cells[3] = "-2"; },
         "oczekiwano dwóch liczb"},
        // A damaged time-function file with a line of megabytes: read only up
        // to a bound, and a value cut at the bound is never taken.
        {"time-function line of digits cut at the bound",
         [](AnalysisModel& m, SolverInputSettings&) {
             // Four megabytes of zeros stand between the point and the final 1. Cut at a bound,
             // the text would still read as a valid 0, so the row has to be refused for its length
             // and not for its form. The file object closes as the lambda ends, before the export
             // opens the file.
             QFile f(m.dir.filePath("fun.txt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("0.0 0.0\n0.5 0." + QByteArray(4 << 20, '0') + "1\n1.0 0.5\n");
         },
         "wiersz 2: oczekiwano dwóch liczb"},
        {"time-function line without a separator",
         [](AnalysisModel& m, SolverInputSettings&) {
             QFile f(m.dir.filePath("fun.txt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8 << 20, 'x'));
         },
         "wiersz 1: oczekiwano dwóch liczb"},
        {"cell that is no number", [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(6).Cells[1] = "x"; },
         "Wpis 6 (F1): komórka 1 nie jest liczbą"},
        {"reaction offset that is no number",
         [](AnalysisModel& m, SolverInputSettings&) { m.s.Register.Entry(5).Cells[3] = "-1,0m"; },
         "Wpis 5 (R1): komórka 3 nie jest liczbą"},
        {"explosion with V = 0",
         [](AnalysisModel& m, SolverInputSettings&) {
             // Frame ends at entry 10, so this one is 11, and the "0,0" is its cell 3, the numbers
             // the expected message names.
             m.Entry(3, 12, "Expl1", {"1", "methane", "0,0", "101,3", "1,2", "1,0", "1,0", "2,65", "1,0", "0,0"});
         },
         "Wpis 11 (Expl1): wartość w komórce 3 poza zakresem"},
        {"folder that cannot be written",
         [](AnalysisModel& m, SolverInputSettings& set) { set.Path = m.dir.filePath("brak/Rama.ZIV"); },
         "Nie można utworzyć zbioru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisModel m;
        Frame(m);
        // A good export first, so that there is an earlier file the refused one could damage.
        ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
        const QByteArray previous = m.Ziv();
        SolverInputSettings settings;
        c.spoil(m, settings);
        m.monitor.lines.clear();
        m.messages.texts.clear();
        // Taken after the spoiling, so the comparison shows what the refused export did and not
        // what the case did. The message lists are cleared above for the same reason: the first
        // export has filled them.
        const Snapshot before = Take(m.s);
        const SolverInputResult r = EksportToKelta(m.s, m.nb, settings);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(Take(m.s) == before);
        EXPECT_EQ(m.Ziv(), previous);
        // Some reasons come as a question or message box and others as a monitor line, so both are
        // searched together.
        const QString all = (m.messages.texts + m.monitor.lines).join('\n');
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.expected))) << all.toStdString();
        EXPECT_TRUE(m.monitor.lines.contains(QString::fromUtf8("Eksport - OSTRZEŻENIE !")));
        EXPECT_EQ(m.monitor.lines.back(), "=>");
        EXPECT_TRUE(m.monitor.visible);
        EXPECT_EQ(m.editor.status.back(), QString::fromUtf8("Eksport - OSTRZEŻENIE !"));
    }
}

// Rows as a plain reader of two numbers takes them: blank lines between
// rows are passed over, and text after the value (however long) is not read.
TEST(SolverInput, TimeFunctionRowsSkipBlankLinesAndTrailingText) {
    AnalysisModel m;
    Frame(m);
    QFile f(m.dir.filePath("fun.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The same three rows as Frame writes, but with mixed line ends, an empty line, a line of
    // blanks, a semicolon and a tab as separators, and a megabyte of text after the second value.
    // The result must therefore equal the same expected file byte for byte.
    f.write("0.0 0.0\r\n\r\n  \t\n0.5;1.0 " + QByteArray(1 << 20, 'c') + "\n1.0\t0.5\n");
    f.close();
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok) << m.monitor.lines.join('\n').toStdString();
    QFile golden(QStringLiteral(KELTA_SOURCE_DIR "/tests/analysis/golden/frame.ZIV"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.Ziv(), golden.readAll());
}

// A time function named relatively lies beside the model: it is found in
// the working folder, in whichever form the folder was given, while the
// program's current folder is elsewhere.
TEST(SolverInput, RelativeTimeFunctionIsFoundBesideTheModel) {
    QTemporaryDir elsewhere;
    const QString current = QDir::currentPath();
    // With the current folder moved away, a bare "fun.txt" looked up there would not be found, so
    // success proves that the working folder was used.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const bool trailing : {false, true}) {
        SCOPED_TRACE(trailing);
        AnalysisModel m;
        Frame(m);
        m.s.Register.Entry(10).Cells[2] = QStringLiteral("fun.txt");
        // Assigned directly, because SetWorkingFolder adds the closing slash and the form without
        // one would never be tried.
        m.s.WorkingFolder = m.dir.path() + (trailing ? QStringLiteral("/") : QString());
        EXPECT_TRUE(EksportToKelta(m.s, m.nb).Ok) << m.monitor.lines.join('\n').toStdString();
        m.s.SetWorkingFolder(m.dir.path());
        EXPECT_EQ(m.s.WorkingFolder, m.dir.path() + QLatin1Char('/'));
    }
    // The current folder belongs to the whole process, so later tests need it back, and the
    // temporary folder should not be current when it is deleted. The loop uses EXPECT and not
    // ASSERT, so a failed export still reaches this line.
    QDir::setCurrent(current);
}

// "No" to an undefined load scheme sets "Gen. MES" up when the export runs
// on its own; the compute command leaves the button to its own failure road.
TEST(SolverInput, NoToAnUndefinedSchemeReleasesGenMesOnlyWhenAsked) {
    for (bool standalone : {true, false}) {
        for (int32_t answer : {int32_t(mrNo), int32_t(mrYes)}) {
            AnalysisModel m;
            Frame(m);
            m.Schemes(3);
            m.messages.answers = {answer};
            int released = 0;
            SolverInputSettings settings;
            // For the compute command the callback stays empty, and the export has to manage
            // without it. Of the four combinations, just No in a standalone export calls it, once.
            if (standalone) settings.ReleaseMeshButton = [&] { ++released; };
            EXPECT_EQ(EksportToKelta(m.s, m.nb, settings).Ok, answer == mrYes);
            EXPECT_EQ(released, standalone && answer == mrNo ? 1 : 0);
        }
    }
}

TEST(SolverInput, ManyElementsWithoutMaterialAreCountedAfterTheFirstHundred) {
    AnalysisModel m;
    m.Material();
    m.Schemes(0);
    const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0);
    // Material 0 means none. 130 such elements give 100 messages of their own and one line for the
    // other 30; the two elements added below must not raise that number.
    for (int k = 0; k < 130; ++k)
        m.Element(Spring, {a, b}, 0);
    m.Element(Contact, {a}, 0); // contacts and "----" points need no material
    m.Element(9, {a}, 0);
    EXPECT_FALSE(EksportToKelta(m.s, m.nb).Ok);
    // A hundred elements, the line for the remainder, then the warning and the "=>" that close a
    // refused export.
    EXPECT_EQ(m.monitor.lines.count(), 100 + 1 + 2);
    EXPECT_EQ(m.monitor.lines[99], QString::fromUtf8("Nie podano materiału dla elementu nr 100"));
    EXPECT_EQ(m.monitor.lines[100], "... i 30 kolejnych");
    // The remainder takes the form its count asks for.
    for (const auto& [elements, text] : {std::pair{101, "... i 1 kolejny"}, {103, "... i 3 kolejne"}}) {
        // Polish has three plural forms here: 1 kolejny, 3 kolejne and 30 kolejnych.
        AnalysisModel few;
        few.Material();
        few.Schemes(0);
        const int p = few.Node(0, 0, 0), q = few.Node(1, 0, 0);
        for (int k = 0; k < elements; ++k)
            few.Element(Spring, {p, q}, 0);
        EXPECT_FALSE(EksportToKelta(few.s, few.nb).Ok);
        // Stops before the line below would index past the end of the list.
        ASSERT_GT(few.monitor.lines.count(), 100);
        EXPECT_EQ(few.monitor.lines[100], text);
    }
}

namespace {

// One bar of the type between two nodes with an orientation node.
QStringList OneBar(int type, bool model3D) {
    AnalysisModel m;
    m.s.Units.Model3D = model3D;
    m.Material();
    m.Schemes(0);
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    m.Node(0, 1, 0);
    m.Element(type, {1, 2, 3});
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(EksportToKelta(m.s, m.nb).Ok);
    return m.ZivLines();
}

// The six freedom codes of a node fill 36 characters from column 6; the padding between them is
// reduced to single blanks.
QString Codes(const QString& nodeLine) {
    return nodeLine.mid(6, 36).simplified();
}

} // namespace

TEST(SolverInput, FixedFreedomsFollowTheElementsAndTheModelsDimension) {
    struct Case {
        int type;
        bool model3D;
        const char* end;         // both bar ends
        const char* orientation; // the orientation node
    };
    const Case cases[] = {
        {Beam, true, "0 0 0 0 0 0", "1 1 1 1 1 1"},
        {Truss, true, "0 0 0 1 1 1", "1 1 1 1 1 1"},
        {Beam, false, "0 0 1 1 1 0", "1 1 1 1 1 1"},
    };
    for (const Case& c : cases) {
        const QStringList lines = OneBar(c.type, c.model3D);
        // Code 1 fixes a freedom, in the order X, Y, Z, fiX, fiY, fiZ. A truss has no stiffness
        // against rotation, so its last three are fixed. In a plane model X, Y and fiZ stay free.
        // The orientation node carries nothing and is fixed throughout. The node lines start at
        // index 2.
        EXPECT_EQ(Codes(lines[2]), c.end) << c.type;
        EXPECT_EQ(Codes(lines[3]), c.end) << c.type;
        EXPECT_EQ(Codes(lines[4]), c.orientation) << c.type;
    }
}

TEST(SolverInput, MaterialContinuationCountsMaterialsUpToTheNamedOne) {
    AnalysisModel m;
    m.Material("A");
    m.Entry(2, 2, "Przekroj");
    m.Material("B");
    m.Material("C");
    // Cell 10 names the material in which this one continues. The file gives it as a count over
    // the materials alone: A is 1, B is 2 and C is 3, the section in register entry 2 being passed
    // over.
    m.s.Register.Entry(1).Cells[10] = "C";
    m.s.Register.Entry(3).Cells[10] = "Brak";
    m.Schemes(0);
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    m.Element(Spring, {1, 2}, 4); // material C, ordinal 3
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
    const QStringList lines = m.ZivLines();
    EXPECT_TRUE(lines[4].endsWith("             3")); // A continues in C, the third material
    EXPECT_TRUE(lines[5].endsWith("             3")); // a missing name: all materials
    EXPECT_TRUE(lines[6].endsWith("             0"));
    // Four lines up to the end of the nodes, three materials and 22 more lines; there are no
    // groups, so the first element follows at once.
    const QString element = lines[4 + 3 + 22];
    EXPECT_EQ(element.mid(28, 10).toInt() & 0xFF, 3);
}

// Each corner takes six bits, one per direction, so the bit is 6 (corner - 1) + direction, counted
// from 0. fiY at corner 2 gives bit 6 + 4 = 10, that is 1024. The first number holds corners 1 to
// 4 and the second starts again at corner 5, where X is 1. Local axes make the mask negative.
TEST(SolverInput, HingeMasksByCornerAndAxes) {
    struct Case {
        const char* name;
        int type;
        int corner; // the corner node the hinge's point lies on (1-based)
        const char* directions;
        const char* axes;
        int32_t first, second;
    };
    const Case cases[] = {
        {"fiY at corner 2", Beam, 2, "No No No No Yes No", "global", 1024, 0},
        {"fiY at corner 2, local", Beam, 2, "No No No No Yes No", "local", -1024, 0},
        {"X at corner 5 of a brick", Brick, 5, "Yes No No No No No", "global", 0, 1},
        {"Z and fiX at corner 1", Beam, 1, "No No Yes Yes No No", "global", 4 + 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisModel m;
        m.Material();
        m.Schemes(0);
        const QStringList dirs = QString(c.directions).split(' ');
        const int corners = c.type == Brick ? 8 : 2;
        for (int k = 0; k < corners; ++k)
            m.Node(float(k % 2), float(k / 2 % 2), float(k / 4));
        // The orientation node of the beam, numbered corners + 1. The brick does not use it, but
        // with it the line sum below holds for both types.
        m.Node(0, 5, 0);
        // The same formula as for the nodes, so the point falls on the chosen corner: corner 5
        // gives (0, 0, 1). The export has to find the corner from this position.
        const int p = m.Point(float((c.corner - 1) % 2), float((c.corner - 1) / 2 % 2), float((c.corner - 1) / 4));
        const int hinge =
            m.Entry(2, 3, "P", {QString::number(p), dirs[0], dirs[1], dirs[2], dirs[3], dirs[4], dirs[5], c.axes});
        const int e = c.type == Brick ? m.Element(Brick, {1, 2, 3, 4, 5, 6, 7, 8}) : m.Element(Beam, {1, 2, corners + 1});
        m.s.Mesh(e).ElementRegisters.Include(hinge - 1);
        ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok) << m.monitor.lines.join('\n').toStdString();
        // Skips two lines, the corners and the extra node, one material and 22 more lines. The
        // group string is the last word of the element line, so the two masks are the third and
        // second from the end.
        const QStringList line = m.ZivLines()[2 + corners + 1 + 1 + 22].split(' ', Qt::SkipEmptyParts);
        EXPECT_EQ(line[line.size() - 3].toInt(), c.first);
        EXPECT_EQ(line[line.size() - 2].toInt(), c.second);
    }
}

TEST(SolverInput, GroupStringsAndBlankGroupNames) {
    AnalysisModel m;
    m.Material();
    m.Schemes(0);
    m.Group(1, "A");
    m.Group(2, " x");
    m.Group(3, "");
    m.Node(0, 0, 0);
    m.Node(1, 0, 0);
    const int e = m.Element(Spring, {1, 2});
    // Groups count from 0 in the string: members 0 and 3 set its first and fourth characters, and
    // the whole keeps 256 characters.
    m.s.Mesh(e).ElementGroups = SetofByte{0, 3};
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
    const QStringList lines = m.ZivLines();
    // A name that is empty or begins with a blank is written as "##", while the model's own names
    // stay as they were.
    EXPECT_EQ(lines.mid(2 + 2 + 1 + 22, 3), (QStringList{"A", "##", "##"}));
    const QString groups = lines[2 + 2 + 1 + 22 + 3].right(256);
    EXPECT_EQ(groups, "#--#" + QString(252, '-'));
    EXPECT_EQ(m.s.Register.GroupName(2), " x"); // the model keeps its names
    EXPECT_EQ(m.s.Register.GroupName(3), "");
}

namespace {

// A spring between two nodes, one material, and the scheme lines of the file.
struct Schemed : AnalysisModel {
    // Leaves the schemes undefined for the test to fill in. One material and no groups are what
    // the line sum in SchemeLines starts from.
    explicit Schemed(int schemes) {
        Material();
        Schemes(schemes);
        Node(0, 0, 0);
        Node(1, 0, 0);
        Element(Spring, {1, 2});
    }
    // The scheme line of each scheme: number, rows, code, then the rest.
    QStringList SchemeLines() const {
        const QStringList lines = ZivLines();
        const QStringList counts = lines[1].split(' ', Qt::SkipEmptyParts);
        const int nn = counts[0].toInt(), ne = counts[2].toInt(), groups = counts[8].toInt();
        QStringList out;
        // For the two nodes, one element and no groups made here: 2 + 2 + 1 + 22 + 0 + 1 = 28, the
        // first scheme's line. The 1 is the single material, so a second one would shift the sum.
        int at = 2 + nn + 1 + 22 + groups + ne;
        for (int sc = 1; sc <= s.Counters.NLS; ++sc) {
            out << lines[at];
            // Steps over the scheme's own line, one line per node and as many rows as columns 4 to
            // 8 state. With two nodes and no rows that is three lines.
            at += 1 + nn + lines[at].mid(4, 5).trimmed().toInt();
        }
        return out;
    }
};

} // namespace

TEST(SolverInput, SchemeCodesOfMovingLoadsMassesAndUndefinedSchemes) {
    {
        // A moving load over three schemes, then a mass scheme.
        Schemed m(4);
        m.Entry(3, 1, "F", {"1", "1,0", "x"});
        // The load starts in scheme 1 and moves over three schemes. Schemes 2 and 3 thereby count
        // as defined, so no question is asked, and they take the code 4 and the name of scheme 1.
        m.Entry(3, 11, "Move", {"1", "3", "1,0", "0,0", "0,0"});
        m.Entry(3, 8, "M", {"4", "1,0", "trans"});
        m.Entry(3, 9, "Jazda", {"1", "Zmienne"});
        m.Entry(3, 9, "Masy", {"4", "Inne"});
        ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok) << m.messages.texts.join('\n').toStdString();
        EXPECT_TRUE(m.messages.texts.isEmpty());
        EXPECT_EQ(m.SchemeLines(), (QStringList{"  1     0   0   4 Jazda", "  2     0   0   4 Jazda",
                                                "  3     0   0   4 Jazda", "  4     0   1   0 Masy"}));
    }
    // A scheme with only a name: asked in statics (Yes writes code 0), not
    // in the eigenproblem.
    for (int kind : {0, EigenproblemKind}) {
        Schemed m(1);
        m.Entry(3, 9, "Pusty", {"1", "Inne"});
        SolverInputSettings settings;
        settings.AnalysisKind = kind;
        ASSERT_TRUE(EksportToKelta(m.s, m.nb, settings).Ok);
        EXPECT_EQ(m.messages.texts.size(), kind == 0 ? 1 : 0);
        EXPECT_EQ(m.SchemeLines(), QStringList{"  1     0   0   0 Pusty"});
    }
}

// Names from the register (a model planted with a line break in a group's
// or a load scheme's name) only describe: a control character in one goes
// as a blank, so it can neither end its line of the input nor give the
// module lines of its own; the model keeps its names.
TEST(SolverInput, NamesWithLineBreaksKeepToTheirLines) {
    Schemed m(1);
    m.Group(1, "A\nB");
    m.Group(2, "\r\n0 0 0");
    m.Entry(3, 1, "F", {"1", "1,0", "x"});
    // The planted text looks like the line of a second scheme. Its line break becomes two blanks
    // and the escape character one, so it stays behind the name on the line of scheme 1.
    m.Entry(3, 9, "S\r\n  2     0   0   0\x1b", {"1", "Stałe"});
    ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok) << m.messages.texts.join('\n').toStdString();
    const QStringList lines = m.ZivLines();
    // Once its control characters are blanks, the second name begins with a blank and so falls
    // under the rule for blank names, "##".
    EXPECT_EQ(lines.mid(2 + 2 + 1 + 22, 2), (QStringList{"A B", "##"}));
    EXPECT_EQ(m.SchemeLines(), QStringList{"  1     0   0   1 S    2     0   0   0 "});
    for (const QString& line : lines)
        for (QChar c : line)
            EXPECT_GE(c.unicode(), 0x20) << line.toStdString();
    EXPECT_EQ(m.s.Register.GroupName(1), "A\nB");
}

TEST(SolverInput, BlockQuestionUntilYesToAll) {
    for (int32_t answer : {int32_t(mrYes), int32_t(mrYesToAll)}) {
        Schemed m(0);
        m.Group(1, "A");
        m.s.Mesh(1).ElementGroups.Include(1);
        // These two springs belong to no group and so to no block. Yes is asked for again at the
        // second of them, while yes to all settles both with one question.
        m.Element(Spring, {1, 2});
        m.Element(Spring, {1, 2});
        m.s.Options.Blocks = QStringList{"1 :A"};
        int asked = 0;
        SolverInputSettings settings;
        settings.AskYesNoAll = [&](const QString&) {
            ++asked;
            return answer;
        };
        ASSERT_TRUE(EksportToKelta(m.s, m.nb, settings).Ok);
        EXPECT_EQ(asked, answer == mrYes ? 2 : 1);
        const QStringList lines = m.ZivLines();
        // The single group name adds one line before the elements. The low byte of this field is
        // the block number, and an element without a block gets 0.
        EXPECT_EQ(lines[2 + 2 + 1 + 22 + 1].mid(39, 10).toInt() & 0xFF, 1); // the block of group A
        EXPECT_EQ(lines[2 + 2 + 1 + 22 + 2].mid(39, 10).toInt() & 0xFF, 0);
    }
}

// The bars of a physical entry (kind 5.1) get their sections' shapes in an
// eleventh section: each section entry once, with the model's length per
// millimetre and its definition text in the file's code page, then each such
// bar with its section. A bar without the entry, or a model without one,
// adds nothing: the file ends after section 10 as before.
TEST(SolverInput, SectionShapesFollowForBarsOfAPhysicalEntry) {
    for (bool physical : {true, false}) {
        SCOPED_TRACE(physical ? "physical" : "none");
        AnalysisModel m;
        m.Material();
        const int section = m.Entry(2, 2, "AJ1", {"0,02", "0", "0", "1E-05", "6,67E-05", "1,67E-05"});
        m.s.Register.Entry(section).Cells[9] = QString::fromUtf8("Prostokątny 0,1x0,2");
        m.Entry(5, 2, "Geom1");
        m.Entry(5, 1, "Plast1", {"Symmetry", "VonMises", "235000"});
        m.Schemes(0);
        for (float x : {0.0f, 1.0f, 2.0f})
            m.Node(x, 0, 0);
        const int o = m.Node(0, 1, 0);
        for (int k = 0; k < 2; ++k) {
            const int e = m.Element(Beam, {k + 1, k + 2, o});
            MeshRecord& r = m.s.Mesh(e);
            r.Section = uint8_t(section);
            r.SpringStiffness = {0.02f, 1e-5f, 6.67e-5f, 1.67e-5f, 0, 0};
            // The entries are numbered as section 10 of the file lists them, not as the register
            // does, where they are 3 and 4. The first bar names the 5.2 entry alone in both runs
            // and so must never get a shape.
            r.NonlinearWord = k == 1 && physical ? (2 | (1 << 8)) : 1; // entries 2 (5.1) and 1 (5.2)
        }
        ASSERT_TRUE(EksportToKelta(m.s, m.nb).Ok);
        const QByteArray ziv = m.Ziv();
        const QStringList lines = m.ZivLines();
        // Section 10's two entries, the 5.2 first.
        qsizetype first = -1;
        // Looks for the count line "    2" with the first entry below it, as the place of section
        // 10 depends on all that comes before. The assertion below stops the test if it is not
        // found.
        for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
            if (lines[i].startsWith("    1      2  ") && lines[i - 1] == "    2") first = i;
        ASSERT_GT(first, 0);
        const qsizetype after = first + 2;
        if (!physical) {
            EXPECT_EQ(lines.size(), after);
            continue;
        }
        // Four lines follow: the number of sections, the one section, the number of bars and the
        // one bar.
        ASSERT_EQ(lines.size(), after + 4);
        EXPECT_EQ(lines[after], "    1");
        EXPECT_EQ(lines[after + 1].left(5).toInt(), section);
        EXPECT_EQ(lines[after + 1].mid(5, 2), "  ");
        EXPECT_DOUBLE_EQ(lines[after + 1].mid(7, 14).trimmed().toDouble(), 0.001); // metres
        // Searched in the raw bytes and not in the decoded lines, so that the code page and the
        // line end are checked too.
        EXPECT_TRUE(ziv.contains(cp1250::Encode(QString::fromUtf8("  Prostokątny 0,1x0,2\r\n"))));
        EXPECT_EQ(lines[after + 2], "    1");
        // The second bar with its section, which keeps its register number.
        EXPECT_EQ(lines[after + 3].split(' ', Qt::SkipEmptyParts), (QStringList{"2", QString::number(section)}));
    }
}
