#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/object_layout.h"

using namespace kelta;

namespace {

using Ends = std::array<int32_t, 2>;

// A body given by numbers only: points with places, lines by their ends,
// faces by their lines (in any order and direction).
struct Body {
    std::map<int32_t, TPoint3D> points;
    std::map<int32_t, Ends> lines;
    std::map<int32_t, SurfaceParts> faces;

    void Face(int32_t f, std::vector<int32_t> sides) {
        std::vector<Ends> ends;
        for (int32_t l : sides)
            ends.push_back(lines.at(l));
        const auto parts = LayOutSurface(sides, ends);
        ASSERT_TRUE(parts) << "face " << f;
        faces[f] = *parts;
    }
    std::optional<SolidParts> Solid(const std::vector<int32_t>& given) const {
        return LayOutSolid(
            given, [&](int32_t f) { return faces.count(f) ? &faces.at(f) : nullptr; },
            [&](int32_t p) { return points.at(p); });
    }
};

// The unit cube: bottom 1..4, top 5..8 above them; lines 11..14 round the
// bottom, 15..18 round the top, 19..22 rising; faces 31 bottom, 32 top,
// 33 front, 34 right, 35 back, 36 left.
Body Cube() {
    Body b;
    const TPoint3D corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) {
        b.points[k + 1] = corners[k];
        b.points[k + 5] = corners[k] + TPoint3D(0, 0, 1);
        b.lines[11 + k] = {k + 1, (k + 1) % 4 + 1};
        b.lines[15 + k] = {(k + 1) % 4 + 5, k + 5}; // drawn backwards
        b.lines[19 + k] = {k + 5, k + 1};
    }
    b.Face(31, {11, 12, 13, 14});
    b.Face(32, {18, 15, 16, 17});
    b.Face(33, {19, 11, 20, 15});
    b.Face(34, {12, 21, 16, 20});
    b.Face(35, {13, 22, 17, 21});
    b.Face(36, {14, 19, 18, 22});
    return b;
}

