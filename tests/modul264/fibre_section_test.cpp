// The fibres of the section shapes against the closed forms of their
// outlines: the moments of inertia (the elastic stiffness) and the distance
// of the outermost fibre (the first-yield moment f_y I / c), shape by shape
// as the definitions give them; a flat bar's first yield and deflection in
// a run; and the definitions no section has, refused by name.

#include "module_fixture.h"

#include "sections/section_fibres.h"

#include <cmath>
#include <numbers>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double Pi = std::numbers::pi;

struct Outline {
    const char* text;
    double perMm;          // model length per mm (profiles)
    double Iy, Iz, cz, cy; // about the centroid: Iy = ∫ z² dA, cz the largest |z|
};

// Parallel axes: a rectangle b (along y) × h (along z) centred at (y, z).
struct Part {
    double b, h, y, z;
};
Outline Of(const char* text, double perMm, std::initializer_list<Part> parts) {
    double a = 0, ay = 0, az = 0;
    for (const Part& p : parts) {
        a += p.b * p.h;
        ay += p.b * p.h * p.y;
        az += p.b * p.h * p.z;
    }
    const double yc = ay / a, zc = az / a;
    Outline o{text, perMm, 0, 0, 0, 0};
    for (const Part& p : parts) {
        o.Iy += p.b * p.h * p.h * p.h / 12 + p.b * p.h * (p.z - zc) * (p.z - zc);
        o.Iz += p.h * p.b * p.b * p.b / 12 + p.b * p.h * (p.y - yc) * (p.y - yc);
        o.cz = std::max({o.cz, std::fabs(p.z + p.h / 2 - zc), std::fabs(p.z - p.h / 2 - zc)});
        o.cy = std::max({o.cy, std::fabs(p.y + p.b / 2 - yc), std::fabs(p.y - p.b / 2 - yc)});
    }
    return o;
}

// Every shape the definitions take: I within 0.5 % of the outline's about
// both axes (the fibres' elastic stiffness) and the outermost fibre on the
// outline's face, so that the fibres' first-yield moment f_y I / c is the
// section's. Box, T-shape, circle and pipe against the section window's own
// published values (four digits); the rest by parallel axes in mm.
TEST(FibreSection, ElasticStiffnessAndFirstYieldOfEveryShape) {
    const double k = 1e-3;
    const double D = 0.5, Dt = 20, dt = 20 - 2 * 2.3;
    const std::vector<Outline> table = {
        // A flat bar bent about its thin side, and a 100 × 200 rectangle.
        {"Rectangular 0,2x0,02", 0, 0.2 * 8e-6 / 12, 0.02 * 0.008 / 12, 0.01, 0.1},
        {"Prostokątny 0,1x0,2", 0, 0.1 * 0.008 / 12, 0.2 * 0.001 / 12, 0.1, 0.05},
        {"Box        0,2x0,5x0,05x0,05x0,02", 0, 0.00123, 0.0001968, 0.25, 0.1},
        // Centroid 0,2445 from flange 1's face.
        {"T-shape 0,2x0,5x0,08x0,07x0,05x0,2", 0, 0.001545, 0.0001036, 0.5 - 0.0116125 / 0.0475, 0.1},
        {"Circle 0,5", 0, Pi * D * D * D * D / 64, Pi * D * D * D * D / 64, D / 2, D / 2},
        {"Pipe   0,5x0,4", 0, 0.001811, 0.001811, D / 2, D / 2},
        {"Profile 11-0xD = 20 mmxg = 2,3 mm", k, Pi * (Dt * Dt * Dt * Dt - dt * dt * dt * dt) / 64 * 1e-12,
         Pi * (Dt * Dt * Dt * Dt - dt * dt * dt * dt) / 64 * 1e-12, Dt / 2 * k, Dt / 2 * k},
        // IPE 200's outline: flanges 100 × 8,5, web 5,6.
        Of("Profile 7-0xh = 200 mmxs = 100 mmxt = 8,5 mmxg = 5,6 mm", k,
           {{0.1, 0.0085, 0, 0.09575}, {0.1, 0.0085, 0, -0.09575}, {0.0056, 0.183, 0, 0}}),
        // A single UPN 100: web at the back, flanges 50 × 8,5.
        Of("Profile 2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 6 mmxd0 = ", k,
           {{0.05, 0.0085, 0.025, 0.04575}, {0.05, 0.0085, 0.025, -0.04575}, {0.006, 0.083, 0.003, 0}}),
        // A T 50: flange 50 × 6 on top, web 6 below.
        Of("Profile 4-0xh = 50 mmxs = 50 mmxt = 6 mmxg = 6 mm", k,
           {{0.05, 0.006, 0, 0.022}, {0.006, 0.044, 0, -0.003}}),
        // A Z 80: web 6 × 80, flanges 40 - 6 wide to either side.
        Of("Profile 5-0xh = 80 mmxs = 40 mmxt = 7 mmxg = 6 mm", k,
           {{0.006, 0.08, 0, 0}, {0.034, 0.007, 0.02, 0.0365}, {0.034, 0.007, -0.02, -0.0365}}),
        // An unequal angle 60 × 40 × 5: legs along z (60) and y.
        Of("Profile 1-0xb = 60 mmxa = 40 mmxg = 5 mm", k,
           {{0.005, 0.06, 0.0025, 0.03}, {0.035, 0.005, 0.0225, 0.0025}}),
    };
    for (const Outline& o : table) {
        SCOPED_TRACE(o.text);
        modul::SectionFlaw flaw;
        const auto s = modul::FibresOfDefinition(o.text, o.perMm, 0, &flaw);
        ASSERT_TRUE(s) << flaw.en;
        double iy = 0, iz = 0, cz = 0, cy = 0;
        for (const modul::Fibre& f : s->fibre) {
            iy += f.z * f.z * f.area;
            iz += f.y * f.y * f.area;
            cz = std::max(cz, std::fabs(f.z));
            cy = std::max(cy, std::fabs(f.y));
        }
        EXPECT_NEAR(iy / o.Iy, 1, 0.005);
        EXPECT_NEAR(iz / o.Iz, 1, 0.005);
        EXPECT_NEAR(cz / o.cz, 1, 0.005);
        EXPECT_NEAR(cy / o.cy, 1, 0.005);
        // The first-yield moments, f_y I / c, of the fibres and the outline.
        EXPECT_NEAR((iy / cz) / (o.Iy / o.cz), 1, 0.005);
        EXPECT_NEAR((iz / cy) / (o.Iz / o.cy), 1, 0.005);
    }
}

