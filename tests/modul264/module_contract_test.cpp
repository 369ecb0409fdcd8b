// The contract with the program: the parameter file, "error.tmp", the exit
// status, the results layout as the program reads it, and the refusal of
// damaged or unsupported input without a results file.

#include "analyses/factorize.h"
#include "base/file_text.h"
#include "base/messages.h"
#include "io/run_environment.h"
#include "module_fixture.h"
#include "solvers/sparse_solver.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// A small 3D frame: two columns and a beam, two groups, two named schemes.
Model SmallFrame() {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(0, 0, 3), c = m.AddNode(4, 0, 3),
              d = m.AddNode(4, 0, 0, Fixed);
    const int o = m.AddNode(-1, 0, 0, Fixed);
    m.groupNames = {"Slupy", "Rygiel"};
    const int c1 = m.Beam(a, b, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    const int c2 = m.Beam(d, c, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    const int bm = m.Beam(b, c, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    for (int e : {c1, c2})
        m.elements[static_cast<size_t>(e - 1)].groups = "##" + std::string(254, '-');
    m.elements[static_cast<size_t>(bm - 1)].groups = "#-#" + std::string(253, '-');
    m.AddScheme(0, 1, "Ciezar wlasny").loads[c] = {0, 0, -1000, 0, 0, 0};
    m.AddScheme(0, 2, "Wiatr").loads[b] = {500, 0, 0, 0, 0, 0};
    return m;
}

} // namespace

TEST(ModuleContract, ResultsLayoutAndStatusFile) {
    const Model m = SmallFrame();
    const ModuleRun run = RunModel(m);
    EXPECT_EQ(run.statusText, "0\r\nAnaliza OK\r\n");
    const auto& r = run.results;
    EXPECT_EQ(r.NN(), 5);
    EXPECT_EQ(r.NE(), 3);
    EXPECT_EQ(r.counts[4], 1); // types present
    EXPECT_EQ(r.counts[5], 2); // groups
    EXPECT_EQ(r.counts[8], 2); // load schemes
    EXPECT_EQ(r.counts[9], 6);
    EXPECT_EQ(r.displacements.size(), 2u);
    // Node codes: 0 marks a support (a fixed freedom of the input).
    EXPECT_EQ(r.nodeCodes[0], (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.nodeCodes[1], (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(r.xyz[2][0], 4);
    EXPECT_EQ(r.groupNames, (std::vector<std::string>{"Slupy", "Rygiel"}));
    // Element definitions echo the words and the first three nodes; the rest
    // of the line marks group g at position g + 2.
    EXPECT_EQ(r.elementType.at(3), 2);
    EXPECT_EQ(r.elementInts.at(3), (std::vector<long long>{0, m.elements[2].materialWord, 0, 2, 3, 5}));
    EXPECT_DOUBLE_EQ(r.elementReals.at(3)[0], 0.01);
    EXPECT_EQ(r.elementRest.at(3).substr(0, 4), " #-#");
    EXPECT_EQ(r.elementRest.at(1).substr(0, 4), " ##-");
    EXPECT_EQ(r.schemeNames[0], (std::pair<int, std::string>{1, " Ciezar wlasny"}));
    EXPECT_EQ(r.schemeNames[1].first, 2);
    EXPECT_DOUBLE_EQ(r.loads[1][1][0], 500);
    EXPECT_EQ(r.lines.back(), "%%%%");
    // Every element once per set, bars with two points.
    for (const auto& set : r.element) {
        EXPECT_EQ(set.size(), 3u);
        for (const auto& [e, pts] : set)
            EXPECT_EQ(pts.size(), 2u);
    }
}

// The program itself: one argument, status file beside the results, exit
// status 0 exactly when the code is 0; the message follows i16.
TEST(ModuleContract, ProgramExitStatusAndLanguage) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, SmallFrame().Text());
    Params p;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const std::string cmd =
        std::string("cd / && '") + MODUL_PROGRAM + "' '" + par + "' > '" + (dir / "log.txt") + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir / "error.tmp"), "0\r\nAnalysis OK\r\n");
    EXPECT_NE(ReadFile(dir / "log.txt").find("Equations: "), std::string::npos);
    // An unsupported kind (a modal superposition with nonlinear
    // iterations): non-zero code, same exit status, no results.
    std::filesystem::remove(out);
    p.i[1] = 1;
    p.i[2] = 5;
    p.i[13] = 1;
    WriteFile(par, p.Text(in, out));
    status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(ReadFile(dir / "error.tmp").substr(0, 3), "4\r\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A factor larger than the memory left is refused before it is computed:
// code 10, the sizes in the message, no results file; the forecast the
// benchmark sizes its models by agrees with the factor then computed.
TEST(ModuleContract, FactorBeyondTheMemoryIsRefused) {
    const Model m = SmallFrame();
    const modul::FactorForecast f = modul::ForecastFactor(modul::ParseSolverInput(m.Text()));
    EXPECT_EQ(f.equations, 12);
    EXPECT_GT(f.bytes, 12 * 12 / 2 * 8);
    modul::SetFactorMemoryLimit(f.bytes / 2);
    const ModuleRun refused = RunText(m.Text());
    modul::SetFactorMemoryLimit(0);
    EXPECT_EQ(refused.outcome.code, 10);
    EXPECT_FALSE(refused.resultsWritten);
    EXPECT_NE(refused.outcome.message.find("Za mało pamięci na rozkład macierzy sztywności: potrzeba"),
              std::string::npos)
        << refused.outcome.message;
    modul::SetFactorMemoryLimit(f.bytes);
    const ModuleRun run = RunModel(m);
    modul::SetFactorMemoryLimit(0);
    EXPECT_EQ(run.outcome.code, 0);
}

// The BLAS thread count reaches the restarted module when the user set
// none (one thread at least, never more than the cores), and the user's own
// setting is kept; OpenMP waits passively unless a policy is given.
TEST(ModuleContract, ThreadSettingsReachTheRestartedModule) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, SmallFrame().Text());
    Params p;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    auto logOf = [&](const std::string& env) {
        const std::string cmd =
            "cd / && env -u OPENBLAS_NUM_THREADS -u GOTO_NUM_THREADS -u OMP_NUM_THREADS " + env + " '" +
            MODUL_PROGRAM + "' '" + par + "' > '" + (dir / "log.txt") + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return ReadFile(dir / "log.txt");
    };
    const std::string chosen = logOf("-u OMP_WAIT_POLICY");
    const size_t at = chosen.find("BLAS threads: OPENBLAS_NUM_THREADS=");
    ASSERT_NE(at, std::string::npos) << chosen;
    const int threads = std::atoi(chosen.c_str() + at + 35);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_NE(logOf("OPENBLAS_NUM_THREADS=3").find("BLAS threads: OPENBLAS_NUM_THREADS=3\n"),
              std::string::npos);
    EXPECT_NE(logOf("OMP_NUM_THREADS=2").find("BLAS threads: OMP_NUM_THREADS=2\n"), std::string::npos);
}

TEST(ModuleContract, BlasThreadsFollowTheIdleCores) {
    struct Case {
        int cores;
        double load;
        int threads;
    } cases[] = {{8, 0.0, 8}, {8, 0.3, 7}, {8, 6.4, 1}, {8, 23.0, 1}, {1, 0.0, 1}, {0, 0.0, 1}, {8, -1.0, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(modul::BlasThreadsFor(c.cores, c.load), c.threads) << c.cores << " cores, load " << c.load;
}

// Damaged inputs: every one refused with code 3, a message naming the line,
// and no results file.
TEST(ModuleContract, DamagedInputIsRefused) {
    const std::string good = SmallFrame().Text();
    std::vector<std::string> lines;
    for (size_t p = 0; p < good.size();) {
        const size_t e = good.find("\r\n", p);
        lines.push_back(good.substr(p, e - p));
        p = e + 2;
    }
    auto join = [](const std::vector<std::string>& ls, size_t n) {
        std::string t;
        for (size_t i = 0; i < n && i < ls.size(); ++i)
            t += ls[i] + "\r\n";
        return t;
    };
    auto replaced = [&](size_t line, const std::string& from, const std::string& to) {
        std::vector<std::string> ls = lines;
        const size_t at = ls[line].find(from);
        EXPECT_NE(at, std::string::npos) << ls[line];
        ls[line].replace(at, from.size(), to);
        return join(ls, ls.size());
    };
    // Line indexes: 0 flag, 1 counts, 2-6 nodes, 7 material, 8-29 types,
    // 30-31 groups, 32-34 elements, 35 scheme 1 ...
    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<Case> cases;
    for (size_t cut : {1u, 2u, 5u, 7u, 8u, 20u, 30u, 32u, 34u, 35u, 38u, 41u, 50u,
                       static_cast<unsigned>(lines.size() - 1)})
        cases.push_back({"cut short", join(lines, cut)});
    cases.push_back({"node count too large", replaced(1, "    5 ", "99999 ")});
    cases.push_back({"element count too large", replaced(1, "    3     0", "    4     0")});
    cases.push_back({"node out of range", replaced(32, "    1     2 ", "    1     9 ")});
    cases.push_back({"node zero", replaced(33, "    4     3 ", "    0     3 ")});
    cases.push_back({"not a number", replaced(3, "0.00000", "    Nan")});
    cases.push_back({"NaN load", replaced(38, "0.0000000", "      nan")});
    cases.push_back({"unknown type", replaced(32, "         2", "         9")});
    cases.push_back({"material ordinal", replaced(32, "  16842753", "  16842754")});
    cases.push_back({"group string", replaced(32, "##---", "#x---")});
    cases.push_back({"group beyond the list", replaced(32, "##---", "##-#-")});
    cases.push_back({"type table", replaced(9, "    3     2     6", "    3     2     3")});
    cases.push_back({"type count", replaced(9, "    3     3     2", "    2     3     2")});
    cases.push_back({"format flag", replaced(0, "    1", "    2")});
    cases.push_back({"trailing data", good + "garbage\r\n"});
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.text);
        EXPECT_EQ(run.outcome.code, 3) << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
        EXPECT_EQ(run.statusText.substr(0, 3), "3\r\n") << c.what;
        EXPECT_NE(run.outcome.message.find("Zbiór danych uszkodzony"), std::string::npos) << c.what;
    }
}

// What the module does not compute, or cannot, is refused with its own code
// and a message naming it.
TEST(ModuleContract, RefusalsNameWhatIsMissing) {
    struct Case {
        const char* what;
        Model model;
        Params params;
        int code;
        const char* phrase;
    };
    std::vector<Case> cases;
    {
        Params p;
        p.i[1] = 0;
        p.i[2] = 1; // nonlinear statics
        p.i[3] = 1;
        p.i[13] = 1;
        Model m = SmallFrame();
        m.nonlinear.push_back({EntryKind::Physical, {}}); // a physical entry of empty cells
        m.elements[0].attribute = NonlinearWord({1});
        cases.push_back({"physical entry without a direction", m, p, 6, "Wpis nieliniowy nr 1: kierunek"});
    }
    {
        Model m = SmallFrame();
        Element e;
        e.type = modul::MPASM; // MPASM
        e.materialWord = MaterialWord(1);
        e.nodes = {1, 2, 3, 4};
        m.Add(e);
        cases.push_back({"element type", m, Params(), 5, "MPASM"});
    }
    {
        Model m = SmallFrame();
        m.schemes[1].code = 4;
        cases.push_back({"kinematic scheme", m, Params(), 6, "Schemat 2 (Wiatr)"});
    }
    {
        Model m = SmallFrame();
        m.nodes[0].fixed = {};
        m.nodes[3].fixed = {};
        cases.push_back({"mechanism", m, Params(), 7, "mechanizm"});
    }
    {
        Model m = SmallFrame();
        m.nodes[2].fixed = {0, 0, 0, 0, 0, 0};
        m.nodes[2].x = 0, m.nodes[2].z = 3; // beam from node 2 to node 3 of length 0
        cases.push_back({"zero length", m, Params(), 6, "długości zero"});
    }
    {
        Model m = SmallFrame();
        m.elements[0].value[0] = 0;
        cases.push_back({"no area", m, Params(), 6, "pole przekroju A"});
    }
    {
        Model m = SmallFrame();
        m.schemes.clear();
        cases.push_back({"no scheme", m, Params(), 6, "Brak schematów"});
    }
    {
        Model m = SmallFrame();
        m.groupNames[1] = "$1 rygiel";
        cases.push_back({"group name as a mark", m, Params(), 6, "Nazwa grupy 2"});
    }
    for (const Case& c : cases) {
        const ModuleRun run = RunText(c.model.Text(), c.params);
        EXPECT_EQ(run.outcome.code, c.code) << c.what << ": " << run.outcome.message;
        EXPECT_NE(run.outcome.message.find(c.phrase), std::string::npos)
            << c.what << ": " << run.outcome.message;
        EXPECT_FALSE(run.resultsWritten) << c.what;
        EXPECT_EQ(run.statusText, std::to_string(c.code) + "\r\n" + run.outcome.message + "\r\n");
    }
}

// A missing parameter file is code 1, the message in both languages; a mass
// scheme in statics gives zero results; a block solver is computed directly;
// an orientation node on the bar's axis takes the default direction.
TEST(ModuleContract, ParametersMassSchemeAndFallbacks) {
    {
        TempFolder dir;
        const modul::RunOutcome o = modul::RunModule(dir / "AST1.TMP", nullptr, true);
        EXPECT_EQ(o.code, 1);
        EXPECT_NE(o.message.find(" / Cannot read the parameter file"), std::string::npos) << o.message;
    }
    Model m = SmallFrame();
    m.schemes[1].code = 1;
    m.nodes[4].x = 8, m.nodes[4].y = 0, m.nodes[4].z = 3; // the orientation node on the beam's axis
    Params p;
    p.i[7] = 3;
    const ModuleRun run = RunModel(m, p);
    const auto& r = run.results;
    for (int n = 1; n <= r.NN(); ++n)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(r.Disp(1, n, k), 0);
    EXPECT_NE(r.Disp(0, 3, 2), 0);
}

// A model larger than one block of the results text (formatted on several
// threads): a chain of 32,999 truss bars pulled at its free end. Every bar
// carries N = P and node i moves P (i - 1) L / (E A); the blocks arrive in
// the file in order, so elements and nodes follow each other 1, 2, 3, ...
TEST(ModuleContract, ResultsOfManyBlocksInOrder) {
    constexpr int Nodes = 33000;
    constexpr double E = 210e9, A = 1e-3, P = 5000;
    Model m;
    const int mat = m.AddMaterial(E, 0.3);
    m.nodes.reserve(Nodes);
    m.AddNode(0, 0, 0, Fixed);
    for (int i = 2; i <= Nodes; ++i)
        m.AddNode(i - 1, 0, 0, {0, 1, 1, 1, 1, 1});
    for (int i = 1; i < Nodes; ++i)
        m.Truss(i, i + 1, mat, A);
    m.AddScheme(0, 1, "Naciag").loads[Nodes] = {P, 0, 0, 0, 0, 0};
    const ModuleRun run = RunModel(m);
    const auto& r = run.results;
    ASSERT_EQ(r.NN(), Nodes);
    ASSERT_EQ(r.displacements.size(), 1u);
    for (int i : {1, 2, 8192, 8193, 16385, 32768, 32769, Nodes})
        EXPECT_NEAR(r.Disp(0, i, 0), P * (i - 1) / (E * A), 1e-6 * P * Nodes / (E * A)) << i;
    ASSERT_EQ(r.element.size(), 1u);
    ASSERT_EQ(r.element[0].size(), static_cast<size_t>(Nodes - 1));
    for (const auto& [e, pts] : r.element[0])
        ASSERT_NEAR(std::fabs(pts[0][0]), P, 1e-6 * P) << e;
    // The order in the file: node lines after "$1", element lines after "$ Gr".
    std::vector<long> nodeOrder, elementOrder;
    size_t i = 0;
    while (i < r.lines.size() && r.lines[i].rfind("$1", 0) != 0)
        ++i;
    for (; i < r.lines.size() && r.lines[i].rfind("$ Gr", 0) != 0; ++i)
        if (r.lines[i].size() > 8 && r.lines[i][0] == ' ' && r.lines[i].find("Nr") == std::string::npos)
            nodeOrder.push_back(std::atol(r.lines[i].substr(0, 8).c_str()));
    for (; i < r.lines.size(); ++i)
        if (r.lines[i].size() == 8) elementOrder.push_back(std::atol(r.lines[i].c_str()));
    ASSERT_EQ(nodeOrder.size(), static_cast<size_t>(Nodes));
    ASSERT_EQ(elementOrder.size(), static_cast<size_t>(Nodes - 1));
    for (size_t k = 0; k < nodeOrder.size(); ++k)
        ASSERT_EQ(nodeOrder[k], static_cast<long>(k + 1));
    for (size_t k = 0; k < elementOrder.size(); ++k)
        ASSERT_EQ(elementOrder[k], static_cast<long>(k + 1));
}

// The long sections (nodes, elements, loads, initial values) are read in
// runs on several threads: the model is the one an in-order reading gives
// (element node lists, and the group strings in the order they first
// appear although they first appear in different runs), and a damaged
// line is refused naming that line, the first one when several are.
TEST(ModuleContract, LongSectionsReadInRuns) {
    constexpr int Nodes = 6000;
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    m.groupNames = {"Pierwsza", "Druga"};
    m.AddNode(0, 0, 0, Fixed);
    for (int i = 2; i <= Nodes; ++i)
        m.AddNode(i - 1, 0, 0, {0, 1, 1, 1, 1, 1});
    for (int i = 1; i < Nodes; ++i)
        m.Truss(i, i + 1, mat, 1e-3);
    const std::string early = "##" + std::string(254, '-'), late = "#-#" + std::string(253, '-');
    m.elements[5599].groups = late; // element 5600, read by the last run
    m.elements[599].groups = early; // element 600, by the first
    Scheme& s = m.AddScheme(0, 1, "Naciag");
    s.loads[Nodes] = {5000, 0, 0, 0, 0, 0};
    s.loads[3700] = {1, 2, 3, 4, 5, 6};

    const std::string text = m.Text();
    const modul::Model parsed = modul::ParseSolverInput(text);
    ASSERT_EQ(parsed.elementCount, Nodes - 1);
    for (int e : {1, 599, 600, 601, 750, 751, 3000, 5600, Nodes - 1}) {
        const int32_t* nd = parsed.Nodes(parsed.Elem(e));
        ASSERT_EQ(parsed.Elem(e).nodeCount, 3u) << e;
        EXPECT_EQ(nd[0], e);
        EXPECT_EQ(nd[1], e + 1);
        EXPECT_EQ(nd[2], 0);
    }
    ASSERT_EQ(parsed.groupStrings.size(), 3u);
    EXPECT_EQ(parsed.groupStrings[0], Model::AllGroup());
    EXPECT_EQ(parsed.groupStrings[1], early);
    EXPECT_EQ(parsed.groupStrings[2], late);
    EXPECT_EQ(parsed.Elem(600).groups, 1u);
    EXPECT_EQ(parsed.Elem(5600).groups, 2u);
    EXPECT_EQ(parsed.Elem(5601).groups, 0u);
    EXPECT_EQ(parsed.Coord(5000)[0], 4999);
    EXPECT_EQ(parsed.Fixed(1, 0), true);
    EXPECT_EQ(parsed.Fixed(5000, 0), false);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(parsed.schemes[0].loads[6 * (3700 - 1) + static_cast<size_t>(k)], k + 1);

    // Element e is on line (lines before the elements) + e.
    const std::string lastGroup = "\r\n" + m.groupNames.back() + "\r\n";
    const std::string head = text.substr(0, text.find(lastGroup) + lastGroup.size());
    long before = 0;
    for (size_t p = head.find("\r\n"); p != std::string::npos; p = head.find("\r\n", p + 2))
        ++before;
    auto refusal = [](const Model& damaged) {
        try {
            modul::ParseSolverInput(damaged.Text());
        } catch (const modul::ModuleError& e) {
            EXPECT_EQ(e.Code(), 3);
            return e.Text(1);
        }
        return std::string("accepted");
    };
    Model late1 = m;
    late1.elements[5799].nodes[1] = 99999;
    EXPECT_EQ(refusal(late1), "Damaged input file, line " + std::to_string(before + 5800) +
                                  ": element node 99999 out of range 1..6000");
    Model both = late1;
    both.elements[1799].nodes[0] = 0;
    EXPECT_EQ(refusal(both), "Damaged input file, line " + std::to_string(before + 1800) +
                                 ": element node 0 out of range 1..6000");
    Model node = m;
    node.nodes[4000].fixed[3] = 2;
    EXPECT_EQ(refusal(node), "Damaged input file, line 4003: a freedom code other than 0 and 1");
}

// Stopped by a signal while it writes a long run (a user's Ctrl+C, a kill,
// a closed terminal), the module removes its temporary results file, which
// its log named before writing it, and ends by that very signal: no partial
// results and no results file are left.
TEST(ModuleContract, ASignalRemovesThePartialResults) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP",
                      log = dir / "log.txt";
    WriteFile(in, SmallFrame().Text());
    Params p = Params::Dynamics(2, 1e-4, 1000000, 1); // a million steps, each written
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(MODUL_PROGRAM, MODUL_PROGRAM, par.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The temporary name is unpredictable: the log names it.
        std::string temp;
        std::error_code ec;
        for (int k = 0; k < 6000 && !(!temp.empty() && std::filesystem::file_size(temp, ec) > 0 && !ec);
             ++k) {
            usleep(20000);
            const std::string line = LogLineWith(ReadFile(log), "Temporary results file: ");
            if (!line.empty()) temp = line.substr(std::string("Temporary results file: ").size());
        }
        EXPECT_EQ(modul::FolderOf(temp), dir.Path());
        EXPECT_GT(std::filesystem::file_size(temp, ec), 0u) << "the run never wrote";
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(std::filesystem::exists(temp));
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_NE(ReadFile(log).find("Temporary results file: " + temp + "\n"), std::string::npos)
            << ReadFile(log);
    }
}
