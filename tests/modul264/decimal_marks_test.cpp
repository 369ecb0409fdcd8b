// The decimal mark of the module's texts: every real number in a Polish log
// line, status line or refusal takes the decimal comma, and the English
// texts keep the point. Checked twice: on the texts of cheap runs of each
// kind (statics, the eigenproblem, nonlinear statics that warns and that
// stops, Newmark, nonlinear Newmark, refusals of central differences and of
// a value out of range), and on the sources, where the Polish half of every
// two-language call must form its reals through the comma forms.

#include "module_fixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

using namespace testziv;

namespace {

constexpr std::array<int, 6> Fixed = {1, 1, 1, 1, 1, 1};
constexpr int Newmark = 2, CentralDifferences = 1;

// A spring of 1000 N/m along X with a mass of 10 at its free end: under a
// force, or vibrating from 0.02 m; its curve, when given, yields at 0.01 m.
Model Oscillator(bool yielding, double force) {
    Model m;
    const int mat = m.AddMaterial(1000, 0.3);
    const int a = m.AddNode(0, 0, 0, Fixed), b = m.AddNode(1, 0, 0, {0, 1, 1, 1, 1, 1});
    Element e;
    e.type = modul::SPRING;
    e.materialWord = MaterialWord(mat);
    e.nodes = {a, b};
    e.value = {1, 0, 0, 0, 0, 0};
    if (yielding) {
        e.attribute = NonlinearWord({1});
        m.nonlinear.push_back({EntryKind::SpringStiffness, Cells({1000, 0, 0.01})});
    }
    m.Add(e);
    if (force != 0) {
        m.AddScheme(0, 0, "P").loads[b] = {force, 0, 0, 0, 0, 0};
    } else {
        m.AddScheme(1, 0, "Masa").loads[b] = {10, 10, 10, 0, 0, 0};
        m.initial[0][b] = {0.02, 0, 0, 0, 0, 0};
    }
    return m;
}

// Newton-Raphson in `steps` steps, every one written, at most |limit|
// iterations a step (a negative limit: STOP).
Params NonlinearStatics(int steps, int limit) {
    Params p = Params::NonlinearStatics(steps, 1e-9, 1);
    p.i[6] = limit;
    return p;
}

struct KindOfRun {
    const char* name;
    Model model;
    Params params;
    int code;
};

std::vector<KindOfRun> Runs() {
    Model far = Oscillator(false, 100);
    far.nodes[1].x = 1e20; // refused: out of the coordinates' range
    return {
        {"linear statics", Oscillator(false, 100), Params::Statics(), 0},
        {"eigenproblem", Oscillator(false, 0), Params::Eigen(1, true), 0},
        // Past the curve's 10 N: steps accepted without converging warn,
        // with STOP the run stops at the first of them.
        {"nonlinear statics warning", Oscillator(true, 16), NonlinearStatics(5, 20), 0},
        {"nonlinear statics stop", Oscillator(true, 16), NonlinearStatics(5, -20), 8},
        {"Newmark", Oscillator(false, 0), Params::Dynamics(Newmark, 0.0125, 16, 4), 0},
        {"nonlinear Newmark", Oscillator(true, 0), Params::NonlinearDynamics(Newmark, 0.0125, 16, 4), 0},
        // The stable step is 2 / omega = 0.2 s.
        {"central differences refused", Oscillator(false, 0),
         Params::Dynamics(CentralDifferences, 0.25, 8, 1), 6},
        {"coordinate out of range", far, Params::Statics(), 6},
    };
}

const std::regex PointDecimal(R"(\d\.\d)"), CommaDecimal(R"(\d,\d)");

// The first line of `text` that holds a real with the point.
std::string LineWithPoint(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, PointDecimal)) return {};
    const size_t at = static_cast<size_t>(m.position(0));
    const size_t from = text.rfind('\n', at);
    const size_t from1 = from == std::string::npos ? 0 : from + 1;
    return text.substr(from1, text.find('\n', at) - from1);
}

} // namespace

TEST(DecimalMarks, PolishRunsWriteTheDecimalCommaAndEnglishRunsThePoint) {
    for (const KindOfRun& run : Runs()) {
        std::string texts[2];
        for (int language : {0, 1}) {
            Params p = run.params;
            p.i[16] = language;
            const LoggedRun r = RunLogged(run.model, p);
            ASSERT_EQ(r.run.outcome.code, run.code) << run.name << ": " << r.run.outcome.message;
            texts[language] = r.log + "\n" + r.run.outcome.message;
        }
        // The names of the run's files hold no digits around a point.
        EXPECT_EQ(LineWithPoint(texts[0]), "") << run.name << ":\n" << texts[0];
        EXPECT_TRUE(std::regex_search(texts[0], CommaDecimal)) << run.name << ":\n" << texts[0];
        EXPECT_NE(LineWithPoint(texts[1]), "") << run.name << ":\n" << texts[1];
    }
}

