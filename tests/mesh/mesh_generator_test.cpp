// The mesh generation driver with fake windows: both forms of a run, the
// save question, the stop request, a second run while the mesh is shown,
// gravity, and the messages of bad register cells.

#include "core/quiet_services.h"
#include "core/undo_history.h"
#include "mesh/object_meshers.h"
#include "run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct DriverFixture : RunFixture {
    int material = 0, section = 0;
    DriverFixture() {
        material = Entry(1, 1, {"Iso1", "1"});
        section = Entry(2, 2, {"AJ1", "0,01", "0", "0", "1", "1", "1"});
    }
    int Beam(const TPoint3D& a, const TPoint3D& b, int divisions, int type = 2) {
        const int p = build.Point(a.X, a.Y, a.Z), q = build.Point(b.X, b.Y, b.Z);
        return Beam(p, q, divisions, type);
    }
    int Beam(int p, int q, int divisions, int type = 2) {
        const int l = build.Line({p, q}, divisions, type);
        Attach(l, material);
        Attach(l, section);
        return l;
    }
    // A snapshot after the model was built, as the entry windows leave it.
    void Snapshot() {
        store.UndoEnabled = true;
        KopiaDanych(store, nb);
        editor.saveDown = false;
    }
};

using Driver = DriverFixture;

// Counts the generators the run calls; the point generator adds a spring.
struct CountingLoads : LoadGenerators {
    std::vector<int> calls;
    int result = 0;
    int BodyLoads(MeshRun&) override { return calls.push_back(1), result; }
    int SurfaceLoads(MeshRun&) override { return calls.push_back(2), result; }
    int LineLoads(MeshRun&) override { return calls.push_back(3), result; }
    int PointLoads(MeshRun&, int, int) override { return calls.push_back(4), result; }
};

TEST_F(Driver, ObjectsWithoutElementTypeGiveAnEmptyMesh) {
    const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0);
    build.Line({p, q}, 3, 0);
    RunFull();
    EXPECT_EQ(store.Counters.NN, 0);
    EXPECT_EQ(store.Counters.NE, 0);
    EXPECT_TRUE(log.Has(QStringLiteral("Liczba obiektów = 3.")));
    EXPECT_TRUE(log.Has(QStringLiteral("Liczba węzłów = 0. Liczba elementów = 0.")));
    EXPECT_EQ(log.lines.back(), QStringLiteral("=>"));
}

// The tray's bar follows the work: each run starts at 0, and the last text
// of a finished run stands over a full bar, with loads and without.
TEST_F(Driver, TheTrayBarStartsAtZeroAndEndsFull) {
    const int l = Beam({0, 0, 0}, {4, 0, 0}, 4);
    for (const bool loads : {false, true}) {
        SCOPED_TRACE(loads);
        if (loads) {
            Attach(l, Entry(3, 2, {"q", "1", "-1", "y"}));
            store.Header.SchemeCount = 1;
        }
        tray.progressAtOpen.clear();
        RunFull();
        ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
        ASSERT_GE(tray.progressAtOpen.size(), 2u);
        EXPECT_EQ(tray.progressAtOpen.front(), 0);
        EXPECT_EQ(tray.progressAtOpen.back(), 100);
        gen.PokazModel(store, true);
    }
}

