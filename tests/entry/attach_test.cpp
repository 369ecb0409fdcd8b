// Attaching register entries to the selected objects and detaching them:
// which entry kinds fit which objects, the load copies of another scheme,
// the full register, "ALL", the question about untyped objects, and the
// indexes that the mesh elements copy.

#include <gtest/gtest.h>

#include "core/quiet_services.h"
#include "entry/attach.h"
#include "entry_fixture.h"
#include "register/register_ops.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct Attach : EntryFixture {
    struct SchemeEditor : ScreenEditor {
        int scheme = 1;
        int CurrentScheme() const override { return scheme; }
    } schemes;

    Attach() { nb.Install(schemes); }

    int Entry(int group, int kind, const QString& name, std::initializer_list<const char*> cells = {}) {
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        int c = 1;
        for (const char* v : cells)
            e.Cells[size_t(c++)] = QString::fromUtf8(v);
        return n;
    }
    int Line(int type) {
        const int p = b.Point(float(store.Header.N), 0), q = b.Point(float(store.Header.N), 1);
        const int l = b.Line({p, q}, 1, type);
        store.Obj(l).Selected = 1;
        return l;
    }
    // The list of the group filled, item `item` chosen ("ALL" is 0), attached.
    AttachOutcome Run(int group, int item, bool detach = false) {
        AttachRequest r;
        r.Group = group;
        r.Item = item;
        r.Positions = UstawComboBoxForm13(store, group).Positions;
        r.GroupText = QStringLiteral("ALL");
        r.Scheme = schemes.scheme;
        if (detach) {
            KasujMaterial(store, nb, r);
            return AttachOutcome::Done;
        }
        return PrzydzielMaterObcPar(store, nb, r);
    }
    bool Has(int object, int entry) const { return store.Obj(object).Registers.Contains(entry - 1); }
};

} // namespace

TEST(AttachEntries, EntryKindsFitObjectsByKindAndElementType) {
    struct Case {
        int group, kind;
        uint8_t objectKind;
        int type;
        bool all, fits;
    };
    const Case cases[] = {
        // Parameters chosen alone: sections on bars, thicknesses on plane
        // and shell types, hinges, temperatures and Gauss points anywhere,
        // kind 5 never.
        {2, 2, KindLine, 2, false, true},     // section on BEAM-3D
        {2, 2, KindLine, 18, false, true},    // section on a spring
        {2, 2, KindSurface, 5, false, false}, // section on a shell
        {2, 1, KindLine, 2, false, false},    // thickness on BEAM-3D
        {2, 1, KindSurface, 5, false, true},  // thickness on a shell
        {2, 1, KindSurface, 22, false, true},
        {2, 3, KindLine, 1, false, true},     // a hinge whatever the type
        {2, 4, KindSolid, 15, false, true},
        {2, 5, KindLine, 2, false, false},
        // With "ALL": all but thicknesses on lines, sections on surfaces,
        // both on solids; a point takes every entry.
        {2, 1, KindLine, 2, true, false},
        {2, 2, KindLine, 2, true, true},
        {2, 5, KindLine, 2, true, true},
        {2, 2, KindSurface, 5, true, false},
        {2, 1, KindSurface, 5, true, true},
        {2, 1, KindSolid, 15, true, false},
        {2, 2, KindSolid, 15, true, false},
        {2, 2, KindPoint, 21, true, true},
        // Loads: point kinds on points, distributed kinds on the others.
        {3, 1, KindPoint, 21, false, true},
        {3, 2, KindPoint, 21, false, false},
        {3, 8, KindPoint, 21, false, true},   // point masses
        {3, 2, KindLine, 2, false, true},
        {3, 1, KindLine, 2, false, false},
        {3, 3, KindSurface, 5, true, true},
        {3, 8, KindSolid, 15, false, true},
        {3, 7, KindSolid, 15, false, false},
        // Nonlinear parameters but kind 6; materials and supports always.
        {5, 7, KindLine, 2, false, true},
        {5, 6, KindLine, 2, false, false},
        {1, 1, KindSolid, 15, false, true},
        {4, 1, KindPoint, 21, false, true},
    };
    for (const Case& c : cases) {
        Attach f;
        const int entry = f.Entry(c.group, c.kind, "E", {"1"});
        int object = 0;
        switch (c.objectKind) {
        case KindPoint:
            object = f.b.Point(0, 0);
            break;
        case KindLine:
            object = f.Line(c.type);
            break;
        case KindSurface: {
            const int p1 = f.b.Point(0, 0), p2 = f.b.Point(1, 0), p3 = f.b.Point(1, 1);
            object = f.b.Surface({p1, p2, p3}, {});
            break;
        }
        default: {
            const int p1 = f.b.Point(0, 0), p2 = f.b.Point(1, 0), p3 = f.b.Point(1, 1), p4 = f.b.Point(0, 0, 1);
            object = f.b.Solid({p1, p2, p3, p4}, {}, {});
            break;
        }
        }
        f.store.Obj(object).ElementType = uint8_t(c.type);
        f.store.Obj(object).Selected = 1;
        EXPECT_EQ(f.Run(c.group, c.all ? 0 : 1), AttachOutcome::Done);
        EXPECT_EQ(f.Has(object, entry), c.fits)
            << "group " << c.group << " kind " << c.kind << " object kind " << int(c.objectKind) << " type "
            << c.type << (c.all ? " ALL" : "");
    }
}

