#include "base/run_parameters.h"

#include "base/file_text.h"
#include "base/line_text.h"
#include "base/messages.h"
#include "base/text_format.h"

#include <cfloat>
#include <cmath>

namespace modul {

namespace {
[[noreturn]] void Refuse(const std::string& pl, const std::string& en) {
    throw ModuleError(CodeParameters, "Błędny zbiór parametrów AST1.TMP: " + pl,
                      "Damaged parameter file AST1.TMP: " + en);
}

// Two paths and 23 numbers: anything larger is no parameter file.
constexpr size_t MaxParameterFileBytes = 64 * 1024;

// The range of each integer, as the analysis dialog and the options give
// them; 0 stands for "not given" where the dialog starts from 1.
struct IntegerRange {
    long long lowest, highest;
    const char* pl;
    const char* en;
};
const IntegerRange IntegerRanges[16] = {
    {0, 2, "rodzaj analizy", "analysis kind"},
    {0, 5, "metoda", "method"},
    {0, 1000000, "liczba kroków", "steps"},
    {0, 999999, "wydruk co", "print interval"},
    {0, 999999, "liczba iteracji rozwiązywacza", "solver iterations"},
    {-999999, 999999, "ograniczenie iteracji nieliniowych", "nonlinear iteration limit"},
    {0, 4, "rozwiązywacz", "solver"},
    {0, 1000000, "ograniczenie liczby iteracji", "eigensolver iteration limit"},
    {0, 1000, "liczba wektorów własnych", "eigenvectors"},
    {0, 2, "macierz sztywności", "stiffness matrix"},
    {0, 1, "macierz mas", "mass matrix"},
    {0, 1, "macierz sprężysta", "elastic matrix"},
    {0, 3, "iteracje nieliniowe", "nonlinear iterations"},
    {0, 1, "budowa macierzy", "matrix building"},
    {0, 1, "optymalizacja", "optimisation"},
    {0, 1, "język", "language"},
};

std::string_view TakeLine(std::string_view text, size_t& pos) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end < text.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}
} // namespace

RunParameters ParseRunParameters(const std::string& textIn) {
    std::string_view text(textIn);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    RunParameters p;
    size_t pos = 0;
    if (pos >= text.size()) Refuse("brak ścieżki zbioru danych", "the input path is missing");
    p.inputPath = std::string(TakeLine(text, pos));
    if (pos >= text.size()) Refuse("brak ścieżki zbioru wyników", "the output path is missing");
    p.outputPath = std::string(TakeLine(text, pos));
    if (p.inputPath.empty()) Refuse("pusta ścieżka zbioru danych", "the input path is empty");
    if (p.outputPath.empty()) Refuse("pusta ścieżka zbioru wyników", "the output path is empty");
    // The system takes a path up to its first zero byte: the file reached
    // would be another (the results file itself, as the status file's
    // folder). Refused before any name is used, so the refusal's status
    // file goes to the working folder.
    if (p.inputPath.find('\0') != std::string::npos)
        Refuse("ścieżka zbioru danych zawiera bajt zerowy", "the input path holds a zero byte");
    if (p.outputPath.find('\0') != std::string::npos)
        Refuse("ścieżka zbioru wyników zawiera bajt zerowy", "the output path holds a zero byte");
    // Each path is one line: a line break or another control character in a
    // name would have made the lines after it the name's (a planted model
    // "x\nvictim.klt\n<numbers>" named another input and, as the results,
    // the user's file). Refused before any name is used.
    if (HoldsLineControl(p.inputPath))
        Refuse("ścieżka zbioru danych „" + LineControlsShown(p.inputPath) +
                   "” zawiera znak sterujący; zmień nazwę pliku",
               "the input path \"" + LineControlsShown(p.inputPath) +
                   "\" holds a control character; rename the file");
    if (HoldsLineControl(p.outputPath))
        Refuse("ścieżka zbioru wyników „" + LineControlsShown(p.outputPath) +
                   "” zawiera znak sterujący; zmień nazwę pliku",
               "the output path \"" + LineControlsShown(p.outputPath) +
                   "\" holds a control character; rename the file");
    Tokens t(text.substr(pos));
    for (int k = 1; k <= 16; ++k) {
        std::string_view tok = t.Next();
        long long v;
        if (!ParseInt(tok, v))
            Refuse("parametr i" + std::to_string(k) + " nie jest liczbą całkowitą",
                   "parameter i" + std::to_string(k) + " is not an integer");
        const IntegerRange& range = IntegerRanges[k - 1];
        if (v < range.lowest || v > range.highest)
            Refuse("parametr i" + std::to_string(k) + " (" + range.pl + ") = " + std::to_string(v) +
                       " poza zakresem " + std::to_string(range.lowest) + ".." +
                       std::to_string(range.highest),
                   "parameter i" + std::to_string(k) + " (" + range.en + ") = " + std::to_string(v) +
                       " is out of the range " + std::to_string(range.lowest) + ".." +
                       std::to_string(range.highest));
        p.i[k] = v;
    }
    for (int k = 1; k <= 7; ++k) {
        std::string_view tok = t.Next();
        double v;
        // The program holds the reals in single precision.
        if (!ParseReal(tok, v) || !std::isfinite(v) || std::fabs(v) > FLT_MAX)
            Refuse("parametr r" + std::to_string(k) + " nie jest liczbą",
                   "parameter r" + std::to_string(k) + " is not a number");
        p.r[k] = v;
    }
    // The file ends with r7: anything after it is no part of a parameter
    // file the program wrote.
    if (!t.Next().empty()) Refuse("po parametrze r7 następują dalsze dane", "more follows the parameter r7");
    return p;
}

RunParameters ReadRunParameters(const std::string& path) {
    std::string text;
    bool notRegular = false, tooLarge = false;
    if (!ReadWholeFile(path, text, MaxParameterFileBytes, notRegular, tooLarge)) {
        if (notRegular)
            throw ModuleError(
                CodeParameters,
                "Zbiór parametrów " + path + " nie jest zwykłym plikiem (folder, potok lub urządzenie)",
                "The parameter file " + path + " is not a regular file (a folder, a pipe or a device)");
        if (tooLarge)
            throw ModuleError(CodeParameters, "Zbiór parametrów " + path + " jest za duży",
                              "The parameter file " + path + " is too large");
        throw ModuleError(CodeParameters, "Nie można odczytać zbioru parametrów " + path,
                          "Cannot read the parameter file " + path);
    }
    return ParseRunParameters(text);
}

} // namespace modul
