// The parameter files, the models and the choice of cases the solver
// benchmark's cases share.
#include "solver_bench.h"

namespace solverbench {

double PeakResidentMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// The parameter file's text: the two paths, integers 1..16, reals 1..7.
std::string ParameterText(const std::string& in, const std::string& out, const long (&i)[17],
                          const double (&r)[8]) {
    std::string t = in + "\r\n" + out + "\r\n";
    for (int k = 1; k <= 16; ++k)
        t += std::to_string(i[k]) + " ";
    for (int k = 1; k <= 7; ++k) {
        char b[64];
        std::snprintf(b, sizeof b, " %.14E", r[k]);
        t += std::string(b) + (k < 7 ? " " : "");
    }
    return t + "\r\n";
}

std::string Parameters(const std::string& in, const std::string& out, Run run) {
    long i[17] = {};
    double r[8] = {};
    if (run == Run::Modes) i[1] = 1, i[8] = 300, i[9] = 10, r[7] = 1e-8;
    if (run == Run::Newmark) i[1] = 1, i[2] = 2, i[3] = 1000, i[4] = 100, r[1] = 1e-3;
    // Nonlinear statics: 10 load steps, the last written, Newton-Raphson,
    // at most 50 iterations a step ("STOP"), error norm 1e-6.
    if (run == Run::Nonlinear) i[2] = 1, i[3] = 10, i[4] = 10, i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-6;
    // The same with every step written: a load-displacement curve.
    if (run == Run::NonlinearEveryStep)
        i[2] = 1, i[3] = 10, i[4] = 1, i[6] = -50, i[10] = 1, i[13] = 1, r[6] = 1e-6;
    // Nonlinear dynamics: 1,000 Newmark steps of 1 ms, every 100th written,
    // Newton-Raphson, error norm 1e-6, the log in English.
    if (run == Run::NonlinearNewmark)
        i[1] = 1, i[2] = 4, i[3] = 1000, i[4] = 100, i[6] = -50, i[10] = 1, i[13] = 1, i[16] = 1, r[1] = 1e-3,
        r[6] = 1e-6;
    return ParameterText(in, out, i, r);
}

// A rectangular grid frame of nx x ny x nz nodes, bars along every grid
// line, fixed at z = 0 (3D) or at y = 0 in the X-Y plane (2D, nz = 1).
testziv::Model GridFrame(int nx, int ny, int nz, bool plane) {
    testziv::Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const std::array<int, 6> planeFree = {0, 0, 1, 1, 1, 0};
    auto id = [&](int i, int j, int k) { return 1 + i + nx * (j + ny * k); };
    m.nodes.reserve(static_cast<size_t>(nx) * ny * nz + 2);
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const bool base = plane ? j == 0 : k == 0;
                std::array<int, 6> code = base ? fixed : (plane ? planeFree : std::array<int, 6>{});
                m.AddNode(4.0 * i, 3.0 * j, 3.5 * k, code);
            }
    const int up = m.AddNode(0, 0, 1e6, fixed);   // orientation for horizontal bars
    const int side = m.AddNode(1e6, 0, 0, fixed); // and for vertical ones
    const double A = 5.4e-3, Js = 2.0e-7, Jy = 4.0e-5, Jz = 1.4e-5;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) m.Beam(id(i, j, k), id(i + 1, j, k), up, mat, A, Js, Jy, Jz);
                if (j + 1 < ny) m.Beam(id(i, j, k), id(i, j + 1, k), up, mat, A, Js, Jy, Jz);
                if (k + 1 < nz) m.Beam(id(i, j, k), id(i, j, k + 1), side, mat, A, Js, Jy, Jz);
            }
    const int top = plane ? ny - 1 : nz - 1;
    for (int s = 0; s < 3; ++s) {
        testziv::Scheme& sc = m.AddScheme(0, s + 1, "Schemat " + std::to_string(s + 1));
        for (int b = 0; b < (plane ? nx : nx * ny); ++b) {
            const int i = b % nx, j = plane ? top : b / nx, k = plane ? 0 : top;
            std::array<double, 6> f{};
            if (s == 0) f[plane ? 1 : 2] = -10000;
            if (s == 1) f[0] = 2000;
            if (s == 2) f[1] = plane ? -5000 : 2000, f[5] = 300;
            sc.loads[id(i, j, k)] = f;
        }
    }
    return m;
}

