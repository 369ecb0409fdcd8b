#pragma once
// Starts the module program in a child process, the way a user, a batch
// system or an attacker would: its working folder chosen, limits set with
// setrlimit or links planted under its own process number before it starts;
// and what it left in a folder.

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testziv {

// Starts the program on `parameters` in `folder`; `prepare` runs in the
// child just before the program replaces it. Standard output and error go
// to `logPath`.
inline pid_t StartProgram(const std::string& parameters, const std::string& folder,
                          const std::string& logPath, const std::function<void()>& prepare = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(log, 1);
        dup2(log, 2);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
        // The libraries' threads kept to one and passive, as the tests run
        // the module elsewhere; the program itself is what is tried.
        setenv("OMP_WAIT_POLICY", "PASSIVE", 1);
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        if (prepare) prepare();
        execl(MODUL_PROGRAM, MODUL_PROGRAM, parameters.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The child's status as waitpid gives it.
inline int WaitProgram(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

inline int RunProgram(const std::string& parameters, const std::string& folder, const std::string& logPath,
                      const std::function<void()>& prepare = {}) {
    return WaitProgram(StartProgram(parameters, folder, logPath, prepare));
}

// The names in a folder, sorted: what a run left there.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "exit 3" or "signal 7", for messages.
inline std::string StatusText(int status) {
    return WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

} // namespace testziv
