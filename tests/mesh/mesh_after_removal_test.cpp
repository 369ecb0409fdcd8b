// The deletion of the object under the context menu with the real mesh
// generator: the mesh it leaves equals the one a whole silent run makes of
// the model after the deletion, compared record by record, whether it was
// made again in part or whole; and an undo brings back the model and the
// mesh from before.

#include <QStringList>
#include <functional>

#include "core/quiet_services.h"
#include "core/undo_history.h"
#include "editor/editor_commands.h"
#include "run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// The group window's deletion: every selected object goes.
struct DeleteSelected : QuietEntryWindows {
    void UsunGrupe(ModelStore& s, int, const QString&) override {
        for (int i = 1; i <= s.Header.N; ++i)
            if (std::as_const(s).Obj(i).Selected) s.Obj(i).Kind = KindDeleted;
    }
};

QString Bits(float v) {
    return QString::number(v, 'g', 9);
}
QString Bits(const TPoint3D& p) {
    return Bits(p.X) + ',' + Bits(p.Y) + ',' + Bits(p.Z);
}
QString Bytes(const SetofByte& s) {
    const auto& b = s.Bytes();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())).toHex('.'));
}

// Every node and element as text, what a whole run decides of them.
QStringList MeshContent(const ModelStore& s) {
    QStringList out;
    out << QStringLiteral("NN %1 NE %2 shown %3 stale %4 error %5")
               .arg(s.Counters.NN)
               .arg(s.Counters.NE)
               .arg(s.Settings.ShownElementCount)
               .arg(s.Settings.MeshStale)
               .arg(s.MeshErrorFlag);
    for (int n = 1; n <= s.Counters.NN; ++n) {
        const MeshRecord& r = s.Mesh(n);
        out << QStringLiteral("node %1 at %2 groups %3 entries %4 mid %5")
                   .arg(n)
                   .arg(Bits(r.Coordinates), Bytes(r.NodeGroups), Bytes(r.NodeRegisters))
                   .arg(r.MidsideNode);
    }
    for (int e = 1; e <= s.Counters.NE; ++e) {
        const MeshRecord& r = s.Mesh(e);
        QString nodes;
        for (int32_t n : r.Nodes)
            nodes += QString::number(n) + ' ';
        out << QStringLiteral("element %1 type %2 nodes %3 words %4 %5 %6 source %7 groups %8 entries %9")
                       .arg(e)
                       .arg(r.Type)
                       .arg(nodes)
                       .arg(r.NonlinearWord)
                       .arg(r.MaterialWord)
                       .arg(r.BlockWord)
                       .arg(r.SourceObject)
                       .arg(Bytes(r.ElementGroups), Bytes(r.ElementRegisters)) +
                   QStringLiteral(" sec %1 mat %2 order %3 mark %4 centre %5 drawn %6")
                       .arg(r.Section)
                       .arg(r.Material)
                       .arg(r.Order)
                       .arg(r.Mark)
                       .arg(Bits(r.Centre), Bits(r.DrawnCentre));
    }
    return out;
}

// One model per case of a table: the run fixture made by hand.
// The first line where two meshes differ, to read in a failure.
void ExpectSameMesh(const QStringList& got, const QStringList& want) {
    for (qsizetype k = 0; k < std::min(got.size(), want.size()); ++k)
        if (got[k] != want[k]) {
            ADD_FAILURE() << "line " << k << "\n got:  " << got[k].toStdString()
                          << "\n want: " << want[k].toStdString();
            return;
        }
    EXPECT_EQ(got.size(), want.size());
}

struct Deletion : RunFixture {
    void TestBody() override {}
    DeleteSelected entry;
    int material = 0, section = 0;
    std::vector<int> points, lines;

