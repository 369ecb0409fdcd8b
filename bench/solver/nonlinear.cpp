// Nonlinear statics (P-Delta and large displacements) of the 3D frame
// against its linear statics and against CalculiX with NLGEOM; the
// push-over of the same frame with fibre sections and P-Delta against its
// elastic large-displacement run.
#include "base/threads.h"
#include "solver_bench.h"

#include <cerrno>
#include <functional>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

namespace solverbench {

// The frame of the nonlinear case: the 3D grid frame of nx x nx x nz nodes
// with square bars 0.12 m across (the section CalculiX is given), its
// columns with P-Delta, its beams in large displacements, one scheme of
// gravity and a lateral load at the top.
constexpr double NonlinearBar = 0.12;

testziv::Model NonlinearFrame(int nx, int nz) {
    testziv::Model m = GridFrame(nx, nx, nz, false);
    m.schemes.resize(1);
    for (auto& [node, f] : m.schemes[0].loads)
        f = {2000, 0, -10000, 0, 0, 0};
    m.nonlinear.push_back({2, {}});
    m.nonlinear.push_back({4, {}});
    const double a = NonlinearBar, J = a * a * a * a / 12;
    const double Js = 0.1406 * a * a * a * a; // Saint-Venant torsion of a square
    for (auto& e : m.elements) {
        const auto& p = m.nodes[static_cast<size_t>(e.nodes[0] - 1)];
        const auto& q = m.nodes[static_cast<size_t>(e.nodes[1] - 1)];
        e.attribute = std::fabs(p.z - q.z) > 1e-9 ? 2 : 1;
        e.value = {a * a, Js, J, J, 0, 0};
    }
    return m;
}

// CalculiX's sections of a frame whose bars are all squares `side` across,
// each bar CalculixBarParts B31: a column's (a bar along Z) y axis along
// X, a beam's along Z.
ccxref::Options CalculixFrameSections(const testziv::Model& m, double side) {
    ccxref::Options o;
    for (int e = 1; e <= static_cast<int>(m.elements.size()); ++e) {
        o.sections[e] = {ccxref::Section::Rect, side, side};
        const auto& n = m.elements[static_cast<size_t>(e - 1)].nodes;
        const auto& a = m.nodes[static_cast<size_t>(n[0] - 1)];
        const auto& b = m.nodes[static_cast<size_t>(n[1] - 1)];
        o.yAxis[e] =
            std::fabs(a.z - b.z) > 1e-9 ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 1};
    }
    o.subdivide = CalculixBarParts;
    return o;
}

// CalculiX on a frame of NonlinearFrame: *STATIC with NLGEOM in 10 equal
// increments, each bar CalculixBarParts B31, SPOOLES on every thread of the
// machine, stopped after limit seconds. Prints its time and tip beside
// ours; false when stopped.
bool CalculixOnFrame(const std::string& name, const testziv::Model& m, int tip, const modul::RunTimes& ours,
                     const std::array<double, 3>& ourTip, int limit, const std::string& dir) {
    ccxref::Options o = CalculixFrameSections(m, NonlinearBar);
    o.nlgeomIncrements = 10;
    o.solver = "SPOOLES";
    o.printNodes = {tip};
    const int threads = modul::UsableProcessors();
    std::printf("%s.calculix_threads: %d (SPOOLES)\n", name.c_str(), threads);
    std::printf("%s.calculix_beams_per_bar: %d B31\n", name.c_str(), CalculixBarParts);
    std::printf("%s.load_average_before_calculix: %s\n", name.c_str(), LoadAverage().c_str());
    const ccxref::Printed p =
        ccxref::Run(dir, ccxref::Input(modul::ParseSolverInput(m.Text()), o), threads, limit);
    std::printf("%s.load_average_after_calculix: %s\n", name.c_str(), LoadAverage().c_str());
    if (p.stopped) {
        std::printf("%s.calculix_total: stopped after %d s, unfinished\n", name.c_str(), limit);
        return false;
    }
    std::printf("%s.calculix_total: %.3f s%s\n", name.c_str(), p.seconds, p.ok ? "" : " (failed)");
    if (!p.ok) return true;
    std::printf("%s.ratio_to_calculix: %.3f (ours %.3f s)\n", name.c_str(), ours.total / p.seconds,
                ours.total);
    if (p.displacements.empty() || !p.displacements.back().count(tip)) return true;
    const auto& u = p.displacements.back().at(tip);
    std::printf("%s.calculix_tip: %.6g %.6g %.6g m\n", name.c_str(), u[0], u[1], u[2]);
    double diff = 0, size = 0;
    for (size_t k = 0; k < 3; ++k) {
        diff += (ourTip[k] - u[k]) * (ourTip[k] - u[k]);
        size += u[k] * u[k];
    }
    std::printf("%s.tip_difference: %.3f %% of CalculiX's\n", name.c_str(), 100 * std::sqrt(diff / size));
    return true;
}

