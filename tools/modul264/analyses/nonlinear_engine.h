#pragma once
// The equilibrium iterations that the nonlinear statics and the nonlinear
// dynamics share: the elements' internal forces and tangent assembled over
// the model's equations, Newton-Raphson (i13 = 1), modified Newton-Raphson
// (2: the tangent of the increment's start) or modified Newton-Raphson 2
// (3: the initial matrix, factorised once), the convergence test on the
// out-of-balance forces and the last correction (r6), the iteration limit
// (|i6|), and the committed state an increment starts from. A dynamics run
// adds its inertia and damping: their forces at the trial displacements
// and their matrix, added to the tangent.

#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/run_parameters.h"
#include "elements/element.h"
#include "solvers/linear_solver.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace modul {

class Log;

struct IterationOptions {
    int limit = 200, scheme = 1;
    bool stop = false, secant = false;
    double tolerance = 1e-5;
};

// i6 (limit, negative: STOP), i10 (2: secant), i13 (scheme), r6. With
// i12 = 1 ("build the elastic matrix") the modified scheme takes the
// initial elastic matrix, factorised once (scheme 3).
IterationOptions IterationOptionsOf(const RunParameters& p);

// The smallest r6 that double precision can reach: a tolerance below it
// would only make every step run to its iteration limit.
constexpr double SmallestTolerance = 1e-13;
// Refuses (code 6, naming r6) a tolerance below it.
void CheckTolerance(const RunParameters& p);

// A state of the nonlinear statics whose largest translation is above
// `RunawayMultiple` times the elastic one under the same loads, and above
// `RunawayShareOfSize` of the model's size, has run away: in small
// displacements and material nonlinearity no structure is that soft short
// of its limit (a coarse mesh that carries a little past its limit flows
// on by a third of its size), so the step has not converged.
constexpr double RunawayMultiple = 100, RunawayShareOfSize = 0.01;

// How the last iteration of an increment ended: converged, or which test
// failed. `residual` is the out-of-balance forces over the loads,
// `correction` the last correction over the displacement, `element` the
// first element whose forces are no longer numbers (0: none), `multiple`
// the largest translation over the elastic one under the same loads of a
// state whose displacement ran away (its forces balanced, but no
// equilibrium of small displacements: a mesh that carries a little past its
// limit load flows on without bound).
struct IterationReport {
    enum End { Converged, Force, Correction, Indefinite, NotFinite, Stalled, Runaway };
    End end = Converged;
    double residual = 0, correction = 0, multiple = 0;
    int element = 0;
};
// The failed test in words, for the log and the messages: [0] Polish,
// [1] English ("residual of the forces 5.5e-07 above r6 = 1e-08", ...).
std::array<std::string, 2> DescribeFailure(const IterationReport& r, double tolerance);

// What a dynamics run adds to the equilibrium of an increment: forces at
// the trial displacements (over the equations, added to the internal
// forces) and a matrix of K's pattern (upper triangle) added to the tangent.
struct ExtraTerms {
    SparseMatrix matrix;
    // The size of the forces of the motion itself (inertia of the velocity
    // and acceleration the step starts with): the out-of-balance forces are
    // measured against it too, so that a body moving without loads converges.
    double reference = 0;
    std::function<void(const Eigen::VectorXd& x, Eigen::VectorXd& f)> forces;
};

// The linear solvers an engine factorises with, handed to it (`MakeSolver`
// gives them): `symmetric` the tangent's upper triangle and the initial
// matrix, `general` a tangent that is not symmetric (both triangles: a
// non-associated flow), needed only then.
struct TangentSolvers {
    std::unique_ptr<LinearSolver> symmetric, general;
};
// The module's direct solvers of the engine's matrices: CHOLMOD's Cholesky
// factor and UMFPACK's LU.
TangentSolvers DirectTangentSolvers(const FreedomMap& map);

// The results of one element in one set, packed into doubles.
void PackResults(const PointResults& r, std::vector<double>& v);
void UnpackResults(const double* v, PointResults& r);

class NonlinearEngine {
  public:
    // Builds each element's formulation (their notes go to the log); the
    // engine solves with the solvers it is handed (a refusal, code 11, when
    // one it needs is missing or of the wrong kind).
    NonlinearEngine(const AssembledModel& a, const IterationOptions& o, TangentSolvers solvers,
                    const Log& log, StageTimes& times);

    // Back to the unloaded, unmoved state.
    void Reset();
    // Iterates the trial state to the equilibrium of `ext` (with the extra
    // terms, when set): true when it converged, `residual` the ratio of the
    // out-of-balance forces reached, `used` the corrections.
    // A state whose out-of-balance forces are at the round-off of its
    // element forces is in equilibrium, whatever its correction; the
    // correction is measured against the increment or the displacement
    // itself, whichever is larger (a body at rest moves by round-off only);
    // an increment whose residual has stopped falling ends as not converged.
    bool Iterate(const Eigen::VectorXd& ext, double& residual, int& used);
    const IterationReport& Report() const { return report_; }
    // A converged state that the caller finds no equilibrium after all: its
    // displacement ran away to `multiple` times the elastic one.
    void RejectAsRunaway(double multiple) {
        report_.end = IterationReport::Runaway;
        report_.multiple = multiple;
    }
    void Commit();
    void Revert();

