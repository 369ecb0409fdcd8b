#include <gtest/gtest.h>

#include <algorithm>

#include "core/quiet_services.h"
#include "core/neighbours.h"
#include "mesh_fixture.h"
#include "model_fixture.h"
#include "view/object_labels.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr QRgb White = 0xFFFFFFFFu;

int AddEntry(ModelStore& s, uint8_t group, uint8_t kind, const QString& name) {
    const int n = ++s.Register.Count;
    s.Register.Entry(n).Group = group;
    s.Register.Entry(n).Kind = kind;
    s.Register.Entry(n).Cells[0] = name;
    return n;
}

// 200 x 200 pixels at 10 pixels a unit: model (0, 0) shows at (50, 150).
struct LabelsFixture : ::testing::Test, SceneFixture {
    FrameHost host{store};
    LabelsFixture() : SceneFixture(200, 200, {0, 0, 0}, {10, 10, 0}, 10) {}
    std::vector<WrittenText> Labels(void (*f)(SceneCanvas&)) {
        written.clear();
        Draw([&](SceneCanvas& c) {
            c.Lines = &host;
            f(c);
        });
        return written;
    }
    std::vector<QString> Texts(void (*f)(SceneCanvas&)) {
        std::vector<QString> out;
        for (const WrittenText& t : Labels(f))
            out.push_back(t.Text);
        return out;
    }
};

TEST(MaterialColours, TableByMaterialCount) {
    struct Case {
        int n, m;
        bool results;
        std::optional<QRgb> colour;
    };
    const Case cases[] = {
        {0, 5, false, std::nullopt},       // no material
        {1, 5, false, ResultColours16[0]}, // 16 entries or fewer: the short table
        {16, 16, false, ResultColours16[15]},
        {1, 17, false, ResultColours64[0]}, // a seventeenth switches every colour
        {64, 80, false, ResultColours64[63]},
        {65, 80, false, ResultColours64[63]}, // past the table: its last entry
        {80, 80, false, ResultColours64[63]},
        {16, 80, true, ResultColours16[15]}, // with results the number is the material byte
        {17, 80, true, ResultColours64[0]},  // 17..80 continue in the long table
        {80, 3, true, ResultColours64[63]},
        {255, 3, true, ResultColours64[63]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaterialColour(c.n, c.m, c.results), c.colour) << c.n << " " << c.m << " " << c.results;
}

// Object numbers by kind: a deleted object never, a multiline only by its
// own command, each kind in its colour at its label point.
TEST_F(LabelsFixture, ObjectNumbersByKind) {
    const int a = AddPoint(store, {1, 1, 0}), b = AddPoint(store, {5, 1, 0}), c = AddPoint(store, {5, 5, 0});
    const int l1 = AddLine(store, {a, b}), l2 = AddLine(store, {b, c});
    const int m = store.AddObject(KindLine);
    store.Obj(m).Ref(2, 1) = l1;
    store.Obj(m).Ref(2, 2) = l2;
    store.Obj(m).Len(2) = 2;
    store.Obj(m).Groups.Include(0);
    const int dead = AddPoint(store, {2, 2, 0});
    store.Obj(dead).Kind = KindDeleted;
    auto numbers = [&](int what) {
        written.clear();
        Draw([&](SceneCanvas& cv) { NumerujModel(cv, what); });
        return written;
    };
    const auto points = numbers(NumberPoints);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (WrittenText{60, 140, "1", Colour(ColourSlot::Points)}));
    EXPECT_EQ(numbers(NumberLines).size(), 2u);
    const auto multi = numbers(NumberMultilines);
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].Text, QString::number(m));
    EXPECT_EQ(multi[0].Colour, Colour(ColourSlot::Lines));
    EXPECT_TRUE(numbers(NumberSurfaces).empty());
}