TEST(AttachEntries, ALoadOfAnotherSchemeGoesAsOneCopyPerLine) {
    Attach f;
    const int q = f.Entry(3, 3, "q", {"2", "5", "7", "-5", "8", "c6", "c7", "c8", "c9", "c10"});
    const int a = f.Line(2), b = f.Line(2);
    const int p = f.b.Point(9, 9); // a point takes no trapezoid
    f.store.Obj(p).Selected = 1;
    f.schemes.scheme = 3;
    ASSERT_EQ(f.Run(AttachLoads, 1), AttachOutcome::Done);
    ASSERT_EQ(f.store.Register.Count, 3);
    for (int copy : {2, 3}) {
        const RegisterEntry& e = f.store.Register.Entry(copy);
        EXPECT_EQ(e.Group, 3);
        EXPECT_EQ(e.Kind, 3);
        EXPECT_EQ(e.Cells[0], "q.3");
        EXPECT_EQ(e.Cells[1], "3");
        for (int c = 2; c <= 10; ++c)
            EXPECT_EQ(e.Cells[size_t(c)], f.store.Register.Entry(q).Cells[size_t(c)]) << c;
    }
    EXPECT_TRUE(f.Has(a, 2));
    EXPECT_TRUE(f.Has(b, 3));
    EXPECT_FALSE(f.Has(a, q) || f.Has(b, q) || f.Has(a, 3) || f.Has(b, 2));
    EXPECT_TRUE(f.store.Obj(p).Registers.Empty());

    // In its own scheme the entry itself goes.
    f.schemes.scheme = 2;
    f.Run(AttachLoads, 1);
    EXPECT_EQ(f.store.Register.Count, 3);
    EXPECT_TRUE(f.Has(a, q) && f.Has(b, q));
}

TEST(AttachEntries, AFullRegisterTakesNoCopyAndLeavesTheStore) {
    Attach f;
    f.Entry(3, 2, "q", {"2", "5"});
    while (f.store.Register.Count < RegisterSize - 1)
        f.Entry(4, 1, "support", {"1"});
    f.Line(2);
    f.Line(2);
    f.schemes.scheme = 3;
    const StoreState before = StateOf(f.store);
    EXPECT_EQ(f.Run(AttachLoads, 1), AttachOutcome::RegisterFull);
    EXPECT_EQ(StateOf(f.store), before);
    EXPECT_EQ(f.messages.texts, QStringList{RegisterFullMessage(0)});
}

TEST(AttachEntries, AllMaterialsLeaveTheLastIndexAndTheElementsFollow) {
    Attach f;
    const int section = f.Entry(2, 2, "IPE", {"1"});
    const int steel = f.Entry(1, 1, "Stal", {"210"});
    const int concrete = f.Entry(1, 1, "Beton", {"30"});
    const int line = f.Line(2);
    // Two mesh elements made from the line and one from another object.
    f.store.Counters.NE = 3;
    for (int e = 1; e <= 3; ++e) {
        f.store.NewMesh(e, false);
        f.store.Mesh(e).SourceObject = e < 3 ? line : 1;
    }
    f.Run(AttachParameters, 1);
    f.Run(AttachMaterials, 0);
    const ModelObject& o = f.Obj(line);
    EXPECT_TRUE(f.Has(line, steel) && f.Has(line, concrete) && f.Has(line, section));
    EXPECT_EQ(o.Material, concrete);
    EXPECT_EQ(o.Section, section);
    for (int e = 1; e <= 2; ++e) {
        EXPECT_EQ(f.store.Mesh(e).Material, concrete);
        EXPECT_EQ(f.store.Mesh(e).Section, section);
    }
    EXPECT_EQ(f.store.Mesh(3).Material, 0);
    EXPECT_EQ(f.store.Settings.MeshStale, 1);

    // One material chosen replaces both.
    f.Run(AttachMaterials, 1);
    EXPECT_TRUE(f.Has(line, steel));
    EXPECT_FALSE(f.Has(line, concrete));
    EXPECT_EQ(f.Obj(line).Material, steel);
}

