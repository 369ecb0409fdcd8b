// A 2D model holds Z and the turns about X and Y at every node: the loads
// that act there and the structure that leaves the XY plane are found
// before the computation, named in the question, and the compute command
// follows the answer.

#include <gtest/gtest.h>

#include "analysis/compute_command.h"
#include "analysis/plane_model_check.h"
#include "analysis_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// A BEAM-3D bar of 4 m from the object line 3 (points 1 and 2), meshed in
// two elements with their orientation nodes 1 above the plane as a 2D model
// orients them, and the register entry `load` of scheme 1 (or of kind
// `kind`) attached to the line.
struct PlaneBar : AnalysisModel {
    int line = 0, load = 0;
    PlaneBar(float endZ, int kind, const char* direction, float value, int component) {
        s.Units.Model3D = 0;
        Material();
        Schemes(1);
        const int p1 = Point(0, 0, 0), p2 = Point(4, 0, endZ);
        line = Line(p1, p2);
        load = Entry(3, kind, "P", {"1", "10", direction});
        s.Obj(line).Registers.Include(load - 1);
        const int a = Node(0, 0, 0), b = Node(2, 0, endZ / 2), c = Node(4, 0, endZ);
        const int up1 = Node(0, 0, 1), up2 = Node(2, 0, endZ / 2 + 1);
        for (auto [m, n, o] : {std::tuple{a, b, up1}, std::tuple{b, c, up2}})
            s.Mesh(Element(Beam, {m, n, o})).SourceObject = line;
        if (component) Load(b, 1, component - 1, value);
    }
};

} // namespace

TEST(PlaneModelCheck, FindsLoadsIntoTheHoldsAndStructureOffThePlane) {
    struct Case {
        const char* name;
        float endZ;
        int kind;
        const char* direction;
        float value;
        int component; // 1..6, 0 none
        int scheme, directionFound;
        bool off;
    };
    const Case cases[] = {
        {"in-plane force", 0, 1, "y", 10, 2, 0, 0, false},
        {"force along Z", 0, 1, "z", 10, 3, 1, 3, false},
        {"moment about X", 0, 1, "fix", 10, 4, 1, 4, false},
        {"moment about Y", 0, 1, "fiy", -10, 5, 1, 5, false},
        {"in-plane moment", 0, 1, "fiz", 10, 6, 0, 0, false},
        // The nodal slots of masses are no forces held.
        {"masses", 0, 8, "trans", 10, 3, 0, 0, false},
        // Rounding left in a slot of an in-plane load.
        {"rounding", 0, 1, "y", 1e-12f, 3, 0, 0, false},
        {"bar rising out of the plane", 1, 1, "y", 10, 2, 0, 0, true},
        {"within the merge precision", 0.0005f, 1, "y", 10, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneBar m(c.endZ, c.kind, c.direction, c.value, c.component);
        if (std::string(c.name) == "rounding") m.Load(2, 1, 1, 10); // the load the rounding goes with
        const PlaneModelLeak leak = FindPlaneModelLeak(m.s);
        EXPECT_EQ(leak.Scheme, c.scheme);
        EXPECT_EQ(leak.Direction, c.directionFound);
        if (c.scheme) {
            EXPECT_EQ(leak.Entry, m.load);
            EXPECT_EQ(leak.LoadObject, m.line);
        }
        EXPECT_EQ(leak.OffNode != 0, c.off);
        if (c.off) {
            EXPECT_EQ(leak.OffObject, m.line);
            EXPECT_FLOAT_EQ(leak.PlaneZ, 0);
            EXPECT_FLOAT_EQ(leak.Z, 0.5f);
        }
        EXPECT_EQ(leak.Found(), c.scheme != 0 || c.off);

        // A 3D model holds nothing of this.
        m.s.Units.Model3D = 1;
        EXPECT_FALSE(FindPlaneModelLeak(m.s).Found());
    }
}

TEST(PlaneModelCheck, TheQuestionNamesTheLoadAndThePlaneInBothLanguages) {
    PlaneBar m(1, 1, "z", 10, 3);
    const PlaneModelLeak leak = FindPlaneModelLeak(m.s);
    ASSERT_TRUE(leak.Scheme && leak.OffNode);
    const QString polish = PlaneModelQuestion(m.s, leak);
    EXPECT_TRUE(
        polish.contains(QString::fromUtf8("Obciążenie „P” (Siła skupiona) schematu 1 na obiekcie nr 3 "
                                          "działa wzdłuż osi Z")))
        << polish.toStdString();
    EXPECT_TRUE(
        polish.contains(QString::fromUtf8("Obiekt nr 3 wychodzi z płaszczyzny modelu: sięga Z = 0,5")))
        << polish.toStdString();
    EXPECT_TRUE(polish.contains(QString::fromUtf8("[TAK] - przełącz model na Model 3D i oblicz")));
    m.s.Language = 1;
    const QString english = PlaneModelQuestion(m.s, leak);
    EXPECT_TRUE(english.contains("The load \"P\" (Force) of scheme 1 on object no. 3 acts along Z"))
        << english.toStdString();
    EXPECT_TRUE(english.contains("Object no. 3 leaves the model's plane: it reaches Z = 0,5"));
    EXPECT_TRUE(english.contains("[CANCEL] - do not compute."));
}

namespace {

// The compute command on the bar loaded along Z, in the mesh view: the
// mesh button follows what the command sets.
struct PlaneEditor : Editor {
    bool meshDown = true;
    bool MeshButtonDown() const override { return meshDown; }
    void SetMeshButtonDown(bool down) override { meshDown = down; }
    void SetSaveButtonDown(bool down) override { saveDown = down; }
};
struct CountingMesh : QuietMesh {
    int runs = 0;
    void GenerujSiatke(ModelStore&) override { ++runs; }
};

} // namespace

TEST(PlaneModelCheck, TheComputeCommandFollowsTheAnswer) {
    struct Case {
        int32_t answer;
        ComputeOutcome outcome;
        uint8_t model3D;
        int meshRuns;
        bool written;
    };
    const Case cases[] = {
        {mrCancel, ComputeOutcome::Cancelled, 0, 0, false},
        {mrNo, ComputeOutcome::Launched, 0, 0, true},
        // Yes: 3D, the model changed, its mesh made again for 3D.
        {mrYes, ComputeOutcome::Launched, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PlaneBar m(0, 1, "z", 10, 3);
        PlaneEditor editor;
        CountingMesh mesh;
        m.nb.Install(editor);
        m.nb.Install(mesh);
        m.messages.answers = {c.answer};
        ComputeCommandHooks hooks;
        bool launched = false;
        hooks.Launch = [&] { launched = true; };
        EXPECT_EQ(Obliczenia19(m.s, m.nb, hooks), c.outcome);
        ASSERT_GE(m.messages.texts.size(), 1);
        EXPECT_TRUE(m.messages.texts[0].startsWith(QString::fromUtf8("Model jest płaski")));
        EXPECT_EQ(m.s.Units.Model3D, c.model3D);
        EXPECT_EQ(mesh.runs, c.meshRuns);
        EXPECT_EQ(launched, c.written);
        EXPECT_EQ(QFile::exists(m.ZivPath()), c.written);
        // The 3D switch is saved with the model before its input is written.
        EXPECT_EQ(editor.saves, c.answer == mrYes ? 1 : 0);
    }
}
