// The merge's searches through the users of a point answer as the searches
// through the grid cells do, and a tall model (a whole column of objects in
// each X-Y cell) merges its copies as a flat one would.

#include <gtest/gtest.h>

#include <array>

#include "core/coincidence_grid.h"
#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/neighbours.h"
#include "core/options.h"
#include "model_builder.h"

using namespace kelta;
using kelta::test::ModelBuilder;

namespace {

std::vector<int32_t> List(const ModelStore& s, int obj, int l) {
    std::vector<int32_t> v;
    for (int k = 1; k <= s.Obj(obj).Len(l); ++k)
        v.push_back(s.Obj(obj).Ref(l, k));
    return v;
}

std::vector<int32_t> SidePoints(const ModelStore& s, int obj) {
    std::vector<int32_t> v;
    for (int32_t side : List(s, obj, 2))
        for (int32_t p : List(s, side, 1))
            v.push_back(p);
    return v;
}

void FitExtent(ModelStore& s) {
    ResetExtent(s.Header);
    for (int i = 1; i <= s.Header.N; ++i)
        IfMinMaxData(s, s.Obj(i).Point);
}

} // namespace

TEST(MergeSearch, PointUsersAnswerAsTheGridCells) {
    // Columns of points 3 x 3 in plan, 6 levels; vertical and horizontal
    // lines between them, each drawn three times: twice at its centre and
    // once with the centre moved into a neighbouring cell, so that both the
    // number order within a cell and the order of the cells decide.
    ModelStore s;
    ModelBuilder b(s, 0.01f);
    int pt[3][3][6];
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 6; ++z)
                pt[x][y][z] = b.Point(float(x), float(y), float(z));
    std::vector<int> lines;
    auto line3 = [&](int p, int q) {
        const TPoint3D c = (s.Obj(p).Point + s.Obj(q).Point) * 0.5f;
        for (int copy = 0; copy < 3; ++copy) {
            const int l = copy == 1 ? b.Line({q, p}) : b.Line({p, q});
            const float shift = 0.06f * float(lines.size() % 5); // 0 to 2.5 cells
            s.Obj(l).Point = copy == 2 ? TPoint3D(c.X + shift, c.Y - shift, c.Z) : c;
            lines.push_back(l);
        }
    };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 6; ++z) {
                if (z + 1 < 6) line3(pt[x][y][z], pt[x][y][z + 1]);
                if (x + 1 < 3) line3(pt[x][y][z], pt[x + 1][y][z]);
            }
    // Surfaces on the vertical lines of one column face, twice over.
    std::vector<int> surfaces;
    for (int z = 0; z + 1 < 6; ++z) {
        const int v0 = b.Line({pt[0][0][z], pt[0][0][z + 1]}), v1 = b.Line({pt[1][0][z], pt[1][0][z + 1]});
        const int h0 = b.Line({pt[0][0][z], pt[1][0][z]}), h1 = b.Line({pt[0][0][z + 1], pt[1][0][z + 1]});
        for (int copy = 0; copy < 2; ++copy) {
            const int f =
                b.Surface({pt[0][0][z], pt[1][0][z], pt[1][0][z + 1], pt[0][0][z + 1]}, {h0, v1, h1, v0});
            s.Obj(f).Point = TPoint3D(0.5f, 0, float(z) + 0.5f);
            surfaces.push_back(f);
        }
    }
    // A line naming no object of the model: searched through the cells.
    const int stray = b.Line({0, pt[0][0][0]});
    lines.push_back(stray);
    lines.push_back(b.Line({0, pt[0][0][0]}));
    FitExtent(s);

    XYGridIndex grid;
    grid.InitXYMac(s);
    std::vector<GridItem> items;
    for (int i = 1; i <= s.Header.N; ++i)
        items.push_back({i, s.Obj(i).Point});
    grid.EnterMany(items);
    // Some copies merged away already: they are passed over by both.
    for (size_t k = 0; k < lines.size(); k += 7)
        s.Obj(lines[k]).Kind = KindDeleted;

    PointUsers users;
    users.Build(s, KindLine);
    int found = 0;
    for (int l : lines) {
        const std::vector<int32_t> pts = List(s, l, 1);
        const int viaGrid = SprawdzLinie2(s, grid, s.Obj(l).Point, l, pts);
        EXPECT_EQ(SprawdzLinie2(s, grid, users, s.Obj(l).Point, l, pts), viaGrid) << "line " << l;
        found += viaGrid > 0;
    }
    EXPECT_GT(found, int(lines.size()) / 2); // the table is not all misses
    users.Build(s, KindSurface);
    for (int f : surfaces) {
        const std::vector<int32_t> pts = SidePoints(s, f);
        const int viaGrid = SprawdzPowierzchnie2(s, grid, s.Obj(f).Point, f, pts);
        EXPECT_GT(viaGrid, 0);
        EXPECT_EQ(SprawdzPowierzchnie2(s, grid, users, s.Obj(f).Point, f, pts), viaGrid) << "surface " << f;
    }
}

TEST(MergeSearch, TallColumnCopiesMergeIntoTheLastCopy) {
    // One column of 40 levels, every segment drawn three times: each copy
    // merges into the next one, so the third copy of each segment survives,
    // and a multiline over the first copies follows them to it.
    ModelStore s;
    ModelBuilder b(s);
    std::vector<int> pts;
    for (int z = 0; z <= 40; ++z)
        pts.push_back(b.Point(0, 0, float(z)));
    std::vector<std::array<int, 3>> copies;
    for (int z = 0; z < 40; ++z) {
        std::array<int, 3> c{};
        for (int& l : c) {
            l = b.Line({pts[size_t(z)], pts[size_t(z) + 1]});
            s.Obj(l).Point = TPoint3D(0, 0, float(z) + 0.5f);
        }
        copies.push_back(c);
    }
    const int multi = b.Multiline({copies[0][0], copies[1][0]});
    s.Obj(multi).Point = TPoint3D(0, 0, 1);
    FitExtent(s);
    Neighbours nb = Neighbours::Defaults();
    OptionsSettings options;
    EXPECT_EQ(PorzadkujData(s, nb, options, 1, s.Header.N), 80);
    for (const auto& c : copies) {
        EXPECT_EQ(s.Obj(c[0]).Kind, KindDeleted);
        EXPECT_EQ(s.Obj(c[1]).Kind, KindDeleted);
        EXPECT_EQ(s.Obj(c[2]).Kind, KindLine);
    }
    EXPECT_EQ(List(s, multi, 2), (std::vector<int32_t>{copies[0][2], copies[1][2]}));
}
