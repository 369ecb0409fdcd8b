#pragma once
// Response spectra of an accelerogram: for each period T from r1 to r2 in
// steps of r3 (n = Round((r2 - r1) / r3) + 1 rows) and the damping ratio r4,
// the oscillator
//     u'' + 2 zeta omega u' + omega^2 u = -ag(t),   omega = 2 pi / T,
// integrated exactly for a ground acceleration linear between its samples,
// over the record, then a free-vibration tail of one period whose peaks come
// from the closed form of the damped oscillator (no steps, whatever the
// period). Each row holds
// eleven values, L the accelerogram's length unit:
//   1 the largest |u| [L]            2 its time [s]
//   3 the largest |u'| [L/s]         4 its time [s]
//   5 the largest |u''| [L/s^2]      6 its time [s]   (relative)
//   7 the largest |u'' + ag| [L/s^2] 8 its time [s]   (absolute)
//   9 value 7 over the largest |ag| [-]
//  10 value 5 over the largest |ag| [-]
//  11 the pseudo-velocity omega * value 1 [L/s]
// The accelerogram is scheme 1's time-function rows times node 1's load
// (the multiplier). Its times are in seconds, as the periods the analysis
// dialog hands over; its length unit is the user's, which the module is
// not told: no value is converted to g (9.81 m/s^2 is 9810 mm/s^2), and
// values 9 and 10, ratios, hold whatever the unit.

#include "analyses/stage_times.h"
#include "base/model.h"
#include "base/run_parameters.h"

#include <array>
#include <vector>

namespace modul {

class Log;
class ResultsWriter;

// The spectra keep the recurrence where it holds its digits (see
// MaxOmegaStep): a first period below 2 pi dt / MaxOmegaStep (dt the
// longest sample step) and a damping ratio above 1000 are refused (code 6).
constexpr double MaxSpectralDamping = 1000;

struct SpectrumRow {
    double period = 0;
    std::array<double, 11> value{};
};

// The rows for ground accelerations `ag` at increasing times `t`, the
// periods shared among `threads` threads (0: up to 8, by the cores).
std::vector<SpectrumRow> ResponseSpectrum(const std::vector<double>& t, const std::vector<double>& ag,
                                          const std::vector<double>& periods, double zeta,
                                          unsigned threads = 0);

// The spectral analysis of a run: checks the periods, the damping and the
// accelerogram (code 6 naming what is wrong) and writes the table.
void SolveSpectrum(const Model& m, const RunParameters& p, const Log& log, StageTimes& times,
                   ResultsWriter& out);

} // namespace modul
