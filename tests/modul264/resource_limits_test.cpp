// The module under the limits of the system it runs on: a file-size limit
// (ulimit -f), a results folder it cannot write, and the disk and memory
// forecasts' messages.

#include "io/results_writer.h"
#include "io/text_format.h"
#include "module_fixture.h"

#include <fcntl.h>
#include <regex>
#include <sys/resource.h>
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
ProgramRun RunProgram(const std::string& parameters, const std::string& errorsPath, rlim_t limit) {
    ProgramRun r;
    const pid_t pid = fork();
    if (pid == 0) {
        if (limit > 0) {
            const rlimit l{limit, limit};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        const int null = open("/dev/null", O_WRONLY);
        const int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 1);
        dup2(err, 2);
        execl(MODUL_PROGRAM, MODUL_PROGRAM, parameters.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(pid, &r.status, 0);
    r.errors = ReadFile(errorsPath);
    return r;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
        const ProgramRun r = RunProgram(par, "/tmp/modul264-xfsz-errors-" + std::to_string(getpid()), limit);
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
    const ProgramRun r = RunProgram(par, dir / "errors.txt", 0);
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