// The 3D frame of about 100,000 freedoms (26 x 26 x 25 nodes; --small
// 12 x 12 x 12) in nonlinear statics in 10 steps, against the linear statics
// of the same model in the same run, and against CalculiX on the same
// frame. When CalculiX does not finish within ccxLimit seconds, the frame
// is made smaller (the same family, 2/3 the nodes across each time) until
// it does, and both programs' times and tips are printed on that frame.
// ccxFrame > 0 starts the comparison at that many nodes across (and one
// storey fewer), skipping the sizes CalculiX is known not to finish.
void NonlinearCase(bool small, int ccxLimit, int ccxFrame, const std::string& dir) {
    int n = small ? 12 : 26, nz = small ? 12 : 25;
    const testziv::Model m = NonlinearFrame(n, nz);
    std::array<double, 3> tip{};
    const modul::RunTimes linear = RunCase("nonlinear_linear_anchor", m, Run::Statics, false, dir);
    const modul::RunTimes t = RunCase("nonlinear", m, Run::Nonlinear, false, dir, &tip);
    std::printf("nonlinear.over_linear_total: %.2f\n", t.total / std::max(linear.total, 1e-9));
    std::printf("nonlinear.over_linear_factorisation: %.2f\n",
                t.factorize / std::max(linear.factorize, 1e-9));
    if (!ccxref::Available()) {
        std::printf("nonlinear.calculix: ccx is not installed\n");
        return;
    }
    const bool full = ccxFrame <= 0 || ccxFrame >= n;
    if (full && CalculixOnFrame("nonlinear", m, n * n * nz, t, tip, ccxLimit, dir)) return;
    bool first = !full;
    while (n > 4) {
        if (first)
            n = ccxFrame, nz = std::max(2, ccxFrame - 1), first = false;
        else
            n = n * 2 / 3, nz = nz * 2 / 3;
        const testziv::Model smaller = NonlinearFrame(n, nz);
        const std::string name =
            "nonlinear_" + std::to_string(n) + "x" + std::to_string(n) + "x" + std::to_string(nz);
        std::printf("%s.size: %d nodes, a smaller frame of the same family\n", name.c_str(), n * n * nz);
        const modul::RunTimes ts = RunCase(name, smaller, Run::Nonlinear, false, dir, &tip);
        if (CalculixOnFrame(name, smaller, n * n * nz, ts, tip, ccxLimit, dir)) return;
    }
}

// The last count of yielded bars the module's log gave ("uplastycznione
// elementy N" / "yielded elements N"), 0 when none; -1 when the log says
// nothing of plasticity.
long YieldedBarsInLog(const std::string& log) {
    long count = -1;
    for (const char* key : {"uplastycznione elementy ", "yielded elements "})
        for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
            count = std::atol(log.c_str() + at + std::strlen(key));
    if (count < 0 && (log.find("nie uplastycznił") != std::string::npos ||
                      log.find("no element yielded") != std::string::npos))
        count = 0;
    return count;
}

// Runs a case with the module's log (stdout) caught in a file and passed
// on, returning it.
modul::RunTimes RunCaseLogged(const std::string& name, const testziv::Model& m, const std::string& dir,
                              std::string& log) {
    const std::string path = dir + "/" + name + ".log";
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO), file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDOUT_FILENO);
    close(file);
    const modul::RunTimes t = RunCase(name, m, Run::Nonlinear, false, dir);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    log = text.str();
    std::fputs(log.c_str(), stdout);
    return t;
}

