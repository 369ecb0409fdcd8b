// Nonlinear statics: every static load scheme is a load path of its own
// from the unloaded state. Its loads grow in i3 equal steps of the load
// factor λ up to 1 (dead loads: their directions stay); in each step the
// out-of-balance forces are removed by Newton-Raphson (i13 = 1: the tangent
// of every iteration), modified Newton-Raphson (2: the tangent of the
// step's start) or modified Newton-Raphson 2 (3: the initial elastic
// stiffness throughout, factorised once). A step converges when the norm of
// the out-of-balance forces is below r6 of that of the applied loads and the
// norm of the last correction below r6 of the step's (or the whole)
// displacement (see NonlinearEngine::Iterate); a step that does not within
// |i6| iterations is cut in half, up to five times (the step control the
// nonlinear dynamics shares, step_control.h). Beyond that it stops
// the run (i6 < 0, code 8: the sets of the steps done before are written)
// or is accepted (i6 > 0): the log names it, its set is marked and the run
// ends with a warning instead of "Analysis OK". Every i4-th step and the
// last (λ = 1) are written as result sets named with their scheme and λ.

#include "analyses/analysis.h"
#include "analyses/case_loads.h"
#include "analyses/factorize.h"
#include "analyses/nonlinear_engine.h"
#include "analyses/step_control.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "elements/nonlinear_elements.h"
#include "elements/nonlinear_model.h"
#include "elements/plastic_bars.h"
#include "io/results_writer.h"
#include "io/value_range.h"
#include "materials/continuum_plasticity.h"
#include "solvers/linear_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace modul {

namespace {

std::string Num(int v) {
    return std::to_string(v);
}

struct Options {
    int steps = 1, every = 0;
    IterationOptions it;
};

Options OptionsOf(const RunParameters& p, const Log& log) {
    Options o;
    o.steps = p.Steps() > 0 ? p.Steps() : 1;
    o.every = p.PrintInterval() > 0 && p.PrintInterval() <= o.steps ? p.PrintInterval() : o.steps;
    o.it = IterationOptionsOf(p);
    const IterationOptions& i = o.it;
    static const char* pl[3] = {"Newton-Raphson", "zmodyfikowana Newtona-Raphsona (macierz z początku kroku)",
                                "zmodyfikowana Newtona-Raphsona 2 (początkowa macierz sprężysta)"};
    static const char* en[3] = {"Newton-Raphson", "modified Newton-Raphson (the matrix of the step's start)",
                                "modified Newton-Raphson 2 (the initial elastic matrix)"};
    log.Line("Statyka nieliniowa: " +
                 PolishCount(o.steps, "krok obciążenia", "kroki obciążenia", "kroków obciążenia") +
                 ", metoda " + pl[i.scheme - 1] + ", macierz " + (i.secant ? "sieczna" : "styczna") +
                 ", norma błędu " + CommaNumber(i.tolerance, "%.4g") + ", najwyżej " +
                 PolishCount(i.limit, "iteracja", "iteracje", "iteracji") + " w kroku" +
                 (i.stop ? " (STOP po przekroczeniu)" : ""),
             "Nonlinear statics: " + Num(o.steps) + " load steps, " + en[i.scheme - 1] + ", " +
                 (i.secant ? "secant" : "tangent") + " matrix, error norm " +
                 CommaNumber(i.tolerance, "%.4g") + ", at most " + Num(i.limit) + " iterations a step" +
                 (i.stop ? " (STOP when exceeded)" : ""));
    if (p.i[12] == 1 && i.scheme > 1)
        log.Line("Macierz sprężysta jest budowana raz", "The elastic matrix is built once");
    return o;
}

// One written set: the displacements over the equations and the element
// results, packed.
struct StoredSet {
    const LoadScheme* scheme = nullptr;
    double lambda = 0;
    bool unconverged = false; // its state holds a step accepted without converging
    LoadCase lc;
    std::vector<double> x;
    std::vector<double> values;
    std::vector<size_t> at; // per element, into values
};

// The load case of a scheme's loads in the nonlinear statics.
LoadCase CaseOf(const LoadScheme& sc) {
    LoadCase lc;
    lc.scheme = &sc;
    lc.thermal = sc.code == SchemeTemperature;
    lc.penalty = true;
    return lc;
}

// The elastic structure's largest translation under each scheme's whole
// loads, which tells a state that ran away (RunawayMultiple). Only a model
// in small displacements whose nonlinearity is its material's has it: a
// large-displacement, P-Delta, contact, spring-curve or free-moving element
// may take displacements no elastic solution foresees (a column past its
// buckling load, a string, a body on its contact). The elastic matrix is
// factorised once here and let go before the steps begin.
class RunawayReference {
  public:
    explicit RunawayReference(const AssembledModel& a) : a_(a), size_(ModelSize(a.model)) {
        for (int e = 1; e <= a.model.elementCount; ++e)
            for (int kind : {KindGeometric, KindContact, KindPDelta, KindSpring, KindFreeMotion})
                if (NonlinearEntryOfKind(a.model, a.model.Elem(e), kind)) return;
        std::unique_ptr<LinearSolver> factor;
        try {
            StageTimes scratch;
            factor = Factorize(a, a.k, scratch);
        } catch (const ModuleError&) {
            return; // the steps' own tangent names the mechanism
        }
        Eigen::VectorXd f(a.map.equations), u(a.map.equations);
        for (const LoadScheme& sc : a.model.schemes) {
            if (sc.code == SchemeMasses) continue;
            f.setZero();
            AddCaseLoads(a, CaseOf(sc), f.data());
            factor->Solve(f.data(), u.data());
            elastic_[&sc] = LargestTranslation(u);
        }
    }

