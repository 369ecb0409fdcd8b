// The module's files against whoever else can write into the results
// folder: links planted where it writes, a zero byte in a path, names at the
// system's length limit, the temporaries a killed run left behind, and an
// input cut short while it is read.

#include "base/file_text.h"
#include "base/signal_guard.h"
#include "io/input_reader.h"
#include "module_fixture.h"
#include "program_child.h"

#include <csignal>
#include <cstdio>
#include <sys/stat.h>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// A cantilever of one beam, loaded at its tip.
Model Cantilever() {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(3, 0, 0), o = m.AddNode(0, 1, 0, Fixed);
    m.Beam(a, b, o, mat, 0.01, 3e-5, 2e-5, 5e-5);
    m.AddScheme().loads[b] = {0, 0, -1000, 0, 0, 0};
    return m;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The module's temporaries in a folder.
std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(".modul264-", 0) == 0) names.push_back(n);
    }
    return names;
}

// The temporary name of `path` as a process numbered `pid` would choose it
// (the random tag kept).
std::string TemporaryOfProcess(const std::string& path, pid_t pid) {
    std::string t = modul::TemporaryPathOf(path);
    const size_t tail = t.rfind('-'), head = t.rfind('-', tail - 1);
    return t.substr(0, head + 1) + std::to_string(pid) + t.substr(tail);
}

} // namespace

// The results' and the status file's temporary names were the final names
// + ".part" + the process number, opened following links: links planted
// there (and at the final names) made a run overwrite files outside the
// folder. Now the temporaries are created afresh under unpredictable names,
// and the renames replace the links themselves.
TEST(FileSafety, LinksPlantedWhereTheModuleWritesAreNotFollowed) {
    TempFolder dir, outside;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Cantilever().Text());
    Params p;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const std::vector<std::string> victims = {outside / "a", outside / "b", outside / "c", outside / "d"};
    for (const std::string& v : victims)
        WriteFile(v, "someone else's file");
    const int status = RunProgram(par, dir.Path(), dir / "log.txt", [&] {
        // The old names of this very process, and the final names.
        const std::string me = std::to_string(getpid());
        symlink(victims[0].c_str(), (out + ".part" + me).c_str());
        symlink(victims[1].c_str(), (dir / "error.tmp.part" + me).c_str());
        symlink(victims[2].c_str(), out.c_str());
        symlink(victims[3].c_str(), (dir / "error.tmp").c_str());
    });
    EXPECT_EQ(StatusText(status), "exit 0") << ReadFile(dir / "log.txt");
    for (const std::string& v : victims)
        EXPECT_EQ(ReadFile(v), "someone else's file") << v;
    EXPECT_FALSE(IsLink(out));
    EXPECT_FALSE(IsLink(dir / "error.tmp"));
    EXPECT_EQ(ReadFile(dir / "error.tmp"), "0\r\nAnalysis OK\r\n");
    EXPECT_NE(ReadFile(out).find("LINEAR STATICS"), std::string::npos);
    EXPECT_TRUE(Temporaries(dir.Path()).empty());

    // A link planted under the very name chosen (as if it were guessed):
    // the file is created under another, the link left alone.
    modul::AtomicFile f(dir / "x.WYN");
    const std::string guessed = f.TemporaryPath();
    ASSERT_EQ(symlink(victims[0].c_str(), guessed.c_str()), 0);
    std::string reason;
    ASSERT_TRUE(f.Open(reason)) << reason;
    EXPECT_NE(f.TemporaryPath(), guessed);
    f.Write("results");
    ASSERT_TRUE(f.Commit(reason)) << reason;
    EXPECT_EQ(ReadFile(victims[0]), "someone else's file");
    EXPECT_EQ(ReadFile(dir / "x.WYN"), "results");
    EXPECT_TRUE(IsLink(guessed));
}

