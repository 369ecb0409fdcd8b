// Whole pictures: a portal frame whose records hold closed-form moments,
// the multi-scheme picture, and the store left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "picture_fixture.h"
#include "results/bar_sign.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int Beam = 2;

// A pinned-base portal frame: columns 4 high, beam 6 long, a horizontal
// load H = 10 at the top left. Equal columns take H / 2 each, so the
// moments are 0 at the bases and H h / 2 = 20 at the corners, and the beam
// runs from -20 to 20 (statics: the beam's shear 40 / 6 balances the
// columns' axial forces).
struct PortalFixture : PictureFixture {
    struct Member {
        int Element, From, To;
        float M1, M2; // true end moments
    };
    std::vector<Member> members{{11, 1, 2, 0, 20}, {12, 2, 3, -20, 20}, {13, 4, 3, 0, -20}};

    PortalFixture() : PictureFixture(800, 600, {0, 0, 0}, {6, 4, 0}, 40) {
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {0, 4, 0});
        MeshNode(store, 3, {6, 4, 0});
        MeshNode(store, 4, {6, 0, 0});
        // Orientation nodes: inside the frame for the columns, above the beam.
        MeshNode(store, 5, {3, 0, 0});
        MeshNode(store, 6, {0, 9, 0});
        MeshElement(store, 11, Beam, {1, 2, 5});
        MeshElement(store, 12, Beam, {2, 3, 6});
        MeshElement(store, 13, Beam, {4, 3, 5});
        store.Counters.NN = 6;
        for (const Member& m : members) {
            R(m.Element, 1, 6) = BarTrueValue(m.M1, 1);
            R(m.Element, 2, 6) = BarTrueValue(m.M2, 2);
        }
        ShowElement(6, 0, -20, 20); // factor 2.5
    }
};

// The pixel of a model point on the identity view of the fixture, written
// out: centre (3, 2), 40 pixels per unit, 800 x 600.
QPoint Pixel(double x, double y) {
    return {400 + int(std::lround((x - 3) * 40)), 300 - int(std::lround((y - 2) * 40))};
}

TEST(PortalFrame, CacheHoldsTheEndMomentsAtTheTips) {
    PortalFixture f;
    f.Draw();
    ASSERT_EQ(f.buffers.Cache.Count(), 6);
    const double s = 2.5;
    // Local y: +X for the left column, -X for the right one (towards the
    // orientation node inside), +Y for the beam.
    const double uy[3][2] = {{1, 0}, {0, 1}, {-1, 0}};
    for (size_t k = 0; k < f.members.size(); ++k) {
        const auto& m = f.members[k];
        const ResultPoint& r1 = f.buffers.Cache.Record(int(2 * k + 1));
        const ResultPoint& r2 = f.buffers.Cache.Record(int(2 * k + 2));
        EXPECT_EQ(r1.Value, m.M1);
        EXPECT_EQ(BarTrueValue(r2.Value, 2), m.M2);
        EXPECT_EQ(r1.Node, m.From);
        EXPECT_EQ(r2.Node, m.To);
        const TPoint3D a = f.store.Mesh(m.From).Coordinates, b = f.store.Mesh(m.To).Coordinates;
        const QPoint tip1 = Pixel(a.X + uy[k][0] * s * m.M1 / 100, a.Y + uy[k][1] * s * m.M1 / 100);
        const QPoint tip2 = Pixel(b.X + uy[k][0] * s * m.M2 / 100, b.Y + uy[k][1] * s * m.M2 / 100);
        EXPECT_EQ(QPoint(r1.X, r1.Y), tip1) << k;
        EXPECT_EQ(QPoint(r2.X, r2.Y), tip2) << k;
    }
}

