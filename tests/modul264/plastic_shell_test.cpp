// Shells and plates of a plastic material (layers through the thickness)
// in nonlinear statics: a plate strip bent by an end moment against the
// moment-curvature of a rectangular section, and a simply supported plate
// under growing pressure against CalculiX.

#include "../../bench/calculix_input.h"
#include "module_fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// A physical entry: direction "Symmetry", the criterion by its pick-list
// position, cell 3 the yield stress.
std::array<double, 10> Physical(int criterion, double fy) {
    return {-3, static_cast<double>(-criterion), fy, 0, 0, 0, 0, 0, 0, 0};
}

constexpr int SigmaX = 1, TauXZ = 6, VonMises = 7;

// A plate bent at a uniform curvature: `rotation` of node `turned` less that
// of node `held` (about Y) is the curvature times `length`.
struct Bent {
    Model m;
    int held = 0, turned = 0;
    double length = 1;
};

Element ShellOf(int type, int mat, double t, std::vector<int> nodes) {
    Element e;
    e.type = type;
    e.attribute = NonlinearWord({1});
    e.materialWord = MaterialWord(mat);
    e.nodes = std::move(nodes);
    e.value[0] = t;
    return e;
}

// A cantilever strip 1 x 0.1 along X of four cells of QU-SHELL or PL-4wP
// (TR-SHELL: two a cell), clamped at x = 0, its free end turned by the
// moment m per unit width about Y; v = 0, and the criterion limits the
// layers' sigma x alone, so that each layer is in uniaxial stress.
Bent UniaxialStrip(int type, double t, double fy, double moment, int criterion = SigmaX) {
    const double L = 1, b = 0.1;
    const int parts = 4;
    Bent s;
    const int mat = s.m.AddMaterial(210000, 0);
    s.m.nonlinear.push_back({EntryKind::Physical, Physical(criterion, fy)});
    std::vector<int> lower, upper;
    for (int i = 0; i <= parts; ++i) {
        const std::array<int, 6> fixed =
            i == 0 ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{1, 1, 0, 0, 0, 1};
        lower.push_back(s.m.AddNode(L * i / parts, 0, 0, fixed));
        upper.push_back(s.m.AddNode(L * i / parts, b, 0, fixed));
    }
    for (size_t i = 0; i < parts; ++i) {
        if (type == modul::TRSHELL) { // TR-SHELL: two triangles a cell, each with its local x along the strip
            s.m.Add(ShellOf(type, mat, t, {lower[i], lower[i + 1], upper[i + 1]}));
            s.m.Add(ShellOf(type, mat, t, {upper[i + 1], upper[i], lower[i]}));
        } else {
            s.m.Add(ShellOf(type, mat, t, {lower[i], lower[i + 1], upper[i + 1], upper[i]}));
        }
    }
    Scheme& sc = s.m.AddScheme();
    for (int n : {lower.back(), upper.back()})
        sc.loads[n] = {0, 0, 0, 0, moment * b / 2, 0};
    s.held = lower.front();
    s.turned = lower.back();
    s.length = L;
    return s;
}

