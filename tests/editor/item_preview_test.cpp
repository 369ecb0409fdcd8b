#include <gtest/gtest.h>

#include "core/model_store.h"
#include "editor/item_preview.h"
#include "pointer_fixture.h"
#include "view/view_state.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr QSize Box(100, 80); // centre (50, 40)

QPoint TextAt(const PreviewSketch& s, const QString& t) {
    for (const PreviewSketch::Text& x : s.Texts)
        if (x.Value == t) return x.TopLeft;
    return {-1, -1};
}

struct Preview : ::testing::Test {
    ModelStore s;
    ViewState view{s};
    PreviewSketch Element(int type, std::vector<TPoint3D> nodes) {
        for (size_t k = 0; k < nodes.size(); ++k)
            MeshNode(s, int(k) + 1, nodes[k]);
        std::vector<int> numbers;
        for (size_t k = 0; k < nodes.size(); ++k)
            numbers.push_back(int(k) + 1);
        MeshElement(s, 1, type, numbers);
        return DrawObjectPreview(s, view, 1, false, Box);
    }
};

TEST_F(Preview, BarAxesThirtyPixelsFromTheCentre) {
    // With the view rotation the identity, X right and Y up on the screen.
    PreviewSketch p = Element(1, {{0, 0, 0}, {5, 0, 0}});
    ASSERT_TRUE(p.Drawn);
    EXPECT_EQ(TextAt(p, "X"), QPoint(80, 40));
    EXPECT_EQ(TextAt(p, "Y"), QPoint(-1, -1)); // a truss shows no Y axis
    p = Element(1, {{0, 0, 0}, {0, 5, 0}});
    EXPECT_EQ(TextAt(p, "X"), QPoint(50, 10));
    // A beam whose orientation node lies on its line: a zero Y axis.
    p = Element(2, {{0, 0, 0}, {5, 0, 0}, {9, 0, 0}});
    EXPECT_EQ(TextAt(p, "Y"), QPoint(50, 40));
    // Its orientation node off the line gives Y square to the bar.
    p = Element(2, {{0, 0, 0}, {5, 0, 0}, {2, 7, 0}});
    EXPECT_EQ(TextAt(p, "Y"), QPoint(50, 10));
    // Springs and boundary elements: X only.
    p = Element(19, {{0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(TextAt(p, "X"), QPoint(50, 40));
    EXPECT_EQ(p.Lines.size(), 1u);
}

TEST_F(Preview, SurfaceElementAxesFromTheirSides) {
    // A triangle: X parallel to side 1-2, Y from its middle to node 3.
    PreviewSketch p = Element(5, {{0, 0, 0}, {4, 0, 0}, {2, 3, 0}});
    EXPECT_EQ(TextAt(p, "X"), QPoint(80, 40));
    EXPECT_EQ(TextAt(p, "Y"), QPoint(50, 10));
    // A quadrilateral turned by 90 degrees: X from side 4-1 to side 2-3.
    p = Element(6, {{0, 0, 0}, {0, 2, 0}, {-3, 2, 0}, {-3, 0, 0}});
    EXPECT_EQ(TextAt(p, "X"), QPoint(50, 10));
    EXPECT_EQ(TextAt(p, "Y"), QPoint(20, 40));
    // A contact element has one node: the box is cleared, no axis.
    s.Counters.NN = 1;
    s.Counters.NE = 0;
    p = Element(21, {{1, 1, 1}});
    EXPECT_TRUE(p.Drawn);
    EXPECT_TRUE(p.Texts.empty());
}

TEST_F(Preview, ObjectsShowTheirPointNumbers) {
    const int a = AddPoint(s, {0, 0, 0}), b = AddPoint(s, {0.001f, 0, 0}), c = AddPoint(s, {0.001f, 0.001f, 0});
    const int line = AddLine(s, a, b);
    PreviewSketch p = DrawObjectPreview(s, view, line, true, Box);
    EXPECT_EQ(TextAt(p, "1"), QPoint(50, 40));
    EXPECT_EQ(TextAt(p, "2"), QPoint(80, 40)); // whatever the line's length
    const int surface = s.AddObject(KindSurface);
    s.Obj(surface).Ref(1, 1) = a;
    s.Obj(surface).Ref(1, 2) = b;
    s.Obj(surface).Ref(1, 3) = c;
    s.Obj(surface).Len(1) = 3;
    p = DrawObjectPreview(s, view, surface, true, Box);
    EXPECT_EQ(TextAt(p, "3"), QPoint(80, 10));
    EXPECT_EQ(p.Lines.size(), 2u);
    // A point: an empty box; nothing at all for item 0.
    p = DrawObjectPreview(s, view, a, true, Box);
    EXPECT_TRUE(p.Drawn);
    EXPECT_TRUE(p.Lines.empty() && p.Texts.empty());
    EXPECT_FALSE(DrawObjectPreview(s, view, 0, true, Box).Drawn);
    // An element number read as one: beyond the mesh, nothing is read.
    EXPECT_TRUE(DrawObjectPreview(s, view, line, false, Box).Texts.empty());
}

} // namespace
