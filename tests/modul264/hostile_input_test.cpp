// Damaged and hostile input the module must refuse at once, with its code,
// a message naming the place and no results file: element orders it does
// not compute, files that are no regular files, results that would replace
// the run's own files, parameters out of range, values the program's single
// precision cannot hold. And what it must compute rather than refuse: a wall
// in a tilted plane.

#include "base/text_format.h"
#include "element_axes.h"
#include "module_fixture.h"

#include <Eigen/Geometry>
#include <cmath>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Nu = 0.3;

// A cantilever along X of one BEAM-3D of the given order, its internal nodes
// evenly along it, loaded at the tip.
Model Cantilever(int order, double L = 3, double P = 1000) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(L, 0, 0), o = m.AddNode(0, 1, 0, Fixed);
    std::vector<int> inner;
    for (int k = 1; k < order; ++k)
        inner.push_back(m.AddNode(L * k / order, 0, 0));
    m.Beam(a, b, o, mat, 0.01, 3e-5, 2e-5, 5e-5, order, inner);
    m.AddScheme().loads[b] = {0, 0, -P, 0, 0, 0};
    return m;
}

// One element of a type whose node list does not grow with the order,
// written with the order byte set.
Model OneElement(int type, int order, int nodes) {
    Model m;
    const int mat = m.AddMaterial(E, Nu);
    std::vector<int> list;
    for (int k = 0; k < nodes; ++k)
        list.push_back(m.AddNode(k % 2, k / 2, 0, k == 0 ? Fixed : std::array<int, 6>{}));
    if (nodes >= 4) std::swap(list[2], list[3]); // corners around the square
    AddElement(m, type, list, mat, 0.1, order);
    m.AddScheme().loads[2] = {1, 0, 0, 0, 0, 0};
    return m;
}

ModuleRun RunWithFiles(const std::string& in, const std::string& out, const std::string& par,
                       const Params& p) {
    WriteFile(par, p.Text(in, out));
    ModuleRun r;
    r.outcome = modul::RunModule(par, nullptr, true);
    return r;
}

} // namespace

// Orders the module does not compute are refused as the input is read
// (code 5), whatever the type; a bar of any order up to the highest is the
// exact cantilever.
TEST(HostileInput, ElementOrders) {
    const double L = 3, P = 1000, EJ = E * 2e-5;
    for (int order : {1, 7, 8, 24}) {
        const ModuleRun run = RunModel(Cantilever(order, L, P));
        EXPECT_NEAR(run.results.Disp(0, 2, 2), -P * L * L * L / (3 * EJ), 1e-6 * P * L * L * L / (3 * EJ))
            << order;
    }
    struct Case {
        const char* what;
        Model model;
    };
    const Case cases[] = {
        {"BEAM-3D of order 25", Cantilever(25)},
        {"TRUS-3D of order 2",
         [] {
             Model m;
             const int mat = m.AddMaterial(E, Nu);
             const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(2, 0, 0), c = m.AddNode(1, 0, 0);
             Element e;
             e.type = modul::TRUS3D;
             e.materialWord = MaterialWord(mat, 2);
             e.nodes = {a, b, 0, c};
             m.Add(e);
             m.AddScheme().loads[b] = {1, 0, 0, 0, 0, 0};
             return m;
         }()},
        {"QU-PSN of order 3",
         [] {
             Model m = OneElement(modul::QUPSN, 1, 4);
             m.elements[0].materialWord = MaterialWord(m.elements[0].materialWord & 0xFF, 3);
             for (int k = 0; k < 8; ++k)
                 m.elements[0].nodes.push_back(m.AddNode(0.5, 0.1 * k, 0));
             return m;
         }()},
        {"PL-4wP of order 2", OneElement(modul::PL4WP, 2, 4)},
        {"SH-4wP of order 2", OneElement(modul::SH4WP, 2, 4)},
        {"PSN-4wP of order 2", OneElement(modul::PSN4WP, 2, 4)},
        {"SPRING of order 2",
         [] {
             Model m;
             const int mat = m.AddMaterial(E, Nu);
             const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
             Element e;
             e.type = modul::SPRING;
             e.materialWord = MaterialWord(mat, 2);
             e.nodes = {a, b};
             e.value = {1e-4, 0, 0, 0, 0, 0};
             m.Add(e);
             m.AddScheme().loads[b] = {1, 0, 0, 0, 0, 0};
             return m;
         }()},
    };
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.model.Text());
        EXPECT_EQ(run.outcome.code, 5) << c.what << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("rząd"), std::string::npos)
            << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
    }
}

