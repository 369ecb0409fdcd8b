// Nonlinear dynamics over the elements of the nonlinear statics, with the
// time grid, loads, initial values, Rayleigh damping and written steps of
// the linear dynamics:
// - Newmark's average acceleration (beta = 1/4, gamma = 1/2) with the
//   equilibrium iterations of the nonlinear statics in every step (i13,
//   |i6|, r6); the tangent adds M / (beta h^2) + gamma C / (beta h). A step
//   that does not converge is taken back and cut in half, up to five times,
//   by the step control the nonlinear statics uses (step_control.h); then
//   the run stops (i6 < 0, code 8 naming the time) or the step is accepted
//   and the log names it.
// - Central differences: explicit, on the diagonal mass, the elements'
//   internal forces of the current state in every step (no matrix is
//   factorised). The stable step comes from the highest frequency of the
//   current tangent: checked before the first step (code 6 names the
//   largest stable step) and every 100 steps after (code 8 names the time
//   when the structure has stiffened beyond it); in every step, each
//   element's secant over the step's increment with its nodes' masses
//   (a contact closing within two steps, code 8 naming the time).
// Both take their mass (and central differences the bars' rotary inertia)
// from the element objects they step.
// The log gives, at every written step, the kinetic energy, the internal
// work split into the elastic energy the elements store in their current
// state and the work their material dissipated (plastic work of the
// material points, the slip of friction bars), the work of the damping, the
// external work (trapezoidal over each step) and the balance: their sum
// less the external work and the initial energies, the error of the
// integration.

#include "analyses/analysis.h"
#include "analyses/dynamics.h"
#include "analyses/mass.h"
#include "analyses/nonlinear_engine.h"
#include "analyses/step_control.h"
#include "base/messages.h"
#include "base/round_off.h"
#include "base/text_format.h"
#include "elements/element_table.h"
#include "elements/nonlinear_model.h"
#include "io/results_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace modul {

namespace {

std::string Num(long v) {
    return std::to_string(v);
}

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// One written step: its motion over the equations and the element results.
struct StoredStep {
    int step = 0;
    bool unconverged = false; // a step accepted without converging since the last set
    std::vector<double> x, v, acc, values;
    std::vector<size_t> at;
    double balance = 0, energy = 0; // the energy balance at the step and the largest energy by then
};

// The energies of the start and the work done since, for the balance.
struct Energy {
    double initialKinetic = 0, initialElastic = 0, damping = 0, external = 0;
};

class Recorder {
  public:
    Recorder(const AssembledModel& a, const DynamicsRun& run, const Log& log) : a_(a), run_(run), log_(log) {}

    bool Due(int step) const { return next_ < run_.written.size() && run_.written[next_] == step; }

    // Keeps the set of a written step and logs its energies.
    void Keep(int step, const NonlinearEngine& engine, const Eigen::VectorXd& v, const Eigen::VectorXd& acc,
              double kinetic, const Energy& e, int iterations, bool unconverged = false) {
        ++next_;
        StoredStep s;
        s.step = step;
        s.unconverged = unconverged;
        s.x = engine.CommittedDisplacements();
        s.v.assign(v.data(), v.data() + v.size());
        s.acc.assign(acc.data(), acc.data() + acc.size());
        engine.StoreResults(DynamicsCase(), s.values, s.at);
        double elastic = 0, dissipated = 0;
        engine.Energies(elastic, dissipated);
        const double internal = elastic + dissipated;
        const double balance =
            kinetic - e.initialKinetic + internal - e.initialElastic + e.damping - e.external;
        const double t = run_.Time(step);
        const double energy = std::max(e.initialKinetic + e.initialElastic + std::fabs(e.external),
                                       kinetic + internal + std::fabs(e.damping));
        s.balance = balance;
        s.energy = energy;
        steps_.push_back(std::move(s));
        // Energies and works are in the model's force unit times its length
        // unit (kN·m for a model in kN and m): the module does not know the
        // units, so it names them thus instead of calling them joules.
        log_.Line("t = " + CommaNumber(t) + " s: energia kinetyczna " + CommaNumber(kinetic) +
                      ", praca wewnętrzna " + CommaNumber(internal) + " (sprężysta " + CommaNumber(elastic) +
                      ", rozproszona " + CommaNumber(dissipated) + "), praca tłumienia " +
                      CommaNumber(e.damping) + ", praca zewnętrzna " + CommaNumber(e.external) + ", bilans " +
                      CommaNumber(balance) + " [siła × długość modelu]" +
                      (iterations >= 0 ? ", iteracji " + Num(iterations) : ""),
                  "t = " + Number(t) + " s: kinetic energy " + Number(kinetic) + ", internal work " +
                      Number(internal) + " (elastic " + Number(elastic) + ", dissipated " +
                      Number(dissipated) + "), damping work " + Number(e.damping) + ", external work " +
                      Number(e.external) + ", balance " + Number(balance) + " [model force × length]" +
                      (iterations >= 0 ? ", iterations " + Num(iterations) : ""));
    }

