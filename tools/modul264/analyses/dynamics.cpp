/*
 * Prepares what the linear time integrations have in common and passes it to the one the method
 * selects. PrepareDynamics validates the time data, lists the steps to write, and splits the loads
 * into a constant vector and one sparse vector per static scheme. During the integration LoadAt
 * recombines these at any time by scaling each scheme with TimeFunction, so the elements need not
 * be asked for loads again. DynamicsHead uses the same list of steps and the same factors to
 * describe the result sets.
 */
#include "analyses/dynamics.h"

#include "analyses/assembled_model.h"
#include "analyses/case_loads.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace modul {

namespace {

[[noreturn]] void Refuse(const std::string& pl, const std::string& en) {
    throw ModuleError(CodeModelData, pl, en);
}

} // namespace

// A scheme without rows acts constantly with factor 1. Otherwise the factor is zero before the
// first row, linear between rows and held at the last value afterwards. With rows (1, 0) and (3,
// 10), t = 0.5 gives 0, t = 1.5 gives 0 + 10 · 0.5 / 2 = 2.5, and t = 4 gives 10.
double TimeFunction(const LoadScheme& s, double t) {
    const auto& rows = s.timeRows;
    if (rows.empty()) return 1.0;
    if (t < rows.front()[0]) return 0.0;
    if (t >= rows.back()[0]) return rows.back()[1];
    // The row at or before t.
    auto it = std::upper_bound(rows.begin(), rows.end(), t,
                               [](double x, const std::array<double, 2>& r) { return x < r[0]; });
    // The early returns guarantee a row on both sides of t, so neither iterator leaves the table.
    // The division below relies on strictly increasing times, which PrepareDynamics enforces.
    const auto& b = *it;
    const auto& a = *(it - 1);
    return a[1] + (b[1] - a[1]) * (t - a[0]) / (b[0] - a[0]);
}

// Overwrites p, which must hold as many values as there are equations. The vectors schemes and
// schemeLoads run in parallel: entry s of one belongs to entry s of the other.
void DynamicsRun::LoadAt(double t, double* p) const {
    const Eigen::Index n = constant.size();
    std::copy(constant.data(), constant.data() + n, p);
    for (size_t s = 0; s < schemes.size(); ++s) {
        const double f = TimeFunction(*schemes[s], t);
        if (f == 0) continue;
        for (Eigen::SparseVector<double>::InnerIterator it(schemeLoads[s]); it; ++it)
            p[it.index()] += f * it.value();
    }
}

// A case with no scheme set, so it brings in the prescribed displacements of support springs
// without the nodal loads of any scheme.
LoadCase DynamicsCase() {
    LoadCase lc;
    lc.penalty = true;
    return lc;
}

