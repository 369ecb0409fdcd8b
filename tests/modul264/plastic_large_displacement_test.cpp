// Plastic shells, plates and solids in large displacements (a "Fizyczna"
// and a "Geometryczna" entry on the same elements): a shell strip bent past
// first yield into an arc of more than a radian against the moment-curvature
// of the rectangular section and the arc's geometry; the elastic limit of
// the plastic elements against the elastica; a plastic solid cantilever in
// large displacements and a clamped plastic plate carried by its membrane
// past the yield-line load, both against CalculiX with NLGEOM and *PLASTIC;
// and the strip in nonlinear dynamics.

#include "../../bench/calculix_input.h"
#include "module_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using namespace testziv;

namespace {

Params Nonlinear(int steps, int limit) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[4] = 1; // every step written
    p.i[6] = limit;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-8;
    return p;
}

// Entry 1 "Fizyczna" (direction "Symmetry", the criterion by its pick-list
// position, cell 3 the yield stress), entry 2 "Geometryczna"; an element
// names both.
constexpr int SigmaX = 1, VonMises = 7;
const int BothEntries = NonlinearWord({1, 2});

void AddEntries(Model& m, int criterion, double fy) {
    m.nonlinear.push_back(
        {EntryKind::Physical, {-3, static_cast<double>(-criterion), fy, 0, 0, 0, 0, 0, 0, 0}});
    m.nonlinear.push_back({EntryKind::Geometrical, {}});
}

Element Make(int type, int mat, int order, double t, std::vector<int> nodes) {
    Element e;
    e.type = type;
    e.attribute = BothEntries;
    e.materialWord = MaterialWord(mat, order);
    e.nodes = std::move(nodes);
    e.value[0] = t;
    return e;
}

// ------------------------------------------------ strip bent into an arc

// A strip L x b along X of `parts` cells of QU-SHELL (TR-SHELL: two a
// cell), clamped at x = 0, free to move in the X-Z plane, nu = 0 and the
// SigmaX criterion (each layer in uniaxial stress), its free end turned by
// the moment m per unit width about Y.
struct Strip {
    Model m;
    int tip = 0;
};

Strip BentStrip(int type, double E, double t, double fy, double moment) {
    const double L = 1, b = 0.1;
    const int parts = 8;
    Strip s;
    const int mat = s.m.AddMaterial(E, 0);
    AddEntries(s.m, SigmaX, fy);
    std::vector<int> lower, upper;
    for (int i = 0; i <= parts; ++i) {
        const std::array<int, 6> fixed =
            i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{0, 1, 0, 1, 0, 1};
        lower.push_back(s.m.AddNode(L * i / parts, 0, 0, fixed));
        upper.push_back(s.m.AddNode(L * i / parts, b, 0, fixed));
    }
    for (size_t i = 0; i < parts; ++i) {
        if (type == 5) {
            s.m.Add(Make(type, mat, 1, t, {lower[i], lower[i + 1], upper[i + 1]}));
            s.m.Add(Make(type, mat, 1, t, {upper[i + 1], upper[i], lower[i]}));
        } else {
            s.m.Add(Make(type, mat, 1, t, {lower[i], lower[i + 1], upper[i + 1], upper[i]}));
        }
    }
    Scheme& sc = s.m.AddScheme();
    for (int n : {lower.back(), upper.back()})
        sc.loads[n] = {0, 0, 0, 0, moment * b / 2, 0};
    s.tip = lower.back();
    return s;
}

// The moment per unit width of a rectangular section of an elastic-
// perfectly plastic material at the curvature k: elastic up to
// k_y = 2 fy / (E t), then M_p (1 - (k_y / k)² / 3), M_p = fy t² / 4.
double SectionMoment(double k, double E, double t, double fy) {
    const double ky = 2 * fy / (E * t);
    return k <= ky ? E * t * t * t / 12 * k : fy * t * t / 4 * (1 - ky * ky / (3 * k * k));
}

