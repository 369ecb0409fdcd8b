#pragma once
// Runs the module library on a test model in a temporary folder, the way the
// program starts it: a solver input, a parameter file, then the results and
// "error.tmp" read back.

#include "module_run.h"
#include "wyn_reader.h"
#include "ziv_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace testziv {

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

class TempFolder {
  public:
    TempFolder() {
        char t[] = "/tmp/modul264-XXXXXX";
        path_ = mkdtemp(t);
    }
    ~TempFolder() {
        if (!std::getenv("MODUL_KEEP")) std::filesystem::remove_all(path_);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

struct Params {
    int i[17] = {};
    double r[8] = {};
    static Params Statics() { return Params(); }
    static Params Eigen(int modes, bool consistent) {
        Params p;
        p.i[1] = 1;
        p.i[8] = 200;
        p.i[9] = modes;
        p.i[11] = consistent ? 1 : 0;
        p.r[7] = 1e-10;
        return p;
    }
    // Linear dynamics: method 1 central differences, 2 Newmark, 5 modal;
    // `steps` steps of dt, every `every`-th written.
    static Params Dynamics(int method, double dt, int steps, int every) {
        Params p;
        p.i[1] = 1;
        p.i[2] = method;
        p.i[3] = steps;
        p.i[4] = every;
        p.r[1] = dt;
        if (method == 5) {
            p.i[8] = 500;
            p.i[9] = 1000;
            p.r[7] = 1e-12;
        }
        return p;
    }
    // Nonlinear statics by Newton-Raphson with the tangent matrix: `steps`
    // load steps, every `every`-th written, STOP after 50 iterations, error
    // norm `norm`.
    static Params NonlinearStatics(int steps, double norm = 1e-8, int every = 1) {
        Params p;
        p.i[2] = 1;
        p.i[3] = steps;
        p.i[4] = every;
        p.r[6] = norm;
        p.Newton();
        return p;
    }
    // Nonlinear dynamics by `method` (1 central differences, 2 or 4
    // Newmark) with the same iterations, error norm 1e-8.
    static Params NonlinearDynamics(int method, double dt, int steps, int every) {
        Params p = Dynamics(method, dt, steps, every);
        p.r[6] = 1e-8;
        p.Newton();
        return p;
    }
    // Newton-Raphson iterations with the tangent matrix, STOP after 50.
    void Newton() {
        i[6] = -50;
        i[10] = 1;
        i[13] = 1;
    }
    std::string Text(const std::string& in, const std::string& out) const {
        std::string t = in + "\r\n" + out + "\r\n";
        for (int k = 1; k <= 16; ++k)
            t += std::to_string(i[k]) + " ";
        for (int k = 1; k <= 7; ++k) {
            char b[64];
            std::snprintf(b, sizeof b, "%23.14E", r[k]);
            t += std::string(b) + (k < 7 ? " " : "");
        }
        return t + "\r\n";
    }
};

// How this test program runs the module: in its own process (the default),
// or with MODUL_TEST_PROCESSES=N through mpirun on N processes; with
// MODUL_TEST_SOLVER=3 or 4 every run that chooses no solver takes that
// iterative one, at a relative residual of 1e-12.
struct RunMode {
    int processes = 1;
    int solver = 0;
};
inline const RunMode& Mode() {
    static const RunMode mode = [] {
        RunMode m;
        if (const char* p = std::getenv("MODUL_TEST_PROCESSES")) m.processes = std::max(1, std::atoi(p));
        if (const char* s = std::getenv("MODUL_TEST_SOLVER")) m.solver = std::atoi(s);
        return m;
    }();
    return mode;
}

inline bool MpiAvailable() {
    return std::system("command -v mpirun >/dev/null 2>&1") == 0;
}

// The program that runs on several processes through mpirun: the module
// the sanitizers check, or in the test program of the heaviest runs the
// unchecked one (tests/support/launched_module.cpp).
extern const char* const LaunchedModuleProgram;
inline std::string LaunchedProgram() {
    return LaunchedModuleProgram;
}

// Runs the module program through mpirun on the parameter file; the outcome
// from its status file. `environment` holds further variables of the run
// ("NAME=value ...").
inline modul::RunOutcome RunUnderMpi(const std::string& parameters, int processes, const std::string& status,
                                     const std::string& environment = {}) {
    const std::string log = parameters + ".log";
    // An MPI started in this process (as a singleton, for an iterative run)
    // leaves its own variables in the environment; the launcher's children
    // must not see them.
    std::string clear = "env";
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* prefix : {"OMPI_", "PMIX_", "PMI_", "OPAL_", "HYDRA_"})
            if (v.rfind(prefix, 0) == 0) clear += " -u " + v.substr(0, v.find('='));
    }
    const std::string cmd =
        clear +
        " OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMPI_MCA_btl=self,vader "
        "OMPI_MCA_rmaps_base_oversubscribe=1 OMP_WAIT_POLICY=PASSIVE OPENBLAS_NUM_THREADS=1 " +
        (environment.empty() ? std::string() : environment + " ") + "mpirun -np " +
        std::to_string(processes) + " '" + LaunchedProgram() + "' '" + parameters + "' > '" + log + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    modul::RunOutcome o;
    o.statusPath = status;
    std::ifstream f(status);
    std::string line;
    if (!std::getline(f, line)) {
        o.code = -1;
        o.message = "no status file; mpirun returned " + std::to_string(rc) + ": " + ReadFile(log);
        return o;
    }
    o.code = std::atoi(line.c_str());
    std::getline(f, o.message);
    if (!o.message.empty() && o.message.back() == '\r') o.message.pop_back();
    return o;
}