TEST(AttachEntries, UntypedObjectsAskYesAgainYesToAllOnceNoStops) {
    struct Case {
        const char* name;
        std::vector<int32_t> answers;
        int asked;
        bool typedGetsIt;
    };
    const Case cases[] = {
        {"Yes", {mrYes, mrYes}, 2, true},
        {"Yes to all", {mrYesToAll}, 1, true},
        {"No", {mrNo}, 1, false},
    };
    for (const Case& c : cases) {
        Attach f;
        const int steel = f.Entry(1, 1, "Stal", {"210"});
        const int u1 = f.Line(0), u2 = f.Line(0), typed = f.Line(2);
        f.messages.answers.assign(c.answers.begin(), c.answers.end());
        const AttachOutcome outcome = f.Run(AttachMaterials, 1);
        EXPECT_EQ(outcome, c.typedGetsIt ? AttachOutcome::Done : AttachOutcome::Stopped) << c.name;
        EXPECT_EQ(f.messages.texts.size(), c.asked) << c.name;
        EXPECT_TRUE(f.messages.texts[0].startsWith("Zaznaczyłeś Linie nr " + QString::number(u1) +
                                                   " który nie ma typu."))
            << c.name;
        EXPECT_EQ(f.messages.buttons[0], mbYes | mbNo | mbYesToAll) << c.name;
        EXPECT_FALSE(f.Has(u1, steel) || f.Has(u2, steel)) << c.name;
        EXPECT_EQ(f.Has(typed, steel), c.typedGetsIt) << c.name;
    }
}

TEST(AttachEntries, ParametersReplaceTheirKindAndDetachingKeepsWhatItDidNotName) {
    Attach f;
    const int ipe = f.Entry(2, 2, "IPE", {"1"});
    const int hea = f.Entry(2, 2, "HEA", {"1"});
    const int hinge = f.Entry(2, 3, "Przegub", {"1"});
    const int steel = f.Entry(1, 1, "Stal", {"210"});
    const int line = f.Line(2);
    f.Run(AttachParameters, 1); // IPE
    f.Run(AttachParameters, 3); // the hinge keeps the section
    f.Run(AttachParameters, 2); // HEA replaces IPE, the hinge stays
    EXPECT_FALSE(f.Has(line, ipe));
    EXPECT_TRUE(f.Has(line, hea) && f.Has(line, hinge));
    EXPECT_EQ(f.Obj(line).Section, hea);
    f.Run(AttachMaterials, 1);

    // The hinge detached: the section stays.
    f.Run(AttachParameters, 3, true);
    EXPECT_FALSE(f.Has(line, hinge));
    EXPECT_EQ(f.Obj(line).Section, hea);
    // "ALL" detaches every parameter and the section index.
    f.Run(AttachParameters, 0, true);
    EXPECT_FALSE(f.Has(line, hea));
    EXPECT_EQ(f.Obj(line).Section, 0);
    EXPECT_EQ(f.Obj(line).Material, steel);
    EXPECT_TRUE(f.Has(line, steel));

    // A section on a surface attaches nothing but takes its sections off.
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(1, 0), p3 = f.b.Point(1, 1);
    const int surface = f.b.Surface({p1, p2, p3}, {});
    f.store.Obj(surface).ElementType = 5;
    f.store.Obj(surface).Registers.Include(ipe - 1);
    f.store.Obj(surface).Selected = 1;
    f.store.Obj(line).Selected = 0;
    f.Run(AttachParameters, 2);
    EXPECT_FALSE(f.Has(surface, ipe) || f.Has(surface, hea));
}
