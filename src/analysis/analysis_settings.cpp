/*
 * Turns the analysis dialog's values and some of the options into "name=value" text and back, and
 * keeps that text in a file. Two tables of member pointers drive both directions, so a row added
 * to one of them is written and read without further code; StopWhenExceeded and NonlinearNorm are
 * handled by hand on both sides and must be kept in step. Reading judges each line by itself, so
 * one refused value does not stop the others.
 */
#include "analysis/analysis_settings.h"

#include <QList>

#include "core/numbers.h"
#include "core/options.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

// A whole number of the dialog or the options, with its range.
struct IntField {
    const char* Name;
    // Both ends are allowed values. They are checked on reading only; writing puts out whatever
    // the field holds.
    int Lo, Hi;
    // One of the two pointers is set in each row and the other is null. Dialog is tested first,
    // and Options is followed without a test when Dialog is null.
    int AnalysisDialogValues::*Dialog;
    int OptionsSettings::*Options;
};

// The names are the keys in saved files: after a renaming, the value stored under the old name is
// passed over. The order of the rows sets only the order of the written lines.
const IntField IntFields[] = {
    {"Kind", 0, 5, &AnalysisDialogValues::Kind, nullptr},
    {"NonlinearSteps", 1, 1000000, &AnalysisDialogValues::NonlinearSteps, nullptr},
    {"NonlinearPrint", 0, 999999, &AnalysisDialogValues::NonlinearPrint, nullptr},
    {"DynamicSteps", 1, 1000000, &AnalysisDialogValues::DynamicSteps, nullptr},
    {"DynamicPrint", 0, 999999, &AnalysisDialogValues::DynamicPrint, nullptr},
    {"Algorithm", 0, 2, &AnalysisDialogValues::Algorithm, nullptr},
    {"MassMatrix", 0, 1, &AnalysisDialogValues::MassMatrix, nullptr},
    {"ModalVectors", 1, 1000, &AnalysisDialogValues::ModalVectors, nullptr},
    {"ModalIterations", 1, 999999, &AnalysisDialogValues::ModalIterations, nullptr},
    {"Frequencies", 1, 100, &AnalysisDialogValues::Frequencies, nullptr},
    {"EigenMassMatrix", 0, 1, &AnalysisDialogValues::EigenMassMatrix, nullptr},
    {"EigenIterations", 1, 1000000, &AnalysisDialogValues::EigenIterations, nullptr},
    {"PeriodFrom", 1, 2000, &AnalysisDialogValues::PeriodFrom, nullptr},
    {"PeriodTo", 1, 5000, &AnalysisDialogValues::PeriodTo, nullptr},
    {"PeriodStep", 1, 1000, &AnalysisDialogValues::PeriodStep, nullptr},
    {"Damping", 0, 1000, &AnalysisDialogValues::Damping, nullptr},
    {"Samples", 0, 10000, &AnalysisDialogValues::Samples, nullptr},
    {"NonlinearIteration", 0, 2, nullptr, &OptionsSettings::NonlinearIteration},
    {"NonlinearIterationLimit", 1, 999999, nullptr, &OptionsSettings::NonlinearIterationLimit},
    {"ElasticMatrix", 0, 1, nullptr, &OptionsSettings::ElasticMatrix},
};

// A real field of the dialog, kept as typed; taken only when the run could
// hold it.
struct TextField {
    const char* Name;
    QString AnalysisDialogValues::*Dialog;
};

const TextField TextFields[] = {
    {"TimeStep", &AnalysisDialogValues::TimeStep},
    {"StartTime", &AnalysisDialogValues::StartTime},
    {"Coefficient1", &AnalysisDialogValues::Coefficient1},
    {"Coefficient2", &AnalysisDialogValues::Coefficient2},
    {"EigenPrecision", &AnalysisDialogValues::EigenPrecision},
    {"Multiplier", &AnalysisDialogValues::Multiplier},
};

} // namespace

