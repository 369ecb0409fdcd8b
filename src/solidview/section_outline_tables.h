#pragma once
// The outline tables of the solid view's sections: for each outline kind the
// names of its dimensions, its corners as expressions in them, its rings of
// corners, its side faces and its cap quads, all referring to corners by name.

#include <span>

#include "solidview/section_outlines.h"

namespace kelta {

// A corner at (U, N): each a sum of terms such as "-h/2", "1.5t", "2a/3",
// "s-t-g" in the table's dimensions.
struct CornerRow {
    const char* Name;
    const char* U;
    const char* N;
};

// Sixteen corners at Radius in the ring directions, named Prefix + "p,q".
struct RingRow {
    const char* Prefix;
    const char* Radius;
};

struct FaceRow {
    const char* From;
    const char* To;
    bool Reversed = false;
};

struct CapRow {
    const char* A;
    const char* B;
    const char* C;
    const char* D;
};

struct OutlineTable {
    OutlineKind Kind;
    const char* Dimensions; // names separated by blanks, in value order
    // The second coordinate runs along the height axis (the opposite of n).
    bool AlongHeight;
    std::span<const CornerRow> Corners;
    std::span<const RingRow> Rings;
    std::span<const FaceRow> Faces;
    std::span<const CapRow> Caps;
};

struct RingDirection {
    int P, Q;
};

std::span<const OutlineTable> OutlineTables();
std::span<const RingDirection> RingDirections();

} // namespace kelta
