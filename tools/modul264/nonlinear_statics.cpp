// Nonlinear statics: every static load scheme is a load path of its own
// from the unloaded state. Its loads grow in i3 equal steps of the load
// factor λ up to 1 (dead loads: their directions stay); in each step the
// out-of-balance forces are removed by Newton-Raphson (i13 = 1: the tangent
// of every iteration), modified Newton-Raphson (2: the tangent of the
// step's start) or modified Newton-Raphson 2 (3: the initial elastic
// stiffness throughout, factorised once). A step converges when the norm of
// the out-of-balance forces is below r6 of that of the applied loads and the
// norm of the last correction below r6 of the step's displacement; a step
// that does not within |i6| iterations is cut in half, up to five times.
// Beyond that it stops the run (i6 < 0, code 8: the sets of the steps done
// before are written) or is accepted (i6 > 0) and the log names it. Every
// i4-th step (i4 = 0: the last) is written as a result set named with its
// scheme and λ.

#include "analysis.h"
#include "continuum_plasticity.h"
#include "messages.h"
#include "nonlinear_model.h"
#include "results_writer.h"
#include "rotation.h"
#include "sparse_solver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace modul {

namespace {

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

std::string Num(int v) {
    return std::to_string(v);
}

// λ and residuals in the log and the set names, with a decimal comma.
std::string Short(double v, const char* form = "%.4g") {
    char b[64];
    std::snprintf(b, sizeof b, form, v);
    std::string s(b);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

struct Options {
    int steps = 1, every = 0, limit = 200, scheme = 1;
    bool stop = false, secant = false;
    double tolerance = 1e-5;
};

Options OptionsOf(const RunParameters& p, const Log& log) {
    Options o;
    o.steps = p.Steps() > 0 ? p.Steps() : 1;
    o.every = p.PrintInterval() > 0 && p.PrintInterval() <= o.steps ? p.PrintInterval() : o.steps;
    const long long i6 = p.i[6];
    o.stop = i6 < 0;
    o.limit = i6 == 0 ? 200 : static_cast<int>(i6 < 0 ? -i6 : i6);
    o.scheme = p.NonlinearIterations() >= 1 && p.NonlinearIterations() <= 3 ? p.NonlinearIterations() : 1;
    o.secant = p.StiffnessMatrix() == 2;
    o.tolerance = p.r[6] > 0 ? p.r[6] : 1e-5;
    static const char* pl[3] = {"Newton-Raphson", "zmodyfikowana Newtona-Raphsona (macierz z początku kroku)",
                                "zmodyfikowana Newtona-Raphsona 2 (początkowa macierz sprężysta)"};
    static const char* en[3] = {"Newton-Raphson", "modified Newton-Raphson (the matrix of the step's start)",
                                "modified Newton-Raphson 2 (the initial elastic matrix)"};
    log.Line(
        "Statyka nieliniowa: " + Num(o.steps) + " kroków obciążenia, metoda " + pl[o.scheme - 1] +
            ", macierz " + (o.secant ? "sieczna" : "styczna") + ", norma błędu " + Short(o.tolerance) +
            ", najwyżej " + Num(o.limit) + " iteracji w kroku" + (o.stop ? " (STOP po przekroczeniu)" : ""),
        "Nonlinear statics: " + Num(o.steps) + " load steps, " + en[o.scheme - 1] + ", " +
            (o.secant ? "secant" : "tangent") + " matrix, error norm " + Short(o.tolerance) + ", at most " +
            Num(o.limit) + " iterations a step" + (o.stop ? " (STOP when exceeded)" : ""));
    if (p.i[12] == 1 && o.scheme > 1)
        log.Line("Macierz sprężysta jest budowana raz", "The elastic matrix is built once");
    return o;
}

// One written set: the displacements over the equations and the element
// results, packed.
struct StoredSet {
    const LoadScheme* scheme = nullptr;
    double lambda = 0;
    LoadCase lc;
    std::vector<double> x;
    std::vector<double> values;
    std::vector<size_t> at; // per element, into values
};

void Pack(const PointResults& r, std::vector<double>& v) {
    v.push_back(r.points);
    v.push_back(r.values);
    v.push_back(r.valuesAfter);
    for (int p = 0; p < r.points; ++p) {
        v.insert(v.end(), r.value[p], r.value[p] + r.values);
        v.insert(v.end(), r.disp[p], r.disp[p] + 6);
        v.insert(v.end(), r.after[p], r.after[p] + r.valuesAfter);
    }
}

void Unpack(const double* v, PointResults& r) {
    r = PointResults();
    r.points = static_cast<int>(v[0]);
    r.values = static_cast<int>(v[1]);
    r.valuesAfter = static_cast<int>(v[2]);
    v += 3;
    for (int p = 0; p < r.points; ++p) {
        std::copy(v, v + r.values, r.value[p]);
        v += r.values;
        std::copy(v, v + 6, r.disp[p]);
        v += 6;
        std::copy(v, v + r.valuesAfter, r.after[p]);
        v += r.valuesAfter;
    }
}

class Engine {
  public:
    Engine(const AssembledModel& a, const Options& o, const Log& log, StageTimes& times)
        : a_(a), o_(o), log_(log), times_(times), elements_(BuildNonlinearElements(a, log)) {
        const Model& m = a.model;
        state_.node.resize(static_cast<size_t>(m.nodeCount));
        committed_ = state_;
        eq_.resize(elements_.size());
        for (size_t e = 0; e < elements_.size(); ++e) {
            const FreedomNodes& fn = elements_[e]->Freedoms();
            for (int i = 0; i < fn.count; ++i)
                for (int d = 0; d < fn.dofs; ++d)
                    eq_[e].push_back(a.map.Equation(fn.node[i], d));
        }
        // The stiffness that holds the directions no element stiffens: what
        // the assembled matrix has beyond its elements'.
        SparseMatrix plain = a.k;
        std::fill(plain.valuePtr(), plain.valuePtr() + plain.nonZeros(), 0.0);
        AssembleStiffness(a.ctx, a.map, plain);
        for (Index j = 0; j < a.k.outerSize(); ++j)
            for (Index q = a.k.outerIndexPtr()[j]; q < a.k.outerIndexPtr()[j + 1]; ++q) {
                const double v = a.k.valuePtr()[q] - plain.valuePtr()[q];
                if (v != 0) hold_.push_back({a.k.innerIndexPtr()[q], j, v});
            }
        tangent_ = a.k;
    }

    void Reset() {
        for (NodeState& n : state_.node)
            n = NodeState();
        ++state_.generation;
        committed_ = state_;
        for (auto& e : elements_)
            e->Reset();
    }

    // Advances the committed state from λ0 to λ1 under λ f; false when the
    // step did not converge (and the run stops), `residual` the ratio reached.
    bool Advance(int scheme, int step, double l0, double l1, const Eigen::VectorXd& f, double& residual) {
        double size = l1 - l0, at = l0;
        int cuts = 0, iterations = 0;
        while (at < l1 - 1e-12 * (l1 - l0)) {
            const double h = std::min(size, l1 - at);
            int used = 0;
            if (Increment(at + h, f, residual, used)) {
                iterations += used;
                Commit();
                at += h;
                continue;
            }
            iterations += used;
            if (cuts < 5) {
                Revert();
                ++cuts;
                size /= 2;
                continue;
            }
            if (o_.stop) return false;
            log_.Line("Schemat " + Num(scheme) + ", krok " + Num(step) + " (λ = " + Short(at + h) +
                          "): brak zbieżności, krok przyjęto, residuum " + Short(residual, "%.3g"),
                      "Scheme " + Num(scheme) + ", step " + Num(step) + " (λ = " + Short(at + h) +
                          "): not converged, the step is accepted, residual " + Short(residual, "%.3g"));
            Commit();
            at += h;
        }
        log_.Line("Schemat " + Num(scheme) + ", krok " + Num(step) + ", λ = " + Short(l1) + ": iteracji " +
                      Num(iterations) + (cuts ? ", podziałów kroku " + Num(cuts) : ""),
                  "Scheme " + Num(scheme) + ", step " + Num(step) + ", λ = " + Short(l1) + ": iterations " +
                      Num(iterations) + (cuts ? ", step cuts " + Num(cuts) : ""));
        return true;
    }

    StoredSet Store(const LoadScheme* scheme, const LoadCase& lc, double lambda) const {
        StoredSet s;
        s.scheme = scheme;
        s.lambda = lambda;
        s.lc = lc;
        s.lc.factor = lambda;
        s.x.resize(static_cast<size_t>(a_.map.equations));
        for (size_t q = 0; q < s.x.size(); ++q) {
            const int64_t o = a_.map.owner[q];
            const NodeState& n = committed_.Node(static_cast<int>(o / 6 + 1));
            const int d = static_cast<int>(o % 6);
            s.x[q] = d < 3 ? n.u[d] : n.theta[d - 3];
        }
        PointResults r;
        for (const auto& e : elements_) {
            r = PointResults();
            e->Results(committed_, s.lc, r);
            s.at.push_back(s.values.size());
            Pack(r, s.values);
        }
        return s;
    }

    int Factorisations() const { return factorisations_; }
    const std::vector<std::unique_ptr<NonlinearElement>>& Elements() const { return elements_; }

  private:
    void Commit() {
        for (auto& e : elements_)
            e->Commit();
        committed_ = state_;
    }
    void Revert() {
        for (auto& e : elements_)
            e->Revert();
        state_ = committed_;
        ++state_.generation;
    }

    // The elements' forces and tangents of the current state, on threads:
    // each element works its own state only, except the contact nodes,
    // which share their zone's index and are computed on this thread.
    void ComputeElements(bool tangent) {
        const size_t n = elements_.size();
        fe_.resize(n);
        ke_.resize(n);
        auto work = [&](size_t from, size_t to) {
            for (size_t e = from; e < to; ++e)
                if (!elements_[e]->OtherNodes())
                    elements_[e]->Trial(state_, fe_[e], tangent ? &ke_[e] : nullptr, o_.secant);
        };
        const size_t threads = std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), 8));
        if (threads == 1 || n < 256) {
            work(0, n);
        } else {
            std::vector<std::thread> pool;
            for (size_t t = 0; t < threads; ++t)
                pool.emplace_back(work, n * t / threads, n * (t + 1) / threads);
            for (std::thread& t : pool)
                t.join();
        }
        for (size_t e = 0; e < n; ++e)
            if (elements_[e]->OtherNodes())
                elements_[e]->Trial(state_, fe_[e], tangent ? &ke_[e] : nullptr, o_.secant);
    }

    // Internal forces (and the tangent into tangent_) of the current state.
    void Assemble(Eigen::VectorXd& fint, bool tangent) {
        const auto t0 = std::chrono::steady_clock::now();
        fint.setZero(a_.map.equations);
        if (tangent) std::fill(tangent_.valuePtr(), tangent_.valuePtr() + tangent_.nonZeros(), 0.0);
        ComputeElements(tangent);
        for (size_t e = 0; e < elements_.size(); ++e) {
            const NonlinearElement& el = *elements_[e];
            const Eigen::VectorXd& fe = fe_[e];
            const std::vector<int64_t>& eq = eq_[e];
            for (size_t r = 0; r < eq.size(); ++r)
                if (eq[r] >= 0) fint[eq[r]] += fe[static_cast<Eigen::Index>(r)];
            if (tangent) Scatter(eq, ke_[e]);
            if (const auto* others = el.OtherNodes())
                for (const auto& on : *others) {
                    std::vector<int64_t> q3(3);
                    for (int d = 0; d < 3; ++d) {
                        q3[static_cast<size_t>(d)] = a_.map.Equation(on.node, d);
                        if (q3[static_cast<size_t>(d)] >= 0) fint[q3[static_cast<size_t>(d)]] += on.f[d];
                    }
                    if (tangent) Scatter(q3, on.k);
                }
        }
        // The held directions.
        const Eigen::VectorXd x = Displacements();
        for (const Held& h : hold_) {
            fint[h.i] += h.v * x[h.j];
            if (h.i != h.j) fint[h.j] += h.v * x[h.i];
        }
        if (tangent)
            for (const Held& h : hold_)
                Add(h.i, h.j, h.v);
        times_.assemble += Since(t0);
    }

    Eigen::VectorXd Displacements() const {
        Eigen::VectorXd x(a_.map.equations);
        for (Eigen::Index q = 0; q < x.size(); ++q) {
            const int64_t o = a_.map.owner[static_cast<size_t>(q)];
            const NodeState& n = state_.Node(static_cast<int>(o / 6 + 1));
            const int d = static_cast<int>(o % 6);
            x[q] = d < 3 ? n.u[d] : n.theta[d - 3];
        }
        return x;
    }

    void Add(Index i, Index j, double v) {
        if (i > j) std::swap(i, j);
        const Index* inner = tangent_.innerIndexPtr();
        const Index* b = inner + tangent_.outerIndexPtr()[j];
        const Index* en = inner + tangent_.outerIndexPtr()[j + 1];
        const Index* p = std::lower_bound(b, en, i);
        if (p != en && *p == i) tangent_.valuePtr()[p - inner] += v;
    }

    template <class M> void Scatter(const std::vector<int64_t>& eq, const M& ke) {
        const int n = static_cast<int>(eq.size());
        for (int c = 0; c < n; ++c) {
            const int64_t j = eq[static_cast<size_t>(c)];
            if (j < 0) continue;
            for (int r = 0; r < n; ++r) {
                const int64_t i = eq[static_cast<size_t>(r)];
                if (i < 0 || i > j || ke(r, c) == 0.0) continue;
                Add(i, j, ke(r, c));
            }
        }
    }

    // Adds a correction: translations and the summed rotations add, each
    // node's rotation turns by its increment's spin (equations are numbered
    // node by node).
    void Apply(const Eigen::VectorXd& du) {
        const Eigen::Index n = du.size();
        for (Eigen::Index q = 0; q < n;) {
            const int64_t node = a_.map.owner[static_cast<size_t>(q)] / 6;
            NodeState& s = state_.Node(static_cast<int>(node + 1));
            Eigen::Vector3d w = Eigen::Vector3d::Zero();
            bool turns = false;
            for (; q < n && a_.map.owner[static_cast<size_t>(q)] / 6 == node; ++q) {
                const int d = static_cast<int>(a_.map.owner[static_cast<size_t>(q)] % 6);
                if (d < 3) {
                    s.u[d] += du[q];
                } else {
                    s.theta[d - 3] += du[q];
                    w[d - 3] = du[q];
                    turns = true;
                }
            }
            if (turns) s.rot = RotationOf(w) * s.rot;
        }
        ++state_.generation;
    }

    void Factor(const SparseMatrix& k) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!analysed_) {
            Factorize(a_, k, factor_, times_);
            analysed_ = true;
        } else {
            factor_.Refactorize(k, [&](int64_t eq) { return Describe(a_.map, eq); });
        }
        ++factorisations_;
        times_.factorize += factorisations_ > 1 ? Since(t0) : 0;
    }

    // One increment to λ: true when it converged.
    bool Increment(double lambda, const Eigen::VectorXd& f, double& residual, int& used) {
        const Eigen::VectorXd ext = lambda * f;
        const double reference = std::max(ext.norm(), 1e-300);
        Eigen::VectorXd fint, du, step = Eigen::VectorXd::Zero(a_.map.equations);
        double correction = 0;
        used = 0;
        for (int it = 0;; ++it) {
            const bool fresh = o_.scheme == 1 || (o_.scheme == 2 && it == 0);
            Assemble(fint, fresh);
            const Eigen::VectorXd r = ext - fint;
            residual = r.norm() / reference;
            if (!std::isfinite(residual)) return false;
            if (it > 0 && residual <= o_.tolerance && correction <= o_.tolerance * step.norm()) return true;
            if (it > 0 && r.norm() == 0 && correction == 0) return true;
            if (it == o_.limit) return false;
            try {
                if (fresh)
                    Factor(tangent_);
                else if (o_.scheme == 3 && !initial_) {
                    Factor(a_.k);
                    initial_ = true;
                }
            } catch (const ModuleError& e) {
                // An indefinite tangent past a limit point is a step that
                // does not converge; a singular model at the start is a
                // mechanism.
                if (e.Code() != CodeMechanism || factorisations_ == 0) throw;
                if (o_.scheme != 1) initial_ = false;
                return false;
            }
            const auto t0 = std::chrono::steady_clock::now();
            du.resize(r.size());
            factor_.Solve(r.data(), du.data());
            times_.solve += Since(t0);
            ++used;
            Apply(du);
            step += du;
            correction = du.norm();
        }
    }

    struct Held {
        Index i, j;
        double v;
    };

    const AssembledModel& a_;
    Options o_;
    const Log& log_;
    StageTimes& times_;
    std::vector<std::unique_ptr<NonlinearElement>> elements_;
    std::vector<std::vector<int64_t>> eq_;
    std::vector<Eigen::VectorXd> fe_;
    std::vector<Eigen::MatrixXd> ke_;
    std::vector<Held> hold_;
    ModelState state_, committed_;
    SparseMatrix tangent_;
    StiffnessFactor factor_;
    bool analysed_ = false, initial_ = false;
    int factorisations_ = 0;
};

