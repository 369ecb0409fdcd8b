#include <gtest/gtest.h>

#include "core/model_store.h"
#include "core/view_annotation.h"
#include "editor/object_edit.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// Entries: 1 material (1.1), 2 material (1.3), 3 section (2.2, rotate
// "90,4"), 4 thickness (2.1, "0,2"), 5 surface material (1.2).
void Register(ModelStore& s) {
    const int kinds[][2] = {{1, 1}, {1, 3}, {2, 2}, {2, 1}, {1, 2}};
    const char* names[] = {"S235", "C30/37", "HEB200", "Plyta", "Beton"};
    for (int e = 1; e <= 5; ++e) {
        RegisterEntry& r = s.Register.Entry(e);
        r.Group = uint8_t(kinds[e - 1][0]);
        r.Kind = uint8_t(kinds[e - 1][1]);
        r.Cells[0] = QString::fromLatin1(names[e - 1]);
    }
    s.Register.Entry(3).Cells[2] = QStringLiteral("90,4");
    s.Register.Entry(4).Cells[1] = QStringLiteral("0,2");
    s.Register.Count = 5;
}

TEST(ObjectEdit, FieldsOfEachKindOfObject) {
    ModelStore s;
    Register(s);
    const int a = AddPoint(s, {0, 0, 0}), b = AddPoint(s, {3, 0, 0}), c = AddPoint(s, {0, 3, 0});
    const int line = AddLine(s, a, b);
    s.Obj(line).Divisions = 4;
    s.Obj(line).ElementType = 2;
    s.Obj(line).Registers = SetofByte{0, 1, 2};

    ObjectEditFields f = EditFieldsOf(s, line);
    EXPECT_EQ(f.Window, LineToolWindow);
    EXPECT_EQ(f.Object, line);
    EXPECT_EQ(f.Points[0], a);
    EXPECT_EQ(f.Points[1], b);
    EXPECT_EQ(f.ElementTypeName, "BEAM-3D");
    EXPECT_EQ(f.Materials, (QStringList{"NONE", "S235", "C30/37"}));
    EXPECT_EQ(f.MaterialIndex, 2); // the later of two attached
    EXPECT_EQ(f.Parameters, (QStringList{"NONE", "HEB200"}));
    EXPECT_EQ(f.ParameterIndex, 1);
    EXPECT_EQ(f.Rotate, 90);
    EXPECT_EQ(f.Divisions, 4);
    EXPECT_EQ(f.ElementSize, "0,75");
    EXPECT_FALSE(f.Arc);

    // No divisions: the line is one element (no division by zero); no material.
    s.Obj(line).Divisions = 0;
    s.Obj(line).Registers.Clear();
    f = EditFieldsOf(s, line);
    EXPECT_EQ(f.ElementSize, "3");
    EXPECT_EQ(f.MaterialIndex, 0);
    EXPECT_FALSE(f.Rotate);

    // An arc through three points shows its third point.
    const int arc = AddLine(s, a, c);
    s.Obj(arc).Ref(1, 3) = b;
    s.Obj(arc).Len(1) = 3;
    s.Obj(arc).Divisions = 2;
    f = EditFieldsOf(s, arc);
    EXPECT_TRUE(f.Arc);
    EXPECT_EQ(f.Points[2], b);

    // A triangle: three points, "Trójkątna", its thickness and material.
    const int tri = s.AddObject(KindSurface);
    for (int k = 1; k <= 3; ++k) {
        s.Obj(tri).Ref(1, k) = k;
        s.Obj(tri).Ref(2, k) = line;
    }
    s.Obj(tri).Len(1) = 3;
    s.Obj(tri).Len(2) = 3;
    s.Obj(tri).Registers = SetofByte{3, 4};
    f = EditFieldsOf(s, tri);
    EXPECT_EQ(f.Window, SurfaceToolWindow);
    EXPECT_FALSE(f.Quadrilateral);
    EXPECT_EQ(f.Points, (std::array<int, 4>{1, 2, 3, 0}));
    EXPECT_EQ(f.Materials, (QStringList{"NONE", "S235", "Beton"}));
    EXPECT_EQ(f.MaterialIndex, 2);
    EXPECT_EQ(f.Thickness, "0,2");

    const int solid = s.AddObject(KindSolid);
    EXPECT_EQ(EditFieldsOf(s, solid).Window, SolidToolWindow);
    // A point and no object open nothing.
    EXPECT_EQ(EditFieldsOf(s, a).Window, 0);
    EXPECT_EQ(EditFieldsOf(s, 0).Window, 0);
}

TEST(ObjectEdit, TheWholeContextItemNamesTheObject) {
    ModelStore s;
    for (int i = 0; i < 70000; ++i)
        AddPoint(s, {float(i), 0, 0});
    const int line = s.AddObject(KindLine); // 70,001
    (void)line;
    s.Obj(65537).Kind = KindLine;
    s.Obj(65537).Ref(1, 1) = 1;
    s.Obj(65537).Ref(1, 2) = 2;
    s.Obj(65537).Len(1) = 2;
    EXPECT_EQ(EditTarget(s, 65537), 65537);
    EXPECT_EQ(EditFieldsOf(s, EditTarget(s, 65537)).Object, 65537);
    EXPECT_EQ(EditTarget(s, 80000), 0);
    EXPECT_EQ(EditTarget(s, -1), 0);
    // Only in the model view.
    s.Settings.ModelView = 0;
    EXPECT_EQ(EditTarget(s, 65537), 0);
}

TEST(ObjectEdit, LabelsAreNamedFromTheNewest) {
    ModelStore s;
    s.Counters.NE = 10;
    s.Annotations.resize(2);
    s.Annotations[0].Text = QStringLiteral("newest");
    s.Annotations[1].Text = QStringLiteral("older");
    EXPECT_EQ(LabelOfItem(s, -11)->Text, "newest");
    EXPECT_EQ(LabelOfItem(s, -12)->Text, "older");
    for (int item : {-13, -10, -1, 0, 5})
        EXPECT_EQ(LabelOfItem(s, item), nullptr) << item;
}

} // namespace
