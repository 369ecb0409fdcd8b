// What others may plant where the module computes: PETSc's options files in
// the results' folder and the home folder, which must not be read (they
// could send PETSc's log over any file of the user's); and the memory limits
// of the control groups above the module's own, which must be seen in both
// versions of the hierarchy, with a refusal that names what bounds the room.

#include "base/file_text.h"
#include "base/text_format.h"
#include "module_fixture.h"
#include "program_child.h"
#include "solvers/memory_room.h"

#include <sys/resource.h>
#include <sys/wait.h>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr double E = 210e9, Jy = 2e-5, L = 4, P = 1000;

// A cantilever of eight beams along X, fixed at its start, loaded across at
// its tip: the tip deflects P L^3 / (3 E Jy).
Model EightBeams() {
    Model m;
    const int mat = m.AddMaterial(E, 0.3, 7850);
    const int o = m.AddNode(0, 1, 0, Fixed);
    int previous = m.AddNode(0, 0, 0, Fixed);
    for (int i = 1; i <= 8; ++i) {
        const int next = m.AddNode(L * i / 8, 0, 0);
        m.Beam(previous, next, o, mat, 0.01, 3e-5, Jy, 5e-5);
        previous = next;
    }
    m.AddScheme().loads[previous] = {0, 0, -P, 0, 0, 0};
    return m;
}

// Sets an environment variable and the working folder for the scope of a
// launch through mpirun, whose processes inherit both.
class LaunchedFrom {
  public:
    LaunchedFrom(const std::string& folder, const std::string& home)
        : folder_(std::filesystem::current_path()), home_(std::getenv("HOME") ? std::getenv("HOME") : "") {
        std::filesystem::current_path(folder);
        setenv("HOME", home.c_str(), 1);
    }
    ~LaunchedFrom() {
        std::filesystem::current_path(folder_);
        setenv("HOME", home_.c_str(), 1);
    }

  private:
    std::filesystem::path folder_;
    std::string home_;
};

} // namespace

// A "petscrc" planted in the results' folder (where the program starts the
// module) holding "-log_view :victim_log.txt -history victim_hist.txt" made
// a run on two processes, and one on one process with conjugate gradients,
// overwrite the one file and append to the other, and end "Analysis OK".
// PETSc now reads no options file: neither "petscrc" nor ".petscrc" in the
// folder nor "~/.petscrc". The files they name stay as they were, the run
// leaves only its own files, and the tip deflection is the closed form's.
TEST(PlantedFiles, PetscOptionsFilesAreNotRead) {
    TempFolder dir, home;
    const std::string in = dir / "rama.ZIV", out = dir / "rama.WYN", par = dir / "AST1.TMP";
    WriteFile(in, EightBeams().Text());
    Params p;
    p.i[7] = 3; // conjugate gradients: PETSc on one process too
    p.r[5] = 1e-12;
    p.i[16] = 1;
    WriteFile(par, p.Text(in, out));
    const std::string own = "the user's own file\n";
    const std::vector<std::string> victims = {dir / "victim_log.txt", dir / "victim_hist.txt",
                                              home / "victim_log.txt", home / "victim_hist.txt"};
    for (const std::string& v : victims)
        WriteFile(v, own);
    const std::string here = "-log_view :victim_log.txt\n-history victim_hist.txt\n";
    WriteFile(dir / "petscrc", here);
    WriteFile(dir / ".petscrc", here);
    WriteFile(home / ".petscrc", "-log_view :" + victims[2] + "\n-history " + victims[3] + "\n");
    const std::vector<std::string> before = FilesIn(dir.Path());

    const double tip = -P * L * L * L / (3 * E * Jy);
    for (int processes : {1, 2}) {
        SCOPED_TRACE(processes);
        if (processes > 1 && !MpiAvailable()) GTEST_SKIP() << "no mpirun";
        std::filesystem::remove(out);
        std::filesystem::remove(dir / "error.tmp");
        std::string log;
        modul::RunOutcome o;
        if (processes == 1) {
            // Started as the program starts it: in the results' folder.
            const int status = RunProgram(par, dir.Path(), dir / "run.log", [&] {
                setenv("HOME", home.Path().c_str(), 1);
                // Not the variables of an MPI this test program started.
                std::vector<std::string> names;
                for (char** e = environ; *e; ++e) {
                    const std::string v = *e;
                    for (const char* prefix : {"OMPI_", "PMIX_", "PMI_", "OPAL_"})
                        if (v.rfind(prefix, 0) == 0) names.push_back(v.substr(0, v.find('=')));
                }
                for (const std::string& n : names)
                    unsetenv(n.c_str());
            });
            EXPECT_EQ(StatusText(status), "exit 0");
            log = ReadFile(dir / "run.log");
            std::filesystem::remove(dir / "run.log");
        } else {
            const LaunchedFrom launched(dir.Path(), home.Path());
            o = RunUnderMpi(par, processes, dir / "error.tmp");
            log = ReadFile(par + ".log");
            std::filesystem::remove(par + ".log");
        }
        EXPECT_EQ(ReadFile(dir / "error.tmp"), "0\r\nAnalysis OK\r\n") << log;
        EXPECT_NE(LogLineWith(log, "Solver: ").find("conjugate gradients"), std::string::npos) << log;
        const testwyn::Results r = testwyn::Read(ReadFile(out));
        EXPECT_NEAR(r.Disp(0, 10, 2), tip, 1e-6 * std::fabs(tip));
        for (const std::string& v : victims)
            EXPECT_EQ(ReadFile(v), own) << v;
        // Nothing but the results and the status beside what was there.
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), {"error.tmp", "rama.WYN"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(dir.Path()), expected);
        EXPECT_EQ(FilesIn(home.Path()),
                  (std::vector<std::string>{".petscrc", "victim_hist.txt", "victim_log.txt"}));
    }
}