    // The multiple of the elastic translation under λ times the scheme's
    // loads that the translations x reach, when they ran away; else 0.
    double Multiple(const LoadScheme& sc, double lambda, const Eigen::VectorXd& x) const {
        const auto it = elastic_.find(&sc);
        if (it == elastic_.end()) return 0;
        const double reached = LargestTranslation(x), elastic = lambda * it->second;
        if (!(reached > RunawayShareOfSize * size_ && reached > RunawayMultiple * elastic)) return 0;
        return elastic > 0 ? reached / elastic : INFINITY;
    }

  private:
    double LargestTranslation(const Eigen::VectorXd& x) const {
        double largest = 0;
        for (Eigen::Index q = 0; q < x.size(); ++q)
            if (a_.map.owner[static_cast<size_t>(q)] % 6 < 3) largest = std::max(largest, std::fabs(x[q]));
        return largest;
    }

    const AssembledModel& a_;
    const double size_;
    std::map<const LoadScheme*, double> elastic_;
};

// Advances the committed state from λ0 to λ1 under λ f (added to `base`
// when given); false when the step did not converge and the run stops
// (`report` says why, `reached` the λ of the last state kept, where a cut
// piece may have ended short of λ1). A step accepted without converging
// (i6 > 0) is counted by the controller and sets `accepted`. `runaway`
// (when given) gives the multiple of the elastic displacement a converged
// state at λ ran away to (0: none): such a state did not converge.
bool Advance(NonlinearEngine& engine, StepController& control, const Log& log, int scheme, int step,
             double l0, double l1, const Eigen::VectorXd& f, IterationReport& report, StageTimes& times,
             bool& accepted, double& reached, const Eigen::VectorXd* base = nullptr,
             const std::function<double(double)>& runaway = {}) {
    const auto attempt = [&](double at, double h, double& residual, int& used) {
        const Eigen::VectorXd ext =
            base ? Eigen::VectorXd(*base + (at + h) * f) : Eigen::VectorXd((at + h) * f);
        if (!engine.Iterate(ext, residual, used)) return false;
        const double multiple = runaway ? runaway(at + h) : 0;
        if (multiple > 0) engine.RejectAsRunaway(multiple);
        return multiple == 0;
    };
    // λ with its digits: a piece of a step cut five times ends on a 32nd
    // of the step (0,4453125), which four digits would not tell apart.
    const auto lambda = [](double l) { return CommaNumber(l, "%.7g"); };
    const auto where = [&](double end) -> std::array<std::string, 2> {
        return {"Schemat " + Num(scheme) + ", krok " + Num(step) + " (λ = " + lambda(end) + ")",
                "Scheme " + Num(scheme) + ", step " + Num(step) + " (λ = " + lambda(end) + ")"};
    };
    const StepOutcome s =
        control.Advance(l0, l1, l1 - l0, 1e-12 * (l1 - l0), attempt, where,
                        {"schemat " + Num(scheme) + ", krok " + Num(step) + ", λ = " + lambda(l1),
                         "scheme " + Num(scheme) + ", step " + Num(step) + ", λ = " + lambda(l1)});
    report = s.report;
    accepted = s.accepted;
    reached = s.stopped ? s.reached : l1;
    if (s.stopped) return false;
    log.Line("Schemat " + Num(scheme) + ", krok " + Num(step) + ", λ = " + lambda(l1) + ": iteracji " +
                 Num(s.iterations) + (s.cuts ? ", podziałów kroku " + Num(s.cuts) : ""),
             "Scheme " + Num(scheme) + ", step " + Num(step) + ", λ = " + lambda(l1) + ": iterations " +
                 Num(s.iterations) + (s.cuts ? ", step cuts " + Num(s.cuts) : ""));
    times.stepIterations.push_back(s.iterations);
    return true;
}

// `whole`: the prescribed displacements act whole (applied first).
StoredSet Store(const NonlinearEngine& engine, const LoadScheme* scheme, const LoadCase& lc, double lambda,
                bool whole) {
    StoredSet s;
    s.scheme = scheme;
    s.lambda = lambda;
    s.lc = lc;
    s.lc.factor = whole ? 1.0 : lambda;
    s.x = engine.CommittedDisplacements();
    engine.StoreResults(s.lc, s.values, s.at);
    return s;
}

// Each set is named in the run's language by its scheme and λ, with as
// many decimals as the steps need for no two sets to share a name.
void WriteSets(const AssembledModel& a, const std::vector<StoredSet>& sets, int steps, const Log& log,
               ResultsWriter& out) {
    ResultsHead head;
    head.title = "STATYKA NIELINIOWA / NONLINEAR STATICS";
    head.sets = static_cast<long long>(sets.size());
    const std::string word = log.Language() == 1 ? "Scheme " : "Schemat ";
    for (size_t k = 0; k < sets.size(); ++k) {
        const LoadScheme* sc = sets[k].scheme;
        const double l = sets[k].lambda;
        head.loads.push_back({static_cast<int>(k) + 1, sc->category,
                              word + Num(sc->number) + "  lambda = " + SetValueText(l, 1.0 / steps, 2, ',') +
                                  (sets[k].unconverged ? UnconvergedMark : ""),
                              SchemeLoads(*sc, l)});
    }
    out.Begin(head, &a.map);
    for (const StoredSet& s : sets) {
        const ElementResultsSource source = [&s](int e, PointResults& r) {
            UnpackResults(s.values.data() + s.at[static_cast<size_t>(e - 1)], r);
        };
        out.Set(s.x.data(), nullptr, nullptr, s.lc, &source);
    }
}

bool PathDirections(const AssembledModel& a) {
    for (const UnstiffenedDirection& u : a.unstiffened)
        if (u.path) return true;
    return false;
}

// The steps done, named apart: "17 kroków zbieżnych i 1 krok przyjęty bez
// zbieżności" ("17 converged steps and 1 steps accepted without
// converging"); the second part only when there is one.
std::array<std::string, 2> StepsDone(int converged, int accepted) {
    std::array<std::string, 2> t = {
        PolishCount(converged, "krok zbieżny", "kroki zbieżne", "kroków zbieżnych"),
        Num(converged) + " converged steps"};
    if (accepted > 0) {
        t[0] += " i " + PolishCount(accepted, "krok przyjęty bez zbieżności", "kroki przyjęte bez zbieżności",
                                    "kroków przyjętych bez zbieżności");
        t[1] += " and " + Num(accepted) + " steps accepted without converging";
    }
    return t;
}

// "3 zestawy wyników" as the count takes it.
std::string SetsWritten(int n) {
    return PolishCount(n, "zestaw wyników", "zestawy wyników", "zestawów wyników");
}

} // namespace

