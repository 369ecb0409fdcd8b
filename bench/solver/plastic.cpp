// Plasticity: a block of BOD-8w pressed past first yield, against
// CalculiX's *PLASTIC.
#include "base/threads.h"
#include "solver_bench.h"

namespace solverbench {

// The plastic block: BOD-8w of a unit cube in n x n x n elements, fixed at
// its base, under a uniform pressure p on its top (nodal loads of the
// pressure: a quarter at the corners, a half along the edges). A von Mises
// material (E = 30 GPa, v = 0.2) hardens linearly from fy = p / 1.6 at
// first yield to 2 fy at 2 % strain and is perfectly plastic beyond: the
// block's bulk is elastic up to step 6 of 10 (only the corners of its base
// yield) and flows from step 7, to about 1 % plastic strain at step 10.
constexpr double PlasticPressure = 1e6, PlasticE = 30e9;
constexpr double PlasticFy = PlasticPressure / 1.6, PlasticF2 = 2 * PlasticFy, PlasticE2 = 0.02;

testziv::Model PlasticBlock(int n) {
    testziv::Model m = Block(n);
    const double fy = PlasticFy, f2 = PlasticF2, e2 = PlasticE2, E = PlasticE;
    m.nonlinear.push_back({1, {-3, -7, -2, 0, 0, 0, 0, 0, 0, 0}});
    m.nonlinear.push_back({6, {fy, fy / E, 0, f2, e2, 1, 0, 0, 0, 0}});
    for (auto& e : m.elements)
        e.attribute = 1;
    for (auto& [node, f] : m.schemes[0].loads) {
        const int i = (node - 1) % (n + 1), j = (node - 1) / (n + 1) % (n + 1);
        const double share = (i == 0 || i == n ? 0.5 : 1) * (j == 0 || j == n ? 0.5 : 1) / (n * n);
        f = {0, 0, -PlasticPressure * share, 0, 0, 0};
    }
    return m;
}

// The top's nodes of PlasticBlock(n).
std::vector<int> TopNodes(int n) {
    std::vector<int> top;
    for (int k = 0; k < (n + 1) * (n + 1); ++k)
        top.push_back(1 + n * (n + 1) * (n + 1) + k);
    return top;
}

// The mean settlement of the top, per load step (ours: per written set).
std::vector<double> MeanSettlement(const testwyn::Results& w, const std::vector<int>& top) {
    std::vector<double> curve;
    for (size_t set = 0; set < w.displacements.size(); ++set) {
        double sum = 0;
        for (int node : top)
            sum -= w.Disp(static_cast<int>(set), node, 2);
        curve.push_back(sum / static_cast<double>(top.size()));
    }
    return curve;
}

std::vector<double> MeanSettlement(const ccxref::Printed& p, const std::vector<int>& top) {
    std::vector<double> curve;
    for (const auto& level : p.displacements) {
        double sum = 0;
        for (int node : top)
            sum -= level.count(node) ? level.at(node)[2] : 0;
        curve.push_back(sum / static_cast<double>(top.size()));
    }
    return curve;
}

// CalculiX on PlasticBlock(n): *PLASTIC with the same curve (its plastic
// strain from 0 at fy), NLGEOM off, printed at the same 10 load levels; on
// every thread of the machine, stopped after limit seconds. Prints its time,
// our time over it, and both load-displacement curves with their largest
// difference. False when stopped.
bool CalculixOnPlasticBlock(const std::string& name, const testziv::Model& m, int n, const std::string& brick,
                            const modul::RunTimes& ours, const std::vector<double>& ourCurve, int limit,
                            const std::string& dir) {
    ccxref::Options o;
    o.loadLevels = 10;
    o.brick = brick;
    o.solver = "SPOOLES";
    o.printNodes = TopNodes(n);
    o.plastic = {{PlasticFy, 0}, {PlasticF2, PlasticE2 - PlasticF2 / PlasticE}};
    const int threads = modul::UsableProcessors();
    const std::string tag = name + ".calculix_" + brick;
    std::printf("%s_threads: %d (SPOOLES)\n", tag.c_str(), threads);
    std::printf("%s_load_average_before: %s\n", tag.c_str(), LoadAverage().c_str());
    const ccxref::Printed p =
        ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), threads, limit);
    std::printf("%s_load_average_after: %s\n", tag.c_str(), LoadAverage().c_str());
    if (p.stopped) {
        std::printf("%s_total: stopped after %d s, unfinished\n", tag.c_str(), limit);
        return false;
    }
    std::printf("%s_total: %.3f s%s\n", tag.c_str(), p.seconds, p.ok ? "" : " (failed)");
    if (!p.ok) {
        std::ifstream f(dir + "/ref.log");
        std::string line, last;
        while (std::getline(f, line))
            if (line.find("ERROR") != std::string::npos) last = line;
        std::printf("%s_error: %s\n", tag.c_str(), last.c_str());
        return true;
    }
    std::printf("%s_ratio: %.3f (ours %.3f s)\n", tag.c_str(), ours.total / p.seconds, ours.total);
    const std::vector<double> theirs = MeanSettlement(p, TopNodes(n));
    if (theirs.size() != ourCurve.size()) {
        std::printf("%s_curve: %zu levels against our %zu\n", tag.c_str(), theirs.size(), ourCurve.size());
        return true;
    }
    double worst = 0;
    for (size_t k = 0; k < theirs.size(); ++k) {
        const double diff = 100 * (ourCurve[k] - theirs[k]) / std::fabs(theirs[k]);
        std::printf("%s_level_%zu: load %.0f %%, settlement ours %.6g m, CalculiX %.6g m, %+.2f %%\n",
                    tag.c_str(), k + 1, 10.0 * static_cast<double>(k + 1), ourCurve[k], theirs[k], diff);
        worst = std::max(worst, std::fabs(diff));
    }
    std::printf("%s_curve_difference: %.2f %% at most\n", tag.c_str(), worst);
    return true;
}

