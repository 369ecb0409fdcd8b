#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "results/bar_drawing.h"
#include "results/bar_sign.h"

#include <QRect>
#include <algorithm>
#include <cmath>

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int Beam = 2; // BEAM-3D

// A horizontal beam from (0,0,0) to (10,0,0) with its orientation node above
// it, so that its local y axis is the global Y axis. On the 800 x 600 view at
// 20 pixels per unit its ends are at (300, 400) and (500, 400).
struct BeamFixture : PictureFixture {
    BeamFixture() {
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {10, 0, 0});
        MeshNode(store, 3, {0, 1, 0});
        MeshElement(store, 4, Beam, {1, 2, 3});
        store.Counters.NN = 3;
    }
};

TEST(BarDiagram, SameTrueSignIsOneHatchedPolygonInThePlusColour) {
    BeamFixture f;
    f.ShowElement(6, 0, 0, 10); // Mz, range 0..10: factor 10
    f.R(4, 1, 6) = 4;
    f.R(4, 2, 6) = -6; // true value 6 at end 2
    f.Draw();
    const auto polys = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    const QRgb plus = f.Colour(ColourSlot::DiagramPlus);
    EXPECT_EQ(polys[0]->Fill, FillStyle::Hatch);
    EXPECT_EQ(polys[0]->Brush, plus);
    // Offsets s V / 100 model units along local y: 0.4 and 0.6 units, 8 and
    // 12 pixels up the screen.
    const std::vector<QPoint> expected{{300, 400}, {500, 400}, {500, 388}, {300, 392}};
    EXPECT_EQ(polys[0]->Points, expected);
    // The cache keeps the tips with their stored values and nodes.
    ASSERT_EQ(f.buffers.Cache.Count(), 2);
    EXPECT_EQ(QPoint(f.buffers.Cache.Record(1).X, f.buffers.Cache.Record(1).Y), QPoint(300, 392));
    EXPECT_EQ(f.buffers.Cache.Record(1).Value, 4.0f);
    EXPECT_EQ(f.buffers.Cache.Record(1).Node, 1);
    EXPECT_EQ(QPoint(f.buffers.Cache.Record(2).X, f.buffers.Cache.Record(2).Y), QPoint(500, 388));
    EXPECT_EQ(f.buffers.Cache.Record(2).Value, -6.0f);
    EXPECT_EQ(f.buffers.Cache.Record(2).Node, 2);
}

TEST(BarDiagram, ChangingSignSplitsAtTheZeroPoint) {
    BeamFixture f;
    f.ShowElement(6, 0, -10, 10);
    f.R(4, 1, 6) = 4;
    f.R(4, 2, 6) = 6; // true value -6 at end 2
    f.Draw();
    const auto polys = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_EQ(polys.size(), 2u);
    // The zero point lies at 0.4 of the bar from end 1.
    const QPoint Z(380, 400);
    EXPECT_EQ(polys[0]->Points[1], Z);
    EXPECT_EQ(polys[1]->Points[1], Z);
    EXPECT_EQ(polys[0]->Brush, f.Colour(ColourSlot::DiagramPlus));
    EXPECT_EQ(polys[1]->Brush, f.Colour(ColourSlot::DiagramMinus));
}

// The node palette's "Value" writes the chosen displacement at the nodes
// over the deformed shape alone too, not only over a map: the beam's far
// end moved 0,25 along X, its near end not at all.
TEST(NodeValues, WrittenOverTheDeformedShapeAsOverTheMap) {
    for (const int map : {0, 16}) {
        SCOPED_TRACE(map);
        BeamFixture f;
        f.store.Mesh(2).ShownResults = {0.25f, 0, 0, 0, 0, 0};
        f.state.NodeMode = true;
        f.state.NodeColourMode = map;
        f.store.Counters.NodeComponent = 1;
        f.store.Counters.NodeMinimum = 0;
        f.store.Counters.NodeMaximum = 0.25f;
        f.store.Counters.DeformationScale = 4;
        f.state.Palettes.Node.Diag = true;
        f.state.Palettes.Node.Value = true;
        f.Draw();
        const std::vector<QString> texts = f.canvas.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("0,25")), 1) << texts.size();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("0")), 1) << texts.size();
        // "Value" up: no value is written.
        f.canvas.Calls.clear();
        f.state.Palettes.Node.Value = false;
        f.Draw();
        const std::vector<QString> none = f.canvas.Texts();
        EXPECT_EQ(std::count(none.begin(), none.end(), QStringLiteral("0,25")), 0);
    }
}

