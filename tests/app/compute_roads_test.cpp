// Every road to a computation hands the module the model as built in the
// windows: the solver input holds the supports and the loads the model
// carries, whichever road led to "Oblicz", and the results agree with the
// hand solution of the structure.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

#include "windows_run_fixture.h"

using namespace kelta;
using namespace kelta::test;

namespace {

// What a solver input says of the model's supports and loads: per node its
// coordinates and freedom codes, the support springs (BRZEG-3D) from each
// node, and the nodal loads of each scheme.
struct WrittenInput {
    struct Node {
        double x = 0, y = 0, z = 0;
        std::array<int, 6> codes{};
    };
    std::map<int, Node> nodes;
    std::multimap<int, int> springs; // supported node -> the spring's other node
    std::map<int, std::map<int, std::array<double, 6>>> loads; // scheme -> node -> loads
    bool read = false;

    // The directions X (0) and Y (1) held at node n, by a freedom code or by
    // a spring to a node set off along that direction.
    bool Holds(int n, int direction) const {
        const auto it = nodes.find(n);
        if (it == nodes.end()) return false;
        if (it->second.codes[size_t(direction)] == 1) return true;
        auto [from, to] = springs.equal_range(n);
        for (auto s = from; s != to; ++s) {
            const auto other = nodes.find(s->second);
            if (other == nodes.end()) continue;
            const double d[3] = {other->second.x - it->second.x, other->second.y - it->second.y,
                                 other->second.z - it->second.z};
            if (std::abs(d[direction]) > 1e-6 && std::abs(d[1 - direction]) < 1e-6) return true;
        }
        return false;
    }
    double LoadSum(int scheme, int direction) const {
        double sum = 0;
        const auto it = loads.find(scheme);
        if (it == loads.end()) return 0;
        for (const auto& [n, v] : it->second)
            sum += v[size_t(direction)];
        return sum;
    }
    int NodeAt(double x, double y) const {
        for (const auto& [n, node] : nodes)
            if (std::abs(node.x - x) < 1e-4 && std::abs(node.y - y) < 1e-4 && std::abs(node.z) < 1e-4) return n;
        return 0;
    }
};

WrittenInput ReadInput(const QString& path) {
    WrittenInput in;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return in;
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    auto fields = [&](int i) { return lines.value(i).split(' ', Qt::SkipEmptyParts); };
    const QStringList counts = fields(1);
    if (counts.size() < 10) return in;
    const int nn = counts[0].toInt(), ne = counts[2].toInt(), materials = counts[4].toInt(),
              schemes = counts[5].toInt(), groups = counts[8].toInt();
    int at = 2;
    for (int k = 0; k < nn; ++k, ++at) {
        const QStringList f = fields(at);
        if (f.size() < 10) return in;
        WrittenInput::Node node;
        for (int c = 0; c < 6; ++c)
            node.codes[size_t(c)] = f[1 + c].toInt();
        node.x = f[7].toDouble(), node.y = f[8].toDouble(), node.z = f[9].toDouble();
        in.nodes[f[0].toInt()] = node;
    }
    at += materials + 22 + groups;
    for (int k = 0; k < ne; ++k, ++at) {
        const QStringList f = fields(at);
        if (f.size() < 7) return in;
        if (f[1].toInt() == 19) in.springs.insert({f[5].toInt(), f[6].toInt()});
    }
    for (int s = 0; s < schemes; ++s) {
        const QStringList head = fields(at++);
        if (head.size() < 3) return in;
        const int scheme = head[0].toInt();
        for (int k = 0; k < nn; ++k, ++at) {
            const QStringList f = fields(at);
            if (f.size() < 7) return in;
            std::array<double, 6> v{};
            for (int c = 0; c < 6; ++c)
                v[size_t(c)] = f[1 + c].toDouble();
            in.loads[scheme][f[0].toInt()] = v;
        }
    }
    in.read = true;
    return in;
}

enum class Road {
    RibbonAtOnce,  // "Oblicz" on the model as built
    AfterMesh,     // "Gen. MES", then "Oblicz"
    AfterReopen,   // saved, opened again, "Oblicz"
    EditAfterMesh, // "Gen. MES", back to the model, a load attached, "Oblicz"
    Dialog,        // "Analiza" > "Obliczenia", linear statics, its "Oblicz"
};

const char* RoadName(Road r) {
    static const char* const names[] = {"RibbonAtOnce", "AfterMesh", "AfterReopen", "EditAfterMesh", "Dialog"};
    return names[int(r)];
}

// The road taken by clicks up to the end of the run; `edit` is the change
// made on the road that edits after a mesh.
void TakeRoad(Program& p, Road road, const std::function<void()>& edit) {
    TForm2& f2 = *p.windows.Form2;
    switch (road) {
    case Road::RibbonAtOnce:
        break;
    case Road::AfterMesh:
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton);
        ASSERT_EQ(p.store.MeshErrorFlag, 0);
        break;
    case Road::AfterReopen:
        ASSERT_TRUE(f2.SaveModel());
        p.windows.Form1->AskModelFile = [&p] { return p.model; };
        p.windows.Form1->Open1->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return p.store.Header.N > 0 && f2.isVisible(); }));
        break;
    case Road::EditAfterMesh:
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
        QTest::mouseClick(f2.ModelCommands().Mesh, Qt::LeftButton); // "Model"
        ASSERT_EQ(p.store.Settings.ModelView, 1);
        edit();
        break;
    case Road::Dialog: {
        p.windows.Form1->Obliczenia->trigger();
        TForm19& d = *p.windows.Form19;
        ASSERT_TRUE(d.isVisible());
        QTest::mouseClick(d.KindButtons[0], Qt::LeftButton);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton); // "Oblicz"
        ASSERT_TRUE(test::WaitFor([&] { return !p.windows.Run->Running(); }, 240000));
        return;
    }
    }
    p.ComputeLinear();
}

