// What a physical entry's cells mean to the plane and solid elements: a
// number typed as the yield stress is never read as a name, a typed 0 of
// the dilatancy angle is no dilatancy (an empty cell the friction angle),
// and a characteristic's rupture takes a point's stress and stiffness.

#include "module_fixture.h"
#include "plastic_block.h"

#include <cmath>
#include <string>

using namespace testziv;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double E = 200000, Nu = 0.3;

Params Nonlinear(int steps, int every = 0) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = every;
    p.i[6] = -30;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-8;
    return p;
}

// Entry 1 a characteristic (250 at 250 / E, then flat), entry 2 the
// physical entry of the block whose cell 3 is -1: as a name (an integer,
// as the program writes names) it is that characteristic; typed as a
// number it is a negative yield stress, refused with code 6 naming the
// entry, before anything is computed.
TEST(PlasticLaws, TypedNegativeYieldStressIsNoName) {
    for (bool typed : {false, true}) {
        Block b = MakeBlock(4, {-3, -7, -2, 0, 0, 0, 0, 0, 0, 0}, {-0.004, 0, 0}, 0, E, Nu);
        b.m.nonlinear.insert(b.m.nonlinear.begin(),
                             {EntryKind::Characteristic, {250, 250 / E, 1, 0, 0, 0, 0, 0, 0, 0}});
        b.m.nonlinear[1].second[2] = -1;
        b.m.elements[0].attribute = NonlinearWord({2});
        if (typed) b.m.numberCells.insert({1, 2});
        const ModuleRun r = RunText(b.m.Text(), Nonlinear(4));
        if (!typed) {
            ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
            const int set = static_cast<int>(r.results.displacements.size()) - 1;
            EXPECT_NEAR(r.results.Value(set, 1, 1, 0), -250, 1e-6);
        } else {
            EXPECT_EQ(r.outcome.code, 6) << r.outcome.message;
            EXPECT_NE(r.outcome.message.find("Wpis nieliniowy nr 2"), std::string::npos) << r.outcome.message;
            EXPECT_FALSE(r.resultsWritten);
        }
    }
}

// A Drucker-Prager brick (phi = 30°) pressed uniaxially past its strength:
// on the plateau the stress stays and the strain grows by the flow
// direction alone, dev(s) / (sqrt 2 |dev(s)|) + eta_psi / 3, eta_psi = 6 sin
// psi / (sqrt 3 (3 - sin psi)). The lateral over the axial growth is -1/2
// for psi = 0 (no change of volume) and, with psi = phi, (1/sqrt 12 +
// eta / 3) / (-2 / sqrt 12 + eta / 3) = -1.5.
TEST(PlasticLaws, TypedZeroDilatancyKeepsTheVolume) {
    const double c = 50, phi = 30;
    const double sp = std::sin(phi * Pi / 180), eta = 6 * sp / (std::sqrt(3.0) * (3 - sp));
    const double r12 = std::sqrt(12.0);
    struct Row {
        bool typed;
        double ratio;
    } rows[] = {{true, -0.5}, {false, (1 / r12 + eta / 3) / (-2 / r12 + eta / 3)}};
    for (const Row& row : rows) {
        const double strength = 3.4641016151377544 * c; // xi c / (1/sqrt 3 - eta / 3)
        Block b = MakeBlock(10, {-3, -9, c, phi, 0, 0, 0, 0, 0, 0}, {0, 0, -6 * strength / E}, 0, E, Nu);
        if (row.typed) b.m.numberCells.insert({0, 4});
        const ModuleRun r = RunText(b.m.Text(), Nonlinear(6, 1));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), 6u);
        const int top = b.id[1][1][1];
        const double axial = r.results.Disp(5, top, 2) - r.results.Disp(4, top, 2);
        const double lateral = r.results.Disp(5, top, 0) - r.results.Disp(4, top, 0);
        EXPECT_NEAR(lateral / axial, row.ratio, 1e-6) << (row.typed ? "typed 0" : "empty");
        EXPECT_NEAR(r.results.Value(5, 1, 1, 2), -strength, 1e-6 * strength);
    }
}

// A plane strip (one QU-PSN, 1 x 1, thickness 1, nu = 0, held across in y)
// beside two elastic trusses of area 0.25 between the same ends, pulled by
// P in ten steps. Its law limits SigmaX alone (the strip in uniaxial stress
// whatever its plastic flow), by the characteristic 250 at 250 / E, 300 at
// 1 % with code 2 (rupture). While the strip holds, P = sigma(eps) + E A eps (A = 0.5 of
// the trusses); at 1 % it ruptures (P = 300 + 1000 = 1300) and the trusses
// alone carry P = 1500: eps = P / (E A) = 0.015, the strip's stress 0, as a
// ruptured bar's.
TEST(PlasticLaws, PlaneStripPulledPastRuptureLosesItsStress) {
    Model m;
    const int mat = m.AddMaterial(E, 0);
    const std::array<int, 6> held = {1, 1, 1, 1, 1, 1}, free = {0, 1, 1, 1, 1, 1};
    const int n1 = m.AddNode(0, 0, 0, held), n2 = m.AddNode(1, 0, 0, free), n3 = m.AddNode(1, 1, 0, free),
              n4 = m.AddNode(0, 1, 0, held);
    m.nonlinear.push_back({EntryKind::Physical, {-3, -1, -2, 0, 0, 0, 0, 0, 0, 0}});
    m.nonlinear.push_back({EntryKind::Characteristic, {250, 250 / E, 0, 300, 0.01, 2, 0, 0, 0, 0}});
    Element e;
    e.type = 4;
    e.attribute = NonlinearWord({1});
    e.materialWord = MaterialWord(mat);
    e.value[0] = 1;
    e.nodes = {n1, n2, n3, n4};
    m.Add(e);
    m.Truss(n1, n2, mat, 0.25);
    m.Truss(n4, n3, mat, 0.25);
    Scheme& s = m.AddScheme();
    s.loads[n2][0] = s.loads[n3][0] = 750;
    const ModuleRun r = RunText(m.Text(), Nonlinear(10, 1));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    ASSERT_EQ(r.results.displacements.size(), 10u);
    // Step 8, P = 1200, on the hardening branch: 1200 = 250 + h (eps - 250 /
    // E) + 1e5 eps, h = 50 / (0.01 - 250 / E).
    const double h = 50 / (0.01 - 250 / E), eps8 = (1200 - 250 + h * 250 / E) / (h + 1e5);
    EXPECT_NEAR(r.results.Disp(7, n3, 0), eps8, 1e-6 * eps8);
    EXPECT_NEAR(r.results.Value(7, 1, 1, 0), 250 + h * (eps8 - 250 / E), 1e-6 * 300);
    for (int set : {8, 9}) {
        const double eps = (set + 1) * 150 / 1e5;
        EXPECT_NEAR(r.results.Disp(set, n3, 0), eps, 1e-9) << "set " << set;
        EXPECT_NEAR(r.results.Value(set, 1, 1, 0), 0, 1e-9) << "set " << set;
    }
}

} // namespace
