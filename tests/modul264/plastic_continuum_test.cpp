// Plane and solid elements of a plastic material in nonlinear statics,
// against closed forms: the thick-walled cylinder under internal pressure
// (Hill, The Mathematical Theory of Plasticity, ch. V) and the strip
// footing's limit pressure (Prandtl).

#include "module_fixture.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

using namespace testziv;

namespace {

constexpr double Pi = 3.14159265358979323846;

Params Nonlinear(int steps, int limit) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = 0;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-8;
    return p;
}

// Cells of a physical entry: direction and criterion by their pick-list
// positions, cell 3 the yield stress, Par1 and Par2 the angles.
std::array<double, 10> Physical(int criterion, double fy, double phi = 0, double psi = 0, int direction = 3) {
    return {static_cast<double>(-direction), static_cast<double>(-criterion), fy, phi, psi, 0, 0, 0, 0, 0};
}
constexpr int VonMises = 7, Tresca = 8, DruckerPrager = 9, CoulombMohr = 10;

// A quarter of a thick-walled cylinder (radii a, b) in plane strain,
// QU-PSO elements, nr rings by nt sectors; the inner edge under a pressure
// p as nodal forces on its chords.
struct Cylinder {
    Model m;
    std::vector<std::vector<int>> id; // [ring][sector]
};

Cylinder MakeCylinder(double a, double b, int nr, int nt, double p, std::array<double, 10> law) {
    Cylinder c;
    const int mat = c.m.AddMaterial(210000, 0.3);
    c.m.nonlinear.push_back({EntryKind::Physical, law});
    c.id.assign(static_cast<size_t>(nr + 1), std::vector<int>(static_cast<size_t>(nt + 1)));
    for (int i = 0; i <= nr; ++i)
        for (int j = 0; j <= nt; ++j) {
            // Rings closer at the bore, where the plastic zone starts.
            const double f = static_cast<double>(i) / nr, r = a + (b - a) * f * (0.6 + 0.4 * f);
            const double t = 0.5 * Pi * j / nt;
            std::array<int, 6> fixed = {0, 0, 1, 1, 1, 1};
            if (j == 0) fixed[1] = 1;
            if (j == nt) fixed[0] = 1;
            c.id[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                c.m.AddNode(r * std::cos(t), r * std::sin(t), 0, fixed);
        }
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nt; ++j) {
            Element e;
            e.type = modul::QUPSO;
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat);
            const auto& r0 = c.id[static_cast<size_t>(i)];
            const auto& r1 = c.id[static_cast<size_t>(i + 1)];
            e.nodes = {r0[static_cast<size_t>(j)], r1[static_cast<size_t>(j)], r1[static_cast<size_t>(j + 1)],
                       r0[static_cast<size_t>(j + 1)]};
            e.value[0] = 1;
            c.m.Add(e);
        }
    Scheme& s = c.m.AddScheme();
    for (int j = 0; j < nt; ++j) {
        const double t0 = 0.5 * Pi * j / nt, t1 = 0.5 * Pi * (j + 1) / nt;
        // The chord's outward normal times its length: (dy, -dx) rotated out.
        const double fx = a * (std::sin(t1) - std::sin(t0)) * p / 2,
                     fy = a * (std::cos(t0) - std::cos(t1)) * p / 2;
        for (int k : {j, j + 1}) {
            auto& l = s.loads[c.id[0][static_cast<size_t>(k)]];
            l[0] += fx, l[1] += fy;
        }
    }
    return c;
}

