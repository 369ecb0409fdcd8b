/*
 * Fills in the environment variables the user left unset and starts the program again, so that
 * libraries which read them at load time see them. RestartWithRunEnvironment asks
 * PrepareRunEnvironment whether something was missing; the restarted process finds the variables
 * present, gets false and carries on, so there is no loop. The BLAS count comes from the usable
 * processors and the load in /proc/loadavg through BlasThreadsFor. The restart belongs early in a
 * run, because execv discards the work done so far.
 */
#include "io/run_environment.h"

#include "base/threads.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace modul {

// With 8 cores and a load of 2.3 the load rounds up to 3 and 5 threads are left; at 7.5 nothing is
// left and the answer is 1.
int BlasThreadsFor(int cores, double load) {
    if (cores < 1) cores = 1;
    if (!(load >= 0)) load = 0; // unreadable load: treat as idle
    const double idle = static_cast<double>(cores) - std::ceil(load);
    if (idle < 1) return 1;
    return static_cast<int>(idle);
}

namespace {
double LoadAverage() {
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}
} // namespace

bool PrepareRunEnvironment() {
    bool changed = false;
    if (!std::getenv("OMP_WAIT_POLICY")) {
        setenv("OMP_WAIT_POLICY", "PASSIVE", 1);
        changed = true;
    }
    if (!std::getenv("OPENBLAS_NUM_THREADS") && !std::getenv("GOTO_NUM_THREADS") &&
        !std::getenv("OMP_NUM_THREADS")) {
        const int threads = BlasThreadsFor(UsableProcessors(), LoadAverage());
        setenv("OPENBLAS_NUM_THREADS", std::to_string(threads).c_str(), 1);
        changed = true;
    }
    // The sparse factor's OpenMP teams ask for a fixed number of threads:
    // no more than the processors this process is given.
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", std::to_string(UsableProcessors()).c_str(), 1);
        changed = true;
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string given = tunables ? tunables : "";
    if (given.find("glibc.malloc.hugetlb") == std::string::npos) {
        setenv("GLIBC_TUNABLES", (given.empty() ? "" : given + ":").append("glibc.malloc.hugetlb=1").c_str(),
               1);
        changed = true;
    }
    return changed;
}

void RestartWithRunEnvironment(char** argv) {
    if (PrepareRunEnvironment()) execv("/proc/self/exe", argv); // returns only when it fails
}

std::string BlasThreadSetting() {
    for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"})
        if (const char* v = std::getenv(name)) return std::string(name) + "=" + v;
    return "OPENBLAS_NUM_THREADS=?";
}

} // namespace modul
