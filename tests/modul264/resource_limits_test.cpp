// The module under the limits of the system it runs on: a file-size limit
// (ulimit -f), a process limit (ulimit -u) and a processor set (taskset), a
// processor-time limit (ulimit -t), memory limits (ulimit -v, -d, a control
// group), a results folder it cannot write, and the disk and memory
// forecasts' messages.

#include "base/file_text.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "io/results_writer.h"
#include "module_fixture.h"
#include "program_child.h"
#include "solvers/memory_room.h"

#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <regex>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};

// A portal frame with mass, for a Newmark run of `steps` steps, each
// written: some 1 kB of results a step.
Model Portal() {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(0, 0, 3), c = m.AddNode(4, 0, 3),
              d = m.AddNode(4, 0, 0, Fixed), o = m.AddNode(-1, 0, 0, Fixed);
    m.Beam(a, b, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    m.Beam(d, c, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    m.Beam(b, c, o, mat, 0.01, 2e-5, 3e-5, 4e-5);
    m.AddScheme(0, 1, "Wiatr").loads[b] = {500, 0, 0, 0, 0, 0};
    return m;
}

struct ProgramRun {
    int status = 0;     // as waitpid gives it
    std::string errors; // standard error
    std::string statusFile;
};

// Runs the module program on the parameter file in a child process, its
// file size limited to `limit` bytes (0: none); its log is discarded.
ProgramRun RunSizeLimited(const std::string& parameters, const std::string& errorsPath, rlim_t limit) {
    ProgramRun r;
    r.status = RunProgram(parameters, "", errorsPath, [limit] {
        if (limit > 0) {
            const rlimit l{limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        dup2(open("/dev/null", O_WRONLY), 1);
    });
    r.errors = ReadFile(errorsPath);
    return r;
}

} // namespace

// Under a file-size limit SIGXFSZ ended the module (exit 153), leaving its
// temporary results file and no status file. The signal is ignored: the
// write fails (EFBIG) and is reported as code 9, the temporary file removed.
TEST(ResourceLimits, FileSizeLimitIsAResultsFileThatCannotBeWritten) {
    for (rlim_t limit : {rlim_t(1024), rlim_t(64 * 1024), rlim_t(1000 * 1024)}) {
        SCOPED_TRACE(limit);
        TempFolder dir;
        const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
        WriteFile(in, Portal().Text());
        Params p = Params::Dynamics(2, 1e-3, 3000, 1); // some 3 MB of results
        p.i[16] = 1;
        WriteFile(par, p.Text(in, out));
        const std::string errors = "/tmp/modul264-xfsz-errors-" + std::to_string(getpid());
        const ProgramRun r = RunSizeLimited(par, errors, limit);
        std::filesystem::remove(errors);
        ASSERT_TRUE(WIFEXITED(r.status))
            << "ended by signal " << (WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0);
        EXPECT_EQ(WEXITSTATUS(r.status), 9);
        const std::string status = ReadFile(dir / "error.tmp");
        EXPECT_EQ(status.rfind("9\r\nCannot write the results file " + out + ": File too large", 0), 0u)
            << status;
        // No results and no temporary file: only the run's own files.
        EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"AST1.TMP", "error.tmp", "rama.ZIV"}));
    }
}

// The log goes into a pipe that nobody reads any more (the program that
// started the module has ended): SIGPIPE ended the module at its first log
// line, without results or a status. It is ignored: the log's lines are
// lost, and the run writes its results and its status as usual.
TEST(ResourceLimits, ALogNobodyReadsLeavesTheRunToItsEnd) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Portal().Text());
    Params p = Params::Statics();
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const int status = RunProgram(par, "", dir / "errors.txt", [] {
        int ends[2];
        if (pipe(ends) != 0) _exit(125);
        close(ends[0]);
        dup2(ends[1], 1);
        close(ends[1]);
    });
    ASSERT_TRUE(WIFEXITED(status)) << StatusText(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "errors.txt");
    EXPECT_EQ(ReadFile(dir / "error.tmp").rfind("0\r\n", 0), 0u);
    EXPECT_FALSE(ReadFile(out).empty());
}

