// Damaged and impossible values of the nonlinear analyses' input (section
// 10's entries, section 11's shapes, the time step, the load schemes) are
// refused before anything is computed, with the documented code and a
// message naming the entry, cell and value, and no results file.

#include "module_fixture.h"

#include <cmath>
#include <functional>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3;

// Nonlinear statics in two Newton-Raphson steps, messages in English.
Params Statics() {
    Params p;
    p.i[2] = 1;
    p.i[3] = 2;
    p.i[6] = -50;
    p.i[10] = 1;
    p.i[13] = 1;
    p.i[16] = 1;
    return p;
}

// Dynamics by `method` (1 central differences, 2 Newmark), nonlinear when
// asked, in English.
Params Dynamics(int method, double dt, bool nonlinear) {
    Params p = Params::Dynamics(method, dt, 4, 1);
    p.i[16] = 1;
    if (nonlinear) p.Newton();
    return p;
}

// A SPRING between a fixed node and one free along X, its curve entry 1
// and its physical entry 2 (direction, criterion), pulled along X.
Model Spring(double direction, double criterion) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    Element s;
    s.type = modul::SPRING;
    s.materialWord = MaterialWord(mat);
    s.nodes = {a, b};
    s.attribute = NonlinearWord({1, 2});
    m.Add(s);
    m.nonlinear.push_back({EntryKind::SpringStiffness, Cells({1e6, 5e5, 0.01})});
    m.nonlinear.push_back({EntryKind::Physical, Cells({direction, criterion, 1})});
    m.AddScheme().loads[b] = {-1e3, 0, 0, 0, 0, 0};
    return m;
}

// A cantilever with a physical entry (yield stress cell 3) and the shape
// of its section in section 11.
std::string Shapes(const std::string& definition) {
    return "    1\r\n    3  1.000000E-03  " + definition + "\r\n    1\r\n    1    3\r\n";
}
Model PlasticBeam(const std::string& definition = "Rectangular 0,1x0,2", double yield = 235e6) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(2, 0, 0), o = m.AddNode(0, 0, 1, Fixed);
    m.Beam(a, b, o, mat, 0.02, 1e-5, 6.67e-5, 1.67e-5);
    m.elements.back().attribute = NonlinearWord({1});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, yield})});
    m.after = Shapes(definition);
    m.AddScheme().loads[b] = {0, -1e3, 0, 0, 0, 0};
    return m;
}

// A rod hanging above a fixed plate (group 1), its lower end a CONTACT
// node of stiffness k (entry 1), pushed down.
Model Contact(double k) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0.01, {1, 1, 0, 1, 1, 1}), b = m.AddNode(0, 0, 1.01, Fixed);
    m.Truss(a, b, mat, 1e-4);
    m.groupNames = {"plyta"};
    int corner[4];
    const double xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        corner[i] = m.AddNode(xy[i][0], xy[i][1], 0, Fixed);
    Element plate;
    plate.type = modul::QUSHELL;
    plate.materialWord = MaterialWord(mat);
    plate.nodes = {corner[0], corner[1], corner[2], corner[3]};
    plate.value = {0.1, 0, 0, 0, 0, 0};
    plate.groups = "##" + std::string(254, '-');
    m.Add(plate);
    Element c;
    c.type = modul::CONTACT;
    c.nodes = {a};
    c.attribute = NonlinearWord({1});
    m.Add(c);
    m.nonlinear.push_back({EntryKind::Contact, Cells({1, k})});
    m.AddScheme().loads[a] = {0, 0, -1e5, 0, 0, 0};
    return m;
}

// A FRICT connector of limit Vgr (entry 1), pushed across.
Model Friction(double vgr) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(0.5, 0, 0, {1, 0, 1, 1, 1, 1});
    const int orient = m.AddNode(0, 1, 0, Fixed);
    Element f;
    f.type = modul::FRICT;
    f.materialWord = MaterialWord(mat);
    f.nodes = {a, b, orient};
    f.value = {1e-3, 1e-8, 1e-8, 1e-8, 0, 0};
    f.attribute = NonlinearWord({1});
    m.Add(f);
    m.nonlinear.push_back({EntryKind::Friction, Cells({vgr})});
    m.AddScheme().loads[b] = {0, 1e3, 0, 0, 0, 0};
    return m;
}

// A refusal: its code, what its message must name and, when `value` is
// set, the value the message gives after the text `at` (read back as a
// number).
struct Case {
    std::string what;
    Model model;
    Params params;
    int code;
    std::vector<std::string> names;
    std::string at;
    double value = 0;
};