// Hill: with the plastic zone out to radius c, p = k (1 - c²/b² + 2 ln(c/a)),
// k = sigma_y / sqrt 3, and the elastic ring outside gives the outer
// radius's displacement 2 k c² (1 - v²) / (E b); the whole wall is plastic at
// p = 2 k ln(b/a).
TEST(PlasticContinuum, ThickCylinderFollowsHill) {
    const double a = 1, b = 2, fy = 240, k = fy / std::sqrt(3.0), E = 210000, v = 0.3;
    const double c = 1.5, p = k * (1 - c * c / (b * b) + 2 * std::log(c / a));
    Cylinder cyl = MakeCylinder(a, b, 16, 6, p, Physical(VonMises, fy));
    ModuleRun r = RunModel(cyl.m, Nonlinear(10, -50));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    const double ub = 2 * k * c * c * (1 - v * v) / (E * b);
    const int outer = cyl.id.back()[0];
    EXPECT_NEAR(r.results.Disp(static_cast<int>(r.results.displacements.size()) - 1, outer, 0), ub,
                0.03 * ub);

    // The results have no room for the equivalent plastic strain: the log
    // lists the largest, the elements at the bore first.
    {
        TempFolder dir;
        const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
        WriteFile(in, cyl.m.Text());
        Params p = Nonlinear(10, -50);
        p.i[16] = 1;
        WriteFile(par, p.Text(in, out));
        const std::string log = dir / "log.txt";
        const std::string cmd = std::string("'") + MODUL_PROGRAM + "' '" + par + "' > '" + log + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        const std::string text = ReadFile(log);
        const size_t at = text.find("equivalent plastic strain in ");
        ASSERT_NE(at, std::string::npos) << text;
        const size_t first = text.find("(element: value) ", at);
        ASSERT_NE(first, std::string::npos);
        EXPECT_LE(std::atoi(text.c_str() + first + 17), 6) << "the largest at the bore (ring 1)";
    }

    const double limit = 2 * k * std::log(b / a);
    Cylinder below = MakeCylinder(a, b, 16, 6, 0.97 * limit, Physical(VonMises, fy));
    EXPECT_EQ(RunText(below.m.Text(), Nonlinear(8, -30)).outcome.code, 0);
    Cylinder above = MakeCylinder(a, b, 16, 6, 1.03 * limit, Physical(VonMises, fy));
    EXPECT_EQ(RunText(above.m.Text(), Nonlinear(8, -30)).outcome.code, 8) << "no state carries the pressure";
}

// A strip footing of half-width 1 on a weightless soil (half of it, plane
// strain QU-PSO): a uniform pressure growing in `steps` steps to `top`.
// Whether every step converged.
bool FootingCarries(std::array<double, 10> law, double top, int steps, int iterations) {
    Model m;
    const int mat = m.AddMaterial(100000, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, law});
    const std::vector<double> xs = {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.75, 3.75, 5};
    const std::vector<double> ys = {0, -0.25, -0.5, -0.75, -1, -1.5, -2, -2.75, -3.75, -5};
    std::vector<std::vector<int>> id(xs.size(), std::vector<int>(ys.size()));
    for (size_t i = 0; i < xs.size(); ++i)
        for (size_t j = 0; j < ys.size(); ++j) {
            std::array<int, 6> fixed = {0, 0, 1, 1, 1, 1};
            if (i == 0 || i + 1 == xs.size()) fixed[0] = 1;
            if (j + 1 == ys.size()) fixed[0] = fixed[1] = 1;
            id[i][j] = m.AddNode(xs[i], ys[j], 0, fixed);
        }
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            Element e;
            e.type = modul::QUPSO;
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat);
            e.nodes = {id[i][j + 1], id[i + 1][j + 1], id[i + 1][j], id[i][j]};
            e.value[0] = 1;
            m.Add(e);
        }
    Scheme& s = m.AddScheme();
    for (size_t i = 0; xs[i + 1] <= 1; ++i) {
        const double half = top * (xs[i + 1] - xs[i]) / 2;
        s.loads[id[i][0]][1] -= half;
        s.loads[id[i + 1][0]][1] -= half;
    }
    const ModuleRun r = RunText(m.Text(), Nonlinear(steps, -iterations));
    if (r.outcome.code != 0 && r.outcome.code != 8) ADD_FAILURE() << r.outcome.message;
    return r.outcome.code == 0;
}

// Prandtl: the limit pressure (2 + pi) c of a cohesive soil; with friction
// c Nc, Nc = (exp(pi tan phi) tan²(45° + phi/2) - 1) cot phi. The footing
// carries the limit less the tolerance and not the limit plus it.
// Drucker-Prager's cone through Coulomb-Mohr's compression meridian lies
// outside Coulomb-Mohr and carries far more in plane strain; the cone that
// matches Coulomb-Mohr in plane strain (eta = 3 tan phi / sqrt(9 + 12 tan²
// phi), xi = 3 / sqrt(9 + 12 tan² phi); de Souza Neto et al., table 6.1) is
// entered as the angle and cohesion whose outer cone is that cone.
struct Soil {
    const char* name;
    std::array<double, 10> law;
    double limit, tolerance;
};

std::vector<Soil> Soils() {
    const double c = 50;
    const double phi = 30 * Pi / 180, t = std::tan(phi);
    const double nc = (std::exp(Pi * t) * std::pow(std::tan(Pi / 4 + phi / 2), 2) - 1) / t;
    const double eta = 3 * t / std::sqrt(9 + 12 * t * t), xi = 3 / std::sqrt(9 + 12 * t * t);
    const double r3 = std::sqrt(3.0), sinOuter = 3 * r3 * eta / (6 + r3 * eta);
    const double outer = std::asin(sinOuter) * 180 / Pi;
    const double cOuter = xi * c * r3 * (3 - sinOuter) / (6 * std::cos(std::asin(sinOuter)));
    return {
        {"Tresca", Physical(Tresca, 2 * c), (2 + Pi) * c, 0.05},
        {"VonMises", Physical(VonMises, r3 * c), (2 + Pi) * c, 0.05},
        {"DruckerPrager", Physical(DruckerPrager, cOuter, outer), nc * c, 0.10},
        {"CoulombMohr", Physical(CoulombMohr, c, 30), nc * c, 0.10},
    };
}

