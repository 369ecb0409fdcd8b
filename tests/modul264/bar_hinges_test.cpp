// End releases (hinges) in every bar geometry and response: a portal frame
// whose beam is pinned to both columns, elastic in each geometry against
// the pinned-beam frame's closed form, and of fibre beams with P-Delta
// pushed past its collapse along the mechanism line of its column hinges;
// every release of a bar's end, in local and in global axes, in every
// geometry against the cantilever's closed form with that release.

#include "module_fixture.h"

#include <Eigen/Dense>

#include <cmath>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Fy = 235e6;

// A release word of a bar: end 1 and end 2's turns about global Z (the
// frame's plane is X-Y), six bits an end.
long long PinnedAboutZ(bool end1, bool end2) {
    return (end1 ? 1LL << 5 : 0) | (end2 ? 1LL << 11 : 0);
}

// A one-bay portal in the X-Y plane: columns h high at x = 0 and span, a
// beam between their tops pinned to both, each member of `n` bars of the
// same 100 × 200 rectangle bending in the frame's plane (each bar's
// orientation node off its line along Z); every bar's word `word`.
struct Portal {
    Model m;
    std::vector<int> left, right, beam; // nodes
    std::vector<int> bars, beamBars;
};

constexpr double H = 3, Span = 4, B = 0.1, D = 0.2, A = B * D, Iz = B * D * D * D / 12;

Portal MakePortal(int n, int word) {
    Portal p;
    const int mat = p.m.AddMaterial(E, 0.3);
    for (int i = 0; i <= n; ++i) {
        p.left.push_back(p.m.AddNode(0, H * i / n, 0, i == 0 ? Fixed : Planar));
        p.right.push_back(p.m.AddNode(Span, H * i / n, 0, i == 0 ? Fixed : Planar));
    }
    p.beam.push_back(p.left.back());
    for (int i = 1; i < n; ++i)
        p.beam.push_back(p.m.AddNode(Span * i / n, H, 0, Planar));
    p.beam.push_back(p.right.back());
    auto chain = [&](const std::vector<int>& nodes, std::vector<int>* list) {
        const Node& first = p.m.nodes[size_t(nodes[0]) - 1];
        const int orient = p.m.AddNode(first.x, first.y, 1, Fixed);
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            p.bars.push_back(p.m.Beam(nodes[i], nodes[i + 1], orient, mat, A, 1e-6, Iz, D * B * B * B / 12));
            p.m.elements.back().attribute = word;
            if (list) list->push_back(p.bars.back());
        }
    };
    chain(p.left, nullptr);
    chain(p.right, nullptr);
    chain(p.beam, &p.beamBars);
    p.m.elements[size_t(p.beamBars.front()) - 1].release[0] = PinnedAboutZ(true, p.beamBars.size() == 1);
    p.m.elements[size_t(p.beamBars.back()) - 1].release[0] |= PinnedAboutZ(p.beamBars.size() == 1, true);
    return p;
}

// The elastic frame under a lateral force F at the left joint: the pinned
// beam carries the force N over to the other column, and each column is a
// cantilever of stiffness kc = 3 E I / h³, the left one under F - N, the
// right one under N; the beam shortens by N L / (E A) between them, so
// N = F / (2 + kc L / (E A)): the sways (F - N) / kc and N / kc, the foot
// moments (F - N) h and N h, the beam's end moments 0. Linear statics, and the nonlinear elastic bars
// in P-Delta and in large displacements (the force small enough for their
// geometry to stay linear: a sway of h / 30,000), in one bar a member and
// in four.
TEST(BarHinges, ElasticPinnedBeamFrameMatchesItsClosedFormInEveryGeometry) {
    const double F = 1000, kc = 3 * E * Iz / (H * H * H), N = F / (2 + kc * Span / (E * A));
    struct Case {
        const char* name;
        int geometry; // 0 linear statics, else the entry's kind
        int parts;
    };
    for (const Case& c :
         {Case{"linear statics", 0, 1}, Case{"linear statics, 4 bars", 0, 4},
          Case{"P-Delta", EntryKind::PDelta, 1}, Case{"P-Delta, 4 bars", EntryKind::PDelta, 4},
          Case{"large displacements", EntryKind::Geometrical, 1},
          Case{"large displacements, 4 bars", EntryKind::Geometrical, 4}}) {
        SCOPED_TRACE(c.name);
        Portal p = MakePortal(c.parts, c.geometry ? NonlinearWord({1}) : 0);
        if (c.geometry) p.m.nonlinear.push_back({c.geometry, {}});
        p.m.AddScheme().loads[p.left.back()] = {F, 0, 0, 0, 0, 0};
        ModuleRun r = RunModel(p.m, c.geometry ? Params::NonlinearStatics(1) : Params::Statics());
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        EXPECT_NEAR(r.results.Disp(0, p.left.back(), 0) / ((F - N) / kc), 1, 1e-5);
        EXPECT_NEAR(r.results.Disp(0, p.right.back(), 0) / (N / kc), 1, 1e-5);
        // The columns' foot moments (point 1 of their first bars; about the
        // local y axis, global Z) and the beam's end moments.
        EXPECT_NEAR(std::fabs(r.results.Value(0, p.bars[0], 1, 4)) / ((F - N) * H), 1, 1e-5);
        EXPECT_NEAR(std::fabs(r.results.Value(0, p.bars[size_t(c.parts)], 1, 4)) / (N * H), 1, 1e-5);
        EXPECT_LT(std::fabs(r.results.Value(0, p.beamBars.front(), 1, 4)), 1e-6 * F * H);
        EXPECT_LT(std::fabs(r.results.Value(0, p.beamBars.back(), 2, 4)), 1e-6 * F * H);
    }
}