TEST(PortalFrame, TurnedViewKeepsTheTipsInModelSpace) {
    PortalFixture f;
    f.view.MatrixRotateWokolOsi(false, true, false, 35);
    f.view.MatrixRotateWokolOsi(true, false, false, 20);
    f.Draw();
    ASSERT_EQ(f.buffers.Cache.Count(), 6);
    const double s = 2.5;
    const double uy[3][2] = {{1, 0}, {0, 1}, {-1, 0}};
    for (size_t k = 0; k < f.members.size(); ++k) {
        const auto& m = f.members[k];
        const TPoint3D b = f.store.Mesh(m.To).Coordinates;
        const TPoint3D tip(float(b.X + uy[k][0] * s * m.M2 / 100), float(b.Y + uy[k][1] * s * m.M2 / 100), 0);
        const ResultPoint& r2 = f.buffers.Cache.Record(int(2 * k + 2));
        EXPECT_EQ(QPoint(r2.X, r2.Y), f.Pixel(tip)) << k;
    }
}

// "Przemieszczenia elementowe": each element's points move by its own
// displacements, so two bars meeting at a node may part there; otherwise
// both follow the node's shown displacement.
TEST(PortalFrame, ElementsOwnDisplacementsPlaceTheirOwnPoints) {
    for (const bool own : {true, false}) {
        PortalFixture f;
        f.state.NodeMode = true;
        f.store.Counters.NodeComponent = 1;
        f.state.NodeColourMode = 0;
        f.store.Counters.DeformationScale = 10;
        f.store.Options.ElementDisplacements = own;
        f.store.Mesh(11).PointDisplacements()[6] = 0.05f; // the left column's top, X
        f.store.Mesh(12).PointDisplacements()[0] = 0.1f;  // the beam's start, X
        f.store.Mesh(2).ShownResults[0] = 0.02f;          // the node between them
        f.Draw();
        const auto lines = f.canvas.Of(CanvasCall::Line);
        ASSERT_GE(lines.size(), 2u);
        const double column = own ? 0.5 : 0.2, beam = own ? 1.0 : 0.2;
        EXPECT_EQ(lines[0]->Points, std::vector<QPoint>({Pixel(0, 0), Pixel(column, 4)})) << own;
        EXPECT_EQ(lines[1]->Points, std::vector<QPoint>({Pixel(beam, 4), Pixel(6, 4)})) << own;
    }
}

// Results of scheme k written into the records as a results load would.
void LoadFake(PictureFixture& f, int k) {
    for (const int e : {11, 12, 13}) {
        f.R(e, 1, 6) = float(k);
        f.R(e, 2, 6) = -float(k);
    }
    for (int n = 1; n <= f.store.Counters.NN; ++n) f.store.Mesh(n).ShownResults[0] = float(k) / 100;
}

TEST(MultiScheme, DrawsCheckedSchemesAndLoadsTheShownOneAgain) {
    PortalFixture f;
    f.store.Options.Multigraph = true;
    for (int s = 1; s <= 5; ++s) f.state.Chooser.Rows.push_back({s, QString(), s == 2 || s == 4});
    f.state.Scheme = 1;
    std::vector<int> loaded;
    f.pc.Hooks.LoadScheme = [&](int k) {
        loaded.push_back(k);
        LoadFake(f, k);
        return true;
    };
    f.Draw();
    EXPECT_EQ(loaded, (std::vector<int>{2, 4, 1}));
    // The records hold scheme 1 again.
    PortalFixture g;
    LoadFake(g, 1);
    for (const int e : {11, 12, 13}) EXPECT_EQ(f.store.Mesh(e).ElementResults(), g.store.Mesh(e).ElementResults());
    // Outlines only, in entries 0 and 1 of the 16-colour table.
    const auto polys = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_FALSE(polys.empty());
    std::set<QRgb> colours;
    for (const CanvasCall* p : polys) {
        EXPECT_EQ(p->Fill, FillStyle::None);
        colours.insert(p->Colour);
    }
    EXPECT_EQ(colours, (std::set<QRgb>{ResultColours16[0], ResultColours16[1]}));
    EXPECT_EQ(SchemeColour(17), ResultColours16[0]);
    EXPECT_EQ(SchemeColour(16), ResultColours16[15]);
}

