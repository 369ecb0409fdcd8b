// Physical nonlinearity of bars against closed forms: a bilinear bar
// loaded, unloaded and reloaded; ties and struts of one sense; a yielding
// spring; a fixed-ended I beam's first yield and mechanism and a portal
// frame's collapse against the plastic hinge theory, with the catalogue's
// section moduli; and the refusals of bad entries.

#include "module_fixture.h"

#include "base/model.h"
#include "elements/plastic_bars.h"
#include "materials/material_law.h"
#include "sections/section_fibres.h"

#include <cmath>
#include <functional>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
// In the X-Y plane only.
constexpr std::array<int, 6> Planar = {0, 0, 1, 1, 1, 0};
constexpr double E = 200e9, Nu = 0.3;

Params Nonlinear(int steps, int every = 0, int limit = -50) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = every;
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-9;
    return p;
}

// Runs the module program on a model and returns its log in English (and
// its code).
std::string RunForLog(const Model& m, Params p, int* code) {
    p.i[16] = 1;
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, m.Text());
    WriteFile(par, p.Text(in, out));
    const std::string log = dir / "log.txt";
    const std::string cmd = std::string("'") + MODUL_PROGRAM + "' '" + par + "' > '" + log + "' 2>&1";
    const int status = std::system(cmd.c_str());
    *code = WEXITSTATUS(status);
    return ReadFile(log);
}

// ---------------------------------------------------------------- the bar

// A bar of E = 200 GPa yielding at 200 MPa and hardening to 300 MPa at
// eps = 0.0115 (H = 10 GPa, Et = E H / (E + H)), perfectly plastic after:
// driven through a strain path of loading, unloading, reverse yielding and
// reloading, its force is sigma A with sigma by isotropic hardening worked
// by hand (the plastic strain stays after each unloading).
TEST(PlasticBars, BilinearBarFollowsItsLoadUnloadReloadPath) {
    modul::Model m;
    m.nodeCount = 2;
    m.xyz = {0, 0, 0, 2, 0, 0};
    m.dofCode.assign(12, 0);
    m.materials.resize(1);
    m.materials[0].cell[0] = E;
    m.materials[0].cell[1] = Nu;
    modul::ElementRecord bar;
    bar.type = modul::TRUS3D;
    bar.materialWord = MaterialWord(1);
    bar.nodeCount = 3;
    bar.value[0] = 1e-3;
    m.elementNodes = {1, 2, 0};
    m.elements.push_back(bar);
    m.elementCount = 1;
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, -2})});
    m.nonlinear.push_back({EntryKind::Characteristic, Cells({200e6, 0.001, 0, 300e6, 0.0115, 1})});
    const modul::ElementContext c{m};
    std::map<std::string, int> notes;
    auto e = modul::MakePhysicalBar(c, 1, 1, false, notes);
    ASSERT_TRUE(e);
    modul::ModelState s;
    s.node.resize(2);
    const double A = 1e-3, L = 2;
    // (strain, stress in MPa)
    const std::vector<std::pair<double, double>> path = {
        {0.0005, 100}, {0.0031, 220},  {0.002, 0},     {0.0009, -220}, {-0.00015, -230},
        {0.001, 0},    {0.00215, 230}, {0.00236, 232}, {0.05, 300},    {0.049, 300 - 200e3 * 0.001}};
    double at = 0;
    Eigen::VectorXd f;
    Eigen::MatrixXd k;
    for (const auto& [eps, sigma] : path) {
        // In small steps, each committed, as a load path is.
        for (int i = 1; i <= 20; ++i) {
            s.Node(2).u.x() = L * (at + (eps - at) * i / 20);
            e->Trial(s, f, &k, false);
            e->Commit();
        }
        at = eps;
        EXPECT_NEAR(f[3], sigma * 1e6 * A, 1e-6 * 300e6 * A) << "eps " << eps;
    }
    // On the perfectly plastic branch the tangent vanishes; unloading it is E A / L.
    s.Node(2).u.x() = L * 0.051;
    e->Trial(s, f, &k, false);
    EXPECT_NEAR(k(3, 3), 0, 1e-9 * E * A / L);
    s.Node(2).u.x() = L * 0.0485;
    e->Trial(s, f, &k, false);
    EXPECT_NEAR(k(3, 3), E * A / L, 1e-9 * E * A / L);
}

