// The load schemes of a pasted model take the numbers after the open model's
// own, with their loads; a paste or a node import leaves the mesh to be made
// again.

#include <gtest/gtest.h>

#include "core/binary_io.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "editor/model_paste.h"
#include "pointer_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

constexpr uint8_t LoadGroup = 3, SchemeKind = 9, PointForce = 1, SeismicKind = 7;

// A register entry of the load group: a scheme name, a load or the seismic
// entry (which names no scheme).
void AddLoadEntry(ModelStore& s, uint8_t kind, const QString& name, const QString& scheme) {
    RegisterEntry& e = s.Register.Entry(++s.Register.Count);
    e.Group = LoadGroup;
    e.Kind = kind;
    e.Cells[0] = name;
    e.Cells[1] = scheme;
}

QByteArray PasteFile(const ModelStore& s) {
    QByteArray bytes = SerializeModel(s);
    StoreI32(reinterpret_cast<uint8_t*>(bytes.data()), -98);
    return bytes;
}

// A file of schemes 1 and 2 with a force each, and a seismic entry.
QByteArray PastedFile() {
    ModelStore b;
    AddLoadEntry(b, SchemeKind, "Wiatr", "1");
    AddLoadEntry(b, SchemeKind, "Snieg", "2");
    AddLoadEntry(b, PointForce, "P1", "1");
    AddLoadEntry(b, PointForce, "P2", "2");
    AddLoadEntry(b, SeismicKind, "S", "0,3");
    b.Register.GroupName(0) = QStringLiteral("ALL");
    AddPoint(b, {5, 0, 0});
    b.Header.SchemeCount = 2;
    return PasteFile(b);
}

TEST(PasteSchemes, PastedSchemesAndTheirLoadsFollowTheOpenModelsSchemes) {
    ModelStore s;
    AddLoadEntry(s, SchemeKind, "Stale", "1");
    AddLoadEntry(s, SchemeKind, "Uzytkowe", "2");
    AddLoadEntry(s, PointForce, "Q", "2");
    AddPoint(s, {0, 0, 0});
    s.Header.SchemeCount = 2;
    s.Settings.MeshStale = 0; // meshed when opened
    int counter = 0;
    const PasteOutcome r = PasteModel(s, PastedFile(), "b.klt", counter);
    ASSERT_TRUE(r.Pasted) << r.Error.toStdString();
    const auto number = [&](int entry) { return s.Register.Entry(entry).Cells[1]; };
    // The open model's entries keep theirs.
    EXPECT_EQ(number(1), "1");
    EXPECT_EQ(number(2), "2");
    EXPECT_EQ(number(3), "2");
    // The pasted schemes are 3 and 4, each force with its own scheme; the
    // seismic entry's cell is no scheme number and stays.
    EXPECT_EQ(s.Register.Entry(4).Cells[0], "new1-Wiatr");
    EXPECT_EQ(number(4), "3");
    EXPECT_EQ(number(5), "4");
    EXPECT_EQ(number(6), "3");
    EXPECT_EQ(number(7), "4");
    EXPECT_EQ(number(8), "0,3");
    EXPECT_EQ(LargestSchemeNumber(s), 4);
    EXPECT_EQ(s.Header.SchemeCount, 4);
    EXPECT_EQ(s.Settings.MeshStale, 1);

    // A node import adds objects too.
    s.Settings.MeshStale = 0;
    ASSERT_TRUE(AddNodePoints(s, {TPoint3D(1, 1, 1)}, counter).isEmpty());
    EXPECT_EQ(s.Settings.MeshStale, 1);
}

TEST(PasteSchemes, SchemesBeyondTheLastNumberAreRefusedWithTheModelUnchanged) {
    ModelStore s;
    AddLoadEntry(s, SchemeKind, "Ostatni", "254");
    s.Header.SchemeCount = 254;
    s.Settings.MeshStale = 0;
    const QByteArray before = SerializeModel(s);
    int counter = 0;
    const PasteOutcome r = PasteModel(s, PastedFile(), "b.klt", counter);
    EXPECT_FALSE(r.Pasted);
    EXPECT_TRUE(r.Error.contains("254 + 2")) << r.Error.toStdString();
    EXPECT_EQ(SerializeModel(s), before);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(s.Settings.MeshStale, 0);
}

} // namespace