TEST(MultiScheme, EmptyChooserDrawsTheShownSchemeOnce) {
    PortalFixture f;
    f.store.Options.Multigraph = true;
    f.state.Scheme = 3;
    std::vector<int> loaded;
    f.pc.Hooks.LoadScheme = [&](int k) {
        loaded.push_back(k);
        return true;
    };
    f.Draw();
    EXPECT_EQ(loaded, (std::vector<int>{3}));
}

// What the picture may not change: coordinates, results and the counters
// other than the cache count.
struct StoreImage {
    std::vector<TPoint3D> Coordinates;
    std::vector<std::array<float, 6>> Shown;
    std::vector<std::array<float, 144>> Results;
    std::vector<int32_t> Nodes;
    float Scale = 0;
    int MinItem = 0, MaxItem = 0;
    bool operator==(const StoreImage&) const = default;
};

StoreImage Image(const ModelStore& s) {
    StoreImage i;
    for (int k = 1; k <= std::max(s.Counters.NN, s.Counters.NE); ++k) {
        if (!s.HasMeshRecord(k)) continue;
        const MeshRecord& r = s.Mesh(k);
        i.Coordinates.push_back(r.Coordinates);
        i.Shown.push_back(r.ShownResults);
        i.Results.push_back(r.ElementResults());
        i.Nodes.insert(i.Nodes.end(), r.Nodes.begin(), r.Nodes.end());
    }
    i.Scale = s.Counters.DeformationScale;
    i.MinItem = s.Counters.MinimumItem;
    i.MaxItem = s.Counters.MaximumItem;
    return i;
}

TEST(ResultPicture, LeavesTheStoreAsItWas) {
    PortalFixture f;
    f.store.Counters.DeformationScale = 30;
    for (int n = 1; n <= 4; ++n) f.store.Mesh(n).ShownResults = {0.01f * n, -0.02f, 0, 0.001f, 0, 0.003f * n};
    // A double profile whose solid drawing fails.
    f.store.Register.Count = std::max(f.store.Register.Count, 1);
    f.store.Register.Entry(1).Cells[9] = QStringLiteral("C 100xd1 = 10");
    f.store.Mesh(12).Section = 1;
    f.solid.Answer = false;
    // The solid view walks the draw-order slots.
    for (const int e : {11, 12, 13}) f.store.Mesh(e).DrawOrder = e;
    const StoreImage before = Image(f.store);
    struct Mode {
        bool node;
        int component, mode;
        bool solid, values, coor;
    };
    const Mode modes[] = {
        {false, 6, 0, false, true, false}, {false, 6, 16, false, true, false}, {false, 2, 0, false, true, true},
        {true, 1, 0, false, false, false}, {true, 7, 16, false, true, false},  {true, 0, 0, true, false, false},
    };
    for (const Mode& m : modes) {
        f.state.NodeMode = m.node;
        if (m.node) {
            f.store.Counters.NodeComponent = m.component;
            f.state.NodeColourMode = m.mode;
            f.store.Counters.NodeMinimum = 0;
            f.store.Counters.NodeMaximum = 1;
        } else {
            f.store.Counters.ElementComponent = m.component;
            f.state.ElementColourMode = m.mode;
        }
        f.state.Palettes.Element.Value = m.values;
        f.state.Palettes.Node.Value = m.values;
        f.state.Palettes.Element.Coor = m.coor;
        f.pc.Switches.SolidView = m.solid;
        f.pc.Switches.Widok3D = m.solid;
        f.Draw();
        EXPECT_TRUE(Image(f.store) == before) << m.node << " " << m.component << " " << m.mode;
    }
    // The solid view was asked for both members of the double profile, the
    // second as the turned pair, and never moved a node.
    bool pair = false;
    for (const auto& c : f.solid.Calls) pair = pair || (c.Element == 12 && c.Pair);
    EXPECT_TRUE(pair);
}

} // namespace