void ExpectRefused(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ModuleRun r = RunText(c.model.Text(), c.params);
        const std::string& msg = r.outcome.message;
        EXPECT_EQ(r.outcome.code, c.code) << c.what << ": " << msg;
        for (const std::string& n : c.names)
            EXPECT_NE(msg.find(n), std::string::npos) << c.what << ": " << msg;
        if (!c.at.empty()) {
            const size_t k = msg.find(c.at);
            ASSERT_NE(k, std::string::npos) << c.what << ": " << msg;
            const double given = std::strtod(msg.c_str() + k + c.at.size(), nullptr);
            EXPECT_NEAR(given, c.value, 1e-3 * std::fabs(c.value)) << c.what << ": " << msg;
        }
        EXPECT_FALSE(r.resultsWritten) << c.what;
    }
}

} // namespace

// A "Fizyczna" entry's direction on a spring is one of "Compression" (-1),
// "Extension" (-2), "Symmetry" (-3), as on a bar: any other value was taken
// as "Symmetry", so a mistyped "Extension" let a tension-only brace carry
// compression. Its criterion is checked as on a bar too.
TEST(NonlinearInputRefusal, SpringDirectionAndCriterionOffTheirLists) {
    std::vector<Case> cases;
    for (double d : {0.0, -1.5, -4.0, 1.0, -12.0})
        cases.push_back({"direction " + std::to_string(d),
                         Spring(d, -7),
                         Statics(),
                         6,
                         {"Nonlinear entry no. 2"},
                         "direction (cell 1 =",
                         d});
    for (double k : {0.0, -12.0, -2.5, 3.0})
        cases.push_back({"criterion " + std::to_string(k),
                         Spring(-2, k),
                         Statics(),
                         6,
                         {"Nonlinear entry no. 2"},
                         "criterion (cell 2 =",
                         k});
    // The same directions on a bar are refused as well.
    Model bar = PlasticBeam();
    bar.nonlinear[0].second[0] = -4;
    cases.push_back(
        {"direction -4 on a beam", bar, Statics(), 6, {"Nonlinear entry no. 1", "direction"}, ""});
    ExpectRefused(cases);
    // Each of the three directions is still taken.
    for (double d : {-1.0, -2.0, -3.0}) {
        Model m = Spring(d, -7);
        m.schemes[0].loads[2][0] = d == -1 ? -1e3 : 1e3; // pushed or pulled as it may be
        const ModuleRun r = RunText(m.Text(), Statics());
        ASSERT_EQ(r.outcome.code, 0) << d << ": " << r.outcome.message;
        // The spring carries the load (a statics sum).
        EXPECT_NEAR(std::fabs(r.results.Value(0, 1, 1, 0)), 1e3, 1e-3) << d;
    }
}

// A "Charakterystyka" entry is a physical entry's curve, named in its cell
// 3: a beam that names one itself is refused with code 4 naming the entry
// and saying how the curve is given, not that material nonlinearity is
// "not computed yet" (it is, through the physical entry). A physical entry
// on a type computed without it (FRICT) names the entry and the type's lack.
TEST(NonlinearInputRefusal, CharacteristicNamedByAnElementItself) {
    Model beam = PlasticBeam();
    beam.nonlinear.push_back({EntryKind::Characteristic, Cells({235e6, 235e6 / E, 1})});
    beam.elements[0].attribute = NonlinearWord({2});
    Model frict = Friction(1e3);
    frict.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, 235e6})});
    frict.elements[0].attribute = NonlinearWord({2});
    ExpectRefused({{"characteristic on a beam",
                    beam,
                    Statics(),
                    4,
                    {"Nonlinear entry no. 2", "named by an element itself", "cell 3"},
                    "",
                    0},
                   {"physical entry on FRICT",
                    frict,
                    Statics(),
                    4,
                    {"Nonlinear entry no. 2", "not computed with material nonlinearity"},
                    "",
                    0}});
}

