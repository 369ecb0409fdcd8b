#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "editor/model_paste.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// A model saved as a paste file (version -98, no annotations).
QByteArray PasteFile(const ModelStore& s, int32_t version = -98) {
    QByteArray bytes = SerializeModel(s);
    StoreI32(reinterpret_cast<uint8_t*>(bytes.data()), version);
    return bytes;
}

// The open model: 5 register entries, groups 0 and 1, a line on two points.
void OpenModel(ModelStore& s) {
    for (int e = 1; e <= 5; ++e) {
        s.Register.Entry(e).Group = 1;
        s.Register.Entry(e).Cells[0] = QStringLiteral("A%1").arg(e);
    }
    s.Register.Count = 5;
    s.Register.GroupName(0) = QStringLiteral("ALL");
    s.Register.GroupName(1) = QStringLiteral("Slupy");
    s.Counters.GroupCount = 1;
    const int a = AddPoint(s, {0, 0, 0}, 1), b = AddPoint(s, {0, 3, 0}, 1);
    AddLine(s, a, b, 1);
    s.Description = QStringLiteral("Hala A");
    s.Header.SchemeCount = 2;
}

// The pasted model: 3 entries, groups 0 to 2; a beam on two points, the
// beam attached to entries 1 and 2 (its material 2, its section 1) and a
// member of group 2 only.
void PastedModel(ModelStore& s) {
    for (int e = 1; e <= 3; ++e) {
        s.Register.Entry(e).Group = uint8_t(e);
        s.Register.Entry(e).Cells[0] = QStringLiteral("B%1").arg(e);
    }
    s.Register.Count = 3;
    s.Register.GroupName(0) = QStringLiteral("ALL");
    s.Register.GroupName(1) = QStringLiteral("Belki");
    s.Register.GroupName(2) = QStringLiteral("Rygle");
    s.Counters.GroupCount = 2;
    const int a = AddPoint(s, {10, 0, 0}), b = AddPoint(s, {14, 0, 0});
    const int beam = AddLine(s, a, b);
    ModelObject& o = s.Obj(beam);
    o.Registers = SetofByte{0, 1};
    o.Groups = SetofByte{2};
    o.Material = 2;
    o.Section = 1;
    o.ElementType = 2;
    // Entry 3 is a load of scheme 5, the highest the file names.
    s.Register.Entry(3).Cells[1] = QStringLiteral("5");
    s.Header.SchemeCount = 5;
}

// The pasted model's file.
QByteArray PastedFile(int32_t version = -98) {
    ModelStore b;
    PastedModel(b);
    return PasteFile(b, version);
}

TEST(ModelPaste, RenumbersEntriesGroupsAndReferencesAfterTheOpenModel) {
    ModelStore s;
    OpenModel(s);
    s.Obj(3).Selected = 1;
    int counter = 0;
    const PasteOutcome r = PasteModel(s, PastedFile(), "b.klt", counter);
    ASSERT_TRUE(r.Pasted) << r.Error.toStdString();
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(r.FirstObject, 4);
    EXPECT_EQ(r.FirstGroup, 2);
    EXPECT_EQ(s.Header.N, 6);
    EXPECT_EQ(s.Register.Count, 8);
    EXPECT_EQ(s.Counters.GroupCount, 4);
    // Entries 6 to 8 are the file's 1 to 3, named with the prefix.
    for (int e = 6; e <= 8; ++e) {
        EXPECT_EQ(s.Register.Entry(e).Cells[0], QStringLiteral("new1-B%1").arg(e - 5));
        EXPECT_EQ(s.Register.Entry(e).Group, e - 5);
    }
    EXPECT_EQ(s.Register.Entry(5).Cells[0], "A5");
    EXPECT_EQ(s.Register.GroupName(1), "Slupy");
    EXPECT_EQ(s.Register.GroupName(2), "new1-ALL");
    EXPECT_EQ(s.Register.GroupName(3), "new1-Belki");
    EXPECT_EQ(s.Register.GroupName(4), "new1-Rygle");

    const ModelObject& beam = s.Obj(6);
    // Bit 1 becomes bit 6 and bit 0 bit 5; the index bytes follow.
    EXPECT_EQ(beam.Registers, (SetofByte{5, 6}));
    EXPECT_EQ(beam.Material, 7);
    EXPECT_EQ(beam.Section, 6);
    // Group 2 of the file only: "ALL", the file's "ALL" and its group 2.
    EXPECT_EQ(beam.Groups, (SetofByte{0, 2, 4}));
    // The beam still joins its own points.
    EXPECT_EQ(beam.Ref(1, 1), 4);
    EXPECT_EQ(beam.Ref(1, 2), 5);
    EXPECT_EQ(beam.Ref(2, 1), 6);
    EXPECT_EQ(s.Obj(4).Point, TPoint3D(10, 0, 0));
    // Only the pasted objects are selected.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(s.Obj(i).Selected, i >= 4) << i;
    // The schemes reach the larger count; the descriptions are both kept.
    EXPECT_EQ(s.Header.SchemeCount, 5);
    EXPECT_EQ(s.Description, "Hala A");
    EXPECT_TRUE(r.UnitsNotice.isEmpty());
}

