#include <gtest/gtest.h>

#include "entry/quick_supports.h"
#include "entry_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct QuickFixture : ::testing::Test, EntryFixture {
    QuickSupportState state;
    LoadChoice choice{1, QStringLiteral("Schemat 1"), QStringLiteral("Stałe"), QStringLiteral("10,0")};

    int Pick(int object) {
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Selected = 0;
        store.Obj(object).Selected = 1;
        state.Object = object;
        return object;
    }
    const RegisterEntry& Entry(int n) const { return store.Register.Entry(n); }
    QStringList Cells(int n, int from, int to) const {
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << Entry(n).Cells[size_t(c)];
        return out;
    }
    bool Has(int object, int entry) const { return store.Obj(object).Registers.Contains(entry - 1); }
    // The entries of group.kind.
    int Count(int group, int kind) const {
        int k = 0;
        for (int n = 1; n <= store.Register.Count; ++n)
            k += Entry(n).Group == group && Entry(n).Kind == kind;
        return k;
    }
};

// Each support button by its counter, in 2D and in 3D: X, Y, Z, fiX, fiY,
// fiZ and the counter; a second click replaces the support.
TEST_F(QuickFixture, SupportCycles) {
    const struct {
        int button;
        bool model3D;
        const char* cells[4]; // counters 0..3: six letters Y/N
    } cases[] = {
        {FixedSupport, false, {"YYYYYN", "YYYYYN", "YYYYYN", "YYYYYN"}},
        {FixedSupport, true, {"YYYNNN", "YYYNNN", "YYYNNN", "YYYNNN"}},
        {SlidingSupport, false, {"NYYYYN", "YNYYYN", "NYYYYN", "YNYYYN"}},
        {SlidingSupport, true, {"NYYNNN", "YNYNNN", "NYYNNN", "YNYNNN"}},
        {ClampedSupport, true, {"YYYYYY", "YYYYYY", "YYYYYY", "YYYYYY"}},
        {GuidedSupport, false, {"YNYYYY", "NYYYYY", "YNYYYY", "NYYYYY"}},
        {RotationSupport, true, {"NNYYYY", "NNYYYY", "NNYYYY", "NNYYYY"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "button " << k.button << (k.model3D ? " 3D" : " 2D"));
        store.Register.Count = 0;
        for (int i = 1; i <= store.Header.N; ++i)
            store.Obj(i).Registers = SetofByte{};
        store.Units.Model3D = k.model3D;
        state = {};
        b.Point(0, 0);
        Pick(store.Header.N);
        for (int c = 0; c < 5; ++c) {
            ASSERT_EQ(SupportClick(store, nb, state, k.button), QuickOutcome::SupportsMade);
            ASSERT_EQ(store.Register.Count, 1); // the earlier support went
            QString expected;
            for (char l : QByteArray(k.cells[c % 4]))
                expected += (l == 'Y' ? "Yes," : "No,");
            EXPECT_EQ(Cells(1, 1, 7).join(','), expected + QString::number(c % 4)) << "click " << c;
            EXPECT_EQ(Entry(1).Group * 10 + Entry(1).Kind, 41);
            EXPECT_EQ(Entry(1).Cells[0], QStringLiteral("Sup1"));
            EXPECT_TRUE(Has(state.Object, 1));
        }
    }
}

// Each load button by its counter: value and direction of the one entry.
TEST_F(QuickFixture, LoadCycles) {
    const struct {
        int button;
        bool model3D;
        std::vector<const char*> steps; // "value direction" for successive clicks
    } cases[] = {
        // Three force clicks in 2D: the negated value in "y", then "x", then "y".
        {ForceLoad, false, {"-10,0 y", "10,0 x", "10,0 y", "-10,0 x", "-10,0 y"}},
        {ForceLoad, true, {"10,0 x", "10,0 y", "10,0 z", "-10,0 x", "-10,0 y", "-10,0 z", "10,0 x"}},
        {DistributedLoad,
         false,
         {"-10,0 y", "-10,0 normal-F", "-10,0 tangent-F", "10,0 x", "10,0 y", "10,0 normal-F",
          "10,0 tangent-F", "-10,0 x", "-10,0 y"}},
        {DistributedLoad,
         true,
         {"10,0 x", "10,0 y", "10,0 z", "10,0 normal-F", "10,0 tangent-F", "-10,0 x", "-10,0 y", "-10,0 z",
          "-10,0 normal-F", "-10,0 tangent-F", "10,0 x"}},
        {MomentLoad, false, {"10,0 fiz", "-10,0 fiz", "10,0 fiz"}},
        {MomentLoad,
         true,
         {"10,0 fix", "10,0 fiy", "10,0 fiz", "-10,0 fix", "-10,0 fiy", "-10,0 fiz", "10,0 fix"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "button " << k.button << (k.model3D ? " 3D" : " 2D"));
        store.Register.Count = 0;
        store.Units.Model3D = k.model3D;
        state = {};
        Pick(k.button == DistributedLoad ? b.Line({b.Point(0, 0), b.Point(1, 0)}) : b.Point(0, 0));
        for (size_t c = 0; c < k.steps.size(); ++c) {
            ASSERT_EQ(LoadClick(store, nb, state, k.button, choice), QuickOutcome::LoadsMade);
            ASSERT_EQ(store.Register.Count, 2); // the scheme's name and one load
            EXPECT_EQ(Cells(2, 2, 3).join(' '), QString::fromUtf8(k.steps[c])) << "click " << c;
        }
        EXPECT_EQ(Cells(1, 0, 2), (QStringList{"Schemat 1", "1", "Stałe"}));
        EXPECT_EQ(Entry(2).Cells[1], QStringLiteral("1"));
        EXPECT_TRUE(Has(state.Object, 2));
    }
    // A value that begins with a minus turns to a plus where it is negated.
    store.Register.Count = 0;
    store.Units.Model3D = false;
    state = {};
    choice.Value = QStringLiteral("-2,5");
    LoadClick(store, nb, state, ForceLoad, choice);
    EXPECT_EQ(Cells(2, 2, 3).join(' '), QStringLiteral("+2,5 y"));
}

TEST_F(QuickFixture, LoadRefusals) {
    Pick(b.Point(0, 0));
    choice.Scheme = 0;
    EXPECT_EQ(LoadClick(store, nb, state, ForceLoad, choice), QuickOutcome::Refused);
    choice.Scheme = 1;
    choice.Value = QStringLiteral("abc");
    EXPECT_EQ(LoadClick(store, nb, state, ForceLoad, choice), QuickOutcome::Refused);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("schematu obciążeń")));
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("zapisie liczby")));
    EXPECT_EQ(store.Register.Count, 0);
}

