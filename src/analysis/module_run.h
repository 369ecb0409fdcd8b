#pragma once
// One run of the computation module: the parameter file "AST1.TMP", the
// start (by its path, with the parameter file's path as its one argument,
// no shell, in the output file's folder), its log as it arrives, and its
// outcome from its exit and the status file "error.tmp" beside the output.
//
// A run succeeds only when the child ended normally with exit status 0 and
// "error.tmp" holds code 0. Only the child started here is watched or ended.

#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "analysis/run_parameters.h"
#include "core/model_records.h"
#include "platform/file_access.h"

class QTimer;

namespace kelta {

namespace platform {
class WatchedProgram;
}

// The module beside the program: "modul-264" in a 64-bit build, "modul-232"
// in a 32-bit one (".exe" on Windows).
QString ModuleProgramPath(const QString& programFolder);
// "AST1.TMP" in the per-user configuration folder.
QString ParameterFilePath();
// The refusal of a path that cannot stand whole on its line of "AST1.TMP" (a
// line break or another control character in it would end the line and
// give the lines after it to the name), naming it; empty when it can.
QString ParameterFileNameRefusal(const QString& path, int language);
// The whole text of "AST1.TMP": the input path, the output path, then i1..i16
// each followed by one blank and r1..r7 in 23 columns separated by one blank;
// lines ended by CR LF.
QByteArray ParameterFileText(const QString& input, const QString& output, const RunParameters& p);
// Writes it whole (through a temporary file); false with the reason in the
// language given.
bool WriteParameterFile(const QString& path, const QByteArray& text, QString& reason, int language = 1);
// A line of the module's log as the monitor shows it: the module does not
// know the model's units and writes the unit of its energies and works as
// "[siła × długość modelu]" / "[model force × length]"; the monitor names
// the model's force unit times its length unit ("[kN·m]"). Other lines, and
// units outside the lists, stay as they are.
QString LogLineInModelUnits(const QString& line, const UnitSettings& units);

class ModuleRun {
  public:
    ModuleRun();
    ~ModuleRun(); // ends a child that still runs

    struct Request {
        QString ModulePath;
        QString ParameterFile;
        QString InputPath;
        QString OutputPath;
        RunParameters Parameters;
        int Language = 0; // of the messages
    };
    struct Outcome {
        bool Success = false;
        int ExitCode = 0;
        bool Crashed = false;
        bool Stopped = false; // "Przerwij"
        bool Overran = false; // did not end within the bound after its status file
        bool HasStatus = false;
        bool DamagedStatus = false;
        // Why "error.tmp" could not be read: something else than a regular
        // file of its own stood under its name (a link, a pipe planted in
        // the results folder), or it was larger than a status can be.
        platform::FileFault StatusFault = platform::FileFault::None;
        int StatusCode = 0;
        QString StatusMessage; // line 2 of "error.tmp"
        // The last line the module wrote to standard error: its outcome
        // when it could not write the status file.
        QString LastErrorLine;
        // The output file was written by this run (it appeared, or changed):
        // a run stopped by a step that did not converge keeps the sets of the
        // steps completed before.
        bool ResultsWritten = false;
        QString Text; // what to tell the user (empty on success)
        // A success whose status line is more than "Analiza OK" / "Analysis
        // OK" (steps accepted without converging): the line is a warning
        // the user must see after the run.
        bool Warning = false;
    };

    std::function<void(const QString&)> OnLog;
    std::function<void(const Outcome&)> OnFinished;

    // Checks what the run needs, writes the parameter file and starts the
    // module; false with the refusal, and nothing started, otherwise.
    bool Start(const Request& request, QString& refusal);
    bool Running() const;
    // "Przerwij": ends this child; the run is reported as stopped.
    void Break();
    // The program closes: ends this child at once and reports nothing; the
    // status and parameter files are deleted as after any run.
    void Abandon();

    // Bounds, in milliseconds.
    int StartTimeoutMs = 5000;
    int StatusTries = 10;
    int StatusPauseMs = 300;
    int GraceMs = 10000;

    // "error.tmp" of a run writing to outputPath.
    static QString StatusFilePath(const QString& outputPath);
    // The most "error.tmp" may hold: a code and a message line.
    static constexpr int64_t StatusBytesMax = 1 << 20;
    // The temporary results file a line of the module's log names (it does
    // so before writing), when it is the module's own name for outputPath
    // written by the process processId, in the output's folder:
    // ".modul264-" + the 8 hex digits of the output name's tag (the low 32
    // bits of the 64-bit FNV-1a hash of its UTF-8 bytes) + "-" + 8 hex
    // digits of the host + "-" + processId + "-" + 16 hex digits + ".part";
    // empty otherwise. Removed when the run ends, so a killed module leaves
    // no partial results behind, and never another run's temporary, live or
    // not: that of another results name, or of another process.
    static QString TemporaryNamed(const QString& line, const QString& outputPath, qint64 processId);
    // The texts of the runs in the given language.
    static QString Text(const char* key, int language);

  private:
    void Ended(int exitCode, bool crashed);
    void NoteTemporary(const QString& line);
    void TryStatus();
    void Finish();

    std::unique_ptr<platform::WatchedProgram> child_;
    std::unique_ptr<QTimer> watch_; // looks for the status file while the child runs
    std::unique_ptr<QTimer> grace_; // the bound after the status file appeared
    std::unique_ptr<QTimer> tries_; // the tries to read the status file
    Request request_;
    Outcome outcome_;
    QString temporary_;      // the module's temporary results file, as its log named it
    qint64 childId_ = 0;     // the module's process number
    QDateTime outputBefore_; // the output's time before the start (invalid: none)
    int triesLeft_ = 0;
    bool active_ = false;
};

} // namespace kelta
