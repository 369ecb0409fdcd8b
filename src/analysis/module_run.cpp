#include "analysis/module_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/codepage.h"
#include "core/line_text.h"
#include "core/numbers.h"
#include "core/unit_names.h"
#include "platform/watched_program.h"

namespace kelta {

namespace {

struct RunText {
    const char* Key;
    const char* Pl;
    const char* En;
};

const RunText Texts[] = {
    {"cannotStart", "Nie można uruchomić bloku obliczeniowego !", "Module of calculation not initialized !"},
    {"error", "ERROR: ", "ERROR: "},
    {"running", "Moduł obliczeniowy już pracuje.", "The computation module is already running."},
    {"terminated", "ERROR: Niespodziewane przerwanie !!!", "ERROR: Process terminated !!!"},
    {"damaged", "Zbiór stanu obliczeń jest uszkodzony: %1", "The status file is damaged: %1"},
    {"exitStatus", "Moduł obliczeniowy zakończył pracę ze stanem %1",
     "The computation module ended with exit status %1"},
    {"crashed", "Moduł obliczeniowy uległ awarii", "The computation module crashed"},
    {"stopped", "Obliczenia przerwano", "The computation was stopped"},
    {"overran", "Moduł obliczeniowy nie zakończył pracy po zapisaniu stanu i został zatrzymany",
     "The computation module did not end after writing its status and was stopped"},
    {"noInput", "brak zbioru danych", "the input file does not exist"},
    {"noModule", "brak programu", "the program does not exist"},
    {"notExecutable", "program nie jest wykonywalny", "the program is not executable"},
    {"notWritable", "nie można pisać w folderze wyników", "the output folder cannot be written"},
    {"staleStatus", "nie można usunąć starego zbioru error.tmp", "the old error.tmp cannot be deleted"},
    {"parameters", "nie można zapisać zbioru parametrów", "the parameter file cannot be written"},
    {"lineControl",
     "nazwa zawiera znak końca wiersza lub inny znak sterujący, a zbiór parametrów AST1.TMP zapisuje każdą "
     "nazwę w jednym wierszu: zmień nazwę pliku",
     "the name holds a line break or another control character, and the parameter file AST1.TMP writes "
     "each name on one line: rename the file"},
    {"completedSteps", "Wyniki kroków ukończonych przed zatrzymaniem: Wyniki > Grafika > %1",
     "The results of the steps completed before the stop: Results > Graphics > %1"},
};

// A float as the decimal number it was typed as (0.01f gives 0.01, not
// 0.0099999998), for the parameter file's double-width form.
double Widen(float f) {
    char b[48];
    const auto r = std::to_chars(b, b + sizeof b - 1, f);
    *r.ptr = 0;
    return std::strtod(b, nullptr);
}

} // namespace

QString ModuleRun::Text(const char* key, int language) {
    for (const RunText& t : Texts)
        if (std::strcmp(t.Key, key) == 0) return QString::fromUtf8(language == 1 ? t.En : t.Pl);
    return {};
}

QString LogLineInModelUnits(const QString& line, const UnitSettings& units) {
    // The module's words for the product of the model's force and length
    // units, in its two languages.
    static const QString modelWork[] = {QString::fromUtf8("[siła × długość modelu]"),
                                        QString::fromUtf8("[model force × length]")};
    const QString force = UnitName(ForceUnitNames, units.ForceUnit);
    const QString length = UnitName(LengthUnitNames, units.LengthUnit).trimmed();
    if (force.isEmpty() || length.isEmpty()) return line;
    QString shown = line;
    for (const QString& words : modelWork)
        shown.replace(words, QLatin1Char('[') + force + QChar(0x00B7) + length + QLatin1Char(']'));
    return shown;
}

QString ModuleProgramPath(const QString& programFolder) {
    QString name = sizeof(void*) == 8 ? QStringLiteral("modul-264") : QStringLiteral("modul-232");
#ifdef Q_OS_WIN
    name += QStringLiteral(".exe");
#endif
    return QDir(programFolder).absoluteFilePath(name);
}

QString ParameterFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .absoluteFilePath(QStringLiteral("AST1.TMP"));
}

