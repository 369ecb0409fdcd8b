// The mesh written in SAP IV's card layout: a small frame's whole file against
// a hand-checked text, the boundary springs worked out beside the mesh, and
// the refusals that leave the previous file and the mesh as they were.

#include <gtest/gtest.h>

#include "analysis/sap4_export.h"
#include "analysis_fixture.h"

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
    const QString steelLine2 = "            0.0  2.05000E+0008  2.05000E+0008  2.05000E+0008  3.00000E-0001"
                               "  3.00000E-0001  3.00000E-0001  7.88462E+0007";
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

} // namespace
} // namespace kelta
