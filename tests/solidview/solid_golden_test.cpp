// Golden pictures of the solid view at 400 x 300: a row of columns of every
// section shape and profile family (with a pair of channels), and a slab of
// shell elements beside a block of 8-node solids coloured by a value map.
// Written by scripts/update-golden.sh and looked at before they are kept.
#include <gtest/gtest.h>

#include <vector>

#include "solidview/solid_view.h"
#include "view/golden.h"
#include "view/mesh_fixture.h"

namespace kelta {
namespace {

using test::MeshElement;
using test::MeshNode;

struct SolidScene : test::SceneFixture {
    SectionOutlineCache sections;
    ElementFaces faces;
    int nodes = 0, elements = 0;
    std::vector<bool> pairs; // per element: a channel pair, drawn twice

    SolidScene(TPoint3D min, TPoint3D max, float scale, float tilt = -65)
        : SceneFixture(400, 300, min, max, scale) {
        store.Units.LengthUnit = 2;
        store.Settings.ModelLoaded = 1;
        store.DepthOrderRefresh = 1;
        view.MatrixRotateWokolOsi(true, false, false, tilt);
        view.MatrixRotateWokolOsi(false, true, false, 25);
        pairs.push_back(false);
    }
    int Node(TPoint3D p) { return MeshNode(store, ++nodes, p); }
    int Point(TPoint3D p) {
        const int o = store.AddObject(KindPoint);
        store.Obj(o).Point = p;
        return o;
    }
    // A column from a up by height, its section a new register entry, made
    // from a line object of its own (so both its ends are line ends).
    void Column(TPoint3D a, float height, const char* section, int material) {
        const int entry = ++store.Register.Count;
        store.Register.Entry(entry).Cells[9] = QString::fromUtf8(section);
        const TPoint3D b{a.X, a.Y, a.Z + height};
        const int n1 = Node(a), n2 = Node(b), n3 = Node({a.X + 1, a.Y, a.Z});
        const int line = store.AddObject(KindLine);
        store.Obj(line).Ref(1, 1) = Point(a);
        store.Obj(line).Ref(1, 2) = Point(b);
        store.Obj(line).Len(1) = 2;
        MeshElement(store, ++elements, 2, {n1, n2, n3});
        Finish(elements, entry, material, line);
    }
    void Finish(int e, int section, int material, int source) {
        MeshRecord& r = store.Mesh(e);
        r.Section = uint8_t(section);
        r.Material = uint8_t(material);
        r.SourceObject = source;
        pairs.resize(size_t(e) + 1, false);
    }
    // Draws every element in the painter's order; values(e) gives the
    // element's corner values (none: shaded).
    void DrawAll(const std::function<std::vector<float>(int)>& values = {}) {
        store.Settings.ShownElementCount = store.Counters.NE;
        DepthOrderScratch scratch;
        UstawKolejnoscElementow(store, view, scratch);
        RasterTarget t{bitmap, buffer, view};
        for (int k = 1; k <= store.Counters.NE; ++k) {
            const int e = store.Mesh(k).DrawOrder;
            const std::vector<float> v = values ? values(e) : std::vector<float>{};
            DrawSolidElement(t, store, e, v, 16, 0, 1, false, {}, {}, sections, faces);
            if (e < int(pairs.size()) && pairs[size_t(e)])
                DrawSolidElement(t, store, e, v, 16, 0, 1, true, {}, {}, sections, faces);
        }
    }
};

TEST(SolidGolden, ColumnsOfEverySection) {
    // Seen from high up, so that the caps show the sections' shapes.
    SolidScene f({0, 0, 0}, {4.2f, 1.4f, 1.2f}, 75, -35);
    const char* sections[] = {
        "Prostokątny 0,2x0,3",
        "Skrzynkowy 0,3x0,3x0,03x0,03x0,03",
        "Teowy   0,3x0,3x0,04x0,03x0,04x0,2",
        "Kołowy 0,3",
        "Rurowy 0,3x0,22",
        "Profil  0-0xa = 200 mmxa = 200 mmxg = 20 mm",
        "Profil  1-0xb = 250 mmxa = 150 mmxg = 20 mm",
        "Profil  2-0xh = 300 mmxs = 100 mmxt = 16 mmxg = 10 mm",
        "Profil  3-0xh = 300 mmxs = 100 mmxt = 15 mmxg = 10 mm",
        "Profil  4-0xh = 200 mmxs = 200 mmxt = 20 mmxg = 20 mm",
        "Profil  5-0xh = 300 mmxs = 120 mmxt = 20 mmxg = 20 mm",
        "Profil  6-0xh = 300 mmxs = 125 mmxt = 20 mmxg = 11 mm",
        "Profil  8-0xh = 300 mmxs = 300 mmxt = 19 mmxg = 11 mm",
        "Profil  11-0xD = 300 mmxg = 30 mm",
        "Profil  2-0xh = 300 mmxs = 100 mmxt = 16 mmxg = 10 mmxd1 = 0,1",
    };
    int k = 0;
    for (const char* s : sections) {
        f.Column({float(k % 8) * 0.6f, float(k / 8) * 1.2f, 0}, 1.2f, s, 1 + k % 3 * 2);
        ++k;
    }
    f.pairs[size_t(f.elements)] = true;
    f.DrawAll();
    test::ExpectGolden(f.bitmap.Image(), QStringLiteral("solid_columns.png"), QStringLiteral("solidview"));
}

TEST(SolidGolden, SlabAndBlockWithAValueMap) {
    SolidScene f({0, 0, 0}, {5, 3, 2}, 55);
    // A slab of 4 x 3 QU-SHELL elements 0,2 thick at z = 0.
    const int slab = ++f.store.Register.Count;
    f.store.Register.Entry(slab).Cells[1] = QStringLiteral("0,2");
    const int surface = f.store.AddObject(KindSurface);
    int grid[5][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            grid[i][j] = f.Node({float(i), float(j), 0});
    int& e = f.elements;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            MeshElement(f.store, ++e, 6, {grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
            f.Finish(e, slab, 2, surface);
        }
    // A block of 2 x 2 x 2 bricks of 0,5 on the slab, coloured by height.
    const int solid = f.store.AddObject(KindSolid);
    int cube[3][3][3];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                cube[i][j][k] = f.Node({3.2f + 0.5f * i, 0.5f + 0.5f * j, 0.1f + 0.5f * k});
    const int firstBrick = e + 1;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                MeshElement(f.store, ++e, 10,
                            {cube[i][j][k], cube[i + 1][j][k], cube[i + 1][j + 1][k], cube[i][j + 1][k],
                             cube[i][j][k + 1], cube[i + 1][j][k + 1], cube[i + 1][j + 1][k + 1],
                             cube[i][j + 1][k + 1]});
                f.Finish(e, 0, 3, solid);
            }
    f.DrawAll([&](int el) -> std::vector<float> {
        if (el < firstBrick) return {};
        std::vector<float> v;
        for (int c = 0; c < 8; ++c)
            v.push_back(f.store.Mesh(f.store.Mesh(el).Nodes[size_t(c)]).Coordinates.Z);
        return v;
    });
    test::ExpectGolden(f.bitmap.Image(), QStringLiteral("solid_slab_block.png"), QStringLiteral("solidview"));
}

} // namespace
} // namespace kelta
