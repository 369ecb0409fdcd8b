/*
 * Converts numbers to and from text, in forms with a decimal comma and in space-padded columns
 * with a decimal point. Parsing of reals copies the accepted characters into a plain string for
 * strtod and gives nothing unless the whole trimmed text fits. Most real formatters go through
 * ToDecimal, which leaves the rounding to snprintf, so the choice between fixed and exponent form
 * rests on the exponent of the rounded value. The comma forms are built with a point, which is
 * swapped as the last step.
 */
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kelta::num {

int64_t Round(double v) {
    if (std::isnan(v)) return 0;
    // nearbyint in the default rounding mode: to nearest, ties to even.
    const double r = std::nearbyint(v);
    // The limits are 2^63 and -2^63. Casting a double outside the int64_t range is undefined, so
    // such values are pinned to the ends first.
    if (r >= 9.2233720368547758e18) return INT64_MAX;
    if (r <= -9.2233720368547758e18) return INT64_MIN;
    return int64_t(r);
}

namespace {

QString Trimmed(const QString& t) {
    return t.trimmed();
}

// Accepts [sign] digits [sep digits] [E [sign] digits] with sep one of seps.
std::optional<double> ParseWith(const QString& text, bool allowComma) {
    const QString t = Trimmed(text);
    if (t.isEmpty()) return std::nullopt;
    std::string s;
    s.reserve(size_t(t.size()));
    int i = 0;
    const int n = int(t.size());
    // Reading past the end gives a null character, which matches nothing below, so the scan needs
    // no bounds checks of its own.
    auto at = [&](int k) { return k < n ? t[k] : QChar(); };
    if (at(i) == '+' || at(i) == '-') s += char(t[i++].unicode());
    int digits = 0;
    // isDigit also accepts digits of other scripts, which would not survive the cast to char; the
    // limit of 128 keeps ASCII only.
    while (at(i).isDigit() && at(i).unicode() < 128)
        s += char(t[i++].unicode()), ++digits;
    if (at(i) == '.' || (allowComma && at(i) == ',')) {
        s += '.';
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 128)
            s += char(t[i++].unicode()), ++digits;
    }
    // One digit on either side of the separator is enough: "5." and ".5" pass, "." does not.
    if (digits == 0) return std::nullopt;
    if (at(i) == 'e' || at(i) == 'E') {
        s += 'e';
        ++i;
        if (at(i) == '+' || at(i) == '-') s += char(t[i++].unicode());
        int ed = 0;
        while (at(i).isDigit() && at(i).unicode() < 128)
            s += char(t[i++].unicode()), ++ed;
        if (ed == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = std::strtod(s.c_str(), nullptr);
    // Well-formed text can still overflow: "1e999" becomes infinity and is refused.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

QString WithComma(QString s) {
    return s.replace('.', ',');
}

// The decimal digits of v rounded to `digits` significant digits and the
// decimal exponent of the rounded value: v ~ d.ddd x 10^exp.
struct Decimal {
    bool negative = false;
    std::string digits; // exactly `digits` characters
    int exp = 0;
};

// A carry moves into the exponent: 9.996 to 3 digits prints as 1.00e+01, giving digits "100" and
// exp 1.
Decimal ToDecimal(double v, int digits) {
    digits = std::clamp(digits, 1, 40);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    Decimal d;
    const char* p = buf;
    if (*p == '-') d.negative = true, ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exp = *p ? std::atoi(p + 1) : 0;
    return d;
}

std::string ExpDigits(int exp, int minDigits) {
    std::string ex = std::to_string(std::abs(exp));
    while (int(ex.size()) < minDigits)
        ex.insert(ex.begin(), '0');
    return ex;
}

// Exponent form with `precision` significant digits, an exponent sign always
// and at least expDigits exponent digits: 1.00E-03.
QString ExpForm(double v, int precision, int expDigits) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    const Decimal d = ToDecimal(v, precision);
    std::string out = d.negative ? "-" : "";
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1);
    out += std::string("E") + (d.exp < 0 ? "-" : "+") + ExpDigits(d.exp, expDigits);
    return QString::fromStdString(out);
}

// Text without a point is returned as it is, and the loop stops at the point, so the zeros of
// "100." survive.
std::string DropTrailingZeros(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

std::optional<double> ParseComma(const QString& text) {
    return ParseWith(text, true);
}
std::optional<double> ParsePoint(const QString& text) {
    return ParseWith(text, false);
}

// Fails on trailing characters and on values beyond 64 bits.
std::optional<int64_t> ParseInt(const QString& text) {
    bool ok = false;
    const qlonglong v = Trimmed(text).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return int64_t(v);
}

QString FormatFixedComma(double v, int decimals, int precision) {
    decimals = std::clamp(decimals, 0, 18);
    precision = std::clamp(precision, 1, 18);
    if (!std::isfinite(v)) return ExpForm(v, precision, 2);
    if (v == 0) v = 0; // no "-0"
    const Decimal d = ToDecimal(v, precision);
    // There are too few significant digits to fill the integer part: 123456 with precision 5 gives
    // "1,2346E+05".
    if (d.exp >= precision) return WithComma(ExpForm(v, precision, 2));
    // Round once, at whichever comes first: the last significant digit or the
    // last decimal. Rounded to its significant digits the value prints exactly.
    const int keep = std::min(precision, d.exp + 1 + decimals);
    // 1234.567 with 2 decimals and precision 5 has keep = min(5, 6) = 5, so r is 1234.6 and the
    // text "1234,60". When keep is below 1 no significant digit can be kept, and the final print
    // rounds v itself.
    double r = v;
    if (keep >= 1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", keep - 1, v);
        r = std::strtod(buf, nullptr);
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s(buf);
    // A small negative value may have rounded to "-0.00"; its sign is dropped.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return WithComma(QString::fromStdString(s));
}

QString FormatExpComma(double v, int precision, int expDigits) {
    // Negative zero compares equal to 0 and is replaced by positive zero, so no sign is printed.
    if (v == 0) v = 0;
    return WithComma(ExpForm(v, precision, expDigits));
}

QString FormatGeneralComma(double v, int precision, int minFixedExp, int expDigits) {
    precision = std::clamp(precision, 1, 18);
    if (v == 0) return "0";
    if (!std::isfinite(v)) return ExpForm(v, precision, expDigits);
    const Decimal d = ToDecimal(v, precision);
    std::string out = d.negative ? "-" : "";
    // With precision 3 and two exponent digits, 1234567 gives "1,23E06": a positive exponent
    // carries no sign here, unlike in ExpForm.
    if (d.exp < minFixedExp || d.exp >= precision) {
        std::string mant = d.digits.substr(0, 1);
        if (d.digits.size() > 1) mant.append(1, '.').append(d.digits, 1);
        out += DropTrailingZeros(mant) + "E" + (d.exp < 0 ? "-" : "") + ExpDigits(d.exp, expDigits);
    } else if (d.exp < 0) {
        // 0.00012345 with precision 3 has exp -4, so three zeros go before "123": "0,000123".
        std::string fixed("0.");
        fixed.append(size_t(-d.exp - 1), '0').append(d.digits);
        out += DropTrailingZeros(fixed);
    } else {
        std::string digits = d.digits;
        // Here exp is below precision, so digits holds at least exp + 1 characters and both cuts
        // stay in range.
        out +=
            DropTrailingZeros(digits.substr(0, size_t(d.exp) + 1) + "." + digits.substr(size_t(d.exp) + 1));
    }
    return WithComma(QString::fromStdString(out));
}

QString IntW(int64_t v, int w) {
    return QString::number(v).rightJustified(w, ' ');
}
QString IntPlain(int64_t v) {
    return QString::number(v);
}

QString RealWD(double v, int w, int d) {
    if (d < 0) return RealW(v, w);
    d = std::min(d, 30);
    // Room for every digit of the largest double: never truncated.
    std::vector<char> buf(size_t(std::max(w, 0)) + 360);
    // The width is a minimum: a longer number pushes past its column instead of losing digits.
    std::snprintf(buf.data(), buf.size(), "%*.*f", std::max(w, 0), d, v);
    return QString::fromLatin1(buf.data());
}

QString RealW(double v, int w) {
    const int width = std::max(w, 10);
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? "Nan" : (v > 0 ? "+Inf" : "-Inf");
        return QString::fromLatin1(t).rightJustified(width, ' ');
    }
    // Sign column, one digit, the point, width - 9 decimals, "E", the
    // exponent's sign and four digits. Beyond 18 significant digits the
    // extra columns are blanks on the left.
    const int decimals = std::min(width - 9, 17);
    // The magnitude alone is converted, as the sign has its own column. Width 10 leaves one
    // decimal: 1.5 gives " 1.5E+0000", exactly ten characters.
    const Decimal d = ToDecimal(std::fabs(v), decimals + 1);
    std::string out = (v < 0) ? "-" : " ";
    out += d.digits.substr(0, 1) + "." + d.digits.substr(1);
    out += std::string("E") + (d.exp < 0 ? "-" : "+") + ExpDigits(d.exp, 4);
    return QString::fromStdString(out).rightJustified(width, ' ');
}

QString RealPlain(double v) {
    return RealW(v, 23);
}

} // namespace kelta::num
