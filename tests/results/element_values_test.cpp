// The values drawn at an element's points and the extremes of the shown
// result, with the averaged node values checked against a brute force.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "picture_fixture.h"
#include "results/bar_sign.h"
#include "results/element_values.h"
#include "results/result_extremes.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr int Beam = 2;   // BEAM-3D

int FirstTypeOfFamily(int family, int corners) {
    for (int t = 1; t <= ElementTypeCount; ++t)
        if (IsElementType(t) && ElementType(t).Family == family && ElementType(t).Corners == corners &&
            HasLocalComponent(t, 7))
            return t;
    return 0;
}

std::array<float, 9> Values(PictureFixture& f, int F, int typ) {
    std::array<float, 9> vv{};
    std::array<int32_t, 9> nodes{};
    for (int k = 1; k <= 8; ++k) nodes[size_t(k)] = f.store.Mesh(F).Nodes[size_t(k - 1)];
    Podaj_wartosci_sil(f.store, f.state, f.buffers.Averages, F, typ, vv, nodes);
    return vv;
}

struct BarFixture : PictureFixture {
    BarFixture() {
        MeshNode(store, 1, {0, 0, 0});
        MeshNode(store, 2, {10, 0, 0});
        MeshNode(store, 3, {0, 1, 0});
        MeshElement(store, 4, Beam, {1, 2, 3});
        store.Counters.NN = 3;
        state.NodeMode = false;
        store.Counters.ElementComponent = 1;
    }
};

TEST(ElementValues, BarCentrePairAndAveragedPair) {
    BarFixture f;
    f.R(4, 1, 1) = 10;
    f.R(4, 2, 1) = -10; // true value 10 at both ends
    f.state.Palettes.Element.Node = false;
    auto v = Values(f, 4, 2);
    EXPECT_EQ(v[1], 10.0f);
    EXPECT_EQ(v[2], -10.0f);
    // Node averages 5 and 7 give the pair (5, -7): shown as 5 and 7.
    f.state.Palettes.Element.Node = true;
    f.state.Palettes.Element.Ave = true;
    f.buffers.Averages.Make(3);
    f.buffers.Averages.Add(1, 5);
    f.buffers.Averages.Add(2, 7);
    f.buffers.Averages.Finish();
    v = Values(f, 4, 2);
    EXPECT_EQ(v[1], 5.0f);
    EXPECT_EQ(v[2], -7.0f);
    EXPECT_EQ(BarTrueValue(v[2], 2), 7.0f);
}

// The centre value is the mean of the two true end values: true 4 at end 1
// and 8 at end 2 (stored 4 and -8) give 6, drawn as the pair (6, -6) and
// found as the element's extreme.
TEST(ElementValues, BarCentreValueIsTheMeanOfTheTrueEndValues) {
    BarFixture f;
    f.R(4, 1, 1) = BarTrueValue(4, 1);
    f.R(4, 2, 1) = BarTrueValue(8, 2);
    EXPECT_EQ(BarCentreValue(f.R(4, 1, 1), f.R(4, 2, 1)), 6.0f);
    f.state.Palettes.Element.Node = false;
    const auto v = Values(f, 4, 2);
    EXPECT_EQ(v[1], 6.0f);
    EXPECT_EQ(BarTrueValue(v[2], 2), 6.0f);
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    // A single value 6 widens to 0..6; the maximum's item is the element.
    EXPECT_EQ(f.store.Counters.ElementMaximum, 6.0f);
    EXPECT_EQ(f.store.Counters.MaximumItem, -4);
}

// Every bar compressed (true -4 and -8): the diagram's range takes in zero
// (-8..0), but what the legend names is the largest value shown, -4, not 0.
TEST(ElementValues, TheFoundExtremesAreTheValuesShown) {
    BarFixture f;
    f.R(4, 1, 1) = BarTrueValue(-4, 1);
    f.R(4, 2, 1) = BarTrueValue(-8, 2);
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    EXPECT_EQ(f.store.Counters.ElementMaximum, 0.0f);
    EXPECT_EQ(f.store.Counters.ElementMinimum, -8.0f);
    EXPECT_EQ(f.state.ElementFoundMaximum, -4.0f);
    EXPECT_EQ(f.state.ElementFoundMinimum, -8.0f);
}

TEST(ElementValues, ShellReadsTheChosenSurface) {
    PictureFixture f;
    const int t = FirstTypeOfFamily(3, 3);
    ASSERT_NE(t, 0);
    MeshNode(f.store, 1, {0, 0, 0});
    MeshNode(f.store, 2, {1, 0, 0});
    MeshNode(f.store, 3, {0, 1, 0});
    MeshElement(f.store, 4, t, {1, 2, 3});
    for (int p = 1; p <= 3; ++p) {
        f.R(4, p, 7) = 70 + p;
        f.R(4, p, 4) = 40 + p;
        f.R(4, p, 1) = 10 + p;
    }
    f.store.Counters.ElementComponent = 7;
    const float expected[3] = {71, 41, 11}; // middle, bottom ("Dolnej"), top
    for (int face = 0; face < 3; ++face) {
        f.store.Options.ShellStressFace = face;
        const auto v = Values(f, 4, 3);
        EXPECT_EQ(v[1], expected[face]) << face;
        EXPECT_EQ(v[3], expected[face] + 2) << face;
    }
}