void WriteSets(const AssembledModel& a, const std::vector<StoredSet>& sets, ResultsWriter& out) {
    ResultsHead head;
    head.title = "STATYKA NIELINIOWA / NONLINEAR STATICS";
    head.sets = static_cast<long long>(sets.size());
    for (size_t k = 0; k < sets.size(); ++k) {
        const LoadScheme* sc = sets[k].scheme;
        const double l = sets[k].lambda;
        head.loads.push_back({static_cast<int>(k) + 1, sc->category,
                              "Schemat " + Num(sc->number) + "  lambda = " + Short(l, "%.2f"),
                              [sc, l](int n, double* v) {
                                  for (size_t d = 0; d < 6; ++d)
                                      v[d] = l * sc->loads[6 * static_cast<size_t>(n - 1) + d];
                              }});
    }
    out.Begin(head, &a.map);
    for (const StoredSet& s : sets) {
        const ElementResultsSource source = [&s](int e, PointResults& r) {
            Unpack(s.values.data() + s.at[static_cast<size_t>(e - 1)], r);
        };
        out.Set(s.x.data(), nullptr, nullptr, s.lc, &source);
    }
}

} // namespace

long long NonlinearSetCount(const Model& m, const RunParameters& p) {
    const int steps = p.Steps() > 0 ? p.Steps() : 1;
    const int every = p.PrintInterval() > 0 && p.PrintInterval() <= steps ? p.PrintInterval() : steps;
    long long schemes = 0;
    for (const LoadScheme& s : m.schemes)
        schemes += s.code != SchemeMasses;
    return schemes * (steps / every);
}