TEST_F(QuickFixture, ASupportAfterALoadStartsItsCycleAgain) {
    Pick(b.Point(0, 0));
    SupportClick(store, nb, state, SlidingSupport);
    SupportClick(store, nb, state, SlidingSupport);
    LoadClick(store, nb, state, ForceLoad, choice);
    SupportClick(store, nb, state, SlidingSupport);
    EXPECT_EQ(Count(4, 1), 1);
    for (int n = 1; n <= store.Register.Count; ++n)
        if (Entry(n).Group == 4) {
            EXPECT_EQ(Entry(n).Cells[7], QStringLiteral("0"));
        }
}

// The window turns only the entry it made, for the object it made it for.
TEST_F(QuickFixture, LaterClicksTurnOnlyWhatTheWindowMade) {
    const int p1 = b.Point(0, 0), p2 = b.Point(1, 0);
    // A new scheme name appended after the force: the next click must not
    // write the force's value into the name entry.
    Pick(p1);
    LoadClick(store, nb, state, ForceLoad, choice);
    choice.SchemeName = QStringLiteral("Schemat 2");
    LoadClick(store, nb, state, ForceLoad, choice);
    EXPECT_EQ(Cells(3, 0, 2), (QStringList{"Schemat 2", "1", "Stałe"}));
    EXPECT_EQ(Cells(2, 2, 3).join(' '), QStringLiteral("10,0 x"));
    EXPECT_EQ(Count(3, 1), 1);

    // Another object picked: its own force, starting the cycle again; the
    // first object's force is not turned nor attached to it.
    Pick(p2);
    LoadClick(store, nb, state, ForceLoad, choice);
    EXPECT_EQ(Count(3, 1), 2);
    EXPECT_EQ(Cells(2, 2, 3).join(' '), QStringLiteral("10,0 x"));
    EXPECT_EQ(Cells(4, 2, 3).join(' '), QStringLiteral("-10,0 y"));
    EXPECT_FALSE(Has(p2, 2));
    EXPECT_TRUE(Has(p2, 4) && !Has(p1, 4));
}

TEST_F(QuickFixture, AFullRegisterChangesNothing) {
    const int p = Pick(b.Point(0, 0));
    SupportClick(store, nb, state, FixedSupport);
    store.Register.Count = RegisterSize;
    const StoreState before = StateOf(store);
    EXPECT_EQ(SupportClick(store, nb, state, FixedSupport), QuickOutcome::Refused);
    EXPECT_EQ(LoadClick(store, nb, state, ForceLoad, choice), QuickOutcome::Refused);
    state.HingeButton = 1;
    EXPECT_EQ(UstawPrzegub(store, nb, state, 1), QuickOutcome::Refused);
    EXPECT_EQ(StateOf(store), before);
    EXPECT_TRUE(Has(p, 1));
    EXPECT_EQ(messages.texts.size(), 3);
}