// Two bars side by side from a wall to a loaded node: the first elastic
// (a high yield stress), the second "Extension" (a tie), "Compression" (a
// strut) or "Symmetry". Pulled and pushed, the second carries its share
// E A2 / (E A1 + E A2) of the load in the sense it acts and nothing in the
// other. A SPRING with "Extension" and a yield force does the same, and
// yields at its force.
TEST(PlasticBars, TiesAndStrutsCarryNothingInTheOtherSense) {
    struct Case {
        const char* what;
        int direction; // -1 Compression, -2 Extension, -3 Symmetry
        double load;   // along X, N
        bool carries;
    };
    const std::vector<Case> cases = {
        {"tie pulled", -2, 1e5, true},        {"tie pushed", -2, -1e5, false},
        {"strut pushed", -1, -1e5, true},     {"strut pulled", -1, 1e5, false},
        {"symmetric pushed", -3, -1e5, true},
    };
    const double A1 = 1e-3, A2 = 3e-3, L = 2;
    for (const Case& c : cases) {
        for (bool spring : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (spring ? " (spring)" : " (truss)"));
            Model m;
            const int mat = m.AddMaterial(E, Nu);
            const int wall = m.AddNode(0, 0, 0, Fixed), end = m.AddNode(L, 0, 0, {0, 1, 1, 1, 1, 1});
            m.Truss(wall, end, mat, A1);
            m.elements.back().attribute = NonlinearWord({1});
            const int second = m.Truss(wall, end, mat, A2);
            if (spring) {
                m.elements.back().type = modul::SPRING;
                m.elements.back().nodes = {wall, end};
            }
            m.elements.back().attribute = NonlinearWord({2});
            m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, 1e12})});
            m.nonlinear.push_back({EntryKind::Physical, Cells({static_cast<double>(c.direction), -1, 1e12})});
            m.AddScheme().loads[end] = {c.load, 0, 0, 0, 0, 0};
            ModuleRun r = RunModel(m, Nonlinear(2));
            const double share = c.carries ? c.load * A2 / (A1 + A2) : 0;
            EXPECT_NEAR(r.results.Value(0, second, 1, 0), share, 1e-6 * std::fabs(c.load));
            EXPECT_NEAR(r.results.Disp(0, end, 0), (c.load - share) * L / (E * A1), 1e-9);
        }
    }
    // The spring's characteristic is force against elongation: cell 3 its
    // yield force. Past it the elastic bar takes the rest.
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int wall = m.AddNode(0, 0, 0, Fixed), end = m.AddNode(L, 0, 0, {0, 1, 1, 1, 1, 1});
    m.Truss(wall, end, mat, A1);
    const int spring = m.Truss(wall, end, mat, A2);
    m.elements.back().type = modul::SPRING;
    m.elements.back().nodes = {wall, end};
    m.elements.back().attribute = NonlinearWord({1});
    const double fy = 5e4, P = 2e5;
    m.nonlinear.push_back({EntryKind::Physical, Cells({-2, -7, fy})});
    m.AddScheme().loads[end] = {P, 0, 0, 0, 0, 0};
    ModuleRun r = RunModel(m, Nonlinear(4));
    EXPECT_NEAR(r.results.Value(0, spring, 1, 0), fy, 1e-6 * P);
    EXPECT_NEAR(r.results.Disp(0, end, 0), (P - fy) * L / (E * A1), 1e-9);
}

// ---------------------------------------------------------------- fibres

// A catalogue row of the steel profiles (values in the catalogue's units).
struct Profile {
    int item = -1;
    double F = 0, Iy = 0, Iz = 0, Is = 0, Wy = 0, Wyp = 0, h = 0, s = 0, g = 0, t = 0;
};

double Comma(std::string v) {
    std::replace(v.begin(), v.end(), ',', '.');
    return std::atof(v.c_str());
}