// A results folder that is missing: neither the results nor the status
// file can be written there, so the outcome goes to standard error as the
// module's last line there (the program shows it), with the exit code 9.
TEST(ResourceLimits, WithoutAStatusFileTheOutcomeIsTheLastLineOnStandardError) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir.Path() + "/brak/rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Portal().Text());
    Params p = Params::Statics();
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const ProgramRun r = RunSizeLimited(par, dir / "errors.txt", 0);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 9);
    std::string last = r.errors;
    while (!last.empty() && last.back() == '\n')
        last.pop_back();
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    EXPECT_EQ(
        last.rfind("modul-264: Cannot write the results file " + out + ": No such file or directory", 0), 0u)
        << r.errors;
    EXPECT_NE(last.find("(the status file " + dir.Path() + "/brak/error.tmp cannot be written"),
              std::string::npos)
        << last;
}

// The disk forecast's message gave "it needs about 1 MB, 1 MB are free"
// with 4 to 98 kB free: both figures rounded up to whole megabytes. Both
// are now in the unit of the smaller, rounded alike, so they differ.
TEST(ResourceLimits, DiskForecastShowsTwoDifferentFiguresInTheSmallerUnit) {
    Params p = Params::Dynamics(2, 1e-3, 300, 1); // some 300 kB of results
    p.i[16] = 1;
    struct Case {
        double free;
        const char* unit;
    };
    for (const Case& c : {Case{4e3, "kB"}, Case{98e3, "kB"}, Case{600, "B"}}) {
        SCOPED_TRACE(c.free);
        modul::SetDiskSpaceLimit(c.free);
        const ModuleRun r = RunText(Portal().Text(), p);
        modul::SetDiskSpaceLimit(0);
        EXPECT_EQ(r.outcome.code, 9);
        std::smatch m;
        const std::regex form("it needs about ([0-9.]+) (B|kB|MB), ([0-9.]+) (B|kB|MB) are free");
        ASSERT_TRUE(std::regex_search(r.outcome.message, m, form)) << r.outcome.message;
        EXPECT_EQ(m[2].str(), c.unit);
        EXPECT_EQ(m[4].str(), c.unit);
        const double scale = std::string(c.unit) == "kB" ? 1024 : 1;
        EXPECT_NEAR(std::stod(m[3].str()), c.free / scale, 0.5);
        EXPECT_GT(std::stod(m[1].str()), std::stod(m[3].str()));
        EXPECT_FALSE(r.resultsWritten);
    }
}

// The two figures of a forecast: the unit of the smaller; decimals, then a
// smaller unit, only while the two would read alike.
TEST(ResourceLimits, SizesCompared) {
    struct Case {
        double a, b;
        const char* at;
        const char* bt;
    };
    const Case cases[] = {{1.5 * 1048576, 98 * 1024, "1536 kB", "98 kB"},
                          {1048576 * 1.0004, 1048576, "1024.4 kB", "1024.0 kB"},
                          {3.2 * 1073741824.0, 2 * 1073741824.0, "3 GB", "2 GB"},
                          {5000, 700, "5000 B", "700 B"},
                          {10 * 1048576.0 + 300 * 1024, 10 * 1048576.0, "10.3 MB", "10.0 MB"}};
    for (const Case& c : cases) {
        std::string a, b;
        modul::FormatSizes(c.a, c.b, a, b);
        EXPECT_EQ(a, c.at);
        EXPECT_EQ(b, c.bt);
    }
}