    // Writes the sets kept up to step `upTo` (all of them by default).
    void Write(ResultsWriter& out, const char* title, int upTo = INT32_MAX) {
        while (!steps_.empty() && steps_.back().step > upTo)
            steps_.pop_back();
        DynamicsRun written = run_;
        written.written.clear();
        for (const StoredStep& s : steps_)
            written.written.push_back(s.step);
        ResultsHead head = DynamicsHead(a_, written, title);
        for (size_t k = 0; k < steps_.size() && k < head.loads.size(); ++k)
            if (steps_[k].unconverged) head.loads[k].name += UnconvergedMark;
        out.Begin(head, &a_.map);
        const LoadCase lc = DynamicsCase();
        for (const StoredStep& s : steps_) {
            const ElementResultsSource source = [&s](int e, PointResults& r) {
                UnpackResults(s.values.data() + s.at[static_cast<size_t>(e - 1)], r);
            };
            out.Set(s.x.data(), s.v.data(), s.acc.data(), lc, &source);
        }
    }

    size_t Kept() const { return steps_.size(); }

    // A balance off by more than `EnergyShare` of the largest energy the
    // run held (the initial energy with the external work, or the kinetic,
    // internal and damping energy of a written step) means the time step
    // spoiled the motion (an impact integrated too coarsely rebounds at
    // half or at more than its speed): the run's status line warns of it,
    // naming the step r1, the time and both energies. Only the sets kept
    // count: after Write, those written (a run that stops keeps the sets
    // before it, and their warning).
    void WarnOfBalance(StageTimes& times) const {
        constexpr double EnergyShare = 0.05;
        double largestEnergy = 0, worstBalance = 0, worstTime = 0;
        for (const StoredStep& s : steps_) {
            largestEnergy = std::max(largestEnergy, s.energy);
            if (std::fabs(s.balance) > std::fabs(worstBalance) || !std::isfinite(s.balance)) {
                worstBalance = s.balance;
                worstTime = run_.Time(s.step);
            }
        }
        if (!(std::fabs(worstBalance) > EnergyShare * largestEnergy)) return;
        // The same figures in each language's number form.
        const auto figures = [&](std::string (*number)(double, const char*)) {
            return std::array<std::string, 6>{
                largestEnergy > 0 ? number(100 * std::fabs(worstBalance) / largestEnergy, "%.3g") : "?",
                number(worstTime, "%.6g"),
                number(run_.dt, "%.6g"),
                number(worstBalance, "%.6g"),
                number(largestEnergy, "%.6g"),
                number(100 * EnergyShare, "%.3g")};
        };
        const auto pl = figures(CommaNumber), en = figures(Number);
        times.warnings.push_back(
            {"Uwaga: bilans energii odbiega o " + pl[0] + " % największej energii ruchu (ponad " + pl[5] +
                 " %; t = " + pl[1] + " s: bilans " + pl[3] + " przy energii " + pl[4] +
                 " [siła × długość modelu]): krok całkowania r1 = " + pl[2] +
                 " s jest za duży dla tego ruchu i wyniki są obarczone tym błędem",
             "Warning: the energy balance is off by " + en[0] + " % of the motion's largest energy (above " +
                 en[5] + " %; t = " + en[1] + " s: balance " + en[3] + " of the energy " + en[4] +
                 " [model force × length]): the time step r1 = " + en[2] +
                 " s is too coarse for this motion and the results carry that error"});
    }

