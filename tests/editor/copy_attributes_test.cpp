// "Kopiuj z...": what a copy of material and parameters, loads or supports
// gives the targets, and the clicks of the copy mode.

#include <gtest/gtest.h>

#include <vector>

#include "core/model_store.h"
#include "editor/copy_attributes.h"
#include "editor/pointer_fixture.h"

namespace kelta {
namespace {

using test::AddLine;
using test::AddPoint;

// Entries 1..9: materials 1 and 2, a thickness 3, a section 4, a hinge 5
// (group 2, kind 3), loads of schemes 1 and 2 and one whose scheme is "x"
// (6, 7, 8), a support 9.
struct CopyCase {
    ModelStore s;
    int a = 0, b = 0, c = 0, src = 0, surface = 0;

    CopyCase() {
        struct E {
            uint8_t group, kind;
            const char* cell1;
        };
        const std::vector<E> entries{{1, 1, ""},  {1, 1, ""},  {2, 1, ""},  {2, 2, ""}, {2, 3, ""},
                                     {3, 1, "1"}, {3, 1, "2"}, {3, 1, "x"}, {4, 1, ""}};
        for (size_t i = 0; i < entries.size(); ++i) {
            RegisterEntry& e = s.Register.Entry(int(i) + 1);
            e.Group = entries[i].group;
            e.Kind = entries[i].kind;
            e.Cells[1] = QString::fromLatin1(entries[i].cell1);
        }
        s.Register.Count = int(entries.size());
        const int p1 = AddPoint(s, {0, 0, 0}), p2 = AddPoint(s, {1, 0, 0}), p3 = AddPoint(s, {0, 1, 0});
        a = AddLine(s, p1, p2);
        b = AddLine(s, p2, p3);
        c = AddLine(s, p3, p1);
        src = AddLine(s, p1, p3);
        surface = s.AddObject(KindSurface);
        // The source: truss, material 2, section 4, hinge 5, loads 6 to 8, support 9.
        Attach(src, {2, 4, 5, 6, 7, 8, 9});
        s.Obj(src).ElementType = 1;
        s.Obj(src).Section = 4;
        s.Obj(src).Material = 2;
        // The targets: beam with their own material 1, thickness 3 and load 7.
        for (int t : {a, b, c}) {
            Attach(t, {1, 3, 7});
            s.Obj(t).ElementType = 2;
            s.Obj(t).Section = 3;
            s.Obj(t).Material = 1;
            s.Obj(t).Divisions = 4;
        }
    }
    void Attach(int n, std::vector<int> entries) {
        for (int e : entries)
            s.Obj(n).Registers.Include(uint8_t(e - 1));
    }
    std::vector<int> Entries(int n) const {
        std::vector<int> out;
        for (int e = 1; e <= s.Register.Count; ++e)
            if (s.Obj(n).Registers.Contains(uint8_t(e - 1))) out.push_back(e);
        return out;
    }
};

struct CopyModel : ::testing::Test, CopyCase {};

// The target ends with the source's material and parameters only, so that
// the mesh takes the source's material; hinges, loads and supports stay its
// own. A truss target keeps one division.
TEST(CopyAttributes, WhatEachKindOfCopyGives) {
    struct Row {
        CopyWhat what;
        int scheme;
        std::vector<int> entries;
        int type, section, material, divisions;
    } rows[] = {
        {CopyWhat::MaterialAndParameters, 1, {2, 4, 7}, 1, 4, 2, 1},
        {CopyWhat::Loads, 1, {1, 3, 6, 7}, 2, 3, 1, 4},
        {CopyWhat::Loads, 2, {1, 3, 7}, 2, 3, 1, 4},
        {CopyWhat::Loads, 3, {1, 3, 7}, 2, 3, 1, 4},
        {CopyWhat::Supports, 1, {1, 3, 7, 9}, 2, 3, 1, 4},
    };
    for (const Row& r : rows) {
        CopyCase m;
        SCOPED_TRACE(int(r.what) * 10 + r.scheme);
        CopyAttributes(m.s, m.src, m.a, r.what, r.scheme);
        const ModelObject& t = m.s.Obj(m.a);
        EXPECT_EQ(m.Entries(m.a), r.entries);
        EXPECT_EQ(t.ElementType, r.type);
        EXPECT_EQ(t.Section, r.section);
        EXPECT_EQ(t.Material, r.material);
        EXPECT_EQ(t.Divisions, r.divisions);
        EXPECT_EQ(m.Entries(m.src), (std::vector<int>{2, 4, 5, 6, 7, 8, 9}));
    }
}

TEST_F(CopyModel, SourceWithoutMaterialLeavesTheTargetsNoneAndBeamsKeepTheirDivisions) {
    s.Obj(src).Registers = SetofByte();
    Attach(src, {3});
    s.Obj(src).ElementType = 2;
    s.Obj(src).Material = 0;
    s.Obj(b).Divisions = 0;
    CopyAttributes(s, src, a, CopyWhat::MaterialAndParameters, 1);
    CopyAttributes(s, src, b, CopyWhat::MaterialAndParameters, 1);
    EXPECT_EQ(Entries(a), (std::vector<int>{3, 7}));
    EXPECT_EQ(s.Obj(a).Material, 0);
    EXPECT_EQ(s.Obj(a).Divisions, 4);
    EXPECT_EQ(s.Obj(b).Divisions, 1);
}

// Right-click a, Shift-click b, ignore a surface, then click the source:
// a and b get the attributes, c (never selected) and the source do not; a
// click on empty space ends the mode and keeps the selection.
TEST_F(CopyModel, ClicksOfTheCopyMode) {
    ASSERT_TRUE(StartCopyFrom(s, a));
    int anchor = a;
    EXPECT_EQ(KopiujZClick(s, anchor, b, true, CopyWhat::MaterialAndParameters, 1), CopyClick::Added);
    EXPECT_EQ(anchor, b);
    EXPECT_EQ(KopiujZClick(s, anchor, surface, true, CopyWhat::MaterialAndParameters, 1), CopyClick::Ignored);
    EXPECT_EQ(KopiujZClick(s, anchor, surface, false, CopyWhat::MaterialAndParameters, 1), CopyClick::Ignored);
    EXPECT_EQ(s.Obj(surface).Selected, 0);
    s.Obj(src).Selected = 1; // the source stays as it is even when selected
    EXPECT_EQ(KopiujZClick(s, anchor, src, false, CopyWhat::MaterialAndParameters, 1), CopyClick::Copied);
    for (int t : {a, b})
        EXPECT_EQ(Entries(t), (std::vector<int>{2, 4, 7})) << t;
    EXPECT_EQ(Entries(c), (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(Entries(src), (std::vector<int>{2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(KopiujZClick(s, anchor, 0, true, CopyWhat::MaterialAndParameters, 1), CopyClick::Left);
    EXPECT_EQ(s.Obj(a).Selected, 1);
    EXPECT_EQ(s.Obj(b).Selected, 1);
    // A menu opened on no object selects nothing.
    EXPECT_FALSE(StartCopyFrom(s, 0));
    EXPECT_EQ(s.Obj(a).Selected, 0);
}

TEST(CopyFromHints, BothLanguagesKeepTheirWording) {
    EXPECT_EQ(CopyFromHints(0)[0], QStringLiteral("Jesteś w trybie KOPIUJ_Z..."));
    EXPECT_TRUE(CopyFromHints(1)[2].endsWith(QStringLiteral("click on copied object. ")));
}

} // namespace
} // namespace kelta