// Under a constant moment the strip bends at a uniform curvature k, which
// large displacements leave as it is (the moment's axis stays across the
// strip): its end turns by k L and lies on the arc, at x = sin(k L) / k and
// z = -(1 - cos(k L)) / k. Bent to 0.9 M_p on a soft material the end
// turns by about two radians, two thirds of the way past first yield; at
// every step the moment read from the turn follows the section's closed
// form within the nine-layer rule's error (2.5 %), and the end's position
// the arc of that turn within 1 % of the length. A small-displacement
// element would leave the end at x = L.
TEST(PlasticLargeDisplacement, ShellStripBendsOnTheArcOfItsSection) {
    const double E = 21000, t = 0.02, fy = 240, mp = fy * t * t / 4, mel = fy * t * t / 6;
    const double top = 0.9 * mp;
    const int steps = 12;
    for (int type : {6, 5}) {
        SCOPED_TRACE(type == 6 ? "QU-SHELL" : "TR-SHELL");
        const Strip s = BentStrip(type, E, t, fy, top);
        const LoggedRun logged = RunLogged(s.m, Nonlinear(steps, -40));
        const ModuleRun& r = logged.run;
        const std::string& log = logged.log;
        ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
        ASSERT_EQ(r.results.displacements.size(), static_cast<size_t>(steps));
        EXPECT_EQ(log.find("małych przemieszczeniach"), std::string::npos) << log;
        EXPECT_NE(log.find("odkształcenie plastyczne zastępcze"), std::string::npos) << log;
        for (int k = 1; k <= steps; ++k) {
            const double m = top * k / steps;
            const double turn = r.results.Disp(k - 1, s.tip, 4);
            const double curvature = std::fabs(turn);
            EXPECT_NEAR(m, SectionMoment(curvature, E, t, fy), (m < mel ? 2e-3 : 0.025) * m) << "step " << k;
            EXPECT_NEAR(1 + r.results.Disp(k - 1, s.tip, 0), std::sin(curvature) / curvature, 0.01)
                << "step " << k;
            EXPECT_NEAR(std::fabs(r.results.Disp(k - 1, s.tip, 2)), (1 - std::cos(curvature)) / curvature,
                        0.01)
                << "step " << k;
            if (k == steps) {
                EXPECT_GT(curvature, 1.8) << "the strip turns by radians";
            }
        }
    }
}

// In nonlinear dynamics the same element: the strip of QU-SHELL, its mass
// on the nodes' translations (first period about 0.6 s, the material massless), the end moment
// raised to 0.9 M_p over 10 s (twenty periods: nearly static) by Newmark's
// average acceleration. At each written second the moment read from the
// end's turn follows the section's closed form within 3 % (the ramp's
// residual swing included), and the end lies on the arc of its turn.
TEST(PlasticLargeDisplacement, ShellStripRampedInNonlinearDynamics) {
    const double E = 21000, t = 0.02, fy = 240, mp = fy * t * t / 4, top = 0.9 * mp;
    Strip s = BentStrip(6, E, t, fy, top);
    s.m.schemes.front().rows = {{0, 0}, {10, 1}, {100, 1}};
    Scheme& mass = s.m.AddScheme(1, 0, "Masa");
    for (size_t n = 1; n < s.m.nodes.size(); ++n)
        mass.loads[static_cast<int>(n) + 1] = {1e-6, 1e-6, 1e-6, 0, 0, 0};
    const Params p = Params::NonlinearDynamics(4, 0.025, 400, 40);
    const ModuleRun r = RunModel(s.m, p);
    ASSERT_EQ(r.results.displacements.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        const double m = top * k / 10, curvature = std::fabs(r.results.Disp(k - 1, s.tip, 4));
        EXPECT_NEAR(m, SectionMoment(curvature, E, t, fy), 0.03 * m) << "second " << k;
        EXPECT_NEAR(1 + r.results.Disp(k - 1, s.tip, 0), std::sin(curvature) / curvature, 0.01)
            << "second " << k;
    }
}

// ------------------------------------------- solid cantilever (C3D8I)

// A cantilever 1 x 0.02 x 0.02 of 40 x 4 x 1 BOD-8w along X, clamped at
// x = 0, E = 1e5, nu = 0.3, von Mises at fy = 400 (elastic-perfectly
// plastic), a dead tip load P across it (-Y) spread over the end face as a
// bilinear face's consistent shares. First yield at P_y = fy b h² / (6 L),
// where the tip has deflected by a tenth of the length.
struct Cantilever {
    Model m;
    std::vector<int> tip;
};

