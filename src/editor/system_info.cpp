#include "editor/system_info.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include "core/model_store.h"

namespace kelta {

namespace {

const char* Text(uint8_t language, const char* polish, const char* english) {
    return language == 1 ? english : polish;
}

} // namespace

QStringList ModelCountLines(const ModelStore& store, uint8_t language) {
    int kinds[5] = {};
    for (int i = 1; i <= store.Header.N; ++i) {
        const int k = store.Obj(i).Kind;
        if (k >= 1 && k <= 4) ++kinds[k];
    }
    const auto t = [language](const char* pl, const char* en) {
        return QString::fromUtf8(Text(language, pl, en));
    };
    QStringList lines = {QStringLiteral(" "), QString(37, QLatin1Char('-')),
                         t("Informacja o pliku danych", "Data File's information"), QStringLiteral(" ")};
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
    const uint64_t b = bytes < 0 ? 0 : uint64_t(bytes);
    return QString::fromLatin1(label) + QString::number((b + 1) >> 20) + QStringLiteral(" MB");
}

QStringList MemoryLines(int64_t totalBytes, int64_t availableBytes) {
    return {QStringLiteral("=>"), QStringLiteral("Memory status"), MemoryLine("Total PM x32 = ", totalBytes),
            MemoryLine("Avail PM x32 = ", availableBytes), QString()};
}

QString ArchitectureLine(const QString& cpu, bool program32On64) {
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
    return {};
}

SystemProgramRun RunSystemProgram(const QString& programFolder, int timeoutMs, const QString& programName) {
    SystemProgramRun run;
    const QString path = QDir(programFolder).absoluteFilePath(programName);
    // Why a start failed is read from the file system: the process only
    // says that it did not start.
    const QFileInfo folder(programFolder), file(path);
    if (programFolder.isEmpty() || !folder.isDir()) {
        run.Start = ProgramStart::FolderMissing;
        return run;
    }
    if (!file.exists()) {
        run.Start = ProgramStart::FileMissing;
        return run;
    }
    if (!file.isFile() || !file.isExecutable()) {
        run.Start = ProgramStart::NotAProgram;
        return run;
    }
    QProcess p;
    p.setProgram(file.absoluteFilePath());
    p.setArguments({});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs)) {
        // The file is there and executable: a format the system cannot run,
        // or no room to start it.
        run.Start =
            p.error() == QProcess::FailedToStart ? ProgramStart::NotAProgram : ProgramStart::NoResources;
        return run;
    }
    if (!p.waitForFinished(timeoutMs)) {
        run.Stopped = true;
        p.kill();
        p.waitForFinished(timeoutMs);
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (QString line : out.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        run.Lines << line;
    }
    while (!run.Lines.isEmpty() && run.Lines.last().isEmpty())
        run.Lines.removeLast();
    return run;
}

void Info1Click(const ModelStore& store, const SystemInfoHooks& h) {
    if (h.MonitorVisible && h.ShowMonitor && !h.MonitorVisible()) h.ShowMonitor();
    auto append = [&h](const QStringList& lines) {
        if (h.Append)
            for (const QString& l : lines)
                h.Append(l);
    };
    append(ModelCountLines(store, store.Language));
    append(MemoryLines(h.TotalMemory ? h.TotalMemory() : -1, h.AvailableMemory ? h.AvailableMemory() : -1));
    const SystemProgramRun run =
        h.RunProgram ? h.RunProgram() : SystemProgramRun{ProgramStart::FileMissing, {}};
    if (run.Start != ProgramStart::Started) {
        if (h.StartFailed) h.StartFailed(ProgramStartText(run.Start));
        return;
    }
    append(run.Lines);
    const QString cpu = QSysInfo::currentCpuArchitecture();
    const bool program32On64 = QSysInfo::WordSize == 32 && cpu == QLatin1String("x86_64");
    append(SystemLines(QSysInfo::kernelType(), QSysInfo::kernelVersion(), cpu, program32On64,
                       QThread::idealThreadCount()));
}

} // namespace kelta