namespace {

// A chain of `count` beams along X, fixed at its start, loaded at its end:
// enough lines and elements that reading and assembly go on threads.
Model Chain(int count) {
    Model m;
    const int mat = m.AddMaterial(210e9, 0.3, 7850);
    const int o = m.AddNode(0, 1, 0, Fixed);
    int previous = m.AddNode(0, 0, 0, Fixed);
    for (int i = 1; i <= count; ++i) {
        const int next = m.AddNode(i, 0, 0);
        m.Beam(previous, next, o, mat, 1e-3, 1e-7, 1e-6, 1e-6);
        previous = next;
    }
    m.AddScheme().loads[previous] = {0, 0, -1000, 0, 0, 0};
    return m;
}

// This process's use of a /proc/self/status figure, in bytes.
double StatusBytes(const char* name) {
    std::istringstream s(ReadFile("/proc/self/status"));
    for (std::string line; std::getline(s, line);)
        if (line.rfind(std::string(name) + ":", 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) * 1024;
    return 0;
}

} // namespace

// Under ulimit -u 3 to 6 the module died of SIGABRT without a status file:
// a vector of running threads was destroyed when starting one more threw.
// Every pool now starts all its threads before any works, joins those it
// started and refuses the run with code 10. Its threads follow the
// processor set given (taskset): on one or two processors the same limit
// leaves room, and the run computes.
// The module runs as a user of its own: the process limit does not hold
// for root, and counts every process of the user it holds for, so a user
// shared with other processes (nobody, or the one running the tests) would
// leave the module a share that depends on them. The user is this test
// process's own number above the system's users. The child runs a copy of
// the program in a folder every user may enter: the build folder may lie
// in a private one (a clone in a home, or in a folder made by mktemp, mode
// 0700), which that user cannot reach.
TEST(ResourceLimits, AThreadTheSystemWillNotGiveIsCode10) {
    if (modul::UsableProcessors() < 4) GTEST_SKIP() << "fewer than 4 processors to split work over";
    if (getuid() != 0)
        GTEST_SKIP() << "the process limit counts every process of the user running the tests; run as root, "
                        "the test gives the module a user of its own";
    const uid_t user = 3000000000u + static_cast<uid_t>(getpid());
    TempFolder programFolder;
    chmod(programFolder.Path().c_str(), 0755);
    const std::string program = programFolder / "modul-264";
    std::filesystem::copy_file(MODUL_PROGRAM, program);
    chmod(program.c_str(), 0755);
    TempFolder dir;
    chmod(dir.Path().c_str(), 0777);
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Chain(5000).Text());
    Params p;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    struct Case {
        rlim_t processes;
        int processors; // 0: all given
        int code;
    };
    for (const Case& c : {Case{3, 0, 10}, Case{6, 0, 10}, Case{3, 1, 0}, Case{3, 2, 0}}) {
        SCOPED_TRACE("ulimit -u " + std::to_string(c.processes) + ", processors " +
                     std::to_string(c.processors));
        const auto prepare = [&] {
            if (c.processors > 0) {
                cpu_set_t all, some;
                sched_getaffinity(0, sizeof all, &all);
                CPU_ZERO(&some);
                for (int k = 0, taken = 0; taken < c.processors; ++k)
                    if (CPU_ISSET(k, &all)) CPU_SET(k, &some), ++taken;
                sched_setaffinity(0, sizeof some, &some);
            }
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(125);
            const rlimit l{c.processes, c.processes};
            setrlimit(RLIMIT_NPROC, &l);
        };
        const int status = RunProgram(par, dir.Path(), dir / "log.txt", prepare, program.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << StatusText(status) << ": " << ReadFile(dir / "log.txt");
        EXPECT_EQ(WEXITSTATUS(status), c.code) << ReadFile(dir / "log.txt");
        const std::string statusText = ReadFile(dir / "error.tmp");
        EXPECT_EQ(statusText.rfind(std::to_string(c.code) + "\r\n", 0), 0u) << statusText;
        if (c.code == 10) {
            EXPECT_NE(statusText.find("The system gave no computing thread"), std::string::npos)
                << statusText;
        }
        EXPECT_EQ(std::filesystem::exists(out), c.code == 0);
        for (const std::string& name : FilesIn(dir.Path()))
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
        std::filesystem::remove(out);
    }
}

// A soft processor-time limit (ulimit -t) ended the module by SIGXCPU
// without a status file. It is reported as a failure (code 11) with its
// message, the temporary results removed.
TEST(ResourceLimits, AProcessorTimeLimitIsCode11) {
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Portal().Text());
    Params p = Params::Dynamics(2, 1e-4, 1000000, 1); // a million steps, each written
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const int status = RunProgram(par, dir.Path(), dir / "log.txt", [] {
        const rlimit l{4, 60}; // seconds: the start-up takes one or two
        setrlimit(RLIMIT_CPU, &l);
    });
    ASSERT_TRUE(WIFEXITED(status)) << StatusText(status);
    EXPECT_EQ(WEXITSTATUS(status), 11);
    EXPECT_EQ(ReadFile(dir / "error.tmp"),
              "11\r\nThe processor time limit (ulimit -t) was reached: the computation was stopped\r\n");
    EXPECT_NE(ReadFile(dir / "log.txt").find("ERROR 11: The processor time limit"), std::string::npos);
    EXPECT_EQ(FilesIn(dir.Path()),
              (std::vector<std::string>{"AST1.TMP", "error.tmp", "log.txt", "rama.ZIV"}));
}