// Every value of sections 10 and 11 gets the range check of the other
// sections' values: a value single precision cannot hold (beyond FLT_MAX,
// or so small it becomes 0) is refused with code 6 naming the entry and
// the cell, and a section shape whose area or second moments (or their
// products with E) it cannot hold, naming the element and the section.
// Before, such values ended as "residual inf" or "nan" (code 8) or as
// "Analysis OK".
TEST(NonlinearInputRefusal, ValuesOfSectionsTenAndElevenOutOfRange) {
    std::vector<Case> cases;
    for (double k : {1e308, 1e39})
        cases.push_back({"contact stiffness " + std::to_string(k),
                         Contact(k),
                         Statics(),
                         6,
                         {"Nonlinear entry no. 1, cell 2"},
                         "the value",
                         k});
    // Within single precision, but not the force of a penetration as deep
    // as the model (2 m) is wide: a stiffness product, as E A of a bar.
    cases.push_back({"contact stiffness 3.4e38",
                     Contact(3.4e38),
                     Statics(),
                     6,
                     {"Nonlinear entry no. 1, cell 2", "contact stiffness times the model's size"},
                     "size",
                     6.8e38});
    for (double fy : {1e39, 1e308})
        cases.push_back({"yield stress " + std::to_string(fy),
                         PlasticBeam("Rectangular 0,1x0,2", fy),
                         Statics(),
                         6,
                         {"Nonlinear entry no. 1, cell 3"},
                         "the value",
                         fy});
    for (double vgr : {1e308, 1e-320})
        cases.push_back({"Vgr " + std::to_string(vgr),
                         Friction(vgr),
                         Statics(),
                         6,
                         {"Nonlinear entry no. 1, cell 1"},
                         "the value",
                         vgr});
    // An entry that no element names is read, and checked, all the same.
    Model unused = Spring(-2, -7);
    unused.nonlinear.push_back({EntryKind::Geometrical, Cells({0, 0, 0, 0, 0, 0, 0, 0, 0, 5e-39})});
    cases.push_back(
        {"unnamed entry", unused, Statics(), 6, {"Nonlinear entry no. 3, cell 10"}, "the value", 5e-39});
    // Section 11: the rectangle's area 1e300 or 1e-300, the circle's 1e-320.
    cases.push_back({"huge rectangle",
                     PlasticBeam("Rectangular 1e150x1e150"),
                     Statics(),
                     6,
                     {"Element no. 1", "section no. 3", "Rectangular 1e150x1e150", ": A ="},
                     ": A =",
                     1e300});
    cases.push_back({"tiny rectangle",
                     PlasticBeam("Rectangular 1e-150x1e-150"),
                     Statics(),
                     6,
                     {"Element no. 1", "section no. 3", ": A ="},
                     ": A =",
                     1e-300});
    cases.push_back({"tiny circle",
                     PlasticBeam("Circle 1e-160"),
                     Statics(),
                     6,
                     {"Element no. 1", "section no. 3", "Circle 1e-160"},
                     "",
                     0});
    // E·A of a rectangle 1e15 across: 1e30 m², 2.1e41 N.
    cases.push_back({"E A beyond single precision",
                     PlasticBeam("Rectangular 1e15x1e15"),
                     Statics(),
                     6,
                     {"Element no. 1", "E·A"},
                     "E·A =",
                     2.1e41});
    Model unit = PlasticBeam();
    unit.after = "    1\r\n    3  1.0E+0039  Rectangular 0,1x0,2\r\n    1\r\n    1    3\r\n";
    cases.push_back({"length per millimetre",
                     unit,
                     Statics(),
                     6,
                     {"Section no. 3", "length per millimetre"},
                     "length per millimetre",
                     1e39});
    ExpectRefused(cases);
}

// A time step below single precision's smallest normal number was taken:
// 1e-45 gave "Analysis OK", 1e-300 "residual -nan" (Newmark) or code 11
// (central differences). Refused with code 6 naming r1, as a step too
// large is, by every method, linear and nonlinear.
TEST(NonlinearInputRefusal, TimeStepBelowSinglePrecision) {
    Model m = Spring(-3, -7);
    m.materials[0].rho = 7850;
    m.AddScheme(1, 0, "Masa").loads[2] = {10, 10, 10, 0, 0, 0};
    std::vector<Case> cases;
    for (int method : {1, 2})
        for (bool nonlinear : {false, true})
            for (double dt : {1e-45, 1e-300, 1e-39})
                cases.push_back({"method " + std::to_string(method) + (nonlinear ? " nonlinear" : " linear") +
                                     ", dt " + std::to_string(dt),
                                 m,
                                 Dynamics(method, dt, nonlinear),
                                 6,
                                 {"below the range of single precision"},
                                 "(r1 =",
                                 dt});
    ExpectRefused(cases);
    // A step just above the smallest normal number is not refused for its size.
    const ModuleRun r = RunText(m.Text(), Dynamics(2, 1.2e-38, true));
    EXPECT_EQ(r.outcome.message.find("below the range"), std::string::npos) << r.outcome.message;
}