  private:
    const AssembledModel& a_;
    const DynamicsRun& run_;
    const Log& log_;
    size_t next_ = 0;
    std::vector<StoredStep> steps_;
};

// Writes the steps kept so far (up to step `upTo`) and stops the run with
// code 8, the message counting the sets written; the sets written keep
// their warning of the energy balance.
[[noreturn]] void Stop(Recorder& rec, ResultsWriter& out, const char* title, int upTo, const Log& log,
                       StageTimes& times, const std::string& pl, const std::string& en) {
    rec.Write(out, title, upTo);
    out.Finish();
    rec.WarnOfBalance(times);
    const std::string n = Num(static_cast<long>(rec.Kept()));
    const std::string sets = PolishCount(static_cast<long long>(rec.Kept()), "zestaw wyników",
                                         "zestawy wyników", "zestawów wyników");
    log.Line("Zapisano " + sets, "The " + n + " result sets were written");
    throw ModuleError(CodeEigensolver, pl + "; zapisano " + sets + " z kroków wykonanych przed nim",
                      en + "; " + n + " result sets of the steps completed before it were written");
}

double Kinetic(const SparseMatrix& mass, const Eigen::VectorXd& v) {
    Eigen::VectorXd mv(v.size());
    SymmetricProduct(mass, v.data(), mv.data());
    return 0.5 * v.dot(mv);
}

void LogIterations(const IterationOptions& o, const Log& log) {
    static const char* pl[3] = {"Newton-Raphson", "zmodyfikowana Newtona-Raphsona (macierz z początku kroku)",
                                "zmodyfikowana Newtona-Raphsona 2 (macierz początkowa)"};
    static const char* en[3] = {"Newton-Raphson", "modified Newton-Raphson (the matrix of the step's start)",
                                "modified Newton-Raphson 2 (the initial matrix)"};
    log.Line("Dynamika nieliniowa, metoda Newmarka (średnie przyspieszenie); iteracje: " +
                 std::string(pl[o.scheme - 1]) + ", norma błędu " + CommaNumber(o.tolerance) + ", najwyżej " +
                 PolishCount(o.limit, "iteracja", "iteracje", "iteracji") + " w kroku" +
                 (o.stop ? " (STOP po przekroczeniu)" : ""),
             "Nonlinear dynamics, Newmark's method (average acceleration); iterations: " +
                 std::string(en[o.scheme - 1]) + ", error norm " + Number(o.tolerance) + ", at most " +
                 Num(o.limit) + " iterations a step" + (o.stop ? " (STOP when exceeded)" : ""));
}

// ------------------------------------------------------------- Newmark

constexpr double Beta = 0.25, Gamma = 0.5;

struct Motion {
    Eigen::VectorXd u, v, a;
};

// The state of a Newmark run between its steps: the motion, the energies
// so far, and the inertia and damping of the step being tried, which the
// engine's iterations add to the elements' forces.
class NewmarkSteps {
  public:
    NewmarkSteps(const AssembledModel& a, const DynamicsRun& run, const IterationOptions& o, bool lumped,
                 const Log& log, StageTimes& times)
        : a_(a), run_(run), lumped_(lumped), r3_(run.massDamping), r4_(run.stiffnessDamping),
          n_(a.map.equations), engine_(a, o, DirectTangentSolvers(a.map), log, times),
          mass_(AssembleMassMatrix(a, lumped, &engine_.Elements())), work_(n_), load_(n_), dv_(n_), mw_(n_),
          cw_(n_) {}
    NewmarkSteps(const NewmarkSteps&) = delete;
    NewmarkSteps& operator=(const NewmarkSteps&) = delete;

