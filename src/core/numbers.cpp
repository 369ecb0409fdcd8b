#include "core/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace kelta::num {

int64_t Round(double v) { return int64_t(std::nearbyint(v)); } // default mode: to nearest, ties to even

namespace {

QString Trimmed(const QString& t) { return t.trimmed(); }

// Accepts [sign] digits [sep digits] [E [sign] digits] with sep one of seps.
std::optional<double> ParseWith(const QString& text, bool allowComma) {
    const QString t = Trimmed(text);
    if (t.isEmpty()) return std::nullopt;
    std::string s;
    s.reserve(size_t(t.size()));
    int i = 0;
    const int n = int(t.size());
    auto at = [&](int k) { return k < n ? t[k] : QChar(); };
    if (at(i) == '+' || at(i) == '-') s += char(t[i++].unicode());
    int digits = 0;
    while (at(i).isDigit() && at(i).unicode() < 128) s += char(t[i++].unicode()), ++digits;
    if (at(i) == '.' || (allowComma && at(i) == ',')) {
        s += '.';
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 128) s += char(t[i++].unicode()), ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (at(i) == 'e' || at(i) == 'E') {
        s += 'e';
        ++i;
        if (at(i) == '+' || at(i) == '-') s += char(t[i++].unicode());
        int ed = 0;
        while (at(i).isDigit() && at(i).unicode() < 128) s += char(t[i++].unicode()), ++ed;
        if (ed == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    const double v = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

QString WithComma(QString s) { return s.replace('.', ','); }

// Mantissa digits and decimal exponent of v with the given significant digits.
QString ExpForm(double v, int precision, int expDigits, bool forceSign) {
    if (precision < 1) precision = 1;
    if (!std::isfinite(v)) return v > 0 ? "INF" : (v < 0 ? "-INF" : "NAN");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    std::string s(buf);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    int exp = std::atoi(s.c_str() + e + 1);
    std::string ex = std::to_string(std::abs(exp));
    while (int(ex.size()) < expDigits) ex.insert(ex.begin(), '0');
    std::string out = mant + "E" + (exp < 0 ? "-" : (forceSign ? "+" : "")) + ex;
    return QString::fromStdString(out);
}

} // namespace

std::optional<double> ParseComma(const QString& text) { return ParseWith(text, true); }
std::optional<double> ParsePoint(const QString& text) { return ParseWith(text, false); }

std::optional<int64_t> ParseInt(const QString& text) {
    bool ok = false;
    const qlonglong v = Trimmed(text).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return int64_t(v);
}

QString FormatFixedComma(double v, int decimals, int precision) {
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    if (std::isfinite(v) && v != 0 && std::fabs(v) >= std::pow(10.0, precision))
        return WithComma(ExpForm(v, precision, 2, true));
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return WithComma(QString::fromLatin1(buf));
}

QString FormatExpComma(double v, int precision, int expDigits) {
    return WithComma(ExpForm(v, precision, expDigits, true));
}

QString FormatGeneralComma(double v, int precision) {
    if (precision < 1) precision = 1;
    if (v == 0) return "0";
    if (!std::isfinite(v)) return ExpForm(v, precision, 2, true);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    const int exp = std::atoi(std::strchr(buf, 'e') + 1);
    if (exp < -5 || exp >= precision) {
        // Exponent form without trailing zeros in the mantissa.
        std::string s(buf);
        const auto e = s.find('e');
        std::string mant = s.substr(0, e);
        if (mant.find('.') != std::string::npos) {
            while (mant.back() == '0') mant.pop_back();
            if (mant.back() == '.') mant.pop_back();
        }
        std::string ex = std::to_string(std::abs(exp));
        while (ex.size() < 2) ex.insert(ex.begin(), '0');
        return WithComma(QString::fromStdString(mant + "E" + (exp < 0 ? "-" : "+") + ex));
    }
    const int decimals = std::max(0, precision - 1 - exp);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return WithComma(QString::fromStdString(s));
}

QString IntW(int64_t v, int w) { return QString::number(v).rightJustified(w, ' '); }
QString IntPlain(int64_t v) { return QString::number(v); }

QString RealWD(double v, int w, int d) {
    if (d < 0) return RealW(v, w);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", w, std::min(d, 30), v);
    return QString::fromLatin1(buf);
}

QString RealW(double v, int w) {
    // Sign column, one digit, the point, the decimals, "E", the exponent's
    // sign and four digits: 9 characters plus the decimals.
    const int width = std::max(w, 10);
    const int decimals = width - 9;
    QString body = ExpForm(std::fabs(v), decimals + 1, 4, true);
    if (v == 0 && std::signbit(v)) body = ExpForm(0.0, decimals + 1, 4, true);
    return (std::signbit(v) && v != 0 ? QString("-") : QString(" ")) + body;
}

QString RealPlain(double v) { return RealW(v, 23); }

} // namespace kelta::num