// The block of BOD-8w (32 x 32 x 32 elements, about 100,000 freedoms;
// --small 12) of PlasticBlock in 10 Newton-Raphson steps, every step
// written; against CalculiX whenever ccx is installed: C3D8I (the
// incompatible modes of our brick) and C3D8 (full integration: stiffer
// once the flow is plastic, isochoric). When CalculiX does not finish within
// ccxLimit seconds, both programs run on a smaller block (2/3 the elements
// along each side each time) and that block's size is printed.
void PlasticCase(bool small, int ccxLimit, const std::string& dir) {
    for (int n = small ? 12 : 32; n >= 4; n = n * 2 / 3) {
        const std::string name =
            "plastic" + (n == (small ? 12 : 32) ? std::string() : "_" + std::to_string(n));
        std::printf("%s.size: %d x %d x %d elements\n", name.c_str(), n, n, n);
        const testziv::Model m = PlasticBlock(n);
        std::printf("%s.load_average_before: %s\n", name.c_str(), LoadAverage().c_str());
        testwyn::Results w;
        const modul::RunTimes t = RunCase(name, m, Run::NonlinearEveryStep, false, dir, nullptr, &w);
        const std::vector<double> curve = MeanSettlement(w, TopNodes(n));
        for (size_t k = 0; k < curve.size(); ++k)
            std::printf("%s.level_%zu: load %.0f %%, settlement %.6g m\n", name.c_str(), k + 1,
                        10.0 * static_cast<double>(k + 1), curve[k]);
        if (!ccxref::Available()) {
            std::printf("%s.calculix: ccx is not installed\n", name.c_str());
            return;
        }
        if (!CalculixOnPlasticBlock(name, m, n, "C3D8I", t, curve, ccxLimit, dir)) continue;
        CalculixOnPlasticBlock(name, m, n, "C3D8", t, curve, ccxLimit, dir);
        return;
    }
}

} // namespace solverbench