constexpr double CL = 1, CH = 0.02, CE = 1e5, CFy = 400;
constexpr int CNx = 40, CNy = 4;

Cantilever SolidCantilever(double load, bool withEntries = true) {
    Cantilever c;
    const int mat = c.m.AddMaterial(CE, 0.3);
    if (withEntries) AddEntries(c.m, VonMises, CFy);
    auto id = [](int i, int j, int k) { return 1 + i + (CNx + 1) * (j + (CNy + 1) * k); };
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= CNy; ++j)
            for (int i = 0; i <= CNx; ++i)
                c.m.AddNode(CL * i / CNx, CH * j / CNy, CH * k,
                            i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1}
                                   : std::array<int, 6>{0, 0, 0, 1, 1, 1});
    for (int j = 0; j < CNy; ++j)
        for (int i = 0; i < CNx; ++i) {
            Element e = Make(10, mat, 1, 0,
                             {id(i, j, 0), id(i + 1, j, 0), id(i + 1, j + 1, 0), id(i, j + 1, 0), id(i, j, 1),
                              id(i + 1, j, 1), id(i + 1, j + 1, 1), id(i, j + 1, 1)});
            if (!withEntries) e.attribute = 0;
            c.m.Add(e);
        }
    Scheme& s = c.m.AddScheme();
    for (int k = 0; k <= 1; ++k)
        for (int j = 0; j <= CNy; ++j) {
            const double share = 0.5 * (j == 0 || j == CNy ? 0.5 : 1.0) / CNy;
            s.loads[id(CNx, j, k)] = {0, -load * share, 0, 0, 0, 0};
            c.tip.push_back(id(CNx, j, k));
        }
    return c;
}

// The mean of a component over the tip's nodes at a result set.
double TipMean(const testwyn::Results& r, int set, const std::vector<int>& tip, int k) {
    double sum = 0;
    for (int n : tip)
        sum += r.Disp(set, n, k);
    return sum / static_cast<double>(tip.size());
}

// CalculiX's tip displacements (X and Y, the mean over the end face) of
// the same cantilever, C3D8I, NLGEOM, *PLASTIC 400 at 0, the load in ten
// equal increments to 1.3 P_y (*STEP,NLGEOM / *STATIC,DIRECT / 0.1,1.),
// pinned here: the model is tests/modul264/data/plastic_solid_cantilever.inp
// as ccxref::Input writes it, run by
//   OMP_NUM_THREADS=2 ccx -i plastic_solid_cantilever
// (seven seconds). The module's tip follows them within 3 % at every step, past first yield (step 8),
// and its shortening (a purely geometric effect, 0 in small displacements)
// too.
TEST(PlasticLargeDisplacement, SolidCantileverFollowsCalculix) {
    const double py = CFy * CH * CH * CH / (6 * CL), top = 1.3 * py;
    const int steps = 10;
    const Cantilever c = SolidCantilever(top);
    const ModuleRun r = RunModel(c.m, Nonlinear(steps, -40));
    ASSERT_EQ(r.results.displacements.size(), static_cast<size_t>(steps));
    const std::array<double, 2> ref[steps] = {{-0.000178462, -0.0172335}, {-0.000712758, -0.0344354},
                                              {-0.00159964, -0.0515745},  {-0.00283376, -0.0686203},
                                              {-0.00440778, -0.0855431},  {-0.00631251, -0.102315},
                                              {-0.00853708, -0.118909},   {-0.0110691, -0.135301},
                                              {-0.0139565, -0.151859},    {-0.0177878, -0.171778}};
    for (int k = 1; k <= steps; ++k) {
        const double u = TipMean(r.results, k - 1, c.tip, 0), v = TipMean(r.results, k - 1, c.tip, 1);
        const std::array<double, 2>& at = ref[k - 1];
        EXPECT_NEAR(v, at[1], 0.03 * std::fabs(at[1])) << "step " << k;
        EXPECT_NEAR(u, at[0], 0.03 * std::fabs(at[0])) << "step " << k;
    }
}

