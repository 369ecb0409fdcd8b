// The bars' geometry × response: every bar type with every geometry its
// entries ask for (none, "P-Delta", "Geometryczna") and every response
// (elastic, "Fizyczna", a spring's curve, friction) either computes the
// closed form of its geometry, or is refused with a code and a message, or
// is computed otherwise with a log line saying how. Two fixtures carry the
// closed forms: a strut pinned at its foot and held sideways by a spring
// at its head (trusses and springs), and a cantilever column (beams).

#include "module_fixture.h"

#include <cmath>
#include <functional>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3, Pi = 3.14159265358979323846;

// The root of a function that changes sign between lo and hi.
double Bisect(const std::function<double(double)>& f, double lo, double hi) {
    const double flo = f(lo);
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        ((f(mid) > 0) == (flo > 0) ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// A bilinear force-elongation law: slope k0 up to e1, k1 beyond (the same
// in compression); its inverse.
struct Bilinear {
    double k0, e1, k1;
    double Elongation(double n) const {
        const double a = std::fabs(n), f1 = k0 * e1;
        const double d = a <= f1 ? a / k0 : e1 + (a - f1) / k1;
        return n < 0 ? -d : d;
    }
};

// ------------------------------------------------------------ the strut

// A bar of length L along X from a pinned foot to its head, which a support
// spring kh holds along Y; the head carries an axial force N (tension
// positive) and a lateral force H. The head's lateral displacement:
//   small displacements: H / kh;
//   P-Delta (the string stiffness N / L of the axial force): H / (kh + N / L);
//   large displacements: the bar is a two-force member along its current
//   line, at the angle phi with tan(phi) = (H - kh v) / N, v = l sin(phi),
//   l = L + its elongation under the force N / cos(phi) (worked out here by
//   bisection on phi).
constexpr double StrutL = 1, StrutKh = 1000;

double StrutLateral(int geometry, double N, double H, const Bilinear& law) {
    if (geometry == 0) return H / StrutKh;
    if (geometry == EntryKind::PDelta) return H / (StrutKh + N / StrutL);
    auto v = [&](double phi) { return (StrutL + law.Elongation(N / std::cos(phi))) * std::sin(phi); };
    const double top = N > 0 ? Pi / 2 - 1e-9 : 0.5;
    const double phi = Bisect([&](double p) { return H - StrutKh * v(p) - N * std::tan(p); }, 0, top);
    return v(phi);
}

struct Strut {
    Model m;
    int head = 0, bar = 0;
};

// The strut of `type` (TRUS-3D or SPRING) whose word names `entries` (the
// model's section 10 given); its axial stiffness E A / L = ka.
Strut MakeStrut(int type, double ka, double N, double H,
                std::vector<std::pair<int, std::array<double, 10>>> nl, std::initializer_list<int> word) {
    Strut s;
    const int mat = s.m.AddMaterial(E, Nu);
    const int foot = s.m.AddNode(0, 0, 0, Fixed);
    s.head = s.m.AddNode(StrutL, 0, 0, {0, 0, 1, 1, 1, 1});
    Element e;
    e.type = type;
    e.materialWord = MaterialWord(mat);
    e.nodes = type == modul::TRUS3D ? std::vector<int>{foot, s.head, 0} : std::vector<int>{foot, s.head};
    e.value = {ka * StrutL / E, 0, 0, 0, 0, 0};
    e.attribute = NonlinearWord(word);
    s.bar = s.m.Add(e);
    s.m.nonlinear = nl;
    s.m.BoundarySpring(s.head, {0, 1, 0}, StrutKh, false, 2);
    s.m.AddScheme().loads[s.head] = {N, H, 0, 0, 0, 0};
    return s;
}

// ---------------------------------------------------------- the column

// A cantilever column of one bar, L = 3 m, along X from its fixed foot,
// under P = Pcr / 2 and a lateral H at its head. Second-order theory gives
// the head's sway H (tan kL - kL) / (P k), k = sqrt(P / EI) (twice the
// first-order H L³ / (3 EI) and a little less: the amplification
// 1 / (1 - P / Pcr) of the sway's sine part); large displacements give the
// same at this sway (1/300 of L).
constexpr double ColL = 3, ColA = 0.01, ColJ = 1e-5;

double ColumnSway(int geometry, double P, double H) {
    const double EI = E * ColJ;
    if (geometry == 0) return H * ColL * ColL * ColL / (3 * EI);
    const double k = std::sqrt(P / EI);
    return H * (std::tan(k * ColL) - k * ColL) / (P * k);
}

struct Column {
    Model m;
    int head = 0, bar = 0;
};

Column MakeColumn(int type, double P, double H, std::vector<std::pair<int, std::array<double, 10>>> nl,
                  std::initializer_list<int> word) {
    Column c;
    const int mat = c.m.AddMaterial(E, Nu);
    const int foot = c.m.AddNode(0, 0, 0, Fixed);
    c.head = c.m.AddNode(ColL, 0, 0, {0, 0, 1, 1, 1, 0});
    const int orient = c.m.AddNode(0, 1, 0, Fixed);
    c.bar = c.m.Beam(foot, c.head, orient, mat, ColA, ColJ, ColJ, ColJ);
    c.m.elements.back().type = type;
    c.m.elements.back().attribute = NonlinearWord(word);
    c.m.nonlinear = nl;
    c.m.AddScheme().loads[c.head] = {-P, H, 0, 0, 0, 0};
    return c;
}

// ---------------------------------------------------------- the support

// A node free along X alone, held by a support spring (BRZEG-3D) along X of
// stiffness k (its curve's knee scaled by the factor V1 / cell 2 = 1), under
// a force P along X: its displacement is P over the spring's law.
struct Support {
    Model m;
    int node = 0;
};

Support MakeSupport(double k, double P, std::vector<std::pair<int, std::array<double, 10>>> nl) {
    Support s;
    s.m.AddMaterial(E, Nu);
    s.node = s.m.AddNode(0, 0, 0, {0, 1, 1, 1, 1, 1});
    s.m.BoundarySpring(s.node, {1, 0, 0}, k, false, 2);
    s.m.nonlinear = nl;
    s.m.AddScheme().loads[s.node] = {P, 0, 0, 0, 0, 0};
    return s;
}

// ------------------------------------------------------------ the cells

enum Fixture { StrutFixture, ColumnFixture };
constexpr int Small = 0, PDelta = EntryKind::PDelta, Large = EntryKind::Geometrical;

struct Cell {
    const char* name;
    int type;
    int geometry;         // 0, P-Delta or large displacements
    const char* response; // "elastic", "physical", "curve", "friction"
    int code;             // 0: computes (its closed form checked), else refused with it
    const char* log;      // a line the log must hold ("" for none), English
};

void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.name;
}

// The entries a cell's response names: the geometry's entry is added.
std::vector<std::pair<int, std::array<double, 10>>> ResponseEntries(const std::string& response, double ka) {
    if (response == "physical") return {{EntryKind::Physical, Cells({-3, -7, 1e15})}};
    // A bilinear curve that the strut's force takes past its knee.
    if (response == "curve") return {{EntryKind::SpringStiffness, Cells({ka, 0.5 * ka, 2e-4})}};
    if (response == "friction") return {{EntryKind::Friction, Cells({1e9})}};
    return {};
}

const Cell Table[] = {
    // Trusses and springs: the strut's closed form in every geometry.
    {"TrussElastic", modul::TRUS3D, Small, "elastic", 0, ""},
    {"TrussElasticPDelta", modul::TRUS3D, PDelta, "elastic", 0, ""},
    {"TrussElasticLarge", modul::TRUS3D, Large, "elastic", 0, ""},
    {"TrussPhysical", modul::TRUS3D, Small, "physical", 0, ""},
    {"TrussPhysicalPDelta", modul::TRUS3D, PDelta, "physical", 0, ""},
    {"TrussPhysicalLarge", modul::TRUS3D, Large, "physical", 0, ""},
    {"TrussCurveLeftOut", modul::TRUS3D, PDelta, "curve", 0,
     "A spring stiffness acts on SPRING and BRZEG-3D"},
    {"TrussFrictionLeftOut", modul::TRUS3D, Large, "friction", 0, "Friction acts on FRICT elements only"},
    {"SpringElastic", modul::SPRING, Small, "elastic", 0, ""},
    {"SpringElasticPDelta", modul::SPRING, PDelta, "elastic", 0, ""},
    {"SpringElasticLarge", modul::SPRING, Large, "elastic", 0, ""},
    {"SpringPhysical", modul::SPRING, Small, "physical", 0, ""},
    {"SpringPhysicalPDelta", modul::SPRING, PDelta, "physical", 0, ""},
    {"SpringPhysicalLarge", modul::SPRING, Large, "physical", 0, ""},
    {"SpringCurve", modul::SPRING, Small, "curve", 0, ""},
    {"SpringCurvePDelta", modul::SPRING, PDelta, "curve", 0, ""},
    {"SpringCurveLarge", modul::SPRING, Large, "curve", 0, ""},
    {"SpringFrictionLeftOut", modul::SPRING, PDelta, "friction", 0, "Friction acts on FRICT elements only"},
    // Beams: the column's closed form in every geometry.
    {"BeamElastic", modul::BEAM3D, Small, "elastic", 0, ""},
    {"BeamElasticPDelta", modul::BEAM3D, PDelta, "elastic", 0, ""},
    {"BeamElasticLarge", modul::BEAM3D, Large, "elastic", 0, ""},
    {"BeamCurveLeftOut", modul::BEAM3D, Large, "curve", 0, "A spring stiffness acts on SPRING and BRZEG-3D"},
    {"BeamFrictionLeftOut", modul::BEAM3D, PDelta, "friction", 0, "Friction acts on FRICT elements only"},
    {"FrictElastic", modul::FRICT, Small, "elastic", 0, ""},
    {"FrictElasticPDelta", modul::FRICT, PDelta, "elastic", 0, ""},
    {"FrictElasticLarge", modul::FRICT, Large, "elastic", 0, ""},
    {"FrictFriction", modul::FRICT, Small, "friction", 0, ""},
    {"FrictFrictionPDelta", modul::FRICT, PDelta, "friction", 0, ""},
    {"FrictFrictionLarge", modul::FRICT, Large, "friction", 0, ""},
    {"FrictPhysical", modul::FRICT, PDelta, "physical", 4, ""},
    {"FrictCurveLeftOut", modul::FRICT, Small, "curve", 0, "A spring stiffness acts on SPRING and BRZEG-3D"},
    // Support springs: along their fixed line.
    {"SupportElastic", modul::BRZEG3D, Small, "elastic", 0, ""},
    {"SupportElasticPDelta", modul::BRZEG3D, PDelta, "elastic", 0, "P-Delta acts on bars only"},
    {"SupportElasticLarge", modul::BRZEG3D, Large, "elastic", 5, ""},
    {"SupportCurve", modul::BRZEG3D, Small, "curve", 0, ""},
    {"SupportCurvePDelta", modul::BRZEG3D, PDelta, "curve", 0, "P-Delta acts on bars only"},
    {"SupportCurveLarge", modul::BRZEG3D, Large, "curve", 0,
     "BRZEG-3D support springs of a characteristic are computed in small displacements"},
};

class BarCells : public ::testing::TestWithParam<Cell> {};

TEST_P(BarCells, ComputeTheirClosedFormOrAreRefusedOrLogged) {
    const Cell& c = GetParam();
    const bool column = c.type == modul::BEAM3D || c.type == modul::FRICT;
    const double ka = 1e6;
    auto nl = ResponseEntries(c.response, ka);
    std::vector<int> word;
    if (!nl.empty()) word.push_back(1);
    if (c.geometry) {
        nl.push_back({c.geometry, {}});
        word.push_back(static_cast<int>(nl.size()));
    }
    const auto packed = [&] {
        int w = 0;
        for (size_t i = 0; i < word.size(); ++i)
            w |= word[i] << (8 * i);
        return w;
    }();
    Model m;
    int head = 0;
    double expected = 0;
    const bool curve = std::string(c.response) == "curve";
    if (c.type == modul::BRZEG3D) {
        const double P = 500;
        Support sp = MakeSupport(curve ? 0.5 * ka : ka, P, nl);
        sp.m.elements[0].attribute = packed;
        m = sp.m, head = sp.node;
        expected = (curve ? Bilinear{ka, 2e-4, 0.5 * ka} : Bilinear{ka, 1, ka}).Elongation(P);
    } else if (column) {
        const double P = 0.5 * Pi * Pi * E * ColJ / (4 * ColL * ColL), H = 0.01 * P;
        Column col = MakeColumn(c.type, P, H, nl, {});
        col.m.elements[static_cast<size_t>(col.bar - 1)].attribute = packed;
        m = col.m, head = col.head;
        expected = ColumnSway(c.geometry, P, H);
    } else {
        // Compression at half the strut's lateral stiffness in P-Delta; a
        // spring's curve takes it past its knee.
        const double N = -0.5 * StrutKh * StrutL, H = 10;
        Strut s = MakeStrut(c.type, ka, N, H, nl, {});
        s.m.elements[static_cast<size_t>(s.bar - 1)].attribute = packed;
        m = s.m, head = s.head;
        const Bilinear law =
            curve && c.type == modul::SPRING ? Bilinear{ka, 2e-4, 0.5 * ka} : Bilinear{ka, 1, ka};
        expected = StrutLateral(c.geometry, N, H, law);
    }
    Params params = Params::NonlinearStatics(4);
    params.i[16] = 1; // the log and the messages in English
    const LoggedRun r = RunLogged(m, params);
    ASSERT_EQ(r.run.outcome.code, c.code) << r.run.outcome.message;
    if (c.code != 0) {
        EXPECT_NE(r.run.outcome.message.find("no. 1"), std::string::npos) << r.run.outcome.message;
        EXPECT_FALSE(r.run.resultsWritten);
        return;
    }
    if (*c.log) {
        EXPECT_NE(r.log.find(c.log), std::string::npos) << r.log;
    }
    const double v = r.run.results.Disp(3, head, c.type == modul::BRZEG3D ? 0 : 1);
    EXPECT_NEAR(v / expected, 1, column ? 0.006 : 1e-4) << "lateral " << v << ", closed form " << expected;
}

INSTANTIATE_TEST_SUITE_P(BarGeometryResponse, BarCells, ::testing::ValuesIn(Table),
                         [](const ::testing::TestParamInfo<Cell>& i) { return std::string(i.param.name); });

// A spring in large displacements, of a curve or of its stiffness E A / L
// alone (no curve entry), pulled by T along its line and by a lateral H
// against the support spring kh, turns by 60°: its force and its head's
// place follow the two-force member's geometry (worked out by bisection),
// not the small-displacement spring's H / kh.
TEST(BarGeometryResponse, SpringTurnedSixtyDegreesTakesItsForceAlongItsLine) {
    const double ka = 1e4, T = 100;
    for (const bool curve : {true, false}) {
        SCOPED_TRACE(curve ? "curve" : "its stiffness");
        const Bilinear law = curve ? Bilinear{ka, 0.01, 2e3} : Bilinear{ka, 1, ka};
        // H that turns it to 60° with l from its force T / cos 60° = 200.
        const double l = StrutL + law.Elongation(2 * T),
                     H = T * std::tan(Pi / 3) + StrutKh * l * std::sin(Pi / 3);
        Strut s = curve ? MakeStrut(modul::SPRING, ka, T, H,
                                    {{EntryKind::SpringStiffness, Cells({ka, 2e3, 0.01})},
                                     {EntryKind::Geometrical, {}}},
                                    {1, 2})
                        : MakeStrut(modul::SPRING, ka, T, H, {{EntryKind::Geometrical, {}}}, {1});
        ModuleRun r = RunModel(s.m, Params::NonlinearStatics(20, 1e-10));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        const double v = r.results.Disp(19, s.head, 1), u = r.results.Disp(19, s.head, 0);
        EXPECT_NEAR(v / StrutLateral(Large, T, H, law), 1, 1e-4);
        EXPECT_NEAR(std::atan2(v, StrutL + u) * 180 / Pi, 60, 1e-3);
        EXPECT_NEAR(r.results.Value(19, s.bar, 1, 0) / (2 * T), 1, 1e-4);
    }
}

// A FRICT connector pushed across whose shear reaches its limit slides and
// carries Vgr in every geometry: the slip is its response, the geometry
// its own (elastic until then with the stiffness of the pusher and its
// 12 E J / L³ in series).
TEST(BarGeometryResponse, FrictionConnectorSlipsAtItsLimitInEveryGeometry) {
    const double L = 0.5, J = 1e-8, vgr = 2000, kp = 1e7, d = 0.02;
    for (int geometry : {Small, PDelta, Large}) {
        SCOPED_TRACE(geometry);
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        // The connector's head free along it: in large displacements it
        // keeps its length as it turns, as the small bar does.
        const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(L, 0, 0, {0, 0, 1, 1, 1, 1});
        const int orient = m.AddNode(0, 1, 0, Fixed);
        Element f;
        f.type = modul::FRICT;
        f.materialWord = MaterialWord(mat);
        f.nodes = {a, b, orient};
        f.value = {1e-3, J, J, J, 0, 0};
        f.attribute = geometry ? NonlinearWord({1, 2}) : NonlinearWord({1});
        const int fe = m.Add(f);
        m.nonlinear.push_back({EntryKind::Friction, Cells({vgr})});
        if (geometry) m.nonlinear.push_back({geometry, {}});
        m.BoundarySpring(b, {0, 1, 0}, kp, false, 3, {0, kp * d, 0});
        m.AddScheme();
        ModuleRun r = RunModel(m, Params::NonlinearStatics(10));
        ASSERT_EQ(r.results.displacements.size(), 10u);
        const double k12 = 12 * E * J / (L * L * L), keff = kp * k12 / (kp + k12);
        for (int step = 1; step <= 10; ++step) {
            const double elastic = keff * d * step / 10;
            EXPECT_NEAR(std::fabs(r.results.Value(step - 1, fe, 1, 1)) / std::min(elastic, vgr), 1, 2e-3)
                << step;
        }
    }
}

// A cantilever column of one FRICT (L = 4 m, EI = 16,800 kNm², A = 0.01 m²,
// "Tarcie" Vgr = 5 kN), its head pressed along the bar by P = Pcr / 2 and
// driven sideways to d = 0.05 m by a stiff spring, both growing with λ over
// 20 steps. Once the bar slips, the force across its chord (the line of its
// ends) is its limit: the chord shear (M1 + M2) / L is Vgr, the foot's
// moment Vgr L (the head turns freely), and the head's equilibrium across
// the chord gives the driving force H = Vgr - P d / L, second-order theory
// for "P-Delta" and, exactly, H = (Vgr l - P d) / (L + u) along the current
// chord of length l (u the head's shortening) in large displacements; in
// small displacements the axial force does no work across the bar: H = Vgr.
// The slipping bar must never carry less than its limit.
TEST(BarGeometryResponse, SlippingFrictColumnCarriesItsLimitAcrossItsChord) {
    constexpr double L = 4, EI = 16800, Ek = 210e6, A = 0.01, Vgr = 5, d = 0.05, kp = 1e5;
    const double P = 0.5 * Pi * Pi * EI / (4 * L * L);
    for (int geometry : {Small, PDelta, Large}) {
        SCOPED_TRACE(geometry);
        Model m;
        const int mat = m.AddMaterial(Ek, Nu);
        const int foot = m.AddNode(0, 0, 0, Fixed), head = m.AddNode(L, 0, 0, {0, 0, 1, 1, 1, 0});
        const int orient = m.AddNode(0, 1, 0, Fixed);
        const int bar = m.Beam(foot, head, orient, mat, A, EI / Ek, EI / Ek, EI / Ek);
        m.elements.back().type = modul::FRICT;
        m.elements.back().attribute = geometry ? NonlinearWord({1, 2}) : NonlinearWord({1});
        m.nonlinear.push_back({EntryKind::Friction, Cells({Vgr})});
        if (geometry) m.nonlinear.push_back({geometry, {}});
        const int pusher = m.BoundarySpring(head, {0, 1, 0}, kp, false, 3, {0, kp * d, 0});
        m.AddScheme().loads[head] = {-P, 0, 0, 0, 0, 0};
        const int steps = 20;
        const ModuleRun r = RunModel(m, Params::NonlinearStatics(steps, 1e-10));
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), size_t(steps));
        // The spring's force on the head, in the sense of the push.
        const double sense = r.results.Value(0, pusher, 1, 0) > 0 ? 1 : -1;
        int slipped = 0;
        for (int set = 0; set < steps; ++set) {
            const double lambda = (set + 1.0) / steps, p = lambda * P;
            const double v = r.results.Disp(set, head, 1), u = r.results.Disp(set, head, 0);
            const double H = sense * r.results.Value(set, pusher, 1, 0);
            const double m1 = r.results.Value(set, bar, 1, 5), m2 = r.results.Value(set, bar, 2, 5);
            const double chord = std::hypot(L + u, v), length = geometry == Large ? chord : L;
            const double shear = std::fabs(m1 + m2) / length;
            // The bar never carries more than its limit across its chord.
            EXPECT_LT(shear, Vgr * (1 + 1e-6)) << set;
            if (shear < Vgr * (1 - 1e-6)) continue;
            ++slipped;
            const double expected = geometry == Small    ? Vgr
                                    : geometry == PDelta ? Vgr - p * v / L
                                                         : (Vgr * chord - p * v) / (L + u);
            EXPECT_NEAR(H, expected, 1e-4 * Vgr) << "lambda " << lambda;
            EXPECT_NEAR(std::fabs(m1), Vgr * length, 1e-4 * Vgr * L) << set;
            EXPECT_NEAR(m2, 0, 1e-6 * Vgr * L) << set;
            // Small and large displacements write the shear across the
            // chord itself; "P-Delta" the shear across the bar's own
            // axis, the chord's plus the axial force's turn with it,
            // which the head's statics across that axis give as H.
            const double written = std::fabs(r.results.Value(set, bar, 1, 1));
            EXPECT_NEAR(written, geometry == PDelta ? std::fabs(expected) : Vgr, 1e-4 * Vgr) << set;
        }
        // It slips from the third step on (its elastic chord shear at the
        // first two is about 2 and 4 kN).
        EXPECT_GE(slipped, steps - 3);
    }
}

} // namespace
