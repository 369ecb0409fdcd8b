// One element drawn as a solid into a bitmap: which elements are left out,
// the bar's section axes, its caps as pixels of a known section seen along
// the bar, and damaged input that must leave the picture untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "solidview/solid_view.h"
#include "view/mesh_fixture.h"

namespace kelta {
namespace {

using test::MeshElement;
using test::MeshNode;

constexpr int BeamType = 2;  // "BEAM-3D"
constexpr int ShellType = 6; // "QU-SHELL"
constexpr int TriShellType = 5;
constexpr int BrickType = 10; // "BOD-8w"

// A bar from node 1 to node 2 along z, its orientation node 3 on +y, made
// from line object 3 between point objects 1 and 2; seen from +z at 500
// pixels a unit on a 400 x 300 bitmap.
struct BarScene : test::SceneFixture {
    SectionOutlineCache sections;
    ElementFaces faces;
    int element = 4;

    BarScene(const QString& section, TPoint3D a = {0, 0, 0}, TPoint3D b = {0, 0, 1})
        : SceneFixture(400, 300, {-1, -1, -1}, {1, 1, 1}, 500) {
        store.Units.LengthUnit = 2; // "m "
        store.Settings.ModelLoaded = 1;
        MeshNode(store, 1, a);
        MeshNode(store, 2, b);
        MeshNode(store, 3, {a.X, a.Y + 1, a.Z});
        MeshElement(store, element, BeamType, {1, 2, 3});
        MeshRecord& r = store.Mesh(element);
        r.Section = 1;
        r.Material = 1;
        store.Register.Count = 2;
        store.Register.Entry(1).Cells[9] = section;
        const int p1 = store.AddObject(KindPoint), p2 = store.AddObject(KindPoint);
        store.Obj(p1).Point = a;
        store.Obj(p2).Point = b;
        const int line = store.AddObject(KindLine);
        store.Obj(line).Ref(1, 1) = p1;
        store.Obj(line).Ref(1, 2) = p2;
        store.Obj(line).Len(1) = 2;
        r.SourceObject = line;
        store.Counters.DepthNear = 998;
        store.Counters.DepthFar = 1001;
    }
    int Draw(std::span<const float> values = {}, bool pair = false) {
        RasterTarget t{bitmap, buffer, view};
        return DrawSolidElement(t, store, element, values, 16, 0, 1, pair, {}, {}, sections, faces);
    }
    int Painted() const { return bitmap.Width() * bitmap.Height() - Count(0xFFFFFFFFu); }
    QRect PaintedBox() const {
        QRect box;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.Pixel(x, y) != 0xFFFFFFFFu) box |= QRect(x, y, 1, 1);
        return box;
    }
};

const QString Rectangle = QStringLiteral("Prostokątny 0,2x0,5");

TEST(SolidDrawing, ElementsLeftOut) {
    struct Row {
        const char* name;
        std::function<void(BarScene&)> change;
        int faces;
    };
    const Row rows[] = {
        {"rectangle", [](BarScene&) {}, 4},
        {"unit L", [](BarScene& f) { f.store.Units.LengthUnit = 3; }, 0},
        {"no material", [](BarScene& f) { f.store.Mesh(f.element).MaterialWord = -1; }, 0},
        {"boundary spring", [](BarScene& f) { f.store.Mesh(f.element).Type = 19; }, 0},
        {"no section", [](BarScene& f) { f.store.Mesh(f.element).Section = 0; }, 0},
        {"section beyond the register", [](BarScene& f) { f.store.Mesh(f.element).Section = 3; }, 0},
        {"DEF", [](BarScene& f) { f.store.Register.Entry(1).Cells[9] = QStringLiteral("DEF"); }, 0},
        {"damaged text",
         [](BarScene& f) { f.store.Register.Entry(1).Cells[9] = QStringLiteral("Prostokątny 0,2xabc"); }, 0},
        {"missing node", [](BarScene& f) { f.store.Mesh(f.element).Nodes[1] = 99; }, 0},
        {"missing orientation node", [](BarScene& f) { f.store.Mesh(f.element).Nodes[2] = 0; }, 0},
        {"no element", [](BarScene& f) { f.element = 5; }, 0},
        // A bar wholly off the bitmap, and one crossing it with both ends off.
        {"off the bitmap",
         [](BarScene& f) {
             f.store.Mesh(1).Coordinates = {5, 5, 0};
             f.store.Mesh(2).Coordinates = {5, 5, 1};
             f.store.Mesh(3).Coordinates = {5, 6, 0};
         },
         0},
        {"crossing the bitmap",
         [](BarScene& f) {
             f.store.Mesh(1).Coordinates = {-5, 0, 0};
             f.store.Mesh(2).Coordinates = {5, 0, 0};
             f.store.Mesh(3).Coordinates = {-5, 1, 0};
         },
         4},
        {"box",
         [](BarScene& f) {
             f.store.Register.Entry(1).Cells[9] = QStringLiteral("Skrzynkowy 0,2x0,5x0,02x0,02x0,01");
         },
         8},
        {"IPE 80",
         [](BarScene& f) {
             f.store.Register.Entry(1).Cells[9] =
                 QStringLiteral("Profil  7-0xh = 80 mmxs = 46 mmxt = 5,2 mmxg = 3,8 mm");
         },
         14},
    };
    for (const Row& r : rows) {
        BarScene f(Rectangle);
        r.change(f);
        EXPECT_EQ(f.Draw(), r.faces) << r.name;
    }
}

TEST(SolidDrawing, ShellThickness) {
    struct Row {
        const char* thickness;
        int type, faces;
    };
    for (const Row& r : {Row{"0,1", ShellType, 6}, Row{"0,1", TriShellType, 5}, Row{"0", ShellType, 0},
                         Row{"-1", ShellType, 0}, Row{"abc", ShellType, 0}}) {
        BarScene f(Rectangle);
        MeshNode(f.store, 5, {0.5f, 0, 0});
        MeshNode(f.store, 6, {0.5f, 0.5f, 0});
        MeshNode(f.store, 7, {0, 0.5f, 0});
        f.element = 8;
        MeshElement(f.store, 8, r.type, {1, 5, 6, 7});
        f.store.Mesh(8).Section = 2;
        f.store.Register.Entry(2).Cells[1] = QString::fromLatin1(r.thickness);
        f.store.Mesh(8).SourceObject = 3;
        EXPECT_EQ(f.Draw(), r.faces) << r.thickness << " " << r.type;
        if (r.faces == 6) {
            // The slab's faces lie half the thickness either side.
            EXPECT_FLOAT_EQ(std::fabs(f.faces.Faces[0].Corners[0].Z), 0.05f);
            EXPECT_FLOAT_EQ(f.faces.Faces[0].Corners[0].Z, -f.faces.Faces[1].Corners[0].Z);
        }
    }
}

TEST(SolidDrawing, SolidFaceValues) {
    const float q[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(SolidFaceValues(4, 8, 5, q), (std::array<float, 4>{3, 4, 8, 7}));
    EXPECT_EQ(SolidFaceValues(4, 8, 6, q), (std::array<float, 4>{4, 1, 5, 8}));
    EXPECT_EQ(SolidFaceValues(4, 4, 3, std::span(q, 4)), (std::array<float, 4>{2, 3, 4, 4}));
    EXPECT_EQ(SolidFaceValues(4, 4, 4, std::span(q, 4)), (std::array<float, 4>{3, 1, 4, 4}));
    EXPECT_EQ(SolidFaceValues(3, 4, 0, std::span(q, 4)), (std::array<float, 4>{1, 2, 3, 4}));
}

TEST(SolidDrawing, BrickFacesAndTheirCodes) {
    BarScene f(Rectangle);
    const TPoint3D c[8] = {{0, 0, 0},    {0.2f, 0, 0},    {0.2f, 0.2f, 0},    {0, 0.2f, 0},
                           {0, 0, 0.2f}, {0.2f, 0, 0.2f}, {0.2f, 0.2f, 0.2f}, {0, 0.2f, 0.2f}};
    for (int k = 0; k < 8; ++k)
        MeshNode(f.store, 10 + k, c[k]);
    f.element = 20;
    MeshElement(f.store, 20, BrickType, {10, 11, 12, 13, 14, 15, 16, 17});
    f.store.Mesh(20).SourceObject = 3;
    const float values[8] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    EXPECT_EQ(f.Draw(values), 6);
    // Face 5 is (P3, P4, P8, P7).
    EXPECT_EQ(f.faces.Faces[4].FaceCode, 5);
    EXPECT_EQ(f.faces.Faces[4].Corners[0], c[2]);
    EXPECT_EQ(f.faces.Faces[4].Corners[2], c[7]);
    // The top face (seen from +z) is coloured from the values.
    EXPECT_GT(f.Painted(), 0.9 * 100 * 100);
}

TEST(SolidDrawing, SectionAxes) {
    // Along +x with the orientation point on +y: W = +y, the height axis -z.
    BarScene f(Rectangle, {0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(f.Draw(), 4);
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(f.faces.WidthAxis[size_t(e)], (TPoint3D{0, 1, 0}));
        EXPECT_EQ(f.faces.NormalAxis[size_t(e)], (TPoint3D{0, 0, 1}));
    }
    // Corners 1 and 4 lie at end 1, 2 and 3 at end 2.
    for (int k = 0; k < 4; ++k) {
        const auto& face = f.faces.Faces[size_t(k)].Corners;
        EXPECT_EQ(face[0].X, 0);
        EXPECT_EQ(face[3].X, 0);
        EXPECT_EQ(face[1].X, 1);
        EXPECT_EQ(face[2].X, 1);
    }

    // With results: zero rotations keep the rest axes; a rotation about the
    // bar turns both axes by its arctangent.
    f.store.ResultsLoaded = 1;
    f.store.Settings.ModelLoaded = 0;
    f.store.Counters.DeformationScale = 1;
    ASSERT_EQ(f.Draw(), 4);
    EXPECT_EQ(f.faces.WidthAxis[0], (TPoint3D{0, 1, 0}));
    const float turn = std::tan(30.0f * 3.14159265f / 180);
    f.store.Mesh(2).ShownResults[3] = turn;
    ASSERT_EQ(f.Draw(), 4);
    EXPECT_EQ(f.faces.WidthAxis[0], (TPoint3D{0, 1, 0}));
    EXPECT_NEAR(f.faces.WidthAxis[1].Y, std::cos(0.5236), 1e-5);
    EXPECT_NEAR(f.faces.WidthAxis[1].Z, std::sin(0.5236), 1e-5);
    EXPECT_NEAR(f.faces.NormalAxis[1].Y, -std::sin(0.5236), 1e-5);
    EXPECT_NEAR(f.faces.NormalAxis[1].Z, std::cos(0.5236), 1e-5);
    // The pair's second member is turned by 180 degrees about the bar.
    f.store.ResultsLoaded = 0;
    ASSERT_EQ(f.Draw({}, true), 4);
    EXPECT_EQ(f.faces.WidthAxis[0], (TPoint3D{0, -1, 0}));
    EXPECT_EQ(f.faces.NormalAxis[0], (TPoint3D{0, 0, -1}));
}

// Seen along the bar, the cap at its nearer end is the section centred on
// the node: 0,2 along the width axis (+y, up the screen) and 0,4 along the
// height axis (+x), at 500 pixels a unit 100 x 200 pixels.
TEST(SolidDrawing, CapOfTheNearerLineEndIsTheSectionOnScreen) {
    BarScene f(QStringLiteral("Prostokątny 0,2x0,4"));
    // Neither values nor the solid view: only the cap is painted.
    EXPECT_EQ(f.Draw(), 4);
    const QRect box = f.PaintedBox();
    const QPoint centre = f.Pixel({0, 0, 1});
    EXPECT_NEAR(box.width(), 200, 2);
    EXPECT_NEAR(box.height(), 100, 2);
    EXPECT_NEAR(box.center().x(), centre.x(), 1);
    EXPECT_NEAR(box.center().y(), centre.y(), 1);
    EXPECT_NEAR(f.Painted(), 100 * 200, 100 * 200 * 0.03);
}

TEST(SolidDrawing, ISectionCapAreaOnScreen) {
    // h 400, s 200, t 20 mm at 500 pixels a metre: 200, 100 and 10 pixels;
    // flanges 1.5t, the web t, four root chamfers t: 4900 pixels.
    BarScene f(QStringLiteral("Profil  8-0xh = 400 mmxs = 200 mmxt = 20 mmxg = 11 mm"));
    EXPECT_EQ(f.Draw(), 14);
    const double h = 200, s = 100, t = 10;
    EXPECT_NEAR(f.Painted(), 3 * s * t + t * (h - 3 * t) + 2 * t * t, 0.1 * 4900);
    EXPECT_NEAR(f.PaintedBox().width(), 200, 2); // h along the height axis (+x)
    EXPECT_NEAR(f.PaintedBox().height(), 100, 2);
}

TEST(SolidDrawing, CapsOnlyAtTheNearerEndOfTheLine) {
    struct Row {
        const char* name;
        TPoint3D first, second; // the line's points
        bool objects;
        bool capped;
    };
    const Row rows[] = {
        {"line end nearer", {0, 0, 0}, {0, 0, 1}, true, true},
        {"inner element of a divided line", {0, 0, -1}, {0, 0, 2}, true, false},
        {"line end farther", {0, 0, 0}, {0, 0, 3}, true, false},
        {"no model objects", {0, 0, 0}, {0, 0, 1}, false, false},
    };
    for (const Row& r : rows) {
        BarScene f(QStringLiteral("Prostokątny 0,2x0,4"));
        f.store.Obj(1).Point = r.first;
        f.store.Obj(2).Point = r.second;
        f.store.Settings.ModelLoaded = r.objects;
        EXPECT_EQ(f.Draw(), 4) << r.name;
        EXPECT_EQ(f.Painted() > 0, r.capped) << r.name;
    }
}

TEST(SolidDrawing, SolidViewShadesTheFaces) {
    // Seen from the side, the faces of the bar show only with the view on.
    BarScene f(QStringLiteral("Prostokątny 0,2x0,4"), {-0.3f, 0, 0}, {0.3f, 0, 0});
    f.store.Settings.ModelLoaded = 0; // no caps (seen edge-on they are a line)
    EXPECT_EQ(f.Draw(), 4);
    EXPECT_EQ(f.Painted(), 0);
    f.store.DepthOrderRefresh = 1;
    EXPECT_EQ(f.Draw(), 4);
    // The face toward the eye: 0,6 long and 0,2 wide.
    EXPECT_NEAR(f.Painted(), 300 * 100, 300 * 100 * 0.03);
}

// A bar whose section spans a pixel or two on screen is drawn by the face
// that shows most of it: a band along the bar, not a bar of nothing.
TEST(SolidDrawing, ThinBarIsABandAlongItsLength) {
    BarScene f(QStringLiteral("Prostokątny 0,2x0,4"), {-18, 0, 0}, {18, 0, 0});
    f.store.Header.Scale = 5; // the section's half-diagonal 0,22 is 1,1 pixels
    f.store.Settings.ModelLoaded = 0;
    f.store.DepthOrderRefresh = 1;
    f.store.Counters.DepthNear = 999;
    f.store.Counters.DepthFar = 1001;
    EXPECT_EQ(f.Draw(), 4);
    const QRect box = f.PaintedBox();
    EXPECT_NEAR(box.width(), 180, 2);
    EXPECT_LE(box.height(), 3);
    EXPECT_GE(f.Painted(), 180);
}

// Nothing that is not finite reaches a pixel or the depth buffer.
TEST(SolidDrawing, DamagedInputLeavesThePictureUntouched) {
    struct Row {
        const char* name;
        std::function<void(BarScene&)> change;
    };
    const Row rows[] = {
        {"pipe of diameter 0",
         [](BarScene& f) { f.store.Register.Entry(1).Cells[9] = QStringLiteral("Rurowy 0x0"); }},
        {"tube of diameter 0",
         [](BarScene& f) {
             f.store.Register.Entry(1).Cells[9] = QStringLiteral("Profil  11-0xD = 0 mmxg = 0 mm");
         }},
        {"zero length",
         [](BarScene& f) {
             f.store.Mesh(2).Coordinates = {0, 0, 0};
         }},
        {"orientation on the axis",
         [](BarScene& f) {
             f.store.Mesh(3).Coordinates = {0, 0, 0.5f};
         }},
        {"infinite dimension",
         [](BarScene& f) { f.store.Register.Entry(1).Cells[9] = QStringLiteral("Prostokątny 1e39x0,2"); }},
        {"collinear shell",
         [](BarScene& f) {
             MeshNode(f.store, 5, {0, 0, 0.5f});
             MeshNode(f.store, 6, {0.3f, 0, 0});
             f.element = 8;
             MeshElement(f.store, 8, ShellType, {1, 5, 2, 6});
             f.store.Mesh(8).Section = 2;
             f.store.Register.Entry(2).Cells[1] = QStringLiteral("0,1");
             f.store.Mesh(8).SourceObject = 3;
         }},
        {"displacement not finite",
         [](BarScene& f) {
             f.store.Counters.DeformationScale = 1;
             f.store.Mesh(2).ShownResults[0] = std::nanf("");
         }},
    };
    for (const Row& r : rows) {
        BarScene f(QStringLiteral("Prostokątny 0,2x0,4"));
        f.store.DepthOrderRefresh = 1;
        r.change(f);
        const QImage before = f.bitmap.Image().copy();
        std::vector<float> depths;
        for (int y = 1; y <= f.buffer.Height(); ++y)
            for (int x = 1; x <= f.buffer.Width(); ++x)
                depths.push_back(f.buffer.Depth(x, y));
        EXPECT_EQ(f.Draw(), 0) << r.name;
        EXPECT_TRUE(f.bitmap.Image() == before) << r.name;
        size_t i = 0;
        bool same = true;
        for (int y = 1; y <= f.buffer.Height(); ++y)
            for (int x = 1; x <= f.buffer.Width(); ++x)
                same &= std::memcmp(&depths[i++], &f.buffer.Depth(x, y), sizeof(float)) == 0;
        EXPECT_TRUE(same) << r.name;
    }
}

} // namespace
} // namespace kelta
