#include "results/chart_commands.h"

#include "core/modes.h"
#include "results/scheme_switch.h"
#include "results/spectrum_chart.h"

namespace kelta {

namespace {

template <class F, class... A> void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

bool MapShown(const ResultViewState& s) {
    return s.NodeColourMode != 0 || s.ElementColourMode != 0;
}

} // namespace

ChartTitles SpectrumTitles(int k) {
    ChartTitles t;
    t.TytulX1 = QStringLiteral("Okres T [s]");
    switch (k) {
    case 1:
        t.Tytul = QStringLiteral("SPEKTRUM PRZEMIESZCZENIOWE");
        t.TytulY1 = QStringLiteral("d");
        t.TytulY3 = QStringLiteral("osc");
        break;
    case 2:
        t.Tytul = QStringLiteral("SPEKTRUM PRĘDKOŚCIOWE");
        t.TytulY1 = QStringLiteral("v");
        t.TytulY3 = QStringLiteral("osc");
        break;
    case 3:
        t.Tytul = QStringLiteral("WZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE");
        t.TytulY1 = QStringLiteral("a");
        t.TytulY3 = QStringLiteral("osc");
        break;
    case 4:
        t.Tytul = QStringLiteral("BEZWZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE");
        t.TytulY1 = QStringLiteral("a + a");
        t.TytulY3 = QStringLiteral("g");
        break;
    case 5:
        t.Tytul = QStringLiteral("UNORMOWANE BEZWZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE");
        t.TytulY1 = QStringLiteral("Wsp. ");
        t.TytulY2 = QStringLiteral("b");
        break;
    case 6:
        t.Tytul = QStringLiteral("UNORMOWANE WZGLĘDNE SPEKTRUM PRZYŚPIESZENIOWE");
        t.TytulY1 = QStringLiteral("Wsp. ");
        t.TytulY2 = QStringLiteral("b");
        break;
    case 7:
        t.Tytul = QStringLiteral("SPEKTRUM PRZYŚPIESZENIOW0 - PRĘDKOŚCIOWE");
        t.TytulY1 = QStringLiteral("a + v");
        t.TytulY3 = QStringLiteral("i");
        break;
    default:
        break;
    }
    return t;
}

QString SpectrumMenuText(int k, uint8_t language) {
    static const char* const english[] = {"Displacement spectrum",
                                          "Velocity spectrum",
                                          "Relative acceleration spectrum",
                                          "Absolute acceleration spectrum",
                                          "Normalised absolute acceleration spectrum",
                                          "Normalised relative acceleration spectrum",
                                          "Acceleration - velocity spectrum"};
    if (k < 1 || k > 7) return {};
    return language == 1 ? QString::fromLatin1(english[k - 1]) : SpectrumTitles(k).Tytul;
}

bool SpectrumChart(TDataWykres& chart, const QString& textPath, const std::array<float, 7>& runReals, int k) {
    SpektrumPokazGrafike(chart, textPath, runReals, k);
    const ChartTitles t = SpectrumTitles(k);
    chart.Tytul = t.Tytul;
    chart.TytulX1 = t.TytulX1;
    chart.TytulX2 = t.TytulX2;
    chart.TytulX3 = t.TytulX3;
    chart.TytulY1 = t.TytulY1;
    chart.TytulY2 = t.TytulY2;
    chart.TytulY3 = t.TytulY3;
    chart.Numer[1].clear();
    chart.XKind = ChartAbscissa::Kept;
    chart.ComponentUnit = false; // a coefficient, not a value of the shown component
    chart.WykresTypu = Liniowy;
    return chart.IleData > 0;
}

bool ShowSampledChart(ResultViewState& state, const SectionChartHooks& h) {
    TDataWykres& t = state.ChartData;
    if (t.IleData <= 0) return false;
    t.IlWykres = 1;
    t.beg = 1;
    t.ende = t.IleData;
    t.XKind = ChartAbscissa::Distance;
    RestoreHeading(state);
    KopiujWykres(state.ChartData, state.ChartCopy, false);
    Call(h.ShowChart);
    Call(h.EnableRepeat, true);
    return true;
}

void PowtrzPoprostej1Click(ResultViewState& state, const SectionChartHooks& h) {
    if (!MapShown(state)) return;
    Call(h.SetMode, uint8_t(Wykres));
    if (h.Multigraph && h.Multigraph()) {
        Call(h.OpenChooser);
        Call(h.EnableRepeat, true);
        return;
    }
    Call(h.ElementPairs, false);
    Call(h.Sample, 1);
    ShowSampledChart(state, h);
}

SectionChartOutcome SectionByElements(ResultViewState& state, int elementComponent, const SectionChartHooks& h) {
    if (elementComponent == 0 || !MapShown(state)) return SectionChartOutcome::NoMap;
    if (h.Multigraph && h.Multigraph()) {
        Call(h.OpenChooser);
        Call(h.EnableRepeat, true);
        return SectionChartOutcome::Chooser;
    }
    Call(h.ElementPairs, true);
    if (!h.ByElements || !h.ByElements(1) || !ShowSampledChart(state, h)) {
        Call(h.ElementPairs, false);
        return SectionChartOutcome::NoCrossing;
    }
    return SectionChartOutcome::Shown;
}

void MultiSchemeSectionChart(ResultViewState& state, std::span<const int> schemes, const SectionChartHooks& h) {
    TDataWykres& t = state.ChartData;
    Call(h.UntickMultigraph);
    Call(h.ElementPairs, false);
    t.IlWykres = 0;
    for (int scheme : schemes) {
        if (t.IlWykres >= MaxChartSeries) break;
        Call(h.ShowScheme, scheme);
        ++t.IlWykres;
        Call(h.Sample, t.IlWykres);
    }
    if (t.IleData <= 0 || t.IlWykres == 0) return;
    t.beg = 1;
    t.ende = t.IleData;
    t.XKind = ChartAbscissa::Distance;
    RestoreHeading(state);
    KopiujWykres(state.ChartData, state.ChartCopy, false);
    Call(h.ShowChart);
}

} // namespace kelta
