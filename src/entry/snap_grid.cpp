/*
 * Reads grid steps from text, rounds points to their multiples and lists grid marks for a visible
 * rectangle, keeping no state between calls. SnapToGrid divides by both steps, so neither may be
 * zero.
 */
#include "entry/snap_grid.h"

#include <cmath>

#include "core/numbers.h"

namespace kelta {

std::optional<double> SnapStep(const QString& text) {
    const auto v = num::ParseComma(text);
    if (!v || !std::isfinite(*v) || !(*v > 0)) return std::nullopt;
    return v;
}

TPoint3D SnapToGrid(const TPoint3D& p, double sx, double sy) {
    return {float(double(num::Round(p.X / sx)) * sx), float(double(num::Round(p.Y / sy)) * sy), 0.0f};
}

std::vector<TPoint3D> GridMarks(const TPoint3D& topLeft, const TPoint3D& bottomRight, double sx, double sy) {
    std::vector<TPoint3D> marks;
    if (!(sx > 0) || !(sy > 0)) return marks;
    const double xl = std::trunc(topLeft.X / sx) * sx;
    const double xr = std::trunc(bottomRight.X / sx) * sx;
    // With sy 1, a top at 5.4 and a bottom at 0, yt is 6 and ny 6, so rows 0 to 5 are marked;
    // without the added unit row 5 is lost.
    const double yt = std::trunc(topLeft.Y / sy) * sy + 1;
    const double yb = std::trunc(bottomRight.Y / sy) * sy;
    const double nx = std::round((xr - xl) / sx), ny = std::round((yt - yb) / sy);
    if (!(nx > 0) || !(ny > 0) || nx * ny > MaxGridMarks) return marks;
    marks.reserve(size_t(nx * ny));
    for (int c = 0; c < int(nx); ++c)
        for (int e = 0; e < int(ny); ++e)
            marks.emplace_back(float(xl + c * sx), float(yb + e * sy), 0.0f);
    return marks;
}

} // namespace kelta