// A square plate of n x n QU-SHELL elements, 10 m across, clamped around
// its edge, under a pressure given as nodal loads.
testziv::Model Plate(int n) {
    testziv::Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    auto id = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.AddNode(10.0 * i / n, 10.0 * j / n, 0,
                      (i == 0 || j == 0 || i == n || j == n) ? fixed : std::array<int, 6>{});
    m.elements.reserve(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            testziv::Element e;
            e.type = 6;
            e.materialWord = mat | (1 << 16) | (1 << 24);
            e.nodes = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
            e.value = {0.2, 0, 0, 0, 0, 0};
            m.Add(e);
        }
    testziv::Scheme& s = m.AddScheme(0, 1, "Cisnienie");
    const double cell = 100.0 / (static_cast<double>(n) * n);
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i)
            s.loads[id(i, j)] = {0, 0, -5000 * cell, 0, 0, 0};
    return m;
}

// A block of n x n x n BOD-8w elements, 1 m across, fixed at its base, under
// a load on its top face.
testziv::Model Block(int n) {
    testziv::Model m;
    const int mat = m.AddMaterial(30e9, 0.2, 2500);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const std::array<int, 6> solid = {0, 0, 0, 1, 1, 1};
    auto id = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                m.AddNode(1.0 * i / n, 1.0 * j / n, 1.0 * k / n, k == 0 ? fixed : solid);
    m.elements.reserve(static_cast<size_t>(n) * n * n);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                testziv::Element e;
                e.type = 10;
                e.materialWord = mat | (1 << 16) | (1 << 24);
                e.nodes = {
                    id(i, j, k),     id(i + 1, j, k),     id(i + 1, j + 1, k),     id(i, j + 1, k),
                    id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
                m.Add(e);
            }
    testziv::Scheme& s = m.AddScheme(0, 1, "Nacisk");
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            s.loads[id(i, j, n)] = {1000, 0, -10000, 0, 0, 0};
    return m;
}

std::vector<std::string> only;
// Further PETSc options measured by the case "preconditioners" (--petsc),
// each a choice of its own, and the models its cases take (--models).
std::vector<std::string> extraChoices;
std::string modelsWanted = "plate,block,frame";
// The memory all processes of one run of the module program may take together.
double memoryBudgetMB = 8000;
// --keep: the runs' input, parameter, results and log files are left in the
// run folder (printed), to profile the module program on its own.
bool keepFiles = false;

bool Named(const std::string& name) {
    return std::find(only.begin(), only.end(), name) != only.end();
}

bool Wanted(const std::string& name) {
    return only.empty() || Named(name);
}

testziv::Model FittedFrame3d(bool small, double memoryMB) {
    int nx = small ? 22 : 47, nz = small ? 21 : 46;
    testziv::Model frame3d = GridFrame(nx, nx, nz, false);
    for (int attempt = 0; attempt < 6; ++attempt) {
        const modul::FactorForecast f = modul::ForecastFactor(modul::ParseSolverInput(frame3d.Text()));
        std::printf("frame3d.forecast: %d x %d x %d nodes, %ld freedoms, factor %.0f MB, %.1f Gflop\n", nx,
                    nx, nz, f.equations, f.bytes / 1048576.0, f.flops / 1e9);
        if (f.bytes <= FactorShare * memoryMB * 1048576.0) break;
        const double shrink = std::pow(FactorShare * memoryMB * 1048576.0 / f.bytes, 0.25);
        nx = std::max(2, static_cast<int>(nx * shrink));
        nz = std::max(2, static_cast<int>(nz * shrink));
        frame3d = GridFrame(nx, nx, nz, false);
    }
    std::printf("frame3d.size: %d nodes (%d x %d x %d)\n", nx * nx * nz, nx, nx, nz);
    return frame3d;
}

int TipNode(const testziv::Model& model) {
    int tip = 0;
    double farthest = -1e300;
    for (size_t k = 0; k < model.nodes.size(); ++k) {
        const testziv::Node& node = model.nodes[k];
        const bool held = std::all_of(node.fixed.begin(), node.fixed.end(), [](int f) { return f == 1; });
        if (!held && node.x + node.y + node.z > farthest) {
            farthest = node.x + node.y + node.z;
            tip = static_cast<int>(k) + 1;
        }
    }
    return tip;
}

// The load average of the machine (1, 5 and 15 minutes).
std::string LoadAverage() {
    std::ifstream f("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    f >> a >> b >> c;
    char t[64];
    std::snprintf(t, sizeof t, "%.2f %.2f %.2f", a, b, c);
    return t;
}

} // namespace solverbench
