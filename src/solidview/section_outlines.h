#pragma once
// The outlines the solid view sweeps along a bar: for every simple section
// shape and every rolled profile family, the corners of the cross-section in
// section coordinates (u across the bar towards its orientation point, n the
// normal of the bar's plane), the side faces as outline edges and the end caps
// as quads of corners. The corner, face and cap tables are data
// (section_outline_tables.cpp); this file evaluates them for given dimensions.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kelta {

struct SectionDefinition;

// The most corners, side faces and cap quads of any outline (the pipe and
// the tube: 33 corners with the centre, 32 faces, 16 caps per end).
constexpr int MaxOutlineCorners = 40;
constexpr int MaxOutlineFaces = 32;
constexpr int MaxOutlineCaps = 16;

struct OutlinePoint {
    float U = 0, N = 0;
};

// A side face joins the outline edge From -> To at both bar ends. Its corners
// are (end 1, From), (end 2, From), (end 2, To), (end 1, To); a reversed face
// has (end 2, From), (end 1, From), (end 1, To), (end 2, To).
struct OutlineFace {
    uint8_t From = 0, To = 0;
    bool Reversed = false;
};

// One outline evaluated for its dimensions.
struct SectionOutline {
    std::array<OutlinePoint, MaxOutlineCorners> Corners{};
    std::array<OutlineFace, MaxOutlineFaces> Faces{};
    std::array<std::array<uint8_t, 4>, MaxOutlineCaps> Caps{}; // corner indexes
    int CornerCount = 0;
    int FaceCount = 0;
    int CapCount = 0;
    // Tubes take their axes from the rest points always and turn them by the
    // node rotations whether or not results are loaded.
    bool TubeAxes = false;
    // Channels: the offset of the member along u (the pair's spacing).
    float PairOffset = 0;
    // A rolled profile, whose axes come from the drawn points when no results
    // are loaded (simple shapes take the rest points).
    bool Profile = false;
    // The largest distance of a corner from the bar's axis; SectionRadius
    // finds it.
    float Radius = 0;
};

// The largest distance of the outline's corners from the bar's axis.
float SectionRadius(const SectionOutline& outline);

// The outline kinds, one per table.
enum class OutlineKind {
    Rectangle,
    Box,
    Flanged,
    Circle,
    Pipe,
    Angle,      // profile families 0 and 1
    Channel,    // family 2 (tapered flanges)
    ChannelUpe, // family 3 (parallel flanges)
    TSection,   // family 4
    ZSection,   // family 5
    Ipn,        // family 6
    ISection,   // families 7 to 10
    Tube,       // family 11
};

// The outline of a table for the dimensions in the order its table names
// them (rectangle b, h; box b, h, ta, tb, ts; flanged b1, h, t1, t2, s, b2;
// circle D; pipe D, d; angles b, a, g; channels h, s, t, g; T, Z, IPN and I
// sections h, s, t; tubes D, g). Nothing for a circle, pipe or tube of
// diameter 0, or a dimension that is not finite.
std::optional<SectionOutline> EvaluateOutline(OutlineKind kind, const float* dims, int count);

// The outline of a section definition text as the register stores it;
// lengthUnit is the model's (0 "mm", 1 "cm", 2 "m "; profile dimensions are
// millimetres and scaled to it). Nothing for "DEF", a text the reader
// refuses, the general length unit or an outline EvaluateOutline refuses.
std::optional<SectionOutline> OutlineOfSection(const QString& text, int lengthUnit);

} // namespace kelta