// A memory limit on a parent group was seen in version 2 of the control
// groups only: under a version-1 parent's limit of 50 MB a run whose factor
// needed 68 MB was computed. Both versions now take the smallest room over
// the group and the groups above it (in version 1 as far up as the parents
// count their children's use), from files laid out as the system has them.
TEST(PlantedFiles, MemoryLimitsOfParentGroupsInBothVersions) {
    TempFolder root;
    auto put = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories(modul::FolderOf(root / path));
        WriteFile(root / path, text);
    };
    constexpr double MB = 1048576;
    const std::string none = "9223372036854771712\n"; // version 1 without a limit
    // Version 2: a job in a user's slice limited to 50 MB, 20 MB of it used,
    // 4 MB of file pages it could give back.
    put("user.slice/memory.max", "52428800\n");
    put("user.slice/memory.current", "20971520\n");
    put("user.slice/memory.stat", "anon 16777216\ninactive_file 4194304\n");
    put("user.slice/job/memory.max", "max\n");
    put("user.slice/job/memory.current", "10485760\n");
    put("user.slice/job/step/memory.max", "max\n");
    put("user.slice/job/step/memory.current", "10485760\n");
    // Version 1, the same: the hierarchical use and file pages.
    put("memory/user.slice/memory.limit_in_bytes", "52428800\n");
    put("memory/user.slice/memory.usage_in_bytes", "20971520\n");
    put("memory/user.slice/memory.stat", "inactive_file 0\ntotal_inactive_file 4194304\n");
    put("memory/user.slice/memory.use_hierarchy", "1\n");
    put("memory/user.slice/job/memory.limit_in_bytes", none);
    put("memory/user.slice/job/memory.usage_in_bytes", "10485760\n");
    put("memory/user.slice/job/memory.use_hierarchy", "1\n");
    put("memory/user.slice/job/step/memory.limit_in_bytes", none);
    put("memory/user.slice/job/step/memory.usage_in_bytes", "10485760\n");
    // A version-1 parent that does not count its children's use: its limit
    // does not reach them.
    put("memory/flat/memory.limit_in_bytes", "52428800\n");
    put("memory/flat/memory.usage_in_bytes", "1048576\n");
    put("memory/flat/memory.use_hierarchy", "0\n");
    put("memory/flat/job/memory.limit_in_bytes", none);
    put("memory/flat/job/memory.usage_in_bytes", "1048576\n");
    // The memory controller mounted with another one.
    put("cpu,memory/batch/memory.limit_in_bytes", "41943040\n");
    put("cpu,memory/batch/memory.usage_in_bytes", "10485760\n");
    put("cpu,memory/batch/job/memory.limit_in_bytes", none);
    put("cpu,memory/batch/job/memory.usage_in_bytes", "5242880\n");
    struct Case {
        const char* cgroup;
        double roomMB;
    };
    const Case cases[] = {
        {"0::/user.slice/job/step\n", 34},  {"7:memory:/user.slice/job/step\n3:cpu:/x\n", 34},
        {"7:memory:/user.slice/job\n", 34}, {"7:memory:/flat/job\n", 0},
        {"4:cpu,memory:/batch/job\n", 30},  {"4:cpu,cpuacct:/batch/job\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modul::GroupRoom(c.cgroup, root.Path()), c.roomMB * MB) << c.cgroup;
}

// A refusal under an address-space limit read "it needs 71432544 B, 1 B are
// available": the room the limit left after the BLAS's buffers, in the unit
// of the smaller. Memory is now told in MB, with what bounds it.
TEST(PlantedFiles, AMemoryRefusalNamesWhatBoundsTheRoom) {
    using modul::MemoryBound;
    struct Case {
        modul::Room room;
        const char* en;
        const char* pl;
    };
    const Case cases[] = {
        {{1, MemoryBound::AddressSpace, 128 * 1048576.0},
         "Not enough memory for the stiffness factor: it needs 68 MB, 0 MB are available (bounded by the "
         "process's address-space limit, ulimit -v, less the 128 MB of the BLAS library's work buffers)",
         "Za mało pamięci na rozkład macierzy sztywności: potrzeba 68 MB, dostępne 0 MB (ogranicza je limit "
         "przestrzeni adresowej procesu, ulimit -v, bez 128 MB buforów roboczych biblioteki BLAS)"},
        {{50 * 1048576.0, MemoryBound::Group, 0},
         "Not enough memory for the stiffness factor: it needs 68 MB, 50 MB are available (bounded by the "
         "memory limit of the process's control group (cgroup))",
         "Za mało pamięci na rozkład macierzy sztywności: potrzeba 68 MB, dostępne 50 MB (ogranicza je limit "
         "pamięci grupy kontrolnej procesu (cgroup))"},
        {{40 * 1048576.0, MemoryBound::Machine, 0},
         "Not enough memory for the stiffness factor: it needs 68 MB, 40 MB are available (bounded by the "
         "machine's free memory)",
         "Za mało pamięci na rozkład macierzy sztywności: potrzeba 68 MB, dostępne 40 MB (ogranicza je wolna "
         "pamięć komputera)"},
    };
    for (const Case& c : cases) {
        const modul::ModuleError e =
            modul::MemoryRefusal("rozkład macierzy sztywności", "the stiffness factor", 71432544, c.room);
        EXPECT_EQ(e.Code(), modul::CodeOutOfMemory);
        EXPECT_EQ(e.Text(1), c.en);
        EXPECT_EQ(e.Text(0), c.pl);
    }
    // Sizes that read alike in MB still read apart in a smaller unit.
    std::string a, b;
    modul::FormatSizes(1048576 + 2048, 1048576, a, b, 2);
    EXPECT_EQ(a + ", " + b, "1026 kB, 1024 kB");

    // An address-space limit 64 MB above what the process maps leaves no
    // room once the BLAS's first buffer (128 MB) is counted: the room is
    // the smallest figure, bounded by that limit.
    const pid_t pid = fork();
    if (pid == 0) {
        std::istringstream status(ReadFile("/proc/self/status"));
        double mapped = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) mapped = std::stod(line.substr(7)) * 1024;
        const rlimit as{static_cast<rlim_t>(mapped + 64 * 1048576.0), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &as);
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        modul::NoteBlasUsed(false); // as in a run of its own
        const modul::Room r = modul::AvailableRoom();
        _exit(r.bound == MemoryBound::AddressSpace && r.bytes == 1 && r.blasBytes == 128 * 1048576.0 ? 0 : 1);
    }
    EXPECT_EQ(StatusText(WaitProgram(pid)), "exit 0");
}
