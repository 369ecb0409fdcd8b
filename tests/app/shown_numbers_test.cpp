// The numbers the windows show, through the number module's window forms as
// each kind of read-out uses them, and the texts that carry a real number
// in both languages: a Polish text shows the decimal comma only; an English
// text keeps the point where it writes a number of its own.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "analysis/plane_model_check.h"
#include "core/language.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "editor/hover_readouts.h"
#include "entry/point_entry.h"
#include "results/chart_markers.h"
#include "results/report_page.h"

using namespace kelta;

namespace {

bool HoldsDecimalPoint(const QString& text) {
    static const QRegularExpression point(QStringLiteral(R"(\d\.\d)"));
    return point.match(text).hasMatch();
}

} // namespace

TEST(ShownNumbers, EachReadoutsFormOverSignsExponentsAndRounding) {
    const struct {
        const char* Form;
        std::function<QString(double)> Show;
        double Value;
        const char* Text;
    } cases[] = {
        // A coordinate or length read-out: six significant digits, the
        // options' decimals; beyond six integer digits the exponent form.
        {"coordinate read-out", [](double v) { return FixedText(v, 3); }, -1234.56789, "-1234,570"},
        {"coordinate read-out", [](double v) { return FixedText(v, 2); }, 0.125, "0,12"}, // the half to even
        {"coordinate read-out", [](double v) { return FixedText(v, 4); }, 2.5e-7, "0,0000"},
        {"coordinate read-out", [](double v) { return FixedText(v, 2); }, 1e18, "1,00000E+18"},
        // A result value: six digits at most, the exponent below 0,00001
        // and from 1000000 on.
        {"result read-out", GeneralText, -1.23456789e-7, "-1,23457E-07"},
        {"result read-out", GeneralText, 0.00001, "0,00001"},
        {"result read-out", GeneralText, 1234567, "1,23457E06"},
        {"result read-out", GeneralText, -0.5, "-0,5"},
        {"result read-out", GeneralText, 2.5e20, "2,5E20"},
        // A point typed in the point window, shown back with four decimals.
        {"point window", CoordinateText, -3.14159265, "-3,1416"},
        {"point window", CoordinateText, -1e-9, "0,0000"}, // never "-0,0000"
        // A register cell computed by the program: four significant digits.
        {"register cell", num::Format4, -2.5e-7, "-2,5E-07"},
        {"register cell", num::Format4, 123456, "1,235E05"},
        {"register cell", num::Format4, 9999.7, "1E04"},
        // The legend of a colour map: three digits, two of the exponent.
        {"legend", [](double v) { return num::FormatExpComma(v, 3, 2); }, -12345, "-1,23E+04"},
        {"legend", [](double v) { return num::FormatExpComma(v, 3, 2); }, 0.001, "1,00E-03"},
    };
    for (const auto& c : cases) {
        const QString shown = c.Show(c.Value);
        EXPECT_EQ(shown, QString::fromUtf8(c.Text)) << c.Form << " " << c.Value;
        EXPECT_FALSE(shown.contains(QLatin1Char('.'))) << c.Form << " " << c.Value;
    }
}

TEST(ShownNumbers, TextsWithARealNumberInBothLanguages) {
    ModelStore store;
    PlaneModelLeak leak;
    leak.OffNode = 12;
    leak.OffObject = 7;
    leak.Z = -0.0125f;
    leak.PlaneZ = 0;
    StripForces shear;
    shear.Computed = true;
    shear.N = -1234.5678;
    StripForces bending;
    bending.Computed = true;
    bending.M = 0.000123456;
    bending.N = 2.5;

    const struct {
        const char* What;
        std::function<QString(uint8_t)> Text;
        const char* Polish;  // a part of the Polish text
        const char* English; // the same part of the English one
    } cases[] = {
        {"the plane model's question",
         [&](uint8_t l) {
             store.Language = l;
             return PlaneModelQuestion(store, leak);
         },
         "sięga Z = -0,0125, a płaszczyzna leży na Z = 0.", "it reaches Z = -0,0125, the plane lies at Z = 0."},
        {"a shear strip's forces",
         [&](uint8_t l) {
             const StripForceTexts t = StripForceReport(shear, 11, QStringLiteral("kN"), QStringLiteral("m "), false, l);
             return t.M + QLatin1Char('|') + t.N;
         },
         "M = 0,0|T = -1,23E03kN/m", "M = 0.0|T = -1,23E03kN/m"},
        {"a bending strip's forces",
         [&](uint8_t l) {
             const StripForceTexts t =
                 StripForceReport(bending, 7, QStringLiteral("kN"), QStringLiteral("m "), false, l);
             return t.M + QLatin1Char('|') + t.N;
         },
         "M = 0,000123kNm/m|N = 2,5kN/m", "M = 0,000123kNm/m|N = 2,5kN/m"},
        {"the report page's note on compression",
         [](uint8_t l) { return CompressionNoteLines(l).join(QLatin1Char('\n')); }, "o 10% (*0,9)",
         "by 10% (*0.9)"},
    };
    for (const auto& c : cases) {
        const QString polish = c.Text(LanguagePolish), english = c.Text(LanguageEnglish);
        EXPECT_TRUE(polish.contains(QString::fromUtf8(c.Polish))) << c.What << ":\n" << polish.toStdString();
        EXPECT_FALSE(HoldsDecimalPoint(polish)) << c.What << ":\n" << polish.toStdString();
        EXPECT_TRUE(english.contains(QString::fromUtf8(c.English))) << c.What << ":\n" << english.toStdString();
    }
}