// A full run gives the nodes the loads and the supports of the points on
// them whatever the scheme list holds: the schemes are those the
// register's loads name (the list counts named schemes only, and a model
// may have none), and a model without loads keeps its supports.
TEST_F(Driver, PointLoadsAndSupportsReachTheNodesWithoutANamedScheme) {
    const int root = build.Point(0, 0, 0), tip = build.Point(2, 0, 0);
    Beam(root, tip, 2);
    const int support = Entry(4, 1, {"Sup1", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    Attach(root, support);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        if (loaded) Attach(tip, Entry(3, 1, {"P", "1", "-7,5", "y"}));
        store.Header.SchemeCount = 0; // no scheme name entry
        RunFull();
        ASSERT_EQ(store.MeshErrorFlag, 0) << log.lines.join('\n').toStdString();
        EXPECT_EQ(store.Counters.NLS, loaded ? 1 : 0);
        double sum = 0;
        for (int n = 1; n <= store.Counters.NN; ++n) {
            const bool atRoot = OdlRec(Node(n).Coordinates, {0, 0, 0}) < 1e-6f;
            EXPECT_EQ(Node(n).NodeRegisters.Contains(support - 1), atRoot) << n;
            if (Node(n).SchemeLoads && Node(n).SchemeLoads->size() >= 2) sum += (*Node(n).SchemeLoads)[1];
        }
        EXPECT_DOUBLE_EQ(sum, loaded ? -7.5 : 0.0);
        gen.PokazModel(store, true);
    }
}

TEST_F(Driver, LinesSharingAnEndShareItsNodeAndAPointElementJoinsIt) {
    const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0), r = build.Point(1, 1, 0);
    store.Obj(q).ElementType = 21; // "CONTACT", no material needed
    Beam(p, q, 1);
    Beam(q, r, 1);
    RunFull();
    ASSERT_EQ(store.Counters.NE, 3); // the point element and two bars
    EXPECT_EQ(store.Counters.NN, 1 + 2 + 2);
    const int shared = Element(1).Nodes[0];
    EXPECT_EQ(Element(1).Type, 21);
    EXPECT_EQ(Element(1).Nodes[1], shared);
    EXPECT_EQ(Element(2).Nodes[1], shared);
    EXPECT_EQ(Element(3).Nodes[0], shared);
    ExpectNear(Node(shared).Coordinates, {1, 0, 0});
    EXPECT_TRUE(Node(shared).NodeGroups.Contains(0));
}

TEST_F(Driver, MultilineMeshesOnlyThroughItsMembers) {
    const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0), r = build.Point(2, 0, 0);
    const int a = Beam(p, q, 2), b = Beam(q, r, 3);
    const int m = build.Multiline({a, b});
    store.Obj(m).ElementType = 2;
    Attach(m, material);
    RunFull();
    EXPECT_EQ(store.Counters.NE, 5);
    for (int e = 1; e <= 5; ++e)
        EXPECT_NE(Element(e).SourceObject, m);
}

TEST_F(Driver, SilentRunMeshesCoarse) {
    const int straight = Beam({0, 0, 0}, {10, 0, 0}, 10);
    const int a = build.Point(2, 5, 0), b = build.Point(0, 7, 0), c = build.Point(0, 5, 0);
    const int arc = build.Line({a, b, c}, 10);
    Attach(arc, material);
    Attach(arc, section);
    RunSilent();
    int bars[2] = {0, 0};
    for (int e = 1; e <= store.Counters.NE; ++e) {
        if (Element(e).SourceObject == straight) ++bars[0];
        if (Element(e).SourceObject == arc) ++bars[1];
    }
    EXPECT_EQ(bars[0], 1);
    EXPECT_EQ(bars[1], 10);
    EXPECT_TRUE(tray.titles.isEmpty());
    EXPECT_EQ(store.Settings.ModelView, 1);
    EXPECT_EQ(store.Undo.Position(), 0); // a silent run takes no snapshot
}

// A cube of eight points, twelve edge lines with the given divisions and six
// faces, as a solid of type "BOD-8w".
int Cube(DriverFixture& f, std::array<int, 12> divisions, int corners = 8) {
    const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    int p[8];
    for (int k = 0; k < 8; ++k)
        p[k] = f.build.Point(c[k][0], c[k][1], c[k][2]);
    const int ends[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                             {7, 6}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    int e[12];
    for (int k = 0; k < 12; ++k)
        e[k] = f.build.Line({p[ends[k][0]], p[ends[k][1]]}, divisions[size_t(k)], 0);
    const int s =
        f.build.Solid({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]},
                      {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11]}, {});
    if (corners != 8) f.store.Obj(s).Len(1) = uint8_t(corners);
    f.store.Obj(s).ElementType = 10;
    f.Attach(s, f.material);
    return s;
}

