// Tresca's and Coulomb-Mohr's edges and Rankine's corners in nonlinear
// statics: states where two principal stresses are equal (uniaxial
// compression, triaxial compression, equal biaxial tension) reach the
// criterion's closed-form stress exactly, and a plane-stress cantilever
// collapses at the plastic moment whichever of Tresca and VonMises it
// yields by.

#include "module_fixture.h"
#include "plastic_block.h"

#include <cmath>
#include <string>
#include <vector>

using namespace testziv;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double E = 200000, Nu = 0.3, Fy = 250;
constexpr int VonMises = 7, Tresca = 8, CoulombMohr = 10, Rankine = 11;
constexpr int TRPSN = 3, QUPSN = 4, BOD8W = 10;

Params Nonlinear(int steps, int limit) {
    Params p;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-8;
    return p;
}

std::array<double, 10> Physical(int criterion, double k, double phi = 0) {
    return {-3, static_cast<double>(-criterion), k, phi, 0, 0, 0, 0, 0, 0};
}

// The block's stresses (x y z) at the last set.
std::array<double, 3> BlockStress(int type, std::array<double, 10> law, std::array<double, 3> moved,
                                  double confine, int steps) {
    const Block b = MakeBlock(type, law, moved, confine, E, Nu);
    ModuleRun r = RunModel(b.m, Nonlinear(steps, -30));
    if (r.outcome.code != 0) return {NAN, NAN, NAN};
    const int set = static_cast<int>(r.results.displacements.size()) - 1;
    return {r.results.Value(set, 1, 1, 0), r.results.Value(set, 1, 1, 1), r.results.Value(set, 1, 1, 2)};
}

// Uniaxial compression and Rankine's equal biaxial tension, moved to three
// times the yield strain: the stress stays at the yield stress of the
// criterion, the free directions at 0. Coulomb-Mohr (phi = 30°) with the
// cohesion of the uniaxial compressive strength fy: 2 c cos phi / (1 - sin
// phi) = fy.
TEST(PlasticEdges, UniaxialAndEqualBiaxialStatesReachTheYieldStress) {
    const double phi = 30 * Pi / 180;
    const double cm = Fy * (1 - std::sin(phi)) / (2 * std::cos(phi));
    const double d = 3 * Fy / E;
    struct Row {
        const char* name;
        int type;
        std::array<double, 10> law;
        std::array<double, 3> moved, expected;
    } rows[] = {
        {"TR-PSN Tresca", TRPSN, Physical(Tresca, Fy), {-d, 0, 0}, {-Fy, 0, 0}},
        {"QU-PSN Tresca", QUPSN, Physical(Tresca, Fy), {-d, 0, 0}, {-Fy, 0, 0}},
        {"BOD-8w Tresca", BOD8W, Physical(Tresca, Fy), {0, 0, -d}, {0, 0, -Fy}},
        {"QU-PSN Coulomb-Mohr", QUPSN, Physical(CoulombMohr, cm, 30), {-d, 0, 0}, {-Fy, 0, 0}},
        {"BOD-8w Coulomb-Mohr", BOD8W, Physical(CoulombMohr, cm, 30), {0, 0, -d}, {0, 0, -Fy}},
        {"QU-PSN Rankine biaxial", QUPSN, Physical(Rankine, Fy), {d, d, 0}, {Fy, Fy, 0}},
        {"BOD-8w Rankine biaxial", BOD8W, Physical(Rankine, Fy), {d, d, 0}, {Fy, Fy, 0}},
    };
    for (const Row& row : rows) {
        const std::array<double, 3> s = BlockStress(row.type, row.law, row.moved, 0, 6);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s[static_cast<size_t>(k)], row.expected[static_cast<size_t>(k)], 1e-6 * Fy)
                << row.name << ", stress " << k;
    }
}

// Triaxial compression of Coulomb-Mohr: a confining pressure p on the
// sides, the top moved down to five times the elastic strain. The axial
// stress at its peak (and on the plateau) is p Kp + 2 c sqrt(Kp), Kp = (1 +
// sin phi) / (1 - sin phi): the two equal lateral stresses make the edge.
TEST(PlasticEdges, CoulombMohrTriaxialCompressionPeak) {
    const double c = 50, p = 100;
    for (double phiDeg : {20.0, 35.0}) {
        const double phi = phiDeg * Pi / 180, kp = (1 + std::sin(phi)) / (1 - std::sin(phi));
        const double peak = p * kp + 2 * c * std::sqrt(kp);
        const std::array<double, 3> s =
            BlockStress(BOD8W, Physical(CoulombMohr, c, phiDeg), {0, 0, -5 * peak / E}, p, 8);
        EXPECT_NEAR(s[2], -peak, 1e-6 * peak) << "phi " << phiDeg;
        EXPECT_NEAR(s[0], -p, 1e-6 * peak);
        EXPECT_NEAR(s[1], -p, 1e-6 * peak);
    }
}

// A cantilever in plane stress (QU-PSN, length 2, depth h = 0.2, thickness
// 0.1, 20 x 4 elements) under a tip load P. Its fibres are in uniaxial
// stress, where Tresca and VonMises both yield at fy: the collapse load is
// the plastic moment's, fy t h² / 4 / L, for both (the shear, V / (t h) =
// fy h / (4 L) = fy / 40 at collapse, lowers it by far under 1 %). Whether
// every step up to `factor` times that load converged.
bool CantileverCarries(int criterion, double factor) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    m.nonlinear.push_back({1, Physical(criterion, Fy)});
    const double L = 2, h = 0.2, t = 0.1;
    const int nx = 20, ny = 4;
    std::vector<std::vector<int>> id(nx + 1, std::vector<int>(ny + 1));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) {
            std::array<int, 6> fixed = {i == 0, i == 0, 1, 1, 1, 1};
            id[static_cast<size_t>(i)][static_cast<size_t>(j)] = m.AddNode(L * i / nx, h * j / ny, 0, fixed);
        }
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            Element e;
            e.type = QUPSN;
            e.attribute = 1;
            e.materialWord = mat | (1 << 16) | (1 << 24);
            e.value[0] = t;
            const auto &a = id[static_cast<size_t>(i)], &b = id[static_cast<size_t>(i + 1)];
            e.nodes = {a[static_cast<size_t>(j)], b[static_cast<size_t>(j)], b[static_cast<size_t>(j + 1)],
                       a[static_cast<size_t>(j + 1)]};
            m.Add(e);
        }
    const double collapse = Fy * t * h * h / 4 / L;
    Scheme& s = m.AddScheme();
    for (int j = 0; j <= ny; ++j)
        s.loads[id[nx][static_cast<size_t>(j)]][1] = -factor * collapse / ny * (j == 0 || j == ny ? 0.5 : 1);
    const ModuleRun r = RunText(m.Text(), Nonlinear(12, -40));
    if (r.outcome.code != 0 && r.outcome.code != 8) ADD_FAILURE() << r.outcome.message;
    return r.outcome.code == 0;
}

TEST(PlasticEdges, TrescaCantileverCollapsesAtThePlasticMomentAsVonMisesDoes) {
    for (int criterion : {Tresca, VonMises}) {
        EXPECT_TRUE(CantileverCarries(criterion, 0.97)) << "criterion " << criterion;
        EXPECT_FALSE(CantileverCarries(criterion, 1.08)) << "criterion " << criterion;
    }
}

} // namespace