// Duplicates and impossible references: a second shape for one section
// (the first was used, so the order of the lines decided the run), a
// section ordinal 0, a curve continuation that is no entry's name (+5 or
// -0.5, ignored before) or names none there is, of a spring characteristic
// and of a "Charakterystyka" alike, refused as damaged input naming the
// line or the entry and cell; a CONTACT whose node is a corner of its own zone, as a
// model that cannot be computed, naming the element, the node and the group.
TEST(NonlinearInputRefusal, DuplicatesAndImpossibleReferences) {
    std::vector<Case> cases;
    // The lines of the input before section 11.
    Model bare = PlasticBeam();
    bare.after.clear();
    const std::string before = bare.Text();
    const long long lines = std::count(before.begin(), before.end(), '\n');
    Model twice = PlasticBeam();
    twice.after = "    2\r\n    3  1.0E-03  Rectangular 0,1x0,2\r\n    3  1.0E-03  Rectangular 0,2x0,1\r\n"
                  "    1\r\n    1    3\r\n";
    cases.push_back({"a section given two shapes",
                     twice,
                     Statics(),
                     3,
                     {"line " + std::to_string(lines + 3) + ":", "section no. 3 is given a second shape"},
                     ""});
    Model zero = PlasticBeam();
    zero.after = "    1\r\n    0  1.0E-03  Rectangular 0,1x0,2\r\n    1\r\n    1    0\r\n";
    cases.push_back({"section ordinal 0",
                     zero,
                     Statics(),
                     3,
                     {"line " + std::to_string(lines + 2) + ":", "register ordinal out of range: 0"},
                     ""});
    for (double next : {5.0, -0.5, 0.5}) {
        Model m = Spring(-3, -7);
        m.nonlinear[0].second = Cells({1e6, 5e5, 0.01, 2e5, 0.02, 1e5, 0.03, 5e4, 0.04, next});
        m.nonlinear.push_back({EntryKind::SpringStiffness, Cells({0, 1e4, 0.05})});
        cases.push_back({"continuation " + std::to_string(next),
                         m,
                         Statics(),
                         3,
                         {"Nonlinear entry no. 1"},
                         "continuation (cell 10 =",
                         next});
        // A "Charakterystyka" the yield cell names, of three points that
        // do not end it.
        Model bar = PlasticBeam();
        bar.nonlinear[0].second[2] = -2;
        bar.nonlinear.push_back(
            {EntryKind::Characteristic, Cells({200e6, 0.001, 0, 210e6, 0.002, 0, 220e6, 0.003, 0, next})});
        cases.push_back({"characteristic's continuation " + std::to_string(next),
                         bar,
                         Statics(),
                         3,
                         {"Nonlinear entry no. 2"},
                         "continuation (cell 10 =",
                         next});
    }
    for (double missing : {-9.0, -1e30}) {
        Model bar = PlasticBeam();
        bar.nonlinear[0].second[2] = -2;
        bar.nonlinear.push_back(
            {EntryKind::Characteristic, Cells({200e6, 0.001, 0, 210e6, 0.002, 0, 220e6, 0.003, 0, missing})});
        cases.push_back({"characteristic's continuation names no entry " + std::to_string(missing),
                         bar,
                         Statics(),
                         3,
                         {"Nonlinear entry no. 2", "the continuation names an entry the input lacks"},
                         ""});
    }
    Model own = Contact(1e9);
    own.elements.back().nodes = {3};
    cases.push_back({"contact node in its own zone",
                     own,
                     Statics(),
                     6,
                     {"Element no. 3 (CONTACT)", "node no. 3", "group 1"},
                     ""});
    ExpectRefused(cases);
    // The continuation that names an entry still goes on.
    Model chained = Spring(-3, -7);
    chained.nonlinear[0].second = Cells({1e6, 5e5, 0.01, 2e5, 0.02, 1e5, 0.03, 5e4, 0.04, -3});
    chained.nonlinear.push_back({EntryKind::SpringStiffness, Cells({0, 1e4, 0.05})});
    EXPECT_EQ(RunText(chained.Text(), Statics()).outcome.code, 0);
}

// Nothing to compute: nonlinear statics with only mass schemes (which it
// leaves out) wrote a file of no sets, and nonlinear dynamics with no load
// scheme reported success; both are refused with code 6 as statics without
// a load scheme is. A nonlinear dynamics run that starts moving from its
// initial values computes something and is not refused.
TEST(NonlinearInputRefusal, NothingActs) {
    std::vector<Case> cases;
    Model masses = Spring(-3, -7);
    masses.materials[0].rho = 7850;
    masses.schemes.back().code = 1;
    masses.schemes.back().loads[2] = {10, 10, 10, 0, 0, 0};
    cases.push_back({"statics, mass schemes only", masses, Statics(), 6, {"No load scheme"}, ""});
    for (int method : {1, 2}) {
        cases.push_back({"dynamics, mass schemes only, method " + std::to_string(method),
                         masses,
                         Dynamics(method, 1e-3, true),
                         6,
                         {"No load scheme"},
                         ""});
        Model none = masses;
        none.schemes.clear();
        cases.push_back({"dynamics without schemes, method " + std::to_string(method),
                         none,
                         Dynamics(method, 1e-3, true),
                         6,
                         {"No load scheme: there is nothing to compute"},
                         ""});
    }
    ExpectRefused(cases);
    Model moving = masses;
    moving.initial[1][2] = {1, 0, 0, 0, 0, 0};
    const ModuleRun r = RunText(moving.Text(), Dynamics(2, 1e-3, true));
    EXPECT_EQ(r.outcome.code, 0) << r.outcome.message;
}
