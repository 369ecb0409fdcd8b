#pragma once
// DrawArrowGlyph: every arrow-like symbol of the model view. The axis box's
// arrows, force arrows with a pyramid head, moment arrows (an arc with a
// head), support arrows, the point-mass disc and the temperature square.
// The head is built pointing along +X, turned onto the arrow's direction with
// a matrix of its own, projected and drawn either flat or, while the solid
// view is on, through the depth-tested segment. The view state is only read.
//
// The geometry steps are pure functions so that they can be checked alone.

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <array>
#include <vector>

#include "core/drawing_colours.h"
#include "core/point3d.h"
#include "view/label_box.h"
#include "view/view_state.h"

class QPainter;

namespace kelta {

struct RasterTarget;

// Kinds of glyph (the sign is dropped except that -2 takes the supports colour).
enum GlyphKind : int {
    GlyphAxis = 1,           // arrow of the axis box, in view coordinates, size in pixels
    GlyphForce = 2,          // force arrow, limit 150
    GlyphMoment = 3,         // moment arrow with a kind 2 head, limit 150
    GlyphForceShort = 4,     // force arrow, limit 100
    GlyphMomentShort = 5,    // moment arrow, limit 100
    GlyphMeshForce = 6,      // force arrow in the mesh colour, limit 50
    GlyphMass = 7,           // filled disc of radius 10 pixels at position 1
    GlyphSupport = 8,        // support arrow, limit 100 (its shaft is never shortened flat)
    GlyphTemperature = 9,    // filled square at position 1
    GlyphSupportMoment = 10, // moment arrow in the supports colour, limit 50, head kind -2
    GlyphSupportForce = -2,  // force arrow in the supports colour, limit 150
};

// The kind a signed kind stands for: the sign is dropped, except for -2.
int GlyphKindOf(int kind);

// Length limit of a kind in pixels when the load-scale switch is off.
constexpr int UnlimitedGlyphLength = 15000;

// Colour, pen width (0: unchanged) and length limit (0: none) of a kind;
// `thin` is true for a 3D model or while the solid view is on. A kind that
// draws nothing (0, 11 and above) gives Draws false.
struct GlyphStyle {
    bool Draws = false;
    QRgb Colour = 0;
    int PenWidth = 0;
    int Limit = 0;
};
GlyphStyle GlyphStyleOf(int kind, const DrawingColours& colours, bool thin, bool limitLoadScale);

// Azimuth m and elevation e (degrees) of the direction tail -> tip.
struct GlyphAngles {
    double Azimuth = 0;
    double Elevation = 0;
};
GlyphAngles GlyphDirectionAngles(const TPoint3D& tail, const TPoint3D& tip);

// The turn that brings +X onto the direction: about Z by e, then about Y by
// m - 90, composed in single precision as the view's rotations are.
Matrix3 GlyphHeadRotation(const GlyphAngles& a);

// Positions 3..6 (the corners of the head's base) and 7 (its centre), built
// along +X behind the tip (3.d, or 2.d for the axis box's arrows) and turned
// onto the direction tail -> tip.
std::array<TPoint3D, 5> GlyphHead(const TPoint3D& tail, const TPoint3D& tip, float d, int kind);

// Where the shaft of a force or support arrow starts on the screen: at S1, or
// for an arrow longer than the limit, limit pixels before the tip (a support
// arrow, kind 8, always keeps its whole shaft).
QPoint GlyphShaftStart(QPoint s1, QPoint s2, int limit, int kind);

// The model point where a depth-tested arrow starts: the tail, or the point
// limit/length of the way from the tip back to the tail when the screen length
// exceeds the limit (for every kind).
TPoint3D GlyphSegmentStart(const TPoint3D& tail, const TPoint3D& tip, double screenLength, int limit);

// Positions 11..17 of a moment arrow: the tip, then the arc's points about the
// unit direction v through the tip, at 25, 40, 55, 70, 85 and 100 degrees
// from the start offset. Its radius is the arrow's model length, or
// limit / scale when that length exceeds the limit on the screen.
std::array<TPoint3D, 7> MomentArcPoints(const TPoint3D& tail, const TPoint3D& tip, float scale, int limit);

// What a glyph draws on and the switches it reads.
struct GlyphContext {
    GlyphContext(const ViewState& view, const DrawingColours& colours, QPainter& bitmap,
                 RasterTarget* raster = nullptr)
        : View(view), Colours(colours), Bitmap(bitmap), Raster(raster) {}
    const ViewState& View;
    const DrawingColours& Colours;
    QPainter& Bitmap;               // painter on the off-screen bitmap
    RasterTarget* Raster = nullptr; // depth-tested drawing while the solid view is on
    QPainter* AxisBox = nullptr;    // painter on the axis box (kind 1)
    QSize AxisBoxSize;
    bool LimitLoadScale = true; // "Ogranicz skalę rysowania obciążeń"
    // When set, what each glyph drew on the bitmap (its shaft and arc as
    // strokes, its head and discs as boxes), so that labels keep clear of it.
    std::vector<LabelBox>* Figures = nullptr;
};

// Draws the glyph of `kind` from position 1 (tail) to position 2 (tip) of the
// list (1-based positions, as Pnts3D_Add and Pnts3D_Get number them) with size d.
// Positions 3..7, 11..17 and 19 of the list are written as scratch; moment
// arrows (kinds 3, 5, 10) leave the arc's last two points in positions 1 and 2.
// At the end the bitmap painter's brush is the background colour and its pen
// width 1, whatever the kind.
void DrawArrowGlyph(GlyphContext& ctx, TPoint3R& Pnts, int kind, float d);

} // namespace kelta