// The solid window's numbering: the points and lines of each face, and the
// end points of each edge.
const int HexFacePoints[6][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 6, 5},
                                 {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
const int HexFaceLines[6][4] = {{1, 2, 3, 4},   {5, 6, 7, 8},   {1, 10, 5, 9},
                                {2, 11, 6, 10}, {3, 12, 7, 11}, {4, 9, 8, 12}};
const int HexEdges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                             {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
const int TetFacePoints[4][3] = {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};
const int TetFaceLines[4][3] = {{1, 2, 3}, {1, 5, 4}, {2, 6, 5}, {3, 4, 6}};
const int TetEdges[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};

template <size_t F, size_t C, size_t E>
void ExpectNumbering(const Body& b, const SolidParts& s, const int (&facePoints)[F][C],
                     const int (&faceLines)[F][C], const int (&edges)[E][2]) {
    ASSERT_EQ(s.Faces.size(), F);
    ASSERT_EQ(s.Lines.size(), E);
    for (size_t e = 0; e < E; ++e) {
        const Ends ends = b.lines.at(s.Lines[e]);
        EXPECT_EQ(std::set<int32_t>(ends.begin(), ends.end()),
                  (std::set<int32_t>{s.Points[size_t(edges[e][0] - 1)], s.Points[size_t(edges[e][1] - 1)]}))
            << "edge L" << e + 1;
    }
    for (size_t f = 0; f < F; ++f) {
        const SurfaceParts& face = b.faces.at(s.Faces[f]);
        std::set<int32_t> points, lines;
        for (size_t c = 0; c < C; ++c) {
            points.insert(s.Points[size_t(facePoints[f][c] - 1)]);
            lines.insert(s.Lines[size_t(faceLines[f][c] - 1)]);
        }
        EXPECT_EQ(std::set<int32_t>(face.Corners.begin(), face.Corners.end()), points) << "face F" << f + 1;
        EXPECT_EQ(std::set<int32_t>(face.Sides.begin(), face.Sides.end()), lines) << "face F" << f + 1;
    }
}

// Signed distance of q from the plane through a, b, c (right-handed).
double Above(TPoint3D a, TPoint3D b, TPoint3D c, TPoint3D q) {
    const TPoint3D u = b - a, v = c - a, w = q - a;
    return double(u.Y * v.Z - u.Z * v.Y) * w.X + double(u.Z * v.X - u.X * v.Z) * w.Y +
           double(u.X * v.Y - u.Y * v.X) * w.Z;
}

} // namespace

TEST(ObjectLayout, SurfaceCornersFollowItsLines) {
    const std::map<int32_t, Ends> lines = {{1, {1, 2}}, {2, {2, 3}}, {3, {3, 4}}, {4, {4, 1}},
                                           {5, {3, 1}}, {6, {3, 2}}, {7, {2, 1}}, {8, {1, 2}}};
    const struct {
        std::vector<int32_t> sides;
        std::vector<int32_t> corners; // empty: refused
        std::vector<int32_t> order;
    } cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {{4, 3, 2, 1}, {1, 4, 3, 2}, {4, 3, 2, 1}}, // side k runs from corner k to k + 1
        {{1, 3, 2, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}, // out of order: chained from the first
        {{6, 5, 7}, {2, 3, 1}, {6, 5, 7}},          // a triangle of lines drawn either way
        {{1, 2, 3}, {}, {}},                        // open
        {{1, 2, 5, 3}, {}, {}},                     // a triangle and a stray line
        {{1, 7, 2}, {}, {}},                        // two lines on the same two points
        {{1, 7, 8}, {}, {}},
        {{1, 2}, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Ends> ends;
        for (int32_t l : c.sides)
            ends.push_back(lines.at(l));
        const auto s = LayOutSurface(c.sides, ends);
        ASSERT_EQ(bool(s), !c.corners.empty()) << c.sides[0] << c.sides[1];
        if (!s) continue;
        EXPECT_EQ(s->Corners, c.corners);
        EXPECT_EQ(s->Sides, c.order);
    }
}

TEST(ObjectLayout, HexahedronIsNumberedAsTheSolidWindowNumbersIt) {
    const Body b = Cube();
    // Any order of faces; the first is the base.
    for (const std::vector<int32_t>& given :
         {std::vector<int32_t>{31, 32, 33, 34, 35, 36}, std::vector<int32_t>{33, 36, 32, 31, 34, 35},
          std::vector<int32_t>{32, 35, 31, 36, 33, 34}}) {
        const auto s = b.Solid(given);
        ASSERT_TRUE(s) << given[0];
        ExpectNumbering(b, *s, HexFacePoints, HexFaceLines, HexEdges);
        // The top lies on the positive side of the base, whichever face
        // was given first.
        const auto P = [&](int k) { return b.points.at(s->Points[size_t(k - 1)]); };
        EXPECT_GT(Above(P(1), P(2), P(3), P(5)), 0) << given[0];
    }
    // The top given first is turned over: the bottom becomes the base.
    EXPECT_EQ(b.Solid({32, 31, 33, 34, 35, 36})->Faces.front(), 31);
}

TEST(ObjectLayout, TetrahedronIsNumberedAsTheSolidWindowNumbersIt) {
    Body b;
    b.points = {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {0, 1, 0}}, {4, {0, 0, 1}}};
    b.lines = {{11, {1, 2}}, {12, {2, 3}}, {13, {3, 1}}, {14, {4, 1}}, {15, {2, 4}}, {16, {3, 4}}};
    b.Face(21, {11, 12, 13});
    b.Face(22, {11, 15, 14});
    b.Face(23, {16, 12, 15});
    b.Face(24, {14, 13, 16});
    for (const std::vector<int32_t>& given :
         {std::vector<int32_t>{21, 22, 23, 24}, std::vector<int32_t>{24, 21, 23, 22},
          std::vector<int32_t>{23, 24, 22, 21}}) {
        const auto s = b.Solid(given);
        ASSERT_TRUE(s) << given[0];
        ExpectNumbering(b, *s, TetFacePoints, TetFaceLines, TetEdges);
        const auto P = [&](int k) { return b.points.at(s->Points[size_t(k - 1)]); };
        EXPECT_GT(Above(P(1), P(2), P(3), P(4)), 0) << given[0];
    }
}

TEST(ObjectLayout, FacesThatDoNotCloseABodyAreRefused) {
    Body b = Cube();
    // A fifth point beside the top: a quadrangle 5-6-7-9 shares two top lines.
    b.points[9] = {0.5f, 1.5f, 1};
    b.lines[23] = {7, 9};
    b.lines[24] = {9, 5};
    b.Face(37, {15, 16, 23, 24});
    // A triangle on the bottom's first edge.
    b.lines[25] = {2, 9};
    b.lines[26] = {9, 1};
    b.Face(38, {11, 25, 26});
    EXPECT_FALSE(b.Solid({31, 37, 33, 34, 35, 36})); // wrong top
    EXPECT_FALSE(b.Solid({31, 32, 33, 34, 35}));     // a face missing
    EXPECT_FALSE(b.Solid({31, 32, 33, 34}));         // quadrangles are no tetrahedron
    EXPECT_FALSE(b.Solid({31, 32, 33, 34, 35, 99})); // not a surface
    EXPECT_FALSE(b.Solid({31, 31, 33, 34, 35, 36})); // a face twice
    EXPECT_FALSE(b.Solid({31, 32, 33, 34, 35, 38})); // a triangle among quadrangles
    EXPECT_TRUE(b.Solid({36, 35, 34, 33, 32, 31}));
}