TEST(BarDiagram, CentreValuesAreWrittenAtBothEnds) {
    BeamFixture f;
    f.ShowElement(6, 0, 0, 10);
    f.state.Palettes.Element.Node = false;
    f.state.Palettes.Element.Value = true;
    f.R(4, 1, 6) = 3;
    f.R(4, 2, 6) = -3;
    f.Draw();
    const std::vector<QString> texts = f.canvas.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("  3")), 2);
}

// A moment line along a beam of bars: the end values at the nodes, with a
// jump at the middle node (a concentrated moment there).
struct BeamOfBars : PictureFixture {
    static constexpr int Nodes = 5;
    std::vector<std::vector<float>> atNode; // the true values written for each node
    std::vector<int> screenX;

    explicit BeamOfBars(float length) : PictureFixture(1200, 600, {0, 0, 0}, {10, 10, 0}, 20) {
        const float end1[4] = {11.96f, 5.57f, 4.73f, -8.5f};
        const float end2[4] = {5.57f, -3.25f, -8.5f, 2.0f};
        atNode.resize(Nodes + 1);
        screenX.resize(Nodes + 1);
        for (int n = 1; n <= Nodes; ++n)
            MeshNode(store, n, {length * float(n - 1), 0, 0});
        MeshNode(store, Nodes + 1, {0, 1, 0}); // the orientation node
        for (int k = 0; k < Nodes - 1; ++k) {
            const int e = MeshElement(store, Nodes + 2 + k, Beam, {k + 1, k + 2, Nodes + 1});
            R(e, 1, 6) = end1[k];
            R(e, 2, 6) = BarTrueValue(end2[k], 2);
            atNode[size_t(k + 1)].push_back(end1[k]);
            atNode[size_t(k + 2)].push_back(end2[k]);
        }
        store.Options.DigitsPrecision = 4;
        ShowElement(6, 0, -12, 12);
        state.Palettes.Element.Value = true;
        Draw();
        for (int n = 1; n <= Nodes; ++n) {
            QPoint p;
            view.XYZ(store.Mesh(n).Coordinates, p);
            screenX[size_t(n)] = p.x();
        }
    }

    // The nodes whose end value would be written at the text's place along
    // the beam (two when the corners of both ends of a short bar coincide).
    std::vector<int> NodesOf(const CanvasCall& t) const {
        std::vector<int> nodes;
        for (int n = 1; n < Nodes; ++n) {
            const EndValuePlaces at =
                EndValueCorners({screenX[size_t(n)], 400}, {screenX[size_t(n + 1)], 400});
            if (at.End1.x() == t.Points[0].x()) nodes.push_back(n);
            if (at.End2.x() == t.Points[0].x()) nodes.push_back(n + 1);
        }
        return nodes;
    }
};

TEST(BarDiagram, EndValuesNeverHideEachOther) {
    // Bars long enough for a label at each end, and bars shorter than their
    // labels, as a fine mesh gives.
    for (const float length : {5.0f, 1.0f}) {
        SCOPED_TRACE(length);
        BeamOfBars f(length);
        std::vector<const CanvasCall*> texts; // the values, not the legend
        for (const CanvasCall* t : f.canvas.Of(CanvasCall::Text))
            if (t->Font == TextFont::Label) texts.push_back(t);
        ASSERT_FALSE(texts.empty());
        std::vector<QRect> boxes;
        std::vector<std::vector<double>> printed(BeamOfBars::Nodes + 1);
        for (const CanvasCall* t : texts) {
            const QRect box(t->Points[0], f.canvas.TextSize(t->Str, t->Font));
            for (const QRect& b : boxes)
                EXPECT_FALSE(b.intersects(box)) << t->Str.toStdString();
            boxes.push_back(box);
            bool ok = false;
            const double v =
                QString(t->Str).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            ASSERT_TRUE(ok) << t->Str.toStdString();
            const std::vector<int> nodes = f.NodesOf(*t);
            const auto of = std::find_if(nodes.begin(), nodes.end(), [&](int n) {
                const auto& expected = f.atNode[size_t(n)];
                return std::any_of(expected.begin(), expected.end(),
                                   [v](float x) { return std::fabs(x - v) < 5e-3; });
            });
            ASSERT_NE(of, nodes.end()) << t->Str.toStdString() << " at x " << t->Points[0].x();
            printed[size_t(*of)].push_back(v);
        }
        if (length < 5) continue;
        // With room for them: every node once, the jump's two values both.
        for (int n = 1; n <= BeamOfBars::Nodes; ++n)
            EXPECT_EQ(printed[size_t(n)].size(), n == 3 ? 2u : 1u) << "node " << n;
    }
}