// A free square 1 x 1 of 2 x 2 QU-SHELL, v = 0.3, von Mises layers, the
// moment m per unit length on all four edges: equal biaxial bending, every
// layer at sigma xx = sigma yy, whose equivalent stress is that stress, so
// the section follows the uniaxial law on the modulus E / (1 - v).
Bent BiaxialSquare(double t, double fy, double moment) {
    Bent s;
    const int mat = s.m.AddMaterial(210000, 0.3);
    s.m.nonlinear.push_back({EntryKind::Physical, Physical(VonMises, fy)});
    int id[3][3];
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
            std::array<int, 6> fixed = {0, 0, 0, 0, 0, 1};
            if (i == 0 && j == 0) fixed[0] = fixed[1] = fixed[2] = 1;
            if (i == 2 && j == 0) fixed[1] = fixed[2] = 1;
            if (i == 0 && j == 2) fixed[2] = 1;
            id[j][i] = s.m.AddNode(0.5 * i, 0.5 * j, 0, fixed);
        }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            s.m.Add(ShellOf(6, mat, t, {id[j][i], id[j][i + 1], id[j + 1][i + 1], id[j + 1][i]}));
    Scheme& sc = s.m.AddScheme();
    // m_xx on the faces x = 0, 1 (a moment about -Y, +Y) and m_yy on the
    // faces y = 0, 1 (about +X, -X), half an edge's share at the corners.
    for (int k = 0; k <= 2; ++k) {
        const double share = moment * (k == 1 ? 0.5 : 0.25);
        sc.loads[id[k][0]][4] -= share;
        sc.loads[id[k][2]][4] += share;
        sc.loads[id[0][k]][3] += share;
        sc.loads[id[2][k]][3] -= share;
    }
    s.held = id[1][0];
    s.turned = id[1][2];
    return s;
}

// The moment per unit width of a rectangular section of an elastic-
// perfectly plastic material of modulus E at the curvature k: elastic up to
// k_y = 2 fy / (E t), then M_p (1 - (k_y / k)² / 3), M_p = fy t² / 4.
double SectionMoment(double k, double E, double t, double fy) {
    const double ky = 2 * fy / (E * t);
    return k <= ky ? E * t * t * t / 12 * k : fy * t * t / 4 * (1 - ky * ky / (3 * k * k));
}

// Bent at a uniform moment, the plate's curvature follows the closed form
// of the rectangular section: exactly while elastic (up to fy t²/6), then
// within the nine-layer rule's error (at most about 2 % of the moment
// between first yield and full plasticity); it carries 98 % but not 102 % of
// M_p = fy t²/4. Uniaxial layers in a strip of QU-SHELL, PL-4wP and
// TR-SHELL, and von Mises layers in equal biaxial bending.
TEST(PlasticShell, BentPlateFollowsTheRectangularSectionToFullPlasticity) {
    const double t = 0.02, fy = 240, mp = fy * t * t / 4, mel = fy * t * t / 6;
    struct Case {
        const char* name;
        std::function<Bent(double)> make;
        double modulus;
    } cases[] = {
        {"QU-SHELL strip", [&](double m) { return UniaxialStrip(modul::QUSHELL, t, fy, m); }, 210000},
        {"PL-4wP strip", [&](double m) { return UniaxialStrip(modul::PL4WP, t, fy, m); }, 210000},
        {"TR-SHELL strip", [&](double m) { return UniaxialStrip(modul::TRSHELL, t, fy, m); }, 210000},
        {"biaxial square", [&](double m) { return BiaxialSquare(t, fy, m); }, 210000 / 0.7},
    };
    const int steps = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double top = 0.98 * mp;
        const Bent b = c.make(top);
        const ModuleRun r = RunModel(b.m, Nonlinear(steps, -40));
        ASSERT_EQ(r.results.displacements.size(), static_cast<size_t>(steps));
        for (int k = 1; k <= steps; ++k) {
            const double m = top * k / steps;
            const double curvature =
                std::fabs(r.results.Disp(k - 1, b.turned, 4) - r.results.Disp(k - 1, b.held, 4)) / b.length;
            EXPECT_NEAR(m, SectionMoment(curvature, c.modulus, t, fy), (m < mel ? 1e-6 : 0.025) * m)
                << "step " << k;
        }
        EXPECT_EQ(RunText(c.make(1.02 * mp).m.Text(), Nonlinear(steps, -40)).outcome.code, 8)
            << "no state carries 1.02 M_p";
    }
}

// A criterion on the transverse shear, which the layers do not carry, is
// refused with code 4 naming the entry.
TEST(PlasticShell, TransverseShearCriterionIsRefused) {
    const Bent s = UniaxialStrip(modul::QUSHELL, 0.02, 240, 1, TauXZ);
    const ModuleRun r = RunText(s.m.Text(), Nonlinear(2, -10));
    EXPECT_EQ(r.outcome.code, 4);
    EXPECT_NE(r.outcome.message.find("TauXZ"), std::string::npos) << r.outcome.message;
}