// The same frame of fibre beams (four a member), each column under
// P = 0,3 N_p held constant by a flat spring, its beam pushed sideways at
// the left joint up to 0,2 m, with P-Delta. The pinned beam carries no
// moment, so the mechanism hinges the columns at their feet alone, each at
// M_p,N = M_p (1 - (P / N_p)²) under its own P (the beam carries no shear,
// so neither column's axial force changes): past the peak the lateral force
// follows H h = 2 M_p,N - 2 P δ (the two axial loads' overturning), which
// crosses zero at δ = 0,15 m: beyond it the frame must be held back. The
// line is met within 3 % of the frame's plastic capacity 2 M_p,N / h.
TEST(BarHinges, FibrePortalWithPinnedBeamFollowsItsColumnHingeMechanism) {
    const double Np = Fy * A, P = 0.3 * Np, Mp = Fy * B * D * D / 4, MpN = Mp * (1 - 0.09);
    const int n = 4, steps = 20;
    const double push = 0.2;
    Portal p = MakePortal(n, NonlinearWord({1, 2}));
    p.m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    p.m.nonlinear.push_back({EntryKind::PDelta, {}});
    const int mat = 1;
    const int curve = p.m.ConstantForceCurve(P);
    for (int top : {p.left.back(), p.right.back()})
        p.m.HoldDown(top, mat, curve, 0.02 * steps);
    const double k = 1e12;
    const int pusher = p.m.BoundarySpring(p.left.back(), {push, 0, 0}, k, false, 3, {push * k, 0, 0});
    p.m.AddScheme();
    p.m.after = "    1\r\n    3  1.000000E-03  Rectangular 0,1x0,2\r\n" +
                I(static_cast<long long>(p.bars.size()), 5) + "\r\n";
    for (int e : p.bars)
        p.m.after += I(e, 5) + "    3\r\n";
    ModuleRun r = RunModel(p.m, Params::NonlinearStatics(steps));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    ASSERT_EQ(r.results.displacements.size(), size_t(steps));
    double peak = 0;
    const double sense = r.results.Value(0, pusher, 1, 0) > 0 ? 1 : -1, capacity = 2 * MpN / H;
    for (int set = 0; set < steps; ++set) {
        const double delta = r.results.Disp(set, p.left.back(), 0),
                     F = sense * r.results.Value(set, pusher, 1, 0);
        peak = std::max(peak, F);
        // From half the push on (four times the first yield's sway) the
        // feet have hinged: the mechanism line.
        if (set >= steps / 2 - 1) {
            EXPECT_NEAR(F, (2 * MpN - 2 * P * delta) / H, 0.03 * capacity) << delta;
        }
        // The beam's ends carry no moment.
        EXPECT_LT(std::fabs(r.results.Value(set, p.beamBars.front(), 1, 4)), 1e-3 * Mp) << set;
        EXPECT_LT(std::fabs(r.results.Value(set, p.beamBars.back(), 2, 4)), 1e-3 * Mp) << set;
    }
    // The frame never carried more than its columns' plastic moments allow.
    EXPECT_LT(peak, capacity);
}

