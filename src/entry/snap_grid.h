#pragma once
// The snap tray's grid: its steps read from their texts, the snapped point,
// and the crosses that mark the grid over the visible part of a plane view.

#include <QString>
#include <optional>
#include <vector>

#include "core/point3d.h"

namespace kelta {

// A grid step: a positive finite number written with the decimal comma;
// anything else is no step (snapping then acts as off).
std::optional<double> SnapStep(const QString& text);

// The grid point nearest to p: (Round(x / sx) sx, Round(y / sy) sy, 0),
// halves to the even neighbour.
TPoint3D SnapToGrid(const TPoint3D& p, double sx, double sy);

// The most crosses the grid draws; a denser grid draws none.
constexpr int MaxGridMarks = 40000;

// The model points of the grid marks between the model points under the
// top-left (topLeft) and the bottom-right (bottomRight) pixel of the view:
// columns from the left edge truncated to a multiple of sx, rows from the
// bottom edge truncated to a multiple of sy up to one model unit above the
// top edge truncated. Empty when there is no column or row, or when there
// would be more than MaxGridMarks.
std::vector<TPoint3D> GridMarks(const TPoint3D& topLeft, const TPoint3D& bottomRight, double sx, double sy);

} // namespace kelta
