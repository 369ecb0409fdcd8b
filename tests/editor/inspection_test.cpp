/*
 * Builds the small windows of measurements for picked items and compares their text with literal
 * expected lines. InfoOf and DisplacementsOf are called directly with the store, the view and an
 * item number, and the internal forces go through the pointer's click handler and are read back
 * from the recorded entry window. The item number carries its kind in its sign: in the mesh view a
 * positive number is a node and a negative one an element. The mesh tests therefore switch
 * ModelView off and MeshView on before they add anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/model_store.h"
#include "editor/inspection.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Corners must not be empty, because their sum is divided by their number. The points are added
// before the object, whose single contour then refers to them in the order given, so that order
// decides the shape measured.
int AddFigure(ModelStore& s, ObjectKind kind, std::vector<TPoint3D> corners) {
    std::vector<int> points;
    for (const TPoint3D& p : corners)
        points.push_back(AddPoint(s, p));
    const int n = s.AddObject(kind);
    // The reference is taken after the last point and object are added, so no addition can move
    // the storage under it.
    ModelObject& o = s.Obj(n);
    TPoint3D sum;
    for (size_t k = 0; k < points.size(); ++k) {
        o.Ref(1, int(k) + 1) = points[k];
        sum += corners[k];
    }
    o.Len(1) = uint8_t(points.size());
    o.Groups.Include(0);
    // The object's point is the mean of its corners: (0,0,0), (3,0,0), (0,4,0) give (1, 1.333, 0).
    // The window's pixel is checked against it.
    o.Point = sum / double(corners.size());
    return n;
}

// Flattens a window into its title followed by LineCount lines. A missing title becomes an empty
// string, and text beyond LineCount is left out because it is not shown.
QStringList Lines(const Inspection& r) {
    QStringList out{r.Tip.Title.value_or(QString())};
    for (int k = 0; k < r.Tip.LineCount; ++k)
        out << r.Tip.Lines[size_t(k)];
    return out;
}

// Each test gets new settings and inputs. The metres, three decimals and Polish words expected
// below come from the untouched defaults.
struct InspectionFixture : PointerFixture, ::testing::Test {
    InspectionFixture() : PointerFixture(400, 300, {-1, -1, -1}, {5, 5, 5}, 40) {}
    ReadoutSettings st;
    InspectionInputs in;
};

TEST_F(InspectionFixture, InfoMeasuresEachKindOfObjectAgainstClosedForms) {
    // A unit square tilted by 30 degrees projects to 0.866 on XY and 0.5 on XZ, and the root of
    // 0.75 + 0.25 gives back the area 1.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Row {
        const char* what;
        ObjectKind kind;
        std::vector<TPoint3D> corners;
        QStringList expected;
    } rows[] = {
        {"triangle", KindSurface, {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}},
         {"Pole", " A   = 6,000 m2", " Axy = 6,000 m2", " Axz = 0,000 m2", " Ayz = 0,000 m2"}},
        {"square tilted 30 degrees about X", KindSurface,
         {{0, 0, 0}, {1, 0, 0}, {1, float(c30), float(s30)}, {0, float(c30), float(s30)}},
         {"Pole", " A   = 1,000 m2", " Axy = 0,866 m2", " Axz = 0,500 m2", " Ayz = 0,000 m2"}},
        {"unit cube", KindSolid,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
         {"Objętość", " V  = 1,000 m 3", "      ", "      ", "      "}},
        {"tetrahedron of the unit corners", KindSolid, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         {"Objętość", " V  = 0,167 m 3", "      ", "      ", "      "}},
        // An arc is measured along its chord between its first two points.
        {"arc", KindLine, {{0, 0, 0}, {3, 4, 0}, {4, 0, 0}},
         {"Długość", " L  = 5,000 m ", " Lx = 3,000 m ", " Ly = 4,000 m ", " Lz = 0,000 m "}},
    };
    // The figures pile up in one store, so each is measured with the earlier ones still present
    // and must be found by its own number.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int n = AddFigure(store, row.kind, row.corners);
        const Inspection r = InfoOf(store, view, n, st, in);
        EXPECT_TRUE(r.Shown);
        EXPECT_EQ(r.BarCaption, "Parametry");
        EXPECT_EQ(r.Mode, PokazVol);
        EXPECT_EQ(Lines(r), row.expected);
        // The window is shown at the object's point.
        EXPECT_TRUE(r.HasPixel);
        EXPECT_EQ(r.Pixel, Pixel(store.Obj(n).Point));
    }
}

TEST_F(InspectionFixture, InfoOnAPointFormatsByThePrecisionTheThresholdAndTheLanguage) {
    // One coordinate for each format: an ordinary number, one large enough for the exponent form,
    // and one so small that it rounds to 0,000.
    const int p = AddPoint(store, {1.5f, 1234567.f, 0.0000001f});
    EXPECT_EQ(Lines(InfoOf(store, view, p, st, in)),
              (QStringList{"Współrzędne", " Punkt 1", " X = 1,500 m ", " Y = 1,23457E+06 m ", " Z = 0,000 m "}));
    // Only the words, decimals and unit change. The number is not converted, so 1.5 reads 1,5 mm,
    // and the decimal comma stays in English.
    st.Language = 1;
    st.Digits = 1;
    st.Length = QStringLiteral("mm");
    const Inspection r = InfoOf(store, view, p, st, in);
    EXPECT_EQ(r.BarCaption, "Parameters");
    EXPECT_EQ(Lines(r), (QStringList{"Coordinates", " Point 1", " X = 1,5 mm", " Y = 1,23457E+06 mm", " Z = 0,0 mm"}));
}

TEST_F(InspectionFixture, InfoInTheMeshViewMeasuresNodesAndElements) {
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    MeshNode(store, 1, {0, 0, 0});
    // Chosen for whole results: from the origin the length is the root of 9 + 16 + 144, which is
    // 13, and the centre is (1.5, 2, 6).
    MeshNode(store, 2, {3, 4, 12});
    MeshNode(store, 3, {3, 0, 0});
    MeshElement(store, 1, 1, {1, 2});
    MeshElement(store, 2, 3, {1, 3, 2}); // a plane triangle
    in.Label7 = QStringLiteral("Węzeł");
    in.Label8 = QStringLiteral("2");

    EXPECT_EQ(Lines(InfoOf(store, view, 2, st, in)), (QStringList{"Współrzędne", "Węzeł 2", " x = 3 m ", " y = 4 m ", " z = 12 m "}));
    // Without results an element shows its centre.
    in.Label8 = QStringLiteral("1");
    Inspection r = InfoOf(store, view, -1, st, in);
    EXPECT_EQ(Lines(r), (QStringList{"Współrzędne CEN", "Element 1", " x = 1,5 m ", " y = 2 m ", " z = 6 m "}));
    EXPECT_EQ(r.Pixel, Pixel(store.Mesh(1).DrawnCentre));

    // With results a bar gives its length, a plate its area.
    store.ResultsLoaded = 1;
    EXPECT_EQ(Lines(InfoOf(store, view, -1, st, in)),
              (QStringList{"Długość", " L  = 13,000 m ", " Lx = 3,000 m ", " Ly = 4,000 m ", " Lz = 12,000 m "}));
    // Nodes 1 and 3 lie along X, so the triangle has no projection on YZ.
    r = InfoOf(store, view, -2, st, in);
    EXPECT_EQ(r.Tip.Title, "Pole");
    // Projections 6 (XY) and 18 (XZ): A = sqrt(6^2 + 18^2).
    EXPECT_EQ(Lines(r), (QStringList{"Pole", " A   = 18,974 m2", " Axy = 6,000 m2", " Axz = 18,000 m2", " Ayz = 0,000 m2"}));

    // Nothing for an item it does not measure.
    EXPECT_FALSE(InfoOf(store, view, 99, st, in).Shown);
    EXPECT_FALSE(InfoOf(store, view, -99, st, in).Shown);
}

TEST_F(InspectionFixture, DisplacementsCarryTheUnitsOfTheSwitch) {
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    store.ResultsLoaded = 1;
    MeshNode(store, 1, {1, 1, 0});
    // The six values fill the lines in order, three shifts and then three rotations. 1.234e-6
    // keeps an exponent of three digits, while 3e-9 is shown as plain 0.
    store.Mesh(1).ShownResults = {0.0125f, -0.5f, 0, 0.000001234f, 0, 3e-9f};
    in.Label9 = QStringLiteral("Przemieszczenia");
    Inspection r = DisplacementsOf(store, view, 1, st, in);
    EXPECT_EQ(r.Mode, PokazDispl);
    EXPECT_EQ(r.BarCaption, "Przemieszczenia");
    EXPECT_EQ(Lines(r), (QStringList{"Przemieszczenia", "δx=0,0125 m ", "δy=-0,5 m ", "δz=0 m ", "φx=1,234E-006 tg",
                                     "φy=0 tg", "φz=0 tg"}));
    // The switch replaces the units and leaves the figures alone; one shift and one rotation are
    // checked since their units differ.
    st.GeneralUnits = true;
    r = DisplacementsOf(store, view, 1, st, in);
    EXPECT_EQ(r.Tip.Lines[0], "δx=0,0125 qL⁴/EJ");
    EXPECT_EQ(r.Tip.Lines[3], "φx=1,234E-006 qL³/EJ");
    // With a node component chosen the window sits at the displaced node.
    store.Counters.NodeComponent = 1;
    // The shift is multiplied by the scale: 1 + 100 * 0.0125 = 2.25 and 1 - 100 * 0.5 = -49.
    store.Counters.DeformationScale = 100;
    r = DisplacementsOf(store, view, 1, st, in);
    EXPECT_EQ(r.Pixel, Pixel({2.25f, -49, 0}));
}

TEST_F(InspectionFixture, InternalForcesShowTheItemsOwnForcesOrTheTitleAlone) {
    store.Settings.ModelView = 0;
    store.Settings.MeshView = 1;
    store.ResultsLoaded = 1;
    MeshNode(store, 1, {0, 0, 0});
    MeshNode(store, 2, {4, 0, 0});
    MeshNode(store, 3, {0, 3, 0});
    MeshElement(store, 1, 1, {1, 2});    // a truss bar
    MeshElement(store, 2, 5, {1, 2, 3}); // a shell
    // Two slots hold the same force with opposite signs; the window must show the positive 12.
    store.Mesh(1).ElementResults()[0] = -12;
    store.Mesh(1).ElementResults()[18] = 12;

    // The bar first: its axial force under the title.
    mouse.ContextItem = -1;
    pointer.Silywewnetrzne1Click();
    EXPECT_EQ(entry.tipTitle, "Siły wewnętrzne");
    // The recorded lines count from 1 here, unlike Tip.Lines, which starts at 0.
    EXPECT_EQ(entry.tipLines[1], "Nx=12 kN");
    EXPECT_EQ(entry.tipShownLines, 1);
    EXPECT_EQ(store.MouseMode, PokazVol);
    EXPECT_EQ(host.highlights.back(), -1);
    EXPECT_EQ(entry.tipAt, Pixel(store.Mesh(1).DrawnCentre));

    // Then the shell: none of the bar's forces under its title.
    mouse.ContextItem = -2;
    pointer.Silywewnetrzne1Click();
    EXPECT_EQ(entry.tipTitle, "Siły wewnętrzne");
    // Both the window and the pointer's own count must drop to zero, or the bar's line would stay
    // visible.
    EXPECT_EQ(entry.tipShownLines, 0);
    EXPECT_EQ(mouse.TipLineCount, 0);
}

} // namespace
