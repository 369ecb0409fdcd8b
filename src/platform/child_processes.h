#pragma once
// The programs this program starts and later watches or ends, such as the
// computation module. Only our own children are known here: asking whether a
// program runs, or ending it, never touches processes that other users or
// programs started, even when their program file has the same name.
//
// Children are started detached, so a long computation outlives the program
// when the user closes it (its results can be loaded later); the program
// keeps what it needs to recognise each child (its id and, where the system
// offers it, the child's start mark or handle, so a reused id is not taken
// for the child).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelta::platform {

class ChildProcesses {
  public:
    ChildProcesses();
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // Starts program (a path) with the argument list in workingFolder, with
    // no shell in between. False with *error set when it could not start.
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               QString* error = nullptr);

    // True when one of our children is running whose program file name or
    // full program path equals name, without regard to case.
    bool ProcessExists(const QString& name);

    // Ends every running child whose program file name or full path equals
    // exeFileName (without regard to case). Returns non-zero when the last
    // ending succeeded, 0 when no child matched.
    int32_t KillTask(const QString& exeFileName);

    // Children started and not yet seen to have ended.
    int RunningCount();

  private:
    struct Child;
    void ForgetEnded();
    std::vector<std::unique_ptr<Child>> children_;
};

// True when this program runs as a 32-bit process on a 64-bit system.
bool IsWOW64();

} // namespace kelta::platform
