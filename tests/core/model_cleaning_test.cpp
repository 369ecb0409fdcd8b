/*
 * Checks two steps on small models built in memory: merging, which joins objects that coincide,
 * and full cleaning, which drops deleted objects and renumbers the rest from 1. Each test fills a
 * Fixture, runs Merge, FullCleaning or both, then reads the store, the register cells and the
 * recorded messages. Merging marks the losing object as deleted but keeps every number. Only
 * cleaning closes the gaps, so numbers taken while building stay valid up to that call, and later
 * checks use the new ones.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/geometry_vectors.h"
#include "core/model_cleaning.h"
#include "core/neighbours.h"
#include "core/options.h"
#include "core/quiet_services.h"
#include "model_builder.h"

using namespace kelta;
using kelta::test::ModelBuilder;

namespace {

// Keeps the monitor lines in the order they arrive, so a test can look for one message or compare
// the whole output.
struct RecordingAnalysis : QuietAnalysis {
    QStringList lines;
    int monitorShown = 0;
    void MonitorAppend(const QString& line) override { lines << line; }
    void Monitor() override { ++monitorShown; }
};

// Counts the calls that reach the register window and keeps only the last status text, since each
// new text replaces the one before.
struct RecordingEditor : QuietModelWindow {
    int cleared = 0, resets = 0;
    QString status;
    void ClearUnusedRegisterEntries(ModelStore&) override { ++cleared; }
    void ResetRegisterWindow() override { ++resets; }
    void SetStatusText(const QString& text) override { status = text; }
};

// One model with its recorders. The builder holds a reference to s, so s has to be declared before
// b. The recorders are installed in nb, which is then passed to the code under test.
struct Fixture {
    ModelStore s;
    ModelBuilder b{s};
    RecordingAnalysis analysis;
    RecordingEditor editor;
    Neighbours nb = Neighbours::Defaults();
    OptionsSettings options;
    Fixture() {
        nb.Install(analysis);
        nb.Install(editor);
    }
    // Returns the entry's number, counted from 1. An object's Registers set counts from 0, so the
    // tests attach entry n as n - 1. Cells that are not given stay as they were.
    int Entry(int group, int kind, std::initializer_list<std::pair<int, QString>> cells = {}) {
        const int n = ++s.Register.Count;
        RegisterEntry& e = s.Register.Entry(n);
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        for (const auto& [c, text] : cells)
            e.Cells[size_t(c)] = text;
        return n;
    }
    // Takes in the Point of every object, lines and surfaces included, and not just those of
    // points.
    void FitExtent() {
        ResetExtent(s.Header);
        for (int i = 1; i <= s.Header.N; ++i)
            IfMinMaxData(s, s.Obj(i).Point);
    }
    // The extent is fitted again on each call, because tests move points by hand after building.
    // The merge then covers the whole model, objects 1 to N.
    int Merge() {
        FitExtent();
        return PorzadkujData(s, nb, options, 1, s.Header.N);
    }
    // Copies reference list l of an object into a vector. References are counted from 1, as in
    // ModelBuilder::SetList.
    std::vector<int> List(int obj, int l) const {
        std::vector<int> v;
        for (int k = 1; k <= s.Obj(obj).Len(l); ++k)
            v.push_back(s.Obj(obj).Ref(l, k));
        return v;
    }
};

} // namespace

// The points are 1, 2 and 3 and the line is 4. Points 1 and 3 lie 0.0005 apart, within the
// builder's precision of 0.001, so 1 gives way to 3 and the line's ends become 3, 2. Cleaning then
// drops 1, which turns 3, 2 into 2, 1.
TEST(ModelCleaning, CoincidentPointsMergeIntoTheHigherAndCleaningClosesTheGap) {
    Fixture f;
    const int p1 = f.b.Point(0, 0), p2 = f.b.Point(1, 0), p3 = f.b.Point(0.0005f, 0);
    const int line = f.b.Line({p1, p2});
    f.s.Obj(line).Point = {0.5f, 0, 0};
    const int load = f.Entry(3, 3, {{3, "1"}, {5, "2"}, {7, "abc"}});
    EXPECT_EQ(f.Merge(), 1);
    EXPECT_EQ(f.s.Obj(p1).Kind, KindDeleted);
    EXPECT_EQ(f.List(line, 1), (std::vector<int>{p3, p2}));
    EXPECT_EQ(f.s.Register.Entry(load).Cells[3], "3");
    EXPECT_TRUE(f.analysis.lines.contains("Scalono węzeł 1  z  3."));
    EXPECT_TRUE(f.analysis.lines.contains("Zakończenie scalania modelu. OK. "));
    EXPECT_EQ(f.analysis.monitorShown, 1);
    // The register is left whole: no entry goes because of a merge.
    EXPECT_EQ(f.editor.cleared, 0);

    EXPECT_EQ(FullCleaning(f.s, f.nb), 1);
    EXPECT_EQ(f.s.Header.N, 3);
    // p2 -> 1, p3 -> 2, line -> 3
    EXPECT_EQ(f.List(3, 1), (std::vector<int>{2, 1}));
    // A line's second list names the line itself, so it has to be renumbered with it, here from 4
    // to 3.
    EXPECT_EQ(f.List(3, 2), (std::vector<int>{3}));
    EXPECT_EQ(f.s.Register.Entry(load).Cells[3], "2");
    EXPECT_EQ(f.s.Register.Entry(load).Cells[5], "1");
    EXPECT_EQ(f.s.Register.Entry(load).Cells[7], "abc");
    EXPECT_TRUE(f.analysis.lines.contains("Wyrzucono 1 obiekt."));
}

// The five points at y = 5 only raise the numbers, so that the ends are 6 and 7 and the line is 8.
// Once 6 becomes 7, both ends name the same point and the line has no length left.
TEST(ModelCleaning, LineWhoseEndsCoincideIsDeletedAndNamedTwice) {
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.b.Point(float(i), 5);
    const int a = f.b.Point(0, 0), b = f.b.Point(0.0002f, 0); // 6, 7 -> 6 merges into 7
    ASSERT_EQ(f.b.Line({a, b}), 8);
    // Selects the English messages; the other tests here expect the Polish ones.
    f.s.Language = 1;
    f.Merge();
    EXPECT_EQ(f.s.Obj(8).Kind, KindDeleted);
    EXPECT_TRUE(f.analysis.lines.contains("Merged line 8  with  8."));
}

// Points are 1..4, l1..l4 5..8, dup 9, s1 10, s2 11 and the solid 12. The surfaces differ only in
// their first side, 9 against 5, so they match only after the line merge has put 9 in place of 5.
// Cleaning removes 5 and 10, so 9 becomes 8, 11 becomes 9 and 12 becomes 10.
TEST(ModelCleaning, DuplicateLinesSurfacesAndSolidsMergeAndReferencesFollow) {
    Fixture f;
    const int p[4] = {f.b.Point(0, 0), f.b.Point(2, 0), f.b.Point(2, 2), f.b.Point(0, 2)};
    const int l1 = f.b.Line({p[0], p[1]}), l2 = f.b.Line({p[1], p[2]}), l3 = f.b.Line({p[2], p[3]}),
              l4 = f.b.Line({p[3], p[0]});
    // The ends are given in reverse order, so the match must not depend on a line's direction.
    const int dup = f.b.Line({p[1], p[0]}); // l1 drawn again the other way
    const int s1 = f.b.Surface({p[0], p[1], p[2], p[3]}, {dup, l2, l3, l4});
    const int s2 = f.b.Surface({p[0], p[1], p[2], p[3]}, {l1, l2, l3, l4});
    const int solid = f.b.Solid({p[0], p[1], p[2], p[3]}, {l1, l2}, {s1});
    f.s.Obj(l1).Point = f.s.Obj(dup).Point = {1, 0, 0};
    f.s.Obj(s1).Point = f.s.Obj(s2).Point = {1, 1, 0};
    f.s.Obj(solid).Point = {1, 1, 0};
    f.s.Obj(dup).Groups = SetofByte{0, 4};
    f.Merge();
    EXPECT_EQ(f.s.Obj(l1).Kind, KindDeleted); // the lower number goes
    EXPECT_TRUE(f.s.Obj(dup).Groups.Contains(4));
    EXPECT_EQ(f.List(s2, 2), (std::vector<int>{dup, l2, l3, l4}));
    EXPECT_EQ(f.s.Obj(s1).Kind, KindDeleted); // the same surface once its line is shared
    EXPECT_EQ(f.List(solid, 3), (std::vector<int>{s2}));

    const int removed = FullCleaning(f.s, f.nb);
    EXPECT_EQ(removed, 2);
    // 1..4 points, l2..l4 -> 5..7, dup -> 8, s2 -> 9, solid -> 10
    EXPECT_EQ(f.s.Header.N, 10);
    EXPECT_EQ(f.List(9, 2), (std::vector<int>{8, 5, 6, 7}));
    EXPECT_EQ(f.List(9, 3), (std::vector<int>{9}));
    EXPECT_EQ(f.List(10, 3), (std::vector<int>{9}));
    EXPECT_EQ(f.List(10, 2), (std::vector<int>{8, 5})); // l1 became its duplicate
    EXPECT_EQ(f.List(10, 4), (std::vector<int>{10}));
}

// With the default options the surviving point takes over the material entry and the element type,
// but not the load or support entries. The second model switches parameters off and loads on, and
// expects the reverse for materials and loads.
TEST(ModelCleaning, RegisterEntriesFollowTheMergeOptions) {
    Fixture f;
    const int material = f.Entry(1, 1), load = f.Entry(3, 1, {{4, "1"}}), support = f.Entry(4, 1);
    const int a = f.b.Point(0, 0), b = f.b.Point(0, 0.0001f);
    for (int n : {material, load, support})
        f.s.Obj(a).Registers.Include(n - 1);
    f.s.Obj(a).ElementType = 7;
    f.Merge();
    EXPECT_TRUE(f.s.Obj(b).Registers.Contains(material - 1));
    EXPECT_FALSE(f.s.Obj(b).Registers.Contains(load - 1));
    EXPECT_FALSE(f.s.Obj(b).Registers.Contains(support - 1));
    EXPECT_EQ(f.s.Obj(b).ElementType, 7);
    // The load's cell follows the merged point even though its entry was not attached to the
    // survivor: the options govern attachment, not the object numbers inside cells.
    EXPECT_EQ(f.s.Register.Entry(load).Cells[4], "2");

    Fixture g;
    g.options = {};
    g.options.AppendParameters = false;
    g.options.AppendLoads = true;
    const int m2 = g.Entry(1, 1), l2 = g.Entry(3, 1);
    const int c = g.b.Point(0, 0), d = g.b.Point(0, 0.0001f);
    g.s.Obj(c).Registers = SetofByte{m2 - 1, l2 - 1};
    g.s.Obj(c).ElementType = 7;
    g.Merge();
    EXPECT_FALSE(g.s.Obj(d).Registers.Contains(m2 - 1));
    EXPECT_TRUE(g.s.Obj(d).Registers.Contains(l2 - 1));
    EXPECT_EQ(g.s.Obj(d).ElementType, 0);
}

// Moving point 5 onto point 12 makes 5 the one that goes, so the cell reads 12 after the merge.
// Cleaning drops 5 and shifts 12 to 11. Point 1 lies below the gap and keeps its number.
TEST(ModelCleaning, LoadNamingAMergedPointFollowsItThroughPacking) {
    Fixture f;
    for (int i = 1; i <= 12; ++i)
        f.b.Point(float(i), 0);
    f.s.Obj(5).Point = f.s.Obj(12).Point;
    const int load = f.Entry(3, 3, {{3, "5"}, {5, "1"}});
    f.Merge();
    EXPECT_EQ(f.s.Register.Entry(load).Cells[3], "12");
    FullCleaning(f.s, f.nb);
    EXPECT_EQ(f.s.Register.Entry(load).Cells[3], "11");
    EXPECT_EQ(f.s.Register.Entry(load).Cells[5], "1");
}

// Replaces object number 4 by 9 directly in the register, with no objects in the store. Whether a
// cell names an object depends on the entry's group and kind as well as the column: cell 4 holding
// "4" is left alone in both the 2/2 and the 1/1 entry.
TEST(ModelCleaning, RegisterCellsNamingObjects) {
    Fixture f;
    const int n1 = f.Entry(3, 5, {{3, "4"}, {5, "x"}, {6, "4"}});
    const int n2 = f.Entry(2, 3, {{1, "GROUP4"}});
    const int n3 = f.Entry(2, 2, {{3, "4"}, {4, "4"}});
    const int n4 = f.Entry(1, 1, {{4, "4"}});
    SprawdzTabMaterialow(f.s, 4, 9);
    EXPECT_EQ(f.s.Register.Entry(n1).Cells[3], "9");
    EXPECT_EQ(f.s.Register.Entry(n1).Cells[5], "x"); // not an integer: left, and the rest still done
    EXPECT_EQ(f.s.Register.Entry(n1).Cells[6], "9");
    // A digit inside a longer text is not a reference.
    EXPECT_EQ(f.s.Register.Entry(n2).Cells[1], "GROUP4");
    EXPECT_EQ(f.s.Register.Entry(n3).Cells[3], "9");
    EXPECT_EQ(f.s.Register.Entry(n3).Cells[4], "4"); // not an object cell of its kind
    EXPECT_EQ(f.s.Register.Entry(n4).Cells[4], "4");
}

TEST(ModelCleaning, CleaningWithNothingToRemoveChangesNoNumber) {
    Fixture f;
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
    f.b.Line({a, b});
    const int load = f.Entry(3, 1, {{4, "2"}});
    EXPECT_EQ(FullCleaning(f.s, f.nb), 0);
    EXPECT_EQ(f.s.Header.N, 3);
    EXPECT_EQ(f.List(3, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.s.Register.Entry(load).Cells[4], "2");
    // Compares the whole output, so an extra, missing or reordered line fails too.
    EXPECT_EQ(f.analysis.lines,
              (QStringList{"Czyszczenie pliku danych... ", "Zakończenie czyszczenia pliku. OK. ",
                           "Wyrzucono 0 obiektów.", "=>"}));
    EXPECT_EQ(f.editor.status, " OK.");
    // The register window is reset only when something was removed; the test below, which removes
    // ten objects, expects one reset.
    EXPECT_EQ(f.editor.resets, 0);
}

// A reference list is positional (an arc's start, end and centre; side i of
// a surface at corner i; a solid's faces): an object that loses a reference
// goes with it, and what was built on it follows, instead of being reshaped
// (an arc losing its end once became a chord from its start to its centre).
TEST(ModelCleaning, ObjectsBuiltOnRemovedObjectsGoWithThem) {
    Fixture f;
    const int a = f.b.Point(0, 0), gone = f.b.Point(1, 0), c = f.b.Point(2, 0), loose = f.b.Point(3, 0);
    const int l1 = f.b.Line({a, gone}), l2 = f.b.Line({gone, c});
    f.b.Multiline({l1, l2});
    // An arc from a to its end e around the centre m; e is removed.
    const int e = f.b.Point(0, 2), m = f.b.Point(0, 1);
    f.b.Line({a, e, m});
    // A square surface whose side s4 loses its group, and a solid on it.
    const int q[4] = {f.b.Point(0, 5), f.b.Point(1, 5), f.b.Point(1, 6), f.b.Point(0, 6)};
    const int s1 = f.b.Line({q[0], q[1]}), s2 = f.b.Line({q[1], q[2]}), s3 = f.b.Line({q[2], q[3]}),
              s4 = f.b.Line({q[3], q[0]});
    const int face = f.b.Surface({q[0], q[1], q[2], q[3]}, {s1, s2, s3, s4});
    // The solid does not list s4 among its lines. It goes only because its face goes, so removal
    // has to pass on through more than one level: s4, then face, then solid.
    f.b.Solid({q[0], q[1], q[2], q[3]}, {s1, s2, s3}, {face});
    // A second surface and a solid that keeps every reference.
    const int other = f.b.Surface({q[0], q[1], q[2]}, {s1, s2});
    const int solid = f.b.Solid({q[0], q[1], q[2]}, {s1, s2}, {other});

    f.s.Obj(gone).Kind = KindDeleted;
    // An object left in no group is removed just like one marked KindDeleted.
    f.s.Obj(loose).Groups.Clear();
    f.s.Obj(e).Kind = KindDeleted;
    f.s.Obj(s4).Groups.Clear();
    const int load = f.Entry(3, 1, {{4, QString::number(gone)}});
    const int load2 = f.Entry(3, 1, {{4, QString::number(c)}});
    const int load3 = f.Entry(3, 1, {{4, QString::number(solid)}});

    // gone, loose, l1, l2, the multiline, e, the arc, s4, face, its solid.
    EXPECT_EQ(FullCleaning(f.s, f.nb), 10);
    // a 1, c 2, m 3, q 4..7, s1..s3 8..10, other 11, solid 12
    ASSERT_EQ(f.s.Header.N, 12);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(f.s.Obj(i).Kind, KindPoint) << i;
    for (int i = 8; i <= 10; ++i)
        EXPECT_EQ(f.List(i, 1).size(), 2u) << i; // no arc became a chord
    EXPECT_EQ(f.List(8, 1), (std::vector<int>{4, 5}));
    EXPECT_EQ(f.List(11, 1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(f.List(11, 2), (std::vector<int>{8, 9}));
    EXPECT_EQ(f.List(11, 3), (std::vector<int>{11}));
    EXPECT_EQ(f.List(12, 3), (std::vector<int>{11}));
    EXPECT_EQ(f.List(12, 4), (std::vector<int>{12}));
    // A cell naming a removed object becomes 0, which is no object's number. The others are
    // renumbered: c from 3 to 2, and the solid from 22 to 12.
    EXPECT_EQ(f.s.Register.Entry(load).Cells[4], "0");
    EXPECT_EQ(f.s.Register.Entry(load2).Cells[4], "2");
    EXPECT_EQ(f.s.Register.Entry(load3).Cells[4], "12");
    EXPECT_EQ(f.editor.resets, 1);
    EXPECT_TRUE(f.analysis.lines.contains("Wyrzucono 10 obiektów."));
}

// Entries are mat 1, thick 2 and sect 3. The line's section 9 is past the last entry, so it takes
// 3, the first attached entry of group 2; mat is skipped as group 1. The surface has both 2 and 3
// attached and takes 2.
TEST(ModelCleaning, SectionRepairTakesTheFirstAttachedThicknessOrSection) {
    Fixture f;
    const int mat = f.Entry(1, 2), thick = f.Entry(2, 1), sect = f.Entry(2, 2);
    const int a = f.b.Point(0, 0), b = f.b.Point(1, 0);
    const int line = f.b.Line({a, b});
    f.s.Obj(line).Registers = SetofByte{mat - 1, sect - 1};
    f.s.Obj(line).Section = 9; // beyond the register
    const int surf = f.b.Surface({a, b}, {line});
    f.s.Obj(surf).Registers = SetofByte{mat - 1, thick - 1, sect - 1};
    const int kept = f.b.Line({b, a});
    // This number is within the register, so it stays, although the entry attached to the line is
    // a different one.
    f.s.Obj(kept).Section = uint8_t(thick);
    f.s.Obj(kept).Registers = SetofByte{sect - 1};
    FullCleaning(f.s, f.nb);
    EXPECT_EQ(f.s.Obj(line).Section, sect);
    EXPECT_EQ(f.s.Obj(surf).Section, thick);
    EXPECT_EQ(f.s.Obj(kept).Section, thick);
}

// Capacity moves in steps of 50000: 50001 objects need 100000, and removing one brings it back to
// 50000. The next object added no longer fits and takes a whole step again.
TEST(ModelCleaning, PackingShrinksTheCapacityByWholeSteps) {
    Fixture f;
    for (int i = 0; i < 50001; ++i)
        f.s.AddObject(KindPoint);
    // AddObject is called here without the builder, which would have set the group. Points in no
    // group would all be removed by the cleaning.
    for (int i = 1; i <= 50001; ++i)
        f.s.Obj(i).Groups = SetofByte{0};
    EXPECT_EQ(f.s.Header.ObjectCapacity, 100000);
    f.s.Obj(17).Kind = KindDeleted;
    EXPECT_EQ(FullCleaning(f.s, f.nb), 1);
    EXPECT_EQ(f.s.Header.N, 50000);
    EXPECT_EQ(f.s.Header.ObjectCapacity, 50000);
    EXPECT_FALSE(f.s.HasObjectRecord(50001));
    EXPECT_EQ(f.s.AddObject(KindPoint), 50001);
    EXPECT_EQ(f.s.Header.ObjectCapacity, 100000);
}
