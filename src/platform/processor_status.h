#pragma once
// How many processors the machine has free for work of our own.

namespace kelta::platform {

// The processors this process may run on: its affinity set (what taskset
// or a batch system's processor set gives it), at least 1.
int UsableProcessors();

// The usable processors less the machine's one-minute load average rounded
// up, at least 1 (the caller's own thread); all of them when the load
// cannot be read. Work split over threads uses no more, so that on a busy
// machine the threads do not wait for each other's turn on a processor.
int IdleProcessors();

} // namespace kelta::platform
