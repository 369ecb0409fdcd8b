#include "analyses/response_spectrum.h"

#include "analyses/oscillator.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "io/results_writer.h"
#include "io/value_range.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace modul {

namespace {

[[noreturn]] void Refuse(const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, "Analiza spektralna: " + pl, "Spectral analysis: " + en);
}

// The largest magnitude of a quantity and the time it is reached. A value
// that is no finite number is kept (the first one, with its time), never
// passed over: the table then holds it and the run fails on it.
struct Peak {
    double value = 0, time = 0;
    void See(double v, double t) {
        if (!std::isfinite(value)) return;
        if (!std::isfinite(v) || std::fabs(v) > value) value = std::fabs(v), time = t;
    }
};

// The free vibration f'' + 2 zeta omega f' + omega^2 f = 0 in closed form:
// f(t) = f0 E(t) + (f1 + zeta omega f0) S(t) from f(0) = f0, f'(0) = f1, with
//   zeta < 1:  E = e^(-s t) cos(wd t),         S = e^(-s t) sin(wd t) / wd
//   zeta = 1:  E = e^(-w t),                   S = t e^(-w t)
//   zeta > 1:  E = (e^(r1 t) + e^(r2 t)) / 2,  S = (e^(r1 t) - e^(r2 t)) / (2 wh)
// (s = zeta omega, wd = omega sqrt(1 - zeta^2), wh = omega sqrt(zeta^2 - 1),
// r1,2 = -s +- wh), each written so that it holds its digits near zeta = 1
// and for a heavy damping. Displacement, velocity and acceleration of the
// oscillator each move so.
class FreeVibration {
  public:
    FreeVibration(double omega, double zeta) : omega_(omega), zeta_(zeta), sigma_(zeta * omega) {
        if (zeta < 1)
            wd_ = omega * std::sqrt((1 - zeta) * (1 + zeta));
        else if (zeta > 1)
            wh_ = omega * std::sqrt((zeta - 1) * (zeta + 1));
        // r1 = -s + wh without the loss of digits of a difference.
        r1_ = zeta > 1 ? -omega * omega / (sigma_ + wh_) : -sigma_;
    }

    double At(double f0, double f1, double t) const {
        double e, sn;
        if (zeta_ < 1) {
            const double decay = std::exp(-sigma_ * t);
            e = decay * std::cos(wd_ * t);
            sn = decay * std::sin(wd_ * t) / wd_;
        } else if (wh_ == 0) {
            e = std::exp(-omega_ * t);
            sn = t * e;
        } else {
            const double slow = std::exp(r1_ * t), rest = std::exp(-2 * wh_ * t);
            e = slow * (1 + rest) / 2;
            sn = slow * -std::expm1(-2 * wh_ * t) / (2 * wh_);
        }
        return f0 * e + (f1 + sigma_ * f0) * sn;
    }

    // The largest |f| over [0, span] and its time: at the start, at the end
    // or where f' is zero (f' moves as f does, from f1 and f''(0) = -2 s f1 -
    // w^2 f0). The start counts: the oscillator's relative acceleration
    // jumps there when the ground stops, and may be the tail's largest.
    std::pair<double, double> Peak(double f0, double f1, double span) const {
        std::pair<double, double> best{std::fabs(f0), 0.0};
        if (const double end = std::fabs(At(f0, f1, span)); end > best.first) best = {end, span};
        auto candidate = [&](double t) {
            if (!(t > 0 && t <= span)) return;
            const double v = std::fabs(At(f0, f1, t));
            if (v > best.first) best = {v, t};
        };
        const double c = -sigma_ * f1 - omega_ * omega_ * f0; // f''(0) + s f'(0)
        if (zeta_ < 1) {
            // f1 cos x + c sin x / wd = 0, x = wd t: x = atan(-f1 wd / c) + k pi.
            const double x0 = c == 0 ? M_PI / 2 : std::atan(-f1 * wd_ / c);
            for (double x = x0 <= 0 ? x0 + M_PI : x0; x / wd_ <= span; x += M_PI)
                candidate(x / wd_);
        } else if (wh_ == 0) {
            if (c != 0) candidate(-f1 / c);
        } else if (c - f1 * wh_ != 0) {
            // With y = e^(-2 wh t): f1 wh (1 + y) + c (1 - y) = 0.
            const double y1 = 2 * f1 * wh_ / (c - f1 * wh_); // y - 1
            if (y1 > -1 && y1 < 0) candidate(-std::log1p(y1) / (2 * wh_));
        }
        return best;
    }

