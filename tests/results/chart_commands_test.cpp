// The chart commands through recording hooks: the spectra's titles, the
// repeat of a section chart, the chart by elements and the scheme chooser's
// section chart over several schemes.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "core/modes.h"
#include "results/chart_commands.h"
#include "results/scheme_switch.h"

namespace kelta {
namespace {

// The seven spectrum kinds are numbered from 1, so kind k is checked against entry k - 1 of each
// table. Only the main title and the three parts of the y title depend on the kind; the x title is
// the same for all of them.
TEST(ChartCommands, SpectrumTitles) {
    const char* titles[] = {"SPEKTRUM PRZEMIESZCZENIOWE",
                            "SPEKTRUM PRĘDKOŚCIOWE",
                            "WZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE",
                            "BEZWZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE",
                            "UNORMOWANE BEZWZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE",
                            "UNORMOWANE WZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE",
                            "SPEKTRUM PRZYŚPIESZENIOW0 - PRĘDKOŚCIOWE"};
    const char* y1[] = {"d", "v", "a", "a + a", "Wsp. ", "Wsp. ", "a + v"};
    const char* y2[] = {"", "", "", "", "b", "b", ""};
    const char* y3[] = {"osc", "osc", "osc", "g", "", "", "i"};
    for (int k = 1; k <= 7; ++k) {
        const ChartTitles t = SpectrumTitles(k);
        EXPECT_EQ(t.Tytul, QString::fromUtf8(titles[k - 1])) << k;
        EXPECT_EQ(t.TytulX1, QStringLiteral("Okres T [s]"));
        EXPECT_TRUE(t.TytulX2.isEmpty() && t.TytulX3.isEmpty());
        EXPECT_EQ(t.TytulY1, QString::fromUtf8(y1[k - 1]));
        EXPECT_EQ(t.TytulY2, QString::fromUtf8(y2[k - 1]));
        EXPECT_EQ(t.TytulY3, QString::fromUtf8(y3[k - 1]));
    }
}

// What the section commands asked for, in order.
struct Recorder {
    // One log for all the hooks, so a comparison checks the order of the calls as well as their
    // presence.
    QStringList calls;
    bool multigraph = false;
    // Number of points each sampling yields; 0 plays a section line that meets nothing.
    int points = 5;
    // Not owned. It must be set before a command runs, because the sampling hooks write their
    // series through it.
    ResultViewState* state = nullptr;
    // The hooks capture this recorder by pointer, so it must outlive them. They read its fields
    // when called, not when they are made.
    SectionChartHooks Hooks() {
        SectionChartHooks h;
        h.SetMode = [this](uint8_t m) { calls << QStringLiteral("mode %1").arg(m); };
        h.Multigraph = [this] { return multigraph; };
        h.UntickMultigraph = [this] {
            multigraph = false;
            calls << QStringLiteral("untick");
        };
        h.OpenChooser = [this] { calls << QStringLiteral("chooser 20"); };
        h.Sample = [this](int n) {
            calls << QStringLiteral("sample %1").arg(n);
            TDataWykres& t = state->ChartData;
            // Column 0 holds the abscissae shared by all series. Column n is filled with the value
            // n, so a test can tell which series landed where: series 16 reads 16.0 throughout.
            t.Data[0].assign(size_t(points), 1.0f);
            t.Data[size_t(n)].assign(size_t(points), float(n));
            t.IleData = points;
        };
        h.ByElements = [this](int n) {
            calls << QStringLiteral("elements %1").arg(n);
            state->ChartData.IleData = points;
            state->ChartData.Data[0].assign(size_t(points), 0.0f);
            state->ChartData.Data[1].assign(size_t(points), 2.0f);
            // Unlike the sampling hook, which returns nothing, this one reports whether it found
            // any points.
            return points > 0;
        };
        h.ShowScheme = [this](int s) { calls << QStringLiteral("scheme %1").arg(s); };
        h.ElementPairs = [this](bool on) { calls << QStringLiteral("pairs %1").arg(on); };
        h.ShowChart = [this] { calls << QStringLiteral("show"); };
        h.EnableRepeat = [this](bool on) { calls << QStringLiteral("repeat %1").arg(on); };
        return h;
    }
};

TEST(ChartCommands, RepeatTheSectionChart) {
    ResultViewState state;
    Recorder r;
    r.state = &state;
    // Without a colour map nothing happens.
    state.NodeColourMode = state.ElementColourMode = 0;
    PowtrzPoprostej1Click(state, r.Hooks());
    EXPECT_TRUE(r.calls.isEmpty());
    // Multi-graph mode opens the chooser and leaves "Powtórz" enabled.
    state.ElementColourMode = 16;
    r.multigraph = true;
    PowtrzPoprostej1Click(state, r.Hooks());
    // Nothing is sampled or shown here, and the multi-graph tick stays set.
    EXPECT_EQ(r.calls, (QStringList{"mode 4", "chooser 20", "repeat 1"}));
    // Otherwise one series sampled along the line, copied and shown.
    r.calls.clear();
    r.multigraph = false;
    // A count left by an earlier chart; the single-series chart has to bring it back to 1.
    state.ChartData.IlWykres = 7;
    PowtrzPoprostej1Click(state, r.Hooks());
    EXPECT_EQ(r.calls, (QStringList{"mode 4", "pairs 0", "sample 1", "show", "repeat 1"}));
    EXPECT_EQ(state.ChartData.IlWykres, 1);
    EXPECT_EQ(state.ChartData.ende, 5);
    EXPECT_EQ(state.ChartCopy.Data[1], state.ChartData.Data[1]);
    // A line that samples nothing shows nothing.
    r.calls.clear();
    r.points = 0;
    PowtrzPoprostej1Click(state, r.Hooks());
    // The command stops after sampling: neither the show nor the enabling of the repeat is
    // reached.
    EXPECT_EQ(r.calls, (QStringList{"mode 4", "pairs 0", "sample 1"}));
}

TEST(ChartCommands, ChartByElements) {
    ResultViewState state;
    Recorder r;
    r.state = &state;
    SectionByElements(state, 0, r.Hooks()); // no element component
    EXPECT_TRUE(r.calls.isEmpty());
    SectionByElements(state, 7, r.Hooks());
    // On success the element pairs stay on, as no "pairs 0" follows.
    EXPECT_EQ(r.calls, (QStringList{"pairs 1", "elements 1", "show", "repeat 1"}));
    r.calls.clear();
    r.points = 0;
    SectionByElements(state, 7, r.Hooks());
    // With no points the pairs are switched off again, so a failed chart leaves no such state
    // behind.
    EXPECT_EQ(r.calls, (QStringList{"pairs 1", "elements 1", "pairs 0"}));
}

// One series per chosen scheme, each shown before it is sampled, at most 16.
TEST(ChartCommands, SectionChartOverSchemes) {
    ResultViewState state;
    Recorder r;
    r.state = &state;
    r.multigraph = true;
    std::vector<int> schemes;
    // Schemes 3 to 20: two more than the limit, and numbered apart from the series, so that scheme
    // 3 must become series 1.
    for (int s = 1; s <= 18; ++s)
        schemes.push_back(s + 2);
    MultiSchemeSectionChart(state, schemes, r.Hooks());
    EXPECT_FALSE(r.multigraph);
    EXPECT_EQ(state.ChartData.IlWykres, 16);
    // Two calls before the loop, a scheme and a sample call for each of 16 series, and one show at
    // the end. Series k is therefore sampled at index 2k + 1, which gives 33 for the sixteenth.
    ASSERT_EQ(r.calls.size(), 2 + 32 + 1);
    EXPECT_EQ(r.calls[2], QStringLiteral("scheme 3"));
    EXPECT_EQ(r.calls[3], QStringLiteral("sample 1"));
    EXPECT_EQ(r.calls[33], QStringLiteral("sample 16"));
    EXPECT_EQ(r.calls.last(), QStringLiteral("show"));
    EXPECT_EQ(state.ChartCopy.IlWykres, 16);
    EXPECT_EQ(state.ChartCopy.Data[16], std::vector<float>(5, 16.0f));
}

// A spectrum writes its own titles and shows its coefficient without the
// shown component's unit; a section chart that follows (here "Powtórz",
// then the chart over schemes) carries the shown result's titles again,
// every one of them.
TEST(ChartCommands, EachChartCarriesItsOwnTitles) {
    QTemporaryDir dir;
    // Five heading lines, three of them blank, come before the rows. Each row has its number, its
    // period and eleven values made as row * 100 + column, so row 3 holds 301 to 311.
    QByteArray text = "1 header\r\nLp OKRES  ...\r\n\r\n\r\n\r\n";
    for (int row = 1; row <= 20; ++row) {
        text += QByteArray::number(row) + " " + QByteArray::number(0.1 * row);
        for (int v = 1; v <= 11; ++v)
            text += " " + QByteArray::number(row * 100 + v);
        text += "\r\n";
    }
    QFile f(dir.filePath("s.WYN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing writes out what is buffered before the spectrum reads the file by name.
    f.close();

    ResultViewState state;
    const ChartTitles moment = {QStringLiteral("WYKRES MOMENTÓW ZGINAJĄCYCH"), QStringLiteral("Odległość [m]"),
                                {}, {}, QStringLiteral("Moment M "), {}, QStringLiteral("y")};
    state.ChartData.SetTitles(moment); // as the component command "My" writes them
    // The titles have to be kept before the spectrum overwrites them in the chart data; the later
    // section charts take them back from the state.
    KeepHeading(state);
    ASSERT_TRUE(SpectrumChart(state.ChartData, f.fileName(), {0.1f, 2.0f, 0.1f, 0, 0, 0, 0}, 5));
    EXPECT_EQ(state.ChartData.Titles(), SpectrumTitles(5));
    EXPECT_FALSE(state.ChartData.ComponentUnit);

    Recorder r;
    r.state = &state;
    // This relies on a new state having a colour map set, since with both colour modes at 0 the
    // command returns without doing anything.
    PowtrzPoprostej1Click(state, r.Hooks());
    EXPECT_EQ(state.ChartData.Titles(), moment);
    EXPECT_TRUE(state.ChartData.ComponentUnit);
    EXPECT_EQ(state.ChartCopy.Titles(), moment);

    // A second spectrum replaces the titles and clears the unit flag again. Without it the checks
    // below would pass on what the repeat had already restored.
    ASSERT_TRUE(SpectrumChart(state.ChartData, f.fileName(), {0.1f, 2.0f, 0.1f, 0, 0, 0, 0}, 1));
    MultiSchemeSectionChart(state, std::vector<int>{1, 2}, r.Hooks());
    EXPECT_EQ(state.ChartData.Titles(), moment);
    EXPECT_TRUE(state.ChartData.ComponentUnit);
}

} // namespace
} // namespace kelta
