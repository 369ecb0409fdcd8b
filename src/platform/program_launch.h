#pragma once
// Starting one of the program's helper programs with an argument list (no
// shell, so blanks and quotes in paths stay inside their argument) in a given
// working folder, watching it, and stopping it; waiting for a file with a
// time limit; opening a text file in the desktop's viewer.

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QProcess;

namespace kelta::platform {

// A helper program started by us. Destroying it stops the program if it is
// still running, so a hung helper never outlives the operation that began it.
class StartedProgram {
  public:
    StartedProgram();
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Starts program with the arguments in workingFolder; extraEnvironment
    // adds or replaces variables of the child. False with *error set when the
    // program could not be started.
    bool Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const std::vector<std::pair<QString, QString>>& extraEnvironment, QString* error);
    // True while the started program has not ended.
    bool Running();
    // Waits up to timeoutMs for the program to end; true when it has ended.
    bool WaitForEnd(int timeoutMs);
    // Stops the program when it still runs (this one process, by its id).
    void Stop();

  private:
    std::unique_ptr<QProcess> process_;
};

// What became of a text file sent to the desktop's viewer.
struct ViewerOutcome {
    enum Kind {
        Opened,    // the viewer was started with the file
        NoFile,    // there is no such file
        NoOpener,  // the desktop's opener (`Opener`) is not installed
        NoProgram, // no program is set to open files of the file's type (`Type`)
    } Result = Opened;
    QString Opener; // the opener program, e.g. "xdg-open"
    QString Type;   // the file's type as the desktop names it, e.g. "text/plain"
};

// Opens a text file for reading in the desktop's viewer, and says why when
// it cannot: the desktop's opener starts and returns at once whether or not
// a program will show the file, so what it would start is asked first.
ViewerOutcome OpenInTextViewer(const QString& path);

// Milliseconds since an arbitrary start, for time limits.
qint64 MonotonicMs();
// Sleeps for the given milliseconds.
void SleepMs(int ms);

} // namespace kelta::platform
