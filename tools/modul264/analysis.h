#pragma once
// The analyses of the module: linear statics (one result set per load
// scheme) and the eigenproblem (the lowest frequencies and their modes).

#include "assembly.h"
#include "model.h"
#include "run_parameters.h"

#include <Eigen/Dense>
#include <string>
#include <vector>

namespace modul {

class Log;

enum class AnalysisKind { Statics, Eigenproblem };

// Checks the run parameters: the kinds this module computes, refusing the
// others (code 4).
AnalysisKind KindOf(const RunParameters& p, const Log& log);

struct Solution {
    AnalysisKind kind = AnalysisKind::Statics;
    FreedomMap map;
    std::vector<LoadCase> cases;   // one per result set
    Eigen::MatrixXd x;             // equations x sets
    std::vector<double> frequency; // Hz, eigenproblem only
    double factorBytes = 0;
    double factorNonzeros = 0;
};

// Stage times in seconds, for the log and the benchmark.
struct StageTimes {
    double assemble = 0, order = 0, factorize = 0, solve = 0;
    std::string ordering; // the fill-reducing ordering chosen
    double flops = 0;     // of the factorisation
};

Solution Solve(const Model& m, const RunParameters& p, AnalysisKind kind, Diagnostics& diag, const Log& log,
               StageTimes& times);

// The factor's size and cost as the ordering predicts them, without
// computing it (for choosing a model size that fits the memory).
struct FactorForecast {
    long equations = 0;
    double bytes = 0, flops = 0;
};
FactorForecast ForecastFactor(const Model& m);

// The six displacements of a node in set k (fixed freedoms 0).
void NodeDisplacements(const Solution& s, int set, int node, double out[6]);

} // namespace modul
