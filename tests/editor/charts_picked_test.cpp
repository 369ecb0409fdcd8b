// Charts picked on the view: the chart over result sets built release by
// release from a small results file written here, and the end of a section
// line.

#include <gtest/gtest.h>

#include <QStringList>

#include <QFile>
#include <QTemporaryDir>

#include "analysis/binary_results.h"
#include "core/model_store.h"
#include "core/modes.h"
#include "editor/charts_picked.h"
#include "results/result_points.h"
#include "results/scheme_switch.h"
#include "view/mesh_fixture.h"

namespace kelta {
namespace {

constexpr int Beam = 2, Sets = 5;

// Stored values: node n, freedom d of set i; element e, point p, component
// c of set i (the stress block).
float NodeValue(int i, int n, int d) {
    return float(100 * i + 10 * n + d);
}
float ElementValue(int i, int e, int p, int c) {
    return float(1000 * i + 100 * e + 10 * p + c);
}

struct PickedCharts : ::testing::Test {
    QTemporaryDir dir;
    ModelStore store;
    ResultViewState state;
    ResultsFile file;
    ResultPointCache cache;
    QStringList calls;

    void SetUp() override {
        test::MeshNode(store, 1, {0, 0, 0});
        test::MeshNode(store, 2, {1, 0, 0});
        test::MeshNode(store, 3, {2, 0, 0});
        test::MeshElement(store, 1, Beam, {1, 2});
        test::MeshElement(store, 2, Beam, {2, 3});
        store.Counters.ResultSetCount = Sets;
        store.Counters.ResultFamily = 1;
        store.ResultsLoaded = 1;
        Open(Sets, {});
    }

