// Section charts against closed forms: corner values of a linear field
// written into plate and brick elements come back along any line as the
// field itself; the sampling of a value buffer; the local coordinate of a
// quadrilateral against the bilinear inverse; the line's step on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/geometry_vectors.h"
#include "core/numbers.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "results/section_chart.h"
#include "view/mesh_fixture.h"
#include "view/raster.h"

namespace kelta {
namespace {

constexpr int QuShell = 6, Brick = 10, Sigma = 7;

struct Field {
    double a, b, c, d;
    double operator()(const TPoint3D& p) const { return a * p.X + b * p.Y + c * p.Z + d; }
};

// An element's corner values of component 7 set from the field.
void WriteCorners(ModelStore& s, int e, int corners, const Field& f) {
    for (int k = 1; k <= corners; ++k)
        s.Mesh(e).ElementResults()[size_t(18 * (k - 1) + Sigma - 1)] = float(f(s.Mesh(s.Mesh(e).Nodes[size_t(k - 1)]).Coordinates));
}

struct Section {
    ModelStore store;
    ResultViewState state;
    NodeAverageBuffers averages;
    TDataWykres chart;
    Section() {
        store.ResultsLoaded = 1;
        state.NodeMode = false;
        state.Palettes.Element.Node = true;
        state.Palettes.Element.Ave = false;
        store.Counters.ElementComponent = Sigma;
        store.Settings.SetMergePrecision(1e-4f);
    }
    int Run(TPoint3D a, TPoint3D b) {
        chart.xx1 = a;
        chart.xx2 = b;
        return Rysuj_Wykres_Pojedynczy_po_elementach(chart, 1, store, state, averages, QStringLiteral("s"));
    }
    // Every point of the chart equals the field at its place on the line,
    // each element gives one pair, and every pair that does not end the
    // chart meets the next one.
    void Check(const Field& f, const TPoint3D& towards, double tol) {
        const TPoint3D start = chart.xx1;
        TPoint3D u = towards - start;
        NormalizeVector(u);
        ASSERT_EQ(chart.IleData % 2, 0);
        std::vector<std::pair<float, float>> pairs;
        for (int i = 1; i <= chart.IleData; ++i) {
            const TPoint3D at = start + u * double(chart.At(0, i));
            EXPECT_NEAR(chart.At(1, i), f(at), tol) << "point " << i;
            if (i % 2 == 0) {
                pairs.push_back(std::minmax(chart.At(0, i - 1), chart.At(0, i)));
                EXPECT_EQ(chart.NumEl[size_t(i)], chart.NumEl[size_t(i - 1)]);
            }
        }
        std::sort(pairs.begin(), pairs.end());
        for (size_t k = 0; k + 1 < pairs.size(); ++k)
            EXPECT_NEAR(pairs[k].second, pairs[k + 1].first, 1e-4) << "pair " << k;
        std::vector<int> elements;
        for (int i = 2; i <= chart.IleData; i += 2)
            elements.push_back(chart.NumEl[size_t(i)]);
        std::sort(elements.begin(), elements.end());
        EXPECT_EQ(std::adjacent_find(elements.begin(), elements.end()), elements.end()); // one pair an element
    }
};

// A 10 x 10 plate of unit shells.
void Plate(Section& s, const Field& f) {
    auto node = [](int i, int j) { return j * 11 + i + 1; };
    for (int j = 0; j <= 10; ++j)
        for (int i = 0; i <= 10; ++i)
            test::MeshNode(s.store, node(i, j), {float(i), float(j), 0});
    int e = 200;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            test::MeshElement(s.store, ++e, QuShell, {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
            WriteCorners(s.store, e, 4, f);
        }
}

TEST(SectionChart, PlateByElementsEqualsTheLinearField) {
    const Field f{2, -3, 0, 1};
    {
        Section s;
        Plate(s, f);
        // The line runs on beyond both of its given ends.
        const TPoint3D a{2, 2.6f, 0}, b{8, 5.6f, 0};
        const int pairs = s.Run(a, b);
        EXPECT_EQ(pairs, 15); // ten columns and five rows of elements crossed
        // The start moved out to the farthest crossing, on the plate's edge.
        EXPECT_NEAR(s.chart.xx1.X, 0, 1e-4);
        EXPECT_NEAR(s.chart.xx1.Y, 1.6, 1e-4);
        s.Check(f, b, 1e-3);
        EXPECT_NEAR(*std::min_element(s.chart.Data[0].begin(), s.chart.Data[0].end()), 0, 1e-4);
    }
    {
        // Along the diagonal through the corners: one pair for each element
        // it runs across, none for those it only touches at a corner.
        Section s;
        Plate(s, f);
        EXPECT_EQ(s.Run({0.5f, 0.5f, 0}, {2.5f, 2.5f, 0}), 10);
        s.Check(f, {2.5f, 2.5f, 0}, 1e-3);
        EXPECT_NEAR(*std::max_element(s.chart.Data[0].begin(), s.chart.Data[0].end()), 10 * std::sqrt(2.0), 1e-3);
    }
}

// An element with the line along an edge it shares with its neighbour
// gives no second pair for the same stretch.
TEST(SectionChart, EdgeSharedByTwoElementsCountedOnce) {
    Section s;
    const Field f{1, 1, 0, 0};
    Plate(s, f);
    const int pairs = s.Run({-1, 3, 0}, {12, 3, 0});
    EXPECT_EQ(pairs, 10);
    s.Check(f, {12, 3, 0}, 1e-3);
}

TEST(SectionChart, BricksByFacesEqualTheLinearField) {
    Section s;
    const Field f{1, 2, -1, 5};
    auto node = [](int i, int j, int k) { return (k * 4 + j) * 4 + i + 1; };
    for (int k = 0; k <= 3; ++k)
        for (int j = 0; j <= 3; ++j)
            for (int i = 0; i <= 3; ++i)
                test::MeshNode(s.store, node(i, j, k), {float(i), float(j), float(k)});
    int e = 100;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                test::MeshElement(s.store, ++e, Brick,
                                  {node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                   node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                   node(i, j + 1, k + 1)});
                WriteCorners(s.store, e, 8, f);
            }
    const TPoint3D a{-1, 0.35f, 0.6f}, b{4, 2.2f, 2.1f};
    EXPECT_GE(s.Run(a, b), 5);
    s.Check(f, b, 5e-3);
}

TEST(SectionChart, SamplingTheValueBuffer) {
    DepthBuffer buffer;
    buffer.StressBufClear(300, 100);
    for (int x = 50; x <= 150; ++x)
        buffer.Level(x, 50) = 16000;
    TDataWykres t;
    t.x1 = {20, 50};
    t.x2 = {220, 50};
    t.xx1 = {0, 0, 0};
    t.xx2 = {10, 0, 0};
    Rysuj_Wykres_Pojedynczy(t, 1, buffer, -4, 12, QStringLiteral("Schemat 1: a"));
    ASSERT_EQ(t.IleData, 201);
    EXPECT_EQ(t.ll, 200);
    EXPECT_FLOAT_EQ(t.A, 1);
    EXPECT_FLOAT_EQ(t.B, 0);
    EXPECT_FLOAT_EQ(t.oo, 0.05f);
    EXPECT_FLOAT_EQ(t.dr, 16.0f / 32000);
    EXPECT_FLOAT_EQ(t.At(0, 201), 10);
    for (int s = 0; s <= 200; ++s) {
        const int x = 20 + s;
        EXPECT_FLOAT_EQ(t.At(1, s + 1), x >= 50 && x <= 150 ? 16000 * t.dr - 4 : 0) << s;
    }
    EXPECT_EQ(t.Numer[1], QStringLiteral("Schemat 1: a"));
    // Pixels beyond the buffer read its edge; ends on one pixel sample nothing.
    t.x1 = t.x2 = {10, 10};
    Rysuj_Wykres_Pojedynczy(t, 1, buffer, -4, 12, QString());
    EXPECT_EQ(t.IleData, 0);
}

TEST(SectionChart, LocalCoordinateOfAQuadrilateral) {
    ModelSettings s;
    const std::array<TPoint3D, 4> square{TPoint3D{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, square, 4, 0, {0.5f, 0.5f, 0}), 0, 1e-6);
    EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, square, 4, 1, {0.5f, 0.5f, 0}), 0, 1e-6);
    EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, square, 4, 0, square[1]), 1, 2e-3);
    EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, square, 4, 1, square[1]), -1, 2e-3);
    EXPECT_EQ(Odwrotne_wsp_rzedne_tarcza(s, square, 3, 0, square[1]), 0);
    // Random points of random convex quadrilaterals against the bilinear
    // map's inverse (the point made from known coordinates).
    s.SetMergePrecision(1e-4f);
    std::mt19937 rng(44);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), local(-0.9f, 0.9f);
    for (int q = 0; q < 50; ++q) {
        const float size = 1 + 4 * (jitter(rng) + 0.3f);
        const std::array<TPoint3D, 4> p{TPoint3D{jitter(rng), jitter(rng), 0}, {size + jitter(rng), jitter(rng), 0},
                                        {size + jitter(rng), size + jitter(rng), 0}, {jitter(rng), size + jitter(rng), 0}};
        const float xi = local(rng), eta = local(rng);
        const double n1 = (1 - xi) * (1 - eta) / 4, n2 = (1 + xi) * (1 - eta) / 4, n3 = (1 + xi) * (1 + eta) / 4,
                     n4 = (1 - xi) * (1 + eta) / 4;
        const TPoint3D at = p[0] * n1 + p[1] * n2 + p[2] * n3 + p[3] * n4;
        EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, p, 4, 0, at), xi, 2e-3) << q;
        EXPECT_NEAR(Odwrotne_wsp_rzedne_tarcza(s, p, 4, 1, at), eta, 2e-3) << q;
    }
}