DynamicsRun PrepareDynamics(const AssembledModel& a, const RunParameters& p, const Log& log) {
    const Model& m = a.model;
    DynamicsRun run;
    run.dt = p.TimeStep();
    run.start = p.StartTime();
    run.steps = p.Steps();
    // Written as a negation so that a NaN step is refused too; the start time and the last time
    // below are tested the same way.
    if (!(run.dt > 0))
        Refuse("Krok całkowania (r1 = " + CommaNumber(run.dt) + ") nie jest dodatni",
               "The time step (r1 = " + Number(run.dt) + ") is not positive");
    // A step the program's single precision cannot hold (below its smallest
    // normal number) is no step: M / dt² overflows, or the times no longer
    // move on.
    if (run.dt < FLT_MIN)
        Refuse("Krok całkowania (r1 = " + CommaNumber(run.dt) +
                   ") jest poniżej zakresu liczb pojedynczej precyzji (" + CommaNumber(FLT_MIN) + ")",
               "The time step (r1 = " + Number(run.dt) + ") is below the range of single precision (" +
                   Number(FLT_MIN) + ")");
    if (run.steps <= 0)
        Refuse("Liczba kroków (i3 = " + std::to_string(run.steps) + ") nie jest dodatnia",
               "The number of steps (i3 = " + std::to_string(run.steps) + ") is not positive");
    if (!(run.start >= 0))
        Refuse("Chwila początkowa (r2 = " + CommaNumber(run.start) + ") jest ujemna",
               "The start time (r2 = " + Number(run.start) + ") is negative");
    // Every time of the run is one the program holds (single precision).
    const double last = run.start + static_cast<double>(run.steps) * run.dt;
    if (!(last <= FLT_MAX))
        Refuse("Ostatnia chwila obliczeń r2 + i3 · r1 = " + CommaNumber(run.start) + " + " +
                   std::to_string(run.steps) + " · " + CommaNumber(run.dt) +
                   " s (krok r1 = " + CommaNumber(run.dt) + ") przekracza zakres liczb pojedynczej precyzji",
               "The last time of the run r2 + i3 · r1 = " + Number(run.start) + " + " +
                   std::to_string(run.steps) + " · " + Number(run.dt) +
                   " s (the step r1 = " + Number(run.dt) + ") is beyond the range of single precision");
    const bool modal = p.Method() == 5;
    // For modal superposition both coefficients are left as DynamicsRun initialises them, and r3
    // and r4 are not read here.
    if (!modal) {
        run.massDamping = p.MassDamping();
        run.stiffnessDamping = p.StiffnessDamping();
        if (run.massDamping < 0 || run.stiffnessDamping < 0)
            Refuse("Współczynniki tłumienia (r3 = " + CommaNumber(run.massDamping) +
                       ", r4 = " + CommaNumber(run.stiffnessDamping) + ") nie mogą być ujemne",
                   "The damping coefficients (r3 = " + Number(run.massDamping) +
                       ", r4 = " + Number(run.stiffnessDamping) + ") may not be negative");
    }
    // Written steps: every i4-th, or the last alone.
    const int every = p.PrintInterval();
    // With 10 steps and an interval of 4, steps 4 and 8 are written and step 10 is not; with an
    // interval of 20 the list stays empty and step 10 is written alone. The list must stay
    // ascending, because CentralDifferences compares each step with the next entry only. Its
    // length must also agree with the set count Solve uses for the disk space check.
    if (every > 0)
        for (int k = every; k <= run.steps; k += every)
            run.written.push_back(k);
    if (run.written.empty()) run.written.push_back(run.steps);

    const Eigen::Index neq = a.map.equations;
    run.constant = Eigen::VectorXd::Zero(neq);
    for (const LoadScheme& s : m.schemes) {
        const std::string name = std::to_string(s.number) + (s.name.empty() ? "" : " (" + s.name + ")");
        if (s.code == SchemeKinematic)
            Refuse("Schemat " + name + " to obciążenie kinematyczne: dynamika liniowa go nie oblicza",
                   "Scheme " + name + " is a kinematic load: the linear dynamics does not compute it");
        if (s.code == SchemeTemperature)
            Refuse("Schemat " + name + " to temperatury: dynamika ich nie oblicza",
                   "Scheme " + name + " holds temperatures: the dynamics does not compute them");
        // Whatever is neither refused above nor static, such as a mass scheme, adds no load here.
        if (s.code != SchemeStatic) continue;
        // Equal times are refused as well as falling ones, since TimeFunction divides by the
        // difference between neighbouring rows.
        for (size_t r = 1; r < s.timeRows.size(); ++r)
            if (!(s.timeRows[r][0] > s.timeRows[r - 1][0]))
                Refuse("Schemat " + name + ": czas w wierszu " + std::to_string(r + 1) + " funkcji czasu (" +
                           CommaNumber(s.timeRows[r][0]) + ") nie rośnie",
                       "Scheme " + name + ": the time in row " + std::to_string(r + 1) +
                           " of the time function (" + Number(s.timeRows[r][0]) + ") does not increase");
        // The scheme's loads as statics take them (the prescribed
        // displacements of support springs are added once, below).
        LoadCase lc;
        // The case and the run both keep pointers to the model's own scheme, so the model must
        // outlive the run.
        lc.scheme = &s;
        Eigen::SparseVector<double> f(neq);
        // Contributions to the same equation add up; coeffRef creates an entry at the first one,
        // which keeps the vector sparse.
        CaseLoads(a.ctx, a.map, lc, nullptr, nullptr, [&f](int64_t q, double v) { f.coeffRef(q) += v; });
        run.schemes.push_back(&s);
        run.schemeLoads.push_back(std::move(f));
    }
    // Prescribed displacements of support springs: constant, once.
    AddCaseLoads(a, DynamicsCase(), run.constant.data());

    run.u0 = Eigen::VectorXd::Zero(neq);
    run.v0 = Eigen::VectorXd::Zero(neq);
    run.a0 = Eigen::VectorXd::Zero(neq);
    // The order of this array gives iv.block its meaning: 0 for displacements, 1 for velocities, 2
    // for accelerations.
    Eigen::VectorXd* blocks[3] = {&run.u0, &run.v0, &run.a0};
    for (const InitialValue& iv : m.initial)
        for (int d = 0; d < 6; ++d) {
            const int64_t q = a.map.Equation(iv.node, d);
            // A freedom without an equation has a negative number and its initial value is
            // dropped. Values are assigned, not added, so a later entry for the same freedom
            // replaces an earlier one.
            if (q >= 0) (*blocks[iv.block])[q] = iv.v[static_cast<size_t>(d)];
        }
    // The initial state gets the same treatment along the held directions that CentralDifferences
    // gives each new displacement vector.
    for (Eigen::VectorXd* b : blocks)
        RemoveAlong(a.unstiffened, b->data());
    // Initial accelerations that are all zero count as not given, and CentralDifferences then
    // finds them from the balance of forces at the start time. The maximum needs at least one
    // equation, which Assemble guarantees.
    run.accelerationsGiven = run.a0.cwiseAbs().maxCoeff() > 0;
    log.Line("Dynamika: krok " + CommaNumber(run.dt) + " s od chwili " + CommaNumber(run.start) + " s, " +
                 PolishCount(run.steps, "krok", "kroki", "kroków") + ", zapisanych " +
                 std::to_string(run.written.size()),
             "Dynamics: step " + Number(run.dt) + " s from " + Number(run.start) + " s, " +
                 std::to_string(run.steps) + " steps, " + std::to_string(run.written.size()) + " written");
    return run;
}

