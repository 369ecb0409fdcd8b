#pragma once
// Thread settings of the numeric libraries. The sparse factor calls the
// BLAS on every supernode; OpenBLAS threads wait for work by spinning and
// yielding, so on a machine whose cores are already busy several BLAS
// threads make the factorisation several times slower than one. Both the
// BLAS thread count and OpenMP's waiting policy are read only when the
// libraries load, so the module sets them and starts itself again.

#include <string>

namespace modul {

// BLAS threads for a machine of `cores` cores whose one-minute load average
// is `load`: the cores left idle by the others, at least 1.
int BlasThreadsFor(int cores, double load);

// Sets, in this process's environment, what is missing: OMP_WAIT_POLICY
// (PASSIVE) and OPENBLAS_NUM_THREADS (from the idle cores), the latter only
// when the user set none of OPENBLAS_NUM_THREADS, GOTO_NUM_THREADS and
// OMP_NUM_THREADS. True when something was set, i.e. when the process must
// start itself again for the libraries to see it.
bool PrepareThreadEnvironment();

// Starts this program again with the prepared environment when that is
// needed; returns only when nothing was needed or the restart failed.
void RestartWithThreadEnvironment(char** argv);

// The BLAS thread setting as the log shows it, e.g. "OPENBLAS_NUM_THREADS=1".
std::string BlasThreadSetting();

} // namespace modul