TEST_F(QuickFixture, DeletingLoadsAndSharedSupports) {
    const int p1 = b.Point(0, 0), p2 = b.Point(1, 0);
    Pick(p1);
    LoadClick(store, nb, state, ForceLoad, choice); // entries 1 (name) and 2, scheme 1
    choice = {2, QStringLiteral("Schemat 2"), QStringLiteral("Wiatr"), QStringLiteral("3,0")};
    LoadClick(store, nb, state, MomentLoad, choice); // entries 3 (name) and 4, scheme 2
    ASSERT_TRUE(DeleteLoads(store, nb, p1, 2));
    EXPECT_EQ(Count(3, 1), 1);
    EXPECT_EQ(Entry(2).Cells[1], QStringLiteral("1")); // scheme 1's force stays
    EXPECT_TRUE(Has(p1, 2));

    // A support on both points, deleted with only the first selected.
    store.Obj(p2).Selected = 1;
    SupportClick(store, nb, state, FixedSupport);
    const int sup = store.Register.Count;
    ASSERT_TRUE(Has(p1, sup) && Has(p2, sup));
    Pick(p1);
    ASSERT_TRUE(DeleteSupports(store, nb, p1));
    EXPECT_EQ(Count(4, 1), 1);
    EXPECT_FALSE(Has(p1, sup));
    EXPECT_TRUE(Has(p2, sup));
    // Deleted outright once no unselected object holds it.
    Pick(p2);
    DeleteSupports(store, nb, p2);
    EXPECT_EQ(Count(4, 1), 0);
    EXPECT_FALSE(DeleteSupports(store, nb, 0));
}

// Hinges at a line's points: one entry per end point, each on the line; at
// the line itself: the entry naming it goes to the surfaces that hold it.
TEST_F(QuickFixture, HingesInPointsAndInLines) {
    const int a = b.Point(0, 0), c = b.Point(1, 0), d = b.Point(1, 1);
    const int line = b.Line({a, c});
    const int other = b.Line({c, d});
    const int surface = b.Surface({a, c, d}, {line, other});
    b.SetList(c, 1, {c}); // a point lists itself
    Pick(line);
    state.HingeButton = 1;
    ASSERT_EQ(UstawPrzegub(store, nb, state, 1), QuickOutcome::HingesMade);
    ASSERT_EQ(store.Register.Count, 2);
    EXPECT_EQ(Cells(1, 1, 9).join(','), QString("%1,No,No,No,No,No,Yes,global,0").arg(a));
    EXPECT_EQ(Entry(2).Cells[1], QString::number(c));
    EXPECT_TRUE(Has(line, 1) && Has(line, 2));
    EXPECT_FALSE(Has(surface, 1));
    EXPECT_EQ(state.Counters[MomentHinge], 1);

    state.HingeButton = 2;
    UstawPrzegub(store, nb, state, 2);
    ASSERT_EQ(store.Register.Count, 3);
    EXPECT_EQ(Entry(3).Cells[1], QString::number(line));
    EXPECT_EQ(Cells(3, 2, 3).join(','), QStringLiteral("No,Yes"));
    EXPECT_TRUE(Has(surface, 3));
    EXPECT_FALSE(Has(line, 3) || Has(other, 3));

    // A point's own hinge goes to the lines holding it; a second click of
    // the same button turns the earlier entry instead of adding one.
    Pick(c);
    state.HingeButton = 2;
    UstawPrzegub(store, nb, state, 1);
    UstawPrzegub(store, nb, state, 1);
    EXPECT_EQ(Count(2, 3), 4);
    const int n = store.Register.Count;
    EXPECT_EQ(Cells(n, 1, 3).join(','), QString("%1,Yes,No").arg(c));
    EXPECT_EQ(Entry(n).Cells[9], QStringLiteral("1"));
    EXPECT_TRUE(Has(line, n) && Has(other, n) && Has(surface, n));
    EXPECT_FALSE(Has(c, n));

    // Deleting a point's hinges deletes every hinge naming it.
    ASSERT_TRUE(DeleteHinges(store, nb, c));
    EXPECT_EQ(Count(2, 3), 2);
}

TEST_F(QuickFixture, DeadLoadOnlyForPermanentSchemes) {
    const int p = b.Point(0, 0), q = b.Point(1, 0);
    Pick(p);
    choice.Category = QStringLiteral("Wiatr");
    DeadLoadResult r = DeadLoadClick(store, nb, true, choice);
    EXPECT_FALSE(r.Down);
    EXPECT_EQ(store.Register.Count, 0);

    choice.Category = QStringLiteral("Stałe");
    r = DeadLoadClick(store, nb, true, choice);
    EXPECT_TRUE(r.Down && r.Changed);
    ASSERT_EQ(store.Register.Count, 1);
    EXPECT_EQ(Cells(1, 0, 3), (QStringList{"G", "1", "-1,0", "y"}));
    EXPECT_TRUE(Has(p, 1) && Has(q, 1));                       // every object, not only the selected
    EXPECT_FALSE(DeadLoadClick(store, nb, true, choice).Down); // one exists: it pops up
    EXPECT_EQ(store.Register.Count, 1);

    r = DeadLoadClick(store, nb, false, choice);
    EXPECT_EQ(store.Register.Count, 0);
    EXPECT_FALSE(Has(p, 1));

    store.Units.GeneralUnits = 1;
    r = DeadLoadClick(store, nb, true, choice);
    EXPECT_FALSE(r.Down || r.Changed);
    EXPECT_EQ(store.Register.Count, 0);
}

} // namespace
