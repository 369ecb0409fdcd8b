#pragma once
// The model's line splitter (DzielLinie): a straight line or an arc cut into
// two at a fraction of its length. The point at the cut is an existing point
// within the merge precision or a new one; each half is an existing line with
// the same points or a new one carrying the line's attributes. With mulin the
// cut line stays as a multiline of its two halves (a surface side or a line
// that other objects hold stays one object), and the multilines that hold it
// take the new point and both halves in their chains; without it the cut line
// is deleted.
//
// The point entry, the line crossings and the division commands use it.

#include <cstdint>
#include <span>
#include <vector>

#include "core/neighbours.h"
#include "core/point3d.h"

namespace kelta {

class ModelStore;

// The searches a split makes. The plain form scans the object table; a
// command that splits many lines installs an index that answers the same.
class SplitLookup {
  public:
    virtual ~SplitLookup() = default;
    // The lowest point object within the merge precision of p; 0 none.
    virtual int PointAt(const ModelStore& store, const TPoint3D& p);
    // The lowest line whose point list holds exactly these points; 0 none.
    virtual int LineWithPoints(const ModelStore& store, std::span<const int32_t> points);
    // The multilines among objects 1..last that hold line `line` as a segment.
    virtual void Holders(const ModelStore& store, int line, int last, std::vector<int>& out);
    // Object `object` was appended or changed by the split.
    virtual void Changed(const ModelStore& /*store*/, int /*object*/) {}
    // Multiline `holder` took the cut point and the two halves in place of
    // the line it held; nothing else of it changed.
    virtual void HolderExtended(const ModelStore& store, int holder, int /*firstHalf*/, int /*secondHalf*/) {
        Changed(store, holder);
    }
};

// What a split made: the point at the cut and the two halves (start to cut,
// cut to end). All 0 when the line was not split.
struct LineSplit {
    int Point = 0;
    int FirstHalf = 0;
    int SecondHalf = 0;
    explicit operator bool() const { return Point != 0; }
};

enum class SplitRefusal {
    None,
    NotALine,  // not a straight line or an arc
    Fraction,  // the fraction is not strictly between 0 and 1
    TooDense,  // the cut lies within the merge precision of an end
    NoRoom,    // a multiline holding the line has no room for another segment
};

struct SplitOptions {
    // Regenerate the mesh and the depth order after the split (a command
    // that splits several times does it once at its end instead).
    bool Remesh = true;
    // Show the messages of a refusal.
    bool Report = true;
    SplitLookup* Lookup = nullptr; // nullptr: the plain scans
};

using LineSplitterUses = Uses<SolidViewServices, MeshServices, MessagePresenter>;
// Splits line Num (a straight line or an arc) alone at fraction rr of its
// length, measured from its start. Lines selected beside it are not touched.
// A refusal is reported (unless told not to) and changes nothing; refusal,
// when given, tells which it was. Takes no snapshot and does not repaint.
LineSplit DzielLinie(ModelStore& store, LineSplitterUses nb, int Num, double rr, bool mulin,
                     const SplitOptions& options = {}, SplitRefusal* refusal = nullptr);

// The point at fraction rr along line Num (a straight line or an arc, the
// arc measured along its division chords and put back on its circle).
TPoint3D PointAlongLine(ModelStore& store, int Num, double rr);

// The division count a half of count `count` gets for its share rr: the
// nearest integer (halves to the even one), at least 1, at most 32000;
// element types 1 and 18..20 always 1.
int16_t HalfDivisions(int count, double rr, int elementType);

// Element types 1 ("TRUS-3D") and 18..20 ("SPRING", "BRZEG-3D", "FRICT")
// are one element per line whatever the division.
bool SingleElementType(int elementType);

constexpr int MaxDivisions = 32000;

} // namespace kelta