// A zero byte in the parameter file's results path: the system takes the
// path up to it, so the status file of the refusal (code 1) was written
// over the earlier results. The path is refused before any name is used,
// and the status goes to the working folder.
TEST(FileSafety, AZeroByteInAPathTouchesNoFileItNames) {
    TempFolder dir, work;
    const std::string in = dir / "rama.ZIV", par = work / "AST1.TMP";
    WriteFile(in, Cantilever().Text());
    WriteFile(dir / "rama.WYN", "earlier results");
    struct Case {
        std::string in, out, what;
    };
    const std::string zero(1, '\0');
    const Case cases[] = {
        {in, dir / "rama.WYN" + zero + "/x", "the output path holds a zero byte"},
        {in, dir / "rama.WYN" + zero, "the output path holds a zero byte"},
        {in, dir / "x" + zero + "/../error.tmp", "the output path holds a zero byte"},
        {dir / "rama.WYN" + zero + "/x", dir / "y.WYN", "the input path holds a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Params p;
        p.i[16] = 1;
        WriteFile(par, p.Text(c.in, c.out));
        const int status = RunProgram(par, work.Path(), work / "log.txt");
        EXPECT_EQ(StatusText(status), "exit 1");
        EXPECT_EQ(ReadFile(dir / "rama.WYN"), "earlier results");
        EXPECT_FALSE(std::filesystem::exists(dir / "error.tmp"));
        EXPECT_FALSE(std::filesystem::exists(dir / "y.WYN"));
        const std::string statusText = ReadFile(work / "error.tmp");
        EXPECT_EQ(statusText.rfind("1\r\n", 0), 0u) << statusText;
        EXPECT_NE(statusText.find(c.what), std::string::npos) << statusText;
        std::filesystem::remove(work / "error.tmp");
    }
}

// A model planted as "x\nvictim.klt\n<23 numbers>\nz.klt": the program
// joined its input and results names into the parameter file's lines, and
// the module computed the planted input x and wrote its results over the
// user's victim.klt, reported as a success. The module takes nothing after
// the 23 numbers, and no path holding a control character (a carriage
// return inside a line, a tab, an escape, a line separator): each is
// refused (code 1) naming what it held, the status keeps to its two lines,
// and no file a path names is touched.
TEST(FileSafety, ANameThatBreaksTheParameterFilesLinesTouchesNoFile) {
    TempFolder dir;
    WriteFile(dir / "x", Cantilever().Text()); // the planted input
    WriteFile(dir / "victim.klt", "own");
    std::string numbers;
    for (int k = 1; k <= 16; ++k)
        numbers += "0 ";
    numbers += "0 0 0 0 0 0 0";
    const std::string planted = "x\r\nvictim.klt\r\n" + numbers + "\r\nz";
    WriteFile(dir / "rama.ZIV", Cantilever().Text());
    struct Case {
        std::string text, what;
    };
    const std::string in = dir / "rama.ZIV";
    const auto text = [&](const std::string& input, const std::string& output) {
        return input + "\r\n" + output + "\r\n" + numbers + "\r\n";
    };
    // Each control character shown by its picture: U+240D for CR, U+2409
    // for a tab, U+241B for an escape, U+2421 for DEL, U+FFFD for the line
    // separator U+2028.
    const std::string cr = "\xE2\x90\x8D", tab = "\xE2\x90\x89", esc = "\xE2\x90\x9B", del = "\xE2\x90\xA1",
                      separator = "\xE2\x80\xA8", other = "\xEF\xBF\xBD";
    const Case cases[] = {
        {planted + ".ZIV\r\n" + planted + ".WYN\r\n" + numbers + "\r\n", "more follows the parameter r7"},
        {text(in, dir / "a\rvictim.klt"),
         "the output path \"" + dir / ("a" + cr + "victim.klt") + "\" holds a control character"},
        {text(in, dir / "a\tb.WYN"), "\"" + dir / ("a" + tab + "b.WYN") + "\""},
        {text(in, dir / "a\x1b[2J.WYN"), "\"" + dir / ("a" + esc + "[2J.WYN") + "\""},
        {text(in, dir / ("a" + separator + "b.WYN")), "\"" + dir / ("a" + other + "b.WYN") + "\""},
        {text(dir / "x\x7F", dir / "y.WYN"),
         "the input path \"" + dir / ("x" + del) + "\" holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "AST1.TMP", c.text);
        const int status = RunProgram(dir / "AST1.TMP", dir.Path(), dir / "log.txt");
        EXPECT_EQ(StatusText(status), "exit 1");
        EXPECT_EQ(ReadFile(dir / "victim.klt"), "own");
        EXPECT_FALSE(std::filesystem::exists(dir / "y.WYN"));
        const std::string statusText = ReadFile(dir / "error.tmp");
        EXPECT_EQ(statusText.rfind("1\r\n", 0), 0u) << statusText;
        EXPECT_NE(statusText.find(c.what), std::string::npos) << statusText;
        EXPECT_EQ(std::count(statusText.begin(), statusText.end(), '\n'), 2) << statusText;
        std::filesystem::remove(dir / "error.tmp");
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 5u); // x, victim.klt, rama.ZIV, AST1.TMP and the log: nothing more
}

// Group and scheme names in the results only describe: one holding a
// control character (an input planted beside the model) is written with a
// blank in its place, never a line end or an escape of a terminal.
TEST(FileSafety, NamesInTheResultsKeepToTheirLines) {
    Model m = Cantilever();
    m.groupNames = {"a\x1b[2Jb"};
    m.schemes[0].category = 1;
    m.schemes[0].name = "S\rX\x0b";
    const ModuleRun r = RunModel(m);
    ASSERT_EQ(r.outcome.code, 0) << r.outcome.message;
    ASSERT_EQ(r.results.groupNames.size(), 1u);
    EXPECT_EQ(r.results.groupNames[0], "a [2Jb");
    ASSERT_FALSE(r.results.schemeNames.empty());
    EXPECT_EQ(r.results.schemeNames[0].second, " S X ");
    for (const std::string& line : r.results.lines)
        for (char ch : line)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\r') << line;
}

// A results name of 244 to 255 bytes is legal, but the name + ".part" +
// the process number passed the system's limit (code 9). The temporary
// name is short whatever the final one.
TEST(FileSafety, AResultsNameAtTheLengthLimitIsWritten) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", par = dir / "AST1.TMP";
    WriteFile(in, Cantilever().Text());
    for (size_t length : {244, 250, 255}) {
        const std::string out = dir / (std::string(length - 4, 'w') + ".WYN");
        WriteFile(par, Params().Text(in, out));
        const modul::RunOutcome o = modul::RunModule(par, nullptr, true);
        EXPECT_EQ(o.code, 0) << length << ": " << o.message;
        EXPECT_TRUE(std::filesystem::exists(out)) << length;
        EXPECT_TRUE(Temporaries(dir.Path()).empty());
    }
}

// After kill -9 a run's temporary results stayed, and a second run did not
// remove them. A run removes the temporaries its results name left on this
// host that no writer holds: a temporary is locked while it is written, and
// the lock, not the process number in its name, tells a live one. A second
// run in another process namespace judged by the number (kill(pid, 0))
// removed a live run's temporary, whose number it could not see. Here the
// live run's own temporary is linked once more under a number no process
// has: both stay while that run writes, both go once it was killed;
// another results name's and another host's stay.
TEST(FileSafety, ARunRemovesTheTemporariesOfAKilledRun) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP",
                      log = dir / "log.txt";
    // The module's tag of a results name is its own, the same in the program.
    EXPECT_EQ(modul::TemporaryPathOf("/dane/rama.WYN").rfind("/dane/.modul264-211b3ca6-", 0), 0u);
    EXPECT_EQ(modul::TemporaryPathOf("out.WYN").rfind("./.modul264-d2217c03-", 0), 0u);
    WriteFile(in, Cantilever().Text());
    Params p = Params::Dynamics(2, 1e-4, 1000000, 1); // a million steps, each written
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const pid_t writer = StartProgram(par, dir.Path(), log);
    std::string temp;
    std::error_code ec;
    for (int k = 0; k < 6000 && !(!temp.empty() && std::filesystem::file_size(temp, ec) > 0 && !ec); ++k) {
        usleep(20000);
        const std::string line = LogLineWith(ReadFile(log), "Temporary results file: ");
        if (!line.empty()) temp = line.substr(std::string("Temporary results file: ").size());
    }
    ASSERT_GT(std::filesystem::file_size(temp, ec), 0u) << "the run never wrote: " << ReadFile(log);

    // A process number no process has, as another namespace's would seem.
    pid_t unseen = 0;
    for (pid_t n = 4000000; n > 300 && !unseen; n -= 997)
        if (kill(n, 0) != 0 && errno == ESRCH) unseen = n;
    ASSERT_GT(unseen, 0);
    const std::string live = TemporaryOfProcess(out, unseen);
    std::filesystem::create_hard_link(temp, live);
    // Beside them: one no writer holds under a running process's number,
    // another name's and another host's.
    const std::string orphan = TemporaryOfProcess(out, getppid());
    const std::string otherName = TemporaryOfProcess(dir / "inna.WYN", writer);
    std::string otherHost = TemporaryOfProcess(out, writer);
    const size_t hostTag = otherHost.find('-', otherHost.find(".modul264-") + 10) + 1;
    otherHost[hostTag] = otherHost[hostTag] == '0' ? '1' : '0';
    for (const std::string& t : {orphan, otherName, otherHost})
        WriteFile(t, "partial");

    WriteFile(par, Params().Text(in, out));
    EXPECT_EQ(modul::RunModule(par, nullptr, true).code, 0);
    EXPECT_TRUE(std::filesystem::exists(temp));
    EXPECT_TRUE(std::filesystem::exists(live)) << "a live run's temporary was removed";
    EXPECT_FALSE(std::filesystem::exists(orphan));

    kill(writer, SIGKILL);
    WaitProgram(writer);
    ASSERT_TRUE(std::filesystem::exists(temp));
    EXPECT_EQ(modul::RunModule(par, nullptr, true).code, 0);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(live));
    for (const std::string& t : {otherName, otherHost})
        EXPECT_EQ(ReadFile(t), "partial") << t;
}

