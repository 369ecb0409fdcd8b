#pragma once
// The signals the system sends a process whose write cannot be done: a write
// past the file-size limit (SIGXFSZ, ulimit -f) and a write into a pipe or a
// socket that nobody reads any more (SIGPIPE). By default either ends the
// process at once, and with it the model the user has not saved. Ignored,
// the write fails instead (EFBIG, EPIPE), and the writer reports it as it
// reports a full disk (platform/file_access.h), with the model kept.

namespace kelta::platform {

// Called once at the start of the program and of the batch converter.
void IgnoreFailedWriteSignals();

} // namespace kelta::platform
