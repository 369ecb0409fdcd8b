#pragma once
// A short helper program run for what it prints: started by its path with no
// arguments and no shell, standard input the null device, its standard
// output kept (standard error dropped), and stopped when it is still running
// at a time bound. Only this one child is ever stopped.

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

namespace kelta::platform {

struct ProgramOutput {
    enum Kind {
        Started,     // the program ran (to its end, or until it was stopped)
        CannotRun,   // the system could not run the file
        NoResources, // no room to start it
    } Start = Started;
    QByteArray Output;    // its standard output
    bool Stopped = false; // still running at the bound and stopped
};

// Runs program and waits at most timeoutMs for its start and again for its end.
ProgramOutput RunForOutput(const QString& program, int timeoutMs);

using ProgramOutputDone = std::function<void(const ProgramOutput&)>;

// Starts program without waiting for it: done is called on the calling
// thread's event loop once the program ends or is stopped at timeoutMs, or
// when it cannot run; pending is called once after pendingMs if it is still
// running then. The process belongs to owner: destroying owner stops it and
// calls nothing.
void StartForOutput(QObject* owner, const QString& program, ProgramOutputDone done,
                    std::function<void()> pending, int pendingMs, int timeoutMs);

} // namespace kelta::platform
