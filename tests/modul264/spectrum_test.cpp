// Response spectra against closed forms and an independent integration: the
// steady resonance of a harmonic ground motion, the peak ground acceleration
// at a very short period, a Newmark integration of the same oscillators with
// a step 100 times smaller; and the table the program reads, from the
// one-node input the analysis dialog writes.

#include "module_fixture.h"
#include "response_spectrum.h"

#include <cmath>

using namespace testziv;

namespace {

constexpr double G = 9.81;

// Newmark's average acceleration on u'' + 2 z w u' + w^2 u = -ag, the ground
// acceleration linear between samples, each sample step cut into `cut`; the
// peaks are taken where the spectrum takes them: at the samples, then over
// a free tail of one period in max(20, T / mean step) parts.
std::array<double, 4> NewmarkPeaks(const std::vector<double>& t, const std::vector<double>& ag, double T,
                                   double z, int cut) {
    const double w = 2 * M_PI / T;
    double u = 0, v = 0, a = -ag[0];
    std::array<double, 4> peak{0, 0, std::fabs(a), 0}; // |u| |v| |a| |a + ag|
    auto advance = [&](double h, double g) {
        // (m / (b h^2) + c g / (b h) + k) u1 = p1 + m (...) + c (...), m = 1
        const double keff = 4 / (h * h) + 2 * z * w * 2 / h + w * w;
        const double rhs = -g + (4 / (h * h) * u + 4 / h * v + a) + 2 * z * w * (2 / h * u + v);
        const double u1 = rhs / keff;
        const double a1 = 4 / (h * h) * (u1 - u) - 4 / h * v - a;
        v += h / 2 * (a + a1);
        u = u1;
        a = a1;
    };
    auto see = [&](double g) {
        peak[0] = std::max(peak[0], std::fabs(u));
        peak[1] = std::max(peak[1], std::fabs(v));
        peak[2] = std::max(peak[2], std::fabs(a));
        peak[3] = std::max(peak[3], std::fabs(a + g));
    };
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double h = (t[i + 1] - t[i]) / cut;
        for (int k = 1; k <= cut; ++k)
            advance(h, ag[i] + (ag[i + 1] - ag[i]) * k / cut);
        see(ag[i + 1]);
    }
    // The ground stops: the relative acceleration jumps to the absolute one.
    a += ag.back();
    const double mean = (t.back() - t.front()) / static_cast<double>(t.size() - 1);
    const int parts = std::max(20, static_cast<int>(std::ceil(T / mean)));
    for (int k = 1; k <= parts; ++k) {
        for (int j = 0; j < cut; ++j)
            advance(T / parts / cut, 0);
        see(0);
    }
    return peak;
}

// An irregular record: three sines, 20 s at 100 samples a second.
void Record(std::vector<double>& t, std::vector<double>& ag) {
    for (int i = 0; i <= 2000; ++i) {
        const double s = 0.01 * i;
        t.push_back(s);
        ag.push_back(3 * std::sin(2 * M_PI * 1.3 * s) + 2 * std::sin(2 * M_PI * 3.7 * s + 0.4) +
                     std::sin(2 * M_PI * 0.45 * s + 1));
    }
}

} // namespace

// A harmonic ground acceleration of period T0, long enough to reach its
// steady state: at T0 the relative displacement is ag / (2 zeta omega^2) and
// the absolute acceleration ag sqrt(1 + 4 zeta^2) / (2 zeta); value 9 is the
// latter over the peak ground acceleration and value 11 omega times value 1.
TEST(Spectrum, HarmonicGroundMotionAtResonance) {
    const double T0 = 0.5, A0 = 2.0, zeta = 0.05, w = 2 * M_PI / T0;
    std::vector<double> t, ag;
    for (int i = 0; i <= 100 * 100; ++i) { // 100 periods, 100 samples each
        t.push_back(T0 * i / 100);
        ag.push_back(A0 * std::sin(w * t.back()));
    }
    const auto rows = modul::ResponseSpectrum(t, ag, {T0}, zeta);
    const auto& v = rows[0].value;
    EXPECT_NEAR(v[0], A0 / (2 * zeta * w * w), 0.002 * A0 / (2 * zeta * w * w));
    EXPECT_NEAR(v[2], A0 / (2 * zeta * w), 0.002 * A0 / (2 * zeta * w));
    const double absolute = A0 * std::sqrt(1 + 4 * zeta * zeta) / (2 * zeta);
    EXPECT_NEAR(v[6], absolute / G, 0.002 * absolute / G);
    EXPECT_NEAR(v[8], absolute / A0, 0.002 * absolute / A0);
    EXPECT_NEAR(v[10], w * v[0], 1e-12 * w * v[0]);
    EXPECT_GT(v[1], 40 * T0); // the largest swing comes once the steady state is reached
}