TEST(ModelPaste, CounterRunsAcrossNodeImportsAndDescriptionsFollowTheOpenOne) {
    ModelStore s;
    OpenModel(s);
    ModelStore b;
    PastedModel(b);
    b.Description = QStringLiteral("Wiata B");
    b.Units.LengthUnit = 1;
    int counter = 0;
    ASSERT_TRUE(PasteModel(s, PasteFile(b), "b.klt", counter).Pasted);
    const NodeFile nodes = ParseNodeFile("1\n7 1.5 2 -3\n", "n.ast", 0);
    ASSERT_TRUE(nodes.Error.isEmpty());
    ASSERT_TRUE(AddNodePoints(s, nodes.Points, counter).isEmpty());
    EXPECT_EQ(s.Register.GroupName(5), "New Nodes2");
    const PasteOutcome r = PasteModel(s, PasteFile(b), "b.klt", counter);
    ASSERT_TRUE(r.Pasted);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(s.Register.GroupName(6), "new3-ALL");
    EXPECT_EQ(s.Register.Entry(9).Cells[0], "new3-B1");
    EXPECT_EQ(s.Description, "Hala A\n\nWiata B\n\nWiata B");
    EXPECT_EQ(r.UnitsNotice, "UWAGA: jednostki są inne niż aktualnie używane!");
}

TEST(ModelPaste, IntoAnEmptyModelGivesTheFilesObjectsShiftedAndUndoGivesTheModelBack) {
    ModelStore b;
    PastedModel(b);
    // Emptied after another model: the paste fills that model's records,
    // and nothing of them may show through.
    ModelStore empty;
    for (int i = 0; i < 5; ++i) {
        const int n = AddLine(empty, AddPoint(empty, {7, 7, 7}), AddPoint(empty, {8, 8, 8}));
        empty.Obj(n).Registers = SetofByte{4, 9};
        empty.Obj(n).Divisions = 9;
    }
    empty.Inicjuj();
    int counter = 0;
    ASSERT_TRUE(PasteModel(empty, PasteFile(b), "b.klt", counter).Pasted);
    ASSERT_EQ(empty.Header.N, b.Header.N);
    for (int i = 1; i <= b.Header.N; ++i) {
        SCOPED_TRACE(i);
        ModelObject expected = b.Obj(i);
        expected.Groups = SetofByte{0, 1};
        for (int g = 1; g <= 2; ++g)
            if (b.Obj(i).Groups.Contains(g)) expected.Groups.Include(g + 1);
        expected.Selected = 1;
        EXPECT_EQ(empty.Obj(i), expected);
    }

    // A paste into model A and its undo: A's bytes again.
    ModelStore a;
    OpenModel(a);
    a.Header.SchemeCount = 5;
    Neighbours nb = Neighbours::Defaults();
    KopiaDanych(a, nb);
    const QByteArray before = SerializeModel(a);
    ASSERT_TRUE(PasteModel(a, PasteFile(b), "b.klt", counter).Pasted);
    KopiaDanych(a, nb);
    ASSERT_TRUE(a.Undo.Undo(a));
    EXPECT_EQ(SerializeModel(a), before);
}

