#pragma once
// What the module does when a signal comes: the temporary files it is
// writing are removed, a limit of the system is reported like any failure,
// and a mapped input that shrinks reads as zeros instead of ending the
// process. The handlers read fixed slots filled beforehand, without locks
// and without memory of their own.

#include <cstddef>
#include <string>

namespace modul {

// Installs the handlers:
// - SIGTERM, SIGINT, SIGHUP, SIGQUIT (the way a user, a shell or a system
//   stops the module): the temporary files are removed and the module ends
//   by that very signal, so that a stopped run leaves no partial results;
// - SIGXFSZ is ignored: past the file-size limit a write fails (EFBIG) and
//   is reported as a results file that cannot be written (code 9);
// - SIGPIPE is ignored: a log line written into a pipe that nobody reads any
//   more (the program that started the module has ended) is lost, and the
//   run goes on to write its results and its status;
// - SIGXCPU (the soft processor-time limit, ulimit -t): the temporary files
//   are removed, the status prepared by PrepareLimitStatus written, and the
//   module ends with its code (11);
// - SIGBUS in a guarded mapping (its file cut short while it is read): the
//   page is replaced by zeros, which the reader refuses as a damaged line.
void HandleSignals();
// Installs them again when HandleSignals did before: called after a library
// (PETSc) has put handlers of its own.
void HandleSignalsAgain();

// The status file that a processor-time limit leaves, in the run's language
// (0 Polish, 1 English, -1 both): set once the status file's place is known.
void PrepareLimitStatus(const std::string& statusPath, int language);

// A temporary file being written, named for the handlers before it exists;
// nullptr when no slot is free or the name is too long.
void* ClaimTemporary(const std::string& path);
void ReleaseTemporary(void*& slot);

// A read-only file mapping whose pages past a shrunken end read as zeros;
// false when no slot is free (then the caller reads the file instead).
bool GuardMapping(const void* begin, size_t bytes, void*& slot);
void UnguardMapping(void*& slot);

} // namespace modul
