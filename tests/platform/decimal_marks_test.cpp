// Every real number the program shows goes through the number module
// (core/numbers.h): its window forms take the decimal comma, so a Polish
// message, caption, label or read-out never shows "2.5" beside "2,5". This
// scan looks through the program's sources for every other way of turning
// a real into text, and for texts that carry a number with a decimal point
// themselves, and fails on any place not listed below with its reason (a
// text file's own format, an English text, a clause number of a standard).
// A new Polish message with a point, or a real formatted outside the
// number module, fails here, named by file and line; so does a Polish
// count whose noun keeps one form whatever the count.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

#include "listed_places.h"

namespace {

using listed::Allowed;
using listed::Key;
using listed::Way;

// The ways of writing a real as text, as they show in a line of code (the
// code without its comments, string literals included).

const Way Ways[] = {
    {"a real formatted by Qt",
     R"(\b(QString|QByteArray)::number\s*\([^;]*,\s*'[eEfFgG]'|\.arg\s*\([^;]*,\s*'[eEfFgG]'|\.setNum\s*\()"
     R"(|(\b(QString|QByteArray)::number|\.arg)\s*\(\s*([-+]?(\d+\.\d*|\.\d+|\d+[eE][-+]?\d)|(double|float|qreal)\s*\(|static_cast<\s*(double|float|qreal)\s*>))"},
    {"a locale's own number forms", R"(\bQLocale\b|\.toString\s*\([^;]*'[eEfFgG]')"},
    {"a C format", R"(\b(v?s?n?printf|v?asprintf|fprintf)\s*\()"},
    {"a conversion of the standard library",
     R"(\bstd::(to_string|to_chars|format|vformat)\s*\(|\b(o|i)?stringstream\b|\bstd::(fixed|scientific|setprecision)\b|\bQTextStream\b|\b(gcvt|ecvt|fcvt|strfromd)\s*\()"},
};
// A text of the program that holds a number with a decimal point.
const char* const PointInText = "a text with a decimal point";
const QRegularExpression DecimalPoint(QStringLiteral(R"(\d\.\d)"));
// A Polish text that counts with a noun of one fixed form ("%1 węzłów"),
// where the count asks for "1 węzeł", "3 węzły", "5 węzłów": PolishCount
// (core/language.h) gives the form.
const char* const FixedCount = "a count with a fixed noun form";
const QRegularExpression FixedCountForm(QString::fromUtf8(R"(%\d+\s+[a-ząćęłńóśźż]*(ów|ych|ek)\b)"));

// The places that do so anyway, each with its reason.
const Allowed Places[] = {
    // Text files: "." is their decimal mark whatever the language.
    {"src/analysis/text_fields.h", "a conversion of the standard library", 4,
     "the solver input's fields, written with the point their format fixes"},
    {"src/analysis/sap4_export.cpp", "a conversion of the standard library", 2,
     "fields of the SAP IV input file, written with the point"},
    {"src/analysis/sap4_export.cpp", PointInText, 8,
     "fields of the SAP IV input file, written with the point"},
    {"src/analysis/run_parameters.cpp", "a conversion of the standard library", 1,
     "an integer (the accelerogram's sample count) into the parameter file"},
    {"src/analysis/run_parameters.cpp", PointInText, 5,
     "the parameter file's zero fields, and the English message of a number out of range (\"1.2e-38\"); the "
     "Polish one has the comma"},
    {"src/analysis/module_run.cpp", "a conversion of the standard library", 1,
     "a float read back as the double it was typed as, for the parameter file"},
    // Integers and names, no real.
    {"src/core/model_store.cpp", "a conversion of the standard library", 1,
     "a record number in an exception's text for the developer"},
    {"src/solidview/section_outlines.cpp", "a conversion of the standard library", 1,
     "integer indices in the names of a section outline's rings"},
    {"src/register/material_catalogue.cpp", "a C format", 1, "two integers of a catalogue row's key"},
    // Locales used for other things than showing numbers.
    {"src/core/ui/qt_translations.cpp", "a locale's own number forms", 4,
     "the language of Qt's own dialog texts and of the calendar"},
    {"src/core/ui/qt_translations.h", "a locale's own number forms", 1, "the same, declared"},
    {"src/results/scheme_calculator.cpp", "a locale's own number forms", 3,
     "reading a factor typed with the decimal comma (a reading, not a text shown)"},
    // Texts whose point is not a decimal mark of a Polish text.
    {"src/editor/command_setups.cpp", PointInText, 1,
     "the English prompt of the division by a coefficient (\"from 0.0 to 1.0\"); the Polish one has the "
     "comma"},
    {"src/results/chart_markers.cpp", PointInText, 1,
     "the English \"M = 0.0\"; the Polish one has the comma"},
    {"src/results/report_page.cpp", PointInText, 1,
     "the English note of the report page (\"(*0.9)\"); the Polish one has the comma"},
    {"src/results/steel_section_defaults.cpp", PointInText, 5,
     "the English names of the buckling-curve rows (\"h/b > 1.2\"), and the table number \"6.2\" of EN "
     "1993-1-1 "
     "in both languages"},
    {"src/results/steel_check.cpp", PointInText, 2,
     "the table number \"3.1\" of EN 1993-1-1 in both languages"},
    {"src/results/ui/scheme_calculator_window.cpp", PointInText, 1,
     "the clause numbers \"6.10a/6.10b\" and the table \"A1.1\" of EN 1990"},
    {"src/register/material_catalogue.cpp", PointInText, 5,
     "the catalogue's grade names (\"fi 5.5÷40 mm\", \"PN-EN-338.2004\"), which become register cells and "
     "the "
     "model file's text as the standards name them"},
    {"src/register/ui/material_window.cpp", PointInText, 1, "the standard's name \"PN-EN-338.2004\""},
    {"src/core/startup.h", PointInText, 1, "the program's version in its caption (\"v.0.29\")"},
    {"src/core/ui/about_box.cpp", PointInText, 1, "the program's version"},
    {"src/editor/model_paste.cpp", PointInText, 1,
     "the model file versions \"ver. 0.85.\" and \"ver. 0.86.\""},
    {"src/editor/ui/model_window_layout.cpp", PointInText, 1,
     "a sample whose width sizes the read-out panel; it is measured, never shown"},
    // Counts that never change: their noun's form is the one they take.
    {"src/analysis/text_results.cpp", FixedCount, 1, "the longest line, 1048576 characters (\"znaków\")"},
    {"src/core/model_file.cpp", FixedCount, 1, "the most segments of a line, 800000 (\"odcinków\")"},
    {"src/solidview/section_outline_tables.cpp", PointInText, 26,
     "the formulas of the sections' corners (\"-h/2+1.5t\"), read by the solid view, never shown"},
};

// One line of code: its text without comments (string literals kept), and
// the contents of its string literals.
struct CodeLine {
    int Number = 0;
    QString Code;
    QStringList Literals;
};

// Splits a source text into lines of code: comments dropped, string and
// character literals told apart from the code around them.
std::vector<CodeLine> CodeLines(const QString& text) {
    std::vector<CodeLine> lines(1, CodeLine{1, {}, {}});
    enum { Code, String, Char, LineComment, BlockComment } state = Code;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            if (state == LineComment) state = Code;
            if (state == String) literal += c;
            lines.push_back(CodeLine{lines.back().Number + 1, {}, {}});
            continue;
        }
        CodeLine& line = lines.back();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                state = LineComment;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = BlockComment;
                ++i;
            } else {
                line.Code += c;
                if (c == QLatin1Char('"')) state = String, literal.clear();
                if (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isLetterOrNumber())) state = Char;
            }
            break;
        case String:
        case Char:
            line.Code += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size() && next != QLatin1Char('\n')) {
                line.Code += next;
                if (state == String) literal += next;
                ++i;
            } else if (state == String && c == QLatin1Char('"')) {
                line.Literals << literal;
                state = Code;
            } else if (state == Char && c == QLatin1Char('\'')) {
                state = Code;
            } else if (state == String) {
                literal += c;
            }
            break;
        case LineComment:
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) state = Code, ++i;
            break;
        }
    }
    return lines;
}