TEST(ModelPaste, DamagedOrUnfittingFilesChangeNothing) {
    const QByteArray good = PastedFile();
    const int registerEnd = ModelFileHeaderSize + RegisterSize * RegisterRecordSize;
    auto withI32 = [&](int at, int32_t v) {
        QByteArray b = good;
        StoreI32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
        return b;
    };
    ModelStore full;
    full.Register.Count = 255;
    ModelStore manyGroups;
    manyGroups.Counters.GroupCount = 253;
    struct Row {
        const char* what;
        QByteArray bytes;
        ModelStore* into;
        QString message; // start of the message
    } rows[] = {
        {"version 20", PastedFile(20), nullptr,
         "Nieprawidłowy format pliku danych!!!  Importuj plik z ver. 0.85."},
        {"version -20", PastedFile(-20), nullptr,
         "Nieprawidłowy format pliku danych!!!  Importuj plik z ver. 0.85."},
        {"version -86", PastedFile(-86), nullptr,
         "Nieprawidłowy format pliku danych!!!  Importuj plik z ver. 0.86."},
        {"cut in the header", good.left(50), nullptr, ""},
        {"cut in the register", good.left(registerEnd - 100), nullptr, ""},
        {"cut at the objects", good.left(registerEnd), nullptr, ""},
        {"cut in an object", good.left(registerEnd + ObjectRecordSize + 7), nullptr, ""},
        {"cut in the description", good.left(good.size() - 1), nullptr, ""},
        {"object count too large", withI32(12, 1000), nullptr, ""},
        {"register count too large", withI32(16, 300), nullptr, ""},
        {"group count too large", withI32(20, 256), nullptr, ""},
        {"reference out of range", withI32(registerEnd + 2 * ObjectRecordSize + 4, 9), nullptr, ""},
        {"reference of the wrong kind", withI32(registerEnd + 2 * ObjectRecordSize + 4, 3), nullptr, ""},
        {"odd description length", withI32(good.size() - 4, 3), nullptr, ""},
        {"register full", good, &full, "Model z pliku \"b.klt\" nie zmieści się"},
        {"groups full", good, &manyGroups, "Model z pliku \"b.klt\" nie zmieści się"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelStore own;
        OpenModel(own);
        ModelStore& s = row.into ? *row.into : own;
        const QByteArray before = SerializeModel(s);
        int counter = 4;
        const PasteOutcome r = PasteModel(s, row.bytes, "b.klt", counter);
        EXPECT_FALSE(r.Pasted);
        EXPECT_FALSE(r.Error.isEmpty());
        // The version messages are the file's own; other faults name the file.
        if (!row.message.isEmpty()) {
            EXPECT_TRUE(r.Error.startsWith(row.message)) << r.Error.toStdString();
        } else {
            EXPECT_TRUE(r.Error.contains("b.klt")) << r.Error.toStdString();
        }
        EXPECT_EQ(SerializeModel(s), before);
        EXPECT_EQ(counter, 4);
    }
    // A file whose description's zero is missing is taken whole.
    ModelStore described;
    PastedModel(described);
    described.Description = QStringLiteral("ab");
    QByteArray noZero = PasteFile(described);
    noZero.chop(2);
    StoreI32(reinterpret_cast<uint8_t*>(noZero.data()) + noZero.size() - 8, 4);
    ModelStore s;
    int counter = 0;
    ASSERT_TRUE(PasteModel(s, noZero, "b.klt", counter).Pasted);
    EXPECT_EQ(s.Description, "ab");
}

// A damaged or hostile header: counts whose sums no int32 holds and a
// version that has no negation are refused like any damaged header; a
// negative precision never becomes the model's, and the highest scheme
// comes from the entries pasted, not from the header's count.
TEST(ModelPaste, HostileHeaderCountsAndPrecisionAreCheckedAsAModelBeingOpened) {
    const QByteArray good = PastedFile();
    auto with = [&](int at, auto v) {
        QByteArray b = good;
        if constexpr (std::is_same_v<decltype(v), float>)
            StoreF32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
        else
            StoreI32(reinterpret_cast<uint8_t*>(b.data()) + at, v);
        return b;
    };
    constexpr int Spare = 4, Schemes = 8, Precision = 80;
    struct Refused {
        const char* what;
        QByteArray bytes;
        int32_t openSpare;
    } const refused[] = {
        {"spare counter 2147483647 onto 5", with(Spare, INT32_MAX), 5},
        {"spare counter -2147483648 onto -1", with(Spare, INT32_MIN), -1},
        {"version -2147483648", with(0, INT32_MIN), 0},
        {"version 2147483647", with(0, INT32_MAX), 0},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        ModelStore s;
        OpenModel(s);
        s.Header.SpareCounter = r.openSpare;
        const QByteArray before = SerializeModel(s);
        int counter = 0;
        const PasteOutcome o = PasteModel(s, r.bytes, "b.klt", counter);
        EXPECT_FALSE(o.Pasted);
        EXPECT_FALSE(o.Error.isEmpty());
        EXPECT_EQ(SerializeModel(s), before);
        EXPECT_EQ(counter, 0);
    }

    struct Taken {
        const char* what;
        QByteArray bytes;
        float precision; // the model's afterwards (it holds 0.001)
        int schemes;     // the highest scheme afterwards (the open model's is 2)
    } const taken[] = {
        {"precision -5", with(Precision, -5.0f), 0.001f, 5},
        {"precision -0.001", with(Precision, -0.001f), 0.001f, 5},
        {"precision 0.0005", with(Precision, 0.0005f), 0.0005f, 5},
        {"precision 0.01", with(Precision, 0.01f), 0.001f, 5},
        {"scheme count 2147483647", with(Schemes, INT32_MAX), 0.001f, 5},
        {"scheme count 0", with(Schemes, 0), 0.001f, 5},
    };
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.what);
        ModelStore s;
        OpenModel(s);
        s.Settings.SetMergePrecision(0.001f);
        int counter = 0;
        ASSERT_TRUE(PasteModel(s, t.bytes, "b.klt", counter).Pasted);
        EXPECT_FLOAT_EQ(s.Settings.MergePrecision, t.precision);
        EXPECT_FLOAT_EQ(s.Settings.MergePrecision2, t.precision * t.precision);
        EXPECT_EQ(s.Header.SchemeCount, t.schemes);
    }
    // The open model's higher scheme stays.
    ModelStore s;
    OpenModel(s);
    s.Header.SchemeCount = 9;
    int counter = 0;
    ASSERT_TRUE(PasteModel(s, with(Schemes, INT32_MAX), "b.klt", counter).Pasted);
    EXPECT_EQ(s.Header.SchemeCount, 9);
}

