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

#include "analyses/analysis.h"
#include "elements/nonlinear_element.h"
#include "solvers/sparse_solver.h"
#include "solvers/unsymmetric_solver.h"

#include <functional>
#include <memory>
#include <vector>

namespace modul {

class Log;

struct IterationOptions {
    int limit = 200, scheme = 1;
    bool stop = false, secant = false;
    double tolerance = 1e-5;
};

// i6 (limit, negative: STOP), i10 (2: secant), i13 (scheme), r6.
IterationOptions IterationOptionsOf(const RunParameters& p);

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

// The results of one element in one set, packed into doubles.
void PackResults(const PointResults& r, std::vector<double>& v);
void UnpackResults(const double* v, PointResults& r);

class NonlinearEngine {
  public:
    // Builds each element's formulation (their notes go to the log).
    NonlinearEngine(const AssembledModel& a, const IterationOptions& o, const Log& log, StageTimes& times);

    // Back to the unloaded, unmoved state.
    void Reset();
    // Iterates the trial state to the equilibrium of `ext` (with the extra
    // terms, when set): true when it converged, `residual` the ratio of the
    // out-of-balance forces reached, `used` the corrections.
    bool Iterate(const Eigen::VectorXd& ext, double& residual, int& used);
    void Commit();
    void Revert();

    // The extra terms (nullptr: none). Their matrix changes with the time
    // step: `Changed` makes the modified schemes factorise again.
    void SetExtra(const ExtraTerms* extra) { extra_ = extra; }
    void Changed() { initial_ = false; }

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

    // Counts the work of the elements from the next commit on (dynamics).
    void TrackEnergy();
    // The elastic energy stored in the committed state and the work the
    // material dissipated up to it: the elements' own split where they
    // have one, else the work of their forces (elastic: no history).
    void Energies(double& elastic, double& dissipated) const;
    const std::vector<std::unique_ptr<NonlinearElement>>& Elements() const { return elements_; }

  private:
    struct Held {
        Index i, j;
        double v;
    };

    void ComputeElements(bool tangent);
    void Add(SparseMatrix& m, Index i, Index j, double v) const;
    // Adds v at (i, j) of a matrix of both triangles.
    static void AddFull(SparseMatrix& m, Index i, Index j, double v);
    template <class M> void Scatter(const std::vector<int64_t>& eq, const M& ke);
    void Factor(const SparseMatrix& k);
    // Factorises the tangent (with the extra terms): by LU when an element's
    // tangent is not symmetric, else by Cholesky.
    void FactorTangent();
    void Solve(const Eigen::VectorXd& r, Eigen::VectorXd& du) const;
    void CountWork();
    const SparseMatrix& WithExtra(const SparseMatrix& k);

    const AssembledModel& a_;
    IterationOptions o_;
    StageTimes& times_;
    std::vector<std::unique_ptr<NonlinearElement>> elements_;
    std::vector<std::vector<int64_t>> eq_;
    std::vector<Eigen::VectorXd> fe_;
    std::vector<Eigen::MatrixXd> ke_;
    std::vector<Held> hold_;
    ModelState state_, committed_;
    Eigen::VectorXd forces_;
    SparseMatrix tangent_, sum_;
    StiffnessFactor factor_;
    // A non-symmetric tangent: both triangles assembled into full_ (the
    // pattern of K), factorised by LU; lu_ holds the last factor solved with.
    bool unsymmetric_ = false, lu_ = false;
    SparseMatrix full_;
    UnsymmetricFactor luFactor_;
    const ExtraTerms* extra_ = nullptr;
    bool analysed_ = false, initial_ = false, tracking_ = false;
    // The work of the elements without their own split: the committed
    // forces and other nodes' forces, and the work up to them.
    std::vector<char> split_;
    std::vector<Eigen::VectorXd> fc_;
    std::vector<std::vector<NonlinearElement::NodeForce>> oc_;
    std::vector<double> work_;
    int factorisations_ = 0;
};

} // namespace modul
