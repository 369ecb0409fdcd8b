// The fibre beam's state under plastic cycles: a bar of a rectangular
// section bent by equal and opposite end rotations (a uniform moment) past
// yield and back, in small and in large increments, against the closed form
// of the section's moment-curvature law.

#include "base/model.h"
#include "elements/bar_elements.h"
#include "elements/plastic_bars.h"
#include "sections/elastic_section.h"
#include "ziv_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double E = 200e9, Fy = 200e6, L = 2, B = 0.1, H = 0.2;
constexpr double Mp = Fy * B * H * H / 4;
constexpr double KappaY = 2 * Fy / (E * H); // first yield of the outer fibres

// The moment of a rectangular elastic-perfectly plastic section loaded from
// zero to the curvature k (either sense).
double Virgin(double k) {
    const double a = std::fabs(k);
    const double m = a <= KappaY ? Mp * 2.0 / 3.0 * a / KappaY : Mp * (1 - KappaY * KappaY / (3 * a * a));
    return std::copysign(m, k);
}

// The moment at curvature k on the branch that left the reversal point
// (kr, mr): Masing's rule, exact for fibres of an elastic-perfectly plastic
// law (each fibre reverses through twice its yield stress).
double Branch(double k, double kr, double mr) {
    return mr + 2 * Virgin((k - kr) / 2);
}

// Energy an elastic-perfectly plastic rectangle dissipates per unit length
// in a full cycle between the curvatures -ka and ka: each fibre at |z| > zy
// closes a loop of area 4 fy (ka |z| - eps_y).
double CycleWork(double ka) {
    const double zy = KappaY * H / 2 / ka;
    return 4 * B * Fy * ka * (H / 2 - zy) * (H / 2 - zy);
}

struct Bar {
    testziv::Model t;
    modul::Model m;
    std::unique_ptr<modul::Element> el;
    Eigen::Vector3d axis; // the local y axis: the section's depth H bends about it
    int a = 0, b = 0;
};

// One BEAM-3D of a physical entry "Symmetry", SigmaX, yield stress Fy.
std::unique_ptr<Bar> MakeBar() {
    auto bar = std::make_unique<Bar>();
    testziv::Model& t = bar->t;
    const int mat = t.AddMaterial(E, 0.3);
    bar->a = t.AddNode(0, 0, 0);
    bar->b = t.AddNode(L, 0, 0);
    const int o = t.AddNode(0, 0, 1);
    t.Beam(bar->a, bar->b, o, mat, B * H, 1e-5, B * H * H * H / 12, H * B * B * B / 12);
    t.elements.back().attribute = testziv::NonlinearWord({1});
    std::array<double, 10> cells{};
    cells[0] = -3;
    cells[1] = -1;
    cells[2] = Fy;
    t.nonlinear.push_back({testziv::EntryKind::Physical, cells});
    t.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n    1\r\n    1    3\r\n";
    bar->m = modul::ParseSolverInput(t.Text());
    const modul::ElementContext c{bar->m};
    std::map<std::string, int> notes;
    bar->el = modul::MakePhysicalBar(c, 1, 1, false, notes);
    bar->axis = modul::BarDataOf(c, 1).axes.row(1).transpose();
    return bar;
}

// End moments about the local y axis and the largest transverse end force.
struct EndForces {
    double m1 = 0, m2 = 0, shear = 0;
};

EndForces Forces(Bar& bar, double kappa, modul::ModelState& s) {
    s.Node(bar.a).theta = -0.5 * kappa * L * bar.axis;
    s.Node(bar.b).theta = 0.5 * kappa * L * bar.axis;
    Eigen::VectorXd f;
    Eigen::MatrixXd k;
    bar.el->Trial(s, f, &k, false);
    bar.el->Commit();
    EndForces e;
    e.m1 = bar.axis.dot(f.segment<3>(3));
    e.m2 = bar.axis.dot(f.segment<3>(9));
    e.shear = std::max(f.segment<3>(0).norm(), f.segment<3>(6).norm());
    return e;
}

// Cycles of uniform curvature 0 -> ka -> -ka -> ka -> -ka in increments of
// `step` curvature: at every step the end moments balance (no shear, equal
// and opposite), never exceed the plastic moment, and follow the closed form;
// the work of the last full cycle is the loops' area.
TEST(FibreBeam, PlasticCyclesFollowMomentCurvatureLaw) {
    const double ka = 6 * KappaY;
    for (const double step : {0.25 * KappaY, 3 * KappaY, 6 * KappaY, 12 * KappaY}) {
        SCOPED_TRACE(step / KappaY);
        auto bar = MakeBar();
        modul::ModelState s;
        s.node.resize(static_cast<size_t>(bar->m.nodeCount));
        // The path's turning points and the branch each leg follows.
        const double turns[] = {0, ka, -ka, ka, -ka};
        double kPrev = 0, mPrev = 0, work = 0, kr = 0, mr = 0;
        for (int leg = 1; leg < 5; ++leg) {
            const double from = turns[leg - 1], to = turns[leg];
            const int n = static_cast<int>(std::lround(std::fabs(to - from) / step));
            for (int i = 1; i <= n; ++i) {
                const double k = from + (to - from) * i / n;
                const EndForces e = Forces(*bar, k, s);
                // The end moment that bends the bar in the sense of k.
                const double m = -e.m1;
                const double expected = leg == 1 ? Virgin(k) : Branch(k, kr, mr);
                EXPECT_NEAR(m, expected, 0.01 * Mp) << "leg " << leg << " kappa/kappaY " << k / KappaY;
                EXPECT_LE(std::fabs(m), Mp * (1 + 1e-9)) << k / KappaY;
                EXPECT_NEAR(e.m1 + e.m2, 0, 1e-8 * Mp);
                EXPECT_LE(e.shear, 1e-8 * Mp / L);
                if (leg >= 3) work += 0.5 * (m + mPrev) * (k - kPrev) * L;
                kPrev = k;
                mPrev = m;
            }
            mr = leg == 1 ? Virgin(to) : Branch(to, kr, mr);
            kr = to;
        }
        if (step <= 0.25 * KappaY) {
            EXPECT_NEAR(work, CycleWork(ka) * L, 0.02 * CycleWork(ka) * L);
        }
    }
}

