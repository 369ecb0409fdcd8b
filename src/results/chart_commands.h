#pragma once
// The commands that fill the chart window: the seven response spectra of a
// spectral analysis, the section chart by elements of the section window,
// the repeat of the last section chart along its line ("Powtórz") and the
// section chart over several schemes of the scheme chooser.

#include <QString>
#include <array>
#include <functional>
#include <span>

#include "results/chart_data.h"
#include "results/result_commands.h"

namespace kelta {

struct ResultViewState;

// The titles of spectrum k (1..7); Polish only, as the charts of a spectral
// analysis are.
ChartTitles SpectrumTitles(int k);
// The menu item of spectrum k in the language (0 Polish: the chart's title;
// 1 English).
QString SpectrumMenuText(int k, uint8_t language);

// Spektr1Click .. Spektr7Click: column k of the spectrum table of the text
// results over the periods, with its titles; the chart keeps the periods as
// its abscissa. False when the table gave no point.
bool SpectrumChart(TDataWykres& chart, const QString& textPath, const std::array<float, 7>& runReals, int k);

// What the section chart commands need of the windows.
struct SectionChartHooks {
    std::function<void(uint8_t mode)> SetMode;     // UstawTryb
    std::function<bool()> Multigraph;              // "Wykres wielokrotny" checked
    std::function<void()> UntickMultigraph;        // ... and unticked
    std::function<void()> OpenChooser;             // the scheme chooser, its "&OK" tag 20
    std::function<void(int series)> Sample;        // Rysuj_Wykres_Pojedynczy on the map shown
    std::function<bool(int series)> ByElements;    // the series by elements; false without points
    std::function<void(int scheme)> ShowScheme;    // the scheme spin set, that scheme drawn
    std::function<void(bool on)> ElementPairs;     // element-pair mode of the chart window
    std::function<void()> ShowChart;               // UstawWykres(false), the window shown
    std::function<void(bool on)> EnableRepeat;     // "Powtórz"
};

// The end of a sampled chart of one series: when it has points, one series
// from 1 to IleData, the copy kept, the chart shown and "Powtórz" enabled.
bool ShowSampledChart(ResultViewState& state, const SectionChartHooks& h);

// PowtrzPoprostej1Click: with a colour map shown, the mode Wykres and the
// line held in ChartData sampled again on the map (or the scheme chooser
// opened in multi-graph mode).
void PowtrzPoprostej1Click(ResultViewState& state, const SectionChartHooks& h);

// "Rysuj wykres" of the section window, once its line is in ChartData:
// with an element component on a colour map, the chart by elements (or the
// scheme chooser in multi-graph mode). What came of it, so that the window
// can say why no chart shows.
enum class SectionChartOutcome {
    Shown,      // the chart is on show
    Chooser,    // multi-graph mode: the scheme chooser opened
    NoMap,      // no element component on a colour map
    NoCrossing, // the line crosses no plane, shell or solid element
};
SectionChartOutcome SectionByElements(ResultViewState& state, int elementComponent, const SectionChartHooks& h);

// The scheme chooser's "&OK" with tag 20: one sampled series per chosen
// scheme along the line held in ChartData, at most 16, each scheme shown
// before it is sampled; multi-graph mode is left.
void MultiSchemeSectionChart(ResultViewState& state, std::span<const int> schemes, const SectionChartHooks& h);

} // namespace kelta
