/*
 * Builds the system report line by line and sends it out through the caller's hooks. Info1Click
 * drives it: model counts and memory come first, then an external program is run, and
 * ProgramReport adds that program's output and the system lines. The program can be run in two
 * ways, waiting for it or with callbacks; both check the file system first and turn the platform's
 * result into a SystemProgramRun by the same function. Most text builders take plain values and
 * touch no window, so the wording is separate from where it is shown.
 */
#include "editor/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <utility>

#include "core/model_store.h"
#include "platform/program_output.h"

namespace kelta {

namespace {

// Only language 1 selects English; every other value falls back to Polish.
const char* Text(uint8_t language, const char* polish, const char* english) {
    return language == 1 ? english : polish;
}

} // namespace

QStringList ModelCountLines(const ModelStore& store, uint8_t language) {
    // Indexed directly by object kind 1..4, with slot 0 unused. Objects of another kind are not
    // tallied but still count in Header.N, so the total may exceed the sum of the four lines.
    int kinds[5] = {};
    for (int i = 1; i <= store.Header.N; ++i) {
        const int k = std::as_const(store).Obj(i).Kind;
        if (k >= 1 && k <= 4) ++kinds[k];
    }
    const auto t = [language](const char* pl, const char* en) {
        return QString::fromUtf8(Text(language, pl, en));
    };
    QStringList lines = {QStringLiteral(" "), QString(37, QLatin1Char('-')),
                         t("Informacja o pliku danych", "Data File's information"), QStringLiteral(" ")};
    // The labels are padded so that the equals signs line up within each language in a fixed-width
    // font; a changed label needs its blanks adjusted.
    lines << t("Liczba obiektów    = ", "Number of objects    = ") + QString::number(store.Header.N)
          << t("Liczba punktów     = ", "Number of points     = ") + QString::number(kinds[1])
          << t("Liczba linii       = ", "Number of lines      = ") + QString::number(kinds[2])
          << t("Liczba powierzchni = ", "Number of surfaces   = ") + QString::number(kinds[3])
          << t("Liczba brył        = ", "Number of bodies     = ") + QString::number(kinds[4]);
    if (store.Settings.MeshView) {
        lines << t("Liczba węzłów      = ", "Number of nodes      = ") + QString::number(store.Counters.NN)
              << t("Liczba elementów   = ", "Number of elements   = ") + QString::number(store.Counters.NE);
    }
    return lines;
}

QString MemoryLine(const char* label, int64_t bytes) {
    // A negative size, which Info1Click passes when a memory hook is not set, is shown as 0 MB.
    const uint64_t b = bytes < 0 ? 0 : uint64_t(bytes);
    // The shift divides by 1048576 and drops the remainder. Adding 1 first lets a size one byte
    // short of a full megabyte count as full: 1048575 gives 1 MB, while 1048574 gives 0 MB.
    return QString::fromLatin1(label) + QString::number((b + 1) >> 20) + QStringLiteral(" MB");
}

QStringList MemoryLines(int64_t totalBytes, int64_t availableBytes) {
    return {QStringLiteral("=>"), QStringLiteral("Memory status"), MemoryLine("Total PM x32 = ", totalBytes),
            MemoryLine("Avail PM x32 = ", availableBytes), QString()};
}

QString ArchitectureLine(const QString& cpu, bool program32On64) {
    // Tested before the processor name, because a 32-bit program on a 64-bit system comes with
    // "x86_64" as well and would otherwise take the next branch.
    if (program32On64) return QStringLiteral("Intel x64");
    if (cpu == QLatin1String("x86_64")) return QStringLiteral("AMD x64");
    if (cpu == QLatin1String("i386")) return QStringLiteral("Intel x86");
    if (cpu == QLatin1String("arm") || cpu == QLatin1String("arm64")) return QStringLiteral("ARM");
    if (cpu == QLatin1String("ia64")) return QStringLiteral("Intel Itanium");
    return QStringLiteral("unknown");
}

QStringList SystemLines(const QString& kernelType, const QString& kernelVersion, const QString& architecture,
                        bool program32On64, int processors) {
    return {QStringLiteral("=>"),
            QStringLiteral("System information"),
            kernelType.toUpper() + QLatin1Char(' ') + kernelVersion,
            ArchitectureLine(architecture, program32On64),
            QStringLiteral("CPU ") + QString::number(processors),
            QStringLiteral("=>")};
}

QString ProgramStartText(ProgramStart start) {
    switch (start) {
    case ProgramStart::FileMissing:
        return QStringLiteral("The specified file was not found.");
    case ProgramStart::FolderMissing:
        return QStringLiteral("The specified path was not found.");
    case ProgramStart::NotAProgram:
        return QStringLiteral("The .exe file is invalid.");
    case ProgramStart::NoResources:
        return QStringLiteral("The system is out of memory or resources.");
    case ProgramStart::Started:
        break;
    }
    // Started has no message, so it ends here with an empty text.
    return {};
}

namespace {

// Why a start would fail, read from the file system (the process only says
// that it did not start); Started when the program is there to run.
ProgramStart CheckProgram(const QString& programFolder, const QString& path) {
    const QFileInfo folder(programFolder), file(path);
    // The folder is tested first, so a missing folder is not reported as a missing file. An empty
    // name is refused because QDir would take it as the current directory.
    if (programFolder.isEmpty() || !folder.isDir()) return ProgramStart::FolderMissing;
    if (!file.exists()) return ProgramStart::FileMissing;
    // A directory with the program's name exists but is no file, so it ends up here too.
    if (!file.isFile() || !file.isExecutable()) return ProgramStart::NotAProgram;
    return ProgramStart::Started;
}

QStringList OutputLines(const QByteArray& output) {
    QStringList lines;
    const QString out = QString::fromUtf8(output);
    // Each line is a copy, since the carriage return of a Windows line end is cut from it. Blank
    // lines in the middle are kept and those at the end dropped: "a\r\n\r\nb\r\n\r\n" gives "a",
    // "" and "b". Empty output gives an empty list.
    for (QString line : out.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The run as the report tells it: a file that is there and executable but
// does not start is a format the system cannot run, or no room to start it.
SystemProgramRun ReportedRun(const platform::ProgramOutput& out) {
    switch (out.Start) {
    case platform::ProgramOutput::CannotRun:
        return {ProgramStart::NotAProgram, {}, false};
    case platform::ProgramOutput::NoResources:
        return {ProgramStart::NoResources, {}, false};
    case platform::ProgramOutput::Started:
        break;
    }
    // Only this path carries output lines and the Stopped flag; a program that was stopped still
    // counts as Started.
    return {ProgramStart::Started, OutputLines(out.Output), out.Stopped};
}

} // namespace

// The waiting variant: the result is returned once RunForOutput comes back. If the check fails, no
// process is started.
SystemProgramRun RunSystemProgram(const QString& programFolder, int timeoutMs, const QString& programName) {
    const QString path = QDir(programFolder).absoluteFilePath(programName);
    const ProgramStart start = CheckProgram(programFolder, path);
    if (start != ProgramStart::Started) return {start, {}, false};
    return ReportedRun(platform::RunForOutput(QFileInfo(path).absoluteFilePath(), timeoutMs));
}

void StartSystemProgram(QObject* owner, const QString& programFolder, SystemProgramDone done,
                        std::function<void()> pending, int pendingMs, int timeoutMs, const QString& programName) {
    const QString path = QDir(programFolder).absoluteFilePath(programName);
    const ProgramStart start = CheckProgram(programFolder, path);
    // On a failed check done is called at once, before this function returns, and pending is not
    // called at all. A caller must be ready for both an immediate and a later answer.
    if (start != ProgramStart::Started) {
        if (done) done(SystemProgramRun{start, {}, false});
        return;
    }
    // The wrapper is made only when done is set. Wrapping an empty function would give a callable
    // that looks set and throws when called. After the move done must not be used again here.
    platform::ProgramOutputDone reported;
    if (done)
        reported = [done = std::move(done)](const platform::ProgramOutput& out) { done(ReportedRun(out)); };
    platform::StartForOutput(owner, QFileInfo(path).absoluteFilePath(), std::move(reported),
                             std::move(pending), pendingMs, timeoutMs);
}

namespace {

// What follows the memory block: the failed start's dialog, or the program's
// lines and the system lines.
void ProgramReport(const SystemProgramRun& run, const SystemInfoHooks& h) {
    auto append = [&h](const QStringList& lines) {
        if (h.Append)
            for (const QString& l : lines)
                h.Append(l);
    };
    // A failed start ends the report: the message goes to StartFailed and no system lines follow.
    if (run.Start != ProgramStart::Started) {
        if (h.StartFailed) h.StartFailed(ProgramStartText(run.Start));
        return;
    }
    append(run.Lines);
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // WordSize is that of this program, while the architecture is that of the running system; 32
    // together with "x86_64" means a 32-bit program on a 64-bit system.
    const bool program32On64 = QSysInfo::WordSize == 32 && cpu == QLatin1String("x86_64");
    append(SystemLines(QSysInfo::kernelType(), QSysInfo::kernelVersion(), cpu, program32On64,
                       QThread::idealThreadCount()));
}

} // namespace

void Info1Click(const ModelStore& store, const SystemInfoHooks& h) {
    // The monitor is shown before the first line is appended, and only if both hooks are set and
    // it is not visible yet.
    if (h.MonitorVisible && h.ShowMonitor && !h.MonitorVisible()) h.ShowMonitor();
    auto append = [&h](const QStringList& lines) {
        if (h.Append)
            for (const QString& l : lines)
                h.Append(l);
    };
    append(ModelCountLines(store, store.Language));
    append(MemoryLines(h.TotalMemory ? h.TotalMemory() : -1, h.AvailableMemory ? h.AvailableMemory() : -1));
    // StartProgram takes precedence over RunProgram. The counts and memory lines are already out,
    // so the order of the report holds even if the callback comes at once.
    if (h.StartProgram) {
        // The hooks are copied: the rest of the report comes after this
        // function has returned.
        const SystemInfoHooks hooks = h;
        h.StartProgram([hooks](const SystemProgramRun& run) { ProgramReport(run, hooks); },
                       [hooks] {
                           // The pending callback adds this line as a sign that the program's
                           // answer is still awaited.
                           if (hooks.Append) hooks.Append(QStringLiteral("…"));
                       });
        return;
    }
    // With neither program hook set, the run is treated as FileMissing, so StartFailed gets the
    // "file was not found" text.
    ProgramReport(h.RunProgram ? h.RunProgram() : SystemProgramRun{ProgramStart::FileMissing, {}}, h);
}

} // namespace kelta