// A square plate a x a, thickness t, of 8-node QU-SHELL on an n x n mesh,
// simply supported (w = 0 along every edge, the plane held at two corners),
// under the pressure p as the consistent nodal forces of the 8-node
// element (corners -1/12, mid-sides 1/3 of the element's area). Nodes on a
// (2n + 1)² grid, the elements' centres left out.
struct Plate {
    Model m;
    std::vector<std::array<int, 8>> elements; // CalculiX's node order
    std::map<int, int> nodeOf;                // grid index -> node
    int centre = 0;
};

Plate MakePlate(int n, double a, double t, double fy, double p) {
    Plate pl;
    const int g = 2 * n;
    const int mat = pl.m.AddMaterial(210e9, 0.3);
    pl.m.nonlinear.push_back({EntryKind::Physical, Physical(VonMises, fy)});
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) {
            if (i % 2 && j % 2) continue;
            std::array<int, 6> fixed = {0, 0, 0, 0, 0, 1};
            if (i == 0 || j == 0 || i == g || j == g) fixed[2] = 1;
            if (j == 0 && (i == 0 || i == g)) fixed[1] = 1;
            if (j == 0 && i == 0) fixed[0] = 1;
            pl.nodeOf[j * (g + 1) + i] = pl.m.AddNode(a * i / g, a * j / g, 0, fixed);
        }
    auto at = [&](int i, int j) { return pl.nodeOf.at(j * (g + 1) + i); };
    Scheme& s = pl.m.AddScheme();
    const double area = a * a / (n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int I = 2 * i, J = 2 * j;
            const std::array<int, 8> ccx = {at(I, J),     at(I + 2, J),     at(I + 2, J + 2), at(I, J + 2),
                                            at(I + 1, J), at(I + 2, J + 1), at(I + 1, J + 2), at(I, J + 1)};
            pl.elements.push_back(ccx);
            Element e;
            e.type = modul::QUSHELL;
            e.attribute = NonlinearWord({1});
            e.materialWord = MaterialWord(mat, 2);
            // The module's mid-side node h lies on the edge from corner h - 1
            // (corner 4 for h = 1) to corner h.
            e.nodes = {ccx[0], ccx[1], ccx[2], ccx[3], ccx[7], ccx[4], ccx[5], ccx[6]};
            e.value[0] = t;
            pl.m.Add(e);
            for (int k = 0; k < 8; ++k)
                s.loads[ccx[static_cast<size_t>(k)]][2] -= (k < 4 ? -1.0 / 12 : 1.0 / 3) * area * p;
        }
    pl.centre = at(n, n);
    return pl;
}

// The same plate for CalculiX: S8R with a composite section of ten layers of
// the material (each layer integrated at two points through its thickness,
// so the section yields gradually as the module's layers do; CalculiX's S4
// has two points through the whole thickness and would be no reference for
// a section yielding), *PLASTIC at fy, the load times `scale` in
// `increments` equal increments, the centre's deflection printed at each.
std::string CalculixPlate(const Plate& pl, double t, double fy, int increments, double scale) {
    std::ostringstream s;
    s << "*NODE\n";
    for (size_t n = 0; n < pl.m.nodes.size(); ++n)
        s << n + 1 << "," << ccxref::Num(pl.m.nodes[n].x) << "," << ccxref::Num(pl.m.nodes[n].y) << ",0\n";
    s << "*ELEMENT,TYPE=S8R,ELSET=EALL\n";
    for (size_t e = 0; e < pl.elements.size(); ++e) {
        s << e + 1;
        for (int v : pl.elements[e])
            s << "," << v;
        s << "\n";
    }
    s << "*MATERIAL,NAME=M1\n*ELASTIC\n210e9,0.3\n*PLASTIC\n" << ccxref::Num(fy) << ",0\n";
    s << "*SHELL SECTION,ELSET=EALL,COMPOSITE\n";
    for (int l = 0; l < 10; ++l)
        s << ccxref::Num(t / 10) << ",,M1\n";
    s << "*BOUNDARY\n";
    for (size_t n = 0; n < pl.m.nodes.size(); ++n)
        for (size_t d = 0; d < 3; ++d)
            if (pl.m.nodes[n].fixed[d]) s << n + 1 << "," << d + 1 << "," << d + 1 << "\n";
    s << "*STEP,INC=1000\n*STATIC,DIRECT\n" << ccxref::Num(1.0 / increments) << ",1.0\n*CLOAD\n";
    for (const auto& [node, load] : pl.m.schemes.front().loads)
        s << node << ",3," << ccxref::Num(scale * load[2]) << "\n";
    s << "*NSET,NSET=C\n" << pl.centre << "\n*NODE PRINT,NSET=C\nU\n*END STEP\n";
    return s.str();
}

