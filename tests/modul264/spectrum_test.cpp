// Response spectra against closed forms and an independent integration: the
// steady resonance of a harmonic ground motion, the peak ground acceleration
// at a very short period, a Newmark integration of the same oscillators with
// a step 100 times smaller; and the table the program reads, from the
// one-node input the analysis dialog writes.

#include "analyses/response_spectrum.h"
#include "module_fixture.h"

#include <cmath>
#include <complex>
#include <functional>

using namespace testziv;

namespace {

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

// The one-node input the analysis dialog writes from an accelerogram of
// times `t` and values `ag` with its multiplier.
std::string DialogInput(const std::vector<double>& t, const std::vector<double>& ag, double multiplier) {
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
    text += "1 " + std::to_string(t.size()) + " 4 Accelerogram\r\n1 " + F(multiplier, 14, 5) +
            " 0.0 0.0 0.0 0.0 0.0\r\n";
    for (size_t i = 0; i < t.size(); ++i)
        text += F(t[i], 14, 5) + " " + F(ag[i], 14, 5) + "\r\n";
    text += "1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n\r\n";
    return text;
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
    EXPECT_NEAR(v[6], absolute, 0.002 * absolute);
    EXPECT_NEAR(v[8], absolute / A0, 0.002 * absolute / A0);
    EXPECT_NEAR(v[10], w * v[0], 1e-12 * w * v[0]);
    EXPECT_GT(v[1], 40 * T0); // the largest swing comes once the steady state is reached
}

// At a very short period the oscillator rides on the ground: value 7 tends
// to the peak ground acceleration; and the exact recurrence agrees
// with Newmark's integration at a step 100 times smaller within 0.5 %.
TEST(Spectrum, ShortPeriodAndAgreementWithNewmark) {
    std::vector<double> t, ag;
    Record(t, ag);
    double pga = 0;
    for (double a : ag)
        pga = std::max(pga, std::fabs(a));
    const auto stiff = modul::ResponseSpectrum(t, ag, {0.002}, 0.05);
    EXPECT_NEAR(stiff[0].value[6], pga, 0.01 * pga);
    EXPECT_NEAR(stiff[0].value[8], 1.0, 0.01);
    for (double zeta : {0.0, 0.05, 0.2}) {
        const std::vector<double> periods = {0.1, 0.35, 0.8, 2.0};
        const auto rows = modul::ResponseSpectrum(t, ag, periods, zeta);
        for (size_t i = 0; i < periods.size(); ++i) {
            const auto ref = NewmarkPeaks(t, ag, periods[i], zeta, 100);
            const auto& v = rows[i].value;
            for (auto [ours, theirs] :
                 {std::pair{v[0], ref[0]}, {v[2], ref[1]}, {v[4], ref[2]}, {v[6], ref[3]}})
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
    const double multiplier = 0.5;
    const std::string text = DialogInput(t, ag, multiplier);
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
    // A row count that disagrees with the rows (10 declared, 2001 held,
    // computed "OK" from 0.1 s of the record before): damaged input naming
    // both counts and the count's line.
    for (size_t declared : {size_t(10), t.size() - 1, t.size() + 1, size_t(3000)}) {
        std::string miscounted = text;
        const std::string head = "1 " + std::to_string(t.size()) + " 4 Accelerogram";
        miscounted.replace(miscounted.find(head), head.size(),
                           "1 " + std::to_string(declared) + " 4 Accelerogram");
        const ModuleRun run = RunText(miscounted, p);
        EXPECT_EQ(run.outcome.code, 3) << declared << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(
                      "wiersz 26: liczba wierszy akcelerogramu " + std::to_string(declared) +
                      " różni się od liczby jego wierszy w zbiorze: " + std::to_string(t.size())),
                  std::string::npos)
            << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten);
    }
}

// The accelerogram's unit is the user's: the module is told none, so the
// table counts no g (g = 9.81 m/s2 is 9810 mm/s2: values counted in g from
// a record in mm/s2 came out 1000 times too large). An undamped oscillator
// (T = 0.5 s) under a constant ground acceleration a for half its period:
// its absolute acceleration a (1 - cos wt) reaches 2a at the record's end
// and the free swing after it keeps that amplitude, so value 7 is 2a in the
// record's unit, 3 m/s2 for a = 1.5 m/s2 and 3000 mm/s2 for the same record
// in mm/s2 (here as 1.5 times the multiplier 1000), value 9 is 2 in both,
// and the heads name L, the accelerogram's length unit, not the metre.
TEST(Spectrum, AccelerationsKeepTheAccelerogramsUnit) {
    const struct {
        const char* unit;
        double multiplier, absolute;
        const char* peak;
    } records[] = {{"m", 1, 3.0, "1.5"}, {"mm", 1000, 3000.0, "1500"}};
    std::vector<double> t, ag;
    for (int i = 0; i <= 50; ++i) {
        t.push_back(0.005 * i);
        ag.push_back(1.5);
    }
    Params p;
    p.i[1] = 2;
    p.r[1] = 0.5, p.r[2] = 0.5, p.r[3] = 0.1, p.r[4] = 0;
    for (const auto& record : records) {
        SCOPED_TRACE(record.unit);
        const ModuleRun run = RunText(DialogInput(t, ag, record.multiplier), p);
        ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
        ASSERT_EQ(run.results.spectrum.size(), 1u);
        const auto& row = run.results.spectrum[0];
        EXPECT_NEAR(row[7], record.absolute, 1e-6 * record.absolute);
        EXPECT_NEAR(row[9], 2.0, 1e-6);
        std::string heads;
        for (size_t j = 0; j < run.results.lines.size(); ++j)
            if (run.results.lines[j].rfind("Lp OKRES", 0) == 0)
                for (size_t k = j; k < j + 3 && k < run.results.lines.size(); ++k)
                    heads += run.results.lines[k] + "\n";
        EXPECT_NE(heads.find("7 |a+ag| [L/s2]"), std::string::npos) << heads;
        EXPECT_NE(heads.find("|ag|max = " + std::string(record.peak) + " [L/s2]"), std::string::npos)
            << heads;
        EXPECT_EQ(heads.find("m/s"), std::string::npos) << heads;
        EXPECT_EQ(heads.find("[g]"), std::string::npos) << heads;
    }
}

namespace {

// The free vibration u'' + 2 z w u' + w^2 u = 0 from (x0, v0) as the sum of
// its two exponentials c1 e^(s1 t) + c2 e^(s2 t), complex when z < 1
// (critical damping: (x0 + (v0 + w x0) t) e^(-w t)); k = 0, 1, 2 gives u,
// u', u''.
double Free(double x0, double v0, double w, double z, double t, int k) {
    using C = std::complex<long double>;
    const long double W = w, Z = z, T = t;
    if (z == 1) {
        const long double b = v0 + W * x0, e = std::exp(-W * T);
        const long double f[3] = {(x0 + b * T) * e, (b - W * (x0 + b * T)) * e,
                                  (-2 * W * b + W * W * (x0 + b * T)) * e};
        return static_cast<double>(f[k]);
    }
    const C root = std::sqrt(C(Z * Z - 1));
    const C s1 = W * (-Z + root), s2 = W * (-Z - root);
    const C c1 = (C(v0) - s2 * C(x0)) / (s1 - s2), c2 = (s1 * C(x0) - C(v0)) / (s1 - s2);
    return static_cast<double>(
        std::real(c1 * std::pow(s1, k) * std::exp(s1 * T) + c2 * std::pow(s2, k) * std::exp(s2 * T)));
}

// The largest |f| over [0, span] and its time: a dense look, then golden
// sections around the best point.
std::pair<double, double> LargestOver(const std::function<double(double)>& f, double span) {
    const int n = 20000;
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (std::fabs(f(span * i / n)) > std::fabs(f(span * best / n))) best = i;
    double a = span * std::max(0, best - 1) / n, b = span * std::min(n, best + 1) / n;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 200; ++it) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (std::fabs(f(c)) > std::fabs(f(d)))
            b = d;
        else
            a = c;
    }
    const double t = (a + b) / 2;
    return {std::fabs(f(t)), t};
}

} // namespace

