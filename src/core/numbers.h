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
int64_t Round(double v);

// --- window texts (decimal comma) ---------------------------------------
// Parses a window text: decimal comma (a point is taken too), optional sign,
// optional exponent, surrounding blanks ignored. Nothing else is a number.
std::optional<double> ParseComma(const QString& text);
std::optional<int64_t> ParseInt(const QString& text);
// Fixed notation with d decimals and the comma; like the platform's fixed
// format with the given precision: values with more integer digits than the
// precision fall back to the exponent form.
QString FormatFixedComma(double v, int decimals, int precision = 15);
// Exponent form: precision significant digits, the comma, "E", a sign and at
// least expDigits exponent digits (0.001, 3, 2 -> "1,00E-03").
QString FormatExpComma(double v, int precision, int expDigits);
// General form: up to precision significant digits, no trailing zeros; the
// exponent form for very large or very small values.
QString FormatGeneralComma(double v, int precision);
// Four significant digits, the form of computed register cells.
inline QString Format4(double v) { return FormatGeneralComma(v, 4); }

// --- text files (decimal point, fixed widths) -------------------------------
QString IntW(int64_t v, int w);                 // right-aligned in w columns
QString IntPlain(int64_t v);                    // plain digits
QString RealWD(double v, int w, int d);         // right-aligned, d decimals
QString RealW(double v, int w);                 // scientific, max(w, 10) columns
QString RealPlain(double v);                    // scientific, 23 columns
// Parses a number of a text file: decimal point, optional exponent.
std::optional<double> ParsePoint(const QString& text);

} // namespace kelta::num
