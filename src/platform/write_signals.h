#pragma once
// The signals the system sends a process whose write cannot be done: a write
// past the file-size limit (SIGXFSZ, ulimit -f) and a write into a pipe or a
// socket that nobody reads any more (SIGPIPE). By default either ends the
// process at once, and with it the model the user has not saved. Caught by a
// handler that does nothing, the write fails instead (EFBIG, EPIPE), and the
// writer reports it as it reports a full disk (platform/file_access.h), with
// the model kept. A handler, unlike an ignored signal, does not pass to the
// programs the process starts: they begin with the system's defaults.

namespace kelta::platform {

// Called once at the start of the program and of the batch converter.
void CatchFailedWriteSignals();

} // namespace kelta::platform
