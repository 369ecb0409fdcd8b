// Register operations on a small model: names, repeated entries, purging,
// deleting with every reference renumbered, new entries, time-function files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/quiet_services.h"
#include "register/register_ops.h"

using namespace kelta;

namespace {

// Counts what the register operations ask of the editor. Adding the bool to SaveDowns counts only
// the calls that press the save button down, not those that release it.
class CountingEditor : public QuietModelWindow {
  public:
    int Refreshes = 0;
    int SaveDowns = 0;
    void RefreshRegisterWindow() override { ++Refreshes; }
    void SetSaveButtonDown(bool down) override { SaveDowns += down; }
};

struct RegisterFixture : ::testing::Test {
    ModelStore store;
    CountingEditor editor;
    Neighbours nb = Neighbours::Defaults();

    void SetUp() override { nb.Install(editor); }

    // Appends a record and returns its number counted from 1. The values fill the cells from 1
    // upwards, since cell 0 is the name; at most ten fit, because the last cell is 10. Neither
    // that limit nor the register's capacity is checked here.
    int Add(int group, int kind, const QString& name, std::initializer_list<QString> cells = {}) {
        PropertyRegister& r = store.Register;
        ++r.Count;
        RegisterEntry& e = r.Entry(r.Count);
        e.ClearEntry();
        e.Group = uint8_t(group);
        e.Kind = uint8_t(kind);
        e.Cells[0] = name;
        int c = 1;
        for (const QString& v : cells)
            e.Cells[c++] = v;
        return r.Count;
    }
    // An object carrying the given entry numbers.
    int Object(std::initializer_list<int> entries, uint8_t section = 0, uint8_t material = 0) {
        // Entry numbers are given from 1 but stored in the set from 0, while Section and Material
        // keep the number from 1, with 0 for none. So entry 3 is member 2 of the set and Material
        // 3. ElementType starts at 5 so that a reset to 0 can be seen.
        const int o = store.AddObject(KindLine);
        for (int n : entries)
            store.Obj(o).Registers.Include(n - 1);
        store.Obj(o).Section = section;
        store.Obj(o).Material = material;
        store.Obj(o).ElementType = 5;
        return o;
    }
    // The five valid groups. A record with any other group number is damaged, and the purge treats
    // it apart from these.
    SetofByte AllGroups() const { return SetofByte{1, 2, 3, 4, 5}; }
    QStringList Names() const {
        QStringList n;
        for (int i = 1; i <= store.Register.Count; ++i)
            n << store.Register.Entry(i).Cells[0];
        return n;
    }
};

} // namespace

TEST(RegisterSets, RemoveAndShiftDownMatchesStepByStep) {
    // The values cover both ends of the set, a byte border at 7 and 8, and members as well as
    // non-members. With n = 7, member 6 stays, 9 becomes 8 and 255 becomes 254; with n = 255 that
    // member goes and nothing moves.
    for (int n : {0, 5, 7, 8, 100, 254, 255}) {
        SetofByte s;
        for (int b = 0; b < 256; b += 3)
            s.Include(b);
        s.Include(255);
        SetofByte expected;
        for (int b = 0; b < 256; ++b) {
            if (!s.Contains(b) || b == n) continue;
            expected.Include(b < n ? b : b - 1);
        }
        RemoveAndShiftDown(s, n);
        EXPECT_EQ(s, expected) << n;
    }
}