// The memory forecast read only the machine's available memory: under an
// address-space limit the BLAS then waited without end for a work buffer
// the limit did not leave. The forecast takes the room the process's limits
// leave as well, the BLAS's buffer counted: a factor that does not fit is
// code 10 at once; one that does computes. Tried in a child, its limit set
// above what it uses already.
// The child is this test program started afresh (fork and exec: GoogleTest's
// threadsafe death test), never a fork alone: a forked child keeps the
// state of the parent's thread pools without their threads, and one that
// ran CHOLMOD after another test had started OpenMP's pool waited in it
// without end.
TEST(ResourceLimits, AnAddressSpaceLimitIsInTheMemoryForecast) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder dir;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, Chain(2000).Text());
    Params p;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    struct Case {
        double extraMB;
        int code;
        const char* message; // what the message starts with
    };
    for (const Case& c : {Case{100, 10, "Not enough memory for the stiffness factor"}, Case{1024, 0, ""}}) {
        SCOPED_TRACE(c.extraMB);
        const auto child = [&] {
            // On one processor: no thread stacks take from the limit.
            cpu_set_t one;
            sched_getaffinity(0, sizeof one, &one);
            for (int k = 0, first = -1; k < CPU_SETSIZE; ++k)
                if (CPU_ISSET(k, &one) && (first < 0 ? (first = k, false) : true)) CPU_CLR(k, &one);
            sched_setaffinity(0, sizeof one, &one);
            setenv("OPENBLAS_NUM_THREADS", "1", 1);
            modul::NoteBlasUsed(false); // as in a run of its own
            const rlim_t limit = static_cast<rlim_t>(StatusBytes("VmSize") + c.extraMB * 1048576);
            const rlimit l{limit, RLIM_INFINITY};
            setrlimit(RLIMIT_AS, &l);
            alarm(600); // a wait without end fails the test
            const modul::RunOutcome o = modul::RunModule(par, nullptr, true);
            std::fprintf(stderr, "message: %s\n", o.message.c_str());
            std::filesystem::remove_all(dir.Path()); // the child's own
            std::exit(o.code);
        };
        EXPECT_EXIT(child(), testing::ExitedWithCode(c.code), std::string("message: ") + c.message);
        std::filesystem::remove(out);
    }
}

// The room the limits leave: RLIMIT_AS and RLIMIT_DATA less what is in use,
// and a control group's limit less its use (over the groups above it too),
// from files laid out as the system has them. The limits are set in this
// test program started afresh, as above.
TEST(ResourceLimits, MemoryRoomOfLimitsAndControlGroups) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        const rlimit as{static_cast<rlim_t>(StatusBytes("VmSize") + 300 * 1048576.0), RLIM_INFINITY};
        const rlimit data{static_cast<rlim_t>(StatusBytes("VmData") + 200 * 1048576.0), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_DATA, &data);
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        modul::NoteBlasUsed(false); // as in a run of its own
        const modul::MemoryRoom r = modul::ReadMemoryRoom();
        const bool near = std::fabs(r.address - 300 * 1048576.0) < 8 * 1048576.0 &&
                          std::fabs(r.data - 200 * 1048576.0) < 8 * 1048576.0;
        // The BLAS's first buffer (128 MB) is taken from the smaller.
        const double left = modul::AvailableMemory();
        std::fprintf(stderr, "room: address %.0f, data %.0f, available %.0f bytes\n", r.address, r.data,
                     left);
        std::exit(near && std::fabs(left - 72 * 1048576.0) < 8 * 1048576.0 ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "room: ");

    TempFolder root;
    auto put = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(modul::FolderOf(root / path));
        WriteFile(root / path, text);
    };
    put("batch/memory.max", "1000000\n");
    put("batch/memory.current", "400000\n");
    put("batch/memory.stat", "anon 300000\ninactive_file 50000\n");
    put("batch/job/memory.max", "max\n");
    put("batch/job/memory.current", "100000\n");
    put("memory/v1/memory.limit_in_bytes", "5000000\n");
    put("memory/v1/memory.usage_in_bytes", "4000000\n");
    put("memory/none/memory.limit_in_bytes", "9223372036854771712\n");
    put("memory/none/memory.usage_in_bytes", "4000000\n");
    struct Case {
        const char* cgroup;
        double room;
    };
    const Case cases[] = {{"0::/batch/job\n", 650000},           {"0::/batch\n", 650000}, {"0::/\n", 0},
                          {"5:memory:/v1\n3:cpu:/x\n", 1000000}, {"5:memory:/none\n", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(modul::GroupRoom(c.cgroup, root.Path()), c.room) << c.cgroup;
}