    // The start: the initial displacements strain the elements; the
    // initial accelerations are those of equilibrium unless given.
    void Start() {
        engine_.TrackEnergy();
        engine_.Apply(run_.u0);
        Eigen::VectorXd fint;
        engine_.Assemble(fint, false);
        engine_.Commit();
        now_ = Motion{run_.u0, run_.v0, run_.a0};
        run_.LoadAt(run_.start, load_.data());
        if (!run_.accelerationsGiven) {
            Damp(now_.v, dv_);
            now_.a = InitialAccelerations(mass_, a_.map, load_ - fint - dv_, lumped_);
        }
        energy_.initialKinetic = Kinetic(mass_, now_.v);
        double dissipated = 0;
        engine_.Energies(energy_.initialElastic, dissipated);
        Damp(now_.v, dv_);
        extra_.forces = [this](const Eigen::VectorXd& x, Eigen::VectorXd& f) { InertiaAndDamping(x, f); };
        engine_.SetExtra(&extra_);
        inertial_ = InertialEquations();
    }

    // A piece of a step: the inertia and damping of its length, the loads
    // at its end and the equilibrium iterations. They start from the
    // committed state, where the elements' forces and tangent are exact:
    // the first correction then moves every equation, with mass or
    // without, by the effective tangent. A guess that moved the equations
    // with mass alone (a storey's sway by its velocity, the columns' end
    // rotations and inner nodes, which carry none, left where they were)
    // bent the columns' yielded ends far past their state: their sections
    // were solved at strains they never reach, the element's iteration
    // divided its increment into hundreds of pieces, and a fibre frame's
    // pulse took four times the elastic frame's iterations a step and a
    // hundred times its time.
    bool Attempt(double at, double length, double& residual, int& used) {
        SetStep(length, at + length);
        {
            const Eigen::VectorXd motion = now_.v / h_ + now_.a;
            SymmetricProduct(mass_, motion.data(), mw_.data());
            extra_.reference = mw_.norm();
        }
        run_.LoadAt(at + h_, load_.data());
        return engine_.Iterate(load_, residual, used);
    }

    // The new motion, and the work done over the piece.
    void Keep(double at) {
        Motion next;
        next.u = engine_.Displacements();
        const Eigen::VectorXd du = next.u - now_.u;
        next.a = c0_ * du - (1 / (Beta * h_)) * now_.v - (0.5 / Beta - 1) * now_.a;
        next.v = now_.v + h_ * ((1 - Gamma) * now_.a + Gamma * next.a);
        // Without mass the acceleration enters no force, and Newmark's
        // would carry the error of its start (an equation without mass has
        // none at the start) and gain the velocity's every step: the
        // written acceleration is the velocity's change over the step.
        for (Eigen::Index j = 0; j < n_; ++j)
            if (inertial_[j] == 0) next.a[j] = (next.v[j] - now_.v[j]) / h_;
        Eigen::VectorXd dvNext(n_), loadBefore(n_);
        Damp(next.v, dvNext);
        run_.LoadAt(at, loadBefore.data());
        energy_.damping += 0.5 * du.dot(dv_ + dvNext);
        energy_.external += 0.5 * du.dot(loadBefore + load_);
        dv_ = dvNext;
        engine_.Commit();
        now_ = std::move(next);
    }

    // The step kept for the results.
    void Record(Recorder& rec, int step, int iterations, bool mark) {
        rec.Keep(step, engine_, now_.v, now_.a, Kinetic(mass_, now_.v), energy_, iterations, mark);
    }

    NonlinearEngine& Engine() { return engine_; }

  private:
    // C x = r3 M x + r4 K0 x.
    void Damp(const Eigen::VectorXd& x, Eigen::VectorXd& f) {
        f.setZero(n_);
        if (r3_ != 0) {
            SymmetricProduct(mass_, x.data(), work_.data());
            f += r3_ * work_;
        }
        if (r4_ != 0) {
            SymmetricProduct(a_.k, x.data(), work_.data());
            f += r4_ * work_;
        }
    }

