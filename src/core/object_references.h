#pragma once
// The references of model objects checked as a file is read: a line's points
// are points, a multiline's members are lines, a surface's sides are lines and
// a solid's faces are surfaces, every used reference of every list names an
// object within the count, none of those names the object itself, and no
// multiline holds more points than a line may: its members expanded, down
// through multilines of multilines, make at most MaxLineSegments segments.
// Nor may an object be degenerate: a line (not a multiline) names at least
// two points, none twice in a row (an arc's three all different), and a
// solid's faces are different surfaces.

#include <cstdint>
#include <memory>
#include <span>

#include "core/model_records.h"

namespace kelta {

// What a line may hold: 25 members of at most 32,000 divisions each.
constexpr int MaxLineDivisions = 32000;
constexpr int64_t MaxLineSegments = int64_t(ObjectListSize) * MaxLineDivisions;

enum class ReferenceFault {
    None,
    BadReference,    // a reference outside the count, to the wrong kind, to itself, or round in a circle
    LineTooLong,     // a multiline that expands to more than MaxLineSegments segments
    DegenerateLine,  // a line of fewer than two points, or one point named twice
    DegenerateSolid, // a solid with one surface as two of its faces
};

struct ReferenceProblem {
    ReferenceFault Fault = ReferenceFault::None;
    int Object = 0; // 1-based number of the object at fault
    explicit operator bool() const { return Fault != ReferenceFault::None; }
};

// Checks objects 1..n held at objects[0..n-1] (list lengths already within
// 25). Deleted objects are not looked at. Linear in the objects and their
// references, whatever the nesting of multilines.
ReferenceProblem CheckObjectReferences(std::span<const std::unique_ptr<ModelObject>> objects);

} // namespace kelta