QString ParameterFileNameRefusal(const QString& path, int language) {
    if (!HoldsLineControl(path)) return {};
    return ModuleRun::Text("cannotStart", language) + QStringLiteral("\n") + LineControlsShown(path) +
           QStringLiteral(": ") + ModuleRun::Text("lineControl", language);
}

QByteArray ParameterFileText(const QString& input, const QString& output, const RunParameters& p) {
    QString line3;
    for (int32_t v : p.I)
        line3 += QString::number(v) + QLatin1Char(' ');
    for (size_t k = 0; k < p.R.size(); ++k) {
        if (k) line3 += QLatin1Char(' ');
        line3 += num::RealPlain(Widen(p.R[k]));
    }
    return (input + QStringLiteral("\r\n") + output + QStringLiteral("\r\n") + line3 + QStringLiteral("\r\n"))
        .toUtf8();
}

bool WriteParameterFile(const QString& path, const QByteArray& text, QString& reason, int language) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The run's own file, never the user's: a link at its name is replaced.
    const platform::FileFault fault = platform::WriteWholeFile(path, text);
    if (fault == platform::FileFault::None) return true;
    reason = platform::FileFaultText(fault, language);
    return false;
}

QString ModuleRun::StatusFilePath(const QString& outputPath) {
    return QFileInfo(outputPath).absoluteDir().absoluteFilePath(QStringLiteral("error.tmp"));
}

ModuleRun::ModuleRun()
    : child_(std::make_unique<platform::WatchedProgram>()), watch_(std::make_unique<QTimer>()),
      grace_(std::make_unique<QTimer>()), tries_(std::make_unique<QTimer>()) {
    child_->OnLine = [this](const QString& line, platform::WatchedProgram::Channel from) {
        // The module names its temporary in its log, on standard output;
        // what reaches standard error may come from its libraries too.
        if (from == platform::WatchedProgram::Channel::Output)
            NoteTemporary(line);
        else if (!line.trimmed().isEmpty())
            outcome_.LastErrorLine = line.trimmed();
        if (OnLog) OnLog(line);
    };
    child_->OnEnd = [this](int code, bool crashed) { Ended(code, crashed); };
    watch_->setInterval(200);
    QObject::connect(watch_.get(), &QTimer::timeout, [this] {
        // The module writes its status as a regular file of its own, last;
        // a link or a pipe under the name is none of its doing.
        const QFileInfo status(StatusFilePath(request_.OutputPath));
        if (!grace_->isActive() && !status.isSymLink() && status.isFile()) grace_->start(GraceMs);
    });
    grace_->setSingleShot(true);
    QObject::connect(grace_.get(), &QTimer::timeout, [this] {
        if (!child_->Running()) return;
        outcome_.Overran = true;
        child_->Stop();
    });
    tries_->setSingleShot(true);
    QObject::connect(tries_.get(), &QTimer::timeout, [this] { TryStatus(); });
}

ModuleRun::~ModuleRun() {
    OnFinished = nullptr;
    OnLog = nullptr;
    child_->OnEnd = nullptr;
    child_->OnLine = nullptr;
    child_->Stop();
}

bool ModuleRun::Running() const {
    return active_;
}