// A bar fixed at end 1 whose end 2 is moved across (its rotation held, so
// the bar bends in double curvature) and along (stretching and shortening
// it), in cycles of large increments: at every step the end forces stay
// inside the fully plastic interaction of the rectangle, M / Mp + (N / Np)^2
// <= 1, and balance (the shear times the length is the sum of the end
// moments). The fibres are the points of Simpson's rule, exact for the
// elastic section and its plastic moment; where the neutral axis crosses a
// strip they miss the interaction by up to some 0,1 %.
TEST(FibreBeam, LargeIncrementsStayWithinPlasticInteraction) {
    const double Np = Fy * B * H, deltaY = KappaY * L * L / 6; // first yield of the ends
    const double across[] = {0, 8, -8, 20, -20, 40, 0};
    const double along[] = {0, 2, -1, 3, 0, -2, 0};
    auto bar = MakeBar();
    modul::ModelState s;
    s.node.resize(static_cast<size_t>(bar->m.nodeCount));
    const Eigen::Vector3d x(1, 0, 0), side = bar->axis.cross(x);
    for (int leg = 1; leg < 7; ++leg)
        for (int i = 1; i <= 2; ++i) {
            const double t = i / 2.0;
            const double d = deltaY * (across[leg - 1] + t * (across[leg] - across[leg - 1]));
            const double a = Fy / E * L * (along[leg - 1] + t * (along[leg] - along[leg - 1]));
            s.Node(bar->b).u = d * side + a * x;
            Eigen::VectorXd f;
            Eigen::MatrixXd k;
            bar->el->Trial(s, f, &k, false);
            bar->el->Commit();
            ASSERT_TRUE(f.allFinite()) << leg << " " << i;
            const double n = x.dot(f.segment<3>(6)), m1 = bar->axis.dot(f.segment<3>(3)),
                         m2 = bar->axis.dot(f.segment<3>(9)), v = side.dot(f.segment<3>(6));
            for (double m : {m1, m2})
                EXPECT_LE(std::fabs(m) / Mp + n * n / (Np * Np), 1 + 2e-3)
                    << leg << " " << i << " " << m / Mp << " " << n / Np;
            EXPECT_NEAR(std::fabs(v * L), std::fabs(m1 + m2), 1e-8 * Mp);
        }
}

// The section interface and the beam integration handed to a part: a
// force-based part of elastic sections at the five Gauss-Lobatto points
// has the prismatic part's exact basic stiffness, E A / L, E I / L [4 2;
// 2 4], G Js / L (the integration is exact for the flexibility of linear
// moments), and, hinged about z at its end 2, 3 E Iz / L against its end
// 1's turn alone; its forces are that stiffness times any deformation.
TEST(FibreBeam, ForceBasedPartOfElasticSectionsIsThePrismaticPart) {
    const double Jz = 3e-5, Jy = 2e-5, Js = 1e-5, G = E / 2.6, A = B * H;
    for (const bool hinged : {false, true}) {
        SCOPED_TRACE(hinged);
        modul::BarData d;
        d.chain = {1, 2};
        d.axes.setIdentity();
        d.E = E, d.G = G, d.A = A, d.Js = Js, d.Jy = Jy, d.Jz = Jz;
        d.releaseLocal = true;
        d.release[1] = hinged ? 1u << 5 : 0u;
        const modul::BarReleases releases(d, 0, L);
        const modul::BarPart part{d, 0, L, releases, modul::BarKinematics::Linear};
        std::vector<std::unique_ptr<modul::BeamSection>> sections;
        for (int i = 0; i < 5; ++i)
            sections.push_back(std::make_unique<modul::ElasticSection>(E, G, A, Jz, Jy, Js));
        auto response = modul::MakeForceBasedPart(
            std::move(sections), std::make_shared<const modul::BeamIntegration>(modul::LobattoIntegration()),
            part, G * Js);
        const auto geometry =
            modul::MakeBarGeometry(modul::BarKinematics::Linear, d.axes, Eigen::Vector3d::Zero(),
                                   Eigen::Vector3d(L, 0, 0), 0, false);
        modul::BasicMatrix expected = modul::BasicMatrix::Zero();
        expected(0, 0) = E * A / L;
        expected(5, 5) = G * Js / L;
        for (int plane : {1, 3}) {
            const double ei = E * (plane == 1 ? Jz : Jy) / L;
            expected(plane, plane) = expected(plane + 1, plane + 1) = 4 * ei;
            expected(plane, plane + 1) = expected(plane + 1, plane) = 2 * ei;
        }
        if (hinged) {
            expected(1, 1) = 3 * E * Jz / L;
            expected(2, 2) = expected(1, 2) = expected(2, 1) = 0;
        }
        const modul::BasicVector v =
            (modul::BasicVector() << 1e-4, 2e-3, -1e-3, 3e-3, 1e-3, -2e-3).finished();
        modul::BasicVector q;
        modul::BasicMatrix k;
        ASSERT_TRUE(response->Trial(*geometry, v, q, &k, false));
        EXPECT_LT((k - expected).norm(), 1e-9 * expected.norm());
        EXPECT_LT((q - expected * v).norm(), 1e-9 * (expected * v).norm());
    }
}

} // namespace