    // The inertia and damping at displacements x of a step of length h
    // from `now`.
    void InertiaAndDamping(const Eigen::VectorXd& x, Eigen::VectorXd& f) {
        const Eigen::VectorXd acc =
            c0_ * (x - now_.u) - (1 / (Beta * h_)) * now_.v - (0.5 / Beta - 1) * now_.a;
        const Eigen::VectorXd vel =
            c1_ * (x - now_.u) - (Gamma / Beta - 1) * now_.v - h_ * (0.5 * Gamma / Beta - 1) * now_.a;
        SymmetricProduct(mass_, acc.data(), mw_.data());
        Damp(vel, cw_);
        f = mw_ + cw_;
    }

    // A step of another length: its effective matrix, factorised again. A
    // piece is the difference of two times (the step's end less where it
    // is): off the step by their round-off, it is the same step, and the
    // matrix stays (modified Newton-Raphson 2 factorises once a run).
    void SetStep(double length, double end) {
        if (h_ > 0 && SameUpToRoundOff(length, h_, end)) return;
        h_ = length;
        c0_ = 1 / (Beta * h_ * h_);
        c1_ = Gamma / (Beta * h_);
        extra_.matrix = a_.k;
        double* e = extra_.matrix.valuePtr();
        const double* k = a_.k.valuePtr();
        const double* m = mass_.valuePtr();
        for (Index q = 0; q < extra_.matrix.nonZeros(); ++q)
            e[q] = (c0_ + c1_ * r3_) * m[q] + c1_ * r4_ * k[q];
        engine_.FactorAgain();
    }

    // The equations that carry mass. An equation without mass (a rotation
    // of a node with translational masses only) follows its neighbours
    // through the stiffness alone, so its Newmark velocity and
    // acceleration are not those of its motion: its written acceleration is
    // its velocity's change (Keep).
    Eigen::VectorXd InertialEquations() const {
        Eigen::VectorXd inertial = Eigen::VectorXd::Zero(n_);
        for (Eigen::Index j = 0; j < n_; ++j)
            for (Index q = mass_.outerIndexPtr()[j]; q < mass_.outerIndexPtr()[j + 1]; ++q)
                if (mass_.innerIndexPtr()[q] == j && mass_.valuePtr()[q] > 0) inertial[j] = 1;
        return inertial;
    }