// The row `name` of the IPE family (7), its item its position in the family.
Profile Catalogue(const std::string& name) {
    std::ifstream f(std::string(KELTA_SOURCE_DIR) + "/data/steel-profiles.tsv");
    std::string line;
    int family = -1, item = -2;
    Profile p;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> c(1);
        for (char ch : line)
            if (ch == '\t')
                c.emplace_back();
            else
                c.back().push_back(ch);
        if (c.size() < 18) continue;
        if (c[1] == "F") {
            ++family;
            item = -2;
        }
        ++item;
        if (family == 7 && c[0] == name) {
            p.item = item - 1;
            p.F = Comma(c[1]), p.Iy = Comma(c[3]), p.Iz = Comma(c[4]), p.Is = Comma(c[5]);
            p.Wy = Comma(c[7]), p.Wyp = Comma(c[9]);
            p.h = Comma(c[14]), p.s = Comma(c[15]), p.g = Comma(c[16]), p.t = Comma(c[17]);
            return p;
        }
    }
    return p;
}

std::string Mm(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    std::string s = b;
    std::replace(s.begin(), s.end(), '.', ',');
    return s + " mm";
}

// The section definition the section window writes for the profile.
std::string Definition(const Profile& p) {
    return "Profile 7-" + std::to_string(p.item) + "xh = " + Mm(p.h) + "xs = " + Mm(p.s) + "xt = " + Mm(p.t) +
           "xg = " + Mm(p.g);
}

// Section 11 for the given bars, all of register section 3.
std::string Shapes(const std::string& definition, const std::vector<int>& bars) {
    std::string t = "    1\r\n    3  1.000000E-03  " + definition + "\r\n" +
                    I(static_cast<long long>(bars.size()), 5) + "\r\n";
    for (int b : bars)
        t += I(b, 5) + "    3\r\n";
    return t;
}

constexpr double Fy = 235e6;

// A fixed-ended IPE 200 of span L in n parts under a uniform load q
// (nodal loads q L / n), bending about its strong axis in the X-Y plane.
struct FixedBeam {
    Model m;
    std::vector<int> nodes, bars;
};

FixedBeam MakeFixedBeam(const Profile& p, double L, int n, double q) {
    FixedBeam b;
    const int mat = b.m.AddMaterial(E, Nu);
    for (int i = 0; i <= n; ++i)
        b.nodes.push_back(b.m.AddNode(L * i / n, 0, 0, i == 0 || i == n ? Fixed : Planar));
    const int orient = b.m.AddNode(0, 0, 1, Fixed);
    for (int i = 0; i < n; ++i) {
        b.bars.push_back(b.m.Beam(b.nodes[static_cast<size_t>(i)], b.nodes[static_cast<size_t>(i) + 1],
                                  orient, mat, p.F * 1e-4, p.Is * 1e-8, p.Iy * 1e-8, p.Iz * 1e-8));
        b.m.elements.back().attribute = NonlinearWord({1});
    }
    b.m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    auto& sc = b.m.AddScheme();
    for (int i = 1; i < n; ++i)
        sc.loads[b.nodes[static_cast<size_t>(i)]] = {0, -q * L / n, 0, 0, 0, 0};
    b.m.after = Shapes(Definition(p), b.bars);
    return b;
}

