#include "response_spectrum.h"

#include "messages.h"
#include "oscillator.h"
#include "results_writer.h"
#include "text_format.h"
#include "value_range.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace modul {

namespace {

std::string Number(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

[[noreturn]] void Refuse(const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, "Analiza spektralna: " + pl, "Spectral analysis: " + en);
}

// The largest magnitude of a quantity and the time it is reached.
struct Peak {
    double value = 0, time = 0;
    void See(double v, double t) {
        if (std::fabs(v) > value) value = std::fabs(v), time = t;
    }
};

SpectrumRow OnePeriod(const std::vector<double>& t, const std::vector<double>& ag, double period, double zeta,
                      double peakGround) {
    const double omega = 2 * M_PI / period;
    Peak u, v, rel, abs;
    double x = 0, xd = 0;
    auto see = [&](double time, double ground) {
        const double acc = -ground - 2 * zeta * omega * xd - omega * omega * x;
        u.See(x, time);
        v.See(xd, time);
        rel.See(acc, time);
        abs.See(acc + ground, time);
    };
    see(t.front(), ag.front());
    OscillatorStep step;
    double stepDt = -1;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const double dt = t[i + 1] - t[i];
        // Steps written in five decimals differ in their last bits: the
        // coefficients are kept while the step is the same to 1e-9.
        if (std::fabs(dt - stepDt) > 1e-9 * dt) {
            step = ExactStep(omega, zeta, dt);
            stepDt = dt;
        }
        step.Advance(x, xd, -ag[i], -ag[i + 1]);
        see(t[i + 1], ag[i + 1]);
    }
    // The free vibration of one period after the record.
    const double mean = (t.back() - t.front()) / static_cast<double>(t.size() - 1);
    const int parts = std::max(20, static_cast<int>(std::ceil(period / mean)));
    const OscillatorStep tail = ExactStep(omega, zeta, period / parts);
    for (int k = 1; k <= parts; ++k) {
        tail.Advance(x, xd, 0, 0);
        see(t.back() + period * k / parts, 0);
    }
    SpectrumRow row;
    row.period = period;
    row.value = {u.value,
                 u.time,
                 v.value,
                 v.time,
                 rel.value,
                 rel.time,
                 abs.value / Gravity,
                 abs.time,
                 abs.value / peakGround,
                 rel.value / peakGround,
                 omega * u.value};
    return row;
}

} // namespace

std::vector<SpectrumRow> ResponseSpectrum(const std::vector<double>& t, const std::vector<double>& ag,
                                          const std::vector<double>& periods, double zeta, unsigned threads) {
    double peakGround = 0;
    for (double a : ag)
        peakGround = std::max(peakGround, std::fabs(a));
    std::vector<SpectrumRow> rows(periods.size());
    if (threads == 0) threads = std::min(8u, std::thread::hardware_concurrency());
    threads = std::max(1u, std::min(threads, static_cast<unsigned>(periods.size())));
    auto work = [&](unsigned w) {
        for (size_t i = w; i < periods.size(); i += threads)
            rows[i] = OnePeriod(t, ag, periods[i], zeta, peakGround);
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < threads; ++w)
        pool.emplace_back(work, w);
    work(0);
    for (std::thread& th : pool)
        th.join();
    return rows;
}