// At a very short period the oscillator rides on the ground: value 7 tends
// to the peak ground acceleration (in g); and the exact recurrence agrees
// with Newmark's integration at a step 100 times smaller within 0.5 %.
TEST(Spectrum, ShortPeriodAndAgreementWithNewmark) {
    std::vector<double> t, ag;
    Record(t, ag);
    double pga = 0;
    for (double a : ag)
        pga = std::max(pga, std::fabs(a));
    const auto stiff = modul::ResponseSpectrum(t, ag, {0.002}, 0.05);
    EXPECT_NEAR(stiff[0].value[6], pga / G, 0.01 * pga / G);
    EXPECT_NEAR(stiff[0].value[8], 1.0, 0.01);
    for (double zeta : {0.0, 0.05, 0.2}) {
        const std::vector<double> periods = {0.1, 0.35, 0.8, 2.0};
        const auto rows = modul::ResponseSpectrum(t, ag, periods, zeta);
        for (size_t i = 0; i < periods.size(); ++i) {
            const auto ref = NewmarkPeaks(t, ag, periods[i], zeta, 100);
            const auto& v = rows[i].value;
            for (auto [ours, theirs] :
                 {std::pair{v[0], ref[0]}, {v[2], ref[1]}, {v[4], ref[2]}, {v[6] * G, ref[3]}})
                EXPECT_NEAR(ours, theirs, 0.005 * theirs) << "T " << periods[i] << " zeta " << zeta;
        }
    }
}

// The one-node input the analysis dialog writes from an accelerogram (nine
// counts, six values a type row, the multiplier as node 1's load, the
// initial values and a blank line): the table the program reads, one row a
// period, n = Round((r2 - r1) / r3) + 1, the multiplier applied.
TEST(Spectrum, TableFromTheDialogsInput) {
    std::vector<double> t, ag;
    Record(t, ag);
    std::string text =
        "1\r\n    1     0     0     0     0     1     6    22     0 \r\n1 0 0 0 0 0 0 0.0 0.0 0.0 0.0\r\n";
    static const int rows[22][5] = {
        {3, 2, 3, 1, 2}, {3, 2, 6, 6, 2}, {3, 3, 3, 2, 3}, {4, 4, 3, 2, 3}, {3, 3, 6, 6, 3}, {4, 4, 6, 6, 3},
        {3, 3, 3, 2, 3}, {4, 4, 3, 2, 3}, {0, 0, 0, 0, 0}, {8, 8, 3, 3, 4}, {4, 4, 3, 2, 3}, {4, 4, 3, 2, 3},
        {4, 4, 6, 6, 3}, {4, 4, 6, 6, 3}, {8, 8, 3, 3, 4}, {8, 8, 3, 3, 4}, {4, 4, 3, 3, 3}, {2, 2, 3, 1, 2},
        {2, 2, 3, 1, 2}, {3, 2, 6, 6, 2}, {1, 1, 3, 1, 1}, {4, 4, 3, 2, 3}};
    for (const auto& r : rows) {
        text += "    0";
        for (int v : r)
            text += " " + I(v, 5);
        text += "\r\n";
    }
    const double multiplier = 0.5;
    text += "1 " + std::to_string(t.size()) + " 4 Accelerogram\r\n1 " + F(multiplier, 14, 5) +
            " 0.0 0.0 0.0 0.0 0.0\r\n";
    for (size_t i = 0; i < t.size(); ++i)
        text += F(t[i], 14, 5) + " " + F(ag[i], 14, 5) + "\r\n";
    text += "1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n\r\n";
    Params p;
    p.i[1] = 2;
    p.r[1] = 0.01, p.r[2] = 2.0, p.r[3] = 0.01, p.r[4] = 0.05;
    const ModuleRun run = RunText(text, p);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    const auto& r = run.results;
    ASSERT_EQ(r.spectrum.size(), 200u);
    EXPECT_TRUE(r.displacements.empty());
    EXPECT_EQ(r.NN(), 1);
    std::vector<double> scaled(ag.size());
    for (size_t i = 0; i < ag.size(); ++i)
        scaled[i] = multiplier * std::round(ag[i] * 1e5) / 1e5;
    for (size_t k : {0u, 49u, 199u}) {
        const double T = 0.01 + 0.01 * static_cast<double>(k);
        EXPECT_NEAR(r.spectrum[k][0], T, 1e-9);
        const auto ref = modul::ResponseSpectrum(t, scaled, {T}, 0.05);
        for (size_t j = 0; j < 11; ++j)
            EXPECT_NEAR(r.spectrum[k][j + 1], ref[0].value[j], 1e-6 * std::fabs(ref[0].value[j]) + 1e-12)
                << "row " << k + 1 << " value " << j + 1;
    }
    // Refused, with nothing written: periods that do not step, a record
    // whose times go back, an accelerogram of zeros.
    Params still = p;
    still.r[3] = 0;
    EXPECT_EQ(RunText(text, still).outcome.code, 6);
    std::string back = text;
    back.replace(back.find(F(t[5], 14, 5) + " "), 14, F(t[3], 14, 5));
    const ModuleRun backwards = RunText(back, p);
    EXPECT_EQ(backwards.outcome.code, 6);
    EXPECT_NE(backwards.outcome.message.find("wierszu 6"), std::string::npos) << backwards.outcome.message;
    std::string zero = text;
    zero.replace(zero.find(F(multiplier, 14, 5)), 14, F(0, 14, 5));
    EXPECT_EQ(RunText(zero, p).outcome.code, 6);
}
