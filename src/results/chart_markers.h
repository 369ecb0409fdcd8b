#pragma once
// The two markers of the chart window that pick a range of x, the cut of the
// chart to that range, the resultant forces of a wall strip integrated from
// a stress chart over it, and the chart's text export.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "results/chart_data.h"

namespace kelta {

// A marker panel's left edge L runs from 105 to W - 95, so that its line
// (at L - 5) falls between the first and the last point's pixel.
constexpr int MarkerLeftmost = 105;
inline int MarkerRightmost(int w) {
    return w - 95;
}
// The x a left edge stands for, and the left edge of an x.
double MarkerValue(const TDataWykres& t, int left, int w);
int MarkerLeftOf(const TDataWykres& t, double value, int w);

// The left edges of the two marker panels.
struct MarkerPlaces {
    int Left = MarkerLeftmost;
    int Right = MarkerLeftmost;
};
// A drag step of one marker by dx pixels: it moves while the left marker is
// left of the right one and the dragged one lies within its limits.
void DragMarker(MarkerPlaces& m, bool right, int dx, int w);
// The release of a dragged marker: kept 1 pixel off the other one and within
// the limits.
void ReleaseMarker(MarkerPlaces& m, bool right, int w);
// A value typed into a marker's field: the left value is kept within MinX and
// the right field's value, the right value within the left field's value and
// MaxX. Returns the value kept; the marker moves to its left edge.
double TypedMarkerValue(const TDataWykres& t, bool right, double value, double otherField);

// The points p..q (1-based) the markers' values take in: from one point
// before the first x at or beyond the left value to one point after the
// last x at or before the right value. In element-pair mode the range never
// splits a pair. Empty when no point lies at or beyond the left value, or
// none at or before the right one.
struct MarkerRange {
    int P = 0, Q = 0;
    bool Empty() const { return P == 0 || Q == 0 || P > Q; }
};
MarkerRange RangeOfMarkers(const TDataWykres& t, double left, double right, bool elementPairs);

// The cut: points p..q move to the start. False (nothing changed) for an
// empty range.
bool CutChart(TDataWykres& t, double left, double right, bool elementPairs);

// Strip forces of a stress chart along a section through a wall: the
// resultant N and the moment M about the centroid of the strip. In
// element-pair mode every pair is one element's segment of the thickness
// thickness(element); otherwise the points between the markers are evenly
// spaced and the result is per unit thickness.
struct StripForces {
    bool Computed = false;
    double N = 0, M = 0, Centroid = 0;
};
StripForces StripForcesOf(const TDataWykres& t, double left, double right, bool elementPairs,
                          const std::function<std::optional<double>(int element)>& thickness);

// The panel's texts: "M = ", "N = " (or "T = " for a shear stress) and the
// note, in the language.
struct StripForceTexts {
    QString M, N, Note;
};
StripForceTexts StripForceReport(const StripForces& f, int elementComponent, const QString& force,
                                 const QString& length, bool elementPairs, int language);

// The text export: one line a point, x with "." and 5 decimals in 12
// columns, then each series' value in the scientific form of 17 columns,
// each followed by three blanks; lines end with CR LF.
QByteArray ChartText(const TDataWykres& t);

} // namespace kelta
