#include "analyses/nonlinear_engine.h"

#include "analyses/assembled_model.h"
#include "analyses/factorize.h"
#include "analyses/stage_times.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "elements/nonlinear_model.h"
#include "elements/rotation.h"
#include "solvers/assembly_target.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace modul {

namespace {

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

IterationOptions IterationOptionsOf(const RunParameters& p) {
    IterationOptions o;
    const long long i6 = p.i[6];
    o.stop = i6 < 0;
    o.limit = i6 == 0 ? 200 : static_cast<int>(i6 < 0 ? -i6 : i6);
    o.scheme = p.NonlinearIterations() >= 1 && p.NonlinearIterations() <= 3 ? p.NonlinearIterations() : 1;
    o.secant = p.StiffnessMatrix() == 2;
    o.tolerance = p.r[6] > 0 ? p.r[6] : 1e-5;
    if (p.i[12] == 1 && o.scheme == 2) o.scheme = 3;
    return o;
}

namespace {} // namespace

void CheckTolerance(const RunParameters& p) {
    if (p.r[6] > 0 && p.r[6] < SmallestTolerance)
        throw ModuleError(CodeModelData,
                          "Norma błędu r6 = " + CommaNumber(p.r[6], "%.3g") +
                              " jest poniżej tego, co osiąga podwójna precyzja (najmniej " +
                              CommaNumber(SmallestTolerance, "%.3g") + "): podaj większą",
                          "The error norm r6 = " + Number(p.r[6], "%.3g") +
                              " is below what double precision reaches (at least " +
                              Number(SmallestTolerance, "%.3g") + "): give a larger one");
}

std::array<std::string, 2> DescribeFailure(const IterationReport& r, double tolerance) {
    const std::string res = Number(r.residual, "%.3g"), cor = Number(r.correction, "%.3g"),
                      tol = Number(tolerance, "%.3g");
    const std::string resPl = CommaNumber(r.residual, "%.3g"), corPl = CommaNumber(r.correction, "%.3g"),
                      tolPl = CommaNumber(tolerance, "%.3g");
    switch (r.end) {
    case IterationReport::Force:
        return {"residuum sił " + resPl + " powyżej r6 = " + tolPl,
                "residual of the forces " + res + " above r6 = " + tol};
    case IterationReport::Correction:
        return {"ostatnia poprawka " + corPl + " przemieszczeń powyżej r6 = " + tolPl + " (residuum sił " +
                    resPl + ")",
                "last correction " + cor + " of the displacements above r6 = " + tol +
                    " (residual of the forces " + res + ")"};
    case IterationReport::Indefinite:
        return {"macierz styczna nie jest dodatnio określona (residuum sił " + resPl + ")",
                "the tangent matrix is not positive definite (residual of the forces " + res + ")"};
    case IterationReport::NotFinite:
        return {r.element > 0 ? "siły elementu " + std::to_string(r.element) + " przestały być liczbami"
                              : "siły przestały być liczbami",
                r.element > 0
                    ? "the forces of element " + std::to_string(r.element) + " are no longer numbers"
                    : "the forces are no longer numbers"};
    case IterationReport::Stalled:
        return {"residuum sił przestało maleć przy " + resPl + " (r6 = " + tolPl + ")",
                "the residual of the forces stopped falling at " + res + " (r6 = " + tol + ")"};
    case IterationReport::Runaway:
        return {"przemieszczenie uciekło: " + CommaNumber(r.multiple, "%.3g") +
                    " razy większe od sprężystego pod tym samym obciążeniem (granica " +
                    CommaNumber(RunawayMultiple, "%.3g") + "), ponad " +
                    CommaNumber(100 * RunawayShareOfSize, "%.3g") +
                    " % rozmiaru modelu: to nie jest stan równowagi (obciążenie ponad nośnością graniczną)",
                "the displacement ran away: " + Number(r.multiple, "%.3g") +
                    " times the elastic one under the same loads (limit " + Number(RunawayMultiple, "%.3g") +
                    "), above " + Number(100 * RunawayShareOfSize, "%.3g") +
                    " % of the model's size: no equilibrium (a load past the limit load)"};
    case IterationReport::Converged:
        break;
    }
    return {"residuum " + resPl, "residual " + res};
}

void PackResults(const PointResults& r, std::vector<double>& v) {
    v.push_back(r.points);
    v.push_back(r.values);
    v.push_back(r.valuesAfter);
    for (int p = 0; p < r.points; ++p) {
        v.insert(v.end(), r.value[p], r.value[p] + r.values);
        v.insert(v.end(), r.disp[p], r.disp[p] + 6);
        v.insert(v.end(), r.after[p], r.after[p] + r.valuesAfter);
    }
}

void UnpackResults(const double* v, PointResults& r) {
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

TangentSolvers DirectTangentSolvers(const FreedomMap& map) {
    return {MakeSolver(MatrixKind::Symmetric, map), MakeSolver(MatrixKind::General, map)};
}

NonlinearEngine::NonlinearEngine(const AssembledModel& a, const IterationOptions& o, TangentSolvers solvers,
                                 const Log& log, StageTimes& times)
    : a_(a), o_(o), times_(times), elements_(BuildNonlinearElements(a.ctx, log)),
      symmetric_(std::move(solvers.symmetric)), general_(std::move(solvers.general)) {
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
    tangent_ = a.k;
    for (const auto& e : elements_)
        unsymmetric_ = unsymmetric_ || e->UnsymmetricTangent();
    if (!symmetric_ || symmetric_->Kind() != MatrixKind::Symmetric ||
        (unsymmetric_ && (!general_ || general_->Kind() != MatrixKind::General)))
        throw ModuleError(CodeInternal, "Silnik nieliniowy nie dostał rozwiązywacza swojej macierzy",
                          "The nonlinear engine was not handed a solver of its matrix");
    if (unsymmetric_) {
        full_ = FullOfUpper(a.k);
        log.Line("Macierz styczna jest niesymetryczna (niestowarzyszone płynięcie plastyczne): "
                 "rozkładana metodą LU (UMFPACK)",
                 "The tangent matrix is not symmetric (non-associated plastic flow): factorised by LU "
                 "(UMFPACK)");
    }
}

void NonlinearEngine::Reset() {
    for (NodeState& n : state_.node)
        n = NodeState();
    ++state_.generation;
    committed_ = state_;
    for (auto& e : elements_)
        e->Reset();
}

void NonlinearEngine::Commit() {
    if (tracking_) CountWork();
    if (keep_ && fe_.size() == elements_.size()) {
        fk_ = fe_;
        ok_.assign(elements_.size(), {});
        for (size_t e = 0; e < elements_.size(); ++e)
            if (const auto* o = elements_[e]->OtherNodes()) ok_[e] = *o;
    }
    for (auto& e : elements_)
        e->Commit();
    committed_ = state_;
}

void NonlinearEngine::TrackEnergy() {
    tracking_ = true;
    const size_t n = elements_.size();
    split_.assign(n, 0);
    fc_.assign(n, Eigen::VectorXd());
    oc_.assign(n, {});
    work_.assign(n, 0.0);
    for (size_t e = 0; e < n; ++e) {
        double elastic = 0, dissipated = 0;
        split_[e] = elements_[e]->Energy(committed_, elastic, dissipated);
    }
}

// The trapezoidal work of each element without a split of its own over the
// increment from the committed state to the trial state (whose forces the
// last assembly left in fe_).
void NonlinearEngine::CountWork() {
    if (fe_.size() != elements_.size()) return;
    using NodeForce = Element::NodeForce;
    for (size_t e = 0; e < elements_.size(); ++e) {
        if (split_[e]) continue;
        const FreedomNodes& fn = elements_[e]->Freedoms();
        const Eigen::VectorXd& f = fe_[e];
        const Eigen::VectorXd du = GatherState(state_, fn) - GatherState(committed_, fn);
        double w = 0;
        if (du.size() == f.size()) {
            w += 0.5 * du.dot(f);
            if (fc_[e].size() == f.size()) w += 0.5 * du.dot(fc_[e]);
        }
        // A contact node's reactions on the nodes of the face it touches.
        static const std::vector<NodeForce> none;
        const std::vector<NodeForce>* given = elements_[e]->OtherNodes();
        const std::vector<NodeForce>& now = given ? *given : none;
        std::vector<NodeForce>& before = oc_[e];
        auto moved = [&](int node) { return state_.Node(node).u - committed_.Node(node).u; };
        for (const NodeForce& a : now) {
            Eigen::Vector3d sum = a.f;
            for (const NodeForce& b : before)
                if (b.node == a.node) sum += b.f;
            w += 0.5 * moved(a.node).dot(sum);
        }
        for (const NodeForce& b : before) {
            bool kept = false;
            for (const NodeForce& a : now)
                kept = kept || a.node == b.node;
            if (!kept) w += 0.5 * moved(b.node).dot(b.f);
        }
        work_[e] += w;
        fc_[e] = f;
        before = now;
    }
}

double NonlinearEngine::IncrementFrequency(const Eigen::VectorXd& mass, int& element) const {
    double highest = 0;
    element = 0;
    if (fk_.size() != elements_.size() || fe_.size() != elements_.size()) return 0;
    using NodeForce = Element::NodeForce;
    for (size_t e = 0; e < elements_.size(); ++e) {
        const FreedomNodes& fn = elements_[e]->Freedoms();
        const Eigen::VectorXd& f = fe_[e];
        const Eigen::VectorXd& f0 = fk_[e];
        if (f.size() != f0.size()) continue;
        const Eigen::VectorXd du = GatherState(state_, fn) - GatherState(committed_, fn);
        if (du.size() != f.size()) continue;
        double work = 0, inertia = 0, change = (f - f0).squaredNorm(),
               size = f.squaredNorm() + f0.squaredNorm();
        const std::vector<int64_t>& eq = eq_[e];
        for (size_t r = 0; r < eq.size(); ++r) {
            const Eigen::Index q = static_cast<Eigen::Index>(r);
            work += du[q] * (f[q] - f0[q]);
            if (eq[r] >= 0) inertia += mass[eq[r]] * du[q] * du[q];
        }
        // A contact's reactions on the face it touches, by node.
        const std::vector<NodeForce>* now = elements_[e]->OtherNodes();
        if (now) {
            auto forceAt = [](const std::vector<NodeForce>& list, int node) {
                Eigen::Vector3d sum = Eigen::Vector3d::Zero();
                for (const NodeForce& a : list)
                    if (a.node == node) sum += a.f;
                return sum;
            };
            std::vector<int> nodes;
            for (const NodeForce& a : *now)
                nodes.push_back(a.node);
            for (const NodeForce& b : ok_[e])
                nodes.push_back(b.node);
            std::sort(nodes.begin(), nodes.end());
            nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
            for (int node : nodes) {
                const Eigen::Vector3d d = state_.Node(node).u - committed_.Node(node).u;
                const Eigen::Vector3d a = forceAt(*now, node), b = forceAt(ok_[e], node);
                work += d.dot(a - b);
                change += (a - b).squaredNorm();
                size += a.squaredNorm() + b.squaredNorm();
                for (int k = 0; k < 3; ++k) {
                    const int64_t q = a_.map.Equation(node, k);
                    if (q >= 0) inertia += mass[q] * d[k] * d[k];
                }
            }
        }
        // A penalty spring closed at the element's first node: its own
        // frequency on the node's mass.
        if (const double k = elements_[e]->ClosedStiffness(); k > 0)
            for (int d = 0; d < 3; ++d) {
                const int64_t q = a_.map.Equation(fn.node[0], d);
                if (q >= 0 && mass[q] > 0 && k / mass[q] > highest) {
                    highest = k / mass[q];
                    element = elements_[e]->Number();
                }
            }
        if (inertia <= 0 || work <= 0 || change <= 1e-12 * size) continue;
        if (work / inertia > highest) {
            highest = work / inertia;
            element = elements_[e]->Number();
        }
    }
    return highest;
}

void NonlinearEngine::Energies(double& elastic, double& dissipated) const {
    elastic = dissipated = 0;
    for (size_t e = 0; e < elements_.size() && tracking_; ++e) {
        double el = 0, di = 0;
        if (split_[e] && elements_[e]->Energy(committed_, el, di)) {
            elastic += el;
            dissipated += di;
        } else {
            elastic += work_[e];
        }
    }
    // The held directions: springs of the assembled matrix.
    const std::vector<double> x = CommittedDisplacements();
    for (const UnstiffenedDirection& u : a_.unstiffened) {
        double along = 0;
        for (int i = 0; i < u.count; ++i)
            along += u.v[i] * x[static_cast<size_t>(u.equation[i])];
        elastic += 0.5 * u.stiffness * along * along;
    }
}

void NonlinearEngine::Revert() {
    for (auto& e : elements_)
        e->Revert();
    state_ = committed_;
    ++state_.generation;
}

// The internal forces and the tangent of the trial state by the module's
// one assembly loop into the one target (one process's matrix with its
// forces): the elements' forces and tangents on threads (each element
// works its own state only; blocks of 32 taken in turn, since the costly
// ones, yielded fibre sections and plastic points, gather where the model
// yields), then added in the elements' order into the forces and the
// tangent's upper triangle (its symmetric part; both triangles beside it
// when the tangent is not symmetric), and the held directions last. The
// contact nodes share their zone's index: they are computed on this
// thread as they are added.
void NonlinearEngine::Assemble(Eigen::VectorXd& fint, bool tangent) {
    const auto t0 = std::chrono::steady_clock::now();
    fint.setZero(a_.map.equations);
    scale_.setZero(a_.map.equations);
    if (tangent) std::fill(tangent_.valuePtr(), tangent_.valuePtr() + tangent_.nonZeros(), 0.0);
    if (tangent && unsymmetric_) std::fill(full_.valuePtr(), full_.valuePtr() + full_.nonZeros(), 0.0);
    EquationMatrix target(a_.map, tangent_, true, unsymmetric_ ? &full_ : nullptr);
    target.Forces(&fint, &scale_);
    const Eigen::MatrixXd none;
    const size_t n = elements_.size();
    fe_.resize(n);
    ke_.resize(n);
    auto trial = [&](size_t e) {
        elements_[e]->Trial(state_, fe_[e], tangent ? &ke_[e] : nullptr, o_.secant);
    };
    auto add = [&](size_t from, size_t count) {
        for (size_t e = from; e < from + count; ++e) {
            const Element& el = *elements_[e];
            const auto* others = el.OtherNodes();
            if (others) trial(e);
            const FreedomNodes& fn = el.Freedoms();
            target.Add({fn.node, fn.count, fn.dofs, eq_[e].data()}, tangent ? ke_[e] : none, fe_[e].data());
            if (others)
                for (const auto& on : *others) {
                    int64_t q3[3];
                    for (int d = 0; d < 3; ++d)
                        q3[d] = a_.map.Equation(on.node, d);
                    const ElementFreedoms f{&on.node, 1, 3, q3};
                    if (tangent)
                        target.Add(f, on.k, on.f.data());
                    else
                        target.Add(f, none, on.f.data());
                }
        }
    };
    ElementLoop(
        n, n < 256 ? 1 : WorkThreads(),
        [&](size_t e) {
            if (!elements_[e]->OtherNodes()) trial(e);
        },
        add, std::max<size_t>(n, 1), 32);
    target.HoldAgain(a_.unstiffened, holdPath_, tangent, Displacements());
    times_.assemble += Since(t0);
}

Eigen::VectorXd NonlinearEngine::Displacements() const {
    Eigen::VectorXd x(a_.map.equations);
    for (Eigen::Index q = 0; q < x.size(); ++q) {
        const int64_t o = a_.map.owner[static_cast<size_t>(q)];
        const NodeState& n = state_.Node(static_cast<int>(o / 6 + 1));
        const int d = static_cast<int>(o % 6);
        x[q] = d < 3 ? n.u[d] : n.theta[d - 3];
    }
    return x;
}

std::vector<double> NonlinearEngine::CommittedDisplacements() const {
    std::vector<double> x(static_cast<size_t>(a_.map.equations));
    for (size_t q = 0; q < x.size(); ++q) {
        const int64_t o = a_.map.owner[q];
        const NodeState& n = committed_.Node(static_cast<int>(o / 6 + 1));
        const int d = static_cast<int>(o % 6);
        x[q] = d < 3 ? n.u[d] : n.theta[d - 3];
    }
    return x;
}

void NonlinearEngine::StoreResults(const LoadCase& lc, std::vector<double>& values,
                                   std::vector<size_t>& at) const {
    PointResults r;
    for (const auto& e : elements_) {
        r = PointResults();
        e->Results(committed_, lc, r);
        at.push_back(values.size());
        PackResults(r, values);
    }
}

// Adds a correction: translations and the summed rotations add, each node's
// rotation turns by its increment's spin (equations are numbered node by
// node).
void NonlinearEngine::Apply(const Eigen::VectorXd& du) {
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

void NonlinearEngine::Factor(const SparseMatrix& k) {
    const auto t0 = std::chrono::steady_clock::now();
    // The first factor (its ordering and analysis) gives the stage times.
    if (symmetric_->Factorisations() == 0)
        Factorize(*symmetric_, k, times_);
    else
        symmetric_->Factorize(k);
    ++factorisations_;
    times_.factorize += factorisations_ > 1 ? Since(t0) : 0;
}

void NonlinearEngine::FactorTangent() {
    lu_ = unsymmetric_;
    if (!unsymmetric_) {
        Factor(WithExtra(tangent_));
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const SparseMatrix* k = &full_;
    if (extra_) {
        sum_ = full_;
        const SparseMatrix& e = extra_->matrix;
        for (Index j = 0; j < e.outerSize(); ++j)
            for (SparseMatrix::InnerIterator it(e, j); it; ++it) {
                AddEntry(sum_, it.row(), it.col(), it.value());
                if (it.row() != it.col()) AddEntry(sum_, it.col(), it.row(), it.value());
            }
        k = &sum_;
    }
    general_->Factorize(*k);
    ++factorisations_;
    times_.factorize += Since(t0);
}

void NonlinearEngine::Solve(const Eigen::VectorXd& r, Eigen::VectorXd& du) const {
    du.resize(r.size());
    (lu_ ? *general_ : *symmetric_).Solve(r.data(), du.data());
}

const SparseMatrix& NonlinearEngine::WithExtra(const SparseMatrix& k) {
    if (!extra_) return k;
    sum_ = k;
    const double* e = extra_->matrix.valuePtr();
    double* s = sum_.valuePtr();
    for (Index q = 0; q < sum_.nonZeros(); ++q)
        s[q] += e[q];
    return sum_;
}

double NonlinearEngine::Reach(const Eigen::VectorXd& du) const {
    double share = INFINITY;
    Eigen::VectorXd local;
    for (size_t e = 0; e < elements_.size(); ++e) {
        const std::vector<int64_t>& eq = eq_[e];
        local.setZero(static_cast<Eigen::Index>(eq.size()));
        for (size_t r = 0; r < eq.size(); ++r)
            if (eq[r] >= 0) local[static_cast<Eigen::Index>(r)] = du[eq[r]];
        share = std::min(share, elements_[e]->Reach(local));
    }
    return share;
}

bool NonlinearEngine::Iterate(const Eigen::VectorXd& ext, double& residual, int& used) {
    // Out-of-balance forces within this many round-offs of the forces that
    // make them are equilibrium; a residual that has not fallen below 0.9
    // of its smallest for `Stall` iterations has stopped falling.
    constexpr double RoundOffs = 1000;
    constexpr int Stall = 25, Backtracks = 4;
    // A correction along which the out-of-balance forces turn to work
    // against it (du·r at its end below -Overshoot times du·r at its start)
    // went past the equilibrium on its line: the point where that work
    // vanishes is searched for, at most `Searches` times an increment with
    // at most `Trials` force evaluations each. A slender cantilever's first
    // corrections from the linear predictor wander far past the
    // equilibrium; a step past a limit load that cannot converge must not
    // cost many times more for it, and a plastic state whose full
    // correction finds the right points yielding must not be held back from
    // it at every iteration (a thick cylinder then stalls).
    constexpr double Overshoot = 0.5;
    constexpr int Searches = 4, Trials = 5;
    // A correction that carries a point across the edge of its yield
    // surface where the point's Newton matrix had only borrowed stiffness
    // ends just past where the point leaves the edge: the face beyond
    // gives the next correction its stiffness.
    constexpr double PastTheEdge = 1e-3;
    Eigen::VectorXd& fint = forces_;
    Eigen::VectorXd extra, du, r;
    // The increment from the committed state (the iterations may start
    // away from it).
    const std::vector<double> committed = CommittedDisplacements();
    Eigen::VectorXd step =
        Displacements() -
        Eigen::Map<const Eigen::VectorXd>(committed.data(), static_cast<Eigen::Index>(committed.size()));
    double correction = 0, best = INFINITY, previous = INFINITY;
    // du·r before the last correction (0: no Newton correction to search).
    double work = 0;
    int backtracks = 0, searches = 0;
    bool bounded = false; // the last correction ends where a point leaves its edge
    int bestAt = 0;
    used = 0;
    report_ = IterationReport();
    auto end = [&](IterationReport::End e) {
        report_.end = e;
        report_.residual = residual;
        return e == IterationReport::Converged;
    };
    double reference = 0, scale = 0;
    // The out-of-balance forces of the trial state (and the tangent).
    auto balance = [&](bool tangent) {
        Assemble(fint, tangent);
        r = ext - fint;
        reference = ext.norm();
        scale = std::max(scale_.norm(), ext.norm());
        if (extra_) {
            extra.setZero(r.size());
            extra_->forces(Displacements(), extra);
            r -= extra;
            // A motion without loads: the forces that balance each other.
            reference = std::max({reference, fint.norm(), extra.norm(), extra_->reference});
            scale = std::max({scale, extra.norm(), extra_->reference});
        }
        reference = std::max(reference, 1e-300);
    };
    for (int it = 0;; ++it) {
        const bool fresh = o_.scheme == 1 || (o_.scheme == 2 && it == 0);
        balance(fresh);
        bool searched = false;
        if (it > 0 && work > 0 && searches < Searches && du.dot(r) < -Overshoot * work &&
            std::isfinite(r.norm())) {
            // Illinois' regula falsi on g(eta) = du·r(eta) between the start
            // (g = work > 0) and the full correction.
            double a = 0, ga = work, b = 1, gb = du.dot(r), at = 1;
            int side = 0;
            for (int t = 0; t < Trials; ++t) {
                const double eta = (a * gb - b * ga) / (gb - ga);
                Apply((eta - at) * du);
                at = eta;
                balance(false);
                const double g = du.dot(r);
                if (!std::isfinite(g)) {
                    // Forces that are no numbers on the way: the full
                    // correction is left to the halving below.
                    Apply((1 - at) * du);
                    at = 1;
                    break;
                }
                if (std::fabs(g) <= Overshoot * work) break;
                if (g > 0) {
                    a = eta;
                    ga = g;
                    if (side > 0) gb *= 0.5;
                    side = 1;
                } else {
                    b = eta;
                    gb = g;
                    if (side < 0) ga *= 0.5;
                    side = -1;
                }
            }
            step += (at - 1) * du;
            du *= at;
            correction = du.norm();
            ++searches;
            searched = at != 1;
            balance(fresh);
        }
        const double rn = r.norm();
        residual = rn / reference;
        // A correction that raised the out-of-balance forces above twice
        // those it started from (or to forces that are no numbers) is
        // halved, up to four times, before the iterations go on: near its
        // start Newton's correction lowers them. A point or fibre that
        // turns elastic and plastic in turn from one iteration to the next
        // threw the iterations into a cycle (a fibre frame's push-over took
        // five cuts of its steps past the peak). A searched correction is
        // already the best along its line.
        if (it > 0 && !searched && !bounded && backtracks < Backtracks && !(residual <= 2 * previous)) {
            du *= 0.5;
            Apply(-du);
            step -= du;
            correction = du.norm();
            work = 0;
            ++backtracks;
            --it;
            continue;
        }
        backtracks = 0;
        previous = residual;
        if (!std::isfinite(residual)) {
            for (size_t e = 0; e < elements_.size() && report_.element == 0; ++e)
                if (!fe_[e].allFinite()) report_.element = elements_[e]->Number();
            return end(IterationReport::NotFinite);
        }
        const double size = std::max(step.norm(), Displacements().norm());
        report_.correction = size > 0 ? correction / size : correction;
        if (rn <= RoundOffs * std::numeric_limits<double>::epsilon() * scale)
            return end(IterationReport::Converged);
        if (it > 0 && residual <= o_.tolerance && correction <= o_.tolerance * size)
            return end(IterationReport::Converged);
        if (residual < 0.9 * best) {
            best = residual;
            bestAt = it;
        }
        const bool stalled = it - bestAt >= Stall;
        if (it == o_.limit || stalled)
            return end(residual > o_.tolerance ? (stalled ? IterationReport::Stalled : IterationReport::Force)
                                               : IterationReport::Correction);
        try {
            if (fresh) {
                FactorTangent();
            } else if (o_.scheme == 3 && !initial_) {
                Factor(WithExtra(a_.k));
                lu_ = false;
                initial_ = true;
            }
        } catch (const ModuleError& e) {
            // An indefinite tangent past a limit point is a step that does
            // not converge; a singular model at the start is a mechanism.
            if (e.Code() != CodeMechanism || factorisations_ == 0) throw;
            if (o_.scheme != 1) initial_ = false;
            return end(IterationReport::Indefinite);
        }
        const auto t0 = std::chrono::steady_clock::now();
        Solve(r, du);
        times_.solve += Since(t0);
        ++used;
        // A shortened correction does not tell convergence: the whole one
        // is its measure.
        correction = du.norm();
        bounded = false;
        if (fresh)
            if (const double share = Reach(du); share < 1) {
                du *= std::min(1.0, share * (1 + PastTheEdge));
                bounded = true;
            }
        work = du.dot(r);
        Apply(du);
        step += du;
    }
}

} // namespace modul