// Every end release, in local axes and in global ones, in every geometry:
// cantilevers of one bar each, their tips held by springs along and about
// the global axes (kt, kr), carry a small load in all six directions. Each
// tip moves as its springs and the bar's tip stiffness with the released
// freedom's force zero give, the classical forms of a cantilever of that
// release: an axial force or a torque released, none along it; a slide
// across the bar at either end, a guided bar (E I / L against the tip's
// turn, nothing against its sway); a hinge at the tip, 3 E I / L³ against
// its sway alone; a hinge at the foot, 3 E I / L (theta - v / L)². The
// force released is written as zero at its end. The global releases are on
// bars along Y whose local axes are global Y, Z and X, so that each is a
// local release of the others; one bar more, its local y turned 30° about
// its axis, is released about global Y at its tip, an axis none of its own:
// against its tip stiffness with the force along that turn condensed out.
// The loads are small enough for P-Delta and large displacements to stay
// linear.
namespace releases {

constexpr double L = 2, Area = 1e-4, Jz = 2e-5, Jy = 1e-5, Js = 3e-5, Kt = 1e6, Kr = 1e6;
constexpr double Pi = 3.14159265358979323846;
using M6 = Eigen::Matrix<double, 6, 6>;
using V6 = Eigen::Matrix<double, 6, 1>;

// The cantilever's tip stiffness in its local axes (u v w, turns about x y
// z), its foot fixed, with `bit` (0 to 5: X Y Z, turns about X Y Z, local)
// released at its foot (end 0) or its tip (end 1); bit -1: none.
M6 TipStiffness(int bit, int end) {
    const double G = E / (2 * 1.3), ez = E * Jz, ey = E * Jy;
    M6 k = M6::Zero();
    k(0, 0) = bit == 0 ? 0 : E * Area / L;
    k(3, 3) = bit == 3 ? 0 : G * Js / L;
    // Bending about z (v, turn about z) and about y (w, turn about y); the
    // sign of the coupling is that of the turn that the sway makes.
    auto plane = [&](int d, int turn, double ei, double s) {
        Eigen::Matrix2d b;
        if (bit == d) // a slide across the bar at either end: guided
            b << 0, 0, 0, ei / L;
        else if (bit == turn && end == 1) // a hinge at the tip
            b << 3 * ei / (L * L * L), 0, 0, 0;
        else if (bit == turn) // a hinge at the foot
            b << 3 * ei / (L * L * L), s * 3 * ei / (L * L), s * 3 * ei / (L * L), 3 * ei / L;
        else
            b << 12 * ei / (L * L * L), s * 6 * ei / (L * L), s * 6 * ei / (L * L), 4 * ei / L;
        k(d, d) = b(0, 0), k(d, turn) = b(0, 1), k(turn, d) = b(1, 0), k(turn, turn) = b(1, 1);
    };
    plane(1, 5, ez, -1);
    plane(2, 4, ey, 1);
    return k;
}

struct Bar {
    int element = 0, tip = 0;
    Eigen::Matrix3d axes;  // rows: local x y z in global axes
    M6 k;                  // the tip stiffness, local axes
    int bit = -1, end = 0; // the release as written (global or local), for its written force
};

} // namespace releases