TEST(NodeImport, FilesAsATable) {
    struct Row {
        const char* what;
        QByteArray text;
        int points;    // -1: refused
        int errorLine; // the line the message names
    } rows[] = {
        {"good", "2 points\n1 0.5 1e2 -3 extra\r\n2 4 5 6\n", 2, 0},
        {"no points", "0\n", 0, 0},
        {"bad third line", "3\n1 0 0 0\n2 0 0 x\n3 1 1 1\n", -1, 3},
        {"fewer lines than n", "3\n1 0 0 0\n2 1 1 1\n", -1, 4},
        {"nan", "1\n1 nan 0 0\n", -1, 2},
        {"beyond single precision", "1\n1 1e39 0 0\n", -1, 2},
        {"beyond the coordinate range", "2\n1 0 0 0\n2 0 -2e18 0\n", -1, 3},
        {"on the coordinate range", "2\n1 1e18 0 0\n2 0 -1e18 0 rest\n", 2, 0},
        {"a long comment after the point", "1\n1 0 0 0 " + QByteArray(4000, 'x') + "\n", 1, 0},
        {"a line longer than any valid one", "2\n1 0 0 0\n2 0 0 0 " + QByteArray(5000, 'x') + "\n", -1, 3},
        {"a first line too long", "1 " + QByteArray(5000, ' ') + "\n1 0 0 0\n", -1, 1},
        {"no count", "\n", -1, 1},
        {"negative count", "-1\n", -1, 1},
        {"missing number", "1\n0 0 0\n", -1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelStore s;
        OpenModel(s);
        Neighbours nb = Neighbours::Defaults();
        KopiaDanych(s, nb);
        const QByteArray before = SerializeModel(s);
        const NodeFile f = ParseNodeFile(row.text, "n.ast", 1);
        if (row.points < 0) {
            EXPECT_FALSE(f.Error.isEmpty());
            EXPECT_TRUE(f.Error.contains(QStringLiteral("line %1").arg(row.errorLine))) << f.Error.toStdString();
            EXPECT_TRUE(f.Points.empty());
            continue;
        }
        ASSERT_TRUE(f.Error.isEmpty()) << f.Error.toStdString();
        int counter = 0;
        ASSERT_TRUE(AddNodePoints(s, f.Points, counter).isEmpty());
        KopiaDanych(s, nb);
        EXPECT_EQ(s.Header.N, 3 + row.points);
        EXPECT_EQ(s.Counters.GroupCount, 2);
        EXPECT_EQ(s.Register.GroupName(2), "New Nodes1");
        if (std::string(row.what) == "good") {
            EXPECT_EQ(s.Obj(4).Point, TPoint3D(0.5f, 100, -3));
            EXPECT_EQ(s.Obj(5).Ref(1, 1), 5);
            EXPECT_EQ(s.Obj(5).Groups, (SetofByte{0, 2}));
            EXPECT_EQ(s.Obj(5).Kind, KindPoint);
            EXPECT_GE(s.Header.ExtentMax.Z, 6);
        }
        // One undo takes every point and the group away.
        ASSERT_TRUE(s.Undo.Undo(s));
        EXPECT_EQ(SerializeModel(s), before);
    }
    // Group 255 in use: refused, nothing changed.
    ModelStore s;
    s.Counters.GroupCount = 255;
    int counter = 0;
    EXPECT_FALSE(AddNodePoints(s, {TPoint3D(1, 1, 1)}, counter).isEmpty());
    EXPECT_EQ(s.Header.N, 0);
    EXPECT_EQ(counter, 0);
}

} // namespace
