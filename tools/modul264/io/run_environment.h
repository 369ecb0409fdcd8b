#pragma once
// Settings the libraries read only as they load, so the module sets them and
// starts itself again:
// - BLAS threads. The sparse factor calls the BLAS on every supernode;
//   OpenBLAS threads wait for work by spinning and yielding, so on a machine
//   whose cores are already busy several BLAS threads make the factorisation
//   several times slower than one.
// - OpenMP's waiting policy, passive for the same reason, and its threads
//   kept to the processors the process is given.
// - Large memory pages for the C library's big blocks (the factor, the
//   matrices, the results text): every first touch of a page is a fault,
//   and with 4 kB pages the faults alone can take longer than the numbers.

#include <string>

namespace modul {

// BLAS threads for a machine of `cores` cores whose one-minute load average
// is `load`: the cores left idle by the others, at least 1.
int BlasThreadsFor(int cores, double load);

// Sets, in this process's environment, what is missing: OMP_WAIT_POLICY
// (PASSIVE), OMP_THREAD_LIMIT (the usable processors), OPENBLAS_NUM_THREADS
// (from the idle cores) only when the user
// set none of OPENBLAS_NUM_THREADS, GOTO_NUM_THREADS and OMP_NUM_THREADS,
// and glibc.malloc.hugetlb=1 added to GLIBC_TUNABLES unless it names a
// hugetlb setting already. True when something was set, i.e. when the
// process must start itself again for the libraries to see it.
bool PrepareRunEnvironment();

// Starts this program again with the prepared environment when that is
// needed; returns only when nothing was needed or the restart failed.
void RestartWithRunEnvironment(char** argv);

// The BLAS thread setting as the log shows it, e.g. "OPENBLAS_NUM_THREADS=1".
std::string BlasThreadSetting();

} // namespace modul
