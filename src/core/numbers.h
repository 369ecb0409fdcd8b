#pragma once
// The one place where numbers become text and text becomes numbers.
//  - Windows show and take numbers with the decimal comma ("0,001").
//  - Text files use "." and fixed widths: integers right-aligned in w
//    columns; reals right-aligned with d decimals, or with a width only in
//    scientific form (sign column, four exponent digits, max(w, 10) columns);
//    without a width integers are plain digits and reals the scientific form
//    of width 23.
//  - Computed register cells use four significant digits and the comma.

#include <QString>
#include <cstdint>
#include <optional>

namespace kelta::num {

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Not-a-number gives 0; values beyond the 64-bit range are clamped.
int64_t Round(double v);

// --- window texts (decimal comma) ---------------------------------------
// Parses a window text: decimal comma (a point is taken too), optional sign,
// optional exponent, surrounding blanks ignored. Nothing else is a number.
std::optional<double> ParseComma(const QString& text);
std::optional<int64_t> ParseInt(const QString& text);
// Fixed notation with d decimals and the comma, the value first rounded to
// `precision` significant digits (the decimals beyond them padded with zeros);
// values with more integer digits than the precision fall back to the
// exponent form.
QString FormatFixedComma(double v, int decimals, int precision = 15);
// Exponent form: precision significant digits, the comma, "E", a sign and at
// least expDigits exponent digits (0.001, 3, 2 -> "1,00E-03").
QString FormatExpComma(double v, int precision, int expDigits);
// General form: up to precision significant digits, trailing zeros and a
// trailing separator dropped; fixed when the decimal exponent e of the rounded
// value (v = m x 10^e, 1 <= m < 10) lies in minFixedExp..precision-1, else the
// exponent form with a minus sign for a negative exponent only and at least
// expDigits exponent digits ("7,158E-05", "1,235E05").
QString FormatGeneralComma(double v, int precision, int minFixedExp = -4, int expDigits = 2);
// Four significant digits, the form of computed register cells.
inline QString Format4(double v) {
    return FormatGeneralComma(v, 4);
}

// --- text files (decimal point, fixed widths) -------------------------------
QString IntW(int64_t v, int w);         // right-aligned in w columns
QString IntPlain(int64_t v);            // plain digits
QString RealWD(double v, int w, int d); // right-aligned, d decimals
// Scientific: a blank or "-", one digit, ".", max(w,10) - 9 digits, "E", the
// exponent's sign and four digits; infinities and not-a-number as "+Inf",
// "-Inf" and "Nan", right-aligned.
QString RealW(double v, int w);
QString RealPlain(double v); // scientific, 23 columns
// Parses a number of a text file: decimal point, optional exponent.
std::optional<double> ParsePoint(const QString& text);

} // namespace kelta::num