TEST(SectionChart, StepOnTheScreen) {
    struct Row {
        QPoint a, b;
        float A, B;
    };
    const float r = float(std::sqrt(0.5));
    for (const Row row : {Row{{200, 50}, {100, 50}, -1, 0}, Row{{100, 50}, {200, 50}, 1, 0},
                          Row{{100, 200}, {100, 50}, 0, -1}, Row{{100, 50}, {100, 200}, 0, 1},
                          Row{{0, 0}, {10, 10}, r, r}, Row{{10, 10}, {0, 0}, -r, -r}, Row{{0, 10}, {10, 0}, r, -r},
                          Row{{10, 0}, {0, 10}, -r, r}}) {
        float A = 9, B = 9;
        SectionDirection(row.a, row.b, A, B);
        EXPECT_NEAR(A, row.A, 1e-6);
        EXPECT_NEAR(B, row.B, 1e-6);
    }
}

// After a zoom step the line is projected again: its steps walk the same
// model points at the new scale.
TEST(SectionChart, ReprojectedLineWalksTheSameModelPoints) {
    test::SceneFixture f(400, 300, {0, 0, 0}, {10, 10, 0}, 20);
    TDataWykres t;
    t.xx1 = {1, 2, 0};
    t.xx2 = {9, 7, 0};
    ReprojectSectionLine(t, f.view);
    const int before = t.ll;
    f.store.Header.Scale *= 1.1f;
    ReprojectSectionLine(t, f.view);
    EXPECT_EQ(t.x1, f.Pixel(t.xx1));
    EXPECT_EQ(t.x2, f.Pixel(t.xx2));
    EXPECT_GT(t.ll, before);
    EXPECT_NEAR(t.oo * t.ll, OdlRec(t.xx1, t.xx2), 1e-4);
    for (int s : {0, t.ll / 3, t.ll}) {
        const QPoint step(int(num::Round(s * double(t.A))) + t.x1.x(), int(num::Round(s * double(t.B))) + t.x1.y());
        const QPoint model = f.Pixel(t.xx1 + (t.xx2 - t.xx1) * (double(s) / t.ll));
        EXPECT_LE((step - model).manhattanLength(), 2) << s;
    }
    // Both ends on one pixel: the line stays as it was.
    const TDataWykres kept = t;
    t.xx2 = t.xx1;
    ReprojectSectionLine(t, f.view);
    EXPECT_EQ(t.ll, 0);
    EXPECT_FLOAT_EQ(t.oo, kept.oo);
    EXPECT_FLOAT_EQ(t.A, kept.A);
}

TEST(SectionChart, SymbolPlacedAlongTheLine) {
    const SectionSymbolPlace flat = SectionSymbolAt({0, 50}, {100, 50}, 40, 20);
    EXPECT_EQ(flat.Orientation, 0);
    EXPECT_EQ(flat.ShiftLeft, 20);
    EXPECT_EQ(flat.ShiftUp, 10);
    const SectionSymbolPlace upright = SectionSymbolAt({10, 100}, {10, 0}, 40, 20);
    EXPECT_EQ(upright.Orientation, 900);
    EXPECT_EQ(upright.ShiftLeft, 20);
    EXPECT_EQ(upright.ShiftUp, -10);
    EXPECT_EQ(SectionSymbolAt({0, 100}, {100, 0}, 40, 20).Orientation, 450);
}

} // namespace
} // namespace kelta