// A folder, a pipe or a device in place of the input or the parameter file
// is refused at once naming the path: nothing waits on a pipe, nothing reads
// without end.
TEST(HostileInput, FilesThatAreNoRegularFiles) {
    TempFolder dir;
    const std::string pipe = dir / "pipe.ZIV", folder = dir / "folder.ZIV", link = dir / "link.ZIV";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink("/dev/zero", link);
    for (const std::string& in : {pipe, folder, std::string("/dev/zero"), link}) {
        const ModuleRun run = RunWithFiles(in, dir / "model.WYN", dir / "AST1.TMP", Params());
        EXPECT_EQ(run.outcome.code, 2) << in << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(in + " nie jest zwykłym plikiem"), std::string::npos)
            << run.outcome.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "model.WYN"));
    }
    for (const std::string& par : {pipe, folder, std::string("/dev/zero")}) {
        const modul::RunOutcome o = modul::RunModule(par, nullptr, true);
        EXPECT_EQ(o.code, 1) << par << ": " << o.message;
        EXPECT_NE(o.message.find(par), std::string::npos) << o.message;
    }
    // A parameter file far larger than two paths and 23 numbers.
    WriteFile(dir / "big.TMP", std::string(100000, '1'));
    EXPECT_EQ(modul::RunModule(dir / "big.TMP", nullptr, true).code, 1);
}

// An output that names the input or the parameter file (in any spelling,
// through a link), or whose status file would, is refused with code 1: the
// input stays as it was.
TEST(HostileInput, ResultsNeverReplaceTheRunsFiles) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "sub");
    const std::string in = dir / "model.ZIV", par = dir / "AST1.TMP";
    const std::string text = Cantilever(1).Text();
    std::filesystem::create_symlink(in, dir / "alias.ZIV");
    const std::string outputs[] = {in, dir.Path() + "/sub/../model.ZIV", dir / "alias.ZIV", par};
    for (const std::string& out : outputs) {
        WriteFile(in, text);
        const ModuleRun run = RunWithFiles(in, out, par, Params());
        EXPECT_EQ(run.outcome.code, 1) << out << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("zastąpiłby"), std::string::npos) << run.outcome.message;
        EXPECT_EQ(ReadFile(in), text) << out;
    }
    // The status file "error.tmp" beside the results would be the input.
    const std::string status = dir / "sub/error.tmp";
    WriteFile(status, text);
    const ModuleRun run = RunWithFiles(status, dir / "sub/model.WYN", par, Params());
    EXPECT_EQ(run.outcome.code, 1) << run.outcome.message;
    EXPECT_EQ(ReadFile(status), text);
    EXPECT_FALSE(std::filesystem::exists(dir / "sub/model.WYN"));
}

// Every integer of the parameter file within its range, named when not.
TEST(HostileInput, ParametersOutOfRange) {
    struct Case {
        int slot;
        const char* value;
        const char* named;
    };
    const Case cases[] = {
        {9, "2147483648", "i9 (liczba wektorów własnych) = 2147483648"},
        {9, "4294967297", "i9 (liczba wektorów własnych) = 4294967297"},
        {9, "-1", "i9"},
        {1, "3", "i1 (rodzaj analizy)"},
        {3, "1000001", "i3 (liczba kroków)"},
        {11, "2", "i11 (macierz mas)"},
        {16, "-9223372036854775808", "i16 (język)"},
    };
    const std::string text = Cantilever(1).Text();
    for (const Case& c : cases) {
        TempFolder dir;
        WriteFile(dir / "m.ZIV", text);
        std::string line;
        for (int k = 1; k <= 16; ++k)
            line += (k == c.slot ? std::string(c.value) : "0") + " ";
        WriteFile(dir / "AST1.TMP",
                  dir / "m.ZIV" + "\r\n" + dir / "m.WYN" + "\r\n" + line + "0 0 0 0 0 0 0\r\n");
        const modul::RunOutcome o = modul::RunModule(dir / "AST1.TMP", nullptr, true);
        EXPECT_EQ(o.code, 1) << c.value << ": " << o.message;
        EXPECT_NE(o.message.find(c.named), std::string::npos) << o.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "m.WYN"));
    }
}