// At a period of 1e9 s the oscillator barely moves during a one-second
// record: it ends it as a free mass, u' = -(integral of ag), and its peaks
// all come in the free tail of one period, from the closed form of the free
// vibration. Every damping regime (under, near and at the critical one,
// over) gives them, at once.
TEST(Spectrum, LongPeriodPeaksFromTheFreeVibration) {
    std::vector<double> t, ag;
    for (int i = 0; i <= 10; ++i) {
        t.push_back(0.1 * i);
        ag.push_back(std::sin(2.0 * i) + 0.3);
    }
    double x0 = 0, v0 = 0, pga = 0; // the free mass under -ag, linear between samples
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double h = t[i + 1] - t[i];
        x0 += v0 * h - (2 * ag[i] + ag[i + 1]) * h * h / 6;
        v0 -= (ag[i] + ag[i + 1]) * h / 2;
    }
    double pgaTime = 0;
    for (size_t i = 0; i < ag.size(); ++i)
        if (std::fabs(ag[i]) > pga) pga = std::fabs(ag[i]), pgaTime = t[i];
    const double T = 1e9, w = 2 * M_PI / T;
    for (double z : {0.0, 0.05, 0.999999, 1.0, 1.000001, 3.0}) {
        SCOPED_TRACE("zeta " + std::to_string(z));
        const auto row = modul::ResponseSpectrum(t, ag, {T}, z);
        const auto& v = row[0].value;
        std::array<std::pair<double, double>, 3> peak;
        for (int k = 0; k < 3; ++k)
            peak[static_cast<size_t>(k)] = LargestOver([&](double s) { return Free(x0, v0, w, z, s, k); }, T);
        // The relative acceleration is the ground's during the record (the
        // mass is free), far above the tail's.
        const double expected[11] = {
            peak[0].first,    1 + peak[0].second, peak[1].first,      1 + peak[1].second,  pga,
            pgaTime,          peak[2].first,      1 + peak[2].second, peak[2].first / pga, 1.0,
            w * peak[0].first};
        for (size_t j = 0; j < 11; ++j) {
            // Times: where a peak is flat, to the width its flatness allows.
            const double tol = j == 5 ? 1e-9 : j % 2 == 1 && j < 8 ? 1e-3 * T : 1e-7 * std::fabs(expected[j]);
            EXPECT_NEAR(v[j], expected[j], tol) << "value " << j + 1;
        }
    }
}

