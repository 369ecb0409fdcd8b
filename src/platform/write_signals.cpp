#include "platform/write_signals.h"

#include <csignal>
#include <initializer_list>

namespace kelta::platform {

namespace {

// The write that raised the signal fails with its error; nothing else is done.
extern "C" void LetTheWriteFail(int) {}

} // namespace

void CatchFailedWriteSignals() {
    struct sigaction caught {};
    caught.sa_handler = LetTheWriteFail;
    caught.sa_flags = SA_RESTART;
    sigemptyset(&caught.sa_mask);
    for (int sig : {SIGXFSZ, SIGPIPE})
        sigaction(sig, &caught, nullptr);
}

} // namespace kelta::platform
