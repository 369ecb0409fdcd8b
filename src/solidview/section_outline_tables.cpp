// The corner, face and cap tables of every outline the solid view draws,
// written as the section drawings give them. A corner is a pair of linear
// expressions in the table's dimensions; a ring corner lies at a radius in
// the direction (p, q). The simple shapes count their second coordinate
// along the height axis, which is the opposite of n; the profiles count it
// along n.
#include "solidview/section_outline_tables.h"

namespace kelta {

namespace {

// ---- simple shapes (second coordinate along the height axis) --------------

const CornerRow RectangleCorners[] = {
    {"A", "-b/2", "-h/2"}, {"B", "-b/2", "h/2"}, {"C", "b/2", "-h/2"}, {"D", "b/2", "h/2"}};
// Each row names the two corners of one side of the outline, and BuildBar stretches that side from
// bar end 1 to bar end 2. Row A, B becomes the quad A at end 1, A at end 2, B at end 2, B at end
// 1.
const FaceRow RectangleFaces[] = {{"A", "B"}, {"C", "D"}, {"A", "C"}, {"B", "D"}};
// The four names must follow the edge of the quad. A, C, D, B goes round the rectangle, while A,
// B, C, D would jump along a diagonal and give a crossed quad.
const CapRow RectangleCaps[] = {{"A", "C", "D", "B"}};

// A to D are the outer corners and E to H the inner ones, in the same order. ta is the wall on the
// -h/2 side, tb the wall on the h/2 side and ts both side walls. With b = 200, h = 300, ta = 20,
// tb = 10 and ts = 8, E lies at (-92, -130) and H at (92, 140).
const CornerRow BoxCorners[] = {{"A", "-b/2", "-h/2"},       {"B", "-b/2", "h/2"},
                                {"C", "b/2", "-h/2"},        {"D", "b/2", "h/2"},
                                {"E", "-b/2+ts", "-h/2+ta"}, {"F", "-b/2+ts", "h/2-tb"},
                                {"G", "b/2-ts", "-h/2+ta"},  {"H", "b/2-ts", "h/2-tb"}};
// The outer walls come first, then the inner ones, which show when one looks into the open end. A
// row marked true is reversed: BuildBar starts its quad at end 2, so that its corners run the
// opposite way round.
const FaceRow BoxFaces[] = {{"A", "B"}, {"C", "D"}, {"A", "C"}, {"B", "D", true},
                            {"E", "F"}, {"G", "H"}, {"E", "G"}, {"F", "H", true}};
// One quad per wall, joined along the diagonals A-E, B-F, C-G and D-H. The four leave the middle
// E, F, H, G uncovered, so the box stays open at its ends.
const CapRow BoxCaps[] = {
    {"A", "B", "F", "E"}, {"A", "C", "G", "E"}, {"C", "D", "H", "G"}, {"B", "F", "H", "D"}};

// The flange at -h/2 has width b1 and thickness t1, the one at h/2 has b2 and t2, and the web of
// thickness s fills the space between. With h = 300, t1 = 20 and t2 = 10 the web runs from -130 to
// 140, so it is not centred when the flanges differ.
const CornerRow FlangedCorners[] = {
    {"A1", "b1/2", "-h/2"},   {"A2", "-b1/2", "-h/2"}, {"B1", "b1/2", "-h/2+t1"}, {"B2", "-b1/2", "-h/2+t1"},
    {"C1", "b2/2", "h/2"},    {"C2", "-b2/2", "h/2"},  {"D1", "b2/2", "h/2-t2"},  {"D2", "-b2/2", "h/2-t2"},
    {"E1", "s/2", "-h/2+t1"}, {"E2", "s/2", "h/2-t2"}, {"F1", "-s/2", "-h/2+t1"}, {"F2", "-s/2", "h/2-t2"}};
// The inner flange faces B1-B2 and D1-D2 run across the full flange width, past the foot of the
// web, so one row serves both sides of the web.
const FaceRow FlangedFaces[] = {{"A1", "A2"}, {"B1", "B2"}, {"C1", "C2"}, {"D1", "D2"}, {"E1", "E2"},
                                {"F1", "F2"}, {"A1", "B1"}, {"A2", "B2"}, {"C1", "D1"}, {"C2", "D2"}};
// Flange, web, flange: three quads that meet along the inner flange faces without overlapping.
const CapRow FlangedCaps[] = {{"A1", "A2", "B2", "B1"}, {"F1", "F2", "E2", "E1"}, {"D1", "D2", "C2", "C1"}};

// The circle's sixteen vertices run in four quadrants from the height axis
// to the width axis; ring corners are named by their direction.
const CornerRow CircleCorners[] = {{"O", "0", "0"}};
// The radius is half the diameter. With D = 100 the vertex in direction (1, 3) lies at about
// (15.8, 47.4).
const RingRow CircleRings[] = {{"", "D/2"}};
// Sixteen chords close the circle. They are not equally long: the directions (1, 0), (3, 1) and
// (1, 1) stand at 0, 18.4 and 45 degrees, so steps of about 18.4 and 26.6 degrees alternate in
// pairs.
const FaceRow CircleFaces[] = {{"0,1", "1,3"},    {"1,3", "1,1"},     {"1,1", "3,1"},     {"3,1", "1,0"},
                               {"0,-1", "1,-3"},  {"1,-3", "1,-1"},   {"1,-1", "3,-1"},   {"3,-1", "1,0"},
                               {"0,-1", "-1,-3"}, {"-1,-3", "-1,-1"}, {"-1,-1", "-3,-1"}, {"-3,-1", "-1,0"},
                               {"0,1", "-1,3"},   {"-1,3", "-1,1"},   {"-1,1", "-3,1"},   {"-3,1", "-1,0"}};
// Sixteen triangles from the centre, one per chord. A cap holds four corners, so O is written
// twice to make a triangle of the quad.
const CapRow CircleCaps[] = {
    {"1,3", "1,1", "O", "O"},    {"1,1", "3,1", "O", "O"},     {"3,1", "1,0", "O", "O"},
    {"3,-1", "1,-1", "O", "O"},  {"1,-1", "1,-3", "O", "O"},   {"1,-3", "0,-1", "O", "O"},
    {"1,0", "3,-1", "O", "O"},   {"-1,-3", "-1,-1", "O", "O"}, {"-1,-1", "-3,-1", "O", "O"},
    {"-3,-1", "-1,0", "O", "O"}, {"0,-1", "-1,-3", "O", "O"},  {"-3,1", "-1,1", "O", "O"},
    {"-1,1", "-1,3", "O", "O"},  {"-1,3", "0,1", "O", "O"},    {"-1,0", "-3,1", "O", "O"},
    {"0,1", "1,3", "O", "O"}};

// The pipe: the circle's faces on the outer ring "o" and the inner ring "i",
// and each cap quad a piece of the ring between them.
const RingRow PipeRings[] = {{"o", "D/2"}, {"i", "d/2"}};
// Sixteen outer and sixteen inner faces make 32, which is exactly MaxSolidFaces. BuildBar copies
// every face into an array of that size, so a finer ring needs a larger limit first.
const FaceRow PipeFaces[] = {
    {"o0,1", "o1,3"},    {"o1,3", "o1,1"},     {"o1,1", "o3,1"},     {"o3,1", "o1,0"},
    {"o0,-1", "o1,-3"},  {"o1,-3", "o1,-1"},   {"o1,-1", "o3,-1"},   {"o3,-1", "o1,0"},
    {"o0,-1", "o-1,-3"}, {"o-1,-3", "o-1,-1"}, {"o-1,-1", "o-3,-1"}, {"o-3,-1", "o-1,0"},
    {"o0,1", "o-1,3"},   {"o-1,3", "o-1,1"},   {"o-1,1", "o-3,1"},   {"o-3,1", "o-1,0"},
    {"i0,1", "i1,3"},    {"i1,3", "i1,1"},     {"i1,1", "i3,1"},     {"i3,1", "i1,0"},
    {"i0,-1", "i1,-3"},  {"i1,-3", "i1,-1"},   {"i1,-1", "i3,-1"},   {"i3,-1", "i1,0"},
    {"i0,-1", "i-1,-3"}, {"i-1,-3", "i-1,-1"}, {"i-1,-1", "i-3,-1"}, {"i-3,-1", "i-1,0"},
    {"i0,1", "i-1,3"},   {"i-1,3", "i-1,1"},   {"i-1,1", "i-3,1"},   {"i-3,1", "i-1,0"}};
// Each quad goes out, in, in, out between two neighbouring directions, which keeps it uncrossed
// and leaves the bore open.
const CapRow PipeCaps[] = {{"o1,3", "i1,3", "i1,1", "o1,1"},         {"o1,1", "i1,1", "i3,1", "o3,1"},
                           {"o3,1", "i3,1", "i1,0", "o1,0"},         {"o3,-1", "i3,-1", "i1,-1", "o1,-1"},
                           {"o1,-1", "i1,-1", "i1,-3", "o1,-3"},     {"o1,-3", "i1,-3", "i0,-1", "o0,-1"},
                           {"o3,-1", "i3,-1", "i1,0", "o1,0"},       {"o-1,-3", "i-1,-3", "i-1,-1", "o-1,-1"},
                           {"o-1,-1", "i-1,-1", "i-3,-1", "o-3,-1"}, {"o-3,-1", "i-3,-1", "i-1,0", "o-1,0"},
                           {"o0,-1", "i0,-1", "i-1,-3", "o-1,-3"},   {"o-3,1", "i-3,1", "i-1,1", "o-1,1"},
                           {"o-1,1", "i-1,1", "i-1,3", "o-1,3"},     {"o-1,3", "i-1,3", "i0,1", "o0,1"},
                           {"o-3,1", "i-3,1", "i-1,0", "o-1,0"},     {"o1,3", "i1,3", "i0,1", "o0,1"}};

// ---- rolled profiles (second coordinate along n) --------------------------

// Angles: the heel at C1, the leg b along -n, the leg a along +u.
const CornerRow AngleCorners[] = {{"C1", "-a/3", "b/3"},       {"C2", "-a/3", "-2b/3"},
                                  {"C3", "2a/3", "b/3"},       {"C4", "-a/3+1.5g", "b/3-2g"},
                                  {"C5", "-a/3+g", "-2b/3+g"}, {"C6", "-a/3+2g", "b/3-1.5g"},
                                  {"C7", "2a/3-g", "b/3-g"}};
// The seven faces form one closed line: C1, C2, C5, C4, C6, C7, C3 and back to C1. C4-C6 is the
// chamfer in the root, and C2-C5 and C3-C7 are the slanted leg tips. With a = 90, b = 120 and g =
// 10, C4 is at (-15, 20) and C6 at (-10, 25).
const FaceRow AngleFaces[] = {{"C1", "C2"}, {"C1", "C3"}, {"C4", "C5"}, {"C6", "C7"},
                              {"C4", "C6"}, {"C3", "C7"}, {"C2", "C5"}};
// One quad per leg, both starting at the heel C1, and a triangle that fills the gap between them
// up to the root chamfer. The triangle repeats C4 as its fourth corner.
const CapRow AngleCaps[] = {{"C1", "C3", "C7", "C6"}, {"C1", "C4", "C5", "C2"}, {"C1", "C6", "C4", "C4"}};

// Channels: the back of the web at u = -g, the flanges to u = s - g; the
// tapered flanges (UPN, UE) and the parallel ones (UPE) differ in C8, C10.
const CornerRow ChannelCorners[] = {{"C1", "-g", "-h/2"},        {"C2", "-g", "h/2"},
                                    {"C3", "s-g", "-h/2"},       {"C4", "s-g", "h/2"},
                                    {"C5", "t-g", "-h/2+2.5t"},  {"C6", "t-g", "h/2-2.5t"},
                                    {"C7", "2t-g", "-h/2+1.5t"}, {"C8", "s-t-g", "-h/2+t"},
                                    {"C9", "2t-g", "h/2-1.5t"},  {"C10", "s-t-g", "h/2-t"}};
// The corner names must match those of ChannelCorners, because both tables share the same faces
// and caps. C8 is level with C7 here, so the flange is 1.5t thick throughout. With h = 200 and t =
// 10 both lie at -85, whereas the tapered flange has C8 at -90.
const CornerRow ChannelUpeCorners[] = {{"C1", "-g", "-h/2"},        {"C2", "-g", "h/2"},
                                       {"C3", "s-g", "-h/2"},       {"C4", "s-g", "h/2"},
                                       {"C5", "t-g", "-h/2+2.5t"},  {"C6", "t-g", "h/2-2.5t"},
                                       {"C7", "2t-g", "-h/2+1.5t"}, {"C8", "s-t-g", "-h/2+1.5t"},
                                       {"C9", "2t-g", "h/2-1.5t"},  {"C10", "s-t-g", "h/2-1.5t"}};
// The ten faces close the outline: C1, C3, C8, C7, C5, C6, C9, C10, C4, C2 and back to C1. C7-C5
// and C9-C6 are the root chamfers, C8-C3 and C10-C4 the slanted flange tips.
const FaceRow ChannelFaces[] = {{"C1", "C2"},  {"C1", "C3"}, {"C2", "C4"}, {"C5", "C6"}, {"C7", "C8"},
                                {"C9", "C10"}, {"C7", "C5"}, {"C9", "C6"}, {"C8", "C3"}, {"C10", "C4"}};
// Five pieces fan out from the back corners C1 and C2: a flange, a root triangle, the web, the
// other root triangle and the other flange. A triangle repeats its last corner.
const CapRow ChannelCaps[] = {{"C1", "C3", "C8", "C7"},
                              {"C1", "C7", "C5", "C5"},
                              {"C1", "C5", "C6", "C2"},
                              {"C2", "C6", "C9", "C9"},
                              {"C2", "C9", "C10", "C4"}};

// T sections: the flange h wide at n = s/3, the stem to n = -2s/3.
const CornerRow TCorners[] = {{"C1", "-h/2", "s/3"},        {"C2", "h/2", "s/3"},
                              {"C3", "-h/2+t", "s/3-t"},    {"C4", "-1.5t", "s/3-t"},
                              {"C5", "1.5t", "s/3-t"},      {"C6", "h/2-t", "s/3-t"},
                              {"C7", "-0.65t", "s/3-1.5t"}, {"C8", "-0.35t", "-2s/3"},
                              {"C9", "0.65t", "s/3-1.5t"},  {"C10", "0.35t", "-2s/3"}};
// In this section h is the width of the flange and s the depth, so h is measured along u and s
// along n. The stem tapers: with t = 10 it is 13 wide at C7-C9 and 7 wide at its tip C8-C10.
const FaceRow TFaces[] = {{"C1", "C2"}, {"C3", "C4"},       {"C5", "C6"}, {"C7", "C8"}, {"C9", "C10"},
                          {"C1", "C3"}, {"C2", "C6", true}, {"C4", "C7"}, {"C5", "C9"}, {"C8", "C10", true}};
// The cap is cut into layers along n. C4, C5, C9, C7 is the root piece, which narrows from 3t to
// 1.3t, and C7, C9, C10, C8 is the tapered stem below it.
const CapRow TCaps[] = {
    {"C1", "C2", "C6", "C3"}, {"C3", "C6", "C5", "C4"}, {"C4", "C5", "C9", "C7"}, {"C7", "C9", "C10", "C8"}};

// Z sections: the web centred on the axis, the flanges to u = -s and u = s.
const CornerRow ZCorners[] = {
    {"C1", "t/2", "-h/2"},  {"C2", "t/2", "h/2-1.5t"}, {"C3", "-t/2", "-h/2+1.5t"}, {"C4", "-t/2", "h/2"},
    {"C5", "-s", "-h/2"},   {"C6", "s", "h/2"},        {"C7", "-1.5t", "-h/2+t"},   {"C8", "-s+t", "-h/2+t"},
    {"C9", "s-t", "h/2-t"}, {"C10", "1.5t", "h/2-t"}};
// The ten faces form one closed line, and the outline maps onto itself when turned by 180 degrees:
// C1 changes with C4, C2 with C3, C5 with C6, C7 with C10 and C8 with C9. An edit to one flange
// needs the same edit, with both signs changed, on the other.
const FaceRow ZFaces[] = {{"C1", "C2"},  {"C3", "C4"}, {"C1", "C5"}, {"C6", "C4"},  {"C7", "C8"},
                          {"C9", "C10"}, {"C5", "C8"}, {"C7", "C3"}, {"C2", "C10"}, {"C6", "C9"}};
// The web piece C3, C4, C2, C1 is a parallelogram, since its long sides are shifted against each
// other. With h = 200 and t = 10 one side runs from -100 to 85 and the other from -85 to 100. The
// two triangles fill the roots between web and flanges.
const CapRow ZCaps[] = {{"C1", "C5", "C8", "C7"},
                        {"C4", "C6", "C9", "C10"},
                        {"C1", "C7", "C3", "C3"},
                        {"C3", "C4", "C2", "C1"},
                        {"C4", "C10", "C2", "C2"}};

// IPN sections: tapered flanges, tip chamfers, a web 0.5t thick.
const CornerRow IpnCorners[] = {
    {"C1", "s/2", "-h/2"},          {"C2", "-s/2", "-h/2"},         {"C3", "s/2", "h/2"},
    {"C4", "-s/2", "h/2"},          {"C5", "-0.75t", "-h/2+0.75t"}, {"C6", "-s/2+t/2", "-h/2+t/2"},
    {"C7", "-0.75t", "h/2-0.75t"},  {"C8", "-s/2+t/2", "h/2-t/2"},  {"C9", "t/4", "-h/2+1.25t"},
    {"C10", "t/4", "h/2-1.25t"},    {"C11", "-t/4", "-h/2+1.25t"},  {"C12", "-t/4", "h/2-1.25t"},
    {"C13", "s/2-t/2", "-h/2+t/2"}, {"C14", "s/2-t/2", "h/2-t/2"},  {"C15", "0.75t", "-h/2+0.75t"},
    {"C16", "0.75t", "h/2-0.75t"}};
// Sixteen faces follow the outline once round without entering the section. With t = 20 a flange
// is 10 thick where the tip chamfer ends and 15 at the root, and the root chamfer then leads to a
// web 10 thick.
const FaceRow IpnFaces[] = {{"C1", "C2"},   {"C3", "C4"},       {"C5", "C6"},   {"C7", "C8"},
                            {"C9", "C10"},  {"C11", "C12"},     {"C1", "C13"},  {"C2", "C6", true},
                            {"C3", "C14"},  {"C4", "C8", true}, {"C15", "C9"},  {"C5", "C11"},
                            {"C16", "C10"}, {"C7", "C12"},      {"C13", "C15"}, {"C14", "C16"}};
// Seven slices from one flange to the other, each sharing an edge with the next. Every slice is
// symmetric about the web, so one quad covers both sides.
const CapRow IpnCaps[] = {{"C1", "C2", "C6", "C13"},   {"C13", "C6", "C5", "C15"},
                          {"C15", "C5", "C11", "C9"},  {"C9", "C11", "C12", "C10"},
                          {"C10", "C12", "C7", "C16"}, {"C16", "C7", "C8", "C14"},
                          {"C14", "C8", "C4", "C3"}};

// I sections (IPE, HE, HD, bearing piles): flanges 1.5t thick across the
// full width, a web t thick, 45 degree root chamfers of size t.
const CornerRow ICorners[] = {
    {"C1", "s/2", "-h/2"},        {"C2", "-s/2", "-h/2"},       {"C3", "s/2", "h/2"},
    {"C4", "-s/2", "h/2"},        {"C5", "s/2", "-h/2+1.5t"},   {"C6", "-s/2", "-h/2+1.5t"},
    {"C7", "s/2", "h/2-1.5t"},    {"C8", "-s/2", "h/2-1.5t"},   {"C9", "t/2", "-h/2+1.5t"},
    {"C10", "t/2", "h/2-1.5t"},   {"C11", "-t/2", "-h/2+1.5t"}, {"C12", "-t/2", "h/2-1.5t"},
    {"C13", "1.5t", "-h/2+1.5t"}, {"C14", "t/2", "-h/2+2.5t"},  {"C15", "-1.5t", "-h/2+1.5t"},
    {"C16", "-t/2", "-h/2+2.5t"}, {"C17", "1.5t", "h/2-1.5t"},  {"C18", "t/2", "h/2-2.5t"},
    {"C19", "-1.5t", "h/2-1.5t"}, {"C20", "-t/2", "h/2-2.5t"}};
// Unlike the IPN faces these do not follow the outline once round: the inner flange faces cross
// the whole width and the web faces reach the flanges, so parts of both lie behind the four
// chamfer faces in the last rows.
const FaceRow IFaces[] = {{"C1", "C2"},   {"C3", "C4"},       {"C5", "C6"},   {"C7", "C8"},
                          {"C9", "C10"},  {"C11", "C12"},     {"C1", "C5"},   {"C2", "C6", true},
                          {"C3", "C7"},   {"C4", "C8", true}, {"C13", "C14"}, {"C15", "C16"},
                          {"C17", "C18"}, {"C19", "C20"}};
// Flange, root piece, web, root piece, flange. With h = 200 and t = 10 the first flange ends at
// -85, the root piece narrows from 30 to 10 by -75, and the web goes on to 75. C9 to C12 serve the
// faces only.
const CapRow ICaps[] = {{"C1", "C2", "C6", "C5"},
                        {"C13", "C15", "C16", "C14"},
                        {"C14", "C16", "C20", "C18"},
                        {"C18", "C20", "C19", "C17"},
                        {"C7", "C8", "C4", "C3"}};

// Tubes: the outer ring "o" of radius D/2 and the inner ring "i" of D/2 - g.
const RingRow TubeRings[] = {{"o", "D/2"}, {"i", "D/2-g"}};
// The rows match those of the pipe with the sign of the second coordinate changed. A tube counts
// it along n and a pipe along the opposite height axis, so both give their faces in the same order
// in space. Here too the 32 faces fill MaxSolidFaces.
const FaceRow TubeFaces[] = {
    {"o0,-1", "o1,-3"},   {"o1,-3", "o1,-1"}, {"o1,-1", "o3,-1"},  {"o3,-1", "o1,0"},    {"o0,1", "o1,3"},
    {"o1,3", "o1,1"},     {"o1,1", "o3,1"},   {"o3,1", "o1,0"},    {"o0,1", "o-1,3"},    {"o-1,3", "o-1,1"},
    {"o-1,1", "o-3,1"},   {"o-3,1", "o-1,0"}, {"o0,-1", "o-1,-3"}, {"o-1,-3", "o-1,-1"}, {"o-1,-1", "o-3,-1"},
    {"o-3,-1", "o-1,0"},  {"i0,-1", "i1,-3"}, {"i1,-3", "i1,-1"},  {"i1,-1", "i3,-1"},   {"i3,-1", "i1,0"},
    {"i0,1", "i1,3"},     {"i1,3", "i1,1"},   {"i1,1", "i3,1"},    {"i3,1", "i1,0"},     {"i0,1", "i-1,3"},
    {"i-1,3", "i-1,1"},   {"i-1,1", "i-3,1"}, {"i-3,1", "i-1,0"},  {"i0,-1", "i-1,-3"},  {"i-1,-3", "i-1,-1"},
    {"i-1,-1", "i-3,-1"}, {"i-3,-1", "i-1,0"}};
// These are the pipe's cap quads with the second coordinate mirrored, in the same order. The wall
// is g thick: with D = 100 and g = 5 the quads lie between the radii 50 and 45.
const CapRow TubeCaps[] = {{"o1,-3", "i1,-3", "i1,-1", "o1,-1"},     {"o1,-1", "i1,-1", "i3,-1", "o3,-1"},
                           {"o3,-1", "i3,-1", "i1,0", "o1,0"},       {"o3,1", "i3,1", "i1,1", "o1,1"},
                           {"o1,1", "i1,1", "i1,3", "o1,3"},         {"o1,3", "i1,3", "i0,1", "o0,1"},
                           {"o3,1", "i3,1", "i1,0", "o1,0"},         {"o-1,3", "i-1,3", "i-1,1", "o-1,1"},
                           {"o-1,1", "i-1,1", "i-3,1", "o-3,1"},     {"o-3,1", "i-3,1", "i-1,0", "o-1,0"},
                           {"o0,1", "i0,1", "i-1,3", "o-1,3"},       {"o-3,-1", "i-3,-1", "i-1,-1", "o-1,-1"},
                           {"o-1,-1", "i-1,-1", "i-1,-3", "o-1,-3"}, {"o-1,-3", "i-1,-3", "i0,-1", "o0,-1"},
                           {"o-3,-1", "i-3,-1", "i-1,0", "o-1,0"},   {"o1,-3", "i1,-3", "i0,-1", "o0,-1"}};

// Takes the array by reference so that its length is deduced, and a table can gain rows without a
// count to keep in step. The span only points at the array, which must outlive it.
template <typename T, size_t N> std::span<const T> S(const T (&a)[N]) {
    return {a, N};
}

// Every symbol used in a row's corner and ring expressions appears in its dimension list. The flag
// is true for just the simple shapes, which count along the height axis. BuildBar adds corners
// along n, so their second coordinate has to change sign on the way: a rectangle with h = 300 has
// A at -150 in height, which is 150 along n.
const OutlineTable Tables[] = {
    {OutlineKind::Rectangle, "b h", true, S(RectangleCorners), {}, S(RectangleFaces), S(RectangleCaps)},
    {OutlineKind::Box, "b h ta tb ts", true, S(BoxCorners), {}, S(BoxFaces), S(BoxCaps)},
    {OutlineKind::Flanged, "b1 h t1 t2 s b2", true, S(FlangedCorners), {}, S(FlangedFaces), S(FlangedCaps)},
    {OutlineKind::Circle, "D", true, S(CircleCorners), S(CircleRings), S(CircleFaces), S(CircleCaps)},
    {OutlineKind::Pipe, "D d", true, S(CircleCorners), S(PipeRings), S(PipeFaces), S(PipeCaps)},
    {OutlineKind::Angle, "b a g", false, S(AngleCorners), {}, S(AngleFaces), S(AngleCaps)},
    {OutlineKind::Channel, "h s t g", false, S(ChannelCorners), {}, S(ChannelFaces), S(ChannelCaps)},
    {OutlineKind::ChannelUpe, "h s t g", false, S(ChannelUpeCorners), {}, S(ChannelFaces), S(ChannelCaps)},
    {OutlineKind::TSection, "h s t", false, S(TCorners), {}, S(TFaces), S(TCaps)},
    {OutlineKind::ZSection, "h s t", false, S(ZCorners), {}, S(ZFaces), S(ZCaps)},
    {OutlineKind::Ipn, "h s t", false, S(IpnCorners), {}, S(IpnFaces), S(IpnCaps)},
    {OutlineKind::ISection, "h s t", false, S(ICorners), {}, S(IFaces), S(ICaps)},
    {OutlineKind::Tube, "D g", false, {}, S(TubeRings), S(TubeFaces), S(TubeCaps)},
};

// The sixteen directions of a ring: (1, 0), (3, 1), (1, 1), (1, 3), (0, 1)
// and their mirror images.
const RingDirection Directions[] = {{1, 0},  {3, 1},  {1, 1},  {1, 3},   {0, 1},   {-1, 3},
                                    {-1, 1}, {-3, 1}, {-1, 0}, {-3, -1}, {-1, -1}, {-1, -3},
                                    {0, -1}, {1, -3}, {1, -1}, {3, -1}};

} // namespace

// The span stays valid for the whole run, because the tables and the arrays they point to have
// static storage.
std::span<const OutlineTable> OutlineTables() {
    return S(Tables);
}
// The directions go once round by rising angle, starting at (1, 0). They are not unit vectors: (3,
// 1) is about 3.16 long, so a direction must be divided by its length before a radius is applied.
// The ring corner names in the tables rely on these exact number pairs.
std::span<const RingDirection> RingDirections() {
    return S(Directions);
}

} // namespace kelta