// Type names, material names and parameter labels in the model view and in
// the mesh view.
TEST_F(LabelsFixture, PropertyLabelsOfObjectsAndElements) {
    const int steel = AddEntry(store, 1, 1, "S235"), concrete = AddEntry(store, 1, 1, "C30");
    const int p1 = AddEntry(store, 2, 1, "P1"), p2 = AddEntry(store, 2, 2, "P2"),
              p3 = AddEntry(store, 2, 3, "P3");
    const int nl = AddEntry(store, 5, 1, "NL1");
    const int a = AddPoint(store, {1, 1, 0}), b = AddPoint(store, {5, 1, 0});
    const int line = AddLine(store, {a, b});
    ModelObject& o = store.Obj(line);
    o.ElementType = 2;
    // Two materials: the name is that of the first in register order.
    for (int e : {concrete, steel, p1, p2, p3, nl})
        o.Registers.Include(e - 1);
    // The label font's height h; stacked names a line of text apart at
    // least, so that they do not lie over each other.
    int h = 0, lineHeight = 0;
    Draw([&](SceneCanvas& c) {
        h = c.LabelHeight();
        lineHeight = c.TextHeight();
    });
    EXPECT_GT(h, 8);
    const int stack = std::max(h, lineHeight), nonlinearStack = std::max(10, lineHeight);
    const QPoint at = Pixel(o.Point);
    EXPECT_EQ(Labels(NumerowanieTypow),
              (std::vector<WrittenText>{{at.x(), at.y(), "BEAM-3D", Colour(ColourSlot::Supports)}}));
    EXPECT_EQ(Labels(NumerowanieMaterialow),
              (std::vector<WrittenText>{{at.x() + 10, at.y() + 10, "S235", Colour(ColourSlot::Axes)}}));
    const QRgb solids = Colour(ColourSlot::Solids);
    EXPECT_EQ(Labels(NumerowanieParametrow),
              (std::vector<WrittenText>{{at.x() - stack, at.y() - stack, "P1", solids},
                                        {at.x() - 2 * stack, at.y() - 2 * stack, "P2", solids},
                                        {at.x() - 3 * stack, at.y() - 3 * stack, "P3", solids}}));
    EXPECT_EQ(Labels(NumerowanieParametrwNL),
              (std::vector<WrittenText>{
                  {at.x() - nonlinearStack, at.y() - nonlinearStack, "NL1", Colour(ColourSlot::Loads)}}));

    // The mesh view labels elements at their drawn centres; the material
    // comes from the low byte of the material word (its other bytes do not
    // matter), with results its number.
    store.Settings.ModelView = 0;
    MeshNode(store, 1, {1, 1, 0});
    MeshNode(store, 2, {3, 1, 0});
    MeshElement(store, 1, 1, {1, 2});
    MeshElement(store, 2, 1, {1, 2});
    MeshElement(store, 3, 1, {1, 2});
    store.Mesh(1).MaterialWord = 0x0300 | (concrete - 1);
    store.Mesh(2).MaterialWord = p1 - 1; // no material entry: no name
    store.Mesh(3).MaterialWord = -1;
    const QPoint c1 = Pixel(store.Mesh(1).DrawnCentre);
    EXPECT_EQ(Texts(NumerowanieTypow), (std::vector<QString>{"TRUS-3D", "TRUS-3D", "TRUS-3D"}));
    EXPECT_EQ(Labels(NumerowanieMaterialow),
              (std::vector<WrittenText>{{c1.x() - h, c1.y() - h, "C30", Colour(ColourSlot::Axes)}}));
    store.ResultsLoaded = 1;
    EXPECT_EQ(Texts(NumerowanieMaterialow), (std::vector<QString>{"1", "2", "255"}));
}

// The material fill: solids first, points last; an object with two materials
// takes the colour of the last; 80 materials and results with large
// material numbers read no table past its end.
TEST_F(LabelsFixture, MaterialFillStaysWithinTheTables) {
    for (int k = 1; k <= 80; ++k)
        AddEntry(store, 1, 1, QStringLiteral("M%1").arg(k));
    const int a = AddPoint(store, {1, 1, 0});
    store.Obj(a).Registers.Include(0);
    store.Obj(a).Registers.Include(79);
    QuietSolidView solid;
    auto fill = [&] { Draw([&](SceneCanvas& c) { NumerowanieMaterialowKolor2(c, store, solid); }); };
    fill();
    EXPECT_EQ(bitmap.Pixel(60, 140), ResultColours64[63]);

    store.Settings.ModelView = 0;
    MeshNode(store, 1, {1, 1, 0});
    MeshNode(store, 2, {3, 1, 0});
    MeshNode(store, 3, {3, 3, 0});
    MeshNode(store, 4, {1, 3, 0});
    MeshElement(store, 1, 4, {1, 2, 3, 4});
    store.Mesh(1).MaterialWord = 79; // the 80th material
    bitmap.Resize(200, 200, White);
    fill();
    EXPECT_EQ(bitmap.Pixel(70, 130), ResultColours64[63]);
    store.ResultsLoaded = 1;
    for (int word : {200, -1}) {
        store.Mesh(1).MaterialWord = word;
        bitmap.Resize(200, 200, White);
        fill();
        EXPECT_EQ(bitmap.Pixel(70, 130), word == -1 ? White : ResultColours64[63]) << word;
    }
}

// A solid object is filled through its faces, each like a surface.
TEST_F(LabelsFixture, SolidObjectFilledThroughItsFaces) {
    AddEntry(store, 1, 1, "M1");
    const int p[4] = {AddPoint(store, {1, 1, 0}), AddPoint(store, {4, 1, 0}), AddPoint(store, {4, 4, 0}),
                      AddPoint(store, {1, 4, 0})};
    int sides[4];
    for (int k = 0; k < 4; ++k)
        sides[k] = AddLine(store, {p[k], p[(k + 1) % 4]});
    const int face = store.AddObject(KindSurface);
    for (int k = 0; k < 4; ++k) {
        store.Obj(face).Ref(1, k + 1) = p[k];
        store.Obj(face).Ref(2, k + 1) = sides[k];
    }
    store.Obj(face).Len(1) = store.Obj(face).Len(2) = 4;
    const int body = store.AddObject(KindSolid);
    store.Obj(body).Ref(3, 1) = face;
    store.Obj(body).Len(3) = 1;
    store.Obj(body).Groups.Include(0);
    store.Obj(body).Registers.Include(0);
    QuietSolidView solid;
    Draw([&](SceneCanvas& c) {
        c.Lines = &host;
        NumerowanieMaterialowKolor2(c, store, solid);
    });
    EXPECT_EQ(bitmap.Pixel(75, 125), ResultColours16[0]);
}

} // namespace
