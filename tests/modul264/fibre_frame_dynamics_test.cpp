// A single-storey steel frame of welded I fibre columns under gravity and a
// short lateral pulse, by nonlinear Newmark: the pulse drives the columns'
// ends far past yield and the frame swings on about a permanent sway. Its
// peak and permanent sway against an elastic-perfectly plastic oscillator
// of the frame's lateral stiffness, plastic mechanism and P-Delta, stepped
// in the test; and the equilibrium iterations a step against the same
// frame with elastic columns.

#include "module_fixture.h"
#include "welded_i.h"

#include <cmath>
#include <string>

using namespace testziv;

namespace {

constexpr int Newmark = 4;
constexpr double E = 200e9, Height = 4, Span = 6;
const WeldedI Column = {0.4, 0.3, 0.02, 0.014};
const double P = 0.25 * Column.fy * Column.Area(); // gravity on each column
const double Mass = 2 * P / 9.81;                  // the storey's mass, half at each top
// The lateral pulse on the left top: a triangle of peak `Pulse` from
// PulseStart over 2 PulseHalf.
constexpr double Pulse = 2.5e6, PulseStart = 0.3, PulseHalf = 0.05;

struct PulsedFrame {
    Model m;
    int top = 0;
};

// Columns fixed at their feet, of order 4 (four parts each), with P-Delta;
// with `fibres` each a fibre beam of the welded I (von Mises steel, both
// senses), else elastic. The beam is elastic and a hundred times stiffer
// than a column, so that the columns bend in double curvature. Gravity P a
// column raised over 0.2 s, then the pulse.
PulsedFrame Frame(bool fibres) {
    PulsedFrame f;
    Model& m = f.m;
    const int mat = m.AddMaterial(E, 0.3);
    m.nonlinear.push_back({EntryKind::PDelta, {}});
    m.nonlinear.push_back({EntryKind::Physical, Cells({-3, -7, Column.fy})});
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1}, planar = {0, 1, 0, 1, 0, 1};
    std::vector<int> columns, tops;
    for (double x : {0.0, Span}) {
        // y across the frame's plane: the section's height in it.
        const int orient = m.AddNode(x, 1, 0, fixed);
        const int foot = m.AddNode(x, 0, 0, fixed);
        std::vector<int> inner;
        for (int i = 1; i < 4; ++i)
            inner.push_back(m.AddNode(x, 0, Height * i / 4, planar));
        tops.push_back(m.AddNode(x, 0, Height, planar));
        columns.push_back(m.Beam(foot, tops.back(), orient, mat, Column.Area(), 1e-6, Column.Inertia(),
                                 Column.Weak(), 4, inner));
        m.elements.back().attribute = fibres ? NonlinearWord({1, 2}) : NonlinearWord({1});
    }
    const double stiff = 100 * Column.Inertia();
    m.Beam(tops[0], tops[1], m.AddNode(0, 1, Height, fixed), mat, 10 * Column.Area(), stiff, stiff, stiff);
    if (fibres)
        m.after = "    1\r\n    1  1.000000E-03  " + Column.Text() + "\r\n    2\r\n" + I(columns[0], 5) +
                  "    1\r\n" + I(columns[1], 5) + "    1\r\n";
    const double half = Mass / 2;
    Scheme& mass = m.AddScheme(1, 0, "Masa");
    for (int t : tops)
        mass.loads[t] = {half, half, half, 0, 0, 0};
    Scheme& gravity = m.AddScheme(0, 0, "Pion");
    for (int t : tops)
        gravity.loads[t] = {0, 0, -P, 0, 0, 0};
    gravity.rows = {{0, 0}, {0.2, 1}, {100, 1}};
    Scheme& pulse = m.AddScheme(0, 0, "Impuls");
    pulse.loads[tops[0]] = {Pulse, 0, 0, 0, 0, 0};
    pulse.rows = {{0, 0}, {PulseStart, 0}, {PulseStart + PulseHalf, 1}, {PulseStart + 2 * PulseHalf, 0}};
    f.top = tops[0];
    return f;
}

struct Integrated {
    ModuleRun run;
    modul::RunTimes times;
};

Integrated Integrate(const Model& m, double dt, int steps) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, m.Text());
    WriteFile(par, Params::NonlinearDynamics(Newmark, dt, steps, 1).Text(in, out));
    Integrated r;
    r.run.outcome = modul::RunModule(par, &r.times, true);
    if (r.run.outcome.code == 0) r.run.results = testwyn::Read(ReadFile(out));
    return r;
}

// The pulse's force at time t.
double PulseAt(double t) {
    const double s = (t - PulseStart) / PulseHalf;
    return s <= 0 || s >= 2 ? 0.0 : Pulse * (s <= 1 ? s : 2 - s);
}

// The frame as an elastic-perfectly plastic oscillator: its lateral
// stiffness by slope-deflection (columns fixed at their feet, the beam's
// ends turning with the columns' tops in antisymmetric bending), and its
// mechanism's force with a hinge at each end of each column at the plastic
// moment of its axial force (gravity less or plus the beam's shear, the
// sum of its end moments over the span: a few rounds settle it).
struct Oscillator {
    double k = 0, fy = 0;
};
Oscillator FrameOscillator() {
    const double Ic = Column.Inertia(), Ib = 100 * Ic;
    const double turn =
        6 * Ic / Height / (4 * Ic / Height + 6 * Ib / Span); // top rotation over the drift angle
    Oscillator o;
    o.k = 2 * 2 * E * Ic / (Height * Height * Height) * (6 - 3 * turn);
    double shear = 0;
    for (int round = 0; round < 20; ++round) {
        const double left = Column.PlasticMoment(P - shear), right = Column.PlasticMoment(P + shear);
        o.fy = 2 * (left + right) / Height;
        shear = (left + right) / Span;
    }
    return o;
}

