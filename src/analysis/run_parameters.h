#pragma once
// What one run of the computation module is told: the 16 integers and 7
// reals gathered from the analysis dialog and the options, the pre-read of
// the input file picked in the dialog, and, for a spectral analysis, the
// module's input file written from an accelerogram.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelta {

struct OptionsSettings;

// The 16 integers and 7 reals of a run, in the order the parameter file and
// the results file's header hold them.
struct RunParameters {
    std::array<int32_t, 16> I{};
    std::array<float, 7> R{};
};

// The analysis kinds, as the model window's kind list and the dialog's kind
// buttons number them.
enum AnalysisKindIndex {
    LinearStatics = 0,
    NonlinearStatics = 1,
    LinearDynamics = 2,
    NonlinearDynamics = 3,
    Eigenproblem = 4,
    Spectral = 5,
};

// The values the analysis dialog's controls hold; the defaults are those of a
// fresh dialog. Reals are kept as typed (decimal comma).
struct AnalysisDialogValues {
    int Kind = LinearStatics; // -1: no kind chosen
    // Nonlinear statics.
    int NonlinearSteps = 10;
    int NonlinearPrint = 1;
    // Dynamics.
    int DynamicSteps = 1000;
    int DynamicPrint = 1;
    int Algorithm = 0;  // 0 central differences, 1 Newmark, 2 modal; -1 none
    int MassMatrix = 0; // 0 diagonal, 1 full
    QString TimeStep = QStringLiteral("0,001");
    QString StartTime = QStringLiteral("0,000");
    QString Coefficient1 = QStringLiteral("0,0"); // mass damping, modal: decrement
    QString Coefficient2 = QStringLiteral("0,0"); // stiffness damping, modal: precision
    int ModalVectors = 1;
    int ModalIterations = 20;
    // Eigenproblem.
    int Frequencies = 1;
    QString EigenPrecision = QStringLiteral("0,00001");
    int EigenMassMatrix = 0;
    int EigenIterations = 20;
    // Spectral analysis: periods in ms and damping in per mille.
    int PeriodFrom = 10;
    int PeriodTo = 1000;
    int PeriodStep = 10;
    int Damping = 50;
    int Samples = 1000;
    QString Multiplier = QStringLiteral("1,0");
    // The two files.
    QString Input;
    QString Output;
};

// A real field of the dialog as the run keeps it: the number (decimal comma
// or point) when single precision holds it, i.e. zero or between 1.2e-38
// and 3.4e38 in size; nothing otherwise.
std::optional<double> RunReal(const QString& text);

// Whether the chosen algorithm of linear dynamics is the modal one (the third
// item, or none chosen).
bool ModalAlgorithm(const AnalysisDialogValues& v);

// The run's parameters: the defaults from the options, then the kind's own
// values. A real that does not convert, or that single precision cannot
// hold (beyond 3.4e38, or not zero but below 1.2e-38 in size), gives no
// parameters; `fault` then names the first such field and its text.
std::optional<RunParameters> GatherRunParameters(const AnalysisDialogValues& v,
                                                 const OptionsSettings& options, int language,
                                                 QString* fault = nullptr);

// The first integer of an input file (its format: 1 the module's own input,
// 2 a SAP IV file) and the three counts after it; nullopt when the file cannot
// be read or does not begin with an integer.
struct InputHead {
    int Format = 0;
    std::array<int64_t, 3> Counts{};
};
std::optional<InputHead> ReadInputHead(const QString& path);

// An accelerogram: a time and a value a line. Blank lines are skipped; any
// other line that is not two finite numbers refuses the file (Error names the
// line), and so does a file without a sample, one that is no regular file or
// one larger than MaxAccelerogramBytes.
constexpr int64_t MaxAccelerogramBytes = int64_t(256) << 20;
struct Accelerogram {
    std::vector<std::pair<double, double>> Samples;
    QString Error;
};
Accelerogram ReadAccelerogram(const QString& path, int language);

// The spectral input: the module's input that carries the accelerogram's first
// `samples` samples scaled by the multiplier. The multiplier, the times and
// the values stand in F(14,5) where five decimals give the value back
// exactly, otherwise in the 23-column scientific form.
QByteArray SpectralInputText(const Accelerogram& a, int samples, double multiplier);

// "Oblicz" of the analysis dialog up to the launch: checks the two names and
// the input's format, gathers the parameters and, for a spectral analysis,
// writes the module's input beside the accelerogram (values.Input then names
// it and values.Samples is capped by the accelerogram). Nothing is written
// when anything is refused; Message then says why.
//
// The output file may not be the input file (the accelerogram, or the input
// written from it), the model file (`modelFile`, and the input's own model
// beside it), a model file at all (".KLT": the results road reads the model
// as the output with that extension), the parameter file nor the status
// file "error.tmp": the run would write its results over it. Nor may it be
// anything but a regular file where it exists (a device, a folder, a pipe).
// A real field out of range is refused naming the field.
struct RunPreparation {
    bool Ready = false;
    QString Message;
    RunParameters Parameters;
};
RunPreparation PrepareRun(AnalysisDialogValues& values, const OptionsSettings& options, int inputFormatFlag,
                          int language, const QString& modelFile = {}, const QString& parameterFile = {});

// Whether two paths name the same file: the same absolute path (letter case
// aside), or, when both exist, the same file reached through links.
bool SameFilePath(const QString& a, const QString& b);

// The texts of the dialog's messages.
QString AnalysisDialogText(const char* key, int language);

} // namespace kelta