bool ModuleRun::Start(const Request& r, QString& refusal) {
    const int lang = r.Language;
    auto refuse = [&](const QString& path, const char* why) {
        refusal =
            Text("cannotStart", lang) + QStringLiteral("\n") + path + QStringLiteral(": ") + Text(why, lang);
        return false;
    };
    if (active_) {
        refusal = Text("running", lang);
        return false;
    }
    // Each name must fit its line of the parameter file, or the lines after
    // it would be the name's: refused before anything is written or deleted.
    for (const QString& path : {r.InputPath, r.OutputPath})
        if (refusal = ParameterFileNameRefusal(path, lang); !refusal.isEmpty()) return false;
    const QFileInfo module(r.ModulePath);
    if (!module.exists()) return refuse(r.ModulePath, "noModule");
    if (!module.isFile() || !module.isExecutable()) return refuse(r.ModulePath, "notExecutable");
    if (!QFileInfo(r.InputPath).isFile()) return refuse(r.InputPath, "noInput");
    const QString folder = QFileInfo(r.OutputPath).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable()) return refuse(folder, "notWritable");
    // A stale status file would be read as this run's answer.
    const QString status = StatusFilePath(r.OutputPath);
    if (QFileInfo::exists(status) && !QFile::remove(status)) return refuse(status, "staleStatus");
    QString reason;
    if (!WriteParameterFile(r.ParameterFile, ParameterFileText(r.InputPath, r.OutputPath, r.Parameters),
                            reason, lang)) {
        refusal = Text("cannotStart", lang) + QStringLiteral("\n") + r.ParameterFile + QStringLiteral(": ") +
                  reason;
        return false;
    }
    request_ = r;
    outcome_ = Outcome();
    temporary_.clear();
    const QFileInfo output(r.OutputPath);
    outputBefore_ = output.isFile() ? output.lastModified() : QDateTime();
    if (!child_->Start(module.absoluteFilePath(), {QFileInfo(r.ParameterFile).absoluteFilePath()}, folder,
                       StartTimeoutMs, &reason)) {
        QFile::remove(r.ParameterFile);
        refusal =
            Text("cannotStart", lang) + QStringLiteral("\n") + r.ModulePath + QStringLiteral(": ") + reason;
        return false;
    }
    childId_ = child_->ProcessId();
    active_ = true;
    watch_->start();
    return true;
}

namespace {

// The module's tag of a results name in its temporaries' names: the low 32
// bits of the 64-bit FNV-1a hash of the name's bytes.
QString NameTag(const QByteArray& name) {
    uint64_t h = 14695981039346656037ull;
    for (char c : name)
        h = (h ^ uint8_t(c)) * 1099511628211ull;
    return QStringLiteral("%1").arg(uint32_t(h), 8, 16, QLatin1Char('0'));
}

} // namespace

QString ModuleRun::TemporaryNamed(const QString& line, const QString& outputPath, qint64 processId) {
    for (const char* prefix : {"Zbiór tymczasowy wyników: ", "Temporary results file: "}) {
        const QString p = QString::fromUtf8(prefix);
        if (!line.startsWith(p)) continue;
        // Only the module's own form of name for this output, written by
        // this process, in the output's folder: ".modul264-", the name's and
        // the host's tags, the process number, a random tag, ".part". A
        // folder others write may hold other runs' temporaries.
        const QString named = line.mid(p.size());
        const qsizetype slash = outputPath.lastIndexOf('/');
        const QString folder = slash < 0 ? QStringLiteral("./") : outputPath.left(slash + 1);
        const QString own =
            QStringLiteral(".modul264-") + NameTag(outputPath.mid(slash + 1).toUtf8()) + QLatin1Char('-');
        static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-([0-9]+)-[0-9a-f]{16}\\.part$"));
        if (processId <= 0 || !named.startsWith(folder + own)) return {};
        const QRegularExpressionMatch m = form.match(named.mid(folder.size() + own.size()));
        if (!m.hasMatch() || m.captured(1) != QString::number(processId)) return {};
        return named;
    }
    return {};
}

void ModuleRun::NoteTemporary(const QString& line) {
    if (!active_) return;
    const QString named = TemporaryNamed(line, request_.OutputPath, childId_);
    if (!named.isEmpty()) temporary_ = named;
}

