// modul-264: the computation module. Started by the program with one
// argument, the parameter file; without one it reads "AST1.TMP" beside
// itself. Exits with the status code it wrote to "error.tmp".

#include "base/file_text.h"
#include "base/signal_guard.h"
#include "distributed/distributed_model.h"
#include "io/run_environment.h"
#include "module_run.h"
#include "solvers/process_group.h"

#include <climits>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // BLAS threads suited to how busy the machine is, passive OpenMP waiting
    // and large memory pages; the libraries read them only as they load,
    // hence the restart.
    modul::RestartWithRunEnvironment(argv);
    // Stopped by a signal or a limit, the module removes its partial
    // results first; an input cut short while read is a damaged input.
    modul::HandleSignals();
    // Started by an MPI launcher: rank 0 runs the module as always, the
    // others take their part when it gives them one.
    if (modul::LaunchedByMpi()) {
        modul::StartProcessGroup(&argc, &argv);
        if (modul::Rank() != 0) return modul::RunWorker();
    }
    std::string params;
    if (argc > 1) {
        params = argv[1];
    } else {
        char self[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string exe = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
        params = modul::JoinPath(modul::FolderOf(exe), "AST1.TMP");
    }
    return modul::RunModule(params).code;
}