TEST(ElementValues, NodeRotationLength) {
    BarFixture f;
    f.state.NodeMode = true;
    f.store.Counters.NodeComponent = 8;
    f.store.Mesh(1).ShownResults = {0, 0, 0, 0.3f, 0.4f, 0};
    const auto v = Values(f, 4, 2);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
}

struct ExtremesCase {
    std::vector<float> Values; // centre values of successive bars
    float Min, Max, Factor;
};

TEST(Extremes, RangeAndFactor) {
    const ExtremesCase cases[] = {
        {{5, 5, 5}, 0, 5, 20},
        {{-2, 3, 1}, -2, 3, 20},
        {{0, 0}, 0, 0, 0},
        {{-4, -1}, -4, 0, 25},
    };
    for (const ExtremesCase& c : cases) {
        PictureFixture f;
        int next = 1;
        for (float v : c.Values) {
            const int a = MeshNode(f.store, next++, {0, 0, 0});
            const int b = MeshNode(f.store, next++, {1, 0, 0});
            const int o = MeshNode(f.store, next++, {0, 1, 0});
            const int e = MeshElement(f.store, next++, Beam, {a, b, o});
            f.R(e, 1, 1) = v;
            f.R(e, 2, 1) = -v;
        }
        f.state.NodeMode = false;
        f.state.Palettes.Element.Node = false;
        f.store.Counters.ElementComponent = 1;
        MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
        EXPECT_EQ(f.store.Counters.ElementMinimum, c.Min);
        EXPECT_EQ(f.store.Counters.ElementMaximum, c.Max);
        EXPECT_FLOAT_EQ(f.store.Counters.DiagramRangeFactor, c.Factor);
    }
}

TEST(Extremes, FirstTieWinsAndNodeRangeIncludesZero) {
    PictureFixture f;
    for (int i = 0; i < 2; ++i) {
        MeshNode(f.store, 4 * i + 1, {0, 0, 0});
        MeshNode(f.store, 4 * i + 2, {1, 0, 0});
        MeshNode(f.store, 4 * i + 3, {0, 1, 0});
        MeshElement(f.store, 4 * i + 4, Beam, {4 * i + 1, 4 * i + 2, 4 * i + 3});
        f.R(4 * i + 4, 1, 1) = 9;
        f.R(4 * i + 4, 2, 1) = -9;
    }
    f.state.NodeMode = false;
    f.state.Palettes.Element.Node = false;
    f.store.Counters.ElementComponent = 1;
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    EXPECT_EQ(f.store.Counters.MaximumItem, -4);

    // Node values all 4 become 0..4; 2..4 stay.
    f.state.NodeMode = true;
    f.store.Counters.NodeComponent = 1;
    for (int n = 1; n <= f.store.Counters.NN; ++n) f.store.Mesh(n).ShownResults = {4, 0, 0, 0, 0, 0};
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    EXPECT_EQ(f.store.Counters.NodeMinimum, 0);
    EXPECT_EQ(f.store.Counters.NodeMaximum, 4);
    f.store.Mesh(1).ShownResults[0] = 2;
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    EXPECT_EQ(f.store.Counters.NodeMinimum, 2);
    EXPECT_EQ(f.store.Counters.NodeMaximum, 4);
}

TEST(Extremes, NoVisibleItemLeavesTheEmptyRange) {
    BarFixture f;
    f.store.Mesh(4).ElementGroups = SetofByte{5}; // hidden
    MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
    EXPECT_EQ(f.store.Counters.ElementMinimum, 1e20f);
    EXPECT_EQ(f.store.Counters.ElementMaximum, -1e20f);
}

