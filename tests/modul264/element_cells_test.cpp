// Every element family but the bars (theirs are bar_cells_test.cpp) with
// every geometry its entries ask for (none, "P-Delta", "Geometryczna") and
// every response (elastic, "Fizyczna", contact) in nonlinear statics: the
// plane elements, the shells and the plate, the brick (each type at every
// order it has), the contact node, the empty type "----" and the types the
// module does not compute. Each cell computes the closed form of its
// geometry, or is refused with a code and a message naming the element, or
// is computed otherwise with a log line saying how.
//
// The fixtures carry closed forms exact for these elements:
// - a unit block of one cell (one quadrilateral or brick, two triangles)
//   pulled along X by a uniform traction, free to contract across: the
//   uniaxial strain of the law, in small displacements eps, in the total
//   Lagrangian large displacements the stretch lambda with (lambda² - 1)/2
//   the law's strain of the second Piola-Kirchhoff stress S = traction /
//   lambda (St Venant-Kirchhoff elastic; plastic on the Green-Lagrange
//   strain); a shell's membrane block in large displacements is corotated
//   with its small-strain core, so its stretch is the small one;
// - a shell strip rolled by an end moment M: the turn M L / EI and, small,
//   the tip's deflection M L² / 2 EI; large, the arc of radius EI / M;
// - a node on a truss pushed through a contact gap g: (P + kc g)/(ka + kc).

#include "module_fixture.h"

#include <cmath>
#include <functional>
#include <map>

using namespace testziv;