TEST_F(RegisterFixture, NamesAndLookups) {
    Add(1, 1, "Iso1", {"210"});
    Add(1, 1, "Iso3", {"30"});
    Add(2, 2, "AJ1", {"0,1"});
    // The lowest free number is taken, not the one after the highest: Iso1 and Iso3 exist, so the
    // gap at 2 is filled.
    EXPECT_EQ(NumMaterStr(store.Register, "Iso"), QString("Iso2"));
    EXPECT_EQ(NumMaterStr(store.Register, "P"), QString("P1"));
    // An entry is found only when both its name and its first value match. The result counts from
    // 1, which leaves 0 for not found.
    EXPECT_EQ(NumMater(store.Register, "Iso3", "30"), 2);
    EXPECT_EQ(NumMater(store.Register, "Iso3", "31"), 0);

    EXPECT_EQ(IsNameofMaterial(store.Register, "X", 0), QString("X"));
    Add(2, 1, "Iso1");
    Add(2, 1, "Iso1-1");
    // A single suffix, even when the suffixed name is taken too.
    EXPECT_EQ(IsNameofMaterial(store.Register, "Iso1", 3), QString("Iso1-1"));
    // The last argument is the position, counted from 0, of the entry being named. Position 2 is
    // AJ1 itself, and its own name does not count as taken, so no suffix is added.
    EXPECT_EQ(IsNameofMaterial(store.Register, "AJ1", 2), QString("AJ1"));
}

TEST_F(RegisterFixture, RepeatedMaterial) {
    Add(1, 1, "Iso1", {"210", "0,3"});
    Add(2, 1, "t1", {"210", "0,3"});
    Add(1, 2, "Orto1", {"210", "0,3"});
    Add(1, 1, "Iso2", {"210", "0,3"});
    // The entry is given by its position from 0, the result is a number from 1. Position 3 is
    // Iso2, whose cells equal those of entry 1; the differing names do not matter.
    EXPECT_EQ(RepeatedMaterial(store.Register, SetofByte{1}, 3), 1);
    // The set says which groups are searched, whatever group the entry itself is in: Iso1 of group
    // 1 finds t1 in group 2.
    EXPECT_EQ(RepeatedMaterial(store.Register, SetofByte{2}, 0), 2);
    EXPECT_EQ(RepeatedMaterial(store.Register, SetofByte{4}, 0), 0);
    // A difference in one late cell is enough to make the entry unique again.
    store.Register.Entry(4).Cells[9] = "x";
    EXPECT_EQ(RepeatedMaterial(store.Register, SetofByte{1}, 3), 0);
}

TEST_F(RegisterFixture, DeleteMiddleMaterialRenumbersObjectsAndMesh) {
    for (int i = 1; i <= 5; ++i)
        Add(1, 1, QString("Iso%1").arg(i));
    store.Register.GroupName(1) = "G1";
    const int a = Object({3}, 0, 3);
    const int b = Object({5}, 0, 5);
    const int c = Object({1, 2}, 0, 1);
    store.NewMesh(1, true);
    store.NewMesh(2, false);
    store.Counters.NN = 1;
    store.Counters.NE = 2;
    // Mesh sets count from 0 like those of the objects. Deleting position 2 drops that member and
    // moves 4 to 3, so {2, 4} ends as {3}, and {0, 4} as {0, 3}.
    store.Mesh(1).NodeRegisters = SetofByte{2, 4};
    store.Mesh(2).ElementRegisters = SetofByte{0, 4};
    store.Mesh(2).Material = 5; // follows only when the mesh is regenerated

    ASSERT_TRUE(UsunMaterial(store, editor, 2));
    EXPECT_EQ(Names(), (QStringList{"Iso1", "Iso2", "Iso4", "Iso5"}));
    // The records after the deleted one move up, and the place left at the end is cleared so that
    // no second copy of Iso5 remains there.
    EXPECT_EQ(store.Register.Entry(5).Group, 0);
    EXPECT_TRUE(store.Register.Entry(5).Cells[0].isEmpty());
    // An object that loses its material also loses its element type. Object b only had its
    // material renumbered from 5 to 4 and keeps its type.
    EXPECT_EQ(store.Obj(a).ElementType, 0);
    EXPECT_EQ(store.Obj(a).Material, 0);
    EXPECT_TRUE(store.Obj(a).Registers.Empty());
    EXPECT_EQ(store.Obj(b).Registers, SetofByte{3});
    EXPECT_EQ(store.Obj(b).Material, 4);
    EXPECT_EQ(store.Obj(b).ElementType, 5);
    EXPECT_EQ(store.Obj(c).Registers, (SetofByte{0, 1}));
    EXPECT_EQ(store.Obj(c).Material, 1);
    EXPECT_EQ(store.Mesh(1).NodeRegisters, SetofByte{3});
    EXPECT_EQ(store.Mesh(2).ElementRegisters, (SetofByte{0, 3}));
    EXPECT_EQ(store.Mesh(2).Material, 5);
    // Group names belong to the record positions.
    EXPECT_EQ(store.Register.GroupName(0), QString("ALL"));
    EXPECT_EQ(store.Register.GroupName(1), QString("G1"));
    EXPECT_EQ(editor.Refreshes, 1);

    ASSERT_TRUE(UsunMaterial(store, editor, 0));
    EXPECT_EQ(store.Register.GroupName(0), QString("ALL"));
    EXPECT_EQ(store.Obj(c).Registers, SetofByte{0});
    // Positions run from 0, so with three entries left the last valid one is 2.
    EXPECT_FALSE(UsunMaterial(store, editor, 3)); // beyond the count: nothing changes
    EXPECT_EQ(store.Register.Count, 3);
}

