#pragma once
// How many processors the machine has free for work of our own.

#include "platform/processor_set.h"

namespace kelta::platform {

// The usable processors less the machine's one-minute load average rounded
// up, at least 1 (the caller's own thread); all of them when the load
// cannot be read. Work split over threads uses no more, so that on a busy
// machine the threads do not wait for each other's turn on a processor.
int IdleProcessors();

} // namespace kelta::platform