namespace {

// Where a two-language call forms a real of its Polish half with the point.
struct PointInPolish {
    int line;
    std::string call;
};

bool PolishLetters(const std::string& s) {
    static const char* letters[] = {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż",
                                    "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"};
    for (const char* l : letters)
        if (s.find(l) != std::string::npos) return true;
    return false;
}

// A Polish half: its words are Polish (a letter of its own, or a word of
// the messages that has none).
bool PolishText(const std::string& literals) {
    static const std::regex words(
        R"(\b(nr|Schemat|schemat|schematu|Krok|krok|kroku|jest|nie|czas|chwili|od|do|dla|przez|Wpis|Zbiór|zestaw|)"
        R"(wiersz|Macierz|Podobszary|Element|elementu|okres|okresu|norma|iteracji|Proces|procesu|Czas|Uwaga|)"
        R"(Dynamika|Statyka|rząd|Zapis|Kroków|odczyt|parametr|wymiar|przekrój|Przekrój|grupy|Nazwa|Postacie|)"
        R"(elementy|procesora|Procesy|zapisanych)\b)");
    return PolishLetters(literals) || std::regex_search(literals, words);
}

// Scans C++ text: each argument list and braced list is split at its top
// level, and of two neighbouring arguments that both hold text, a Polish
// one followed by one without Polish letters is a Polish half. A call in
// it of a form that writes the point is a finding.
std::vector<PointInPolish> PointFormsInPolishHalves(const std::string& text, int* halves = nullptr) {
    // Each character is code, a string literal's, or neither (a comment,
    // a character literal).
    enum Kind : char { Code, Literal, Other };
    std::vector<Kind> kind(text.size(), Code);
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            const size_t end = std::min(text.find('\n', i), text.size());
            std::fill(kind.begin() + static_cast<long>(i), kind.begin() + static_cast<long>(end), Other);
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(text.find("*/", i + 2), text.size() - 2) + 2;
            std::fill(kind.begin() + static_cast<long>(i), kind.begin() + static_cast<long>(end), Other);
            i = end;
        } else if (text[i] == '"' ||
                   (text[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
            const char quote = text[i];
            size_t j = i + 1;
            while (j < text.size() && text[j] != quote)
                j += text[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, text.size());
            std::fill(kind.begin() + static_cast<long>(i), kind.begin() + static_cast<long>(j),
                      quote == '"' ? Literal : Other);
            i = j;
        } else {
            ++i;
        }
    }
    // The point-forming calls: not their comma twins, not a member.
    static const std::regex pointForm(
        R"((^|[^A-Za-z0-9_.>:])(Number|LogNumber|Fixed|FormatE|FormatSizes|ValueText|Percent)\s*\()");
    std::vector<PointInPolish> found;
    int polishHalves = 0;
    struct Open {
        size_t at;
        std::vector<size_t> bounds;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (kind[i] != Code) continue;
        const char c = text[i];
        if (c == '(' || c == '{' || c == '[') {
            open.push_back({i, {i + 1}});
        } else if (c == ',' && !open.empty()) {
            open.back().bounds.push_back(i + 1);
        } else if ((c == ')' || c == '}' || c == ']') && !open.empty()) {
            std::vector<size_t> b = open.back().bounds;
            open.pop_back();
            b.push_back(i + 1);
            std::vector<std::string> literals, code;
            for (size_t k = 0; k + 1 < b.size(); ++k) {
                std::string lit, cod;
                for (size_t j = b[k]; j + 1 < b[k + 1]; ++j) {
                    if (kind[j] == Literal) lit += text[j];
                    cod += kind[j] == Code ? text[j] : ' ';
                }
                literals.push_back(lit);
                code.push_back(cod);
            }
            for (size_t k = 0; k + 1 < literals.size(); ++k) {
                if (literals[k].empty() || literals[k + 1].empty() || !PolishText(literals[k]) ||
                    PolishLetters(literals[k + 1]))
                    continue;
                ++polishHalves;
                std::smatch m;
                if (std::regex_search(code[k], m, pointForm)) {
                    const size_t at = b[k] + static_cast<size_t>(m.position(2));
                    found.push_back({static_cast<int>(std::count(
                                         text.begin(), text.begin() + static_cast<long>(at), '\n')) +
                                         1,
                                     m.str(2)});
                }
            }
        }
    }
    if (halves) *halves = polishHalves;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    return found;
}

} // namespace

TEST(DecimalMarks, NoPolishHalfInTheModuleFormsARealWithThePoint) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(KELTA_SOURCE_DIR) / "tools" / "modul264";
    int files = 0, halves = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        ++files;
        int here = 0;
        for (const PointInPolish& f : PointFormsInPolishHalves(ReadFile(entry.path().string()), &here))
            ADD_FAILURE() << entry.path().lexically_relative(root).string() << ":" << f.line << ": " << f.call
                          << "(...) in a Polish text writes the point: take its comma form";
        halves += here;
    }
    // The scan saw the module's messages, not an empty folder.
    EXPECT_GT(files, 100);
    EXPECT_GT(halves, 300);
}

TEST(DecimalMarks, TheScanFindsARealWithThePointInAPolishHalf) {
    // clang-format off
    const std::string source = R"src(
        log.Line("Krok " + Number(dt) + " s", "Step " + Number(dt) + " s");
        log.Line("Krok " + CommaNumber(dt) + " s", "Step " + Number(dt) + " s");
        throw ModuleError(6, "Za mało pamięci: " + Fixed(a, 1) + " MB",
                          "Not enough memory: " + Fixed(a, 1) + " MB");
        return {"residuum sił " + res + " (r6 = " + LogNumber(t) + ")", "residual " + LogNumber(t)};
        // log.Line("Krok " + Number(dt), "Step " + Number(dt));
        s.Line("Wartość" + FormatE(v, 12), "Value" + FormatE(v, 12));
        Refuse("nr " + x.Number(), "no. " + x.Number());
    )src";
    // clang-format on
    int halves = 0;
    const auto found = PointFormsInPolishHalves(source, &halves);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].call, "Number");
    EXPECT_EQ(found[1].call, "Fixed");
    EXPECT_EQ(found[2].call, "LogNumber");
    EXPECT_EQ(found[3].call, "FormatE");
    EXPECT_EQ(halves, 6);
}
