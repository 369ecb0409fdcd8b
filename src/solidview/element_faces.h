#pragma once
// The faces of one mesh element as the solid view draws it: a bar as its
// section swept from end to end with the caps of both ends, a shell as a
// slab of its thickness, a solid element by its faces. Pure geometry from
// the records, the view and the section; nothing is drawn here.

#include <QString>
#include <array>
#include <optional>

#include "core/point3d.h"
#include "solidview/section_outlines.h"

namespace kelta {

class ModelStore;
class ViewState;

constexpr int MaxSolidFaces = 32;

struct SolidFace {
    std::array<TPoint3D, 4> Corners{};
    // The face of a solid element whose corner values it takes (1..6 for an
    // 8-node solid, 1..4 for a 4-node one); 0 for the faces of bars and shells.
    int FaceCode = 0;
};

struct ElementFaces {
    std::array<SolidFace, MaxSolidFaces> Faces{};
    int FaceCount = 0;
    // Bars: the cap quads of end 1 and of end 2, CapCount each.
    std::array<std::array<std::array<TPoint3D, 4>, MaxOutlineCaps>, 2> Caps{};
    int CapCount = 0;
    int Family = 0;  // 2 bar, 3 shell, 4 solid
    int Corners = 0; // corner nodes of the element type
    // The section axes of each bar end (u towards the orientation point, n
    // the normal of the bar's plane; the height axis is -n).
    std::array<TPoint3D, 2> WidthAxis{}, NormalAxis{};
    // Bars: the largest distance of an outline corner from the bar's axis.
    float SectionRadius = 0;
};

// The outline of each section entry, read once and kept while the entry's
// text and the length unit stay the same.
class SectionOutlineCache {
  public:
    const SectionOutline* Outline(const ModelStore& store, int entry);

  private:
    struct Slot {
        bool Filled = false;
        QString Text;
        int Unit = -1;
        std::optional<SectionOutline> Outline;
    };
    std::array<Slot, 257> slots_{};
};

// Unit vector across the line P1 P2 in the plane of P1, P2, P3, pointing
// towards P3; and the unit normal (P1 - P2) x (P2 - P3) of that plane. Both
// nothing when the points do not span a plane.
std::optional<TPoint3D> PerpendicularTowards(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3);
std::optional<TPoint3D> PlaneNormal(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3);

// Builds element num's faces. pair: the second member of a double profile,
// turned by 180 degrees about the bar's axis. width and height: the bitmap's
// size; an element whose projected nodes lie wholly outside it, or one of
// whose nodes cannot be projected, is left out. Returns false (nothing to
// draw) for every element the solid view leaves out: the general length
// unit, no material, a missing type, node, section or source object, a
// boundary spring, a bar without a section or with one that is no
// definition, a shell without a positive thickness, a bar or shell that
// spans no plane, and any corner that is not finite.
bool BuildElementFaces(const ModelStore& store, const ViewState& view, int width, int height, int num,
                       bool pair, SectionOutlineCache& sections, ElementFaces& out);

} // namespace kelta