TEST_F(RegisterFixture, DeleteKeepsAnObjectsMaterialWhenAnotherGroupOneEntryMoves) {
    // A surface with a material (1.1) and orthotropy axes (1.2) after it: the
    // material number keeps naming the material, not the moved orthotropy.
    Add(2, 1, "t1");
    Add(1, 1, "Iso1");
    Add(1, 2, "Orto1");
    const int s = Object({1, 2, 3}, 1, 2);
    ASSERT_TRUE(UsunMaterial(store, editor, 0)); // the thickness goes
    // The deleted thickness was the object's section, and losing it clears the material number as
    // well, although Iso1 is still in the set. The set itself only shifts, from {0, 1, 2} to {0,
    // 1}.
    EXPECT_EQ(store.Obj(s).Section, 0);
    EXPECT_EQ(store.Obj(s).Material, 0);
    EXPECT_EQ(store.Obj(s).Registers, (SetofByte{0, 1}));

    const int t = Object({1, 2}, 0, 1);
    Add(2, 2, "AJ1");
    const int u = Object({3}, 3, 1);
    ASSERT_TRUE(UsunMaterial(store, editor, 1)); // orthotropy goes
    // Object t loses the orthotropy from its set, but that entry was neither its section nor its
    // material, so Material stays 1. For object u the section entry moves up, so 3 becomes 2 and
    // member 2 becomes 1.
    EXPECT_EQ(store.Obj(t).Material, 1);
    EXPECT_EQ(store.Obj(t).Registers, SetofByte{0});
    EXPECT_EQ(store.Obj(u).Section, 2);
    EXPECT_EQ(store.Obj(u).Registers, SetofByte{1});
}

TEST_F(RegisterFixture, PurgeFindsAndErasesUnusedEntries) {
    Add(1, 1, "Iso1");                                               // used by an object
    Add(1, 1, "Iso2");                                               // unused
    Add(2, 2, "AJ1", {"0,1"});                                       // unused
    Add(3, 9, "Dead", {"1", "Inne"});                                // scheme name: used while objects exist
    Add(1, 1, "Iso3");                                               // named by Iso4's continuation
    Add(1, 1, "Iso4", {"", "", "", "", "", "", "", "", "", "Iso3"}); // unused
    Object({1}, 0, 1);

    // Without erasing, the result only tells that unused entries exist; the register stays whole
    // and no snapshot is asked for.
    EXPECT_TRUE(NotUsedMaterials(store, nb, AllGroups(), false));
    EXPECT_EQ(store.Register.Count, 6);
    EXPECT_EQ(editor.SaveDowns, 0);

    EXPECT_TRUE(NotUsedMaterials(store, nb, AllGroups(), true));
    EXPECT_EQ(Names(), (QStringList{"Iso1", "Dead", "Iso3"}));
    EXPECT_EQ(editor.SaveDowns, 1); // one snapshot after the pass
    // Iso3 lost its only reference in that pass; the next pass takes it.
    EXPECT_TRUE(NotUsedMaterials(store, nb, AllGroups(), true));
    EXPECT_EQ(Names(), (QStringList{"Iso1", "Dead"}));
    // Once nothing unused is left the result is false and no further snapshot is made, so
    // SaveDowns stays at 2.
    EXPECT_FALSE(NotUsedMaterials(store, nb, AllGroups(), true));
    EXPECT_EQ(editor.SaveDowns, 2);
}