// The centre's deflection at each increment of CalculiX's .dat file.
std::vector<double> CentreDeflections(const std::string& dat) {
    std::vector<double> w;
    std::istringstream in(dat);
    std::string line;
    bool block = false;
    while (std::getline(in, line)) {
        if (line.find("displacements") != std::string::npos) {
            block = true;
            continue;
        }
        int node = 0;
        double u[3];
        if (block && std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &u[0], &u[1], &u[2]) == 4) {
            w.push_back(u[2]);
            block = false;
        }
    }
    return w;
}

// The plate (a = 1 m, t = 0.02 m, fy = 250 MPa; the yield-line load of its
// diagonal mechanism 24 fy t² / (4 a²) = 0.6 MPa) loaded to 80 % of that in
// six steps, past first yield (the centre then deflects 1.12 times its
// elastic deflection), against CalculiX on the same mesh loaded to 1.2 times
// that in 18 increments: at the deflection of each of the module's steps,
// CalculiX's load within 2 % of the module's (1.3 % at the last step; 1.8 %
// at 85 % and 2.2 % at 90 % of the yield-line load, where the curve
// flattens). The load is compared at a deflection, not the deflection at a
// load: near the collapse a 1 % difference of the load is several of the
// deflection. Both programs are geometrically linear here (CalculiX's curve
// scales with fy).
TEST(PlasticShell, SimplySupportedPlateFollowsCalculix) {
    if (!ccxref::Available()) GTEST_SKIP() << "ccx is not installed";
    const double a = 1, t = 0.02, fy = 250e6, p = 0.8 * 6 * fy * t * t / (a * a);
    const int steps = 6, increments = 18;
    const double scale = 1.2;
    const Plate pl = MakePlate(4, a, t, fy, p);
    const ModuleRun r = RunModel(pl.m, Nonlinear(steps, -40));
    ASSERT_EQ(r.results.displacements.size(), static_cast<size_t>(steps));
    TempFolder dir;
    WriteFile(dir / "plate.inp", CalculixPlate(pl, t, fy, increments, scale));
    const std::string cmd = "cd '" + dir.Path() + "' && OMP_NUM_THREADS=2 ccx plate > ccx.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir / "ccx.log");
    const std::vector<double> ref = CentreDeflections(ReadFile(dir / "plate.dat"));
    ASSERT_EQ(ref.size(), static_cast<size_t>(increments));
    const double last = r.results.Disp(steps - 1, pl.centre, 2);
    EXPECT_GT(last / (ref[0] * increments / scale), 1.1) << "the plate yields";
    for (int k = 1; k <= steps; ++k) {
        const double load = static_cast<double>(k) / steps;
        EXPECT_NEAR(scale * LoadAt(ref, r.results.Disp(k - 1, pl.centre, 2)), load, 0.02 * load)
            << "step " << k;
    }
}

} // namespace