    const AssembledModel& a_;
    const DynamicsRun& run_;
    const bool lumped_;
    const double r3_, r4_;
    const Eigen::Index n_;
    NonlinearEngine engine_;
    const SparseMatrix mass_; // of the engine's element objects
    Eigen::VectorXd work_, load_, dv_, mw_, cw_, inertial_;
    Motion now_;
    Energy energy_;
    ExtraTerms extra_;
    double h_ = 0, c0_ = 0, c1_ = 0;
};

void NonlinearNewmark(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run, const Log& log,
                      StageTimes& times, ResultsWriter& out) {
    const char* title = "DYNAMIKA NIELINIOWA - NEWMARK / NONLINEAR DYNAMICS - NEWMARK";
    CheckTolerance(p);
    const IterationOptions o = IterationOptionsOf(p);
    LogIterations(o, log);
    NewmarkSteps newmark(a, run, o, !p.ConsistentMass(), log, times);
    const auto t0 = std::chrono::steady_clock::now();
    newmark.Start();

    Recorder rec(a, run, log);
    StepController control(newmark.Engine(), o, log, times.unconverged);
    long totalIterations = 0, cutSteps = 0;
    // The steps done: converged, and accepted without converging (i6 > 0).
    int converged = 0, acceptedUnconverged = 0;
    const auto attempt = [&](double at, double length, double& residual, int& used) {
        return newmark.Attempt(at, length, residual, used);
    };
    const auto keep = [&](double at, double) { newmark.Keep(at); };
    for (int step = 1; step <= run.steps; ++step) {
        const double t1 = run.Time(step);
        const auto where = [&](double end) -> std::array<std::string, 2> {
            return {"Krok " + Num(step) + " (t = " + CommaNumber(end, "%.9g") + " s)",
                    "Step " + Num(step) + " (t = " + Number(end, "%.9g") + " s)"};
        };
        const StepOutcome s =
            control.Advance(run.Time(step - 1), t1, run.dt, 1e-9 * run.dt, attempt, where,
                            {"krok " + Num(step) + ", t = " + CommaNumber(t1, "%.9g") + " s",
                             "step " + Num(step) + ", t = " + Number(t1, "%.9g") + " s"},
                            keep);
        if (s.stopped) {
            const auto why = DescribeFailure(s.report, o.tolerance);
            // The time the motion reached: a cut piece of the step may have
            // ended short of the step's end.
            // Polish texts take the decimal comma, English ones the point.
            const std::string reached = Number(s.reached, "%.9g"), upTo = Number(s.end, "%.9g");
            const std::string reachedPl = CommaNumber(s.reached, "%.9g"), upToPl = CommaNumber(s.end, "%.9g");
            const std::string pl =
                "kroków zbieżnych " + Num(converged) +
                (acceptedUnconverged ? ", przyjętych bez zbieżności " + Num(acceptedUnconverged)
                                     : std::string());
            const std::string en =
                "converged steps " + Num(converged) +
                (acceptedUnconverged ? ", steps accepted without converging " + Num(acceptedUnconverged)
                                     : std::string());
            Stop(rec, out, title, step - 1, log, times,
                 "Dynamika nieliniowa: krok " + Num(step) + " nie osiągnął zbieżności do t = " + upToPl +
                     " s: " + why[0] + "; osiągnięto t = " + reachedPl + " s (" + pl + ")",
                 "Nonlinear dynamics: step " + Num(step) + " did not converge up to t = " + upTo +
                     " s: " + why[1] + "; t = " + reached + " s was reached (" + en + ")");
        }
        if (s.accepted)
            ++acceptedUnconverged;
        else
            ++converged;
        totalIterations += s.iterations;
        times.stepIterations.push_back(s.iterations);
        cutSteps += s.cuts > 0;
        if (rec.Due(step)) newmark.Record(rec, step, s.iterations, control.TakeMark());
    }
    times.steps = run.steps;
    times.solve = Since(t0);
    log.Line("Kroków " + Num(run.steps) + ", iteracji " + Num(totalIterations) + " (" +
                 CommaNumber(static_cast<double>(totalIterations) / run.steps, "%.6g") +
                 " na krok), kroków dzielonych " + Num(cutSteps) + ", rozkładów macierzy " +
                 Num(newmark.Engine().Factorisations()),
             "Steps " + Num(run.steps) + ", iterations " + Num(totalIterations) + " (" +
                 Number(static_cast<double>(totalIterations) / run.steps) + " a step), steps cut " +
                 Num(cutSteps) + ", factorisations " + Num(newmark.Engine().Factorisations()));
    rec.Write(out, title);
    rec.WarnOfBalance(times);
}

// -------------------------------------------------- central differences

// The largest stable step of the current tangent.
double StableStep(const SparseMatrix& k, const Eigen::VectorXd& mass, double r4, double& omega) {
    omega = std::sqrt(std::max(0.0, HighestEigenvalue(k, mass)));
    const double zeta = r4 * omega / 2;
    return omega > 0 ? 2 / omega * (std::sqrt(1 + zeta * zeta) - zeta) : INFINITY;
}

void NonlinearCentralDifferences(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run,
                                 const Log& log, StageTimes& times, ResultsWriter& out) {
    const char* title = "DYNAMIKA NIELINIOWA - ROZNICE CENTRALNE / NONLINEAR DYNAMICS - CENTRAL DIFFERENCES";
    constexpr int CheckEvery = 100;
    const Eigen::Index n = a.map.equations;
    const double dt = run.dt, r3 = run.massDamping, r4 = run.stiffnessDamping;
    NonlinearEngine engine(a, IterationOptionsOf(p), DirectTangentSolvers(a.map), log, times);
    const Eigen::VectorXd mass = DiagonalMass(a, p, dt, log, &engine.Elements());
    const auto t0 = std::chrono::steady_clock::now();

    // The start: the stable step of the initial tangent.
    engine.TrackEnergy();
    engine.KeepForces();
    engine.Apply(run.u0);
    Eigen::VectorXd fint, load(n), kv(n);
    engine.Assemble(fint, true);
    double omega = 0;
    const double stable = StableStep(engine.Tangent(), mass, r4, omega);
    log.Line("Dynamika nieliniowa, metoda różnic centralnych: najwyższa częstość " + CommaNumber(omega) +
                 " rad/s, największy stateczny krok " + CommaNumber(stable) + " s (sprawdzany co " +
                 PolishCount(CheckEvery, "krok", "kroki", "kroków") + ")",
             "Nonlinear dynamics, central differences: highest frequency " + Number(omega) +
                 " rad/s, the largest stable step " + Number(stable) + " s (checked every " +
                 Num(CheckEvery) + " steps)");
    RefuseUnstableStep(dt, stable);

    Eigen::VectorXd u = run.u0, acc;
    run.LoadAt(run.start, load.data());
    if (run.accelerationsGiven) {
        acc = run.a0;
    } else {
        Eigen::VectorXd r = load - fint - r3 * mass.cwiseProduct(run.v0);
        if (r4 != 0) {
            SymmetricProduct(a.k, run.v0.data(), kv.data());
            r -= r4 * kv;
        }
        acc = r.cwiseQuotient(mass);
    }
    Eigen::VectorXd previous = u - dt * run.v0 + 0.5 * dt * dt * acc;
    Eigen::VectorXd next(n), velocity(n), acceleration(n);
    const Eigen::ArrayXd lead = mass.array() * (1 + r3 * dt / 2);
    const double trail = 1 - r3 * dt / 2;
    Energy energy;
    energy.initialKinetic = 0.5 * run.v0.dot(mass.cwiseProduct(run.v0));
    Recorder rec(a, run, log);
    int checked = 0; // the last step whose state was found stable
    for (int step = 0; step <= run.steps; ++step) {
        const double t = run.Time(step);
        if (step > 0) {
            const bool check = step % CheckEvery == 0;
            engine.Assemble(fint, check);
            if (check) {
                const double now = StableStep(engine.Tangent(), mass, r4, omega);
                if (dt > now)
                    Stop(rec, out, title, checked, log, times,
                         "Dynamika nieliniowa: w chwili t = " + CommaNumber(t, "%.9g") +
                             " s krok całkowania " + CommaNumber(dt) +
                             " s przekracza największy stateczny krok metody różnic centralnych " +
                             CommaNumber(now) + " s: najwyższa częstość macierzy stycznej " +
                             CommaNumber(omega) + " rad/s",
                         "Nonlinear dynamics: at t = " + Number(t, "%.9g") + " s the time step " +
                             Number(dt) + " s exceeds the largest stable step of central differences " +
                             Number(now) + " s: the highest frequency of the tangent matrix " +
                             Number(omega) + " rad/s");
                checked = step;
            }
            // Every step: the secant of each element over the step's
            // increment, with the masses of its nodes. A contact that
            // closes, or a spring that stiffens, within fewer steps than the
            // check above shows here in the step it happens: the steps
            // before it are kept.
            int element = 0;
            const double w2 = engine.IncrementFrequency(mass, element);
            if (w2 > 0) {
                const double w = std::sqrt(w2), zeta = r4 * w / 2;
                const double limit = 2 / w * (std::sqrt(1 + zeta * zeta) - zeta);
                if (dt > limit)
                    Stop(rec, out, title, step - 1, log, times,
                         "Dynamika nieliniowa: w chwili t = " + CommaNumber(t, "%.9g") +
                             " s krok całkowania " + CommaNumber(dt) +
                             " s przekracza największy stateczny krok metody różnic centralnych " +
                             CommaNumber(limit) + " s: sztywność elementu " + Num(element) +
                             " na przyroście kroku (sieczna) daje częstość " + CommaNumber(w) + " rad/s",
                         "Nonlinear dynamics: at t = " + Number(t, "%.9g") + " s the time step " +
                             Number(dt) + " s exceeds the largest stable step of central differences " +
                             Number(limit) + " s: the stiffness of element " + Num(element) +
                             " over the step's increment (its secant) gives the frequency " + Number(w) +
                             " rad/s");
            }
        }
        engine.Commit();
        if (step == 0) {
            double dissipated = 0;
            engine.Energies(energy.initialElastic, dissipated);
        }
        run.LoadAt(t, load.data());
        // The stiffness part of the damping with the velocity of the half
        // step before.
        if (r4 != 0) {
            const Eigen::VectorXd back = (u - previous) / dt;
            SymmetricProduct(a.k, back.data(), kv.data());
        } else {
            kv.setZero();
        }
        next = ((load - fint - r4 * kv) * (dt * dt) + mass.cwiseProduct(2 * u - trail * previous)).array() /
               lead;
        RemoveAlong(a.unstiffened, next.data());
        if (!next.allFinite())
            Stop(rec, out, title, checked, log, times,
                 "Dynamika nieliniowa: w chwili t = " + CommaNumber(t, "%.9g") +
                     " s przemieszczenia metody różnic centralnych przestały być skończone (krok " +
                     CommaNumber(dt) + " s jest niestateczny)",
                 "Nonlinear dynamics: at t = " + Number(t, "%.9g") +
                     " s the displacements of central differences are no longer finite (the step " +
                     Number(dt) + " s is unstable)");
        velocity = (next - previous) / (2 * dt);
        const Eigen::VectorXd span = 0.5 * (next - previous);
        energy.external += span.dot(load);
        energy.damping += span.dot(r3 * mass.cwiseProduct(velocity) + r4 * kv);
        if (step > 0 && rec.Due(step)) {
            acceleration = (next - 2 * u + previous) / (dt * dt);
            rec.Keep(step, engine, velocity, acceleration, 0.5 * velocity.dot(mass.cwiseProduct(velocity)),
                     energy, -1);
        }
        engine.Apply(next - u);
        previous.swap(u);
        u.swap(next);
    }
    times.steps = run.steps;
    times.solve = Since(t0);
    rec.Write(out, title);
    rec.WarnOfBalance(times);
}

} // namespace