// One run of the module program on the model as a nonlinear statics run
// of its own process: its peak resident memory (the kernel's high-water
// mark of that process, from wait4) and its status code.
struct ProcessPeak {
    int code = -1;
    double peakMB = 0;
};

ProcessPeak RunProgramPeak(const std::string& name, const testziv::Model& m, const std::string& dir) {
    const std::string in = dir + "/" + name + ".ZIV", out = dir + "/" + name + "_process.WYN";
    const std::string par = dir + "/" + name + "_process.TMP", log = dir + "/" + name + "_process.log";
    Write(in, m.Text());
    Write(par, Parameters(in, out, Run::Nonlinear));
    std::filesystem::remove(dir + "/error.tmp");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    std::string program = MODUL_PROGRAM;
    char* argv[] = {program.data(), const_cast<char*>(par.c_str()), nullptr};
    pid_t pid = -1;
    ProcessPeak p;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        std::printf("%s.process: not started (%s)\n", name.c_str(), std::strerror(spawned));
        return p;
    }
    int status = 0;
    rusage u{};
    while (wait4(pid, &status, 0, &u) < 0 && errno == EINTR) {
    }
    p.peakMB = static_cast<double>(u.ru_maxrss) / 1024.0;
    std::ifstream code(dir + "/error.tmp");
    if (!(code >> p.code)) p.code = -1;
    std::filesystem::remove(out);
    std::printf("%s.process_code: %d\n", name.c_str(), p.code);
    std::printf("%s.process_peak_resident: %.1f MB\n", name.c_str(), p.peakMB);
    return p;
}

// Runs `work` with this process's threads on one processor of its set (the
// module counts its threads from the set), then gives the set back.
void OnOneProcessor(const std::function<void()>& work) {
    cpu_set_t all, one;
    CPU_ZERO(&all);
    if (sched_getaffinity(0, sizeof all, &all) != 0) {
        work();
        return;
    }
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
        }
    sched_setaffinity(0, sizeof one, &one);
    work();
    sched_setaffinity(0, sizeof all, &all);
}

// The push-over: the frame of NonlinearFrame with every bar a fibre beam
// (the 0.12 m square as a "Rectangular" section of steel, fy = 235 MPa)
// with P-Delta, against the same frame with every bar elastic in large
// displacements. Its top floor keeps the gravity load, and every top node
// is pushed along X by a prescribed displacement (a stiff support spring)
// to the drift PushoverDriftRatio of its height in 10 steps: far enough for
// the fibre frame's columns and beams to hinge (the log's count of yielded
// bars is printed; a frame loaded as in the nonlinear case stays elastic,
// and a section inside its elastic range skips its fibres, so the elastic
// path alone would be timed). Prints the time per Newton iteration of each (the run's time from
// assembly to the solution over its iterations) and their ratio, with the
// load average (medians of three rounds), on the processors this process
// is given and on one, with the threads of each; the time outside
// assembly, factorisation and solution (building the elements, the
// commits, writing the results); each run's peak resident memory as a
// process of its own (the module program) and their ratio; and the top
// corner's displacement (the drift given, where the support springs hold
// it). The frame is the small one (12 x 12 x 12 nodes) in both modes: its
// fibres (441 a section, 5 sections a bar, 10.5 million) would take many
// times as much in the full frame. --small takes 6 x 6 x 5 nodes, about a
// tenth, pushed to the same drift over its height.
constexpr double PushoverDriftRatio = 1.5 / 38.5; // 1.5 m at the top of 12 storeys