TEST_F(RegisterFixture, PurgeLimitsToGroupsAndAlwaysDropsDamagedRecords) {
    Add(1, 1, "Iso1");
    Add(4, 1, "S1");
    Add(0, 0, "broken");
    Add(4, 1, "S2");
    Object({1, 2, 4});
    // The damaged record is deleted even though erasing is off, and it does not count as an unused
    // entry, hence false. S2 moves from entry 4 to 3, and the object's member 3 becomes 2 with it.
    EXPECT_FALSE(NotUsedMaterials(store, nb, AllGroups(), false));
    EXPECT_EQ(Names(), (QStringList{"Iso1", "S1", "S2"}));
    EXPECT_EQ(store.Obj(1).Registers, (SetofByte{0, 1, 2}));

    Add(2, 1, "t1");
    Add(4, 1, "S3");
    // Both new entries are unused, but only t1 belongs to a requested group, so S3 stays.
    EXPECT_TRUE(NotUsedMaterials(store, nb, SetofByte{1, 2}, true));
    EXPECT_EQ(Names(), (QStringList{"Iso1", "S1", "S2", "S3"}));
}

TEST_F(RegisterFixture, UnnamedMaterialIsReportedButKept) {
    Add(1, 1, ""); // its empty name equals its own empty continuation cell
    // True means that an unused entry was found, not that one was deleted. A caller that repeated
    // the purge until it returned false would never finish on this register.
    EXPECT_TRUE(NotUsedMaterials(store, nb, AllGroups(), true));
    EXPECT_EQ(store.Register.Count, 1);
}

TEST_F(RegisterFixture, SchemeNamesWithoutObjects) {
    Add(3, 9, "Wind", {"1", "Wiatr"});
    Add(3, 9, "", {"2", "Inne"});
    Add(1, 1, "Iso1", {"", "", "", "", "", "", ""}); // has empty value cells
    // No objects: a named scheme entry is unused; the unnamed one is "used"
    // because other entries have empty cells.
    EXPECT_TRUE(NotUsedMaterials(store, nb, SetofByte{3}, true));
    // Iso1 is not used by any object either; it stays because only group 3 was asked for.
    EXPECT_EQ(Names(), (QStringList{"", "Iso1"}));
}

TEST_F(RegisterFixture, NewEntriesGetUniqueDefaultNames) {
    NewEntryContext ctx;
    ctx.Scheme = 2;
    Add(2, 2, "AJ1");
    Add(2, 2, "AJ2");
    NewEntry e = BeginNewEntry(store.Register, 2, 2, ctx);
    EXPECT_EQ(e.Status, NewEntryStatus::Ok);
    EXPECT_EQ(e.Number, 3);
    // The new entry occupies its place in the register from the start, before its cells are
    // accepted. Cancelling has to give the place back, otherwise an empty record stays behind.
    EXPECT_EQ(store.Register.Count, 3);
    EXPECT_EQ(e.Cells[0], QString("AJ3"));
    EXPECT_EQ(e.Cells[9], QString("DEF"));
    CancelNewEntry(store.Register, e.Number);
    EXPECT_EQ(store.Register.Count, 2);

    // Kinds 2.5 and 4.5 share "Comp": the second takes the next free number.
    Add(2, 5, "Comp1");
    EXPECT_EQ(BeginNewEntry(store.Register, 4, 5, ctx).Cells[0], QString("Comp2"));
    EXPECT_TRUE(BeginNewEntry(store.Register, 3, 9, ctx).Cells[0].isEmpty());
    EXPECT_TRUE(BeginNewEntry(store.Register, 3, 7, ctx).Cells[0].isEmpty());

    while (store.Register.Count < RegisterSize)
        Add(3, 7, "");
    // A copy is needed here, since a reference would follow any change to the last record and the
    // comparison below could not fail.
    const RegisterEntry before = store.Register.Entry(RegisterSize);
    NewEntry full = BeginNewEntry(store.Register, 1, 1, ctx);
    EXPECT_EQ(full.Status, NewEntryStatus::RegisterFull);
    EXPECT_EQ(store.Register.Count, RegisterSize);
    EXPECT_EQ(store.Register.Entry(RegisterSize).Kind, before.Kind);
    EXPECT_TRUE(RegisterFullMessage(1).contains("256"));
}