// ------------------------------------------------ clamped plate (S8R)

// A square plate a x a, thickness t, of 8-node QU-SHELL on an n x n mesh,
// clamped along every edge (translations and rotations), under the pressure
// p as the consistent nodal forces of the 8-node element (corners -1/12,
// mid-sides 1/3 of the element's area). Nodes on a (2n + 1)² grid, the
// elements' centres left out.
struct Plate {
    Model m;
    std::vector<std::array<int, 8>> elements; // CalculiX's node order
    int centre = 0;
};

Plate ClampedPlate(int n, double a, double t, double fy, double p, bool quarter = false) {
    Plate pl;
    const int g = 2 * n;
    const double side = quarter ? a / 2 : a;
    const int mat = pl.m.AddMaterial(210e9, 0.3);
    AddEntries(pl.m, VonMises, fy);
    std::map<int, int> nodeOf;
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) {
            if (i % 2 && j % 2) continue;
            const bool edge = i == 0 || j == 0 || (!quarter && (i == g || j == g));
            std::array<int, 6> fixed = {0, 0, 0, 0, 0, 1};
            if (edge) fixed = {1, 1, 1, 1, 1, 1};
            // The quarter's lines of symmetry: no motion and no turn across them.
            if (quarter && !edge && i == g) fixed[0] = fixed[4] = 1;
            if (quarter && !edge && j == g) fixed[1] = fixed[3] = 1;
            nodeOf[j * (g + 1) + i] = pl.m.AddNode(side * i / g, side * j / g, 0, fixed);
        }
    auto at = [&](int i, int j) { return nodeOf.at(j * (g + 1) + i); };
    Scheme& s = pl.m.AddScheme();
    const double area = side * side / (n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int I = 2 * i, J = 2 * j;
            const std::array<int, 8> ccx = {at(I, J),     at(I + 2, J),     at(I + 2, J + 2), at(I, J + 2),
                                            at(I + 1, J), at(I + 2, J + 1), at(I + 1, J + 2), at(I, J + 1)};
            pl.elements.push_back(ccx);
            // The module's mid-side node h lies on the edge from corner h - 1
            // (corner 4 for h = 1) to corner h.
            pl.m.Add(Make(6, mat, 2, t, {ccx[0], ccx[1], ccx[2], ccx[3], ccx[7], ccx[4], ccx[5], ccx[6]}));
            for (int k = 0; k < 8; ++k)
                s.loads[ccx[static_cast<size_t>(k)]][2] -= (k < 4 ? -1.0 / 12 : 1.0 / 3) * area * p;
        }
    pl.centre = quarter ? at(g, g) : at(n, n);
    return pl;
}