void PushoverCase(bool small, const std::string& dir) {
    const int n = small ? 6 : 12, nz = small ? 5 : 12;
    const double drift = PushoverDriftRatio * 3.5 * (nz - 1); // m at the top
    testziv::Model elastic = NonlinearFrame(n, nz);
    for (auto& e : elastic.elements)
        e.attribute = 1; // large displacements
    const double k = 1e12;
    std::vector<int> top;
    for (auto& [node, f] : elastic.schemes[0].loads) {
        f[0] = 0;
        top.push_back(node);
    }
    for (int node : top)
        elastic.BoundarySpring(node, {drift, 0, 0}, k, false, 3, {drift * k, 0, 0});
    testziv::Model fibre = elastic;
    fibre.nonlinear.push_back({1, {-3, -7, 235e6, 0, 0, 0, 0, 0, 0, 0}});
    size_t bars = 0;
    for (auto& e : fibre.elements)
        if (e.type == modul::BEAM3D) {
            e.attribute = 3 | (2 << 8); // physical with P-Delta
            ++bars;
        }
    fibre.after = "    1\r\n    3  1.000000E-03  Rectangular 0,12x0,12\r\n" +
                  testziv::I(static_cast<long long>(bars), 5) + "\r\n";
    for (size_t e = 1; e <= fibre.elements.size(); ++e)
        if (fibre.elements[e - 1].type == modul::BEAM3D)
            fibre.after += testziv::I(static_cast<long long>(e), 5) + "    3\r\n";
    std::printf("pushover.size: %d x %d x %d nodes, %zu bars\n", n, n, nz, bars);
    std::printf("pushover.top_drift: %.3f m\n", drift);
    auto perIteration = [](const modul::RunTimes& t) {
        long iterations = 0;
        for (int k : t.stepIterations)
            iterations += k;
        return (t.total - t.read - t.write) / static_cast<double>(std::max(1L, iterations));
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // Each run's memory as a process of its own: in this process the
    // resident set only grows from run to run.
    std::printf("pushover.load_average_before: %s\n", LoadAverage().c_str());
    std::printf("pushover.process_threads: %d\n", modul::UsableProcessors());
    const ProcessPeak pe = RunProgramPeak("pushover_elastic_large", elastic, dir);
    const ProcessPeak pf = RunProgramPeak("pushover_fibre_pdelta", fibre, dir);
    std::printf("pushover.memory_ratio: %.2f fibre over elastic (goal <= 3)\n",
                pf.peakMB / std::max(pe.peakMB, 1e-9));
    // Three rounds, each the elastic run and then the fibre run: on a shared
    // machine one pair's ratio swings by a third; the medians are taken.
    // First on the processors given, then on one.
    std::string log;
    const auto rounds = [&](const std::string& tag) {
        const int threads = modul::UsableProcessors();
        std::printf("pushover.%s.threads: %d\n", tag.c_str(), threads);
        std::vector<double> elasticTimes, fibreTimes, fibreOutside;
        for (int round = 0; round < 3; ++round) {
            const modul::RunTimes te = RunCase("pushover_elastic_large", elastic, Run::Nonlinear, false, dir);
            const modul::RunTimes tf =
                log.empty() ? RunCaseLogged("pushover_fibre_pdelta", fibre, dir, log)
                            : RunCase("pushover_fibre_pdelta", fibre, Run::Nonlinear, false, dir);
            elasticTimes.push_back(perIteration(te));
            fibreTimes.push_back(perIteration(tf));
            fibreOutside.push_back(tf.write);
            std::printf("pushover.%s.round_%d: elastic %.3f ms, fibre %.3f ms an iteration, ratio %.3f, "
                        "threads %d, load %s\n",
                        tag.c_str(), round + 1, 1000 * elasticTimes.back(), 1000 * fibreTimes.back(),
                        fibreTimes.back() / std::max(elasticTimes.back(), 1e-12), threads,
                        LoadAverage().c_str());
        }
        const double e = median(elasticTimes), f = median(fibreTimes);
        std::printf("pushover.%s.elastic_large_per_iteration: %.3f ms (median of 3, %d threads)\n",
                    tag.c_str(), 1000 * e, threads);
        std::printf("pushover.%s.fibre_pdelta_per_iteration: %.3f ms (median of 3, %d threads)\n",
                    tag.c_str(), 1000 * f, threads);
        std::printf("pushover.%s.per_iteration_ratio: %.3f (goal <= 1.3, %d threads)\n", tag.c_str(),
                    f / std::max(e, 1e-12), threads);
        std::printf("pushover.%s.fibre_outside_iterations: %.3f s (median of 3, %d threads; building the "
                    "elements, the commits, writing the results)\n",
                    tag.c_str(), median(fibreOutside), threads);
    };
    rounds("given");
    OnOneProcessor([&] { rounds("one"); });
    std::printf("pushover.load_average_after: %s\n", LoadAverage().c_str());
    std::printf("pushover.yielded_bars: %ld of %zu\n", YieldedBarsInLog(log), bars);
}

} // namespace solverbench