long long NonlinearSetCount(const Model& m, const RunParameters& p) {
    const int steps = p.Steps() > 0 ? p.Steps() : 1;
    const int every = p.PrintInterval() > 0 && p.PrintInterval() <= steps ? p.PrintInterval() : steps;
    long long schemes = 0;
    for (const LoadScheme& s : m.schemes)
        schemes += s.code != SchemeMasses;
    // Every i4-th step, and the last (λ = 1) whatever the interval.
    return schemes * (steps / every + (steps % every != 0));
}

void SolveNonlinearStatics(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                           ResultsWriter& out) {
    CheckTolerance(p);
    const Options o = OptionsOf(p, log);
    const RunawayReference runaway(a);
    NonlinearEngine engine(a, o.it, DirectTangentSolvers(a.map), log, times);
    StepController control(engine, o.it, log, times.unconverged);
    std::vector<StoredSet> sets;
    // The steps of all schemes completed so far: those that converged, and
    // those accepted without converging (i6 > 0), which are no equilibrium.
    int converged = 0, acceptedUnconverged = 0;
    int lockingTriangles = 0; // the most of any scheme (see LockingTriangles)
    // The triangles that yielded in the state the engine holds join the
    // count, and the count, when any, is the run's warning: at the run's
    // end, and when the run stops early (a step that does not converge,
    // code 8), since the sets written before hold those yielded triangles.
    const auto warnOfLocking = [&] {
        lockingTriangles = std::max(lockingTriangles, LockingTriangles(a.model, engine.Elements()));
        if (lockingTriangles > 0) times.warnings.push_back(LockingTrianglesWarning(lockingTriangles));
    };
    try {
        for (const LoadScheme& sc : a.model.schemes) {
            if (sc.code == SchemeMasses) {
                log.Line("Schemat " + Num(sc.number) + " to masy: w statyce nieliniowej jest pominięty",
                         "Scheme " + Num(sc.number) + " holds masses: nonlinear statics leaves it out");
                continue;
            }
            const LoadCase lc = CaseOf(sc);
            Eigen::VectorXd f = Eigen::VectorXd::Zero(a.map.equations);
            AddCaseLoads(a, lc, f.data());
            engine.Reset();
            // With directions a prescribed displacement may stiffen (a string
            // or cable in large displacements, slack in the linear matrix), the
            // scheme's prescribed displacements are applied first with those
            // directions held, then released: what the prestress stiffens
            // carries the loads, which grow from there; a load along a
            // direction still free is a mechanism (code 7).
            Eigen::VectorXd base;
            if (PathDirections(a) && !lc.thermal) {
                LoadCase alone = lc;
                alone.scheme = nullptr;
                base = Eigen::VectorXd::Zero(a.map.equations);
                AddCaseLoads(a, alone, base.data());
                f -= base;
                engine.HoldPath(true);
                IterationReport report;
                StageTimes first;
                StepController prescribed(engine, o.it, log, first.unconverged);
                bool accepted = false;
                double reached = 0;
                if (base.any() && !Advance(engine, prescribed, log, sc.number, 0, 0, 1, base, report, first,
                                           accepted, reached)) {
                    const auto why = DescribeFailure(report, o.it.tolerance);
                    throw ModuleError(CodeEigensolver,
                                      "Statyka nieliniowa: schemat " + Num(sc.number) +
                                          ": wymuszone przemieszczenia nie osiągnęły zbieżności: " + why[0],
                                      "Nonlinear statics: scheme " + Num(sc.number) +
                                          ": the prescribed displacements did not converge: " + why[1]);
                }
                engine.HoldPath(false);
                Eigen::VectorXd fint;
                engine.Assemble(fint, true);
                CheckStiffenedAlongPath(a.model, a.map, sc, engine.Tangent(), a.unstiffened);
            }
            for (int k = 1; k <= o.steps; ++k) {
                const double l0 = static_cast<double>(k - 1) / o.steps, l1 = static_cast<double>(k) / o.steps;
                IterationReport report;
                bool accepted = false;
                double reached = l0;
                const auto runawayAt = [&](double lambda) {
                    return runaway.Multiple(sc, lambda, engine.Displacements());
                };
                if (!Advance(engine, control, log, sc.number, k, l0, l1, f, report, times, accepted, reached,
                             base.size() ? &base : nullptr, runawayAt)) {
                    WriteSets(a, sets, o.steps, log, out);
                    out.Finish();
                    const int n = static_cast<int>(sets.size());
                    const auto steps = StepsDone(converged, acceptedUnconverged);
                    log.Line("Zapisano " + SetsWritten(n) + "; wykonano " + steps[0],
                             "The " + Num(n) + " result sets of " + steps[1] + " were written");
                    const auto why = DescribeFailure(report, o.it.tolerance);
                    // The λ the structure reached: a cut piece of the step may
                    // have ended short of the step's end.
                    const std::string lambda = CommaNumber(reached, "%.7g");
                    throw ModuleError(
                        CodeEigensolver,
                        "Statyka nieliniowa: schemat " + Num(sc.number) + ", krok " + Num(k) + " (λ od " +
                            CommaNumber(l0, "%.7g") + " do " + CommaNumber(l1, "%.7g") +
                            ") nie osiągnął zbieżności: " + why[0] + "; osiągnięto λ = " + lambda +
                            "; przed nim wykonano " + steps[0] + " i zapisano " + SetsWritten(n),
                        "Nonlinear statics: scheme " + Num(sc.number) + ", step " + Num(k) + " (λ from " +
                            CommaNumber(l0, "%.7g") + " to " + CommaNumber(l1, "%.7g") +
                            ") did not converge: " + why[1] + "; λ = " + lambda + " was reached; " + Num(n) +
                            " result sets of " + steps[1] + " completed before it were written");
                }
                if (accepted)
                    ++acceptedUnconverged;
                else
                    ++converged;
                if (k % o.every == 0 || k == o.steps) {
                    sets.push_back(Store(engine, &sc, lc, l1, base.size() > 0));
                    sets.back().unconverged = control.TakeMark();
                }
            }
            engine.HoldPath(true);
            LogPlasticStrains(engine.Elements(), sc.number, log);
            LogContinuumPlasticStrains(engine.Elements(), sc.number, log);
            lockingTriangles = std::max(lockingTriangles, LockingTriangles(a.model, engine.Elements()));
        }
    } catch (...) {
        warnOfLocking();
        throw;
    }
    warnOfLocking();
    log.Line("Rozkładów macierzy: " + Num(engine.Factorisations()),
             "Factorisations: " + Num(engine.Factorisations()));
    WriteSets(a, sets, o.steps, log, out);
}

} // namespace modul
