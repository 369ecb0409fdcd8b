// From a model to a written input the computation module accepts: the mesh
// generator meshes a portal frame, "Oblicz" renumbers its nodes, saves
// nothing (the model is saved), writes the ".ZIV", and the module reads and
// computes it.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "analysis/binary_results.h"
#include "analysis/compute_command.h"
#include "analysis/text_results.h"
#include "core/quiet_services.h"
#include "mesh/bandwidth.h"
#include "mesh/run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

struct RenumberingEditor : FakeEditor {
    bool bandwidth = true;
    void SetBandwidthReductionEnabled(bool on) override { bandwidth = on; }
    bool BandwidthReductionEnabled() const override { return bandwidth; }
};

struct ComputeRoad : RunFixture {
    RenumberingEditor window;
    QTemporaryDir dir;
    ComputeRoad() {
        nb.Install(window);
        store.ModelFileName = dir.filePath("Rama.klt");
        store.WorkingFolder = dir.path() + '/';
    }
    static QString Module() { return QStringLiteral(KELTA_BINARY_DIR "/modul-264"); }
    static bool ModuleBuilt() { return QFile::exists(Module()); }
    // Runs the module on "Rama.ZIV" in statics; returns its "error.tmp".
    QByteArray RunModule() {
        QFile params(dir.filePath("AST1.TMP"));
        if (!params.open(QIODevice::WriteOnly)) return "no parameter file";
        params.write((dir.filePath("Rama.ZIV") + "\r\n" + dir.filePath("Rama.WYN") + "\r\n").toUtf8());
        params.write("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n");
        params.close();
        QProcess run;
        run.start(Module(), {params.fileName()});
        if (!run.waitForFinished(60000)) return "the module did not finish";
        QFile status(dir.filePath("error.tmp"));
        if (!status.open(QIODevice::ReadOnly)) return "no error.tmp";
        return status.readAll() + run.readAllStandardOutput();
    }
};

} // namespace

TEST_F(ComputeRoad, AMeshedFrameIsRenumberedWrittenAndReadByTheModule) {
    const int material = Entry(1, 1, {"Stal", "205000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    const int section = Entry(2, 2, {"IPE", "0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int support = Entry(4, 1, {"S", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    const int reaction = Entry(4, 2, {"R", "0,0", "0,0", "-1,0", "No"});
    Entry(3, 1, {"F", "1", "10,0", "x"});
    store.Header.SchemeCount = 1;
    const int p[4] = {build.Point(0, 0, 0), build.Point(0, 0, 3), build.Point(4, 0, 3), build.Point(4, 0, 0)};
    for (auto [a, b] : {std::pair(0, 1), std::pair(1, 2), std::pair(3, 2)}) {
        const int l = build.Line({p[a], p[b]}, 4, 2);
        Attach(l, material);
        Attach(l, section);
        if (a != 1) { // the columns are held along their length, with reactions
            Attach(l, support);
            Attach(l, reaction);
        }
    }
    window.meshDown = true;
    FitExtent();
    gen.GenerujSiatke(store);
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    window.bandwidth = true;

    ComputeCommandHooks hooks;
    int genMes = 0;
    hooks.GenMes = [&] { ++genMes; };
    ASSERT_EQ(Obliczenia19(store, nb, hooks), ComputeOutcome::Launched) << log.lines.join('\n').toStdString();
    EXPECT_EQ(genMes, 0);
    EXPECT_FALSE(window.bandwidth);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& l) {
        return l.startsWith(QString::fromUtf8("Szerokość końcowa półpasma = "));
    }));
    EXPECT_EQ(HalfBandwidth(store).Width, 2); // a chain of bars after Sloan's numbering

    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    const QByteArray answer = RunModule();
    EXPECT_TRUE(answer.startsWith("0")) << answer.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("Rama.WYN")));
}