Params Nonlinear(int steps) {
    Params p;
    p.i[1] = 0;
    p.i[2] = 1;
    p.i[3] = steps;
    p.i[6] = -50;
    p.i[10] = 1;
    p.i[13] = 1;
    p.r[6] = 1e-9;
    return p;
}

constexpr double E = 200e9, Fy = 235e6, L = 2;

// A cantilever of one fibre beam along X under a tip load P along -Y (its
// section's height along the local z, -Y).
Model Cantilever(const std::string& definition, double P) {
    Model m;
    const int mat = m.AddMaterial(E, 0.3);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(L, 0, 0), o = m.AddNode(0, 0, 1, Fixed);
    m.Beam(a, b, o, mat, 0.004, 1e-8, 1.333e-7, 1.333e-5);
    m.elements.back().attribute = NonlinearWord({1});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Fy})});
    m.AddScheme().loads[b] = {0, -P, 0, 0, 0, 0};
    m.after = "    1\r\n    3  1.000000E-03  " + definition + "\r\n    1\r\n    1    3\r\n";
    return m;
}

// Runs the module's program on a model: its code and log in English.
int RunForLog(const Model& m, Params p, std::string& log) {
    p.i[16] = 1;
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, m.Text());
    WriteFile(par, p.Text(in, out));
    const std::string cmd =
        std::string("'") + MODUL_PROGRAM + "' '" + par + "' > '" + (dir / "log") + "' 2>&1";
    const int status = std::system(cmd.c_str());
    log = ReadFile(dir / "log");
    return WEXITSTATUS(status);
}

// The flat bar, 200 × 20 mm bent about its thin side, in a run: just
// below its first-yield load P_y = f_y (b h² / 6) / L nothing yields and the
// tip deflects P L³ / (3 E I) within 0,5 %; just above it the clamped end
// yields (with fibres at the centres of four cells across, it was 6,25 %
// too soft and first yielded near 1,25 P_y).
TEST(FibreSection, FlatBarYieldsAtItsFirstYieldLoad) {
    const double b = 0.2, h = 0.02, I = b * h * h * h / 12, Py = Fy * I / (h / 2) / L;
    const std::string bar = "Rectangular 0,2x0,02";
    ModuleRun r = RunModel(Cantilever(bar, 0.99 * Py), Nonlinear(2));
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    EXPECT_NEAR(-r.results.Disp(0, 2, 1) / (0.99 * Py * L * L * L / (3 * E * I)), 1, 0.005);
    std::string log;
    EXPECT_EQ(RunForLog(Cantilever(bar, 0.99 * Py), Nonlinear(2), log), 0) << log;
    EXPECT_NE(log.find("no element yielded"), std::string::npos) << log;
    EXPECT_EQ(RunForLog(Cantilever(bar, 1.01 * Py), Nonlinear(2), log), 0) << log;
    EXPECT_NE(log.find("yielded elements 1"), std::string::npos) << log;
}

