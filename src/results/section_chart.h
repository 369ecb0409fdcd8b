#pragma once
// Section charts: how the shown result varies along a straight line through
// the model. Either the colour map on the screen is sampled pixel by pixel
// along the line, or every plane and solid element the line crosses gives
// one pair of points with its values interpolated from its corners.

#include <QPoint>
#include <QString>
#include <span>

#include "core/point3d.h"
#include "results/chart_data.h"

namespace kelta {

class ModelStore;
class DepthBuffer;
class ViewState;
class NodeAverageBuffers;
struct ModelSettings;
struct ResultViewState;

// The unit step (A, B) on the screen from x1 towards x2, x to the right and
// y downwards.
void SectionDirection(QPoint x1, QPoint x2, float& A, float& B);

// Legend text of a section series: "Schemat " / "Scheme " + the scheme's
// number + ": " + its name.
QString SectionLegend(int language, int scheme, const QString& name);

// The value range of the shown map: the node extremes in node mode, else the
// element extremes.
void SectionValueRange(const ModelStore& store, const ResultViewState& state, float& minimum, float& maximum);

// Rysuj_Wykres_Pojedynczy: series n (1..16) sampled along the screen line
// x1-x2 of the chart from the value levels of the depth buffer: one point a
// pixel step, both ends included, x the model length walked and the value
// level x dr + minimum (0 where no map was painted). The line's step,
// length per step and pixel count are set in the chart. A line whose ends
// fall on one pixel gives a single point.
void Rysuj_Wykres_Pojedynczy(TDataWykres& chart, int n, const DepthBuffer& buffer, float minimum, float maximum,
                             const QString& legend);

// Odwrotne_wsp_rzedne_tarcza: the local coordinate (flag 0 along corners
// 1-2, flag 1 along 1-4) from -1 to 1 of point P in the quadrilateral
// Pnts[0..3]; any other corner count gives 0, and so does a search that
// finds no coordinate within 100,000 steps.
float Odwrotne_wsp_rzedne_tarcza(const ModelSettings& s, std::span<const TPoint3D> Pnts, int n, int flag,
                                 const TPoint3D& P);

// Rysuj_Wykres_Pojedynczy_po_elementach: series n by elements along the
// model line xx1-xx2 of the chart: one pair of points per crossed plane or
// solid element (NumEl names it at both points), x measured from the start
// point, which moves out to the farthest crossing found. Returns the pairs.
int Rysuj_Wykres_Pojedynczy_po_elementach(TDataWykres& chart, int n, const ModelStore& store,
                                          const ResultViewState& state, const NodeAverageBuffers& averages,
                                          const QString& legend);

// PowiekszWykresPoProstej for one record: the line's ends projected again
// with the view as it is now, with its pixel count, length per pixel and
// step. Ends on one pixel keep the line's other fields.
void ReprojectSectionLine(TDataWykres& chart, const ViewState& view);

// The section symbol written at an end of the line on the screen: the
// text's angle in tenths of a degree and its shift left and up from the end,
// for a text w x h pixels.
struct SectionSymbolPlace {
    int Orientation = 0;
    int ShiftLeft = 0, ShiftUp = 0;
};
SectionSymbolPlace SectionSymbolAt(QPoint x1, QPoint x2, int w, int h);

} // namespace kelta
