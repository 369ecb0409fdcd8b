// Plane and solid elements of a plastic material in nonlinear statics,
// against closed forms: the thick-walled cylinder under internal pressure
// (Hill, The Mathematical Theory of Plasticity, ch. V) and the strip
// footing's limit pressure (Prandtl).

#include "module_fixture.h"

#include <cmath>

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
    c.m.nonlinear.push_back({1, law});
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
            e.type = 8;
            e.attribute = 1;
            e.materialWord = mat | (1 << 16) | (1 << 24);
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

    const double limit = 2 * k * std::log(b / a);
    Cylinder below = MakeCylinder(a, b, 16, 6, 0.97 * limit, Physical(VonMises, fy));
    EXPECT_EQ(RunText(below.m.Text(), Nonlinear(8, -30)).outcome.code, 0);
    Cylinder above = MakeCylinder(a, b, 16, 6, 1.03 * limit, Physical(VonMises, fy));
    EXPECT_EQ(RunText(above.m.Text(), Nonlinear(8, -30)).outcome.code, 8) << "no state carries the pressure";
}

} // namespace
