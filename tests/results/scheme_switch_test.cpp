#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "analysis/converted_results.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/scheme_switch.h"

namespace kelta {
namespace {

// Results whose values tell their set, node or element and point: one load
// scheme, three result sets, two velocity sets.
class SchemeSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WynBuilder b = test::SmallFrame();
        b.Schemes.resize(1);
        b.Sets = 3;
        b.VelocitySets = 2;
        builder = b;
        ASSERT_TRUE(test::ConvertAndOpen(b, dir, store, file));
        state.SchemeMax = 3;
    }
    float Node(int k, int n, int d) const { return float(builder.NodeValue(k - 1, n, d)); }
    float Point(int k, int e, int p, int v) const { return float(builder.PointValue(k - 1, e, p, v)); }

    QTemporaryDir dir;
    test::WynBuilder builder;
    ModelStore store;
    ResultsFile file;
    ResultViewState state;
    Neighbours& nb = Neighbours::Defaults();
};

TEST_F(SchemeSwitch, LoadsTheSetsLoadsNodeValuesAndElementBlocks) {
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 1, nb, true));
    EXPECT_FLOAT_EQ(store.Mesh(3).ShownLoads[1], 3.1f);
    EXPECT_EQ(state.SchemeLabel, " Ciezar wlasny");
    EXPECT_FLOAT_EQ(store.Mesh(3).ShownResults[4], Node(1, 3, 4));
    EXPECT_FLOAT_EQ(store.Mesh(2).ElementResults()[18 + 5], Point(1, 2, 2, 5));
    EXPECT_FLOAT_EQ(store.Mesh(2).PointDisplacements()[6], Point(1, 2, 2, 6));

    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 2, nb));
    // Beyond the load schemes: no loads and no label; the set itself is read.
    EXPECT_EQ(store.Mesh(3).ShownLoads, (std::array<float, 6>{}));
    EXPECT_TRUE(state.SchemeLabel.isEmpty());
    EXPECT_FLOAT_EQ(store.Mesh(3).ShownResults[4], Node(2, 3, 4));
    EXPECT_FLOAT_EQ(store.Mesh(1).ElementResults()[0], Point(2, 1, 1, 0));
    // Minimum and maximum records follow the set.
    EXPECT_FLOAT_EQ(store.Mesh(5).ShownResults[0], Node(2, 1, 0));
    EXPECT_FLOAT_EQ(store.Mesh(6).ShownResults[0], Node(2, 4, 0));
}

// A set is read into the buffers and result blocks of the set shown before:
// switching in any order gives what a fresh store and file give for the set.
TEST_F(SchemeSwitch, SwitchingSetsInAnyOrderGivesWhatAFreshReadGives) {
    for (int k : {3, 1, 2, 3, 2, 1, 4, 2}) {
        const bool read = ZmianaSchematuSilent(store, file, state, k, nb, true);
        QTemporaryDir freshDir;
        ModelStore fresh;
        ResultsFile freshFile;
        ResultViewState freshState;
        ASSERT_TRUE(test::ConvertAndOpen(builder, freshDir, fresh, freshFile));
        EXPECT_EQ(read, ZmianaSchematuSilent(fresh, freshFile, freshState, k, nb, true)) << k;
        ASSERT_EQ(store.Counters.NN, fresh.Counters.NN);
        ASSERT_EQ(store.Counters.NE, fresh.Counters.NE);
        for (int i = 1; i <= std::max(store.Counters.NN + 2, store.Counters.NE); ++i) {
            ASSERT_EQ(store.HasMeshRecord(i), fresh.HasMeshRecord(i)) << i;
            if (!store.HasMeshRecord(i)) continue;
            const MeshRecord& r = store.Mesh(i);
            const MeshRecord& f = fresh.Mesh(i);
            EXPECT_EQ(r.ShownLoads, f.ShownLoads) << "set " << k << " record " << i;
            EXPECT_EQ(r.ShownResults, f.ShownResults) << "set " << k << " record " << i;
            EXPECT_EQ(r.ElementResults(), f.ElementResults()) << "set " << k << " record " << i;
            EXPECT_EQ(r.PointDisplacements(), f.PointDisplacements()) << "set " << k << " record " << i;
        }
        // And the values are the set's own.
        EXPECT_FLOAT_EQ(store.Mesh(3).ShownResults[4], k <= 3 ? Node(k, 3, 4) : 0.0f);
        EXPECT_FLOAT_EQ(store.Mesh(2).ElementResults()[18 + 5], k <= 3 ? Point(k, 2, 2, 5) : 0.0f);
    }
}

TEST_F(SchemeSwitch, NodeComponentsKeepTheirOwnValues) {
    store.Counters.NodeComponent = 3;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 2, nb));
    for (int i : {1, 4, 5, 6}) {
        const auto& v = store.Mesh(i).ShownResults;
        EXPECT_EQ(v[0], 0.0f);
        EXPECT_EQ(v[3], 0.0f);
        EXPECT_NE(v[2], 0.0f);
    }
    store.Counters.NodeComponent = 8;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 2, nb));
    const auto& v = store.Mesh(2).ShownResults;
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[5], Node(2, 2, 5));
}

TEST_F(SchemeSwitch, FamiliesScalesAndTheSpinBox) {
    // Common scale keeps the first scheme's deformation scale.
    state.DeformationFactor = 2;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 1, nb));
    const float first = store.Counters.DeformationScale;
    EXPECT_GT(first, 0);
    state.CommonScale = true;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 3, nb));
    EXPECT_EQ(store.Counters.DeformationScale, first);

    // The vector option with velocities: loads hold velocities, values hold
    // displacements.
    state.Palettes.Element.Vector = true;
    state.Scheme = 2;
    store.Counters.ResultFamily = 2;
    ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 2, nb));
    EXPECT_FLOAT_EQ(store.Mesh(2).ShownLoads[0], 500000 + Node(2, 2, 0));
    EXPECT_FLOAT_EQ(store.Mesh(2).ShownResults[0], Node(2, 2, 0));
    // A family without the set gives zeros: velocities exist for sets 1 and 2.
    state.Palettes.Element.Vector = false;
    ZmianaSchematuSilent(store, file, state, 3, nb);
    EXPECT_EQ(store.Mesh(2).ShownResults, (std::array<float, 6>{}));
    store.Counters.ResultFamily = 1;

    // A spin value above the maximum goes to the maximum and loads once.
    int repaints = 0;
    SchemeDrawing drawing;
    drawing.Repaint = [&] { ++repaints; };
    state.Scheme = 7;
    ASSERT_TRUE(ZmianaSchematu(store, file, state, nb, drawing));
    EXPECT_EQ(state.Scheme, 3);
    EXPECT_EQ(repaints, 1);
    EXPECT_FLOAT_EQ(store.Mesh(1).ShownResults[1], Node(3, 1, 1));
}

} // namespace
} // namespace kelta