struct ModuleRun {
    modul::RunOutcome outcome;
    std::string statusText;
    bool resultsWritten = false;
    testwyn::Results results;
};

// The log's line holding `label` (empty when none does).
inline std::string LogLineWith(const std::string& log, const std::string& label) {
    const size_t at = log.find(label);
    if (at == std::string::npos) return {};
    return log.substr(at, log.find_first_of("\r\n", at) - at);
}

// A run of linear statics was solved by the solver it asked for: on several
// processes the log's solver line names the processes and the iterative
// method, on one process an iterative run's preconditioner stands where a
// direct run's ordering would. So a solver path whose variables did not
// arrive fails instead of passing on the default solver.
inline void ExpectSolverAsked(const Params& p, int processes, const ModuleRun& r, const std::string& ordering,
                              const std::string& log) {
    if (r.outcome.code != 0 || r.results.lines.size() < 2 ||
        r.results.lines[1].find("LINEAR STATICS") == std::string::npos)
        return;
    const int asked = p.i[7];
    if (processes > 1) {
        std::string line = LogLineWith(log, "Rozwiązywacz: ");
        if (line.empty()) line = LogLineWith(log, "Solver: ");
        EXPECT_NE(line.find(" " + std::to_string(processes)), std::string::npos)
            << "the run on " << processes << " processes names no solver over them:\n"
            << log;
        if (asked == 3 || asked == 4) {
            const bool cg = line.find("gradienty sprzężone") != std::string::npos ||
                            line.find("conjugate gradients") != std::string::npos;
            const bool minres = line.find("minimalne residua") != std::string::npos ||
                                line.find("minimal residuals") != std::string::npos;
            EXPECT_TRUE(asked == 3 ? cg : minres) << "asked for solver " << asked << ": " << line;
        }
    } else if (asked == 3 || asked == 4) {
        EXPECT_TRUE(ordering == "GAMG" || ordering == "BDDC")
            << "asked for solver " << asked << ", solved with the ordering " << ordering;
    }
}

// Runs the module on the input text; the results are parsed when written.
inline ModuleRun RunText(const std::string& zivText, const Params& given = Params::Statics(),
                         int processes = Mode().processes) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    Params p = given;
    if (Mode().solver != 0 && p.i[7] == 0) {
        p.i[7] = Mode().solver;
        p.i[5] = 999999;
        p.r[5] = 1e-12;
    }
    WriteFile(in, zivText);
    WriteFile(par, p.Text(in, out));
    ModuleRun r;
    modul::RunTimes times;
    if (processes > 1)
        r.outcome = RunUnderMpi(par, processes, dir / "error.tmp");
    else
        r.outcome = modul::RunModule(par, &times, true);
    r.statusText = ReadFile(dir / "error.tmp");
    r.resultsWritten = std::filesystem::exists(out);
    if (r.resultsWritten && r.outcome.code == 0) r.results = testwyn::Read(ReadFile(out));
    ExpectSolverAsked(p, processes, r, times.ordering,
                      processes > 1 ? ReadFile(par + ".log") : std::string());
    return r;
}

inline ModuleRun RunModel(const Model& m, const Params& p = Params::Statics()) {
    ModuleRun r = RunText(m.Text(), p);
    EXPECT_EQ(r.outcome.code, 0) << r.outcome.message;
    return r;
}

// A run on one process with its log (the module's standard output) and its
// stage figures kept; its results are read whenever the module wrote them
// (a run stopped with code 8 writes the sets of the steps it completed).
struct LoggedRun {
    ModuleRun run;
    std::string log;
    modul::RunTimes times;
};

inline LoggedRun RunLogged(const Model& m, const Params& p) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", out = dir / "model.WYN", par = dir / "AST1.TMP";
    WriteFile(in, m.Text());
    WriteFile(par, p.Text(in, out));
    LoggedRun r;
    testing::internal::CaptureStdout();
    r.run.outcome = modul::RunModule(par, &r.times, false);
    r.log = testing::internal::GetCapturedStdout();
    r.run.resultsWritten = std::filesystem::exists(out);
    if (r.run.resultsWritten) r.run.results = testwyn::Read(ReadFile(out));
    return r;
}

// The load factor at which a curve (load factor top i / n at the i-th of
// its n deflections, 0 at 0) reaches the deflection w: the parabola through
// the three points about w; -1 beyond the curve's end.
inline double LoadAt(const std::vector<double>& curve, double w, double top = 1) {
    const size_t n = curve.size();
    std::vector<double> ws = {0}, ls = {0};
    for (size_t i = 0; i < n; ++i) {
        ws.push_back(curve[i]);
        ls.push_back(top * static_cast<double>(i + 1) / static_cast<double>(n));
    }
    for (size_t i = 1; i <= n; ++i) {
        if (std::fabs(w) > std::fabs(ws[i])) continue;
        const size_t j = std::min(std::max<size_t>(i, 2), n) - 2; // points j, j + 1, j + 2
        double load = 0;
        for (size_t a = j; a < j + 3; ++a) {
            double term = ls[a];
            for (size_t b = j; b < j + 3; ++b)
                if (b != a) term *= (w - ws[b]) / (ws[a] - ws[b]);
            load += term;
        }
        return load;
    }
    return -1;
}

} // namespace testziv