// Values whose size or stiffness products single precision cannot hold are
// refused before computing (code 6, naming the element or node); a result
// the program could not hold all the same is never written (code 11).
TEST(HostileInput, ValuesBeyondSinglePrecision) {
    struct Case {
        const char* what;
        Model model;
        int code;
        const char* named;
    };
    std::vector<Case> cases;
    {
        Model m = Cantilever(1);
        m.materials[0].E = 1e-300;
        cases.push_back({"E = 1e-300", m, 6, "Element nr 1"});
    }
    {
        Model m = Cantilever(1);
        m.elements[0].value[2] = 1e300;
        cases.push_back({"Jy = 1e300", m, 6, "Element nr 1: V3"});
    }
    {
        Model m = Cantilever(1);
        m.elements[0].value[0] = 1e30;
        cases.push_back({"E A = 2e41", m, 6, "Element nr 1: E·V1"});
    }
    {
        Model m = Cantilever(1);
        m.nodes[1].x = 3.4e38;
        cases.push_back({"coordinate 3.4e38", m, 6, "Węzeł nr 2"});
    }
    {
        // Stiffness 1e-30 N/m pulled by 1e10 N: the input fits, the
        // displacement of 1e40 does not.
        Model m;
        const int mat = m.AddMaterial(1e-20, 0.3);
        const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
        m.Truss(a, b, mat, 1e-10);
        m.AddScheme().loads[b] = {1e10, 0, 0, 0, 0, 0};
        cases.push_back({"displacement 1e40", m, 11, "węzeł nr 2, kierunek X"});
    }
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.model.Text());
        EXPECT_EQ(run.outcome.code, c.code) << c.what << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.named), std::string::npos)
            << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
    }
}

// Initial values (section 9) were not range-checked: an initial
// acceleration of -1e39 under central differences gave "Analysis OK" with
// the tip thousands of light years away. They are refused as every other
// value the program's single precision cannot hold (code 6), naming the
// node, the value's kind and direction.
TEST(HostileInput, InitialValuesBeyondSinglePrecision) {
    struct Case {
        int block, direction;
        double value;
        const char* named;
    };
    const Case cases[] = {
        {2, 2, -1e39, "Węzeł nr 2: przyspieszenie początkowe Z"},
        {1, 0, 1e308, "Węzeł nr 2: prędkość początkowa X"},
        {0, 4, 1e-300, "Węzeł nr 2: przemieszczenie początkowe fiY"},
    };
    for (int method : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.named) + ", method " + std::to_string(method));
            Model m = Cantilever(1);
            m.materials[0].rho = 7850;
            m.initial[c.block][2][static_cast<size_t>(c.direction)] = c.value;
            const ModuleRun run = RunText(m.Text(), Params::Dynamics(method, 1e-4, 10, 1));
            EXPECT_EQ(run.outcome.code, 6) << run.outcome.message;
            EXPECT_NE(run.outcome.message.find(c.named), std::string::npos) << run.outcome.message;
            EXPECT_NE(run.outcome.message.find(modul::CommaE(c.value, 12)), std::string::npos)
                << run.outcome.message;
            EXPECT_FALSE(run.resultsWritten);
        }
        // A value in range is computed.
        Model m = Cantilever(1);
        m.materials[0].rho = 7850;
        m.initial[1][2] = {0, 0, 1, 0, 0, 0};
        EXPECT_EQ(RunText(m.Text(), Params::Dynamics(method, 1e-4, 10, 1)).outcome.code, 0);
    }
}

