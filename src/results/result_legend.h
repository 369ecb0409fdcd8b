#pragma once
// The colour rule of the colour maps and the legend at the top left of the
// result picture with its MIN and MAX marks.

#include <QRect>
#include <QRgb>
#include <optional>

namespace kelta {

class ModelStore;
struct PictureContext;
struct ResultViewState;
struct ChartTitles;

// The colour of value v in the range min..max for the colour-map mode (16,
// 64, 256 colours; -16, -64, -256 grey levels). A range of zero width gives
// the lowest colour. A positive mode outside the table gives no colour.
std::optional<QRgb> ValueColour(double v, double min, double max, int mode);

// The titles the legend writes over the values shown: in node mode those of
// the node family and component drawn, else the titles the last element
// command wrote.
ChartTitles ShownTitles(const ModelStore& store, const ResultViewState& state);

// The box the legend takes at the top left of the picture, with a margin;
// empty when no legend is drawn.
QRect ResultsLegendBox(PictureContext& pc, int mode, float max, float min);

// DrawResultsLegend(mode, max, min): titles, the scheme line, the axes line,
// the colour bar with its 17 values, and the MIN and MAX marks, on its box
// cleared to the background. With no visible item found (min above max) the
// values, the bar and the marks are left out; the titles and the scheme line
// stay.
void DrawResultsLegend(PictureContext& pc, int mode, float max, float min);

} // namespace kelta
