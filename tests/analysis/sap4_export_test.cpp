// The mesh written in SAP IV's card layout: a small frame's whole file against
// a hand-checked text, the boundary springs worked out beside the mesh, and
// the refusals that leave the previous file and the mesh as they were.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/sap4_export.h"
#include "analysis_fixture.h"
#include "core/numbers.h"

namespace kelta {
namespace {

using test::AnalysisModel;

struct Sap4Model : AnalysisModel {
    void Attach(int element, int entry) { s.Mesh(element).ElementRegisters.Include(entry - 1); }
    // Lines of the written file, without their CR LF.
    QStringList Lines() const { return ZivLines(); }
};
struct Sap4 : ::testing::Test, Sap4Model {};

QString Blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// A portal frame of three beams with two truss bars above it: a fixed
// support, a reaction, a prescribed displacement and a hinge at the top of
// the right column.
TEST_F(Sap4, FrameFileAsHandChecked) {
    const int steel = Material();
    const int ipe = Entry(2, 2, "IPE", {"0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int bar1 = Entry(2, 2, "Pret1", {"0,001"});
    const int bar2 = Entry(2, 2, "Pret2", {"0,002"});
    const int fixed = Entry(4, 1, "Utw", {"Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    const int reaction = Entry(4, 2, "R", {"0,0", "0,0", "-1,0", "No"});
    const int shift = Entry(4, 4, "Osiadanie", {"0", "0", "0,01", "No"});
    const int corner = Point(4, 0, 3);
    const int hinge = Entry(2, 3, "Przegub", {QString::number(corner), "No", "No", "No", "No", "Yes", "Yes"});
    Group(1, "Slupy");
    Group(2, QString::fromUtf8("Rygiel łuku"));
    Schemes(1);
    const int n1 = Node(0, 0, 0, {fixed});
    const int n2 = Node(0, 0, 3);
    const int n3 = Node(4, 0, 3, {shift});
    const int n4 = Node(4, 0, 0, {reaction});
    const int n5 = Node(2, 0, 5);
    const int e1 = Element(test::Beam, {n1, n2, n4});
    const int e2 = Element(test::Beam, {n2, n3, n1});
    const int e3 = Element(test::Beam, {n4, n3, n1});
    const int e4 = Element(test::Truss, {n2, n5});
    const int e5 = Element(test::Truss, {n3, n5});
    for (int e : {e1, e2, e3, e4, e5}) Attach(e, steel);
    for (int e : {e1, e2, e3}) Attach(e, ipe);
    Attach(e2, hinge);
    Attach(e4, bar1);
    Attach(e5, bar2);

    const Sap4Result r = EksportToSAP4(s, nb);
    ASSERT_TRUE(r.Ok) << monitor.lines.join('\n').toStdString();
    const QString zero = Blanks(8) + "0.00000";
    const QStringList expected = {
        "    2",
        "    7    3    1",
        "    1    1    1    1    1    1    1" + zero + zero + zero + zero,
        "    2    0    0    0    0    0    0" + zero + zero + "        3.00000" + zero,
        "    3    0    0    0    0    0    0        4.00000" + zero + "        3.00000" + zero,
        "    4    0    0    0    0    0    0        4.00000" + zero + zero + zero,
        // carried only by bars: no rotation is held by any element
        "    5    0    0    0    1    1    1        2.00000" + zero + "        5.00000" + zero,
        // the reaction's node, 1 below node 4, and the displacement's, 0.01 above node 3
        "    6    1    1    1    1    1    1        4.00000" + zero + "       -1.00000" + zero,
        "    7    1    1    1    1    1    1        4.00000" + zero + "        3.01000" + zero,
        "    2",
        "Slupy",
        QString::fromLatin1("Rygiel \xB3uku"), // "ł" in Windows-1250
        // the trusses: one material and two sections make two sets
        "    1    2    2",
        "    1  2.05000E+0008  1.20000E-0005  7.85000E+0000  1.00000E-0003  7.85000E+0001",
        "    2  2.05000E+0008  1.20000E-0005  7.85000E+0000  2.00000E-0003  7.85000E+0001",
        Blanks(40),
        Blanks(40),
        Blanks(40),
        "       1.0" + Blanks(30),
        "    1    2    5    1       0.0" + Blanks(8),
        "    2    3    5    2       0.0" + Blanks(8),
        // the beams: A, two zeros, then Js, Jy, Jz
        "    2    3    1    0    1",
        "    1  2.05000E+0008  3.00000E-0001  7.85000E+0000  7.85000E+0001",
        "    1  2.85000E-0003  0.00000E+0000  0.00000E+0000  6.98000E-0008  1.94300E-0005  1.42000E-0006",
        Blanks(40),
        Blanks(40),
        Blanks(40),
        "    1    1    2    4    1    1" + Blanks(20) + "     0     0" + Blanks(8),
        // fiY and fiZ released at the second end
        "    2    2    3    1    1    1" + Blanks(20) + "     0110000" + Blanks(8),
        "    3    4    3    1    1    1" + Blanks(20) + "     0     0" + Blanks(8),
    };
    EXPECT_EQ(Lines(), expected);

    // The springs beside the mesh: the reaction's rigid one, and the
    // displacement's, whose fourth value is 0.01 x 1e11.
    ASSERT_EQ(r.Boundary.size(), 2u);
    EXPECT_EQ(r.Boundary[0].Node, n4);
    EXPECT_EQ(r.Boundary[0].AddedNode, 6);
    EXPECT_EQ(r.Boundary[0].Springs, (std::array<float, 6>{1e11f, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.Boundary[1].Node, n3);
    EXPECT_FLOAT_EQ(r.Boundary[1].Position.Z, 3.01f);
    EXPECT_FLOAT_EQ(r.Boundary[1].Springs[0], 1e11f);
    EXPECT_FLOAT_EQ(r.Boundary[1].Springs[3], 1e9f);
    EXPECT_EQ(r.Boundary[1].Springs[1] + r.Boundary[1].Springs[2] + r.Boundary[1].Springs[4] + r.Boundary[1].Springs[5], 0);

    // The mesh is the same after the export; the dialog's input names the file.
    EXPECT_EQ(s.Counters.NN, 5);
    EXPECT_EQ(s.Counters.NE, 5);
    EXPECT_FALSE(s.HasMeshRecord(6));
    EXPECT_EQ(s.Settings.SolverFormatFlag, 2);
    EXPECT_EQ(editor.status.back(), "OK");
    EXPECT_EQ(monitor.lines, (QStringList{"Zapisano w formacie SAP4 w zbiorze " + ZivPath(),
                                          QString::fromUtf8("Liczba węzłów             7"),
                                          QString::fromUtf8("Liczba elementów          7"),
                                          QString::fromUtf8("Liczba schematów obciążeń 1"), "=>"}));
}

// Plane and shell groups, and what adds no spring.
TEST_F(Sap4, PlaneAndShellGroups) {
    const int steel = Material();
    const int concrete = Entry(1, 1, "Beton", {"30000000", "0,2", "25", "2,5", "0,00001"});
    const int plate = Entry(2, 1, "t", {"0,2"});
    const int tiny = Entry(4, 4, "Mikro", {"0", "1e-9", "0", "No"});
    Schemes(0);
    const int a = Node(0, 0, 0, {tiny}), b = Node(1, 0, 0), c = Node(1, 1, 0), d = Node(0, 1, 0);
    const int tri = Element(3, {a, b, c});
    const int quad = Element(4, {a, b, c, d});
    const int shell = Element(6, {a, b, c, d});
    Attach(tri, steel);
    Attach(quad, concrete);
    Attach(shell, concrete);
    for (int e : {tri, quad, shell}) Attach(e, plate);

    const Sap4Result r = EksportToSAP4(s, nb);
    ASSERT_TRUE(r.Ok) << monitor.lines.join('\n').toStdString();
    EXPECT_TRUE(r.Boundary.empty()); // 1e-9 adds nothing
    const QStringList lines = Lines();
    EXPECT_EQ(lines[1], "    4    3    0");
    // A TR-PSN group and a QU-PSN group, each numbering from 1 with its own
    // material table, then the shell group.
    const int g1 = int(lines.indexOf("    3    1    1    1         1    0"));
    const int g2 = int(lines.indexOf("    3    1    1    1         1    0", g1 + 1));
    ASSERT_GT(g1, 0);
    ASSERT_GT(g2, g1);
    // G = 205000000 / 2,6 = 78846153,8 needs seven digits to read back.
    const QString steelLine2 = "            0.0  2.05000E+0008  2.05000E+0008  2.05000E+0008  3.00000E-0001"
                               "  3.00000E-0001  3.00000E-0001   7.884615E+07";
    EXPECT_EQ(lines[g1 + 1], "    1    1  7.85000E+0001  7.85000E+0000            0.0");
    EXPECT_EQ(lines[g1 + 2], steelLine2);
    EXPECT_EQ(lines[g1 + 3], " 0.0000120 0.0000120 0.0000120");
    EXPECT_EQ(lines[g1 + 8], "    1    1    2    3    0    1       0.0       0.0" + Blanks(12) + "0.200000");
    EXPECT_EQ(lines[g2 + 1], "    1    1  2.50000E+0001  2.50000E+0000            0.0");
    EXPECT_EQ(lines[g2 + 8], "    1    1    2    3    4    1       0.0       0.0" + Blanks(12) + "0.200000");
    // Plate stiffness: E/(1-v^2) = 31250000, vE/(1-v^2) = 6250000, G = 12500000.
    const int g3 = int(lines.indexOf("    6    1    1"));
    ASSERT_GT(g3, g2);
    EXPECT_EQ(lines[g3 + 1], "         1" + Blanks(20) + "    2.50000 0.0000100 0.0000100 0.0000100");
    EXPECT_EQ(lines[g3 + 2], "  3.12500E+0007  6.25000E+0006  0.00000E+0000  3.12500E+0007  0.00000E+0000  1.25000E+0007");
    EXPECT_EQ(lines[g3 + 8], "    1    1    2    3    4         1       0.200000       0.0       0.0       0.0");
    EXPECT_EQ(lines.size(), g3 + 9);
}

// The register's last positions, 255 and 256, are entries like any other:
// the bar's set takes their values.
TEST_F(Sap4, EntriesAtTheEndOfTheRegister) {
    while (s.Register.Count < RegisterSize - 2) Entry(3, 1, "Opis");
    const int section = Entry(2, 2, "Pret", {"0,004"});
    const int steel = Material();
    ASSERT_EQ(steel, RegisterSize);
    Schemes(1);
    const int a = Node(0, 0, 0), b = Node(3, 0, 0);
    const int bar = Element(test::Truss, {a, b});
    Attach(bar, section);
    Attach(bar, steel);
    const Sap4Result r = EksportToSAP4(s, nb);
    ASSERT_TRUE(r.Ok) << monitor.lines.join('\n').toStdString();
    const QStringList lines = Lines();
    const int g = int(lines.indexOf("    1    1    1"));
    ASSERT_GT(g, 0);
    EXPECT_EQ(lines[g + 1], "    1  2.05000E+0008  1.20000E-0005  7.85000E+0000  4.00000E-0003  7.85000E+0001");
    EXPECT_EQ(lines[g + 6], "    1    1    2    1       0.0" + Blanks(8));
}

// A mesh larger than the pieces the writer formats on several threads: every
// node and element line in its place, each computed here from the grid, with
// a support, a hinge and a truss-only node in the last pieces; then the
// elements without a material, listed in element order across the pieces.
TEST_F(Sap4, LargeMeshLinesInOrder) {
    const int side = 140; // 19,600 nodes, 19,460 beams, 19,321 shells
    const int steel = Material();
    const int ipe = Entry(2, 2, "IPE", {"0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int bar = Entry(2, 2, "Pret", {"0,001"});
    const int plate = Entry(2, 1, "t", {"0,2"});
    const int fixed = Entry(4, 1, "Utw", {"Yes", "Yes", "Yes", "No", "No", "No"});
    Schemes(1);
    for (int i = 0; i < side * side; ++i) Node(float(i % side) * 0.25f, float(i / side) * 0.5f, 0.0f);
    const int last = side * side;
    s.Mesh(last).NodeRegisters.Include(fixed - 1);
    const int hanging = Node(-1.0f, 0.0f, 2.0f);
    const int corner = Point(0, 0, 0);
    s.Obj(corner).Point = s.Mesh(last).Coordinates;
    const int hinge = Entry(2, 3, "Przegub", {QString::number(corner), "No", "No", "No", "No", "Yes", "Yes"});
    std::vector<std::array<int, 3>> beams;
    for (int row = 0; row < side; ++row)
        for (int col = 0; col + 1 < side; ++col) {
            const int a = row * side + col + 1;
            beams.push_back({a, a + 1, row + 1 < side ? a + side : a - side});
        }
    std::vector<std::array<int, 4>> shells;
    for (int row = 0; row + 1 < side; ++row)
        for (int col = 0; col + 1 < side; ++col) {
            const int a = row * side + col + 1;
            shells.push_back({a, a + 1, a + side + 1, a + side});
        }
    for (const auto& b : beams) {
        const int e = Element(test::Beam, {b[0], b[1], b[2]});
        Attach(e, steel);
        Attach(e, ipe);
    }
    Attach(int(beams.size()), hinge); // the last beam ends at the last node
    for (const auto& q : shells) {
        const int e = Element(6, {q[0], q[1], q[2], q[3]});
        Attach(e, steel);
        Attach(e, plate);
    }
    const int truss = Element(test::Truss, {1, hanging});
    Attach(truss, steel);
    Attach(truss, bar);

    const Sap4Result r = EksportToSAP4(s, nb);
    ASSERT_TRUE(r.Ok) << monitor.lines.join('\n').toStdString();
    const QStringList lines = Lines();
    auto coord = [](float v) { return QString::asprintf(" %14.5f", double(v)); };
    ASSERT_GT(lines.size(), 2 + last + 1);
    EXPECT_EQ(lines[1], QString::asprintf("%5d    3    1", last + 1));
    for (int n = 1; n <= last + 1; ++n) {
        const TPoint3D p = s.Mesh(n).Coordinates;
        const char* codes = n == last ? "    1    1    1    0    0    0"
                            : n == hanging ? "    0    0    0    1    1    1"
                                           : "    0    0    0    0    0    0";
        const QString want = QString::asprintf("%5d", n) + codes + coord(p.X) + coord(p.Y) + coord(p.Z) + "        0.00000";
        if (lines[1 + n] != want) {
            ADD_FAILURE() << "node " << n << ": " << lines[1 + n].toStdString();
            break;
        }
    }
    // The group count, the truss group of one bar, then the beams.
    int at = 2 + last + 1;
    EXPECT_EQ(lines[at], "    0");
    EXPECT_EQ(lines[at + 1], "    1    1    1");
    EXPECT_EQ(lines[at + 7], QString::asprintf("    1    1%5d    1       0.0", hanging) + Blanks(8));
    at += 8;
    EXPECT_EQ(lines[at], QString::asprintf("    2%5d    1    0    1", int(beams.size())));
    at += 6;
    for (size_t k = 0; k < beams.size(); ++k) {
        const auto& b = beams[k];
        const char* ends = k + 1 == beams.size() ? "     0110000" : "     0     0";
        const QString want = QString::asprintf("%5d%5d%5d%5d    1    1", int(k + 1), b[0], b[1], b[2]) + Blanks(20) + ends + Blanks(8);
        if (lines[at + int(k)] != want) {
            ADD_FAILURE() << "beam " << k + 1 << ": " << lines[at + int(k)].toStdString();
            break;
        }
    }
    at += int(beams.size());
    EXPECT_EQ(lines[at], QString::asprintf("    6%5d    1", int(shells.size())));
    at += 8;
    for (size_t k = 0; k < shells.size(); ++k) {
        const auto& q = shells[k];
        const QString want = QString::asprintf("%5d%5d%5d%5d%5d         1       0.200000       0.0       0.0       0.0",
                                               int(k + 1), q[0], q[1], q[2], q[3]);
        if (lines[at + int(k)] != want) {
            ADD_FAILURE() << "shell " << k + 1 << ": " << lines[at + int(k)].toStdString();
            break;
        }
    }
    EXPECT_EQ(lines.size(), at + int(shells.size()));

    // Two elements without a material, far apart: both listed, in order.
    const int first = 7, later = int(beams.size()) + 19000;
    for (int e : {first, later}) s.Mesh(e).ElementRegisters.Exclude(steel - 1);
    monitor.lines.clear();
    EXPECT_FALSE(EksportToSAP4(s, nb).Ok);
    EXPECT_EQ(monitor.lines.mid(0, 2), (QStringList{"Nie podano materiału dla elementu nr " + QString::number(first),
                                                    "Nie podano materiału dla elementu nr " + QString::number(later)}));
}

TEST_F(Sap4, RefusalsLeaveThePreviousFileAndTheMesh) {
    struct Case {
        const char* Name;
        std::function<void(Sap4Model&)> Model;
        const char* Monitor; // the first monitor line
        int Message;         // the catalogue's message, 0 none
    };
    const Case cases[] = {
        {"no section",
         [](Sap4Model& t) {
             const int m = t.Material();
             const int e = t.Element(test::Beam, {1, 2, 1});
             t.Attach(e, m);
         },
         "Nie podano przekroju dla elementu nr 1", 0},
        {"no material",
         [](Sap4Model& t) {
             const int sct = t.Entry(2, 2, "Pret", {"0,001"});
             t.Element(test::Truss, {1, 2});
             t.Attach(1, sct);
         },
         "Nie podano materiału dla elementu nr 1", 0},
        {"no thickness",
         [](Sap4Model& t) {
             const int m = t.Material();
             const int e = t.Element(6, {1, 2, 2, 1});
             t.Attach(e, m);
         },
         "Nie podano grubości dla elementu nr 1", 0},
        {"a cell that is no number",
         [](Sap4Model& t) {
             const int m = t.Material();
             const int sct = t.Entry(2, 2, "Pret", {"0,0O1"});
             const int e = t.Element(test::Truss, {1, 2});
             t.Attach(e, m);
             t.Attach(e, sct);
         },
         "Wpis 2 (Pret), komórka 1: to nie jest liczba", 16},
        {"a hinge naming nothing",
         [](Sap4Model& t) {
             const int m = t.Material();
             const int sct = t.Entry(2, 2, "IPE", {"0,001", "0", "", "1", "1", "1"});
             const int h = t.Entry(2, 3, "P", {"Brak", "No", "No", "No", "No", "Yes", "No"});
             const int e = t.Element(test::Beam, {1, 2, 1});
             for (int n : {m, sct, h}) t.Attach(e, n);
         },
         "Przegub 3 (P): brak grupy lub obiektu o tej nazwie", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sap4Model t;
        t.Node(0, 0, 0);
        t.Node(1, 0, 0);
        QFile old(t.ZivPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("poprzedni");
        old.close();
        c.Model(t);
        const Sap4Result r = EksportToSAP4(t.s, t.nb);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(t.Ziv(), "poprzedni");
        ASSERT_FALSE(t.monitor.lines.isEmpty());
        EXPECT_EQ(t.monitor.lines.front(), QString::fromUtf8(c.Monitor));
        EXPECT_EQ(t.s.Counters.NN, 2);
        EXPECT_EQ(t.s.Counters.NE, 1);
        EXPECT_EQ(t.s.Settings.SolverFormatFlag, 1);
        EXPECT_EQ(t.editor.status.back(), "Eksport przerwano !");
        if (c.Message) {
            EXPECT_FALSE(t.messages.texts.isEmpty());
        }
    }
}

// The sizes of the units window's force and length units in N and m.
constexpr double ForceSize[] = {1.0, 1e3, 1e6, 1e9};
constexpr double LengthSize[] = {1e-3, 1e-2, 1.0};

// The real in columns [first, first + width) of a line (1-based columns),
// read as a card reader reads a field: blanks around it, an exponent
// allowed; NaN when the columns hold no number.
double Columns(const QString& line, int first, int width) {
    const std::string text = line.mid(first - 1, width).trimmed().toStdString();
    double v = std::nan("");
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? v : std::nan("");
}

#define EXPECT_FIELD(line, first, width, want)                                                               \
    EXPECT_EQ(float(Columns(line, first, width)), float(want))                                               \
        << "columns " << (first) << ".." << (first) + (width)-1 << " of \"" << (line).toStdString() << "\""

// Every real of the file, in each of the twelve force and length units of
// the units window, reads back from its own columns as the value the model
// holds, to single precision: the catalogue steel's E, v, unit weight, mass
// density (7850 kg/m³: 7,85E-18 in GN and mm, where F(10,5) wrote 0.00000)
// and alpha, IPE200's section, thicknesses of 0,2 and 1 m (1000 mm, one
// column more than F(10,6) has), and nodes at 6 and 4 m, 4E-06 m (0.00000
// in F(14,5) in metres) and 10,000 km (in mm beyond F(14,5)'s columns), in
// every group: trusses, beams, TR-PSN and QU-PSN, TR-SHELL and QU-SHELL.
TEST(Sap4Digits, EveryFieldReadsBackInEveryUnitSystem) {
    for (int f = 0; f < 4; ++f)
        for (int l = 0; l < 3; ++l) {
            SCOPED_TRACE(testing::Message() << "force " << f << ", length " << l);
            const double F = ForceSize[f], L = LengthSize[l];
            Sap4Model t;
            t.s.Units.ForceUnit = f;
            t.s.Units.LengthUnit = l;
            // A cell's text, and the value the model holds in it.
            auto cell = [](double v) { return num::FormatGeneralComma(v, 12); };
            auto held = [&](double v) { return *num::ParseComma(cell(v)); };
            const double E = held(210e9 / F * L * L), gamma = held(7850 * 9.81 / F * L * L * L),
                         rho = held(7850 / F * std::pow(L, 4));
            const int steel = t.Entry(1, 1, "S235", {cell(E), "0,3", cell(gamma), cell(rho), "0,000012"});
            const int ipe = t.Entry(2, 2, "IPE200",
                                    {cell(28.5e-4 / (L * L)), "0", "", cell(6.98e-8 / std::pow(L, 4)),
                                     cell(1943e-8 / std::pow(L, 4)), cell(142e-8 / std::pow(L, 4))});
            const int thin = t.Entry(2, 1, "t20", {cell(0.2 / L)});
            const int thick = t.Entry(2, 1, "t100", {cell(1.0 / L)});
            t.Schemes(1);
            const float m6 = float(6 / L), m4 = float(4 / L);
            const int a = t.Node(0, 0, 0), b = t.Node(m6, 0, 0), c = t.Node(m6, m4, 0), d = t.Node(0, m4, 0);
            const int tiny = t.Node(float(4e-6 / L), m4, float(1e7 / L));
            std::vector<std::pair<int, int>> elements; // element, thickness entry
            elements.push_back({t.Element(test::Truss, {a, b}), 0});
            elements.push_back({t.Element(test::Beam, {b, c, a}), 0});
            elements.push_back({t.Element(3, {a, b, c}), thin});
            elements.push_back({t.Element(4, {a, b, c, d}), thick});
            elements.push_back({t.Element(5, {a, c, tiny}), thick});
            elements.push_back({t.Element(6, {a, b, c, d}), thin});
            for (const auto& [e, th] : elements) {
                t.Attach(e, steel);
                t.Attach(e, th ? th : ipe);
            }
            const Sap4Result r = EksportToSAP4(t.s, t.nb);
            ASSERT_TRUE(r.Ok) << t.monitor.lines.join('\n').toStdString();
            const QStringList lines = t.Lines();
            int at = 2;
            int compared = 0;
            for (int n = 1; n <= t.s.Counters.NN; ++n, ++at) {
                const TPoint3D& p = t.s.Mesh(n).Coordinates;
                EXPECT_FIELD(lines[at], 37, 14, p.X);
                EXPECT_FIELD(lines[at], 52, 14, p.Y);
                EXPECT_FIELD(lines[at], 67, 14, p.Z);
                EXPECT_FIELD(lines[at], 82, 14, 0.0);
                compared += 4;
            }
            ++at; // no groups
            const double v = 0.3, alpha = 0.000012, A = held(28.5e-4 / (L * L));
            // Truss: one set; E, alpha, mass density, A, unit weight.
            ASSERT_EQ(lines[at++], "    1    1    1");
            const double truss[5] = {E, alpha, rho, A, gamma};
            for (int k = 0; k < 5; ++k)
                EXPECT_FIELD(lines[at], 7 + 15 * k, 14, truss[k]);
            at += 6; // the set, three blank lines, "1.0", the element
            // Beam: E, v, mass density, unit weight; A, 0, 0, Js, Jy, Jz.
            ASSERT_EQ(lines[at++], "    2    1    1    0    1");
            const double beam[4] = {E, v, rho, gamma};
            for (int k = 0; k < 4; ++k)
                EXPECT_FIELD(lines[at], 7 + 15 * k, 14, beam[k]);
            ++at;
            const double section[6] = {A,
                                       0,
                                       0,
                                       held(6.98e-8 / std::pow(L, 4)),
                                       held(1943e-8 / std::pow(L, 4)),
                                       held(142e-8 / std::pow(L, 4))};
            for (int k = 0; k < 6; ++k)
                EXPECT_FIELD(lines[at], 7 + 15 * k, 14, section[k]);
            at += 5; // the section, three blank lines, the element
            compared += 15;
            // Plane groups: unit weight, mass density; E, E, E, v, v, v, G;
            // alpha three times; the element's thickness.
            for (double th : {held(0.2 / L), held(1.0 / L)}) {
                ASSERT_EQ(lines[at++], "    3    1    1    1         1    0");
                EXPECT_FIELD(lines[at], 12, 14, gamma);
                EXPECT_FIELD(lines[at], 27, 14, rho);
                ++at;
                const double plane[7] = {E, E, E, v, v, v, E / (2 * (1 + v))};
                for (int k = 0; k < 7; ++k)
                    EXPECT_FIELD(lines[at], 17 + 15 * k, 14, plane[k]);
                ++at;
                for (int k = 0; k < 3; ++k)
                    EXPECT_FIELD(lines[at], 1 + 10 * k, 10, alpha);
                at += 5; // "1.0", three blank lines
                EXPECT_FIELD(lines[at], 61, 10, th);
                ++at;
                compared += 13;
            }
            // Shell groups: mass density, alpha three times; the plate
            // stiffnesses; the element's thickness.
            for (double th : {held(1.0 / L), held(0.2 / L)}) {
                ASSERT_EQ(lines[at++], "    6    1    1");
                EXPECT_FIELD(lines[at], 32, 10, rho);
                for (int k = 0; k < 3; ++k)
                    EXPECT_FIELD(lines[at], 42 + 10 * k, 10, alpha);
                ++at;
                const double dd = E / (1 - v * v);
                const double plate[6] = {dd, v * dd, 0, dd, 0, 0.5 * E / (1 + v)};
                for (int k = 0; k < 6; ++k)
                    EXPECT_FIELD(lines[at], 2 + 15 * k, 14, plate[k]);
                at += 6; // a blank line, "1.0", three blank lines
                EXPECT_FIELD(lines[at], 41, 10, th);
                EXPECT_EQ(lines[at].mid(50), "       0.0       0.0       0.0");
                ++at;
                compared += 11;
            }
            EXPECT_EQ(at, lines.size());
            EXPECT_EQ(compared, 4 * t.s.Counters.NN + 15 + 26 + 22);
        }
}

// A value whose digits no form fits into its columns stops the export: the
// message names the field and the value, and the previous file stays.
TEST(Sap4Digits, AValueThatCannotKeepItsDigitsIsRefusedByName) {
    Sap4Model t;
    const int steel = t.Material();
    const int th = t.Entry(2, 1, "t9", {"0,123456789"});
    t.Schemes(0);
    const int a = t.Node(0, 0, 0), b = t.Node(1, 0, 0), c = t.Node(1, 1, 0), d = t.Node(0, 1, 0);
    const int e = t.Element(6, {a, b, c, d});
    t.Attach(e, steel);
    t.Attach(e, th);
    QFile old(t.ZivPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("poprzedni");
    old.close();
    EXPECT_FALSE(EksportToSAP4(t.s, t.nb).Ok);
    EXPECT_EQ(t.Ziv(), "poprzedni");
    const QString text =
        QString::fromUtf8("Eksport do SAP4 przerwano: grubość (wpis 2, t9) = 0,123456789 nie mieści "
                          "się w 10 kolumnach pola ze wszystkimi cyframi.");
    ASSERT_FALSE(t.messages.texts.isEmpty());
    EXPECT_EQ(t.messages.texts.back(), text);
    EXPECT_TRUE(t.monitor.lines.contains(text));
    EXPECT_EQ(t.editor.status.back(), "Eksport przerwano !");
    // A node 4E-06 from the origin in F(14,5) would land on it: written in
    // the exponent form, it is exported.
    t.messages.texts.clear();
    t.s.Register.Entry(th).Cells[1] = "0,2";
    t.s.Mesh(b).Coordinates.X = 4e-6f;
    ASSERT_TRUE(EksportToSAP4(t.s, t.nb).Ok);
    EXPECT_EQ(t.Lines()[3].mid(36, 14), "         4E-06");
}

// Each field is checked in its own card's form: a value that fits its
// field is written, whatever form another card gives another field, and a
// refusal names the field that does not fit. A material's E of 205939,65
// fits the material card's E(14) but not the element card's thickness
// F(10,6), which it was refused as in a model with plane or shell groups; a
// bar's area of 0,123456789 likewise.
TEST(Sap4Digits, EachFieldIsCheckedInItsOwnCardsForm) {
    struct Case {
        const char* name;
        int surfaceType; // 0: bars only
        bool bar;        // a truss bar with the section beside
        const char *e, *density, *alpha, *area, *thickness;
        const char* refused; // the field named, "" exported
    };
    const Case cases[] = {
        {"E of many digits, plane group", 3, false, "205939,65", "7,85", "0,000012", "", "0,2", ""},
        {"E of many digits, shell group", 6, false, "205939,65", "7,85", "0,000012", "", "0,2", ""},
        {"E of many digits, bars only", 0, true, "205939,65", "7,85", "0,000012", "0,001", "", ""},
        {"bar area of many digits beside a shell group", 5, true, "205000", "7,85", "0,000012", "0,123456789",
         "0,2", ""},
        {"bar area of many digits beside a plane group", 4, true, "205000", "7,85", "0,000012", "0,123456789",
         "0,2", ""},
        {"steel in N and mm: mass density 7,85E-09 in a shell's F(10,5)", 6, false, "210000", "7,85E-09",
         "0,000012", "", "10", ""},
        // Fields that do not fit their own card are named as what they are.
        {"thickness of many digits", 6, false, "205000", "7,85", "0,000012", "", "0,123456789",
         "grubość (wpis 2, t)"},
        {"mass density of many digits in a shell's F(10,5)", 5, false, "205000", "1,23456789E-09", "0,000012",
         "", "0,2", "gęstość masy (wpis 1, M)"},
        {"alpha of many digits in a plane card's F(10,7)", 3, false, "205000", "7,85", "1,23456789E-05", "",
         "0,2", "alfa (wpis 1, M)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sap4Model t;
        const int steel = t.Entry(1, 1, "M", {c.e, "0,3", "78,5", c.density, c.alpha, "auto"});
        const int th = t.Entry(2, 1, "t", {c.thickness});
        const int section = t.Entry(2, 2, "A", {c.area});
        t.Schemes(0);
        const int a = t.Node(0, 0, 0), b = t.Node(1, 0, 0), d = t.Node(1, 1, 0), e = t.Node(0, 1, 0);
        if (c.surfaceType) {
            const bool triangle = c.surfaceType == 3 || c.surfaceType == 5;
            const int el =
                triangle ? t.Element(c.surfaceType, {a, b, d}) : t.Element(c.surfaceType, {a, b, d, e});
            t.Attach(el, steel);
            t.Attach(el, th);
        }
        if (c.bar) {
            const int el = t.Element(test::Truss, {a, d});
            t.Attach(el, steel);
            t.Attach(el, section);
        }
        const Sap4Result r = EksportToSAP4(t.s, t.nb);
        if (!*c.refused) {
            EXPECT_TRUE(r.Ok) << t.messages.texts.join('\n').toStdString();
            EXPECT_TRUE(t.messages.texts.isEmpty()) << t.messages.texts.join('\n').toStdString();
            continue;
        }
        EXPECT_FALSE(r.Ok);
        ASSERT_FALSE(t.messages.texts.isEmpty());
        EXPECT_TRUE(t.messages.texts.back().startsWith(
            QString::fromUtf8("Eksport do SAP4 przerwano: %1 = ").arg(QString::fromUtf8(c.refused))))
            << t.messages.texts.back().toStdString();
    }
}

// A long list of elements without a property stops at a thousand lines; the
// line that counts the rest gives the count the form it takes in Polish.
TEST_F(Sap4, TheRestOfALongListIsCountedInItsForm) {
    for (const auto& [elements, text] : {std::pair{1001, "... i 1 dalszy"}, {1003, "... i 3 dalsze"},
                                         {1012, "... i 12 dalszych"}}) {
        Sap4Model t;
        t.Node(0, 0, 0);
        t.Node(1, 0, 0);
        const int sct = t.Entry(2, 2, "Pret", {"0,001"});
        for (int k = 0; k < elements; ++k)
            t.Attach(t.Element(test::Truss, {1, 2}), sct);
        EXPECT_FALSE(EksportToSAP4(t.s, t.nb).Ok);
        ASSERT_GT(t.monitor.lines.size(), 1000);
        EXPECT_EQ(t.monitor.lines[1000], QString::fromUtf8(text));
    }
}

} // namespace
} // namespace kelta