// Periods of a million seconds and more, 99,999 of them: the tail takes no
// steps, so the table is there in a moment rather than hours later. The
// oscillator is a free mass there: its largest velocity is the free mass's
// over the record (the tail keeps, at most, the one the record leaves).
TEST(Spectrum, ManyLongPeriodsFinish) {
    std::vector<double> t, ag;
    Record(t, ag);
    t.resize(201);
    ag.resize(201);
    std::vector<double> periods;
    for (int i = 0; i < 99999; ++i)
        periods.push_back(1e6 + 1e6 * i);
    const auto rows = modul::ResponseSpectrum(t, ag, periods, 0.05);
    ASSERT_EQ(rows.size(), periods.size());
    double v = 0, largest = 0;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        v -= (ag[i] + ag[i + 1]) * (t[i + 1] - t[i]) / 2;
        largest = std::max(largest, std::fabs(v));
    }
    for (size_t i : {size_t(0), periods.size() - 1})
        EXPECT_NEAR(rows[i].value[2], largest, 1e-6 * largest) << periods[i];
}

// A period or damping for which the recurrence loses its digits is refused
// naming it (code 6): a period of 1e-30 s or 1e-8 s against a sample step
// of 0.01 s (which gave all zeros, or value 9 = 0.88 instead of 1), a
// damping ratio of 1e30 (which swapped the relative and absolute
// accelerations). Just above the shortest period allowed the oscillator
// rides on the ground: value 9 is 1.
TEST(Spectrum, PeriodsAndDampingsBeyondTheRecurrenceAreRefused) {
    std::vector<double> t, ag;
    for (int i = 0; i <= 300; ++i) {
        t.push_back(0.01 * i);
        ag.push_back(std::sin(2 * M_PI * t.back()));
    }
    std::string text = "1\r\n    1     0     0     0     0     1     6    22     0 \r\n"
                       "1 0 0 0 0 0 0 0.0 0.0 0.0 0.0\r\n";
    static const int typeRows[22][5] = {
        {3, 2, 3, 1, 2}, {3, 2, 6, 6, 2}, {3, 3, 3, 2, 3}, {4, 4, 3, 2, 3}, {3, 3, 6, 6, 3}, {4, 4, 6, 6, 3},
        {3, 3, 3, 2, 3}, {4, 4, 3, 2, 3}, {0, 0, 0, 0, 0}, {8, 8, 3, 3, 4}, {4, 4, 3, 2, 3}, {4, 4, 3, 2, 3},
        {4, 4, 6, 6, 3}, {4, 4, 6, 6, 3}, {8, 8, 3, 3, 4}, {8, 8, 3, 3, 4}, {4, 4, 3, 3, 3}, {2, 2, 3, 1, 2},
        {2, 2, 3, 1, 2}, {3, 2, 6, 6, 2}, {1, 1, 3, 1, 1}, {4, 4, 3, 2, 3}};
    for (const auto& r : typeRows) {
        text += "    0";
        for (int v : r)
            text += " " + I(v, 5);
        text += "\r\n";
    }
    text += "1 " + std::to_string(t.size()) + " 4 Accelerogram\r\n1 1.0 0.0 0.0 0.0 0.0 0.0\r\n";
    for (size_t i = 0; i < t.size(); ++i)
        text += F(t[i], 14, 5) + " " + F(ag[i], 14, 5) + "\r\n";
    text += "1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n1 0.0 0.0 0.0 0.0 0.0 0.0\r\n\r\n";
    struct Case {
        double from, damping;
        const char* named;
    };
    const Case refused[] = {{1e-30, 0.05, "r1 = 1e-30"},
                            {1e-8, 0.05, "r1 = 1e-08"},
                            {1e-8, 0.0, "r1 = 1e-08"},
                            {0.1, 1e30, "r4 = 1e+30"}};
    for (const Case& c : refused) {
        Params p;
        p.i[1] = 2;
        p.r[1] = c.from, p.r[2] = 1.0, p.r[3] = 0.1, p.r[4] = c.damping;
        const ModuleRun run = RunText(text, p);
        EXPECT_EQ(run.outcome.code, 6) << c.named << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.named), std::string::npos) << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.named;
    }
    const double shortest = 2 * M_PI * 0.01 / 200;
    Params p;
    p.i[1] = 2;
    p.r[1] = 1.01 * shortest, p.r[2] = 0.01, p.r[3] = 0.01, p.r[4] = 0.05;
    const ModuleRun run = RunText(text, p);
    ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
    EXPECT_NEAR(run.results.spectrum[0][9], 1.0, 1e-5);
}