// The ends of a fixed-ended beam yield first at q = 12 M_el / L² and it
// becomes a mechanism (hinges at the ends and midspan) at q = 16 M_pl / L²,
// with M_el = fy Wy and M_pl = fy Wpl of the catalogue (the section's
// fibres, outline and root fillets, give the catalogue's moduli).
TEST(PlasticBars, FixedEndedIBeamYieldsAndCollapsesAtPlasticHingeLoads) {
    const Profile p = Catalogue("IPE200");
    ASSERT_GE(p.item, 0);
    const double L = 6;
    const int n = 12;
    const double qy = 12 * Fy * p.Wy * 1e-6 / (L * L), qc = 16 * Fy * p.Wyp * 1e-6 / (L * L);
    // The fibre section's plastic modulus against the catalogue's.
    const auto fibres = modul::FibresOfDefinition(Definition(p), 1e-3, p.F * 1e-4);
    ASSERT_TRUE(fibres);
    EXPECT_GE(fibres->fibre.size(), 100u);
    EXPECT_NEAR(modul::PlasticModulusY(*fibres) / (p.Wyp * 1e-6), 1, 0.01);
    EXPECT_NEAR(fibres->area / (p.F * 1e-4), 1, 1e-6);

    int code = -1;
    std::string log = RunForLog(MakeFixedBeam(p, L, n, 0.98 * qy).m, Nonlinear(2), &code);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("no element yielded"), std::string::npos) << log;
    log = RunForLog(MakeFixedBeam(p, L, n, 1.03 * qy).m, Nonlinear(2), &code);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("yielded elements 2, "), std::string::npos) << log;

    // Below the mechanism the load is carried; past it the steps fail.
    FixedBeam below = MakeFixedBeam(p, L, n, 0.97 * qc);
    ModuleRun r = RunModel(below.m, Nonlinear(10));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    // The end moment is then M_pl (within the rounding of the fibres'
    // approach to it), of the fibres' stresses.
    EXPECT_NEAR(std::fabs(r.results.Value(0, below.bars.front(), 1, 4)) / (Fy * p.Wyp * 1e-6), 1, 0.03);
    FixedBeam above = MakeFixedBeam(p, L, n, 1.04 * qc);
    EXPECT_EQ(RunText(above.m.Text(), Nonlinear(10, 0, -15)).outcome.code, 8);
}

// A fixed-based portal (columns and beam of IPE 200, h = l = 4 m) under a
// lateral load H at its top and 2 H at midspan: the beam mechanism needs
// H = 8 M_pl / (2 l) = M_pl (with h = l = 4), the sway one H = 4 M_pl / h =
// M_pl, the combined one 4 H + 2 H l / 2 = 6 M_pl, H = 0.75 M_pl: the
// least, the collapse load of the upper-bound theorem. The portal's loads
// are factor times those of the collapse.
Model Portal(const Profile& p, double factor) {
    const double h = 4, l = 4, mp = Fy * p.Wyp * 1e-6, hc = 0.75 * mp;
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    std::vector<int> bars;
    const int per = 4;
    auto chain = [&](double x0, double y0, double x1, double y1, int first, int last) {
        std::vector<int> nodes = {first};
        for (int i = 1; i < per; ++i)
            nodes.push_back(m.AddNode(x0 + (x1 - x0) * i / per, y0 + (y1 - y0) * i / per, 0, Planar));
        nodes.push_back(last);
        // Local y out of the frame's plane: bending about the strong axis.
        const int orient = m.AddNode(x0, y0, 1, Fixed);
        for (int i = 0; i < per; ++i) {
            bars.push_back(m.Beam(nodes[static_cast<size_t>(i)], nodes[static_cast<size_t>(i) + 1], orient,
                                  mat, p.F * 1e-4, p.Is * 1e-8, p.Iy * 1e-8, p.Iz * 1e-8));
            m.elements.back().attribute = NonlinearWord({1});
        }
        return nodes;
    };
    const int a = m.AddNode(0, 0, 0, Fixed), d = m.AddNode(l, 0, 0, Fixed);
    const int b = m.AddNode(0, h, 0, Planar), c = m.AddNode(l, h, 0, Planar);
    const int mid = m.AddNode(l / 2, h, 0, Planar);
    chain(0, 0, 0, h, a, b);
    chain(0, h, l / 2, h, b, mid);
    chain(l / 2, h, l, h, mid, c);
    chain(l, h, l, 0, c, d);
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    auto& sc = m.AddScheme();
    sc.loads[b] = {factor * hc, 0, 0, 0, 0, 0};
    sc.loads[mid] = {0, -2 * factor * hc, 0, 0, 0, 0};
    m.after = Shapes(Definition(p), bars);
    return m;
}