class ComputeRoads : public testing::TestWithParam<Road> {};

// The cantilever of 3 m clamped at its root, 10 kN across its tip (15 kN
// when the road attaches the waiting 5 kN too): tip deflection P L^3 / 3EI.
TEST_P(ComputeRoads, CantileverTipLoad) {
    ASSERT_TRUE(Program::ModuleBuilt());
    Program p("Wspornik");
    ModelStore& store = p.store;
    TipLoadedCantilever(p, {{"H2", "1", "5", "y"}});
    double load = 10;
    TakeRoad(p, GetParam(), [&] {
        p.OpenAttachCommand();
        p.SelectPoint(2);
        p.Attach(p.windows.Entry->Form7->BitBtn6, "H2");
        load = 15;
    });
    ASSERT_FALSE(HasFatalFailure());
    const WrittenInput in = ReadInput(p.windows.Analysis->InputName());
    ASSERT_TRUE(in.read) << p.answers.texts.join('\n').toStdString();
    const int root = in.NodeAt(0, 0);
    ASSERT_GT(root, 0);
    EXPECT_TRUE(in.Holds(root, 0));
    EXPECT_TRUE(in.Holds(root, 1));
    EXPECT_NEAR(in.LoadSum(1, 1), load, 1e-6);
    ASSERT_TRUE(p.AwaitResults());
    const int tip = p.MeshNodeAt(3, 0);
    ASSERT_GT(tip, 0);
    const double L = 3, I = 1e-5, expected = load * L * L * L / (3 * E * I);
    EXPECT_NEAR(store.Mesh(tip).ShownResults[1], expected, 1e-3 * expected);
}

// Two bars of 1 m half-span rising 0.1 m to the apex, pinned at their feet,
// 150 kN down at the apex in scheme 1, a scheme that no name entry names
// (200 kN when the road attaches the waiting 50 kN too). Each bar carries
// N = P / (2 sin a), and the apex sinks by P L / (2 EA sin^2 a).
TEST_P(ComputeRoads, TwoBarTrussApexLoad) {
    ASSERT_TRUE(Program::ModuleBuilt());
    Program p("Kratka");
    ModelStore& store = p.store;
    Entry(store, 3, 1, {"F2", "1", "-50", "y"}); // waits in the register
    SnapThroughTruss(p, 1, 0.1);
    double load = -150;
    TakeRoad(p, GetParam(), [&] {
        p.OpenAttachCommand();
        p.SelectPoint(2);
        p.Attach(p.windows.Entry->Form7->BitBtn6, "F2");
        load = -200;
    });
    ASSERT_FALSE(HasFatalFailure());
    const WrittenInput in = ReadInput(p.windows.Analysis->InputName());
    ASSERT_TRUE(in.read) << p.answers.texts.join('\n').toStdString();
    for (double x : {0.0, 2.0}) {
        const int n = in.NodeAt(x, 0);
        ASSERT_GT(n, 0);
        EXPECT_TRUE(in.Holds(n, 0)) << x;
        EXPECT_TRUE(in.Holds(n, 1)) << x;
    }
    EXPECT_NEAR(in.LoadSum(1, 1), load, 1e-6);
    ASSERT_TRUE(p.AwaitResults());
    const int apex = p.MeshNodeAt(1, 0.1);
    ASSERT_GT(apex, 0);
    const double L = std::hypot(1.0, 0.1), sin2 = 0.01 / (L * L), EA = E * 0.001;
    const double expected = load * L / (2 * EA * sin2);
    EXPECT_NEAR(store.Mesh(apex).ShownResults[1], expected, 1e-3 * std::abs(expected));
}

// A model without loads (an eigenproblem's, its masses from the material)
// keeps the supports of its points: "Gen. MES" gives them to the nodes and
// the solver input holds them.
TEST(ComputeRoadsSupports, AModelWithoutLoadsKeepsTheSupportsOfItsPoints) {
    Program p("Drgania");
    ModelStore& store = p.store;
    DrawCantilever(p, {});
    p.QuickSupport(1, 3);
    QTest::mouseClick(p.windows.Form2->ModelCommands().Mesh, Qt::LeftButton); // "Gen. MES"
    ASSERT_EQ(store.MeshErrorFlag, 0);
    ASSERT_TRUE(p.windows.Links.Get<ComputeCommands>().EksportToKelta(store));
    const WrittenInput in = ReadInput(p.windows.Analysis->InputName());
    ASSERT_TRUE(in.read);
    EXPECT_TRUE(in.loads.empty());
    const int root = in.NodeAt(0, 0), tip = in.NodeAt(3, 0);
    ASSERT_GT(root, 0);
    ASSERT_GT(tip, 0);
    EXPECT_TRUE(in.Holds(root, 0));
    EXPECT_TRUE(in.Holds(root, 1));
    EXPECT_FALSE(in.Holds(tip, 0));
    EXPECT_FALSE(in.Holds(tip, 1));
}

INSTANTIATE_TEST_SUITE_P(, ComputeRoads,
                         testing::Values(Road::RibbonAtOnce, Road::AfterMesh, Road::AfterReopen,
                                         Road::EditAfterMesh, Road::Dialog),
                         [](const testing::TestParamInfo<Road>& i) { return RoadName(i.param); });

} // namespace
