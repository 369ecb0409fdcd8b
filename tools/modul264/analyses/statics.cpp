// Linear statics: one factor of K, one result set per load scheme (masses
// give zero results; temperatures act through the elements).

#include "analyses/analysis.h"
#include "io/messages.h"
#include "io/results_writer.h"
#include "solvers/sparse_solver.h"

#include <chrono>

namespace modul {

void SolveStatics(const AssembledModel& a, const Log& log, StageTimes& times, ResultsWriter& out) {
    const Model& m = a.model;
    StiffnessFactor factor;
    Factorize(a, a.k, factor, times);
    const auto t0 = std::chrono::steady_clock::now();
    const Eigen::Index neq = a.map.equations;
    const int sets = m.schemeCount;
    Eigen::MatrixXd x = Eigen::MatrixXd::Zero(neq, sets);
    std::vector<LoadCase> cases;
    for (int s = 0; s < sets; ++s) {
        const LoadScheme& sc = m.schemes[static_cast<size_t>(s)];
        LoadCase lc;
        lc.scheme = &sc;
        if (sc.code == SchemeMasses) {
            log.Line("Schemat " + std::to_string(sc.number) + " to masy: jego wyniki w statyce są zerowe",
                     "Scheme " + std::to_string(sc.number) + " holds masses: its statics results are zero");
            cases.push_back(lc);
            continue;
        }
        lc.thermal = sc.code == SchemeTemperature;
        lc.penalty = true;
        cases.push_back(lc);
        AddCaseLoads(a, lc, x.col(s).data());
    }
    factor.Solve(x);
    for (int s = 0; s < sets; ++s)
        if (m.schemes[static_cast<size_t>(s)].code == SchemeMasses) x.col(s).setZero();
    times.solve = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    ResultsHead head;
    head.title = "STATYKA LINIOWA / LINEAR STATICS";
    head.sets = sets;
    for (const LoadScheme& sc : m.schemes)
        head.loads.push_back({sc.number, sc.category, sc.name, [&sc](int n, double* v) {
                                  for (size_t k = 0; k < 6; ++k)
                                      v[k] = sc.loads[6 * static_cast<size_t>(n - 1) + k];
                              }});
    out.Begin(head, &a.map);
    for (int s = 0; s < sets; ++s)
        out.Set(x.col(s).data(), nullptr, nullptr, cases[static_cast<size_t>(s)]);
}

} // namespace modul
