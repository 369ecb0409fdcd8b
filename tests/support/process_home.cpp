// Every test program runs in a home of its own. CTest starts the tests side
// by side, each a process of the same program; the program keeps its
// settings (the analysis settings, the appearance profile, the run's
// parameter file, the file dialog's history) under the user's home, and
// Qt's test mode only moves them to a fixed folder under that home. Shared,
// one test would read what another wrote a moment before. Before any test
// starts, HOME and the XDG folders are pointed into a new temporary folder
// of this process, removed when the program ends normally (a crashed run's
// folder stays for reading).
// Plain C++: the computation module's tests link no Qt.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ProcessHome {
  public:
    ProcessHome() : owner_(getpid()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelta-test-home-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("kelta tests: no home of their own");
            std::abort();
        }
        root_ = pattern;
        // The X server's key stays where the user's home keeps it.
        const char* home = std::getenv("HOME");
        if (!std::getenv("XAUTHORITY") && home && *home) {
            const std::string key = std::string(home) + "/.Xauthority";
            std::error_code ec;
            if (std::filesystem::exists(key, ec)) setenv("XAUTHORITY", key.c_str(), 1);
        }
        setenv("HOME", root_.c_str(), 1);
        for (const auto& [name, folder] :
             {std::pair{"XDG_CONFIG_HOME", "/.config"}, std::pair{"XDG_DATA_HOME", "/.local/share"},
              std::pair{"XDG_CACHE_HOME", "/.cache"}, std::pair{"XDG_STATE_HOME", "/.local/state"}})
            setenv(name, (root_ + folder).c_str(), 1);
    }
    ~ProcessHome() {
        // A child made by fork() that ends through exit() runs this too: the
        // folder is its parent's.
        if (getpid() != owner_) return;
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ProcessHome(const ProcessHome&) = delete;
    ProcessHome& operator=(const ProcessHome&) = delete;

  private:
    pid_t owner_;
    std::string root_;
};

const ProcessHome processHome;

} // namespace
