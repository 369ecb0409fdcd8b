#include "analysis/run_parameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "analysis/module_run.h"
#include "analysis/text_fields.h"
#include "core/element_types.h"
#include "core/file_names.h"
#include "core/numbers.h"
#include "core/options.h"
#include "platform/file_access.h"

namespace kelta {

namespace {

struct DialogText {
    const char* Key;
    const char* Pl;
    const char* En;
};

const DialogText Texts[] = {
    {"noInput", "Podaj zbiór danych", "Type input file"},
    {"noOutput", "Podaj zbiór wynikowy", "Type output file"},
    {"parameters", "Błąd w parametrach !", "Error in parameters !"},
    {"notModuleInput", "Zbiór danych nie jest w formacie modułu obliczeniowego.",
     "The input file is not in the computation module's format."},
    {"inProgress", " Obliczenia w toku...", " Computation is in progress..."},
    {"otherKind",
     "Zbiór danych %1 zapisano dla analizy „%2”: nie zostanie obliczony jako „%3”. Wróć do modelu i uruchom "
     "obliczenia: zbiór danych zostanie zapisany dla wybranej analizy.",
     "The input file %1 was written for \"%2\": it is not computed as \"%3\". Return to the model and run "
     "the "
     "computation: the input file is then written for the analysis chosen."},
    {"badLine", "Wiersz %2 akcelerogramu %1 nie zawiera czasu i wartości.",
     "Line %2 of the accelerogram %1 does not hold a time and a value."},
    {"cannotRead", "Nie można odczytać zbioru %1", "The file %1 cannot be read"},
    {"noSamples", "Akcelerogram %1 nie zawiera żadnej pary czasu i wartości.",
     "The accelerogram %1 holds no pair of a time and a value."},
    {"cannotWrite", "Nie można zapisać zbioru %1: %2", "The file %1 cannot be written: %2"},
    {"sameFile", "Akcelerogram jest już zbiorem danych obliczeń: %1",
     "The accelerogram is already the computation's input file: %1"},
    {"outputReplaces", "Zbiór wynikowy zastąpiłby zbiór %1: podaj inną nazwę zbioru wynikowego.",
     "The output file would replace the file %1: give the output file another name."},
    {"inputTitle", "Podaj zbiór danych", "Type input file"},
    {"outputTitle", "Podaj nazwe zbioru wyników", "Type output file name"},
    {"outputNotRegular",
     "Zbiór wynikowy %1 nie jest zwykłym plikiem (folder, potok lub urządzenie): podaj inną nazwę zbioru "
     "wynikowego.",
     "The output file %1 is not a regular file (a folder, a pipe or a device): give the output file another "
     "name."},
    {"notNumber", "%1 = „%2”: to nie jest liczba.", "%1 = \"%2\": this is not a number."},
    {"outOfRange",
     "%1 = „%2”: poza zakresem liczb programu (wartość różna od zera ma moduł od 1,2e-38 do 3,4e38).",
     "%1 = \"%2\": out of the program's number range (a value other than zero lies between 1.2e-38 and "
     "3.4e38 "
     "in size)."},
    // The dialog's fields of reals, named as their captions name them.
    {"TimeStep", "Krok calkowania", "Integration step"},
    {"StartTime", "Od chwili", "From time"},
    {"MassDamping", "Wsp. tłum. masowego", "Coef. of mass damping"},
    {"StiffnessDamping", "Wsp. tłum. sztywnościowego", "Coef. of stiffness damping"},
    {"Decrement", "Dekrement tłumienia", "Decrement of damping"},
    {"ModalPrecision", "Dokładność iteracji", "Iteration precision"},
    {"EigenPrecision", "Dokladnosc iteracji", "Iteration precision"},
    {"Multiplier", "Mnoznik", "Multiplier"},
};

// A real of the dialog as the run keeps it, in single precision: nothing,
// with the reason naming the field, when the text is no number or a value
// that a float cannot hold (beyond 3.4e38, or so small that it would become
// 0 or lose its digits).
std::optional<double> Real(const QString& text, const char* field, int language, QString* fault) {
    const auto v = RunReal(text);
    if (v) return v;
    const auto number = num::ParseComma(text);
    const char* why = number && std::isfinite(*number) ? "outOfRange" : "notNumber";
    if (fault && fault->isEmpty())
        *fault = AnalysisDialogText(why, language).arg(AnalysisDialogText(field, language), text.trimmed());
    return std::nullopt;
}

// A sample or the multiplier of the spectral input: in the layout F(14,5)
// when its five decimals give back exactly the value read, otherwise in
// the 23-column scientific form (a small value, or one of more digits),
// which the module reads as well.
void SampleField(std::string& out, double v) {
    if (!fields::FixedIfExact<double>(out, v, 14, 5)) fields::Sci(out, v, 23);
}

} // namespace

std::optional<double> RunReal(const QString& text) {
    const auto v = num::ParseComma(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    if (std::fabs(*v) > double(FLT_MAX) || (*v != 0 && std::fabs(*v) < double(FLT_MIN))) return std::nullopt;
    return v;
}

QString AnalysisDialogText(const char* key, int language) {
    for (const DialogText& t : Texts)
        if (std::strcmp(t.Key, key) == 0) return QString::fromUtf8(language == 1 ? t.En : t.Pl);
    return {};
}

bool ModalAlgorithm(const AnalysisDialogValues& v) {
    return v.Algorithm < 0 || v.Algorithm >= 2;
}

std::optional<RunParameters> GatherRunParameters(const AnalysisDialogValues& v, const OptionsSettings& o,
                                                 int language, QString* fault) {
    RunParameters p;
    auto& I = p.I;
    auto& R = p.R;
    I[4] = o.IterationLimit;
    I[5] = o.StopWhenExceeded ? -o.NonlinearIterationLimit : o.NonlinearIterationLimit;
    I[6] = o.Solving == 0 ? o.DirectMethod : o.IterativeMethod + 3;
    I[9] = o.StiffnessMatrix + 1;
    I[11] = o.ElasticMatrix;
    I[12] = o.NonlinearIteration + 1;
    I[13] = o.BuildMatrix;
    I[14] = o.Optimisation;
    I[15] = language;
    R[4] = float(o.StopNorm);
    R[5] = float(o.NonlinearNorm);

    bool ok = true;
    auto real = [&](const QString& text, const char* field) {
        const auto r = Real(text, field, language, fault);
        if (!r) ok = false;
        return float(r.value_or(0.0));
    };
    auto linear = [&] {
        I[9] = 0;
        I[12] = 0;
    };
    auto dynamics = [&](bool modal) {
        I[0] = 1;
        I[2] = v.DynamicSteps;
        I[3] = v.DynamicPrint;
        I[10] = v.MassMatrix;
        R[0] = real(v.TimeStep, "TimeStep");
        R[1] = real(v.StartTime, "StartTime");
        if (modal) {
            R[3] = real(v.Coefficient1, "Decrement");
            R[6] = real(v.Coefficient2, "ModalPrecision");
            I[7] = v.ModalIterations;
            I[8] = v.ModalVectors;
        } else {
            R[2] = real(v.Coefficient1, "MassDamping");
            R[3] = real(v.Coefficient2, "StiffnessDamping");
        }
    };
    switch (v.Kind) {
    case LinearStatics:
        linear();
        break;
    case NonlinearStatics:
        I[1] = 1;
        I[2] = v.NonlinearSteps;
        I[3] = v.NonlinearPrint;
        break;
    case LinearDynamics: {
        const bool modal = ModalAlgorithm(v);
        dynamics(modal);
        I[1] = modal ? 5 : (v.Algorithm == 0 ? 1 : 2);
        linear();
        break;
    }
    case NonlinearDynamics:
        dynamics(false);
        I[1] = v.Algorithm == 0 ? 1 : 4;
        break;
    case Eigenproblem:
        I[0] = 1;
        I[7] = v.EigenIterations;
        I[8] = v.Frequencies;
        I[10] = v.EigenMassMatrix;
        R[6] = real(v.EigenPrecision, "EigenPrecision");
        linear();
        break;
    case Spectral:
        I[0] = 2;
        R[0] = float(v.PeriodFrom * 0.001);
        R[1] = float(v.PeriodTo * 0.001);
        R[2] = float(v.PeriodStep * 0.001);
        R[3] = float(v.Damping * 0.001);
        R[4] = 0;
        R[5] = 0;
        linear();
        break;
    default: // no kind chosen keeps the defaults
        break;
    }
    if (!ok) return std::nullopt;
    return p;
}

std::optional<InputHead> ReadInputHead(const QString& path) {
    // A regular file only: a pipe or a device is never opened for reading.
    platform::InputFile f;
    if (f.Open(path) != platform::FileFault::None) return std::nullopt;
    // The counts stand within the first lines; a large file is not read whole.
    QByteArray head(4096, '\0');
    const int64_t got = f.Read(head.data(), head.size());
    if (got < 0) return std::nullopt;
    head.truncate(qsizetype(got));
    const QList<QByteArray> tokens = head.simplified().split(' ');
    InputHead h;
    bool ok = false;
    h.Format = tokens.value(0).toInt(&ok);
    if (!ok) return std::nullopt;
    for (int k = 0; k < 3; ++k) h.Counts[size_t(k)] = tokens.value(k + 1).toLongLong();
    return h;
}

Accelerogram ReadAccelerogram(const QString& path, int language) {
    Accelerogram a;
    // A regular file of a size an accelerogram can have: a pipe or a device
    // is refused at once, never read.
    platform::InputFile f;
    if (const platform::FileFault fault = f.Open(path, MaxAccelerogramBytes);
        fault != platform::FileFault::None) {
        a.Error = platform::ReadFaultMessage(fault, path, language);
        return a;
    }
    platform::TextLines lines(f, 4096);
    QByteArray raw;
    while (lines.Next(raw)) {
        const QByteArray line = raw.simplified();
        const int64_t lineNo = lines.LineNumber();
        if (line.isEmpty()) continue;
        const QList<QByteArray> parts = line.split(' ');
        bool okT = false, okV = false;
        const double t = parts.size() == 2 ? parts[0].toDouble(&okT) : 0.0;
        const double val = parts.size() == 2 ? parts[1].toDouble(&okV) : 0.0;
        if (lines.Cut() || !okT || !okV || !std::isfinite(t) || !std::isfinite(val)) {
            a.Samples.clear();
            a.Error = AnalysisDialogText("badLine", language).arg(path).arg(lineNo);
            return a;
        }
        a.Samples.emplace_back(t, val);
    }
    if (lines.Fault() != platform::FileFault::None) {
        a.Samples.clear();
        a.Error = platform::ReadFaultMessage(lines.Fault(), path, language);
        return a;
    }
    // An empty or blank file holds no accelerogram to compute with.
    if (a.Samples.empty()) a.Error = AnalysisDialogText("noSamples", language).arg(path);
    return a;
}

QByteArray SpectralInputText(const Accelerogram& a, int samples, double multiplier) {
    std::string out;
    auto eol = [&out] { out += "\r\n"; };
    out += "1";
    eol();
    for (int v : {1, 0, 0, 0, 0, 1, 6, 22, 0}) {
        fields::Int(out, v, 5);
        out += ' ';
    }
    eol();
    out += "1 0 0 0 0 0 0 0.0 0.0 0.0 0.0";
    eol();
    for (int t = 1; t <= ElementTypeCount; ++t) {
        const ElementTypeRow& row = ElementType(t);
        const int values[] = {0, row.ListLength, row.Corners, row.DofPerNode, row.SolverA, row.Family};
        for (size_t k = 0; k < std::size(values); ++k) {
            if (k) out += ' ';
            fields::Int(out, values[k], 5);
        }
        eol();
    }
    out += "1 " + std::to_string(samples) + " 4 Accelerogram";
    eol();
    out += "1 ";
    SampleField(out, multiplier);
    out += " 0.0 0.0 0.0 0.0 0.0";
    eol();
    for (int k = 0; k < samples && k < int(a.Samples.size()); ++k) {
        SampleField(out, a.Samples[size_t(k)].first);
        out += ' ';
        SampleField(out, a.Samples[size_t(k)].second);
        eol();
    }
    for (int k = 0; k < 3; ++k) {
        out += "1 0.0 0.0 0.0 0.0 0.0 0.0";
        eol();
    }
    eol();
    return QByteArray::fromStdString(out);
}

bool SameFilePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath().compare(fb.absoluteFilePath(), Qt::CaseInsensitive) == 0) return true;
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

RunPreparation PrepareRun(AnalysisDialogValues& v, const OptionsSettings& options, int inputFormatFlag,
                          int language, const QString& modelFile, const QString& parameterFile) {
    RunPreparation r;
    if (v.Input.size() <= 1) {
        r.Message = AnalysisDialogText("noInput", language);
        return r;
    }
    if (v.Output.size() <= 1) {
        r.Message = AnalysisDialogText("noOutput", language);
        return r;
    }
    // Each name goes on a line of the parameter file: one that cannot stand
    // there is refused before anything (the spectral input) is written.
    for (const QString& name : {v.Input, v.Output})
        if (r.Message = ParameterFileNameRefusal(name, language); !r.Message.isEmpty()) return r;
    {
        const QString inputModel = ReplaceExtension(v.Input, QStringLiteral(".KLT"));
        const QString ziv = ReplaceExtension(v.Input, QStringLiteral(".ZIV"));
        for (const QString& kept : {v.Input, ziv, inputModel, modelFile, parameterFile}) {
            if (SameFilePath(v.Output, kept)) {
                r.Message = AnalysisDialogText("outputReplaces", language).arg(kept);
                return r;
            }
        }
        const QFileInfo output(v.Output);
        // The status file "error.tmp" is written beside the results, and
        // over them were they so named.
        if (output.suffix().compare(QStringLiteral("KLT"), Qt::CaseInsensitive) == 0 ||
            output.fileName().compare(QStringLiteral("error.tmp"), Qt::CaseInsensitive) == 0) {
            r.Message = AnalysisDialogText("outputReplaces", language).arg(v.Output);
            return r;
        }
        // The module renames its results over the name: a device, a folder
        // or a pipe would be replaced by an ordinary file.
        if (output.exists() && !output.isFile()) {
            r.Message = AnalysisDialogText("outputNotRegular", language).arg(v.Output);
            return r;
        }
    }
    if (inputFormatFlag != 1) {
        r.Message = AnalysisDialogText("notModuleInput", language);
        return r;
    }
    QString fault;
    const auto p = GatherRunParameters(v, options, language, &fault);
    const auto multiplier = v.Kind == Spectral ? Real(v.Multiplier, "Multiplier", language, &fault) : 1.0;
    if (!p || !multiplier) {
        r.Message = AnalysisDialogText("parameters", language);
        if (!fault.isEmpty()) r.Message += QLatin1Char('\n') + fault;
        return r;
    }
    if (v.Kind == Spectral) {
        const Accelerogram a = ReadAccelerogram(v.Input, language);
        if (!a.Error.isEmpty()) {
            r.Message = a.Error;
            return r;
        }
        const QString ziv = ReplaceExtension(v.Input, QStringLiteral(".ZIV"));
        // Writing the input over the accelerogram would lose it.
        if (QFileInfo(ziv).absoluteFilePath().compare(QFileInfo(v.Input).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
            r.Message = AnalysisDialogText("sameFile", language).arg(v.Input);
            return r;
        }
        const int samples = std::max(0, std::min(v.Samples, int(a.Samples.size()) - 1));
        // Beside the accelerogram, where others may write: a link planted at
        // the input's name is replaced, never written through.
        const platform::FileFault fault =
            platform::WriteWholeFile(ziv, SpectralInputText(a, samples, *multiplier));
        if (fault != platform::FileFault::None) {
            r.Message = AnalysisDialogText("cannotWrite", language)
                            .arg(ziv, platform::FileFaultText(fault, language));
            return r;
        }
        v.Samples = samples;
        v.Input = ziv;
    }
    r.Parameters = *p;
    r.Ready = true;
    return r;
}

} // namespace kelta