// The same plate for CalculiX as 20-node bricks (C3D20R), `layers` of them
// through the thickness, *PLASTIC at fy, NLGEOM; the plate's loads on its
// middle surface, growing to `top` times them at `levels` equal load levels.
// Clamped as a plate is clamped: at the clamped edges every node is held
// along the plate (the normal stays straight and upright) and the middle
// surface's nodes also across it, so that the edge may thin as its fibres
// yield. Holding every node of the clamped faces across the plate too would
// forbid that (strain through the thickness nil at the faces), a triaxial
// constraint the plate does not have: its edges' yield lines then carry more
// (4 to 10 % more load past first yield than the plate's clamp on this
// mesh). CalculiX's S8R cannot be clamped this way: it expands each node of
// a clamped edge into nodes that are all held (up to 12 % more load).
std::string CalculixClampedPlate(const Plate& pl, double side, double t, double fy, int levels, double top,
                                 int layers) {
    const int nodes = static_cast<int>(pl.m.nodes.size()), middle = layers;
    // Node `node` of the plate on brick level l = 0 … 2 layers (bottom to
    // top); the levels between the bricks' corners hold corner nodes only.
    auto id = [&](int node, int l) { return l * nodes + node; };
    std::vector<char> corner(static_cast<size_t>(nodes) + 1, 0);
    for (const auto& e : pl.elements)
        for (int k = 0; k < 4; ++k)
            corner[static_cast<size_t>(e[static_cast<size_t>(k)])] = 1;
    auto onLevel = [&](int node, int l) { return l % 2 == 0 || corner[static_cast<size_t>(node)]; };
    std::ostringstream s;
    s << "*NODE\n";
    for (int l = 0; l <= 2 * layers; ++l)
        for (int n = 1; n <= nodes; ++n)
            if (onLevel(n, l)) {
                const auto& at = pl.m.nodes[static_cast<size_t>(n - 1)];
                s << id(n, l) << "," << ccxref::Num(at.x) << "," << ccxref::Num(at.y) << ","
                  << ccxref::Num(t * (static_cast<double>(l) / (2 * layers) - 0.5)) << "\n";
            }
    s << "*ELEMENT,TYPE=C3D20R,ELSET=EALL\n";
    int number = 0;
    for (const auto& e : pl.elements)
        for (int b = 0; b < 2 * layers; b += 2) {
            // Bottom corners, top corners, bottom mid-sides, top mid-sides,
            // then the vertical edges' middles; 15 nodes to a line.
            std::vector<int> v;
            for (int k = 0; k < 4; ++k) v.push_back(id(e[static_cast<size_t>(k)], b));
            for (int k = 0; k < 4; ++k) v.push_back(id(e[static_cast<size_t>(k)], b + 2));
            for (int k = 4; k < 8; ++k) v.push_back(id(e[static_cast<size_t>(k)], b));
            for (int k = 4; k < 8; ++k) v.push_back(id(e[static_cast<size_t>(k)], b + 2));
            for (int k = 0; k < 4; ++k) v.push_back(id(e[static_cast<size_t>(k)], b + 1));
            s << ++number;
            for (size_t k = 0; k < v.size(); ++k)
                s << (k == 15 ? ",\n" : ",") << v[k];
            s << "\n";
        }
    s << "*MATERIAL,NAME=M1\n*ELASTIC\n210e9,0.3\n*PLASTIC\n" << ccxref::Num(fy) << ",0\n";
    s << "*SOLID SECTION,ELSET=EALL,MATERIAL=M1\n*BOUNDARY\n";
    for (int n = 1; n <= nodes; ++n) {
        const auto& at = pl.m.nodes[static_cast<size_t>(n - 1)];
        for (int l = 0; l <= 2 * layers; ++l) {
            if (!onLevel(n, l)) continue;
            if (at.fixed[2]) {
                s << id(n, l) << ",1," << (l == middle ? 3 : 2) << "\n";
                continue;
            }
            // The quarter's lines of symmetry: no motion across them.
            if (std::fabs(at.x - side) < 1e-9) s << id(n, l) << ",1,1\n";
            if (std::fabs(at.y - side) < 1e-9) s << id(n, l) << ",2,2\n";
        }
    }
    s << "*TIME POINTS,NAME=LEVELS\n";
    for (int k = 1; k <= levels; ++k)
        s << ccxref::Num(static_cast<double>(k) / levels) << "\n";
    const double level = 1.0 / levels;
    s << "*STEP,NLGEOM,INC=10000\n*STATIC\n"
      << ccxref::Num(level) << ",1.," << ccxref::Num(level * 1e-6) << "," << ccxref::Num(level)
      << "\n*CLOAD\n";
    for (const auto& [node, load] : pl.m.schemes.front().loads)
        s << id(node, middle) << ",3," << ccxref::Num(top * load[2]) << "\n";
    s << "*NSET,NSET=C\n"
      << id(pl.centre, middle) << "\n*NODE PRINT,NSET=C,TIME POINTS=LEVELS\nU\n*END STEP\n";
    return s.str();
}

