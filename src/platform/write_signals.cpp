#include "platform/write_signals.h"

#include <csignal>
#include <initializer_list>

namespace kelta::platform {

void IgnoreFailedWriteSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int sig : {SIGXFSZ, SIGPIPE})
        sigaction(sig, &ignore, nullptr);
}

} // namespace kelta::platform