std::vector<char> FreeMotionNodes(const Model& m) {
    std::vector<char> free(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord& el = m.Elem(e);
        if (!NonlinearEntryOfKind(m, el, KindFreeMotion)) continue;
        const int32_t* nodes = m.Nodes(el);
        for (uint32_t i = 0; i < el.nodeCount; ++i) {
            // A bar's third node orients it and does not move with it.
            if (OrientedBar(el.type) && i == 2) continue;
            if (nodes[i] >= 1 && nodes[i] <= m.nodeCount) free[static_cast<size_t>(nodes[i])] = 1;
        }
    }
    return free;
}

void SolveNonlinearDynamics(const AssembledModel& a, const RunParameters& p, const Log& log,
                            StageTimes& times, ResultsWriter& out) {
    long freeNodes = 0;
    for (char c : FreeMotionNodes(a.model))
        freeNodes += c;
    if (freeNodes > 0)
        log.Line("Węzły elementów z ruchem swobodnym (" + Num(freeNodes) +
                     ") poruszają się bez blokowania kierunków bez sztywności",
                 "The nodes of the elements that move freely (" + Num(freeNodes) +
                     ") move without their unstiffened directions held");
    const DynamicsRun run = PrepareDynamics(a, p, log);
    if (p.Method() == 1)
        NonlinearCentralDifferences(a, p, run, log, times, out);
    else
        NonlinearNewmark(a, p, run, log, times, out);
}

} // namespace modul