ResultsHead DynamicsHead(const AssembledModel&, const DynamicsRun& run, const char* title) {
    ResultsHead head;
    head.title = title;
    head.sets = static_cast<long long>(run.written.size());
    head.motion = true;
    for (size_t k = 0; k < run.written.size(); ++k) {
        const double t = run.Time(run.written[k]);
        // The loads at that time: each static scheme's times its function.
        std::vector<std::pair<const LoadScheme*, double>> acting;
        // Schemes whose factor is zero at this time are left out of the set's description, just as
        // LoadAt skips them in the load.
        for (const LoadScheme* s : run.schemes)
            if (const double f = TimeFunction(*s, t); f != 0) acting.push_back({s, f});
        head.loads.push_back({static_cast<int>(k) + 1, 0, "t = " + SetValueText(t, run.dt, 0, '.') + " s",
                              SchemeLoads(std::move(acting))});
    }
    return head;
}

void SolveDynamics(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                   ResultsWriter& out) {
    const DynamicsRun run = PrepareDynamics(a, p, log);
    switch (p.Method()) {
    case 1:
        CentralDifferences(a, p, run, log, times, out);
        break;
    case 2:
        Newmark(a, p, run, log, times, out);
        break;
    // KindOf lets a linear dynamic run through with method 1, 2 or 5, so this branch stands for 5.
    default:
        ModalSuperposition(a, p, run, log, times, out);
        break;
    }
}

} // namespace modul