// A wall of plane elements computes in any plane: the same wall turned 45
// degrees about Y and about an oblique axis gives the in-plane stresses,
// displacements and frequencies it gives in the X-Y plane, and a load across
// its plane is a mechanism.
TEST(HostileInput, WallInATiltedPlane) {
    const Eigen::Matrix3d turns[] = {
        Eigen::Matrix3d::Identity(),
        Eigen::AngleAxisd(M_PI / 4, Eigen::Vector3d::UnitY()).toRotationMatrix(),
        Eigen::AngleAxisd(0.6, Eigen::Vector3d(1, 2, 3).normalized()).toRotationMatrix(),
    };
    auto wall = [](const Eigen::Matrix3d& r, int type, double acrossLoad) {
        // 3 x 2 elements of 1 m, fixed at the bottom, pushed along and down
        // at the top corners; steel with its mass for the frequencies.
        Model m;
        const int mat = m.AddMaterial(E, Nu, 7850);
        int id[4][3];
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 3; ++i) {
                const Eigen::Vector3d p = r * Eigen::Vector3d(i, j, 0);
                id[i][j] = m.AddNode(p.x(), p.y(), p.z(),
                                     j == 0 ? std::array<int, 6>{1, 1, 1, 0, 0, 0} : std::array<int, 6>{});
            }
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                AddElement(m, type, {id[i][j], id[i + 1][j], id[i + 1][j + 1], id[i][j + 1]}, mat, 0.2);
        Scheme& s = m.AddScheme();
        for (int i : {0, 3}) {
            const Eigen::Vector3d f = r * Eigen::Vector3d(1e5, -2e5, acrossLoad);
            s.loads[id[i][2]] = {f.x(), f.y(), f.z(), 0, 0, 0};
        }
        return std::make_pair(m, id[3][2]);
    };
    for (int type : {modul::QUPSN, modul::QUPSO}) {
        const auto [flat, tip] = wall(turns[0], type, 0);
        const ModuleRun ref = RunModel(flat);
        const ModuleRun refModes = RunModel(flat, Params::Eigen(2, false));
        const double f1 = std::stod(refModes.results.frequencyColumns[0].first);
        EXPECT_GT(f1, 10); // no spurious mode across the wall
        for (const Eigen::Matrix3d& r : turns) {
            const Model m = wall(r, type, 0).first;
            const ModuleRun run = RunModel(m);
            ASSERT_EQ(run.outcome.code, 0) << run.outcome.message;
            const double* u = &run.results.displacements[0][static_cast<size_t>(tip - 1)][0];
            const Eigen::Vector3d local = r.transpose() * Eigen::Vector3d(u[0], u[1], u[2]);
            const double* u0 = &ref.results.displacements[0][static_cast<size_t>(tip - 1)][0];
            EXPECT_NEAR(local.x(), u0[0], 1e-4 * std::fabs(u0[0])) << type;
            EXPECT_NEAR(local.y(), u0[1], 1e-4 * std::fabs(u0[1])) << type;
            EXPECT_NEAR(local.z(), 0, 1e-4 * std::fabs(u0[0])) << type;
            for (const auto& [e, pts] : ref.results.element[0])
                for (size_t k = 0; k < pts.size(); ++k)
                    for (int c : {0, 1, 3}) // sx sy txy
                        EXPECT_NEAR(run.results.Value(0, e, static_cast<int>(k) + 1, c),
                                    pts[k][static_cast<size_t>(c)], 1e-4 * 1e6)
                            << type << " element " << e << " point " << k + 1;
            const ModuleRun modes = RunModel(m, Params::Eigen(2, false));
            EXPECT_LT(std::fabs(std::stod(modes.results.frequencyColumns[0].first) - f1), 1e-4 * f1);
        }
        const ModuleRun across = RunText(wall(turns[2], type, 1e4).first.Text());
        EXPECT_EQ(across.outcome.code, 7) << across.outcome.message;
        EXPECT_NE(across.outcome.message.find("pod obciążeniem"), std::string::npos)
            << across.outcome.message;
    }
}

// A bar that takes the default orientation is named once in the log of a
// run, however often its routines ran (statics, and the eigenproblem).
TEST(HostileInput, DefaultOrientationLoggedOnce) {
    Model m;
    const int mat = m.AddMaterial(E, Nu, 7850);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(0, 0, 3), c = m.AddNode(0, 0, 6);
    m.Beam(a, b, 0 + a, mat, 0.01, 3e-5, 2e-5, 5e-5); // orientation node on the axis
    m.Beam(b, c, 0 + a, mat, 0.01, 3e-5, 2e-5, 5e-5);
    m.AddScheme().loads[c] = {1000, 0, 0, 0, 0, 0};
    TempFolder dir;
    WriteFile(dir / "m.ZIV", m.Text());
    for (const Params& p : {Params::Statics(), Params::Eigen(4, false)}) {
        Params q = p;
        q.i[16] = 1;
        WriteFile(dir / "AST1.TMP", q.Text(dir / "m.ZIV", dir / "m.WYN"));
        const std::string cmd = std::string("'") + MODUL_PROGRAM + "' '" + (dir / "AST1.TMP") + "' > '" +
                                (dir / "log.txt") + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir / "log.txt");
        const std::string log = ReadFile(dir / "log.txt");
        EXPECT_NE(log.find("taken for 2 bars (1, 2)\n"), std::string::npos) << log;
    }
}

