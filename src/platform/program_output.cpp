#include "platform/program_output.h"

#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <utility>

namespace kelta::platform {

namespace {

void Prepare(QProcess& p, const QString& program) {
    p.setProgram(program);
    p.setArguments({});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
}

} // namespace

ProgramOutput RunForOutput(const QString& program, int timeoutMs) {
    ProgramOutput run;
    QProcess p;
    Prepare(p, program);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(timeoutMs)) {
        // A file the system cannot run, or no room to start it.
        run.Start =
            p.error() == QProcess::FailedToStart ? ProgramOutput::CannotRun : ProgramOutput::NoResources;
        return run;
    }
    if (!p.waitForFinished(timeoutMs)) {
        run.Stopped = true;
        p.kill();
        p.waitForFinished(timeoutMs);
    }
    run.Output = p.readAllStandardOutput();
    return run;
}

void StartForOutput(QObject* owner, const QString& program, ProgramOutputDone done,
                    std::function<void()> pending, int pendingMs, int timeoutMs) {
    // The process lives in a holder of its own: a process destroyed while
    // running is stopped and says that it finished, so the holder forgets
    // the call first (a QObject says it is destroyed before its children go).
    auto* holder = new QObject(owner);
    auto* p = new QProcess(holder);
    Prepare(*p, program);
    // Called once: from the end of the process or from a failed start.
    auto finish = std::make_shared<ProgramOutputDone>(std::move(done));
    QObject::connect(holder, &QObject::destroyed, [finish] { *finish = {}; });
    auto stopped = std::make_shared<bool>(false);
    auto report = [holder, finish](const ProgramOutput& run) {
        const ProgramOutputDone call = std::exchange(*finish, {});
        holder->deleteLater();
        if (call) call(run);
    };
    QObject::connect(p, &QProcess::finished, p, [p, stopped, report] {
        report(ProgramOutput{ProgramOutput::Started, p->readAllStandardOutput(), *stopped});
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [report](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) report(ProgramOutput{ProgramOutput::CannotRun, {}, false});
    });
    const QPointer<QProcess> alive(p);
    QTimer::singleShot(pendingMs, p, [alive, finish, pending] {
        if (alive && *finish && alive->state() != QProcess::NotRunning && pending) pending();
    });
    QTimer::singleShot(timeoutMs, p, [alive, stopped] {
        if (!alive || alive->state() == QProcess::NotRunning) return;
        *stopped = true;
        alive->kill();
    });
    p->start(QIODevice::ReadOnly);
}

} // namespace kelta::platform