// Below the collapse load and above it are tests of their own, so that
// CTest runs them side by side.
TEST(PlasticBars, PortalFrameCarriesJustBelowItsCombinedMechanism) {
    const Profile p = Catalogue("IPE200");
    ASSERT_GE(p.item, 0);
    // At most 20 iterations a step: an attempt that converges takes fewer
    // than 16, and one that overshoots the mechanism is cut sooner.
    const auto r = RunText(Portal(p, 0.97).Text(), Nonlinear(10, 0, -20));
    EXPECT_EQ(r.outcome.code, 0) << r.outcome.message;
}

TEST(PlasticBars, PortalFrameCollapsesJustAboveItsCombinedMechanism) {
    const Profile p = Catalogue("IPE200");
    ASSERT_GE(p.item, 0);
    EXPECT_EQ(RunText(Portal(p, 1.04).Text(), Nonlinear(10, 0, -15)).outcome.code, 8);
}

// ---------------------------------------------------------------- refusals

// Bad physical entries are refused with code 6 naming the entry (or the
// element); a damaged section 11 with code 3.
TEST(PlasticBars, RefusesBadEntries) {
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        int code;
        const char* names;
    };
    const std::vector<Case> cases = {
        {"yield stress 0", [](Model& m) { m.nonlinear[0].second[2] = 0; }, 6, "Wpis nieliniowy nr 1"},
        {"negative yield stress as a name", [](Model& m) { m.nonlinear[0].second[2] = -9; }, 6,
         "Wpis nieliniowy nr 1"},
        {"strains not increasing",
         [](Model& m) {
             m.nonlinear[0].second[2] = -2;
             m.nonlinear.push_back({EntryKind::Characteristic, Cells({200e6, 0.001, 0, 250e6, 0.0008, 1})});
         },
         6, "Wpis nieliniowy nr 2"},
        {"names an entry of another kind",
         [](Model& m) {
             m.nonlinear[0].second[2] = -2;
             m.nonlinear.push_back({EntryKind::Geometrical, {}});
         },
         6, "Wpis nieliniowy nr 1"},
        {"continuation loops",
         [](Model& m) {
             m.nonlinear[0].second[2] = -2;
             m.nonlinear.push_back(
                 {EntryKind::Characteristic, Cells({200e6, 0.001, 0, 210e6, 0.002, 0, 220e6, 0.003, 0, -3})});
             m.nonlinear.push_back(
                 {EntryKind::Characteristic, Cells({230e6, 0.004, 0, 240e6, 0.005, 0, 250e6, 0.006, 0, -2})});
         },
         6, "Wpis nieliniowy nr 2"},
        {"friction angle 90",
         [](Model& m) {
             m.nonlinear[0].second = Cells({-3, -9, 1e6, 90});
         },
         6, "Wpis nieliniowy nr 1"},
        {"unknown direction", [](Model& m) { m.nonlinear[0].second[0] = 0; }, 6, "Wpis nieliniowy nr 1"},
        {"beam without a shape", [](Model& m) { m.after.clear(); }, 6, "Element nr 1"},
        {"shape not a definition", [](Model& m) { m.after = Shapes("DEF", {1}); }, 6, "Element nr 1"},
        {"section 11 naming a missing section",
         [](Model& m) {
             m.after = "    1\r\n    3  1.0E-03  Rectangular 0,1x0,2\r\n    1\r\n    1    4\r\n";
         },
         3, "wiersz"},
    };
    for (const Case& c : cases) {
        Model m;
        const int mat = m.AddMaterial(E, Nu);
        const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(2, 0, 0), o = m.AddNode(0, 0, 1, Fixed);
        m.Beam(a, b, o, mat, 0.02, 1e-5, 6.67e-5, 1.67e-5);
        m.elements.back().attribute = NonlinearWord({1});
        m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, 235e6})});
        m.after = Shapes("Rectangular 0,1x0,2", {1});
        m.AddScheme().loads[b] = {0, -1e3, 0, 0, 0, 0};
        c.change(m);
        ModuleRun r = RunText(m.Text(), Nonlinear(2));
        EXPECT_EQ(r.outcome.code, c.code) << c.what << ": " << r.outcome.message;
        EXPECT_NE(r.outcome.message.find(c.names), std::string::npos) << c.what << ": " << r.outcome.message;
        EXPECT_FALSE(r.resultsWritten) << c.what;
    }
}

} // namespace
