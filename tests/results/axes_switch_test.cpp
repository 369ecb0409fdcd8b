// The switch of the element results between local and global axes, on an
// open results file: the global values of the frame's bars follow from
// their axes written out by hand, a second switch turns nothing twice, and
// the stress commands start from local axes.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "analysis/converted_results.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "results/bar_sign.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "results/stress_commands.h"

namespace kelta {
namespace {

using Block = std::array<float, 144>;

// The small frame: bar 1 is a column from (0, 0, 0) up to (0, 0, 3) whose
// orientation node (4, 0, 3) puts its local y along +X, so local z is +Y;
// bar 2 is a beam from (0, 0, 3) to (4, 0, 3) with its orientation node at
// the base, so local y is -Z and local z is +Y.
class AxesSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::ConvertAndOpen(test::SmallFrame(), dir, store, file));
        state.SchemeMax = 2;
        state.NodeMode = false;
        store.Settings.VisibleGroups.Include(0);
        ASSERT_TRUE(ZmianaSchematuSilent(store, file, state, 1, Neighbours::Defaults(), true));
        for (int e : {1, 2}) local[size_t(e)] = store.Mesh(e).ElementResults();
        hooks.Axes.AxesLabel = [this](const QString& t) { label = t; };
        hooks.Axes.Repaint = [this] { ++repaints; };
    }

    // Force and moment vectors of each point in global axes, from the local
    // ones and the bar's axes (rows x, y, z in global coordinates).
    static Block Global(const Block& l, const double (&axes)[3][3]) {
        Block g{};
        for (int p = 0; p < 2; ++p)
            for (int first : {0, 3})
                for (int j = 0; j < 3; ++j) {
                    double v = 0;
                    for (int i = 0; i < 3; ++i) v += axes[i][j] * l[size_t(18 * p + first + i)];
                    g[size_t(18 * p + first + j)] = float(v);
                }
        return g;
    }
    Block ExpectedGlobal(int e) const {
        static constexpr double column[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
        static constexpr double beam[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
        return Global(local[size_t(e)], e == 1 ? column : beam);
    }
    void ExpectBlocks(int e, const Block& want) const {
        const Block& got = store.Mesh(e).ElementResults();
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(got[size_t(18 * p + k)], want[size_t(18 * p + k)], 1e-3)
                    << "element " << e << " point " << p + 1 << " component " << k + 1;
    }

    QTemporaryDir dir;
    ModelStore store;
    ResultsFile file;
    ResultViewState state;
    NodeAverageBuffers averages;
    StressCommandHooks hooks;
    std::array<Block, 3> local{};
    QString label;
    int repaints = 0;
};

TEST_F(AxesSwitch, GlobalValuesFollowTheBarsAxesAndAreNeverTurnedTwice) {
    store.Counters.ElementComponent = 1;
    state.Palettes.Element.Node = false;
    state.Palettes.Element.Coor = true;
    Ukladlokalny1Click(store, state, &file, averages, hooks.Axes);
    EXPECT_EQ(label, QStringLiteral("w ukł. globalnym"));
    for (int e : {1, 2}) ExpectBlocks(e, ExpectedGlobal(e));
    // The extremes follow the axes: the largest centre value of the global X
    // force over the two bars.
    float top = -1e20f;
    for (int e : {1, 2}) {
        const Block g = ExpectedGlobal(e);
        top = std::max(top, BarCentreValue(g[0], g[18]));
    }
    EXPECT_NEAR(store.Counters.ElementMaximum, std::max(top, 0.0f), 1e-3);

    // Again with "Coor" down: the file is read again, not the block turned.
    Ukladlokalny1Click(store, state, &file, averages, hooks.Axes);
    for (int e : {1, 2}) ExpectBlocks(e, ExpectedGlobal(e));

    store.Language = 1;
    state.Palettes.Element.Coor = false;
    Ukladlokalny1Click(store, state, &file, averages, hooks.Axes);
    EXPECT_EQ(label, QStringLiteral("in local coords"));
    for (int e : {1, 2}) ExpectBlocks(e, local[size_t(e)]);
    EXPECT_EQ(repaints, 3);
}

TEST_F(AxesSwitch, StressCommandsStartFromLocalAxes) {
    for (const bool mises : {false, true}) {
        state.Palettes.Element.Coor = true;
        Ukladlokalny1Click(store, state, &file, averages, hooks.Axes);
        ExpectBlocks(1, ExpectedGlobal(1));
        if (mises)
            VonMises2Click(store, state, &file, averages, hooks);
        else
            Naprezeniaglowne2D1Click(store, state, &file, averages, hooks);
        EXPECT_FALSE(state.Palettes.Element.Coor);
        EXPECT_EQ(label, QStringLiteral("w ukł. lokalnym"));
        // Bars take no derived stresses: their local values are back.
        for (int e : {1, 2}) ExpectBlocks(e, local[size_t(e)]);
        EXPECT_EQ(store.Counters.ElementComponent, 7);
    }
}

} // namespace
} // namespace kelta
