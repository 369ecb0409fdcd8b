#pragma once
// The road from a results file to the results view: the file's kind by its
// extension, the model beside it, the conversion of a ".WYN" or the reading
// of a ".BIT", and the switch to the results view. The windows give the
// dialogs and the view switch as hooks, so the road runs without a display.

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelta {

namespace platform {
enum class FileFault;
}

class ModelStore;
class ResultsFile;

enum class ResultsFileKind { Text, Binary, Other };

// ".WYN" or ".BIT" in any letter case.
ResultsFileKind KindOfResultsFile(const QString& path);
// The path with its extension replaced (a path without one gets it added).
QString WithExtension(const QString& path, const QString& extension);
// The run's 16 integers and 7 reals at the head of a results file, read
// without the rest of it: a ".BIT"'s first 92 bytes, a ".WYN"'s lines 29 to
// 51; nothing when the file cannot be read or its head is damaged. The file
// is read by the checked reader: a pipe, a device or a folder under the
// name is refused unopened. fault, when given, says why a file could not be
// read (None when it was read and its head is damaged).
struct ResultsRunHead {
    std::array<int32_t, 16> Integers{};
    std::array<float, 7> Reals{};
};
std::optional<ResultsRunHead> ReadResultsRunHead(const QString& path, platform::FileFault* fault = nullptr);
// The integers alone.
std::optional<std::array<int32_t, 16>> ResultsRunIntegers(const QString& path,
                                                          platform::FileFault* fault = nullptr);

// Whether the text results at textPath are those of the run whose results
// are shown (the same run integers and reals at their head): the text the
// user is told when they are readable and another run's, empty otherwise.
// A spectrum read from another run's table would be shown as the one of
// the results on screen.
QString OtherRunText(const QString& textPath, const std::array<int32_t, 16>& shownIntegers,
                     const std::array<float, 7>& shownReals, int language);

// The model file beside a results file: the same name with ".KLT" in any
// letter case when one exists, else the name with ".KLT".
QString ModelBeside(const QString& resultsPath);

// The names the road keeps.
struct ResultsRoadNames {
    QString BinaryName;  // the ".BIT" that is or will be open
    QString ModelPath;   // the model that belongs to the results
    QString TextPath;    // the text results ("Zbiór wynikowy")
    QString WorkingFolder;
    QString LastText;    // "zbior2": the last text results loaded
    QString LastBinary;  // "zbior31": the last binary results written or read
    ResultsFileKind Kind = ResultsFileKind::Other; // the road of the last load
};

struct ResultsRoadHooks {
    std::function<QString()> AskForFile;                        // the open dialog; empty when cancelled
    std::function<bool(const QString& modelPath)> ReadModel;    // reads the model file without asking
    // "Brak zbioru danych: <the model's path>. Czy kontynuować?"
    std::function<bool(const QString& modelPath)> ContinueWithoutModel;
    std::function<void(const QString&)> Error;                  // an error message box
    std::function<void(const QString&)> Information;            // an information message box
    std::function<void(const QString&)> Monitor;                // a line of the monitor's log
    std::function<void(const QString&)> Status;                 // the status label; empty hides it
    // The main window's status line: a refusal replaces whatever outcome
    // it told before (a run's "Analiza OK").
    std::function<void(const QString&)> Verdict;
    std::function<void()> BackToModel;                          // "Geometria"
    std::function<void()> ShowResultsView;                      // the switch of the model window
};

enum class ResultsRoadOutcome { Cancelled, NotResults, Refused, Loaded };

// `GrafikaWynikowPobierz`: bez 0 asks for the file, 1 takes `name`. On any
// refusal the store keeps the model as read from its file, the open results
// file stays what it was, and the model view is shown again.
ResultsRoadOutcome GrafikaWynikowPobierz(ModelStore& store, ResultsFile& file, ResultsRoadNames& names, int bez,
                                         const QString& name, const ResultsRoadHooks& hooks);

// The texts of the road in the given language.
QString ResultsRoadText(const char* key, int language);

// `SpektrumPokazGrafike`: column Num (1..7) of the spectrum table of the text
// results: the period as x, the value at position 1, 3, 5, 7, 9, 10 or 11
// after it as y; at most n = round((r2 - r1) / r3) + 1 rows, fewer when the
// table has fewer or the step is not above 0. Empty when the file or its
// "Lp OKRES" line is missing.
std::vector<QPointF> SpektrumPokazGrafike(const QString& textPath, const std::array<float, 7>& runReals, int Num);

} // namespace kelta