// A value that is no finite number is never passed over by the peaks: the
// row holds it (the run then refuses the table with code 11) rather than
// the zeros seen before it.
TEST(Spectrum, ANonFiniteValueIsKept) {
    const std::vector<double> t = {0, 0.1, 0.2, 0.3};
    const std::vector<double> ag = {0, std::nan(""), 0, 1};
    const auto rows = modul::ResponseSpectrum(t, ag, {0.5}, 0.05);
    for (size_t j : {0u, 2u, 4u, 6u})
        EXPECT_FALSE(std::isfinite(rows[0].value[j])) << "value " << j + 1;
}

// A record that ends while the ground still accelerates: the oscillator's
// relative acceleration jumps by the ground's when the record stops, and the
// free tail's largest value is at its start. A constant ground acceleration
// a over half a damped period from rest, in closed form: x = -(a / w²) (1 -
// e^(-s t) (cos wd t + s / wd sin wd t)), x' = -a e^(-s t) sin(wd t) / wd; at
// the end the tail starts at -w² x - 2 z w x' = a (1 + e^(-s pi / wd)).
TEST(Spectrum, TheFreeTailsStartCounts) {
    const double a = 1.5, T = 0.09, z = 0.05, w = 2 * M_PI / T, s = z * w, wd = w * std::sqrt(1 - z * z);
    const double end = M_PI / wd;
    std::vector<double> t, ag;
    for (int i = 0; i <= 50; ++i) {
        t.push_back(end * i / 50);
        ag.push_back(a);
    }
    const double x =
        -(a / (w * w)) * (1 - std::exp(-s * end) * (std::cos(wd * end) + s / wd * std::sin(wd * end)));
    const double xd = -a * std::exp(-s * end) * std::sin(wd * end) / wd;
    const double start = std::fabs(-w * w * x - 2 * z * w * xd);
    ASSERT_NEAR(start, a * (1 + std::exp(-s * M_PI / wd)), 1e-12);
    const auto row = modul::ResponseSpectrum(t, ag, {T}, z);
    const auto& v = row[0].value;
    EXPECT_NEAR(v[4], start, 1e-7 * start); // relative acceleration
    EXPECT_NEAR(v[5], end, 1e-9);           // at the record's end
    // The absolute acceleration -w² x - 2 z w x' is continuous at the end;
    // its largest value is at a sample of the record, in closed form too.
    double absolute = 0;
    for (double time : t) {
        const double decay = std::exp(-s * time), c = std::cos(wd * time), n = std::sin(wd * time);
        const double xt = -(a / (w * w)) * (1 - decay * (c + s / wd * n)), vt = -a * decay * n / wd;
        absolute = std::max(absolute, std::fabs(-w * w * xt - 2 * z * w * vt));
    }
    EXPECT_NEAR(v[6], absolute, 1e-7 * absolute);
    EXPECT_NEAR(v[9], start / a, 1e-7 * start / a);
}
