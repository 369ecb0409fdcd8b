#pragma once
// The module's one way of working on several threads: how many, and a run
// of work on them that never leaves a thread behind.

#include <functional>

namespace modul {

// The processors this process may run on: its affinity set (what taskset or
// a batch system's processor set gives it), at least 1.
int UsableProcessors();

// Threads for work split within this process: the usable processors, at
// most `most`.
int WorkThreads(int most = 8);

// Runs work(0) .. work(count - 1) at the same time, each on a thread of its
// own, work(0) on the calling thread. No work starts before every thread has
// started: a thread the system will not give (a process or memory limit) is
// refused with code 10 once the threads started have ended, so no work
// waits for a part nobody does. An exception of a work is rethrown (the
// lowest part's) after every thread has ended.
void RunOnThreads(int count, const std::function<void(int)>& work);

} // namespace modul
