// The preconditioner of the iterative statics chosen from the model: a frame
// of bars takes the nodal multigrid (hypre's BoomerAMG), whose iterations a
// scheme stay within 40 where the shells' multigrid (GAMG, asked for in
// PETSC_OPTIONS) takes more, on one process and on two, with the direct
// solver's displacements.

#include "module_fixture.h"

#include <algorithm>
#include <cmath>
#include <regex>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// A grid frame of n x n x n nodes, a bar along every grid line, fixed at its
// base; three schemes on its top: down, along X, along Y with a twist.
Model GridFrame(int n) {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    auto at = [&](int i, int j, int k) { return 1 + i + n * (j + n * k); };
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                m.AddNode(4.0 * i, 3.0 * j, 3.5 * k, k == 0 ? Fixed : std::array<int, 6>{});
    const int up = m.AddNode(0, 0, 1e6, Fixed), side = m.AddNode(1e6, 0, 0, Fixed);
    const double A = 5.4e-3, Js = 2.0e-7, Jy = 4.0e-5, Jz = 1.4e-5;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (i + 1 < n) m.Beam(at(i, j, k), at(i + 1, j, k), up, steel, A, Js, Jy, Jz);
                if (j + 1 < n) m.Beam(at(i, j, k), at(i, j + 1, k), up, steel, A, Js, Jy, Jz);
                if (k + 1 < n) m.Beam(at(i, j, k), at(i, j, k + 1), side, steel, A, Js, Jy, Jz);
            }
    const std::array<std::array<double, 6>, 3> loads = {
        std::array<double, 6>{0, 0, -10000, 0, 0, 0}, {2000, 0, 0, 0, 0, 0}, {0, 2000, 0, 0, 0, 300}};
    for (int s = 0; s < 3; ++s) {
        Scheme& sc = m.AddScheme(0, s + 1, "S" + std::to_string(s + 1));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                sc.loads[at(i, j, n - 1)] = loads[static_cast<size_t>(s)];
    }
    return m;
}

Params Cg(double residual) {
    Params p = Params::Statics();
    p.i[7] = 3;
    p.r[5] = residual;
    return p;
}

// The iterations of each scheme from the log's lines "Schemat N: iteracji I".
std::vector<int> SchemeIterations(const std::string& log) {
    static const std::regex line("Schemat [0-9]+: iteracji ([0-9]+)");
    std::vector<int> out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoi((*it)[1]));
    return out;
}

// Every displacement within `tolerance` of the largest of its direction.
void ExpectDisplacements(const testwyn::Results& direct, const testwyn::Results& run, double tolerance,
                         const std::string& what) {
    ASSERT_EQ(run.displacements.size(), direct.displacements.size()) << what;
    for (size_t s = 0; s < direct.displacements.size(); ++s)
        for (size_t k = 0; k < 6; ++k) {
            double top = 0;
            for (const auto& d : direct.displacements[s])
                top = std::max(top, std::fabs(d[k]));
            for (size_t n = 0; n < direct.displacements[s].size(); ++n)
                ASSERT_NEAR(run.displacements[s][n][k], direct.displacements[s][n][k], tolerance * top)
                    << what << ", set " << s + 1 << ", node " << n + 1 << ", direction " << k + 1;
        }
}

} // namespace

TEST(FramePreconditioner, FrameOfBarsTakesTheNodalMultigridWithinFortyIterationsAScheme) {
    if (!MpiAvailable()) GTEST_SKIP() << "mpirun is not installed";
    const std::string text = GridFrame(10).Text();
    const ModuleRun direct = RunText(text, Params::Statics(), 1);
    ASSERT_EQ(direct.outcome.code, 0) << direct.outcome.message;

    // One process, in this process: the solver names its preconditioner.
    {
        TempFolder dir;
        const std::string in = dir / "frame.ZIV", out = dir / "frame.WYN", par = dir / "AST1.TMP";
        WriteFile(in, text);
        WriteFile(par, Cg(1e-10).Text(in, out));
        modul::RunTimes times;
        const modul::RunOutcome o = modul::RunModule(par, &times, true);
        ASSERT_EQ(o.code, 0) << o.message;
        EXPECT_EQ(times.ordering, "BoomerAMG");
        ExpectDisplacements(direct.results, testwyn::Read(ReadFile(out)), 1e-7, "one process");
    }
    // Two processes through the launcher, the module's choice and GAMG asked
    // for: the log names each and gives the iterations of each scheme.
    struct Case {
        const char* petsc;
        const char* solver;
        bool withinForty;
    };
    for (const Case& c : {Case{"", "uwarunkowanie hypre boomeramg", true},
                          Case{"-pc_type gamg", "uwarunkowanie gamg", false}}) {
        TempFolder dir;
        const std::string in = dir / "frame.ZIV", out = dir / "frame.WYN", par = dir / "AST1.TMP";
        WriteFile(in, text);
        WriteFile(par, Cg(1e-8).Text(in, out));
        if (*c.petsc) setenv("PETSC_OPTIONS", c.petsc, 1);
        const modul::RunOutcome o = RunUnderMpi(par, 2, dir / "error.tmp");
        if (*c.petsc) unsetenv("PETSC_OPTIONS");
        const std::string log = ReadFile(par + ".log");
        ASSERT_EQ(o.code, 0) << c.petsc << ": " << o.message << "\n" << log;
        EXPECT_NE(log.find(std::string("Rozwiązywacz: gradienty sprzężone, ") + c.solver), std::string::npos)
            << log;
        const std::vector<int> its = SchemeIterations(log);
        ASSERT_EQ(its.size(), 3u) << log;
        EXPECT_EQ(*std::max_element(its.begin(), its.end()) <= 40, c.withinForty)
            << c.petsc << ": " << its[0] << ", " << its[1] << ", " << its[2];
        ExpectDisplacements(direct.results, testwyn::Read(ReadFile(out)), 1e-5, c.petsc);
    }
}