TEST(RegisterCells, CellsKeepEightyCharacters) {
    RegisterEntry e;
    StoreCell(e, 7, QString(100, 'a'));
    EXPECT_EQ(e.Cells[7].size(), 80);
    // The cells run from 0 to 10, so 11 is the first index outside; the write must be dropped
    // rather than land past the array.
    StoreCell(e, 11, "ignored");
    StoreCell(e, 0, "Iso1");
    EXPECT_EQ(e.Cells[0], QString("Iso1"));
}

TEST(TimeFunctionFile, CountsPairsAndRefusesBadLines) {
    QTemporaryDir dir;
    // Returns the path of the written file. The QFile is destroyed on leaving the lambda, which
    // closes it, so the whole text is on disk before the reader opens it.
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    // Text after the two numbers is skipped, a tab separates as well as a space, and the blank
    // last line is not counted, which leaves three pairs.
    EXPECT_EQ(ReadTimeFunctionFile(write("a.txt", "0.0 0.0\n0.1 1.5 comment\n0.2\t-2.5E-1\n\n")), 3);
    // An empty file is readable and has 0 pairs. That differs from no value, which stands for a
    // file that is refused or cannot be read.
    EXPECT_EQ(ReadTimeFunctionFile(write("b.txt", "")), 0);
    // One bad line refuses the whole file: the good first line does not give a count of 1. Numbers
    // need a decimal point here, although register cells use a comma.
    EXPECT_EQ(ReadTimeFunctionFile(write("c.txt", "0.0 0.0\n0,1 1,5\n")), std::nullopt);
    EXPECT_EQ(ReadTimeFunctionFile(write("d.txt", "0.0\n")), std::nullopt);
    EXPECT_EQ(ReadTimeFunctionFile(dir.filePath("missing.txt")), std::nullopt);
    // Every line end counts, and what follows the two numbers may be long.
    EXPECT_EQ(ReadTimeFunctionFile(write("cr.txt", "0 0\r0.1 1\r0.2 2\r")), 3);
    EXPECT_EQ(ReadTimeFunctionFile(write("crlf.txt", "0 0\r\n0.1 1\r\n\r\n0.2 2")), 3);
    // About a million characters, so a reader with a fixed line buffer would split the line and
    // take its rest for a new one.
    const QByteArray tail(1 << 20, 'x');
    EXPECT_EQ(ReadTimeFunctionFile(write("long.txt", ("0 0 " + tail + "\n1 1\n").constData())), 2);
    // A line that is one long word is no pair.
    EXPECT_EQ(ReadTimeFunctionFile(write("word.txt", tail.constData())), std::nullopt);
}

TEST(TimeFunctionFile, OnlyARegularFileIsRead) {
    QTemporaryDir dir;
    platform::FileFault fault = platform::FileFault::None;
    EXPECT_EQ(ReadTimeFunctionFile(dir.path(), &fault), std::nullopt);
    EXPECT_EQ(fault, platform::FileFault::NotRegularFile);
    const QString fifo = dir.filePath("pipe.txt");
    // Opening a pipe for reading normally blocks until something opens it for writing, so the
    // file's kind has to be found out without waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ReadTimeFunctionFile(fifo, &fault), std::nullopt); // never waits for a writer
    EXPECT_EQ(fault, platform::FileFault::NotRegularFile);
    const QString zero = dir.filePath("zero.txt");
    // The link is judged by what it points to. The device never reports an end of file, so reading
    // it to the end would not return.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    EXPECT_EQ(ReadTimeFunctionFile(zero, &fault), std::nullopt);
    EXPECT_EQ(fault, platform::FileFault::NotRegularFile);
}