// The ways a source text shows, each with the lines that show it.
QMap<QString, QStringList> WaysIn(const QString& text) {
    static const auto patterns = [] {
        std::vector<QRegularExpression> p;
        for (const Way& w : Ways)
            p.emplace_back(QString::fromLatin1(w.Pattern));
        return p;
    }();
    QMap<QString, QStringList> found;
    // One look at the whole text first: most files show no way at all (a
    // decimal point is looked for inside quotes on one line).
    static const QRegularExpression any = [] {
        QStringList all{QStringLiteral(R"("[^"\n]*\d\.\d)"), FixedCountForm.pattern()};
        for (const Way& w : Ways)
            all << QStringLiteral("(?:%1)").arg(QString::fromLatin1(w.Pattern));
        return QRegularExpression(all.join(QLatin1Char('|')));
    }();
    static const QRegularExpression anyWay = [] {
        QStringList all;
        for (const Way& w : Ways)
            all << QStringLiteral("(?:%1)").arg(QString::fromLatin1(w.Pattern));
        return QRegularExpression(all.join(QLatin1Char('|')));
    }();
    if (!any.match(text).hasMatch()) return found;
    for (const CodeLine& line : CodeLines(text)) {
        const QString code = line.Code.trimmed();
        if (code.isEmpty() || code.startsWith(QStringLiteral("#include"))) continue;
        const QString shown = QStringLiteral("%1: %2").arg(line.Number).arg(code);
        if (anyWay.match(code).hasMatch())
            for (size_t k = 0; k < patterns.size(); ++k)
                if (patterns[k].match(code).hasMatch()) found[QString::fromLatin1(Ways[k].Name)] << shown;
        for (const auto& [form, way] : {std::pair{&DecimalPoint, PointInText}, {&FixedCountForm, FixedCount}})
            for (const QString& literal : line.Literals)
                if (form->match(literal).hasMatch()) {
                    found[QString::fromLatin1(way)] << shown;
                    break;
                }
    }
    return found;
}

} // namespace