void ModuleRun::Break() {
    if (!active_ || !child_->Running()) return;
    outcome_.Stopped = true;
    child_->Stop();
}

void ModuleRun::Abandon() {
    OnFinished = nullptr;
    OnLog = nullptr;
    if (!active_) return;
    outcome_.Stopped = true;
    if (child_->Running()) child_->Stop(); // reports the end at once
    if (active_) {
        tries_->stop();
        Finish();
    }
}

void ModuleRun::Ended(int exitCode, bool crashed) {
    watch_->stop();
    grace_->stop();
    outcome_.ExitCode = exitCode;
    outcome_.Crashed = crashed;
    // A stopped run does not wait for an answer it will not use.
    triesLeft_ = outcome_.Stopped || outcome_.Overran ? 1 : StatusTries;
    TryStatus();
}

void ModuleRun::TryStatus() {
    // Read as every file from outside is: a regular file of its own only,
    // not through a link, within its bound; never waiting on a pipe.
    QByteArray bytes;
    const platform::FileFault fault = platform::ReadWholeFile(
        StatusFilePath(request_.OutputPath), StatusBytesMax, bytes, platform::Links::Refused);
    if (fault == platform::FileFault::Missing) {
        if (--triesLeft_ > 0) {
            tries_->start(StatusPauseMs);
            return;
        }
        Finish();
        return;
    }
    outcome_.HasStatus = true;
    if (fault != platform::FileFault::None) {
        outcome_.DamagedStatus = true;
        outcome_.StatusFault = fault;
        Finish();
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) text = cp1250::Decode(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool ok = false;
    outcome_.StatusCode = lines.value(0).trimmed().toInt(&ok);
    outcome_.DamagedStatus = !ok;
    outcome_.StatusMessage = lines.value(1).trimmed();
    Finish();
}

void ModuleRun::Finish() {
    const int lang = request_.Language;
    Outcome& o = outcome_;
    if (o.Stopped)
        o.Text = Text("stopped", lang);
    else if (o.Overran)
        o.Text = Text("overran", lang);
    // A module that ended with a failure of its own but could not write its
    // status file (its results folder missing or read-only) said why on
    // standard error, last.
    else if (!o.HasStatus && !o.Crashed && o.ExitCode != 0 && !o.LastErrorLine.isEmpty())
        o.Text = Text("error", lang) + o.LastErrorLine;
    else if (!o.HasStatus)
        o.Text = Text("terminated", lang);
    else if (o.StatusFault != platform::FileFault::None)
        o.Text = platform::ReadFaultMessage(o.StatusFault, StatusFilePath(request_.OutputPath), lang);
    else if (o.DamagedStatus)
        o.Text = Text("damaged", lang).arg(StatusFilePath(request_.OutputPath));
    else if (o.StatusCode != 0)
        o.Text = Text("error", lang) + o.StatusMessage;
    else if (o.Crashed)
        o.Text = Text("crashed", lang);
    else if (o.ExitCode != 0)
        o.Text = Text("exitStatus", lang).arg(o.ExitCode);
    o.Success = o.Text.isEmpty();
    {
        const QString m = o.StatusMessage;
        o.Warning = o.Success && !m.isEmpty() && m != QLatin1String("OK") &&
                    m != QLatin1String("Analysis OK") && m != QLatin1String("Analiza OK");
    }
    const QFileInfo output(request_.OutputPath);
    o.ResultsWritten =
        !o.Stopped && output.isFile() && (!outputBefore_.isValid() || output.lastModified() != outputBefore_);
    // A module that was killed (or crashed) could not remove its partial
    // results; after a completed run the name no longer exists.
    if (!temporary_.isEmpty()) QFile::remove(temporary_);
    temporary_.clear();
    QFile::remove(StatusFilePath(request_.OutputPath));
    QFile::remove(request_.ParameterFile);
    active_ = false;
    if (OnFinished) OnFinished(o);
}

} // namespace kelta