// The input is read through a mapping: a file cut short while it was read
// ended the module with SIGBUS (no status file; PETSc's handler on several
// processes). The pages past the new end now read as zeros, and the reader
// refuses the line they fall in as damaged (code 3), naming it. Tried in a
// child with the module's handlers, the file cut between mapping and
// reading.
TEST(FileSafety, AnInputCutShortWhileReadIsADamagedLine) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV";
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3);
    const int o = m.AddNode(0, 1, 0, Fixed);
    int previous = m.AddNode(0, 0, 0, Fixed);
    for (int i = 1; i <= 3000; ++i) {
        const int next = m.AddNode(i, 0, 0);
        m.Beam(previous, next, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        previous = next;
    }
    m.AddScheme().loads[previous] = {0, 0, -1000, 0, 0, 0};
    const std::string text = m.Text();
    // Cut at the end of the second page: the third, past the new end, is
    // the one a read of the mapping faults on.
    const size_t cut = 8192,
                 line = static_cast<size_t>(std::count(text.begin(), text.begin() + cut, '\n')) + 1;
    WriteFile(in, text);
    const std::string expected = "3 Damaged input file, line " + std::to_string(line) +
                                 ": the line holds zero bytes: the file is no text (damaged or cut off)";
    // A fresh process (fork and exec of this test program: GoogleTest's
    // threadsafe death test), not a fork alone, which would read on the
    // parent's thread pools without their threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [&] {
        modul::HandleSignals();
        std::string outcome;
        {
            modul::MappedFile f;
            if (!f.Open(in)) std::exit(99);
            if (truncate(in.c_str(), cut) != 0) std::exit(98);
            try {
                modul::ParseSolverInput(f.Text());
                outcome = "read whole";
            } catch (const modul::ModuleError& e) {
                outcome = std::to_string(e.Code()) + " " + e.Text(1);
            }
        }
        std::fprintf(stderr, "outcome: %s\n", outcome.c_str());
        std::filesystem::remove_all(dir.Path()); // the child's own
        std::exit(outcome == expected ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "outcome: ");
}