// The purge as the register window's design gives it: every entry judged
// against the objects and the other entries, each unused one deleted at once
// with UsunMaterial and its position visited again. The single pass must
// leave the same register, objects and mesh.
namespace {

// The position i counts from 0, as in the object sets. An entry is used when an object holds it,
// when its kind is 9 to 13 and the model has objects, or when another entry names it in a value
// cell. The kind rule does not look at the group, and an empty name matches any empty cell of
// another entry.
bool UsedStepByStep(const ModelStore& store, int i) {
    const PropertyRegister& reg = store.Register;
    for (int o = 1; o <= store.Header.N; ++o)
        if (store.Obj(o).Registers.Contains(i)) return true;
    const RegisterEntry& e = reg.Entry(i + 1);
    if (store.Header.N >= 1 && e.Kind >= 9 && e.Kind <= 13) return true;
    for (int j = 0; j < reg.Count; ++j) {
        if (j == i) continue;
        for (int c = 1; c < RegisterCells; ++c)
            if (reg.Entry(j + 1).Cells[c] == e.Cells[0]) return true;
    }
    return false;
}

bool PurgeStepByStep(ModelStore& store, Neighbours& nb, const SetofByte& groups, bool erase) {
    PropertyRegister& reg = store.Register;
    bool found = false;
    int i = 0;
    while (i < reg.Count) {
        const RegisterEntry& e = reg.Entry(i + 1);
        if (!groups.Contains(e.Group)) {
            // A damaged record goes whatever the erase flag says and leaves the result alone,
            // while a valid group that was not asked for is merely passed over.
            if (e.Group < 1 || e.Group > 5) {
                // Deleting moves the next record into position i, so i must not advance, or that
                // record would be skipped. The reference e then shows other contents, which is why
                // the loop starts over without reading it again.
                UsunMaterial(store, nb.Get<RegisterWindowLink>(), i);
                continue;
            }
            ++i;
            continue;
        }
        if (UsedStepByStep(store, i)) {
            ++i;
            continue;
        }
        found = true;
        bool continued = false;
        // A material named as a continuation in cell 10 is found but not erased. The entry's own
        // cell is compared too, unlike in UsedStepByStep, so an unnamed material with an empty
        // cell 10 is kept.
        if (e.Group == 1)
            for (int j = 1; j <= reg.Count; ++j)
                continued = continued || reg.Entry(j).Cells[10] == e.Cells[0];
        if (erase && !continued) {
            UsunMaterial(store, nb.Get<RegisterWindowLink>(), i);
            continue;
        }
        ++i;
    }
    return found;
}

void RandomModel(ModelStore& s, std::mt19937& rng) {
    // The generator's raw output is used instead of a standard distribution, because the standard
    // fixes the sequence of mt19937 but not how distributions use it. A failing round can thus be
    // repeated with any library.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int entries = 5 + pick(30);
    const char* names[] = {"", "A", "B", "C", "D", "E", "Iso1", "AJ1", "1"};
    for (int n = 1; n <= entries; ++n) {
        RegisterEntry& e = s.Register.Entry(n);
        e.ClearEntry();
        const int g = pick(12);
        // Draws 0 to 9 give each valid group twice; 10 gives group 0 and 11 gives group 7, so
        // about one record in six is damaged.
        e.Group = uint8_t(g < 10 ? 1 + g % 5 : g == 10 ? 0 : 7);
        e.Kind = uint8_t(1 + pick(13));
        // Names are drawn from a few more numbers than there are entries, so some repeat, some
        // cells name an entry that does not exist, and some names are empty.
        e.Cells[0] = pick(3) ? QString("N%1").arg(pick(entries + 5)) : QString::fromLatin1(names[pick(9)]);
        for (int c = 1; c < RegisterCells; ++c)
            if (pick(6) == 0) e.Cells[c] = pick(2) ? QString("N%1").arg(pick(entries + 5)) : names[pick(9)];
    }
    s.Register.Count = entries;
    // One draw in three leaves the model without objects, the case in which kinds 9 to 13 are no
    // longer used by rule.
    const int objects = pick(3) ? pick(12) : 0;
    for (int o = 0; o < objects; ++o) {
        const int k = s.AddObject(uint8_t(1 + pick(3)));
        ModelObject& obj = s.Obj(k);
        for (int b = 0; b < 3; ++b)
            if (pick(2)) obj.Registers.Include(pick(entries + 2));
        obj.Section = uint8_t(pick(entries + 2));
        obj.Material = uint8_t(pick(entries + 2));
        obj.ElementType = uint8_t(1 + pick(20));
    }
    const int mesh = pick(6);
    s.Counters.NN = mesh;
    s.Counters.NE = mesh / 2;
    for (int m = 1; m <= mesh; ++m) {
        s.NewMesh(m, true);
        s.Mesh(m).NodeRegisters.Include(pick(entries));
        s.Mesh(m).ElementRegisters.Include(pick(entries));
    }
}

void ExpectSameModels(const ModelStore& a, const ModelStore& b) {
    ASSERT_EQ(a.Register.Count, b.Register.Count);
    // All 256 records are compared, not just those in the count, so whatever a deletion leaves
    // behind in the freed places must agree as well.
    for (int n = 1; n <= 256; ++n) {
        const RegisterEntry &x = a.Register.Entry(n), &y = b.Register.Entry(n);
        EXPECT_EQ(x.Group, y.Group) << n;
        EXPECT_EQ(x.Kind, y.Kind) << n;
        EXPECT_EQ(x.Cells, y.Cells) << n;
        EXPECT_EQ(x.GroupName, y.GroupName) << n;
    }
    ASSERT_EQ(a.Header.N, b.Header.N);
    for (int o = 1; o <= a.Header.N; ++o) {
        EXPECT_EQ(a.Obj(o).Registers, b.Obj(o).Registers) << o;
        EXPECT_EQ(a.Obj(o).Section, b.Obj(o).Section) << o;
        EXPECT_EQ(a.Obj(o).Material, b.Obj(o).Material) << o;
        EXPECT_EQ(a.Obj(o).ElementType, b.Obj(o).ElementType) << o;
    }
    for (int m = 1; m <= a.Counters.NN; ++m) {
        EXPECT_EQ(a.Mesh(m).NodeRegisters, b.Mesh(m).NodeRegisters) << m;
        EXPECT_EQ(a.Mesh(m).ElementRegisters, b.Mesh(m).ElementRegisters) << m;
    }
}

} // namespace

TEST(RegisterPurge, SinglePassEqualsStepByStep) {
    std::mt19937 rng(29);
    Neighbours& nb = Neighbours::Defaults();
    for (int round = 0; round < 150; ++round) {
        // Odd rounds erase and even ones only report. Every fifth round is limited to groups 1 and
        // 2, and these fall on both kinds: round 5 erases, round 10 reports.
        const bool erase = round % 2;
        const SetofByte groups = round % 5 == 0 ? SetofByte{1, 2} : SetofByte{1, 2, 3, 4, 5};
        ModelStore fast, slow;
        // Two copies of the generator in the same state build two equal models, one for each way
        // of purging. Taking over the state of one copy afterwards gives the next round a new
        // model.
        std::mt19937 a = rng, b = rng;
        RandomModel(fast, a);
        RandomModel(slow, b);
        rng = a;
        const bool foundFast = NotUsedMaterials(fast, nb, groups, erase);
        const bool foundSlow = PurgeStepByStep(slow, nb, groups, erase);
        SCOPED_TRACE(round);
        EXPECT_EQ(foundFast, foundSlow);
        ExpectSameModels(fast, slow);
    }
}