// The results are renamed over their name and the status file written
// beside them: an output that exists and is no regular file (a device
// through a link, a pipe, a folder) is refused with code 1 before anything
// is written, and so is an output named as the status file (its results
// would be lost under the status). The device stays a device.
TEST(HostileInput, OutputsThatAreNoRegularFilesOrTheStatusFile) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV", par = dir / "AST1.TMP";
    WriteFile(in, Cantilever(1).Text());
    const std::string device = dir / "null.WYN", pipe = dir / "pipe.WYN", folder = dir / "folder.WYN";
    std::filesystem::create_symlink("/dev/null", device);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const std::string& out : {device, pipe, folder}) {
        const ModuleRun run = RunWithFiles(in, out, par, Params());
        EXPECT_EQ(run.outcome.code, 1) << out << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(out + " nie jest zwykłym plikiem"), std::string::npos)
            << run.outcome.message;
        EXPECT_TRUE(std::filesystem::is_symlink(device));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
    }
    for (const char* name : {"error.tmp", "ERROR.TMP"}) {
        const ModuleRun run = RunWithFiles(in, dir / name, par, Params());
        EXPECT_EQ(run.outcome.code, 1) << name << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("jest zbiorem stanu obliczeń"), std::string::npos)
            << run.outcome.message;
        EXPECT_EQ(ReadFile(dir / "error.tmp").substr(0, 3), "1\r\n") << name;
        std::filesystem::remove(dir / "error.tmp");
    }
}

// A large damaged input, 200 bytes of a valid head and then 8 GB of zeros
// (a sparse file): refused as damaged (code 3) at its first line of zeros,
// without reading on through the zeros (it read them all, for minutes).
TEST(HostileInput, ALargeFileOfZerosIsRefusedAtItsFirstLine) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV";
    const std::string text = Cantilever(1).Text();
    std::string head = text.substr(0, 200);
    head.resize(head.rfind('\n') + 1);
    const long lines = std::count(head.begin(), head.end(), '\n');
    WriteFile(in, head);
    std::filesystem::resize_file(in, 8ull << 30);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const ModuleRun run = RunWithFiles(in, dir / "model.WYN", dir / "AST1.TMP", Params());
    getrusage(RUSAGE_SELF, &after);
    // Not mapped in whole: the peak memory barely moves (kB).
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
    EXPECT_EQ(run.outcome.code, 3) << run.outcome.message;
    EXPECT_NE(
        run.outcome.message.find("wiersz " + std::to_string(lines + 1) + ": wiersz zawiera bajty zerowe"),
        std::string::npos)
        << run.outcome.message;
    EXPECT_FALSE(std::filesystem::exists(dir / "model.WYN"));
}

// A 20 MB file whose counts call for ten million nodes, elements or load
// schemes allocated up to a gigabyte before it was refused (code 10 under a
// memory limit instead of 3). The counts are checked against the file's
// size first: refused at their line, and the peak memory barely moves.
TEST(HostileInput, CountsBeyondTheFileSizeAreRefusedBeforeAllocating) {
    TempFolder dir;
    const std::string in = dir / "model.ZIV";
    const std::string text = Cantilever(1).Text();
    const size_t countsAt = text.find('\n') + 1, countsEnd = text.find('\n', countsAt);
    std::vector<std::string> fields;
    std::istringstream counts(text.substr(countsAt, countsEnd - countsAt));
    for (std::string f; counts >> f;)
        fields.push_back(f);
    ASSERT_EQ(fields.size(), 10u);
    struct Case {
        size_t field;
        const char* what;
    };
    for (const Case& c : {Case{0, "nodes"}, Case{2, "elements"}, Case{5, "load schemes"}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> changed = fields;
        changed[c.field] = "9999999";
        std::string line;
        for (const std::string& f : changed)
            line += f + " ";
        WriteFile(in, text.substr(0, countsAt) + line + text.substr(countsEnd) + std::string(20 << 20, '\n'));
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const ModuleRun run = RunWithFiles(in, dir / "model.WYN", dir / "AST1.TMP", Params());
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024); // kB
        EXPECT_EQ(run.outcome.code, 3) << run.outcome.message;
        EXPECT_NE(run.outcome.message.find("wiersz 2: liczniki wymagają co najmniej"), std::string::npos)
            << run.outcome.message;
        EXPECT_FALSE(std::filesystem::exists(dir / "model.WYN"));
    }
}
