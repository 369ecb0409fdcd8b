#include "platform/watched_program.h"

#include <QProcess>

namespace kelta::platform {

struct WatchedProgram::Impl {
    QProcess process;
    QByteArray pending[2]; // partial lines of standard output and standard error
    bool ended = false;
};

namespace {

using LineOut = std::function<void(const QString&, WatchedProgram::Channel)>;

void TakeLines(QByteArray& pending, const QByteArray& chunk, const LineOut& out,
               WatchedProgram::Channel from) {
    pending += chunk;
    qsizetype start = 0;
    for (;;) {
        const qsizetype nl = pending.indexOf('\n', start);
        if (nl < 0) break;
        qsizetype end = nl;
        if (end > start && pending[end - 1] == '\r') --end;
        const QString line = QString::fromUtf8(pending.constData() + start, end - start);
        if (out) out(line, from);
        start = nl + 1;
    }
    pending.remove(0, start);
}

} // namespace

WatchedProgram::WatchedProgram() : d_(std::make_unique<Impl>()) {
    QProcess& p = d_->process;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &p, [this] {
        TakeLines(d_->pending[0], d_->process.readAllStandardOutput(), OnLine, Channel::Output);
    });
    QObject::connect(&p, &QProcess::readyReadStandardError, &p, [this] {
        TakeLines(d_->pending[1], d_->process.readAllStandardError(), OnLine, Channel::Errors);
    });
    QObject::connect(&p, &QProcess::finished, &p, [this](int code, QProcess::ExitStatus status) {
        if (d_->ended) return;
        d_->ended = true;
        TakeLines(d_->pending[0], d_->process.readAllStandardOutput(), OnLine, Channel::Output);
        TakeLines(d_->pending[1], d_->process.readAllStandardError(), OnLine, Channel::Errors);
        for (Channel from : {Channel::Output, Channel::Errors}) {
            QByteArray& rest = d_->pending[from == Channel::Output ? 0 : 1];
            if (!rest.isEmpty() && OnLine) OnLine(QString::fromUtf8(rest), from);
            rest.clear();
        }
        if (OnEnd) OnEnd(code, status == QProcess::CrashExit);
    });
}

WatchedProgram::~WatchedProgram() {
    OnLine = nullptr;
    OnEnd = nullptr;
    Stop();
}

bool WatchedProgram::Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                           int startTimeoutMs, QString* error) {
    QProcess& p = d_->process;
    if (p.state() != QProcess::NotRunning) {
        if (error) *error = QStringLiteral("already running");
        return false;
    }
    d_->ended = false;
    for (QByteArray& rest : d_->pending)
        rest.clear();
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(startTimeoutMs)) {
        if (error) *error = p.errorString();
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(2000);
        }
        d_->ended = true;
        return false;
    }
    return true;
}

bool WatchedProgram::Running() const {
    return d_->process.state() != QProcess::NotRunning;
}

qint64 WatchedProgram::ProcessId() const {
    return d_->process.processId();
}

void WatchedProgram::Stop() {
    QProcess& p = d_->process;
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(5000);
}

} // namespace kelta::platform
