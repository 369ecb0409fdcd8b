// The load-scheme toolbar's work on the register: the lists rebuilt, schemes
// added, renamed and deleted with their loads, and the gravity entry.

#include <gtest/gtest.h>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "editor/scheme_toolbar.h"

using namespace kelta;

namespace {

const QStringList kCategories = {"Inne", QString::fromUtf8("Stałe"), "Wiatr", QString::fromUtf8("Śnieg"),
                                 "Zmienne", "Temp"};

struct Schemes : ::testing::Test {
    ModelStore store;
    Neighbours nb = Neighbours::Defaults();

    int Add(int group, int kind, const QString& name, const QString& cell1, const QString& cell2 = {}) {
        PropertyRegister& r = store.Register;
        RegisterEntry& e = r.Entry(++r.Count);
        e.ClearEntry();
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        e.Cells[1] = cell1;
        e.Cells[2] = cell2;
        return r.Count;
    }
    int Scheme(const QString& name, int number, const QString& category = "Inne") {
        return Add(3, 9, name, QString::number(number), category);
    }
    int Load(const QString& name, int scheme) { return Add(3, 1, name, QString::number(scheme), "10"); }
    // name:scheme of every group-3 entry, in register order.
    QStringList Loads() const {
        QStringList l;
        for (int e = 1; e <= store.Register.Count; ++e) {
            const RegisterEntry& r = store.Register.Entry(e);
            if (r.Group == 3) l << r.Cells[0] + ":" + r.Cells[1];
        }
        return l;
    }
};

TEST_F(Schemes, RebuildSkipsDamagedNumbersAndReadsCategories) {
    Scheme("Ciezar", 1, QString::fromUtf8("Stałe"));
    Scheme("Zly", 0);
    Scheme("Poza", 300);
    Scheme("Tekst", 0);
    store.Register.Entry(store.Register.Count).Cells[1] = "abc";
    Scheme("Wiatr X", 2, "Wiatr");
    const SchemeLists l = OdtworzSchemy(store, kCategories);
    EXPECT_EQ(l.Names, (QStringList{"NONE", "Ciezar", "Wiatr X"}));
    EXPECT_EQ(l.Highest, 2);
    EXPECT_EQ(store.Header.SchemeCount, 2);
    EXPECT_EQ(store.Settings.SchemeCategory[1], 1);
    EXPECT_EQ(store.Settings.SchemeCategory[2], 2);
    EXPECT_EQ(store.Settings.SchemeNameTable[2], "Wiatr X");

    ModelStore empty;
    const SchemeLists none = OdtworzSchemy(empty, kCategories);
    EXPECT_EQ(none.Names, QStringList{"NONE"});
    EXPECT_EQ(none.Highest, 0);
}

TEST_F(Schemes, AddingRefusesBlankNamesAndAFullRegister) {
    for (const char* name : {"", " ", "  "})
        EXPECT_EQ(DodajSchemat(store, name, 0, kCategories), SchemeChange::Refused) << '"' << name << '"';
    EXPECT_EQ(store.Register.Count, 0);

    EXPECT_EQ(DodajSchemat(store, "Ciezar", 1, kCategories), SchemeChange::Done);
    EXPECT_EQ(DodajSchemat(store, " Wiatr ", 2, kCategories), SchemeChange::Done); // three characters and more pass
    EXPECT_EQ(Loads(), (QStringList{"Ciezar:1", " Wiatr :2"}));
    EXPECT_EQ(store.Register.Entry(1).Cells[2], QString::fromUtf8("Stałe"));
    EXPECT_EQ(store.Header.SchemeCount, 2);
    EXPECT_EQ(store.Settings.SchemeCategory[2], 2);

    while (store.Register.Count < RegisterSize)
        Add(1, 1, "Stal", "");
    EXPECT_EQ(DodajSchemat(store, "Snieg", 3, kCategories), SchemeChange::RegisterFull);
    EXPECT_EQ(store.Register.Count, RegisterSize);

    ModelStore last;
    RegisterEntry& e = last.Register.Entry(++last.Register.Count);
    e.Group = 3;
    e.Kind = 9;
    e.Cells[0] = "Ostatni";
    e.Cells[1] = "255";
    EXPECT_EQ(DodajSchemat(last, "Za duzo", 0, kCategories), SchemeChange::RegisterFull);
    EXPECT_EQ(last.Register.Count, 1);
}

TEST_F(Schemes, EditingChangesTheShownSchemeEvenWhenTwoShareItsName) {
    Scheme("Wiatr", 1, "Wiatr");
    Scheme("Wiatr", 2, "Wiatr");
    EXPECT_EQ(EdytujSchemat(store, 1, "Wiatr lewy", 4, kCategories), SchemeChange::Done);
    EXPECT_EQ(store.Register.Entry(1).Cells[0], "Wiatr lewy");
    EXPECT_EQ(store.Register.Entry(1).Cells[2], "Zmienne");
    EXPECT_EQ(store.Register.Entry(2).Cells[0], "Wiatr"); // the other one keeps its name
    EXPECT_EQ(store.Register.Entry(2).Cells[2], "Wiatr");
    EXPECT_EQ(store.Settings.SchemeCategory[1], 4);
    EXPECT_EQ(EdytujSchemat(store, 3, "Brak", 0, kCategories), SchemeChange::Refused);
    EXPECT_EQ(EdytujSchemat(store, 2, " ", 0, kCategories), SchemeChange::Refused);
}

TEST_F(Schemes, DeletingRenumbersTheLaterSchemesAndTheirLoads) {
    Scheme("A", 1);
    Scheme("B", 2);
    Scheme("C", 3);
    Load("a1", 1);
    Load("b1", 2);
    Load("c1", 3);
    Load("b2", 2);
    Load("c2", 3);
    Add(1, 1, "Stal", "");
    const int obj = store.AddObject(KindLine);
    store.Obj(obj).Registers.Include(5); // c1 at position 6
    store.Obj(obj).Registers.Include(7); // c2 at position 8
    EXPECT_EQ(UsunSchemat(store, nb, 2), SchemeChange::Done);
    EXPECT_EQ(Loads(), (QStringList{"A:1", "C:2", "a1:1", "c1:2", "c2:2"}));
    // The object's attachments followed the entries that moved down.
    EXPECT_TRUE(store.Obj(obj).Registers.Contains(3)); // c1, now at position 4
    EXPECT_TRUE(store.Obj(obj).Registers.Contains(4)); // c2, now at position 5
    EXPECT_EQ(UsunSchemat(store, nb, 7), SchemeChange::Refused);
    EXPECT_EQ(store.Register.Count, 6);
}

TEST_F(Schemes, GravityFollowsTheCategoryAndTheUnits) {
    Scheme("Ciezar", 1, QString::fromUtf8("Stałe"));
    Scheme("Wiatr", 2, "Wiatr");
    Add(3, 4, "G", "1", "-9,81");
    Add(3, 4, "G", "2", "-9,81");
    Add(3, 4, "G", "1", "-9,81");
    const int a = store.AddObject(KindPoint), b = store.AddObject(KindLine);

    // A wind scheme loses its gravity and the button pops up.
    EXPECT_EQ(UstawGrawitacje(store, nb, 2, true, false), GravityChange::Released);
    EXPECT_FALSE(SchemeHasGravity(store, 2));

    // A permanent scheme ends with exactly one entry, on every object; "z" in 3D.
    store.Units.Model3D = 1;
    EXPECT_EQ(UstawGrawitacje(store, nb, 1, true, true), GravityChange::Added);
    EXPECT_EQ(Loads(), (QStringList{"Ciezar:1", "Wiatr:2", "G:1"}));
    const int g = store.Register.Count;
    EXPECT_EQ(store.Register.Entry(g).Cells[3], "z");
    EXPECT_TRUE(store.Obj(a).Registers.Contains(g - 1));
    EXPECT_TRUE(store.Obj(b).Registers.Contains(g - 1));

    // "y" in 2D; released, the gravity goes.
    store.Units.Model3D = 0;
    EXPECT_EQ(UstawGrawitacje(store, nb, 1, true, true), GravityChange::Added);
    EXPECT_EQ(store.Register.Entry(store.Register.Count).Cells[3], "y");
    EXPECT_EQ(UstawGrawitacje(store, nb, 1, false, true), GravityChange::Removed);
    EXPECT_FALSE(SchemeHasGravity(store, 1));

    // General units: only the removal.
    Add(3, 4, "G", "1", "-9,81");
    store.Units.GeneralUnits = 1;
    EXPECT_EQ(UstawGrawitacje(store, nb, 1, true, true), GravityChange::Released);
    EXPECT_FALSE(SchemeHasGravity(store, 1));

    // No room: refused with the register as it was after the removal.
    store.Units.GeneralUnits = 0;
    while (store.Register.Count < RegisterSize)
        Add(1, 1, "Stal", "");
    EXPECT_EQ(UstawGrawitacje(store, nb, 1, true, true), GravityChange::RegisterFull);
    EXPECT_EQ(store.Register.Count, RegisterSize);
}

} // namespace
