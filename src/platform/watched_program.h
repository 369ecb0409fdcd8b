#pragma once
// A helper program started by us and watched while the event loop runs: its
// standard output and standard error are handed on line by line as they
// arrive, and its end is reported with the exit code, or that it crashed.
// Started with an argument list (no shell), standard input the null device,
// the environment inherited. Only this one child is ever stopped.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kelta::platform {

class WatchedProgram {
  public:
    WatchedProgram();
    ~WatchedProgram(); // stops the child if it still runs
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // Where a line came from: what the child writes to standard output is
    // its own; standard error carries also what its libraries and their
    // launchers say.
    enum class Channel { Output, Errors };
    // One line of the child's output or errors (UTF-8, without its line
    // end), each channel in its order.
    std::function<void(const QString& line, Channel from)> OnLine;
    // The child has ended: its exit code, and true when it crashed or was stopped.
    std::function<void(int exitCode, bool crashed)> OnEnd;

    // Starts program and waits at most startTimeoutMs for it to start. False
    // with the reason when it could not start.
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               int startTimeoutMs, QString* error);
    bool Running() const;
    // The child's process number while it runs (0 otherwise).
    qint64 ProcessId() const;
    // Ends the child (this one process, by its handle).
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace kelta::platform