// A fixed-base portal frame whose base springs hold the reactions in the
// slot of the axial force: the base moment (12.1) exceeds every axial force
// of the bars (at most 4.98), and the extremes of "N x" are the bars' own in
// each way of showing them.
TEST(Extremes, SupportSpringReactionsAreNoMemberForces) {
    struct Mode {
        bool Node, Ave;
    };
    for (const Mode m : {Mode{false, false}, Mode{true, false}, Mode{true, true}}) {
        SCOPED_TRACE(testing::Message() << "Node " << m.Node << " Ave " << m.Ave);
        PictureFixture f;
        MeshNode(f.store, 1, {0, 0, 0});
        MeshNode(f.store, 2, {0, 4, 0});
        MeshNode(f.store, 3, {6, 4, 0});
        MeshNode(f.store, 4, {6, 0, 0});
        MeshNode(f.store, 5, {0, 0, 1});  // orientation node
        MeshNode(f.store, 6, {-1, 0, 0}); // the far ends of the base springs
        MeshNode(f.store, 7, {7, 0, 0});
        const float N[3] = {-4.98f, -1.2f, -3.1f}; // left column, beam, right column
        for (int k = 0; k < 3; ++k) {
            const int e = MeshElement(f.store, 8 + k, Beam, {k + 1, k + 2, 5});
            f.R(e, 1, 1) = N[k];
            f.R(e, 2, 1) = BarTrueValue(N[k], 2);
        }
        const int springs[2][2] = {{1, 6}, {4, 7}};
        const float reactions[2] = {12.1f, -9.4f};
        for (int k = 0; k < 2; ++k) {
            const int e = MeshElement(f.store, 11 + k, BoundarySpringType, {springs[k][0], springs[k][1]});
            f.store.Mesh(e).MaterialWord = 1 | (1 << 24); // a moment reaction, shown
            f.R(e, 1, 1) = reactions[k];
            f.R(e, 2, 1) = -reactions[k];
        }
        f.state.NodeMode = false;
        f.state.Palettes.Element.Node = m.Node;
        f.state.Palettes.Element.Ave = m.Ave;
        f.store.Counters.ElementComponent = 1;
        MaxMinSilyWewPrzemRysuj(f.store, f.state, nullptr, f.buffers.Averages, false, 1);
        EXPECT_NEAR(f.store.Counters.ElementMinimum, -4.98f, 1e-5);
        EXPECT_EQ(f.store.Counters.ElementMaximum, 0.0f); // the range widened to include 0
    }
}

// The averaged node values against a brute force over the corners that touch
// each node, on a random mix of bars, shells and solids with hidden groups,
// and a hub where 300 bar ends meet.
TEST(NodeAveraging, MatchesBruteForce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-100, 100);
    PictureFixture f;
    const int shell = FirstTypeOfFamily(3, 4) ? FirstTypeOfFamily(3, 4) : FirstTypeOfFamily(3, 3);
    const int solid = FirstTypeOfFamily(4, 8);
    ASSERT_NE(shell, 0);
    ASSERT_NE(solid, 0);
    const int nodes = 40;
    for (int n = 1; n <= nodes; ++n) MeshNode(f.store, n, {float(n), float(n % 7), float(n % 3)});
    int next = nodes + 1;
    std::uniform_int_distribution<int> pick(1, nodes);
    auto add = [&](int type, int count, int group) {
        std::vector<int> ns;
        for (int k = 0; k < count; ++k) ns.push_back(pick(rng));
        const int e = MeshElement(f.store, next++, type, ns, group);
        for (int p = 1; p <= 8; ++p) f.R(e, p, 7) = value(rng), f.R(e, p, 1) = value(rng);
    };
    for (int i = 0; i < 60; ++i) {
        const int group = i % 5 == 0 ? 3 : 0; // some hidden
        add(Beam, 2, group);
        add(shell, ElementType(shell).Corners, group);
        add(solid, 8, group);
    }
    for (int i = 0; i < 300; ++i) {
        const int e = MeshElement(f.store, next++, Beam, {1, 2 + i % 30});
        f.R(e, 1, 1) = value(rng);
        f.R(e, 2, 1) = value(rng);
    }
    f.store.Counters.NN = nodes;
    for (int c : {1, 7}) {
        for (int face : {0, 1}) {
            f.store.Options.ShellStressFace = face;
            AverageElementComponent(f.store, f.buffers.Averages, c);
            // Brute force: per node, every visible corner on it.
            for (int n = 1; n <= nodes; ++n) {
                double sum = 0;
                int count = 0;
                for (int e = nodes + 1; e < next; ++e) {
                    const MeshRecord& r = f.store.Mesh(e);
                    if (!r.ElementGroups.Contains(0) || !HasGlobalComponent(r.Type, c)) continue;
                    const ElementTypeRow& row = ElementType(r.Type);
                    const int comp = row.Family == 3 && c == 7 ? 7 - 3 * face : c;
                    for (int k = 1; k <= row.Corners; ++k) {
                        if (r.Nodes[size_t(k - 1)] != n) continue;
                        float v = r.ElementResults()[size_t(18 * (k - 1) + comp - 1)];
                        if (row.Family == 2) v = BarTrueValue(v, k == 1 ? 1 : 2);
                        sum += v;
                        ++count;
                    }
                }
                const double expected = count ? sum / count : 0;
                EXPECT_NEAR(f.buffers.Averages.Average(n), expected, 1e-3) << "node " << n << " c " << c;
                EXPECT_EQ(f.buffers.Averages.Count(n), count);
            }
            // The hub: more than 300 bar ends on node 1.
            if (c == 1) {
                EXPECT_GT(f.buffers.Averages.Count(1), 300);
            }
        }
    }
}

} // namespace
