#pragma once
// The lists of surfaces and solids that are given by their parts only (a
// surface by its side lines, a solid by its faces), completed as the entry
// windows make them:
//   surface: its corner points in order, its side lines in order (side k runs
//            from corner k to corner k + 1, the last back to corner 1);
//   solid:   its points p1..p4 (p1..p8), its edges L1..L6 (L1..L12) and its
//            faces F1..F4 (F1..F6) numbered as the solid window numbers them:
//            tetrahedron F1 = p1 p2 p3 / L1 L2 L3, F2 = p1 p2 p4 / L1 L5 L4,
//            F3 = p2 p3 p4 / L2 L6 L5, F4 = p3 p1 p4 / L3 L4 L6;
//            hexahedron F1 = p1..p4 / L1..L4, F2 = p5..p8 / L5..L8,
//            F3 = p1 p2 p6 p5 / L1 L10 L5 L9, F4 = p2 p3 p7 p6 / L2 L11 L6 L10,
//            F5 = p3 p4 p8 p7 / L3 L12 L7 L11, F6 = p4 p1 p5 p8 / L4 L9 L8 L12,
//            L9..L12 joining p1..p4 to p5..p8.
// Parts may be given in any order; the first one fixes the start. Numbers are
// object numbers of the caller's own numbering.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/point3d.h"

namespace kelta {

struct SurfaceParts {
    std::vector<int32_t> Corners; // in order around the outline
    std::vector<int32_t> Sides;   // side k from corner k to corner k + 1
};

struct SolidParts {
    std::vector<int32_t> Points; // p1..p4 or p1..p8
    std::vector<int32_t> Lines;  // L1..L6 or L1..L12
    std::vector<int32_t> Faces;  // F1..F4 or F1..F6
};

// A surface from three or four straight lines, each given by its two end
// points (sides[k] the line's number, ends[k] its points). The lines are
// chained from the first one; when the second given line meets it, the
// corners run as the lines are given, as the surface window reads sides given
// in order. Nothing when the lines do not close one outline through as many
// different corners as there are lines.
std::optional<SurfaceParts> LayOutSurface(const std::vector<int32_t>& sides,
                                          const std::vector<std::array<int32_t, 2>>& ends);

// A solid from four triangular or six four-sided faces laid out as above
// (face(f) gives the layout of face f, or null when f is no such surface).
// The first face becomes the base F1. When the remaining points lie below the
// base's plane through p1, p2, p3 (position(p) gives a point's place), the
// solid is renumbered as the solid window renumbers it, so that they lie on
// the plane's positive side. Nothing when the faces do not close one body.
std::optional<SolidParts> LayOutSolid(const std::vector<int32_t>& faces,
                                      const std::function<const SurfaceParts*(int32_t)>& face,
                                      const std::function<TPoint3D(int32_t)>& position);

} // namespace kelta