// Each value becomes one line ended by a carriage return and a line feed, such as "Kind=3": whole
// numbers first, then the typed reals, then the two options outside the tables.
QByteArray AnalysisSettingsText(const AnalysisDialogValues& d, const OptionsSettings& o) {
    QString text;
    auto line = [&text](const char* name, const QString& value) {
        text += QString::fromLatin1(name) + QLatin1Char('=') + value + QStringLiteral("\r\n");
    };
    for (const IntField& f : IntFields)
        line(f.Name, num::IntPlain(f.Dialog ? d.*f.Dialog : o.*f.Options));
    for (const TextField& f : TextFields)
        line(f.Name, d.*f.Dialog);
    line("StopWhenExceeded", num::IntPlain(o.StopWhenExceeded ? 1 : 0));
    // Written with the comma formatter because the reader takes it back through ParseComma.
    line("NonlinearNorm", num::FormatGeneralComma(o.NonlinearNorm, 15));
    return text.toUtf8();
}

// Lines may come in any order, and a later valid line for the same name wins. "Kind=2" followed by
// "Kind=9" leaves Kind at 2, since 9 is above its limit of 5, and counts one value; two valid
// lines would count two.
int ReadAnalysisSettingsText(const QByteArray& bytes, AnalysisDialogValues& d, OptionsSettings& o) {
    int taken = 0;
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return on the line; trimming removes it.
        const QString line = raw.trimmed();
        const qsizetype at = line.indexOf(QLatin1Char('='));
        // Skips a line without "=" (-1) and one with nothing before it (0).
        if (at <= 0) continue;
        // Only the value is trimmed again, so "Kind =2" yields a name with a trailing space, which
        // matches no field.
        const QString name = line.left(at), value = line.mid(at + 1).trimmed();
        for (const IntField& f : IntFields) {
            if (name != QLatin1String(f.Name)) continue;
            const auto v = num::ParseInt(value);
            // The range is tested before the narrowing to int. Leaving the loop here keeps the
            // field's present value.
            if (!v || *v < f.Lo || *v > f.Hi) break;
            (f.Dialog ? d.*f.Dialog : o.*f.Options) = int(*v);
            ++taken;
        }
        for (const TextField& f : TextFields) {
            if (name != QLatin1String(f.Name)) continue;
            // The length is tested first, so RunReal sees at most 30 characters.
            if (value.size() > 30 || !RunReal(value)) break;
            d.*f.Dialog = value;
            ++taken;
        }
        if (name == QLatin1String("StopWhenExceeded") &&
            (value == QLatin1String("0") || value == QLatin1String("1"))) {
            o.StopWhenExceeded = value == QLatin1String("1");
            ++taken;
        }
        if (name == QLatin1String("NonlinearNorm")) {
            const auto v = num::ParseComma(value);
            // Both ends are excluded: 0 and 1 are refused, 0,001 is taken.
            if (v && *v > 0 && *v < 1) {
                o.NonlinearNorm = *v;
                ++taken;
            }
        }
    }
    return taken;
}

bool WriteAnalysisSettings(const QString& path, const AnalysisDialogValues& d, const OptionsSettings& o,
                           int language, QString& reason) {
    // In the user's own settings folder, beside the appearance profile: a
    // link the user keeps there (to a shared set of settings) is written
    // through, as the profile's is.
    const platform::FileFault fault =
        platform::WriteWholeFile(path, AnalysisSettingsText(d, o), false, platform::Links::Followed);
    // On success the caller's reason is left as it was.
    if (fault == platform::FileFault::None) return true;
    reason = platform::FileFaultText(fault, language);
    return false;
}

// Language 1 gives English, any other number Polish. Both texts go into a single arg call, which
// replaces the two markers in one pass, so a "%2" inside the path is not mistaken for the place of
// the reason.
QString AnalysisSettingsWriteFailedMessage(int language, const QString& path, const QString& reason) {
    if (language == 1)
        return QStringLiteral("The analysis settings \"%1\" could not be written: %2").arg(path, reason);
    return QString::fromUtf8("Nie można zapisać ustawień analizy „%1”: %2").arg(path, reason);
}

bool ReadAnalysisSettings(const QString& path, AnalysisDialogValues& d, OptionsSettings& o) {
    // A settings file is a few hundred bytes: anything far larger is no such
    // file, and neither is a pipe or a device under its name.
    QByteArray text;
    // The limit is 65,536 bytes. Parsing starts only after the whole read has succeeded, so a
    // failed read changes neither structure.
    if (platform::ReadWholeFile(path, 1 << 16, text) != platform::FileFault::None) return false;
    ReadAnalysisSettingsText(text, d, o);
    // The count of values taken is dropped: a readable file with no known line still gives true.
    return true;
}

} // namespace kelta
