// The plastic continua's criteria on one model: a plane-stress cantilever
// of QU-PSN (10 x 1, thickness 1, clamped at x = 0, a tip load) with von
// Mises, Tresca and Coulomb-Mohr, loaded to 0.97 of beam theory's collapse
// load M_p / L = fy h² / (4 L) in 10 Newton-Raphson steps (before
// collapse) and to 1.1 of it (past it: the last steps do not converge and
// are cut). On two meshes, the second twice as fine each way (40 x 8 and
// 80 x 16; --small 20 x 4 and 40 x 8): prints each run's processor time,
// its iterations and its ratio to von Mises on the same mesh and load, with
// the load average before and after each mesh and the threads.
//
// The step counts (named only): Tresca and von Mises on 70 x 14 and 80 x 16
// at 0.97 of the collapse load in 10, 20, 25, 33, 40 and 50 steps: each
// run's code and processor time, and Tresca's time over von Mises'.
#include "../../tests/modul264/plastic_cantilever.h"
#include "base/threads.h"
#include "solver_bench.h"

namespace solverbench {

namespace {

constexpr double CantileverE = 200000, CantileverFy = 250;

// Cell 2 of the physical entry: the criterion's negative position; cell 3
// the yield stress (the cohesion of Coulomb-Mohr), cell 4 the friction angle.
testziv::Model CriterionCantilever(int nx, int ny, int criterion, double factor) {
    // Coulomb-Mohr (phi = 30°) with the tensile strength fy: 2 c cos phi /
    // (1 + sin phi) = fy.
    const double phi = criterion == 10 ? 30 : 0;
    const double k = criterion == 10 ? CantileverFy * 1.5 / (2 * std::cos(phi * 3.14159265358979323846 / 180))
                                     : CantileverFy;
    return testziv::PlasticCantilever(nx, ny, {-3, static_cast<double>(-criterion), k, phi, 0, 0, 0, 0, 0, 0},
                                      factor * testziv::PlasticCantileverCollapse(CantileverFy), CantileverE,
                                      0.3);
}

} // namespace

namespace {

void CriteriaOnMesh(int nx, int ny, const std::string& dir) {
    const std::string size = std::to_string(nx) + "x" + std::to_string(ny);
    std::printf("plastic_criteria_%s.load_average_before: %s\n", size.c_str(), LoadAverage().c_str());
    std::printf("plastic_criteria_%s.threads: %d\n", size.c_str(), modul::WorkThreads());
    const struct {
        int criterion;
        const char* name;
    } laws[] = {{7, "von_mises"}, {8, "tresca"}, {10, "coulomb_mohr"}};
    for (const double factor : {0.97, 1.1}) {
        const std::string load = factor < 1 ? "before_collapse" : "past_collapse";
        double anchor = 0;
        for (const auto& law : laws) {
            const std::string name = "plastic_criteria_" + size + "_" + load + "_" + law.name;
            const modul::RunTimes t =
                RunCase(name, CriterionCantilever(nx, ny, law.criterion, factor), Run::Nonlinear, false, dir);
            if (law.criterion == 7) anchor = t.totalCpu;
            std::printf("%s.cpu_over_von_mises: %.2f\n", name.c_str(), t.totalCpu / std::max(anchor, 1e-9));
        }
    }
    std::printf("plastic_criteria_%s.load_average_after: %s\n", size.c_str(), LoadAverage().c_str());
}

} // namespace

void PlasticCriteriaCase(int nx, int ny, const std::string& dir) {
    CriteriaOnMesh(nx, ny, dir);
    CriteriaOnMesh(2 * nx, 2 * ny, dir);
}

namespace {

// One run of the cantilever at 0.97 of the collapse load in `steps`
// Newton-Raphson steps (the last written, at most 50 iterations a step,
// STOP, error norm 1e-6): its processor time, and its code and message.
modul::RunTimes StepsRun(const std::string& name, int nx, int ny, int criterion, int steps,
                         const std::string& dir) {
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    const std::string par = dir + "/AST1.TMP";
    Write(in, CriterionCantilever(nx, ny, criterion, 0.97).Text());
    long i[17] = {};
    double r[8] = {};
    i[2] = 1, i[3] = steps, i[4] = steps, i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-6;
    Write(par, ParameterText(in, out, i, r));
    modul::RunTimes t;
    const modul::RunOutcome o = modul::RunModule(par, &t, true);
    std::printf("%s.code: %d\n", name.c_str(), o.code);
    if (o.code != 0) std::printf("%s.message: %s\n", name.c_str(), o.message.c_str());
    std::printf("%s.total_cpu: %.3f s\n", name.c_str(), t.totalCpu);
    return t;
}

} // namespace

void PlasticStepsCase(const std::string& dir) {
    for (const auto& [nx, ny] : {std::pair{70, 14}, std::pair{80, 16}}) {
        const std::string size = std::to_string(nx) + "x" + std::to_string(ny);
        std::printf("plastic_steps_%s.load_average_before: %s\n", size.c_str(), LoadAverage().c_str());
        std::printf("plastic_steps_%s.threads: %d\n", size.c_str(), modul::WorkThreads());
        for (const int steps : {10, 20, 25, 33, 40, 50}) {
            const std::string name = "plastic_steps_" + size + "_" + std::to_string(steps);
            const double mises = StepsRun(name + "_von_mises", nx, ny, 7, steps, dir).totalCpu;
            const double tresca = StepsRun(name + "_tresca", nx, ny, 8, steps, dir).totalCpu;
            std::printf("%s.tresca_cpu_over_von_mises: %.2f\n", name.c_str(), tresca / std::max(mises, 1e-9));
        }
        std::printf("plastic_steps_%s.load_average_after: %s\n", size.c_str(), LoadAverage().c_str());
    }
}

} // namespace solverbench