// A point of the empty type "----" (no material asked, no nodes written) is
// carried through the computation as an inert element: the frame computes,
// and its results convert with the element in its place.
TEST_F(ComputeRoad, AnEmptyTypePointComputesAndItsResultsConvert) {
    const int material = Entry(1, 1, {"Stal", "205000000", "0,3", "78,5", "7,85", "0,000012", "auto"});
    const int section = Entry(2, 2, {"IPE", "0,00285", "0", "", "6,98E-08", "1,943E-05", "1,42E-06"});
    const int support = Entry(4, 1, {"S", "Yes", "Yes", "Yes", "Yes", "Yes", "Yes"});
    Entry(3, 1, {"F", "1", "10,0", "x"}); // scheme 1, attached to nothing
    store.Header.SchemeCount = 1;
    const int p[4] = {build.Point(0, 0, 0), build.Point(0, 0, 3), build.Point(4, 0, 3), build.Point(2, 0, 5)};
    const int column = build.Line({p[0], p[1]}, 2, 2);
    const int beam = build.Line({p[1], p[2]}, 2, 2);
    for (int entry : {material, section, support})
        Attach(column, entry);
    for (int entry : {material, section})
        Attach(beam, entry);
    // One point at the frame's corner and one away from every bar, neither
    // with a material.
    store.Obj(p[1]).ElementType = EmptyElementType;
    store.Obj(p[3]).ElementType = EmptyElementType;
    window.meshDown = true;
    FitExtent();
    gen.GenerujSiatke(store);
    ASSERT_NE(store.MeshErrorFlag, 1) << log.lines.join('\n').toStdString();
    // A downward force at the beam's free end (not at its orientation node
    // beside it).
    auto isTip = [](const TPoint3D& p) { return p.X == 4.0f && p.Y == 0.0f && p.Z == 3.0f; };
    int tip = 0;
    for (int n = 1; n <= store.Counters.NN; ++n)
        if (isTip(store.Mesh(n).Coordinates)) tip = n;
    ASSERT_GT(tip, 0);
    auto& loads = store.Mesh(tip).SchemeLoads;
    if (!loads) loads = std::make_unique<std::vector<float>>();
    loads->assign(6, 0.0f);
    (*loads)[2] = -10.0f;
    ASSERT_EQ(Obliczenia19(store, nb, ComputeCommandHooks()), ComputeOutcome::Launched)
        << log.lines.join('\n').toStdString();
    ASSERT_TRUE(ModuleBuilt()) << "the computation module is not built: the tests that run it depend on it";
    const QByteArray answer = RunModule();
    ASSERT_TRUE(answer.startsWith("0")) << answer.toStdString();

    LoadedResults loaded;
    ResultsProblem problem;
    ASSERT_TRUE(KonwertujWynDoBit(dir.filePath("Rama.WYN"), dir.filePath("Rama.BIT"), store, loaded, problem))
        << problem.En.toStdString();
    const ResultsFileInfo info = loaded.Info;
    ModelStore results;
    ApplyLoadedResults(results, std::move(loaded));
    int empty = 0;
    for (int e = 1; e <= results.Counters.NE; ++e)
        if (results.Mesh(e).Type == EmptyElementType) ++empty;
    EXPECT_EQ(empty, 2);
    // The cantilever's tip deflection P L^3 / (3 E J): the inert elements
    // take nothing.
    ResultsFile file;
    QString reason;
    ASSERT_TRUE(file.Open(info, reason)) << reason.toStdString();
    std::vector<float> set;
    ASSERT_TRUE(file.ReadNodeSet(NodeFamily::Displacements, 1, set));
    float uz = 0;
    for (int n = 1; n <= results.Counters.NN; ++n)
        if (isTip(results.Mesh(n).Coordinates)) uz = set[size_t(6 * (n - 1) + 2)];
    const double expected = -10.0 * 64.0 / (3.0 * 205000000.0 * 1.943e-05);
    EXPECT_NEAR(uz, expected, 1e-3 * std::fabs(expected));
}
