#pragma once
// A guard for tests that plant a named pipe where the program reads: were
// the program to wait in open() on it, the watchdog opens the pipe's other
// end after a while, so that the test fails instead of hanging.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace kelta::testing {

class PipeWatchdog {
  public:
    explicit PipeWatchdog(const QString& pipe, int seconds = 30) : name_(QFile::encodeName(pipe)) {
        thread_ = std::thread([this, seconds] {
            for (int k = 0; k < seconds * 20 && !done_; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done_) return;
            fired_ = true;
            const int fd = ::open(name_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        });
    }
    ~PipeWatchdog() { Stop(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Ends the watch; true when it had to open the pipe (the program waited).
    bool Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

  private:
    QByteArray name_;
    std::atomic<bool> done_{false}, fired_{false};
    std::thread thread_;
};

} // namespace kelta::testing