TEST(BarDiagram, EndOnBarDrawsNothingAndAddsNoRecords) {
    PictureFixture f;
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {0, 0, 5}); // along the view direction
    MeshNode(f.store, 3, {0, 1, 0});
    MeshElement(f.store, 4, Beam, {1, 2, 3});
    f.ShowElement(1, 0, 0, 10);
    f.R(4, 1, 1) = 5;
    f.R(4, 2, 1) = -5;
    f.Draw();
    EXPECT_TRUE(f.canvas.Of(CanvasCall::Polygon).empty());
    EXPECT_EQ(f.buffers.Cache.Count(), 0);
}

TEST(BarDiagram, BarAlongItsComponentAxisIsASymmetricBand) {
    // A bar along global Y with Ny in global axes: a band 1/100 of s x value wide.
    PictureFixture f;
    MeshNode(f.store, 1, {5, 0, 0});
    MeshNode(f.store, 2, {5, 10, 0});
    MeshNode(f.store, 3, {0, 0, 0});
    MeshElement(f.store, 4, Beam, {1, 2, 3});
    f.state.Palettes.Element.Coor = true;
    f.ShowElement(2, 0, 0, 10); // factor 10
    f.R(4, 1, 2) = 4;
    f.R(4, 2, 2) = -4;
    f.Draw();
    const auto polys = f.canvas.Of(CanvasCall::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    const auto& P = polys[0]->Points;
    // Half-width s V / 200 = 0.2 units = 4 pixels on either side of x = 400.
    EXPECT_EQ(P[0].x(), 396);
    EXPECT_EQ(P[3].x(), 404);
    EXPECT_EQ(P[1].x(), 396);
    EXPECT_EQ(P[2].x(), 404);
}

TEST(BarDiagram, NoAxesNoDiagram) {
    // A zero-length bar and a bar whose orientation node lies on its axis
    // have no local y axis: no diagram, nothing non-finite reaches a pixel.
    for (TPoint3D end2 : {TPoint3D(0, 0, 0), TPoint3D(10, 0, 0)}) {
        BeamFixture f;
        f.store.Mesh(2).Coordinates = end2;
        f.store.Mesh(3).Coordinates = {5, 0, 0};
        f.ShowElement(6, 0, 0, 10);
        f.R(4, 1, 6) = 4;
        f.R(4, 2, 6) = -6;
        f.Draw();
        EXPECT_TRUE(f.canvas.Of(CanvasCall::Polygon).empty());
        EXPECT_EQ(f.buffers.Cache.Count(), 0);
    }
}

TEST(BarGeometry, EndValueCorners) {
    // A bar of 200 pixels: m = 4, the texts 40 pixels in from each end.
    const EndValuePlaces p = EndValueCorners({300, 400}, {500, 400});
    EXPECT_EQ(p.End1, QPoint(345, 405));
    EXPECT_EQ(p.End2, QPoint(465, 405));
}

TEST(BarGeometry, NodeRotationTurnsTheOffsetInModelSpace) {
    // A rotation of 1 radian about Z at scale 1 turns x by 1 radian; at
    // scale 2 by arctan(2 tan 1).
    const TPoint3D v = TurnByNodeRotation({0, 0, 1}, 1, {1, 0, 0});
    EXPECT_NEAR(v.X, std::cos(1.0), 1e-6);
    EXPECT_NEAR(v.Y, std::sin(1.0), 1e-6);
    const double t = std::atan(2 * std::tan(0.1));
    const TPoint3D u = TurnByNodeRotation({0.1f, 0, 0}, 2, {0, 1, 0});
    EXPECT_NEAR(u.Y, std::cos(t), 1e-6);
    EXPECT_NEAR(u.Z, std::sin(t), 1e-6);
    // Scale 0 leaves it.
    const TPoint3D w = TurnByNodeRotation({0.3f, 0.2f, 0.1f}, 0, {1, 2, 3});
    EXPECT_EQ(w, TPoint3D(1, 2, 3));
}

TEST(ResultPicture, NothingWithoutShownElements) {
    BeamFixture f;
    f.ShowElement(6, 0, 0, 10);
    f.store.Settings.ShownElementCount = 0;
    GrafikaWynikow(f.pc);
    EXPECT_TRUE(f.canvas.Calls.empty());
}

} // namespace