TEST_F(Driver, SolidsThatCannotBeMeshedAreReportedNotPassedOver) {
    struct Case {
        const char* name;
        std::array<int, 12> d;
        int corners;
    } cases[] = {
        {"unequal edges of the first family", {4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, 4}, 8},
        {"six corners", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Inicjuj();
        log.lines.clear();
        material = Entry(1, 1, {"Iso1", "1"});
        const int s = Cube(*this, c.d, c.corners);
        RunSilent();
        EXPECT_EQ(store.MeshErrorFlag, 1);
        EXPECT_TRUE(log.Has(QStringLiteral("Błąd generacji bryły nr %1").arg(s)));
        EXPECT_EQ(store.Counters.NE, 0);
    }
}

TEST_F(Driver, SaveQuestionDecidesTheMarkAndWhetherTheRunGoesOn) {
    struct Case {
        const char* name;
        bool unsaved;
        int32_t answer;
        bool saveSucceeds;
        bool runs;
        uint8_t mark;
    } cases[] = {
        {"yes, saved", true, mrYes, true, true, 0},
        {"yes, the save fails", true, mrYes, false, false, 7},
        {"no", true, mrNo, true, true, 1},
        {"cancel", true, mrCancel, true, false, 7},
        {"nothing to save", false, mrCancel, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Inicjuj();
        material = Entry(1, 1, {"Iso1", "1"});
        section = Entry(2, 2, {"AJ1", "0,01", "0,0", "0", "0,0", "0,0", "0,0"});
        Beam({0, 0, 0}, {1, 0, 0}, 2);
        Snapshot();
        store.Settings.ModelView = 1;
        store.Settings.MeshView = 0;
        store.Settings.ModelModifiedMark = 7; // left from an earlier run
        editor.saveDown = c.unsaved;
        editor.saveSucceeds = c.saveSucceeds;
        messages.answer = c.answer;
        messages.texts.clear();
        RunFull();
        EXPECT_EQ(messages.texts.size(), c.unsaved ? 1u : 0u);
        EXPECT_EQ(editor.meshDown, c.runs);
        EXPECT_EQ(store.Settings.MeshView, c.runs ? 1 : 0);
        EXPECT_EQ(store.Counters.NE, c.runs ? 2 : 0);
        EXPECT_EQ(store.Settings.ModelModifiedMark, c.mark);
        if (c.runs) {
            gen.PokazModel(store, true);
            EXPECT_EQ(editor.saveDown, c.mark == 1); // "Zapisz model" shows what was left unsaved
        }
    }
}

TEST_F(Driver, StopEndsTheRunWithNothingMoreGenerated) {
    struct Case {
        const char* name;
        int check;            // the reading of the stop request that sees the press
        std::vector<int> ran; // the generators called before it
    } cases[] = {
        {"between objects", 2, {}},
        {"between the load generators", 5 + 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Inicjuj();
        log.lines.clear();
        material = Entry(1, 1, {"Iso1", "1"});
        section = Entry(2, 2, {"AJ1", "0,01", "0,0", "0", "0,0", "0,0", "0,0"});
        Entry(3, 1, {"P1", "1", "1,0", "x"});
        store.Header.SchemeCount = 1;
        CountingLoads loads;
        gen.Loads = &loads;
        const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0);
        Beam(p, q, 2);
        Beam(q, build.Point(2, 0, 0), 2);
        Snapshot();
        const std::vector<ModelObject> objects = store.CopyObjects();
        const PropertyRegister reg = store.Register;
        store.Settings.ModelView = 1;
        tray.checks = 0;
        tray.stopAtCheck = c.check;
        RunFull();
        EXPECT_EQ(loads.calls, c.ran);
        EXPECT_EQ(store.Counters.NN, 0);
        EXPECT_EQ(store.Counters.NE, 0);
        EXPECT_EQ(store.Settings.MeshStale, 1);
        EXPECT_EQ(store.MeshErrorFlag, 1);
        EXPECT_TRUE(log.Has(QStringLiteral("Generowanie siatki przerwane.")));
        EXPECT_FALSE(editor.meshDown);
        EXPECT_EQ(store.Settings.ModelView, 1);
        EXPECT_EQ(store.Settings.MeshView, 0);
        EXPECT_FALSE(tray.shown);
        EXPECT_TRUE(editor.enabled);
        ExpectSameModel(store, objects, reg);
        tray.stopAtCheck = -1;
        gen.Loads = nullptr;
    }
}

// A surface mesher that, like the real one, appends an auxiliary point
// object at every call; here the point carries an element type, so meshing
// it again would show.
struct AppendingMeshers : ObjectMeshers {
    int calls = 0;
    void MeshSurface(MeshRun& run, int object, int32_t, int32_t, int32_t, int, int, int, int) override {
        ++calls;
        ModelStore& s = run.Store;
        const int corner = s.Obj(object).Ref(1, 1);
        const int e = run.NewElement();
        MeshRecord& r = s.Mesh(e);
        r.Type = 3;
        for (int k = 0; k < 3; ++k)
            r.Nodes[size_t(k)] = run.NewNode(s.Obj(s.Obj(object).Ref(1, k + 1)).Point);
        r.ElementGroups = SetofByte{0};
        const int aux = s.AddObject(KindPoint);
        s.Obj(aux).Point = s.Obj(corner).Point + TPoint3D{0.25f, 0.25f, 0};
        s.Obj(aux).ElementType = 21;
        s.Obj(aux).Groups = SetofByte{0};
    }
};

TEST_F(Driver, SecondRunWhileTheMeshIsShownStartsFromTheFirstRunsSnapshot) {
    AppendingMeshers meshers;
    gen.Meshers = &meshers;
    const int a = build.Point(0, 0, 0), b = build.Point(1, 0, 0), c = build.Point(0, 1, 0);
    const int ab = build.Line({a, b}, 1, 0), bc = build.Line({b, c}, 1, 0), ca = build.Line({c, a}, 1, 0);
    const int plate = build.Surface({a, b, c}, {ab, bc, ca});
    store.Obj(plate).ElementType = 3;
    Attach(plate, material);
    Attach(plate, Entry(2, 1, {"t1", "0,2", "0,0", "0,0", "0,0"}));
    const int g1 = Entry(3, 4, {"G1", "1", "9,81", "z"});
    store.Header.SchemeCount = 1;
    Snapshot();
    const std::vector<ModelObject> objects = store.CopyObjects();
    const PropertyRegister reg = store.Register;
    store.Settings.ModelView = 1;

    RunFull();
    const int ne = store.Counters.NE, n = store.Header.N, position = store.Undo.Position();
    EXPECT_EQ(n, int(objects.size()) + 1); // the auxiliary point
    EXPECT_TRUE(store.Obj(plate).Registers.Contains(g1 - 1));

    // The compute command, or closing the register, runs the mesher again.
    store.Settings.MeshStale = 1;
    gen.GenerujSiatke(store);
    EXPECT_EQ(store.Counters.NE, ne);
    EXPECT_EQ(store.Header.N, n);
    EXPECT_EQ(store.Undo.Position(), position); // no second snapshot
    EXPECT_EQ(meshers.calls, 2);

    gen.PokazModel(store, true);
    ExpectSameModel(store, objects, reg);
    gen.Meshers = nullptr;
}

TEST_F(Driver, GravityForTheWholeStructureActsInEverySchemeWhateverIsShown) {
    struct SchemeTwo : FakeEditor {
        int CurrentScheme() const override { return 2; }
    } shown;
    shown.meshDown = true;
    nb.Install(shown);
    const int l = Beam({0, 0, 0}, {1, 0, 0}, 1);
    const int g1 = Entry(3, 4, {"G1", "1", "9,81", "z"});
    const int g2 = Entry(3, 4, {"G2", "2", "9,81", "z"});
    store.Header.SchemeCount = 2;
    Snapshot();
    shown.saveDown = false;
    FitExtent();
    gen.GenerujSiatke(store);
    EXPECT_TRUE(store.Obj(l).Registers.Contains(g1 - 1));
    EXPECT_TRUE(store.Obj(l).Registers.Contains(g2 - 1));
    EXPECT_EQ(store.Counters.NLS, 2);
    gen.PokazModel(store, true);
    EXPECT_FALSE(store.Obj(l).Registers.Contains(g1 - 1)); // the return to the model detaches them
    nb.Install(editor);
}

TEST_F(Driver, BadCellsAreReportedAndLeaveTheModelAsItWas) {
    struct Case {
        const char* name;
        int group, kind;
        std::vector<const char*> cells;
        bool attach;
        const char* line; // <line>: the line's number
    } cases[] = {
        {"degree of a bar above 6",
         2,
         6,
         {"Gauss1", "2", "7"},
         true,
         "BŁĄD: Nieprawidłowa wartość w komórce 2 wpisu Gauss1. Obiekt nr. <line>"},
        {"degree that is no number",
         2,
         6,
         {"Gauss1", "2", "x"},
         true,
         "BŁĄD: Nieprawidłowa wartość w komórce 2 wpisu Gauss1. Obiekt nr. <line>"},
        {"scheme 0 of a load",
         3,
         1,
         {"P1", "0", "1,0", "x"},
         false,
         "BŁĄD: Nieprawidłowa wartość w komórce 1 wpisu P1"},
        {"scheme beyond the scheme table",
         3,
         1,
         {"P1", "256", "1,0", "x"},
         false,
         "BŁĄD: Nieprawidłowa wartość w komórce 1 wpisu P1"},
        {"moving load past the last scheme",
         3,
         11,
         {"Move1", "250", "7"},
         false,
         "BŁĄD: Nieprawidłowa wartość w komórce 2 wpisu Move1"},
        {"section area that is no number",
         2,
         2,
         {"AJ2", "abc", "0,0", "0", "0,0", "0,0", "0,0"},
         true,
         "BŁĄD: Nieprawidłowa wartość w komórce 1 wpisu AJ2. Obiekt nr. <line>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Inicjuj();
        log.lines.clear();
        material = Entry(1, 1, {"Iso1", "1"});
        section = 0;
        const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0);
        const int l = build.Line({p, q}, 2);
        Attach(l, material);
        const int n = ++store.Register.Count;
        RegisterEntry& e = store.Register.Entry(n);
        e.Group = uint8_t(c.group);
        e.Kind = uint8_t(c.kind);
        for (size_t k = 0; k < c.cells.size(); ++k)
            e.Cells[k] = QString::fromUtf8(c.cells[k]);
        if (c.attach) Attach(l, n);
        if (c.group != 2 || c.kind != 2)
            Attach(l, Entry(2, 2, {"AJ1", "0,01", "0,0", "0", "0,0", "0,0", "0,0"}));
        Snapshot();
        const std::vector<ModelObject> objects = store.CopyObjects();
        const PropertyRegister reg = store.Register;
        store.Settings.ModelView = 1;
        RunFull();
        EXPECT_EQ(store.MeshErrorFlag, 1);
        const QString expected =
            QString::fromUtf8(c.line).replace(QStringLiteral("<line>"), QString::number(l));
        EXPECT_TRUE(log.Has(expected)) << log.lines.join('\n').toStdString();
        EXPECT_EQ(tray.titles.back(), QStringLiteral("Błąd..."));
        EXPECT_TRUE(tray.runCaption.isEmpty());
        EXPECT_EQ(tray.closeCaption, QStringLiteral("Zamknij"));
        EXPECT_EQ(editor.saves, 0); // the user's file is not touched
        gen.PokazModel(store, true);
        ExpectSameModel(store, objects, reg);
    }
}

TEST_F(Driver, MissingMaterialIsAnErrorAndTheFinalTraySaysSo) {
    const int p = build.Point(0, 0, 0), q = build.Point(1, 0, 0);
    const int l = build.Line({p, q}, 1);
    Attach(l, section);
    RunFull();
    EXPECT_EQ(store.MeshErrorFlag, 1);
    EXPECT_TRUE(log.Has(QStringLiteral("BŁĄd: Nie przydzielono materiału. Obiekt nr. %1").arg(l)));
    EXPECT_EQ(tray.titles.back(), QStringLiteral("Błąd..."));
    EXPECT_EQ(store.Counters.NE, 1); // meshed all the same
}

TEST_F(Driver, GoodRunEndsWithTheComputeTrayAndTheMeshShown) {
    Beam({0, 0, 0}, {1, 0, 0}, 2);
    store.Language = 1;
    RunFull();
    EXPECT_EQ(store.MeshErrorFlag, 0);
    EXPECT_EQ(tray.titles.front(), QStringLiteral("Wait..."));
    EXPECT_EQ(tray.titles.back(), QStringLiteral("OK..."));
    EXPECT_EQ(tray.runCaption, QStringLiteral("RUN"));
    EXPECT_EQ(tray.closeCaption, QStringLiteral("Close"));
    EXPECT_EQ(store.Settings.MeshView, 1);
    EXPECT_EQ(store.Settings.ModelView, 0);
    EXPECT_EQ(editor.meshDisplay, 1);
    EXPECT_EQ(log.maxMin, 1);
    EXPECT_TRUE(log.Has(QStringLiteral("Number of nodes = 5. Number of elements = 2.")));
    EXPECT_EQ(store.Settings.ShownElementCount, 2);
}

} // namespace
