#pragma once
// "Info" of the model window: a short report in the monitor's log with the
// model's counts, the physical memory and what the system-information
// program "modul-5" says about the host, followed by the kernel, the
// processor architecture and the processor count.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QObject;

namespace kelta {

class ModelStore;

// The counts part: a blank line, the rule, the title, a blank line, the
// object counts by kind, and the node and element counts when the mesh is
// shown; the "=" signs line up.
QStringList ModelCountLines(const ModelStore& store, uint8_t language);

// "Total PM x32 = " or "Avail PM x32 = " with (bytes + 1) div 2^20 and " MB",
// in 64-bit arithmetic (a negative count of bytes reads as 0).
QString MemoryLine(const char* label, int64_t bytes);
QStringList MemoryLines(int64_t totalBytes, int64_t availableBytes);

// The processor architecture's line for a CPU architecture name as Qt gives
// it ("x86_64", "i386", "arm64", ...); a 32-bit program on a 64-bit kernel
// reads "Intel x64".
QString ArchitectureLine(const QString& cpuArchitecture, bool program32On64);

// The system lines after the program's own: "=>", "System information", the
// kernel type upper-cased with its version, the architecture line, "CPU " +
// the processor count and "=>".
QStringList SystemLines(const QString& kernelType, const QString& kernelVersion, const QString& architecture,
                        bool program32On64, int processors);

// How starting "modul-5" went.
enum class ProgramStart { Started, FileMissing, FolderMissing, NotAProgram, NoResources };
// The dialog text of a failed start, English in both languages.
QString ProgramStartText(ProgramStart start);

struct SystemProgramRun {
    ProgramStart Start = ProgramStart::Started;
    QStringList Lines;    // its standard output, line by line (invalid UTF-8 replaced)
    bool Stopped = false; // still running at the bound and stopped
};

// Runs "modul-5" from programFolder by its absolute path: no shell, no
// arguments, standard input from the null device. Waits at most timeoutMs
// for its end; a program still running then is stopped (that process only).
SystemProgramRun RunSystemProgram(const QString& programFolder, int timeoutMs = 2000,
                                  const QString& programName = QStringLiteral("modul-5"));

using SystemProgramDone = std::function<void(const SystemProgramRun&)>;

// Starts "modul-5" as RunSystemProgram does, without waiting for it: done is
// called on the calling thread's event loop with the run once the program
// ends or is stopped at timeoutMs (at once when it cannot start); pending is
// called once after pendingMs if it is still running then. The process
// belongs to owner: destroying owner stops it and calls nothing.
void StartSystemProgram(QObject* owner, const QString& programFolder, SystemProgramDone done,
                        std::function<void()> pending, int pendingMs = 100, int timeoutMs = 2000,
                        const QString& programName = QStringLiteral("modul-5"));

// What the report needs besides the store.
struct SystemInfoHooks {
    std::function<bool()> MonitorVisible;
    std::function<void()> ShowMonitor;               // the main window's "Monitor" button
    std::function<void(const QString&)> Append;      // one line at the end of the monitor's log
    std::function<void(const QString&)> StartFailed; // the dialog of a failed start
    std::function<int64_t()> TotalMemory;
    std::function<int64_t()> AvailableMemory;
    std::function<SystemProgramRun()> RunProgram;
    // The program started without blocking the window (preferred over
    // RunProgram when set): the second function is called when it is still
    // running after a short wait.
    std::function<void(SystemProgramDone, std::function<void()>)> StartProgram;
};

// The whole report (Info1Click). Changes nothing in the model. With
// StartProgram the lines after the memory block come when the program has
// ended, and "…" is written while it is still running after the wait.
void Info1Click(const ModelStore& store, const SystemInfoHooks& hooks);

} // namespace kelta