namespace {

constexpr double E = 210e9, Nu = 0.3, Pi = 3.14159265358979323846;
constexpr int Small = 0, PDelta = EntryKind::PDelta, Large = EntryKind::Geometrical;

// The root of an increasing function between lo and hi.
double Root(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// The physical entry's law: the criterion SigmaX (a one-component return,
// so a uniaxial stress state yields along x alone), its characteristic
// hardening linearly from Fy at the elastic limit to S2 at the strain Eps2,
// perfectly plastic beyond. The equivalent plastic strain of the stress s.
constexpr double Fy = 200e6, S2 = 300e6, Eps2 = 0.0115;

double Kappa(double s) {
    const double k2 = Eps2 - S2 / E;
    return s <= Fy ? 0 : k2 * (s - Fy) / (S2 - Fy);
}

// ------------------------------------------------------------ the cells

enum Response { Elastic, Physical, ShearCriterion, Contact, NoContactEntry };

// An element type at one of its orders, and the fixture its family takes.
enum Fixture { BlockFixture, ShellFixture, ContactFixture, EmptyFixture, RefusedTypeFixture };

struct Variant {
    const char* name;
    int type, order;
    Fixture fixture;
    bool largeRefused = false; // every large-displacement cell refused with code 5
};

// What a family's cell does: computes its closed form (code 0, with the
// log line `log` when given), or is refused with `code` and a message
// holding `message`.
struct Status {
    int geometry;
    Response response;
    int code;
    const char* log;
    const char* message;
};

constexpr const char* PDeltaLeftOut = "P-Delta acts on bars only";
constexpr const char* NoMaterialNonlinearity = "not computed with material nonlinearity";

// Plane elements and the brick: the uniaxial block in every geometry,
// elastic and plastic; P-Delta is left out with a log line.
const Status ContinuumCells[] = {
    {Small, Elastic, 0, "", ""},       {PDelta, Elastic, 0, PDeltaLeftOut, ""},
    {Large, Elastic, 0, "", ""},       {Small, Physical, 0, "", ""},
    {PDelta, Physical, 0, PDeltaLeftOut, ""}, {Large, Physical, 0, "", ""},
};

// Shells and the plate: the strip rolled elastic, the membrane block
// plastic; the criteria of the transverse shear are refused.
const Status ShellCells[] = {
    {Small, Elastic, 0, "", ""},
    {PDelta, Elastic, 0, PDeltaLeftOut, ""},
    {Large, Elastic, 0, "", ""},
    {Small, Physical, 0, "", ""},
    {PDelta, Physical, 0, PDeltaLeftOut, ""},
    {Large, Physical, 0, "", ""},
    {Small, ShearCriterion, 4, "", "TauYZ and TauXZ are not computed"},
    {Large, ShearCriterion, 4, "", "TauYZ and TauXZ are not computed"},
};

// The contact node: its contact works in the nodes' current places in
// every geometry (P-Delta, a bar's, is left out with a log line); a law or
// no contact entry is refused.
const Status ContactCells[] = {
    {Small, Contact, 0, "", ""},
    {PDelta, Contact, 0, PDeltaLeftOut, ""},
    {Large, Contact, 0, "", ""},
    {Small, Physical, 4, "", NoMaterialNonlinearity},
    {Large, NoContactEntry, 6, "", "has no \"Contact\" entry"},
};

// The empty type: inert in every geometry (P-Delta counted as left out);
// a law is refused.
const Status EmptyCells[] = {
    {Small, Elastic, 0, "", ""},
    {PDelta, Elastic, 0, PDeltaLeftOut, ""},
    {Large, Elastic, 0, "", ""},
    {Large, Physical, 4, "", NoMaterialNonlinearity},
};

// The types the module does not compute are refused as the input is read,
// whatever their entries.
const Status RefusedTypeCells[] = {
    {Large, Elastic, 5, "", "not computed"},
};

const Variant Variants[] = {
    {"TrPsn1", modul::TRPSN, 1, BlockFixture},     {"TrPsn2", modul::TRPSN, 2, BlockFixture},
    {"QuPsn1", modul::QUPSN, 1, BlockFixture},     {"QuPsn2", modul::QUPSN, 2, BlockFixture},
    {"Psn4wP", modul::PSN4WP, 1, BlockFixture},    {"TrPso1", modul::TRPSO, 1, BlockFixture},
    {"TrPso2", modul::TRPSO, 2, BlockFixture},     {"QuPso1", modul::QUPSO, 1, BlockFixture},
    {"QuPso2", modul::QUPSO, 2, BlockFixture},     {"Pso4wP", modul::PSO4WP, 1, BlockFixture},
    {"Bod8w1", modul::BOD8W, 1, BlockFixture},     {"Bod8w2", modul::BOD8W, 2, BlockFixture},
    {"TrShell1", modul::TRSHELL, 1, ShellFixture}, {"TrShell2", modul::TRSHELL, 2, ShellFixture, true},
    {"QuShell1", modul::QUSHELL, 1, ShellFixture}, {"QuShell2", modul::QUSHELL, 2, ShellFixture},
    {"Sh4wP", modul::SH4WP, 1, ShellFixture},      {"Pl4wP", modul::PL4WP, 1, ShellFixture},
    {"Contact", modul::CONTACT, 1, ContactFixture}, {"Empty", modul::EMPTY, 1, EmptyFixture},
    {"Bod8wCub", modul::BOD8WCUB, 1, RefusedTypeFixture}, {"Mzla3D", modul::MZLA3D, 1, RefusedTypeFixture},
    {"Mpasm", modul::MPASM, 1, RefusedTypeFixture},  {"Psn4wPO", modul::PSN4WPO, 1, RefusedTypeFixture},
};

struct Cell {
    Variant v;
    Status s;
};

std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (const Variant& v : Variants) {
        auto add = [&](const auto& statuses) {
            for (const Status& s : statuses)
                if (v.largeRefused && s.geometry == Large)
                    cells.push_back({v, {Large, s.response, 5, "", "large displacements of the 6-node shell"}});
                else
                    cells.push_back({v, s});
        };
        switch (v.fixture) {
        case BlockFixture: add(ContinuumCells); break;
        case ShellFixture: add(ShellCells); break;
        case ContactFixture: add(ContactCells); break;
        case EmptyFixture: add(EmptyCells); break;
        case RefusedTypeFixture: add(RefusedTypeCells); break;
        }
    }
    return cells;
}

std::string CellName(const Cell& c) {
    static const char* geometry[] = {"Small", "", "", "", "PDelta"};
    static const char* response[] = {"Elastic", "Physical", "ShearCriterion", "Contact", "NoContactEntry"};
    return std::string(c.v.name) + "_" + response[c.s.response] +
           (c.s.geometry == Large ? "Large" : geometry[c.s.geometry]);
}

void PrintTo(const Cell& c, std::ostream* os) {
    *os << CellName(c);
}

// ----------------------------------------------------------- the meshes

// Nodes on a grid of spacing (hx, hy, hz), made as they are asked for.
struct Grid {
    Model& m;
    double hx, hy, hz;
    std::function<std::array<int, 6>(int, int, int)> fixed;
    std::map<std::array<int, 3>, int> id = {};
    int At(int i, int j, int k) {
        auto [it, made] = id.try_emplace({i, j, k}, 0);
        if (made) it->second = m.AddNode(i * hx, j * hy, k * hz, fixed(i, j, k));
        return it->second;
    }
};

// The node lists of one cell from grid column i0 (its side `order` grid
// steps): a quadrilateral or brick, or two triangles, their mid-side nodes
// as the module numbers them (node L + h on the edge that ends at corner h;
// the brick's ring by ring).
// `aligned`: the second triangle's first side along X too (its local x,
// which a single-component criterion takes, the block's).
std::vector<std::vector<int>> CellElements(Grid& g, int type, int order, int i0, bool aligned) {
    const int s = order;
    using P = std::array<int, 3>;
    auto node = [&](P p) { return g.At(p[0], p[1], p[2]); };
    auto mid = [&](P p, P q) { return g.At((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2); };
    const P a{i0, 0, 0}, b{i0 + s, 0, 0}, c{i0 + s, s, 0}, d{i0, s, 0};
    const int corners = modul::TypeRowOf(type)->corners;
    if (corners == 3) {
        const P p = aligned ? d : a, q = c, r = aligned ? a : d;
        if (order == 1) return {{node(a), node(b), node(c)}, {node(p), node(q), node(r)}};
        return {{node(a), node(b), node(c), mid(c, a), mid(a, b), mid(b, c)},
                {node(p), node(q), node(r), mid(r, p), mid(p, q), mid(q, r)}};
    }
    std::vector<int> quad = {node(a), node(b), node(c), node(d)};
    if (corners == 4) {
        if (order == 2)
            for (int n : {mid(d, a), mid(a, b), mid(b, c), mid(c, d)})
                quad.push_back(n);
        return {quad};
    }
    const P e{i0, 0, s}, f{i0 + s, 0, s}, h{i0 + s, s, s}, k{i0, s, s};
    std::vector<int> brick = quad;
    for (int n : {node(e), node(f), node(h), node(k)})
        brick.push_back(n);
    if (order == 2)
        for (int n : {mid(d, a), mid(a, b), mid(b, c), mid(c, d), mid(k, e), mid(e, f), mid(f, h), mid(h, k),
                      mid(a, e), mid(b, f), mid(c, h), mid(d, k)})
            brick.push_back(n);
    return {brick};
}

void AddCells(Model& m, Grid& g, int type, int order, int cells, double thickness, int mat, int word,
              bool aligned) {
    for (int i = 0; i < cells; ++i)
        for (auto& nodes : CellElements(g, type, order, i * order, aligned)) {
            Element e;
            e.type = type;
            e.materialWord = MaterialWord(mat, order);
            e.attribute = word;
            e.nodes = nodes;
            e.value = {thickness, 0, 0, 0, 0, 0};
            m.Add(e);
        }
}

// The shares of a uniform load along an edge of `order` (its nodes in grid
// steps 0..order), and over a brick's face (corners -1/12 and mid-sides
// 1/3 at order 2).
double EdgeShare(int order, int j) {
    if (order == 1) return 0.5;
    return j == 1 ? 2.0 / 3 : 1.0 / 6;
}

double FaceShare(int order, int j, int k) {
    if (order == 1) return 0.25;
    return (j == 1 || k == 1) ? 1.0 / 3 : -1.0 / 12;
}

bool PlaneStrain(int type) {
    return modul::KindOfType(type) == modul::AsPlaneStrain;
}

// ------------------------------------------------------------ the block

// A unit block of one cell, held on x = 0 along X, on y = 0 along Y and
// (a brick) on z = 0 along Z; a plane element or a shell's membrane held
// out of its plane and in its turns. The far face x = 1 carries the
// traction `stress`. Its probe: the corner (1, 0, 0).
constexpr double ShellT = 0.01;

struct Block {
    Model m;
    int probe = 0;
};

Block MakeBlock(int type, int order, double stress, int word) {
    Block b;
    const int mat = b.m.AddMaterial(E, Nu);
    const bool brick = modul::FamilyOf(type) == modul::FamilySolid;
    const double h = 1.0 / order, t = modul::ShellType(type) ? ShellT : 1;
    Grid g{b.m, h, h, h, [&](int i, int j, int k) {
               return std::array<int, 6>{i == 0, j == 0, brick ? k == 0 : 1, 1, 1, 1};
           }};
    AddCells(b.m, g, type, order, 1, t, mat, word, true);
    Scheme& sc = b.m.AddScheme();
    for (auto& [p, n] : g.id)
        if (p[0] == order) sc.loads[n][0] = stress * t * (brick ? FaceShare(order, p[1], p[2]) : EdgeShare(order, p[1]));
    b.probe = g.At(order, 0, 0);
    return b;
}

// The block's stretch along X less 1.
double BlockStrain(int type, int geometry, Response response, double stress) {
    const double e = PlaneStrain(type) ? E / (1 - Nu * Nu) : E;
    auto law = [&](double s) { return s / e + (response == Physical ? Kappa(s) : 0.0); };
    // A shell corotates its small-strain core: its stretch is the small one.
    if (geometry != Large || modul::ShellType(type)) return law(stress);
    const double s = Root([&](double s) { return std::sqrt(1 + 2 * law(s)) * s - stress; }, 0, stress);
    return std::sqrt(1 + 2 * law(s)) - 1;
}

// ------------------------------------------------------------ the strip

// A shell strip L × b × t along X in `cells` cells, fixed at x = 0, held
// in its X-Z plane (no Y translation, no turn about X or Z), Poisson's
// ratio 0; its tip's nodes with their shares of an end moment.
constexpr double StripL = 1, StripB = 0.1;

struct Strip {
    Model m;
    std::vector<std::pair<int, double>> tip;
    double EI() const { return E * StripB * ShellT * ShellT * ShellT / 12; }
};

Strip MakeStrip(int type, int order, int word) {
    Strip s;
    const int mat = s.m.AddMaterial(E, 0);
    const int cells = order == 2 ? 2 : 4, nx = cells * order;
    Grid g{s.m, StripL / nx, StripB / order, 1, [&](int i, int, int) {
               return i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{0, 1, 0, 1, 0, 1};
           }};
    AddCells(s.m, g, type, order, cells, ShellT, mat, word, false);
    for (int j = 0; j <= order; ++j)
        s.tip.push_back({g.At(nx, j, 0), EdgeShare(order, j)});
    return s;
}

// ---------------------------------------------------------- the contact

// A node at the origin, free along X alone, on a truss of axial stiffness
// ka from a fixed node at x = -1, pushed along +X by P through a gap g onto
// a fixed shell plate at x = g (group 1), which a CONTACT at the node
// (element 3) meets with the stiffness kc.
constexpr double Ka = 1e6, Kc = 1e8, Gap = 1e-3;

struct Touch {
    Model m;
    int node = 0;
};

Touch MakeTouch(int word, double P) {
    Touch t;
    const int mat = t.m.AddMaterial(E, Nu);
    const int foot = t.m.AddNode(-1, 0, 0, {1, 1, 1, 1, 1, 1});
    t.node = t.m.AddNode(0, 0, 0, {0, 1, 1, 1, 1, 1});
    t.m.Truss(foot, t.node, mat, Ka / E);
    t.m.groupNames = {"plyta"};
    int corner[4];
    const double yz[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        corner[i] = t.m.AddNode(Gap, yz[i][0], yz[i][1], {1, 1, 1, 1, 1, 1});
    Element plate;
    plate.type = modul::QUSHELL;
    plate.materialWord = MaterialWord(mat);
    plate.nodes = {corner[0], corner[1], corner[2], corner[3]};
    plate.value = {0.01, 0, 0, 0, 0, 0};
    plate.groups = "##" + std::string(254, '-');
    t.m.Add(plate);
    Element c;
    c.type = modul::CONTACT;
    c.nodes = {t.node};
    c.attribute = word;
    t.m.Add(c);
    t.m.AddScheme().loads[t.node] = {P, 0, 0, 0, 0, 0};
    return t;
}

// A truss from a fixed node to a node free along X, pulled by P, beside
// the empty element (element 2) or an element of a type the module does
// not compute (element 2, its nodes the truss's).
Touch MakeBeside(int type, int word, double P) {
    Touch t;
    const int mat = t.m.AddMaterial(E, Nu);
    const int foot = t.m.AddNode(0, 0, 0, {1, 1, 1, 1, 1, 1});
    t.node = t.m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    t.m.Truss(foot, t.node, mat, Ka / E);
    Element e;
    e.type = type;
    e.attribute = word;
    if (type != modul::EMPTY) {
        e.materialWord = MaterialWord(mat);
        const int list = modul::TypeRowOf(type)->listLength;
        for (int k = 0; k < list; ++k)
            e.nodes.push_back(t.m.AddNode(2 + k % 2, k / 2 % 2, k / 4, {1, 1, 1, 1, 1, 1}));
        e.value = {0.1, 0, 0, 0, 0, 0};
    }
    t.m.Add(e);
    t.m.AddScheme().loads[t.node] = {P, 0, 0, 0, 0, 0};
    return t;
}

// ----------------------------------------------------------- the walk

class ElementCells : public ::testing::TestWithParam<Cell> {};

TEST_P(ElementCells, ComputeTheirClosedFormOrAreRefusedOrLogged) {
    const Cell& c = GetParam();
    const Variant& v = c.v;
    const Status& st = c.s;
    // The entries: the response's first (the law and its characteristic,
    // or the contact), then the geometry's.
    std::vector<std::pair<int, std::array<double, 10>>> nl;
    std::vector<int> word;
    if (st.response == Physical || st.response == ShearCriterion) {
        const double criterion = st.response == Physical ? -1 : -5; // SigmaX, TauYZ
        nl.push_back({EntryKind::Physical, Cells({-3, criterion, -2})});
        nl.push_back({EntryKind::Characteristic, Cells({Fy, Fy / E, 0, S2, Eps2, 1})});
        word.push_back(1);
    } else if (st.response == Contact) {
        nl.push_back({EntryKind::Contact, Cells({1, Kc})});
        word.push_back(1);
    }
    if (st.geometry) {
        nl.push_back({st.geometry, {}});
        word.push_back(static_cast<int>(nl.size()));
    }
    int packed = 0;
    for (size_t i = 0; i < word.size(); ++i)
        packed |= word[i] << (8 * i);

    Model m;
    int steps = st.geometry == Large ? 4 : 1;
    int element = 1;                     // the element the cell's refusal names
    std::function<void(const LoggedRun&)> check;
    const bool strip = v.fixture == ShellFixture && st.response == Elastic;
    if (v.fixture == BlockFixture || (v.fixture == ShellFixture && !strip)) {
        // Elastic: a strain of about 1 %; plastic: half way up the hardening.
        const double stress = st.response == Elastic ? 0.01 * E : 0.5 * (Fy + S2);
        Block b = MakeBlock(v.type, v.order, stress, packed);
        m = b.m;
        const double expected = BlockStrain(v.type, st.geometry, st.response, stress);
        // A shell corotates its small-strain core with the frame that best
        // fits its nodes: a triangle's nodes spread unevenly, so a stretch
        // turns that frame by the strain's order and its stretch comes
        // within the strain's order of the small one (the quadrilaterals'
        // exactly).
        const double tolerance = modul::ShellType(v.type) && st.geometry == Large ? expected : 1e-6;
        check = [=](const LoggedRun& r) {
            const size_t last = r.run.results.displacements.size() - 1;
            EXPECT_NEAR(r.run.results.Disp(static_cast<int>(last), b.probe, 0) / expected, 1, tolerance)
                << "stretch " << r.run.results.Disp(static_cast<int>(last), b.probe, 0) << ", closed form "
                << expected;
        };
    } else if (strip) {
        // An end moment that turns the tip by 1 rad.
        Strip s = MakeStrip(v.type, v.order, packed);
        m = s.m;
        const double theta = 1, M = theta * s.EI() / StripL;
        Scheme& sc = m.AddScheme();
        for (auto [node, share] : s.tip)
            sc.loads[node] = {0, 0, 0, 0, share * M, 0};
        const bool large = st.geometry == Large;
        const double R = StripL / theta;
        const double w = large ? -R * (1 - std::cos(theta)) : -theta * StripL / 2,
                     u = large ? R * std::sin(theta) - StripL : 0;
        const auto tip = s.tip;
        check = [=](const LoggedRun& r) {
            const int last = static_cast<int>(r.run.results.displacements.size()) - 1;
            for (auto [node, share] : tip) {
                // The turn is exact; in large displacements four flat
                // cells (two of order 2) carry the arc as a polygon: its
                // deflection within 1.5 %, its shortening (of the second
                // order) within 10 %, against 0 in small displacements.
                EXPECT_NEAR(r.run.results.Disp(last, node, 4), theta, 1e-3);
                EXPECT_NEAR(r.run.results.Disp(last, node, 2), w, (large ? 1.5e-2 : 1e-3) * std::fabs(w));
                EXPECT_NEAR(r.run.results.Disp(last, node, 0), u, large ? 0.1 * std::fabs(u) : 1e-3 * std::fabs(w));
            }
        };
    } else if (v.fixture == ContactFixture) {
        // A load that closes the gap and presses on.
        const double P = 3 * Ka * Gap;
        Touch t = MakeTouch(packed, P);
        m = t.m;
        element = 3;
        const double expected = (P + Kc * Gap) / (Ka + Kc);
        check = [=](const LoggedRun& r) {
            const int last = static_cast<int>(r.run.results.displacements.size()) - 1;
            EXPECT_NEAR(r.run.results.Disp(last, t.node, 0) / expected, 1, 1e-6);
        };
        steps = 2;
    } else {
        const double P = 1e3;
        Touch t = MakeBeside(v.type, packed, P);
        m = t.m;
        element = 2;
        check = [=](const LoggedRun& r) {
            const int last = static_cast<int>(r.run.results.displacements.size()) - 1;
            EXPECT_NEAR(r.run.results.Disp(last, t.node, 0) / (P / Ka), 1, 1e-6);
        };
    }
    m.nonlinear = nl;
    Params params = Params::NonlinearStatics(steps, 1e-8, 0);
    params.i[16] = 1; // the log and the messages in English
    const LoggedRun r = RunLogged(m, params);
    ASSERT_EQ(r.run.outcome.code, st.code) << r.run.outcome.message << "\n" << r.log;
    if (st.code != 0) {
        const std::string& msg = r.run.outcome.message;
        EXPECT_NE(msg.find("lement no. " + std::to_string(element)), std::string::npos) << msg;
        EXPECT_NE(msg.find(st.message), std::string::npos) << msg;
        EXPECT_FALSE(r.run.resultsWritten);
        return;
    }
    if (*st.log) {
        EXPECT_NE(r.log.find(st.log), std::string::npos) << r.log;
    }
    ASSERT_FALSE(r.run.results.displacements.empty());
    check(r);
}

INSTANTIATE_TEST_SUITE_P(ElementGeometryResponse, ElementCells, ::testing::ValuesIn(AllCells()),
                         [](const ::testing::TestParamInfo<Cell>& i) { return CellName(i.param); });

} // namespace
