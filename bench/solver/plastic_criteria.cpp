// The plastic continua's criteria on one model: a plane-stress cantilever
// of QU-PSN (10 x 1, thickness 1, clamped at x = 0, a tip load) with von
// Mises, Tresca and Coulomb-Mohr, loaded to 0.97 of beam theory's collapse
// load M_p / L = fy h² / (4 L) in 10 Newton-Raphson steps (before
// collapse) and to 1.1 of it (past it: the last steps do not converge and
// are cut). Prints each run's processor time, its iterations and its ratio
// to von Mises on the same mesh and load.
#include "solver_bench.h"

namespace solverbench {

namespace {

constexpr double CantileverE = 200000, CantileverFy = 250;

// Cell 2 of the physical entry: the criterion's negative position; cell 3
// the yield stress (the cohesion of Coulomb-Mohr), cell 4 the friction angle.
testziv::Model PlasticCantilever(int nx, int ny, int criterion, double factor) {
    const double L = 10, h = 1, collapse = CantileverFy * h * h / (4 * L);
    testziv::Model m;
    const int mat = m.AddMaterial(CantileverE, 0.3);
    // Coulomb-Mohr (phi = 30°) with the tensile strength fy: 2 c cos phi /
    // (1 + sin phi) = fy.
    const double phi = criterion == 10 ? 30 : 0;
    const double k = criterion == 10 ? CantileverFy * 1.5 / (2 * std::cos(phi * 3.14159265358979323846 / 180))
                                     : CantileverFy;
    m.nonlinear.push_back({1, {-3, static_cast<double>(-criterion), k, phi, 0, 0, 0, 0, 0, 0}});
    std::vector<std::vector<int>> id(static_cast<size_t>(nx + 1),
                                     std::vector<int>(static_cast<size_t>(ny + 1)));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            id[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                m.AddNode(L * i / nx, h * j / ny, 0, {i == 0, i == 0, 1, 1, 1, 1});
    auto at = [&](int i, int j) { return id[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            testziv::Element e;
            e.type = 4;
            e.attribute = 1;
            e.materialWord = mat | (1 << 16) | (1 << 24);
            e.value[0] = 1;
            e.nodes = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            m.Add(e);
        }
    testziv::Scheme& s = m.AddScheme();
    for (int j = 0; j <= ny; ++j)
        s.loads[at(nx, j)][1] -= factor * collapse * (j == 0 || j == ny ? 0.5 : 1.0) / ny;
    return m;
}

} // namespace

void PlasticCriteriaCase(int nx, int ny, const std::string& dir) {
    const std::string size = std::to_string(nx) + "x" + std::to_string(ny);
    std::printf("plastic_criteria.load_average_before: %s\n", LoadAverage().c_str());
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
                RunCase(name, PlasticCantilever(nx, ny, law.criterion, factor), Run::Nonlinear, false, dir);
            if (law.criterion == 7) anchor = t.totalCpu;
            std::printf("%s.cpu_over_von_mises: %.2f\n", name.c_str(), t.totalCpu / std::max(anchor, 1e-9));
        }
    }
    std::printf("plastic_criteria.load_average_after: %s\n", LoadAverage().c_str());
}

} // namespace solverbench