TEST(BarHinges, EveryReleaseInEveryGeometryMatchesItsClosedForm) {
    using namespace releases;
    const V6 load = (V6() << 10, 2, -1.5, 0.3, -0.4, 0.5).finished();
    for (int geometry : {0, int(EntryKind::PDelta), int(EntryKind::Geometrical)}) {
        SCOPED_TRACE(geometry);
        Model m;
        const int mat = m.AddMaterial(E, 0.3);
        std::vector<Bar> bars;
        // A cantilever from (x, 0, z) along `along` (X or Y), its local y
        // towards `towards`; its tip's springs and load.
        auto cantilever = [&](const Eigen::Vector3d& along, const Eigen::Vector3d& towards,
                              long long release) {
            const double z = 10.0 * static_cast<double>(bars.size());
            const Eigen::Vector3d foot(0, 0, z), tip = foot + L * along, orient = foot + towards;
            Bar b;
            const int f = m.AddNode(foot.x(), foot.y(), foot.z(), Fixed);
            b.tip = m.AddNode(tip.x(), tip.y(), tip.z());
            const int o = m.AddNode(orient.x(), orient.y(), orient.z(), Fixed);
            b.element = m.Beam(f, b.tip, o, mat, Area, Js, Jy, Jz);
            m.elements.back().release[0] = release;
            if (geometry) m.elements.back().attribute = NonlinearWord({1});
            for (int d = 0; d < 3; ++d) {
                std::array<double, 3> dir{};
                dir[static_cast<size_t>(d)] = 1;
                m.BoundarySpring(b.tip, dir, Kt, false, 2);
                m.BoundarySpring(b.tip, dir, Kr, true, 2);
            }
            b.axes.row(0) = along;
            b.axes.row(1) = towards;
            b.axes.row(2) = along.cross(towards);
            return b;
        };
        const Eigen::Vector3d X = Eigen::Vector3d::UnitX(), Y = Eigen::Vector3d::UnitY(),
                              Z = Eigen::Vector3d::UnitZ();
        bars.push_back(cantilever(X, Y, 0));
        bars.back().k = TipStiffness(-1, 0);
        for (int end = 0; end < 2; ++end)
            for (int bit = 0; bit < 6; ++bit) {
                // In local axes (a negative word) on a bar along X, and in
                // global axes on a bar along Y, local y along Z, z along X:
                // global X, Y, Z are its local z, x, y.
                const long long word = 1LL << (6 * end + bit);
                bars.push_back(cantilever(X, Y, -word));
                bars.back().k = TipStiffness(bit, end);
                bars.back().bit = bit, bars.back().end = end;
                bars.push_back(cantilever(Y, Z, word));
                const int local = (bit / 3) * 3 + (bit % 3 + 2) % 3;
                bars.back().k = TipStiffness(local, end);
                bars.back().bit = local, bars.back().end = end;
            }
        // The tip released about global Y, its local y turned 30° about X.
        const double c = std::cos(Pi / 6), s = std::sin(Pi / 6);
        bars.push_back(cantilever(X, Eigen::Vector3d(0, c, s), 1LL << 10));
        {
            Bar& b = bars.back();
            V6 r = V6::Zero();
            r.tail<3>() = b.axes * Y;
            const M6 k = TipStiffness(-1, 0);
            b.k = k - (k * r) * (k * r).transpose() / r.dot(k * r);
        }
        for (const Bar& b : bars)
            m.AddScheme(),
                m.schemes.back().loads[b.tip] = {load[0], load[1], load[2], load[3], load[4], load[5]};
        if (geometry) m.nonlinear.push_back({geometry, {}});
        // Each cantilever under its own scheme, the others at rest.
        const ModuleRun r = RunModel(m, geometry ? Params::NonlinearStatics(1) : Params::Statics());
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        for (size_t i = 0; i < bars.size(); ++i) {
            const Bar& b = bars[i];
            SCOPED_TRACE("bar " + std::to_string(i) + ", release " + std::to_string(b.bit) + " at end " +
                         std::to_string(b.end));
            M6 t = M6::Zero();
            t.topLeftCorner<3, 3>() = b.axes;
            t.bottomRightCorner<3, 3>() = b.axes;
            M6 springs = M6::Zero();
            springs.diagonal() << Kt, Kt, Kt, Kr, Kr, Kr;
            const V6 expected = t.transpose() * (b.k + springs).ldlt().solve(t * load);
            const int set = static_cast<int>(i);
            for (int d = 0; d < 6; ++d) {
                const double scale = expected.segment<3>(d < 3 ? 0 : 3).cwiseAbs().maxCoeff();
                EXPECT_NEAR(r.results.Disp(set, b.tip, d), expected[d],
                            1e-4 * std::fabs(expected[d]) + 1e-6 * scale)
                    << "direction " << d;
            }
            if (b.bit >= 0) {
                EXPECT_LT(std::fabs(r.results.Value(set, b.element, b.end + 1, b.bit)), 1e-4 * load.norm());
            }
        }
    }
}

// A bar hinged in every rotation at one end and free at the other swings
// about its hinge: a mechanism that the solvers refuse (code 7) rather
// than hold by the rounding of the releases' condensation (a stiffness
// some 1e-16 of the bar's, which gave the free end a finite displacement
// and a run reported as done). The bar hangs from a stiff cantilever, its
// hinge released in global axes on a bar along X and on a skew bar, and
// in local axes; each solver of one process.
TEST(BarHinges, BarHingedInEveryRotationIsAMechanism) {
    struct Case {
        const char* what;
        Eigen::Vector3d tip;
        long long word;
    };
    const Case cases[] = {{"along X, global axes", {4, 0, 0}, 0x38},
                          {"along X, local axes", {4, 0, 0}, -0x38},
                          {"skew, global axes", {4, 1.3, 0.7}, 0x38}};
    for (const Case& c : cases)
        for (int solver : {0, 3, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", solver " + std::to_string(solver));
            Model m;
            const int mat = m.AddMaterial(210e9, 0.3);
            const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(2, 0, 0),
                      t = m.AddNode(c.tip.x(), c.tip.y(), c.tip.z());
            const int o = m.AddNode(0, 0, 1, Fixed);
            m.Beam(a, b, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
            m.Beam(b, t, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
            m.elements.back().release[0] = c.word;
            m.AddScheme(0, 1, "P").loads[t] = {0, 0, -1000, 0, 0, 0};
            Params p = Params::Statics();
            p.i[7] = solver;
            p.i[5] = 10000;
            p.r[5] = 1e-12;
            const ModuleRun r = RunText(m.Text(), p, 1);
            EXPECT_EQ(r.outcome.code, 7) << r.outcome.message;
            EXPECT_FALSE(r.resultsWritten);
        }
}

} // namespace