    Deletion() {
        nb.Install(entry);
        nb.Install(gen);
        material = Entry(1, 1, {"Iso1", "1"});
        section = Entry(2, 2, {"AJ1", "0,01", "0", "0", "1", "1", "1"});
        store.Settings.ModelView = 1;
    }
    // A plane frame of n x n points with lines along both directions, each
    // line in group 0 and, every third one, in group 1 as well; the lines
    // come after all the points, or each row's lines after its points.
    // With sectionsSet false the lines name no section entry of their own,
    // which the next cleaning repairs.
    void Frame(int n, bool interleaved, bool sectionsSet = true) {
        auto line = [&](int a, int b) {
            const int l = build.Line({a, b}, 2, 2);
            Attach(l, material);
            Attach(l, section);
            if (sectionsSet) store.Obj(l).Section = uint8_t(section);
            if (lines.size() % 3 == 0) store.Obj(l).Groups.Include(1);
            lines.push_back(l);
        };
        auto at = [&](int i, int j) { return points[size_t(i * n + j)]; };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                points.push_back(build.Point(float(j), float(i), 0));
            if (interleaved)
                for (int j = 0; j < n; ++j) {
                    if (j > 0) line(at(i, j - 1), at(i, j));
                    if (i > 0) line(at(i - 1, j), at(i, j));
                }
        }
        if (!interleaved)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (j > 0) line(at(i, j - 1), at(i, j));
                    if (i > 0) line(at(i - 1, j), at(i, j));
                }
    }
    DeleteHooks Hooks() {
        DeleteHooks h;
        h.ObjectFilter = [] { return 0; };
        return h;
    }
};

} // namespace

