#include "platform/program_launch.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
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

bool OpenInTextViewer(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