// Definitions no section has, the smallest of each, are refused with code 6
// naming the element and the section's text (before, their rectangles were
// dropped, overlapped or had a negative size, and became fibres); the
// limits themselves are sections and are computed. One test a definition:
// each runs the module twice, once launched as its program, and side by
// side they take a fraction of the time one after the other.
struct Definition {
    const char* name;
    const char* text;
    int code;
    const char* why; // in the English message
};
const Definition Definitions[] = {
    {"BoxWebsWiderThanTheBox", "Box        0,2x0,5x0,05x0,05x0,15", 6,
     "webs (2 tw = 0,3) are wider than the box"},
    {"BoxFlangesThickerThanTheHeight", "Box        0,2x0,5x0,3x0,3x0,02", 6,
     "flanges (t1 + t2 = 0,6) are thicker than the height"},
    {"TShapeThickerThanItsHeight", "T-shape 0,2x0,1x0,08x0,07x0,05x0,2", 6,
     "thicker than the height h = 0,1"},
    {"RectangleOfNegativeWidth", "Rectangular -0,1x0,2", 6, "b = -0,1 is below zero"},
    {"RectangleOfNoHeight", "Rectangular 0,1x0", 6, "h = 0"},
    {"CircleOfNoDiameter", "Circle 0", 6, "D = 0"},
    {"PipeWithABoreWiderThanItself", "Pipe   0,5x0,6", 6,
     "inner diameter d = 0,6 is not below the outer D = 0,5"},
    {"IFlangesThickerThanTheHeight", "Profile 7-0xh = 200 mmxs = 100 mmxt = 150 mmxg = 5,6 mm", 6,
     "(2 t = 300 mm) are thicker"},
    {"IWebWiderThanTheFlanges", "Profile 7-0xh = 200 mmxs = 100 mmxt = 8,5 mmxg = 500 mm", 6,
     "web g = 500 mm is wider"},
    {"IFlangesOfNoWidth", "Profile 7-0xh = 200 mmxs = 0 mmxt = 8,5 mmxg = 5,6 mm", 6,
     "s = 0 mm is not above zero"},
    {"ChannelWebWiderThanTheFlanges", "Profile 5-0xh = 80 mmxs = 40 mmxt = 7 mmxg = 60 mm", 6,
     "web g = 60 mm is wider"},
    {"TeeFlangeThickerThanTheHeight", "Profile 4-0xh = 50 mmxs = 50 mmxt = 60 mmxg = 6 mm", 6,
     "flange (t = 60 mm) is thicker"},
    {"ProfileWebWiderThanTheFlanges", "Profile 2-3xh = 100 mmxs = 50 mmxt = 8,5 mmxg = 60 mmxd0 = ", 6,
     "web g = 60 mm is wider"},
    {"AngleLegsThinnerThanTheirThickness", "Profile 0-0xa = 20 mmxa = 20 mmxg = 30 mm", 6,
     "thinner than the thickness g = 30 mm"},
    {"TubeWallThickerThanTheRadius", "Profile 11-0xD = 20 mmxg = 12 mm", 6,
     "wall g = 12 mm is thicker than the radius D / 2 = 10 mm"},
    // At the limits: webs that meet, a pipe without a bore, a solid tube.
    {"BoxWhoseWebsMeet", "Box        0,2x0,5x0,05x0,05x0,1", 0, ""},
    {"PipeWithoutABore", "Pipe   0,5x0", 0, ""},
    {"SolidTube", "Profile 11-0xD = 20 mmxg = 10 mm", 0, ""},
};

class FibreSectionDefinition : public ::testing::TestWithParam<Definition> {};

TEST_P(FibreSectionDefinition, ImpossibleOnesAreRefusedTheLimitsComputed) {
    const Definition& c = GetParam();
    const Model m = Cantilever(c.text, 10);
    ModuleRun r = RunText(m.Text(), Nonlinear(1));
    EXPECT_EQ(r.outcome.code, c.code) << r.outcome.message;
    if (c.code == 0) return;
    EXPECT_NE(r.outcome.message.find("Element nr 1"), std::string::npos) << r.outcome.message;
    EXPECT_NE(r.outcome.message.find(c.text), std::string::npos) << r.outcome.message;
    EXPECT_FALSE(r.resultsWritten);
    std::string log;
    EXPECT_EQ(RunForLog(m, Nonlinear(1), log), 6);
    EXPECT_NE(log.find(c.why), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(FibreSection, FibreSectionDefinition, ::testing::ValuesIn(Definitions),
                         [](const ::testing::TestParamInfo<Definition>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