TEST(DecimalMarks, TheScanFindsEachWayOfWritingAReal) {
    const struct {
        const char* Code;
        const char* Way; // nullptr: nothing to find
    } cases[] = {
        {"label->setText(QString::number(length, 'f', 3));", "a real formatted by Qt"},
        {"QStringLiteral(\"N = %1\").arg(n, 0, 'g', 6)", "a real formatted by Qt"},
        {"text.setNum(v);", "a real formatted by Qt"},
        {"QString::number(0.5)", "a real formatted by Qt"},
        {"QString::number(double(a) / b)", "a real formatted by Qt"},
        {".arg(static_cast<double>(sum))", "a real formatted by Qt"},
        {"QLocale(QLocale::C).toString(x)", "a locale's own number forms"},
        {"std::snprintf(buf, sizeof buf, \"%.3f\", v);", "a C format"},
        {"QString::asprintf(\"%g kN\", force)", "a C format"},
        {"const std::string t = std::to_string(area);", "a conversion of the standard library"},
        {"std::ostringstream out; out << v;", "a conversion of the standard library"},
        {"Tr(s, \"Długość 2.5 m\", \"Length 2,5 m\")", PointInText},
        {"QStringLiteral(\"mozna zmniejszyc o 10% (*0.9)\")", PointInText},
        {"Tr(s, \"Wczytano %1 węzłów\", \"%1 nodes read\")", FixedCount},
        {"QStringLiteral(\"... i %1 kolejnych\")", FixedCount},
        {"QStringLiteral(\"do %12 klatek\")", FixedCount},
        // What is not a way: integers, the comma, a point in a comment or
        // outside a literal, a sentence's full stop after a number.
        {"QString::number(count)", nullptr},
        {".arg(lines).arg(name)", nullptr},
        {"Tr(s, \"Długość 2,5 m\", \"Length 2,5 m\") // not 2.5", nullptr},
        {"/* \"0.5\" */ const double x = 0.5;", nullptr},
        {"QStringLiteral(\"Liczba obiektów = %1.\").arg(n)", nullptr},
        {"QStringLiteral(\"i %1\").arg(PolishCount(n, \"inny\", \"inne\", \"innych\"))", nullptr},
        {"QLatin1Char('\"') + QStringLiteral(\"a\") + QLatin1Char('\"')", nullptr},
    };
    for (const auto& c : cases) {
        const QMap<QString, QStringList> found = WaysIn(QString::fromUtf8(c.Code));
        if (c.Way)
            EXPECT_TRUE(found.contains(QString::fromUtf8(c.Way)) && found.size() == 1)
                << c.Code << " -> " << found.keys().join(QStringLiteral("; ")).toStdString();
        else
            EXPECT_TRUE(found.isEmpty())
                << c.Code << " -> " << found.keys().join(QStringLiteral("; ")).toStdString();
    }
    // A literal over several lines and a block comment over several lines.
    const QMap<QString, QStringList> found = WaysIn(
        QStringLiteral("/* a comment\n 1.5 \"2.5\" */ QString t = QStringLiteral(\"od 0.0\"\n \"do 1,0\");"));
    ASSERT_EQ(found.value(QString::fromLatin1(PointInText)).size(), 1);
    EXPECT_TRUE(found.value(QString::fromLatin1(PointInText))[0].startsWith(QStringLiteral("2: ")));
}

TEST(DecimalMarks, EveryRealShownGoesThroughTheNumberModuleOrIsListedWithItsReason) {
    const QString root = QStringLiteral(KELTA_SOURCE_DIR);
    QMap<QString, QStringList> found;
    QDirIterator it(root + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(root.size() + 1);
        // The number module itself.
        if (file.startsWith(QStringLiteral("src/core/numbers."))) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QMap<QString, QStringList> ways = WaysIn(QString::fromUtf8(f.readAll()));
        for (auto w = ways.cbegin(); w != ways.cend(); ++w)
            found[Key(file, w.key())] = w.value();
    }
    listed::ExpectFoundAsListed(
        found, Places,
        "show a real through the number module (core/numbers.h), whose window forms take "
        "the decimal comma; write a Polish text's numbers with the comma; take a Polish "
        "count's noun from PolishCount (core/language.h); or list the place here with its "
        "reason");
}