    // The extra terms (nullptr: none). Their matrix changes with the time
    // step: `FactorAgain` makes the modified schemes factorise again.
    void SetExtra(const ExtraTerms* extra) { extra_ = extra; }
    // Whether the directions held for the path (`UnstiffenedDirection::path`)
    // are held (from the start) or left to the elements.
    void HoldPath(bool on) {
        holdPath_ = on;
        initial_ = false;
    }
    void FactorAgain() { initial_ = false; }

    // The trial state's displacements over the equations (translations and
    // summed rotations), and a correction added to it.
    Eigen::VectorXd Displacements() const;
    void Apply(const Eigen::VectorXd& du);
    // Internal forces of the trial state, and its tangent when asked.
    void Assemble(Eigen::VectorXd& fint, bool tangent);
    const SparseMatrix& Tangent() const { return tangent_; }
    // The internal forces of the last converged iteration.
    const Eigen::VectorXd& Forces() const { return forces_; }

    const ModelState& Committed() const { return committed_; }
    // The element results of the committed state, packed (per element its
    // start in `values`).
    void StoreResults(const LoadCase& lc, std::vector<double>& values, std::vector<size_t>& at) const;
    // The committed displacements over the equations.
    std::vector<double> CommittedDisplacements() const;
    int Factorisations() const { return factorisations_; }

    // Keeps each element's forces at every commit, for IncrementFrequency.
    void KeepForces() { keep_ = true; }
    // The largest ω² that an element's secant over the increment from the
    // committed state to the last assembled one gives with the full masses
    // of its nodes (`mass` over the equations): Δuᵀ Δf / Δuᵀ M Δu. It is
    // never above the model's highest ω² along the increment (other
    // elements at the same nodes only stiffen it), and a contact that
    // closes or a spring that stiffens shows at once. `element` is the one
    // that gave it. Elements whose forces changed by less than 1e-6 of
    // themselves are passed over (round-off). A contact in touch gives
    // its penalty over its node's mass.
    double IncrementFrequency(const Eigen::VectorXd& mass, int& element) const;

    // Counts the work of the elements from the next commit on (dynamics).
    void TrackEnergy();
    // The elastic energy stored in the committed state and the work the
    // material dissipated up to it: the elements' own split where they
    // have one, else the work of their forces (elastic: no history).
    void Energies(double& elastic, double& dissipated) const;
    const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }

  private:
    void Factor(const SparseMatrix& k);
    // Factorises the tangent (with the extra terms): by the general solver
    // when an element's tangent is not symmetric, else by the symmetric one.
    void FactorTangent();
    void Solve(const Eigen::VectorXd& r, Eigen::VectorXd& du) const;
    void CountWork();
    // The least share of the correction du the elements' points follow on
    // their edges (Element::Reach).
    double Reach(const Eigen::VectorXd& du) const;
    const SparseMatrix& WithExtra(const SparseMatrix& k);

    const AssembledModel& a_;
    IterationOptions o_;
    StageTimes& times_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<std::vector<int64_t>> eq_;
    std::vector<Eigen::VectorXd> fe_;
    std::vector<Eigen::MatrixXd> ke_;
    ModelState state_, committed_;
    Eigen::VectorXd forces_;
    SparseMatrix tangent_, sum_;
    // The solvers handed over: of the symmetric matrices (the tangent's
    // upper triangle, the initial matrix), and of a tangent that is not
    // symmetric (both triangles assembled into full_, the pattern of K);
    // lu_: the last factor solved with is the general one.
    std::unique_ptr<LinearSolver> symmetric_, general_;
    bool unsymmetric_ = false, lu_ = false;
    SparseMatrix full_;
    const ExtraTerms* extra_ = nullptr;
    bool initial_ = false, tracking_ = false, holdPath_ = true;
    // The work of the elements without their own split: the committed
    // forces and other nodes' forces, and the work up to them.
    std::vector<char> split_;
    std::vector<Eigen::VectorXd> fc_;
    std::vector<std::vector<Element::NodeForce>> oc_;
    std::vector<double> work_;
    int factorisations_ = 0;
    bool keep_ = false;
    std::vector<Eigen::VectorXd> fk_; // the forces kept at the last commit
    std::vector<std::vector<Element::NodeForce>> ok_;
    // Per equation, the sum of the sizes of the forces added into it: the
    // scale of the round-off of the assembled forces.
    Eigen::VectorXd scale_;
    IterationReport report_;
};

} // namespace modul
