#pragma once
// What the three integrators of linear dynamics share: the checked time
// grid, the loads as they act in time, the initial values, Rayleigh damping
// and the written steps.
//
// Loads: every static scheme acts with its nodal loads times its time
// function f(t), linear between its rows, 0 before the first row, its last
// value after the last; a scheme without rows acts with f = 1 from the start
// on (a load applied suddenly). Prescribed displacements of support springs
// act from the start on, once. Mass schemes give the point masses;
// kinematic and temperature schemes are refused (code 6).

#include "analyses/assembled_model.h"
#include "analyses/stage_times.h"
#include "base/run_parameters.h"
#include "io/results_writer.h"

#include <Eigen/SparseCore>
#include <vector>

namespace modul {

class Log;

struct DynamicsRun {
    double dt = 0, start = 0;
    int steps = 0;
    std::vector<int> written; // the steps written, ascending
    double massDamping = 0, stiffnessDamping = 0;
    // Loads over the equations: each acting scheme's, and the constant part.
    std::vector<const LoadScheme*> schemes;
    std::vector<Eigen::SparseVector<double>> schemeLoads;
    Eigen::VectorXd constant;
    // Initial values over the equations; the accelerations only when given.
    Eigen::VectorXd u0, v0, a0;
    bool accelerationsGiven = false;

    double Time(int step) const { return start + step * dt; }
    // The load vector at time t.
    void LoadAt(double t, double* p) const;
};

// Checks the run's parameters and the model's schemes and gathers the above
// (refusals: code 6 naming the parameter, the scheme or the row).
DynamicsRun PrepareDynamics(const AssembledModel& a, const RunParameters& p, const Log& log);

// The value of a scheme's time function at t (1 when it has no rows).
double TimeFunction(const LoadScheme& s, double t);

// The head of a dynamics run's results: one load block per written step,
// named by its time ("t = 0.125 s", with the decimals the step needs for no
// two to read alike), holding the loads at that time.
ResultsHead DynamicsHead(const AssembledModel& a, const DynamicsRun& run, const char* title);

// The load case of every set of a dynamics run: prescribed displacements act.
LoadCase DynamicsCase();

// The diagonal mass of central differences (i11 = 1: the consistent mass
// lumped by row sums; otherwise the lumped mass with the bars' rotary
// inertia), a freedom without mass given the mass that puts it at half the
// step's limiting frequency; the log says so. The element objects are
// those the numbering built unless others are given (a nonlinear run's).
Eigen::VectorXd DiagonalMass(const AssembledModel& a, const RunParameters& p, double dt, const Log& log,
                             const ElementList* elements = nullptr);

// The highest omega^2 of K x = omega^2 diag(m) x (K its upper triangle):
// Lanczos, or where it does not converge a bound never below it.
double HighestEigenvalue(const SparseMatrix& k, const Eigen::VectorXd& m);

// Refuses (code 6) a time step above the largest stable step of central
// differences, naming both.
void RefuseUnstableStep(double dt, double stable);

// The accelerations of M a = r (M of K's pattern over the equations of
// `map`, diagonal when `lumped`); freedoms without mass get none.
Eigen::VectorXd InitialAccelerations(const SparseMatrix& mass, const FreedomMap& map,
                                     const Eigen::VectorXd& r, bool lumped);

// The methods.
void CentralDifferences(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run,
                        const Log& log, StageTimes& times, ResultsWriter& out);
void Newmark(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run, const Log& log,
             StageTimes& times, ResultsWriter& out);
void ModalSuperposition(const AssembledModel& a, const RunParameters& p, const DynamicsRun& run,
                        const Log& log, StageTimes& times, ResultsWriter& out);

} // namespace modul
