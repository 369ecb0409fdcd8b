#include "platform/program_launch.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <algorithm>

namespace kelta::platform {

StartedProgram::StartedProgram() = default;

StartedProgram::~StartedProgram() {
    Stop();
}

bool StartedProgram::Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           const std::vector<std::pair<QString, QString>>& extraEnvironment, QString* error) {
    Stop();
    process_ = std::make_unique<QProcess>();
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setWorkingDirectory(workingFolder);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extraEnvironment)
        env.insert(name, value);
    process_->setProcessEnvironment(env);
    process_->start(QIODevice::NotOpen);
    if (!process_->waitForStarted(5000)) {
        if (error) *error = process_->errorString();
        process_.reset();
        return false;
    }
    return true;
}

bool StartedProgram::Running() {
    if (!process_) return false;
    process_->waitForFinished(0); // lets the process object notice an ended child
    return process_->state() != QProcess::NotRunning;
}

bool StartedProgram::WaitForEnd(int timeoutMs) {
    if (!process_ || process_->state() == QProcess::NotRunning) return true;
    return process_->waitForFinished(timeoutMs);
}

void StartedProgram::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(2000);
    }
    process_.reset();
}

namespace {

// The first line a short query program prints, or nothing when it cannot
// run or fails.
QString QueryLine(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments, QIODevice::ReadOnly);
    if (!p.waitForStarted(3000) || !p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

ViewerOutcome OpenInTextViewer(const QString& path) {
    ViewerOutcome out;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        out.Result = ViewerOutcome::NoFile;
        return out;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    out.Opener = QStringLiteral("xdg-open");
    if (QStandardPaths::findExecutable(out.Opener).isEmpty()) {
        out.Result = ViewerOutcome::NoOpener;
        return out;
    }
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!mime.isEmpty()) {
        out.Type =
            QueryLine(mime, {QStringLiteral("query"), QStringLiteral("filetype"), info.absoluteFilePath()});
        if (out.Type.isEmpty()) out.Type = QStringLiteral("text/plain");
        if (QueryLine(mime, {QStringLiteral("query"), QStringLiteral("default"), out.Type}).isEmpty()) {
            out.Result = ViewerOutcome::NoProgram;
            return out;
        }
    }
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))) {
        out.Result = ViewerOutcome::NoProgram;
        if (out.Type.isEmpty()) out.Type = QStringLiteral("text/plain");
    }
    return out;
}

qint64 MonotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SleepMs(int ms) {
    QThread::msleep(ulong(std::max(ms, 0)));
}

} // namespace kelta::platform