    // The results file: the displacement sets, then the element records.
    void Open(int sets, std::array<int32_t, 16> ints, std::array<float, 7> reals = {}) {
        const int NN = 3, NE = 2;
        QByteArray bytes;
        auto put = [&bytes](float v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
        for (int i = 1; i <= sets; ++i)
            for (int n = 1; n <= NN + 2; ++n)
                for (int d = 1; d <= 6; ++d)
                    put(NodeValue(i, n, d));
        const int64_t elements = bytes.size();
        for (int i = 1; i <= sets; ++i)
            for (int e = 1; e <= NE; ++e) {
                for (int k = 0; k < 48; ++k)
                    put(0);
                for (int p = 1; p <= 8; ++p)
                    for (int c = 1; c <= 18; ++c)
                        put(ElementValue(i, e, p, c));
                for (int k = 0; k < 144; ++k)
                    put(-1);
            }
        const QString path = dir.filePath(QStringLiteral("r%1.BIT").arg(sets));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ResultsFileInfo info;
        info.Path = path;
        info.NN = NN;
        info.NE = NE;
        info.Sets = sets;
        info.RunIntegers = ints;
        info.RunReals = reals;
        info.Offsets.Displacement = 0;
        info.Offsets.Element = elements;
        QString reason;
        ASSERT_TRUE(file.Open(info, reason)) << reason.toStdString();
    }

    SchemeChartOutcome Pick(int item, bool shift = false) {
        SchemeChartContext c{store, state, file, cache};
        SchemeChartHooks h;
        h.SetMode = [this](uint8_t m) { calls << QStringLiteral("mode %1").arg(m); };
        h.ShowChart = [this] { calls << QStringLiteral("show %1").arg(state.ChartData.IlWykres); };
        h.MarkItem = [this](const TPoint3D& at) { calls << QStringLiteral("mark %1").arg(at.X); };
        return PoSchematachStep(c, item, shift, h);
    }
    const std::vector<float>& Series(int k) const { return state.ChartData.Data[size_t(k)]; }
};

TEST_F(PickedCharts, NodeSeriesOverSchemes) {
    store.Counters.NodeComponent = 2;
    EXPECT_EQ(Pick(3), SchemeChartOutcome::Shown);
    const TDataWykres& t = state.ChartData;
    EXPECT_EQ(t.TytulX1, QStringLiteral("Schemat"));
    EXPECT_EQ(t.Data[0], (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(t.Numer[1], QStringLiteral("Węzeł 3"));
    for (int i = 1; i <= Sets; ++i)
        EXPECT_FLOAT_EQ(Series(1)[size_t(i - 1)], NodeValue(i, 3, 2));
    EXPECT_EQ(calls, QStringList{"show 1"});
    // The magnitude of the translation.
    store.Counters.NodeComponent = 7;
    store.Language = 1;
    Pick(1);
    EXPECT_EQ(t.TytulX1, QStringLiteral("Scheme"));
    EXPECT_EQ(t.Numer[2], QStringLiteral("Node 1"));
    const double expected = std::sqrt(std::pow(NodeValue(2, 1, 1), 2) + std::pow(NodeValue(2, 1, 2), 2) +
                                      std::pow(NodeValue(2, 1, 3), 2));
    EXPECT_NEAR(Series(2)[1], expected, 1e-2);
    // The copy holds the same values in arrays of its own.
    ASSERT_EQ(state.ChartCopy.IlWykres, 2);
    EXPECT_EQ(state.ChartCopy.Data[2], Series(2));
    EXPECT_NE(state.ChartCopy.Data[2].data(), Series(2).data());
    KopiujWykres(state.ChartData, state.ChartCopy, true);
    EXPECT_EQ(state.ChartCopy.Data[1], Series(1));
    EXPECT_NE(state.ChartCopy.Data[1].data(), Series(1).data());
}

TEST_F(PickedCharts, TimeHistoryAbscissa) {
    std::array<int32_t, 16> ints{};
    ints[0] = 1; // dynamics
    ints[1] = 2; // a time-stepping method
    ints[3] = 3; // every third step stored
    Open(4, ints, {0.01f, 0.5f, 0, 0, 0, 0, 0});
    store.Counters.ResultSetCount = 4;
    store.Counters.NodeComponent = 1;
    // Sets without a time in their names: the module writes steps 3, 6, ...
    Pick(2);
    EXPECT_EQ(state.ChartData.TytulX1, QStringLiteral("Czas [s]"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(state.ChartData.Data[0][size_t(i - 1)], i * 0.01 * 3 + 0.5, 1e-6);
    EXPECT_EQ(state.ChartData.XKind, ChartAbscissa::Kept);
    // The time the module wrote for each set is its time on the chart.
    file.Info().SetNames = {" t = 0.53 s", "t = 0.56 s", " t = 5.9e-01 s", "t=0,62 s"};
    Pick(2);
    EXPECT_EQ(state.ChartData.Data[0], (std::vector<float>{0.53f, 0.56f, 0.59f, 0.62f}));
    // The times are the model's: in milliseconds when it counts them so.
    store.Units.TimeUnit = 0;
    Pick(2);
    EXPECT_EQ(state.ChartData.TytulX1, QStringLiteral("Czas [ms]"));
}

// A bar's value at a picked node comes from the highest-numbered element
// with the node as a corner, with its true sign at the element's point 2;
// an element's own series by the point for internal forces.
TEST_F(PickedCharts, BarValuesTakeTheSignRule) {
    store.Counters.ElementComponent = 4;
    Pick(3); // element 2, its point 2
    ASSERT_EQ(state.ChartData.IlWykres, 1);
    EXPECT_EQ(state.ChartData.Numer[1], QStringLiteral("Węzeł 3"));
    for (int i = 1; i <= Sets; ++i)
        EXPECT_FLOAT_EQ(Series(1)[size_t(i - 1)], -ElementValue(i, 2, 2, 4));
    Pick(2); // element 2, its point 1
    EXPECT_FLOAT_EQ(Series(2)[0], ElementValue(1, 2, 1, 4));
    store.Options.InternalForcesPoint = 0;
    Pick(-1);
    EXPECT_EQ(state.ChartData.Numer[3], QStringLiteral("Element 1"));
    EXPECT_FLOAT_EQ(Series(3)[2], (ElementValue(3, 1, 1, 4) - ElementValue(3, 1, 2, 4)) / 2);
    store.Options.InternalForcesPoint = 7; // lowered to the bar's two corners
    Pick(-1);
    EXPECT_EQ(store.Options.InternalForcesPoint, 2);
    EXPECT_FLOAT_EQ(Series(4)[2], -ElementValue(3, 1, 2, 4));
    // Strains when the palette's "e" is down.
    state.Palettes.Element.StrainBlock = 1;
    Pick(-2);
    EXPECT_FLOAT_EQ(Series(5)[0], 1.0f); // the stored -1 at point 2
}

TEST_F(PickedCharts, SixteenSeriesAtMost) {
    store.Counters.NodeComponent = 1;
    store.Counters.ElementComponent = 1;
    // 15 series, then a node pick that adds the node series and would add
    // the element series: the chart stops at 16 and the mode goes back.
    state.ChartData.IlWykres = 15;
    store.PreviousMouseMode = Select;
    EXPECT_EQ(Pick(2), SchemeChartOutcome::Full);
    EXPECT_EQ(state.ChartData.IlWykres, 16);
    EXPECT_EQ(calls, (QStringList{"show 16", "mode 1"}));
    // The seventeenth pick adds nothing; a previous mode of 4 or more gives Zoom.
    calls.clear();
    store.PreviousMouseMode = DodajPP;
    EXPECT_EQ(Pick(-1), SchemeChartOutcome::Full);
    EXPECT_EQ(state.ChartData.IlWykres, 16);
    EXPECT_EQ(calls, QStringList{"mode 0"});
}

TEST_F(PickedCharts, ShiftCollectsAndAnnotationsAddNothing) {
    store.Counters.NodeComponent = 3;
    EXPECT_EQ(Pick(2, true), SchemeChartOutcome::Collected);
    EXPECT_EQ(Pick(1, true), SchemeChartOutcome::Collected);
    EXPECT_EQ(calls, (QStringList{"mark 1", "mark 0"}));
    EXPECT_EQ(state.ChartData.IlWykres, 2);
    EXPECT_EQ(Pick(-2 - 1), SchemeChartOutcome::Nothing); // the first text annotation
    EXPECT_EQ(Pick(3), SchemeChartOutcome::Shown);
    EXPECT_EQ(calls.last(), QStringLiteral("show 3"));
    // Fewer than two sets: nothing at all.
    store.Counters.ResultSetCount = 1;
    EXPECT_EQ(Pick(3), SchemeChartOutcome::Nothing);
    EXPECT_EQ(state.ChartData.IlWykres, 3);
}

TEST(SectionLine, KeptAndSampledOnAMap) {
    ResultViewState state;
    QStringList calls;
    SectionChartHooks h;
    h.Multigraph = [] { return false; };
    h.Sample = [&](int n) {
        calls << QStringLiteral("sample %1").arg(n);
        state.ChartData.IleData = 3;
        state.ChartData.Data[0] = {0, 1, 2};
        state.ChartData.Data[1] = {1, 2, 3};
    };
    h.ShowChart = [&] { calls << QStringLiteral("show"); };
    h.EnableRepeat = [&](bool on) { calls << QStringLiteral("repeat %1").arg(on); };
    SectionLineEnds ends{{10, 20}, {110, 20}, {1, 2, 3}, {4, 5, 6}};
    // No colour map: the line is kept, no chart.
    state.NodeColourMode = state.ElementColourMode = 0;
    SectionLineFinished(state, ends, h);
    EXPECT_EQ(state.ChartData.x2, QPoint(110, 20));
    EXPECT_EQ(state.ChartData.xx2.Z, 6);
    EXPECT_TRUE(calls.isEmpty());
    state.NodeColourMode = 16;
    SectionLineFinished(state, ends, h);
    EXPECT_EQ(calls, (QStringList{"sample 1", "show", "repeat 1"}));
    // Multi-graph mode opens the scheme chooser instead.
    calls.clear();
    h.Multigraph = [] { return true; };
    h.OpenChooser = [&] { calls << QStringLiteral("chooser"); };
    SectionLineFinished(state, ends, h);
    EXPECT_EQ(calls, (QStringList{"chooser", "repeat 1"}));
}

} // namespace
} // namespace kelta
