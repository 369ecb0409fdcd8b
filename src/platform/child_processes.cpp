#include "platform/child_processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace kelta::platform {

struct ChildProcesses::Child {
    qint64 Pid = 0;
    QString Path;     // absolute path of the program file
    QString FileName; // its file name
#ifdef Q_OS_WIN
    HANDLE Handle = nullptr; // kept open, so the id cannot be reused meanwhile
#else
    QByteArray StartMark; // start time from /proc, empty where there is none
#endif
    ~Child();
    bool Alive() const;
    bool End();
    bool Matches(const QString& name) const {
        return name.compare(FileName, Qt::CaseInsensitive) == 0 ||
               name.compare(Path, Qt::CaseInsensitive) == 0;
    }
};

#ifdef Q_OS_WIN

ChildProcesses::Child::~Child() {
    if (Handle) CloseHandle(Handle);
}

bool ChildProcesses::Child::Alive() const {
    return Handle && WaitForSingleObject(Handle, 0) == WAIT_TIMEOUT;
}

bool ChildProcesses::Child::End() {
    return Handle && TerminateProcess(Handle, 0) != 0;
}

#else

namespace {

// Field 22 of /proc/<pid>/stat: the process's start time in clock ticks.
QByteArray StartMarkOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    // The command name (field 2) is in parentheses and may hold blanks.
    const int close = line.lastIndexOf(')');
    if (close < 0) return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray(); // fields 3.. start at index 0
}

} // namespace

ChildProcesses::Child::~Child() = default;

bool ChildProcesses::Child::Alive() const {
    if (Pid <= 0) return false;
    if (::kill(pid_t(Pid), 0) != 0 && errno != EPERM) return false;
    if (!StartMark.isEmpty() && StartMarkOf(Pid) != StartMark) return false; // id reused by another
    // A child that has ended but is not yet reaped counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close >= 0 && line.size() > close + 2 && line[close + 2] == 'Z') return false;
    }
    return true;
}

bool ChildProcesses::Child::End() {
    return Alive() && ::kill(pid_t(Pid), SIGKILL) == 0;
}

#endif

ChildProcesses::ChildProcesses() = default;
ChildProcesses::~ChildProcesses() = default;

bool ChildProcesses::Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0) {
        if (error) *error = process.errorString();
        return false;
    }
    auto child = std::make_unique<Child>();
    child->Pid = pid;
    const QFileInfo info(program);
    child->Path = QDir::toNativeSeparators(info.absoluteFilePath());
    child->FileName = info.fileName();
#ifdef Q_OS_WIN
    child->Handle =
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
#else
    child->StartMark = StartMarkOf(pid);
#endif
    ForgetEnded();
    children_.push_back(std::move(child));
    return true;
}

void ChildProcesses::ForgetEnded() {
    std::erase_if(children_, [](const std::unique_ptr<Child>& c) { return !c->Alive(); });
}

bool ChildProcesses::ProcessExists(const QString& name) {
    ForgetEnded();
    const QString wanted = QDir::toNativeSeparators(name);
    for (const auto& c : children_)
        if (c->Matches(wanted)) return true;
    return false;
}

int32_t ChildProcesses::KillTask(const QString& exeFileName) {
    ForgetEnded();
    const QString wanted = QDir::toNativeSeparators(exeFileName);
    int32_t result = 0;
    for (const auto& c : children_)
        if (c->Matches(wanted)) result = c->End() ? 1 : 0;
    return result;
}

int ChildProcesses::RunningCount() {
    ForgetEnded();
    return int(children_.size());
}

bool IsWOW64() {
    return QSysInfo::buildCpuArchitecture() == QLatin1String("i386") &&
           QSysInfo::currentCpuArchitecture() == QLatin1String("x86_64");
}

} // namespace kelta::platform