void SolveSpectrum(const Model& m, const RunParameters& p, const Log& log, StageTimes& times,
                   ResultsWriter& out) {
    const double from = p.PeriodFrom(), to = p.PeriodTo(), by = p.PeriodStep(), zeta = p.SpectralDamping();
    if (!(from > 0))
        Refuse("okres początkowy (r1 = " + Number(from) + ") nie jest dodatni",
               "the first period (r1 = " + Number(from) + ") is not positive");
    if (!(by > 0))
        Refuse("krok okresu (r3 = " + Number(by) + ") nie jest dodatni",
               "the period step (r3 = " + Number(by) + ") is not positive");
    if (!(to >= from))
        Refuse("okres końcowy (r2 = " + Number(to) + ") jest mniejszy od początkowego",
               "the last period (r2 = " + Number(to) + ") is below the first");
    if (!(zeta >= 0))
        Refuse("tłumienie (r4 = " + Number(zeta) + ") jest ujemne",
               "the damping (r4 = " + Number(zeta) + ") is negative");
    const double rows = std::round((to - from) / by) + 1;
    if (!(rows <= 100000))
        Refuse("za dużo okresów (" + Number(rows) + ", najwyżej 100000)",
               "too many periods (" + Number(rows) + ", at most 100000)");
    const LoadScheme& s = m.schemes.at(0);
    const auto& r = s.timeRows;
    if (r.size() < 2)
        Refuse("akcelerogram ma mniej niż dwie próbki", "the accelerogram has fewer than two samples");
    for (size_t i = 1; i < r.size(); ++i)
        if (!(r[i][0] > r[i - 1][0]))
            Refuse("czas w wierszu " + std::to_string(i + 1) + " akcelerogramu (" + Number(r[i][0]) +
                       ") nie rośnie",
                   "the time in row " + std::to_string(i + 1) + " of the accelerogram (" + Number(r[i][0]) +
                       ") does not increase");
    // The multiplier: the first of node 1's six values that is not zero.
    double multiplier = 0;
    for (double v : s.loads)
        if (v != 0) {
            multiplier = v;
            break;
        }
    std::vector<double> t(r.size()), ag(r.size());
    double peak = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        t[i] = r[i][0];
        ag[i] = multiplier * r[i][1];
        peak = std::max(peak, std::fabs(ag[i]));
    }
    if (!(peak > 0)) Refuse("akcelerogram jest zerowy", "the accelerogram is zero throughout");
    std::vector<double> periods(static_cast<size_t>(rows));
    for (size_t i = 0; i < periods.size(); ++i)
        periods[i] = from + by * static_cast<double>(i);
    log.Line(
        "Analiza spektralna: " + std::to_string(r.size()) + " próbek, " + std::to_string(periods.size()) +
            " okresów od " + Number(from) + " s do " + Number(periods.back()) + " s, tłumienie " +
            Number(zeta) + ", największe |ag| = " + Number(peak) + " m/s2",
        "Spectral analysis: " + std::to_string(r.size()) + " samples, " + std::to_string(periods.size()) +
            " periods from " + Number(from) + " s to " + Number(periods.back()) + " s, damping " +
            Number(zeta) + ", the largest |ag| = " + Number(peak) + " m/s2");
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<SpectrumRow> table = ResponseSpectrum(t, ag, periods, zeta);
    times.solve = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    times.steps = static_cast<long>(r.size());

    std::vector<std::string> lines;
    lines.push_back("Lp OKRES  T [s]     1 |u|max [m]    2 t [s]         3 |v|max [m/s]  4 t [s]         "
                    "5 |a|max [m/s2] 6 t [s]         7 |a+ag|max [g] 8 t [s]         9 (7)/|ag|max   "
                    "10 (5)/|ag|max  11 w*(1) [m/s]");
    lines.push_back("     SPEKTRUM ODPOWIEDZI / RESPONSE SPECTRUM, zeta = " + Number(zeta));
    lines.push_back("     |ag|max = " + Number(peak) + " m/s2 = " + Number(peak / Gravity) + " g");
    lines.push_back("");
    for (size_t i = 0; i < table.size(); ++i) {
        std::string l;
        AppendI(l, static_cast<long long>(i) + 1, 5);
        l.push_back(' ');
        AppendE(l, table[i].period, 15);
        for (double v : table[i].value) {
            if (!SingleFinite(v))
                throw ModuleError(CodeInternal,
                                  "Wynik poza zakresem liczb pojedynczej precyzji: okres " +
                                      Number(table[i].period) + " s; zbioru wyników nie zapisano",
                                  "A result out of the range of single precision: the period " +
                                      Number(table[i].period) + " s; no results file was written");
            l.push_back(' ');
            AppendE(l, v, 15);
        }
        lines.push_back(std::move(l));
    }
    ResultsHead head;
    head.title = "ANALIZA SPEKTRALNA / SPECTRAL ANALYSIS";
    head.loads.push_back({s.number, 0, s.name, [&s](int n, double* v) {
                              for (size_t k = 0; k < 6; ++k)
                                  v[k] = s.loads[6 * static_cast<size_t>(n - 1) + k];
                          }});
    out.Begin(head, nullptr);
    out.Lines(lines);
}

} // namespace modul