TEST(ImmediateDeletionMesh, TheMeshLeftEqualsAWholeRunAndUndoBringsBackModelAndMesh) {
    struct Case {
        const char* what;
        bool interleaved;
        bool sectionsSet;
        std::function<int(Deletion&)> target;
        // After the run, without a snapshot: the undo goes back to the model
        // and the mesh of the run.
        std::function<void(Deletion&)> before;
        int partial; // 1: the kept part is left in place, 0: made again, -1: either
    };
    const Case cases[] = {
        {"the last line", false, true, [](Deletion& d) { return d.lines.back(); }, nullptr, 1},
        {"a line in the middle", false, true, [](Deletion& d) { return d.lines[d.lines.size() / 2]; },
         nullptr, -1},
        {"a line whose nodes later lines share", true, true, [](Deletion& d) { return d.lines[3]; }, nullptr,
         -1},
        {"a point with the lines built on it", false, true, [](Deletion& d) { return d.points[4]; }, nullptr,
         0},
        {"the last line, sections repaired by the cleaning", false, false,
         [](Deletion& d) { return d.lines.back(); }, nullptr, 0},
        {"the first object", false, true, [](Deletion&) { return 1; }, nullptr, 0},
        {"a line after objects were selected", false, true, [](Deletion& d) { return d.lines.back(); },
         [](Deletion& d) {
             for (int i = 1; i <= 5; ++i)
                 d.store.Obj(i).Selected = 1;
             d.store.Obj(1).Selected = 0;
         },
         -1},
        {"a line after a point moved without a run", false, true, [](Deletion& d) { return d.lines.back(); },
         [](Deletion& d) { d.store.Obj(d.points[1]).Point.Z = 0.5f; }, 0},
        {"a line whose end carries a support entry", false, true, [](Deletion& d) { return d.lines.back(); },
         [](Deletion& d) {
             // Attached after the run: the run's mesh no longer stands.
             d.Attach(d.points.back(), d.Entry(4, 1, {"P1", "1", "1", "1", "1", "1", "1"}));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deletion d;
        d.Frame(4, c.interleaved, c.sectionsSet);
        d.FitExtent();
        d.store.UndoEnabled = true;
        KopiaDanych(d.store, d.nb);
        d.editor.meshDown = false;
        d.store.Settings.MeshStale = 1;
        d.gen.GenerujSiatke(d.store);
        ASSERT_EQ(d.store.MeshErrorFlag, 0) << d.log.lines.join('\n').toStdString();
        ASSERT_GT(d.store.Counters.NE, 0);
        const std::vector<ModelObject> objects = d.store.CopyObjects();
        const PropertyRegister reg = d.store.Register;
        const QStringList meshBefore = MeshContent(d.store);
        // A mark on the first element that only a record left in place keeps.
        d.store.Mesh(1).EyeDistance = 7;
        if (c.before) c.before(d);
        const int snapshots = d.store.Undo.Position();

        ASSERT_TRUE(Usu2Click(d.store, d.nb, c.target(d), d.Hooks()));
        EXPECT_EQ(d.store.Undo.Position(), snapshots + 1);
        if (c.partial >= 0) {
            EXPECT_EQ(d.store.Mesh(1).EyeDistance == 7, c.partial == 1);
        }
        const QStringList left = MeshContent(d.store);
        d.store.Settings.MeshStale = 1;
        d.gen.GenerujSiatke(d.store);
        ExpectSameMesh(left, MeshContent(d.store));

        Undelete2(d.store, d.nb);
        ExpectSameModel(d.store, objects, reg);
        ExpectSameMesh(MeshContent(d.store), meshBefore);
    }
}

// What the partial paths keep between commands (the silent run's node index,
// the elements of each node, the cleaning's lists of who names whom) must
// follow every change or be dropped. One model goes through a series of
// deletions, undos and edits; its twin goes through the same with nothing
// kept (whole cleaning, whole mesh each time). After every step the objects,
// the register and the mesh of the two are the same.
TEST(ImmediateDeletionMesh, WhatTheRunKeepsFollowsDeletionsUndoAndEdits) {
    Deletion d, twin;
    for (Deletion* f : {&d, &twin}) {
        // Over 4096 objects (4721): the table has pieces that a deletion at
        // its end leaves unwritten, so the cleaning must find their
        // references through its lists.
        f->Frame(40, false);
        // A line early in the table naming a point made after every line:
        // deleting anything between them renumbers the point under it.
        const int late = f->build.Point(7, 7, 0);
        f->store.Obj(f->lines[1]).Ref(1, 2) = late;
        f->points.push_back(late);
        ASSERT_GT(f->store.Header.N, 4096);
        f->FitExtent();
        f->store.UndoEnabled = true;
        KopiaDanych(f->store, f->nb);
        f->editor.meshDown = false;
        f->store.Settings.MeshStale = 1;
        f->gen.GenerujSiatke(f->store);
        ASSERT_EQ(f->store.MeshErrorFlag, 0);
    }
    auto lastLine = [](Deletion& f) {
        int i = f.store.Header.N;
        while (i > 0 && std::as_const(f.store).Obj(i).Kind != KindLine)
            --i;
        return i;
    };
    struct Step {
        const char* what;
        std::function<void(Deletion&)> act;
        int partial; // the mark on the first element: 1 kept, 0 made again, -1 either
    };
    auto remove = [](std::function<int(Deletion&)> target) {
        return [target](Deletion& f) { ASSERT_TRUE(Usu2Click(f.store, f.nb, target(f), f.Hooks())); };
    };
    const Step steps[] = {
        {"the last line", remove(lastLine), 1},
        {"the last line again", remove(lastLine), 1},
        {"undo", [](Deletion& f) { Undelete2(f.store, f.nb); }, 0},
        {"a line after the undo", remove(lastLine), 1},
        {"a line between the early line and the late point",
         remove([](Deletion& f) { return f.lines[f.lines.size() - 60]; }), -1},
        {"a point with its lines", remove([](Deletion& f) { return f.points[20]; }), 0},
        {"the last line after a point moved without a run",
         [&](Deletion& f) {
             f.store.Obj(f.points[2]).Point.Z = 0.25f;
             remove(lastLine)(f);
         },
         0},
        {"the last line after a section was taken away",
         [&](Deletion& f) {
             f.store.Obj(f.lines[2]).Section = 0;
             remove(lastLine)(f);
         },
         0},
        {"redo after an undo",
         [](Deletion& f) {
             Undelete2(f.store, f.nb);
             PonowUndelete(f.store, f.nb);
         },
         0},
        {"the last line once more", remove(lastLine), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        d.store.Mesh(1).EyeDistance = 7;
        step.act(d);
        // The twin keeps nothing: no lists for the cleaning, no run to build on.
        twin.store.Cleaned.reset();
        twin.gen.ZerujMES(twin.store);
        twin.store.Settings.MeshStale = 1;
        step.act(twin);
        if (step.partial >= 0) {
            EXPECT_EQ(d.store.Mesh(1).EyeDistance == 7, step.partial == 1);
        }
        ExpectSameModel(d.store, twin.store.CopyObjects(), twin.store.Register);
        ExpectSameMesh(MeshContent(d.store), MeshContent(twin.store));
    }
}
