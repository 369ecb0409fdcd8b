// Nonlinear dynamics of a frame against the linear Newmark run and against
// CalculiX's direct integration.
#include "solver_bench.h"

namespace solverbench {

// The frame of the nonlinear dynamics: the grid frame of nx x ny x nz nodes
// with square bars `side` across (A, I and Saint-Venant torsion of the
// square, as CalculiX is given), its columns with P-Delta and its beams in
// large displacements, one scheme of a lateral and a vertical load at the
// top raised and lowered again over 0.5 s.
const std::vector<std::array<double, 2>> DynamicRows = {{0, 0}, {0.25, 1}, {0.5, 0}};

testziv::Model NonlinearDynamicsFrame(int nx, int ny, int nz, double side) {
    testziv::Model m = GridFrame(nx, ny, nz, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.schemes[0].rows = DynamicRows;
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    const double J = side * side * side * side / 12, Js = 0.1406 * side * side * side * side;
    for (auto& e : m.elements) {
        const auto& a = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(a.z - b.z) > 1e-9 ? 2 : 1;
        e.value = {side * side, Js, J, J, 0, 0};
    }
    return m;
}

// A tip's displacement history: the time and x, y, z of each printed step.
using TipHistory = std::vector<std::pair<double, std::array<double, 3>>>;

// The module's Newmark run (linear, or nonlinear with Newton-Raphson to
// 1e-8) of 1,000 steps of 1 ms on the consistent mass, every `every`th step
// written: the tip's history.
TipHistory ModuleTipHistory(const std::string& name, const testziv::Model& m, bool nonlinear, int every,
                            int tip, const std::string& dir, modul::RunTimes& t) {
    long i[17] = {};
    double r[8] = {};
    i[1] = 1, i[2] = nonlinear ? 4 : 2, i[3] = 1000, i[4] = every, i[11] = 1, r[1] = 1e-3;
    if (nonlinear) i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-8;
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + ".WYN";
    Write(in, m.Text());
    Write(dir + "/AST1.TMP", ParameterText(in, out, i, r));
    const modul::RunOutcome o = modul::RunModule(dir + "/AST1.TMP", &t, true);
    std::printf("%s.code: %d\n", name.c_str(), o.code);
    TipHistory h;
    if (o.code != 0) {
        std::printf("%s.message: %s\n", name.c_str(), o.message.c_str());
        return h;
    }
    std::printf("%s.total: %.3f s\n", name.c_str(), t.total);
    std::ifstream f(out, std::ios::binary);
    const testwyn::Results w =
        testwyn::Read(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    for (size_t k = 0; k < w.displacements.size(); ++k)
        h.push_back({1e-3 * every * static_cast<double>(k + 1),
                     {w.Disp(static_cast<int>(k), tip, 0), w.Disp(static_cast<int>(k), tip, 1),
                      w.Disp(static_cast<int>(k), tip, 2)}});
    std::filesystem::remove(out);
    return h;
}

// The tip's history as ccx printed it in ref.dat: each block of
// displacements names its time.
TipHistory CalculixTipHistory(const std::string& dir, int tip) {
    TipHistory h;
    std::ifstream f(dir + "/ref.dat");
    double time = -1;
    for (std::string line; std::getline(f, line);) {
        const size_t at = line.find("displacements (vx,vy,vz)");
        if (at != std::string::npos) {
            const size_t t = line.find("time");
            time = t == std::string::npos ? -1 : std::atof(line.c_str() + t + 4);
            continue;
        }
        std::istringstream in(line);
        int node = 0;
        std::array<double, 3> u{};
        if (time >= 0 && in >> node >> u[0] >> u[1] >> u[2] && node == tip) h.push_back({time, u});
    }
    return h;
}

// The largest difference of the x histories at the module's times (ccx's
// printed times matched to 1e-6 s), in % of the module's peak; prints both
// peaks and the samples compared.
void CompareHistories(const std::string& name, const TipHistory& ours, const TipHistory& ccx) {
    double peak = 0, peakCcx = 0, worst = 0, at = 0;
    int matched = 0;
    for (const auto& [t, u] : ours) {
        peak = std::max(peak, std::fabs(u[0]));
        for (const auto& [tc, uc] : ccx)
            if (std::fabs(tc - t) < 1e-6) {
                ++matched;
                peakCcx = std::max(peakCcx, std::fabs(uc[0]));
                if (std::fabs(u[0] - uc[0]) > worst) worst = std::fabs(u[0] - uc[0]), at = t;
            }
    }
    std::printf("%s.samples: %d of %zu (ccx printed %zu)\n", name.c_str(), matched, ours.size(), ccx.size());
    std::printf("%s.peak_tip_x: %.6g m (CalculiX %.6g m)\n", name.c_str(), peak, peakCcx);
    std::printf("%s.largest_difference: %.2f %% of the peak (at t = %.3f s)\n", name.c_str(),
                100 * worst / std::max(peak, 1e-300), at);
}

// The comparison frame (a plane frame of 4 x 4 nodes in the X-Z plane, its
// slender square bars 0.1 m across, so that CalculiX's beams, which shear,
// bend as ours, and no bar twists: CalculiX's expanded beams are much
// stiffer in torsion, and a 3D frame's sway twists its beams) against CalculiX
// on the same model: *DYNAMIC, ALPHA=0 (its HHT becomes Newmark's average
// acceleration), the same 1 ms step, the same time function, its beams B31
// (CalculixBarParts a bar: with four, its expanded beams bent the frame
// 11 % too stiffly) with the consistent mass of their bricks against our
// consistent mass. The linear history first (no NLGEOM against our linear
// Newmark), then the nonlinear (NLGEOM against our P-Delta columns and
// corotational beams); the largest difference of the tip's x history over
// the run in % of its peak, and the times.
void NonlinearDynamicsCalculix(const std::string& dir) {
    const int n = 4, tip = n * n, every = 10;
    const double side = 0.1;
    const testziv::Model m = NonlinearDynamicsFrame(n, 1, n, side);
    std::printf("nonlinear_dynamics_ccx.size: %d x 1 x %d nodes, bars %.2f m square\n", n, n, side);
    ccxref::Options o = CalculixFrameSections(m, side);
    o.printNodes = {tip};
    o.dynamic = {1e-3, 1.0, every, DynamicRows};
    for (const bool nonlinear : {false, true}) {
        const std::string name = nonlinear ? "nonlinear_dynamics_ccx" : "nonlinear_dynamics_ccx_linear";
        modul::RunTimes t;
        const TipHistory ours = ModuleTipHistory(name, m, nonlinear, every, tip, dir, t);
        o.nlgeomIncrements = nonlinear ? 1 : 0;
        std::printf("%s.load_average_before_calculix: %s\n", name.c_str(), LoadAverage().c_str());
        const ccxref::Printed p = ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), 2);
        std::printf("%s.load_average_after_calculix: %s\n", name.c_str(), LoadAverage().c_str());
        std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
        if (!p.ok) continue;
        if (p.seconds > 0) std::printf("%s.ratio_to_calculix: %.3f\n", name.c_str(), t.total / p.seconds);
        CompareHistories(name, ours, CalculixTipHistory(dir, tip));
    }
}

// The frame of the case "nonlinear" (12 x 12 x 12 nodes, --small 6 x 6 x 6:
// 1,000 Newmark steps at its full size would take hours) with its columns'
// P-Delta and its beams in large displacements, under its loads raised and
// lowered again over 0.5 s, in 1,000 Newmark steps of 1 ms with equilibrium
// iterations, against the linear Newmark run of the same model; the module's
// log gives the iterations a step. With CalculiX, the comparison frame.
void NonlinearDynamicsCase(bool small, bool ccx, const std::string& dir) {
    const int n = small ? 6 : 12;
    testziv::Model m = GridFrame(n, n, n, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.schemes[0].rows = DynamicRows;
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    for (auto& e : m.elements) {
        const auto& a = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(a.z - b.z) > 1e-9 ? 2 : 1;
    }
    std::printf("nonlinear_dynamics.size: %d x %d x %d nodes\n", n, n, n);
    std::printf("nonlinear_dynamics.load_average: %s\n", LoadAverage().c_str());
    const modul::RunTimes linear = RunCase("nonlinear_dynamics_linear_anchor", m, Run::Newmark, false, dir);
    const modul::RunTimes t = RunCase("nonlinear_dynamics", m, Run::NonlinearNewmark, false, dir);
    std::printf("nonlinear_dynamics.over_linear_total: %.2f\n", t.total / std::max(linear.total, 1e-9));
    if (ccx) NonlinearDynamicsCalculix(dir);
}

} // namespace solverbench