void SolveNonlinearStatics(const AssembledModel& a, const RunParameters& p, const Log& log, StageTimes& times,
                           ResultsWriter& out) {
    const Options o = OptionsOf(p, log);
    Engine engine(a, o, log, times);
    std::vector<StoredSet> sets;
    for (const LoadScheme& sc : a.model.schemes) {
        if (sc.code == SchemeMasses) {
            log.Line("Schemat " + Num(sc.number) + " to masy: w statyce nieliniowej jest pominięty",
                     "Scheme " + Num(sc.number) + " holds masses: nonlinear statics leaves it out");
            continue;
        }
        LoadCase lc;
        lc.scheme = &sc;
        lc.thermal = sc.code == SchemeTemperature;
        lc.penalty = true;
        Eigen::VectorXd f = Eigen::VectorXd::Zero(a.map.equations);
        AddCaseLoads(a, lc, f.data());
        engine.Reset();
        for (int k = 1; k <= o.steps; ++k) {
            const double l0 = static_cast<double>(k - 1) / o.steps, l1 = static_cast<double>(k) / o.steps;
            double residual = 0;
            if (!engine.Advance(sc.number, k, l0, l1, f, residual)) {
                WriteSets(a, sets, out);
                out.Finish();
                log.Line("Zapisano " + Num(static_cast<int>(sets.size())) +
                             " zestawów wyników kroków zbieżnych",
                         "The " + Num(static_cast<int>(sets.size())) +
                             " result sets of the converged steps were written");
                throw ModuleError(CodeEigensolver,
                                  "Statyka nieliniowa: schemat " + Num(sc.number) + ", krok " + Num(k) +
                                      " (λ = " + Short(l1) + ") nie osiągnął zbieżności; residuum " +
                                      Short(residual, "%.3g") + "; zapisano wyniki " +
                                      Num(static_cast<int>(sets.size())) + " kroków",
                                  "Nonlinear statics: scheme " + Num(sc.number) + ", step " + Num(k) +
                                      " (λ = " + Short(l1) + ") did not converge; residual " +
                                      Short(residual, "%.3g") + "; the results of " +
                                      Num(static_cast<int>(sets.size())) + " steps were written");
            }
            if (k % o.every == 0) sets.push_back(engine.Store(&sc, lc, l1));
        }
        LogPlasticStrains(engine.Elements(), sc.number, log);
    }
    log.Line("Rozkładów macierzy: " + Num(engine.Factorisations()),
             "Factorisations: " + Num(engine.Factorisations()));
    WriteSets(a, sets, out);
}

} // namespace modul