  private:
    double omega_, zeta_, sigma_, wd_ = 0, wh_ = 0, r1_ = 0;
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
    // The free vibration of one period after the record, from its last
    // state: its peaks from the closed form, whatever the period. The ground
    // is still, so the relative acceleration is the absolute one.
    const FreeVibration tail(omega, zeta);
    const double acc = -2 * zeta * omega * xd - omega * omega * x;
    const double jerk = -2 * zeta * omega * acc - omega * omega * xd;
    const auto pu = tail.Peak(x, xd, period), pv = tail.Peak(xd, acc, period),
               pa = tail.Peak(acc, jerk, period);
    u.See(pu.first, t.back() + pu.second);
    v.See(pv.first, t.back() + pv.second);
    rel.See(pa.first, t.back() + pa.second);
    abs.See(pa.first, t.back() + pa.second);
    SpectrumRow row;
    row.period = period;
    row.value = {u.value,
                 u.time,
                 v.value,
                 v.time,
                 rel.value,
                 rel.time,
                 abs.value,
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
    if (threads == 0) threads = static_cast<unsigned>(WorkThreads());
    threads = std::max(1u, std::min(threads, static_cast<unsigned>(periods.size())));
    auto work = [&](unsigned w) {
        for (size_t i = w; i < periods.size(); i += threads)
            rows[i] = OnePeriod(t, ag, periods[i], zeta, peakGround);
    };
    RunOnThreads(static_cast<int>(threads), [&](int w) { work(static_cast<unsigned>(w)); });
    return rows;
}

void SolveSpectrum(const Model& m, const RunParameters& p, const Log& log, StageTimes& times,
                   ResultsWriter& out) {
    const double from = p.PeriodFrom(), to = p.PeriodTo(), by = p.PeriodStep(), zeta = p.SpectralDamping();
    if (!(from > 0))
        Refuse("okres początkowy (r1 = " + CommaNumber(from) + ") nie jest dodatni",
               "the first period (r1 = " + Number(from) + ") is not positive");
    if (!(by > 0))
        Refuse("krok okresu (r3 = " + CommaNumber(by) + ") nie jest dodatni",
               "the period step (r3 = " + Number(by) + ") is not positive");
    if (!(to >= from))
        Refuse("okres końcowy (r2 = " + CommaNumber(to) + ") jest mniejszy od początkowego",
               "the last period (r2 = " + Number(to) + ") is below the first");
    if (!(zeta >= 0))
        Refuse("tłumienie (r4 = " + CommaNumber(zeta) + ") jest ujemne",
               "the damping (r4 = " + Number(zeta) + ") is negative");
    if (!(zeta <= MaxSpectralDamping))
        Refuse("tłumienie (r4 = " + CommaNumber(zeta) + ") przekracza " + CommaNumber(MaxSpectralDamping) +
                   ": tak silnie tłumionego oscylatora rekurencja nie liczy dokładnie",
               "the damping (r4 = " + Number(zeta) + ") is above " + Number(MaxSpectralDamping) +
                   ": the recurrence does not compute an oscillator damped so heavily accurately");
    const double rows = std::round((to - from) / by) + 1;
    if (!(rows <= 100000))
        Refuse("za dużo okresów (" + CommaNumber(rows) + ", najwyżej 100000)",
               "too many periods (" + Number(rows) + ", at most 100000)");
    const LoadScheme& s = m.schemes.at(0);
    const auto& r = s.timeRows;
    if (r.size() < 2)
        Refuse("akcelerogram ma mniej niż dwie próbki", "the accelerogram has fewer than two samples");
    for (size_t i = 1; i < r.size(); ++i)
        if (!(r[i][0] > r[i - 1][0]))
            Refuse("czas w wierszu " + std::to_string(i + 1) + " akcelerogramu (" + CommaNumber(r[i][0]) +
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
    // The shortest period, the first, against the longest sample step.
    double longest = 0;
    for (size_t i = 1; i < t.size(); ++i)
        longest = std::max(longest, t[i] - t[i - 1]);
    const double shortest = 2 * M_PI * longest / MaxOmegaStep;
    if (!(from >= shortest))
        Refuse("okres początkowy (r1 = " + CommaNumber(from) + " s) jest za krótki dla kroku akcelerogramu " +
                   CommaNumber(longest) + " s: rekurencja liczy dokładnie okresy od " +
                   CommaNumber(shortest) + " s",
               "the first period (r1 = " + Number(from) + " s) is too short for the accelerogram's step of " +
                   Number(longest) + " s: the recurrence is accurate for periods from " + Number(shortest) +
                   " s");
    std::vector<double> periods(static_cast<size_t>(rows));
    for (size_t i = 0; i < periods.size(); ++i)
        periods[i] = from + by * static_cast<double>(i);
    log.Line(
        "Analiza spektralna: " + PolishCount(static_cast<long long>(r.size()), "próbka", "próbki", "próbek") +
            ", " + PolishCount(static_cast<long long>(periods.size()), "okres", "okresy", "okresów") +
            " od " + CommaNumber(from) + " s do " + CommaNumber(periods.back()) + " s, tłumienie " +
            CommaNumber(zeta) + ", największe |ag| = " + CommaNumber(peak) + " (w jednostce akcelerogramu)",
        "Spectral analysis: " + std::to_string(r.size()) + " samples, " + std::to_string(periods.size()) +
            " periods from " + Number(from) + " s to " + Number(periods.back()) + " s, damping " +
            Number(zeta) + ", the largest |ag| = " + Number(peak) + " (in the accelerogram's unit)");
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<SpectrumRow> table = ResponseSpectrum(t, ag, periods, zeta);
    times.solve = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    times.steps = static_cast<long>(r.size());

    std::vector<std::string> lines;
    // The accelerogram's length unit (L) is the user's: the module is told
    // none, so it names no metre and counts no g. Times are in seconds, as
    // the periods the analysis dialog gives in ms and hands over in s.
    lines.push_back("Lp OKRES  T [s]     1 |u|max [L]    2 t [s]         3 |v|max [L/s]  4 t [s]         "
                    "5 |a|max [L/s2] 6 t [s]         7 |a+ag| [L/s2] 8 t [s]         9 (7)/|ag|max   "
                    "10 (5)/|ag|max  11 w*(1) [L/s]");
    lines.push_back("     SPEKTRUM ODPOWIEDZI / RESPONSE SPECTRUM, zeta = " + Number(zeta));
    lines.push_back("     |ag|max = " + Number(peak) +
                    " [L/s2]; L: jednostka dlugosci akcelerogramu / the accelerogram's length unit");
    lines.push_back("");
    for (size_t i = 0; i < table.size(); ++i) {
        std::string l;
        AppendI(l, static_cast<long long>(i) + 1, 5);
        l.push_back(' ');
        AppendE(l, table[i].period, 15);
        for (size_t k = 0; k < table[i].value.size(); ++k) {
            const double v = table[i].value[k];
            const std::string which = std::to_string(k + 1);
            if (!std::isfinite(v))
                throw ModuleError(
                    CodeInternal,
                    "Wartość " + which + " okresu " + CommaNumber(table[i].period) +
                        " s nie jest liczbą skończoną (" + CommaNumber(v) + "); zbioru wyników nie zapisano",
                    "Value " + which + " of the period " + Number(table[i].period) +
                        " s is not a finite number (" + Number(v) + "); no results file was written");
            if (!SingleFinite(v))
                throw ModuleError(
                    CodeInternal,
                    "Wynik poza zakresem liczb pojedynczej precyzji: wartość " + which + " okresu " +
                        CommaNumber(table[i].period) + " s; zbioru wyników nie zapisano",
                    "A result out of the range of single precision: value " + which + " of the period " +
                        Number(table[i].period) + " s; no results file was written");
            l.push_back(' ');
            AppendE(l, v, 15);
        }
        lines.push_back(std::move(l));
    }
    ResultsHead head;
    head.title = "ANALIZA SPEKTRALNA / SPECTRAL ANALYSIS";
    head.loads.push_back({s.number, 0, s.name, SchemeLoads(s)});
    out.Begin(head, nullptr);
    out.Lines(lines);
}

} // namespace modul