// The plate's mesh against the elastic closed form of the clamped square
// plate, w = 0.00126 q a^4 / D (Timoshenko and Woinowsky-Krieger, table
// 35), at a tenth of the thickness (membrane action still below 1 %): on
// 16 x 16 elements the module's centre deflection is within 2 % of it. The
// layered 8-node element, its shear tied along its edges, converges to it
// from the flexible side (18 % over on 4 x 4, 5.5 % on 8 x 8, 2.9 % on
// 12 x 12); CalculiX's S8R from the stiff side: 24 % short on 4 x 4, 4.7 %
// on 8 x 8, 2.0 % on 16 x 16.
TEST(PlasticLargeDisplacement, ClampedPlateMeshMeetsTheElasticClosedForm) {
    const double a = 1, t = 0.02, E = 210e9, D = E * t * t * t / (12 * (1 - 0.3 * 0.3));
    const double q = 0.24e6, w = 0.00126 * q * a * a * a * a / D;
    const Plate pl = ClampedPlate(16, a, t, 1e12, q);
    const ModuleRun r = RunModel(pl.m, Nonlinear(1, -40));
    ASSERT_EQ(r.results.displacements.size(), 1u);
    EXPECT_NEAR(-r.results.Disp(0, pl.centre, 2) / w, 1, 0.02);
}

// The clamped plate (a = 1 m, t = 0.02 m, fy = 250 MPa, m_p = fy t² / 4),
// past its collapse load carried on by its membrane, its centre deflecting
// by more than the thickness; each program on the symmetric quarter, 12 x 12
// elements (the whole plate's 24 x 24). CalculiX's reference: C3D20R bricks,
// two through the thickness, with the plate's clamp (see
// CalculixClampedPlate). Gates, worked out on the 16 x 16 quarter before the
// curves compare:
// - Elastic: the closed form of the test above, at a tenth of the
//   yield-line load in small displacements: the module 1.5 % over it,
//   CalculiX 1.3 % over (each with its transverse shear, which the closed form
//   leaves out).
// - Collapse in small displacements: the square yield criterion's clamped
//   square plate collapses at 42.85 m_p / a² (Fox 1974, Phil. Trans. R.
//   Soc. A 277, the exact solution). A von Mises plate dissipates at most
//   2/sqrt(3) times what the square criterion does on the same curvature
//   (the most where it bends one way only, as across a yield line), so its
//   collapse load lies at or below 2/sqrt(3) 42.85 = 49.5 m_p / a²: the
//   module's lies between 45.6 and 46.6, CalculiX's between 44.4 and 45.6.
// - Through the thickness and the mesh: CalculiX's curves with two, four
//   and six bricks through the thickness within 0.7 % of each other. The
//   two programs agree within 1.4 % on the 12 x 12 quarter, 1.1 % on
//   16 x 16 and 0.8 % on 32 x 32 (four bricks), where the module deflects
//   up to 3.1 % more than on 16 x 16.
// The curve: in six steps to 1.35 times the diagonal yield-line load
// 48 m_p / a² (1.31 times the collapse bound, which only the membrane can
// carry), at the deflection of each of the module's steps CalculiX's load
// within 3 % of the module's.
TEST(PlasticLargeDisplacement, ClampedPlateCarriesByItsMembraneAsCalculix) {
    const double a = 1, t = 0.02, fy = 250e6, pu = 48 * fy * t * t / 4 / (a * a), p = 1.35 * pu;
    const int steps = 6, levels = 30;
    const double top = 1.1; // CalculiX's last level, past the module's, so that its curve spans the module's
    const Plate pl = ClampedPlate(12, a, t, fy, p, true);
    if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    const ModuleRun r = RunModel(pl.m, Nonlinear(steps, -40));
    ASSERT_EQ(r.results.displacements.size(), static_cast<size_t>(steps));
    std::vector<double> ref;
    {
        TempFolder dir;
        const ccxref::Printed c =
            ccxref::Run(dir.Path(), CalculixClampedPlate(pl, a / 2, t, fy, levels, top, 2), 2);
        const int centre = pl.centre + 2 * static_cast<int>(pl.m.nodes.size()); // the middle level
        for (const auto& d : c.displacements)
            ref.push_back(d.at(centre)[2]);
    }
    ASSERT_EQ(ref.size(), static_cast<size_t>(levels));
    EXPECT_GT(-r.results.Disp(steps - 1, pl.centre, 2), t) << "the membrane carries";
    for (int k = 1; k <= steps; ++k) {
        const double load = static_cast<double>(k) / steps, w = r.results.Disp(k - 1, pl.centre, 2);
        EXPECT_NEAR(LoadAt(ref, w, top), load, 0.03 * load)
            << "step " << k << ": module w " << -1e3 * w << " mm";
    }
}

} // namespace