// Each soil's two loads are tests of their own, so that CTest runs them side
// by side: below the limit every step converges, above it one does not.
struct StripFooting : ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(StripFooting, ReachesPrandtlsLimit) {
    const auto [soil, above] = GetParam();
    const Soil s = Soils()[static_cast<size_t>(soil)];
    if (above)
        EXPECT_FALSE(FootingCarries(s.law, (1 + s.tolerance) * s.limit, 4, 15)) << s.name;
    else
        EXPECT_TRUE(FootingCarries(s.law, (1 - s.tolerance) * s.limit, 4, 25)) << s.name;
}

INSTANTIATE_TEST_SUITE_P(PlasticContinuum, StripFooting,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(Soils()[static_cast<size_t>(std::get<0>(info.param))].name) +
                                    (std::get<1>(info.param) ? "_Above" : "_Below");
                         });

// A bar of two BOD-8w bricks (0.5 x 0.5 x 2 along Z, nodes 1-2 along Z so
// the local x is the bar's axis) pulled to the axial stress `sigma` in
// `steps` steps, its end free to contract; the cells of the physical entry
// and of a curve entry. The axial displacement of the loaded end.
double BarElongation(std::array<double, 10> law, std::array<double, 10> curve, double sigma, int steps) {
    Model m;
    const int mat = m.AddMaterial(200000, 0.3);
    m.nonlinear.push_back({EntryKind::Physical, law});
    m.nonlinear.push_back({EntryKind::Characteristic, curve});
    const double a = 0.5;
    int id[3][2][2];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                std::array<int, 6> fixed = {0, 0, 0, 1, 1, 1};
                if (k == 0) fixed[2] = 1;
                if (k == 0 && i == 0) fixed[0] = 1;
                if (k == 0 && j == 0) fixed[1] = 1;
                id[k][j][i] = m.AddNode(a * i, a * j, 1.0 * k, fixed);
            }
    for (int k = 0; k < 2; ++k) {
        Element e;
        e.type = modul::BOD8W;
        e.attribute = NonlinearWord({1});
        e.materialWord = MaterialWord(mat);
        // Bottom face 1-2-3-4 with 1 -> 2 along +Z (local x the bar's axis).
        e.nodes = {id[k][0][0], id[k + 1][0][0], id[k + 1][1][0], id[k][1][0],
                   id[k][0][1], id[k + 1][0][1], id[k + 1][1][1], id[k][1][1]};
        m.Add(e);
    }
    Scheme& s = m.AddScheme();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            s.loads[id[2][j][i]][2] = sigma * a * a / 4;
    ModuleRun r = RunModel(m, Nonlinear(steps, -30));
    return r.outcome.code == 0
               ? r.results.Disp(static_cast<int>(r.results.displacements.size()) - 1, id[2][1][1], 2)
               : -1;
}

// Uniaxial stress in the bricks: with a curve from fy at fy / E to 450 at
// 5 %, the strain at sigma > fy is sigma / E + (sigma - fy) / H, H the
// slope against the plastic strain. VonMises, Rankine and SigmaX (the local
// x along the bar) all yield so; SigmaY (across the bar) never does, and the
// bar stays elastic. (Uniaxial stress lies on Tresca's and Coulomb-Mohr's
// edge, where the lateral flow is not unique: the bar would have a free
// lateral mode, so they are not in the table.)
TEST(PlasticContinuum, BrickBarFollowsTheHardeningCurve) {
    const double E = 200000, fy = 250, sigma = 330, L = 2;
    const std::array<double, 10> curve = {fy, fy / E, 0, 450, 0.05, 1, 0, 0, 0, 0};
    const double h = (450 - fy) / (0.05 - 450 / E);
    const double plastic = L * (sigma / E + (sigma - fy) / h), elastic = L * sigma / E;
    struct Row {
        int criterion;
        double expected;
    } rows[] = {{VonMises, plastic}, {11, plastic}, {1, plastic}, {2, elastic}};
    for (const Row& row : rows) {
        const double u = BarElongation({-3, static_cast<double>(-row.criterion), -2, 0, 0, 0, 0, 0, 0, 0},
                                       curve, sigma, 4);
        EXPECT_NEAR(u, row.expected, 1e-3 * row.expected) << "criterion " << row.criterion;
    }
}

} // namespace