// The oscillator's response to the pulse with P-Delta's -2 P / h:
// Newmark's average acceleration at `sub` steps a step of the module's,
// the spring's force clipped at fy (return mapping); the displacement at
// the end of each of the module's steps.
std::vector<double> OscillatorHistory(const Oscillator& o, double dt, int steps, int sub) {
    const double k = o.k, fy = o.fy, kg = 2 * P / Height, h = dt / sub;
    double u = 0, v = 0, acc = 0, up = 0;
    std::vector<double> history;
    for (int i = 1; i <= steps * sub; ++i) {
        const double t = h * i;
        double x = u, upTrial = up;
        for (int it = 0; it < 50; ++it) {
            double r = k * (x - up), tangent = k - kg;
            upTrial = up;
            if (std::fabs(r) > fy) {
                upTrial = x - std::copysign(fy, r) / k;
                r = std::copysign(fy, r);
                tangent = -kg;
            }
            const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
            const double res = PulseAt(t) - Mass * a1 - (r - kg * x);
            if (std::fabs(res) < 1e-9 * fy) break;
            x += res / (Mass * 4 / (h * h) + tangent);
        }
        const double a1 = 4 / (h * h) * (x - u) - 4 / h * v - acc;
        v += h / 2 * (acc + a1);
        acc = a1, u = x, up = upTrial;
        if (i % sub == 0) history.push_back(u);
    }
    return history;
}

// The peak of a history and its permanent set: the middle of its free
// swing over the last `last` values.
struct Sway {
    double peak = 0, permanent = 0;
};
Sway SwayOf(const std::vector<double>& u, int last) {
    Sway s;
    double low = INFINITY, high = -INFINITY;
    for (size_t k = 0; k < u.size(); ++k) {
        s.peak = std::max(s.peak, std::fabs(u[k]));
        if (k + static_cast<size_t>(last) >= u.size()) low = std::min(low, u[k]), high = std::max(high, u[k]);
    }
    s.permanent = 0.5 * (low + high);
    return s;
}

double MeanIterations(const modul::RunTimes& t) {
    double sum = 0;
    for (int n : t.stepIterations)
        sum += n;
    return sum / static_cast<double>(t.stepIterations.size());
}

} // namespace

// With fibre columns the pulse drives the frame past 4 times the
// oscillator's yield sway; the peak and the permanent sway within 1 % and
// 2 % of the peak of the oscillator's (the elastic frame's peak within 1 %
// of the elastic oscillator's), at no more than 3 times the elastic frame's
// iterations a step. Each step started from a guess that moved the storey
// alone took 4.4 times the elastic frame's iterations (11.6 a step under a
// pulse a tenth stronger) and twenty times its time.
TEST(FibreFrameDynamics, PulseYieldsColumnsInFewIterationsAStep) {
    const double dt = 0.01, swing = 0.5; // the last 0.5 s: a free swing
    const int steps = 160, last = static_cast<int>(swing / dt);
    const PulsedFrame plastic = Frame(true);
    const Integrated fibre = Integrate(plastic.m, dt, steps);
    const Integrated elastic = Integrate(Frame(false).m, dt, steps);
    ASSERT_EQ(fibre.run.outcome.code, 0) << fibre.run.outcome.message;
    ASSERT_EQ(elastic.run.outcome.code, 0) << elastic.run.outcome.message;
    ASSERT_EQ(fibre.run.results.displacements.size(), static_cast<size_t>(steps));
    ASSERT_EQ(elastic.run.results.displacements.size(), static_cast<size_t>(steps));
    ASSERT_EQ(fibre.times.stepIterations.size(), static_cast<size_t>(steps));
    ASSERT_EQ(elastic.times.stepIterations.size(), static_cast<size_t>(steps));
    std::vector<double> u, ue;
    for (int k = 0; k < steps; ++k) {
        u.push_back(fibre.run.results.Disp(k, plastic.top, 0));
        ue.push_back(elastic.run.results.Disp(k, plastic.top, 0));
    }
    const Oscillator o = FrameOscillator();
    const Sway frame = SwayOf(u, last), reference = SwayOf(OscillatorHistory(o, dt, steps, 40), last);
    const Sway frameElastic = SwayOf(ue, last),
               referenceElastic = SwayOf(OscillatorHistory({o.k, 1e6 * o.fy}, dt, steps, 40), last);
    EXPECT_NEAR(frameElastic.peak, referenceElastic.peak, 0.01 * referenceElastic.peak);
    EXPECT_GT(reference.peak, 4 * o.fy / o.k);
    EXPECT_NEAR(frame.peak, reference.peak, 0.01 * reference.peak);
    EXPECT_NEAR(frame.permanent, reference.permanent, 0.02 * reference.peak);
    EXPECT_GT(reference.permanent, 0.5 * reference.peak);
    EXPECT_LE(MeanIterations(fibre.times), 3 * MeanIterations(elastic.times));
}
