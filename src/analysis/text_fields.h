#pragma once
// Fixed-width fields of the solver input, appended to a byte buffer. They
// give the same text as the number module's IntW, RealWD and RealW (a test
// holds them to it) without a string per field, since a large mesh writes
// tens of millions of them.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace kelta::fields {

// An integer right-aligned in w columns.
inline void Int(std::string& out, int64_t v, int w) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    const int n = int(r.ptr - buf);
    if (n < w) out.append(size_t(w - n), ' ');
    out.append(buf, size_t(n));
}

// A real right-aligned in w columns with d decimals.
inline void Fixed(std::string& out, double v, int w, int d) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    const int n = r.ec == std::errc() ? int(r.ptr - buf) : 0;
    if (n < w) out.append(size_t(w - n), ' ');
    out.append(buf, size_t(n));
}

// Scientific form in max(w, 10) columns: a blank or "-", one digit, ".",
// w - 9 digits, "E", the exponent's sign and four digits.
inline void Sci(std::string& out, double v, int w) {
    const int width = std::max(w, 10);
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? "Nan" : (v > 0 ? "+Inf" : "-Inf");
        const int n = int(std::strlen(t));
        out.append(size_t(width - n), ' ');
        out.append(t);
        return;
    }
    const int decimals = std::min(width - 9, 17);
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, decimals);
    // buf holds d.ddddde+XX (two or three exponent digits).
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', size_t(r.ptr - buf)));
    const int mantissa = int(e - buf);
    const char sign = e[1];
    const char* digits = e + 2;
    const int expDigits = int(r.ptr - digits);
    const int len = 1 + mantissa + 2 + std::max(4, expDigits);
    if (len < width) out.append(size_t(width - len), ' ');
    out.push_back(v < 0 ? '-' : ' ');
    out.append(buf, size_t(mantissa));
    out.push_back('E');
    out.push_back(sign);
    if (expDigits < 4) out.append(size_t(4 - expDigits), '0');
    out.append(digits, size_t(expDigits));
}

// True when the field appended to out from `from` on reads back as v to
// the precision of Held (float: single precision).
template <class Held> bool ReadsBack(const std::string& out, size_t from, double v) {
    const char* b = out.data() + from;
    const char* e = out.data() + out.size();
    while (b < e && *b == ' ')
        ++b;
    double back = 0;
    const auto r = std::from_chars(b, e, back);
    if (r.ec != std::errc() || r.ptr != e) return false;
    // Beyond the range of Held both sides would round to infinity.
    return std::isfinite(Held(v)) ? Held(back) == Held(v) : back == v;
}

// F(w,d) when that text fits in w columns and reads back as v to the
// precision of Held; otherwise nothing is appended and the answer is false.
template <class Held> bool FixedIfExact(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v)) return false;
    const size_t from = out.size();
    Fixed(out, v, w, d);
    if (out.size() - from == size_t(w) && ReadsBack<Held>(out, from, v)) return true;
    out.resize(from);
    return false;
}

// A real the computation module must read back as the value held, to the
// precision of Held at least: E(w) when that does, else with nine
// significant digits (which give back any float), else with seventeen (any
// double). A small load in GN or a coordinate of many digits would lose its
// digits in a short form; the module reads every width.
template <class Held = float> void ExactSci(std::string& out, double v, int w = 14) {
    for (int width : {w, 17, 26}) {
        if (width < w) continue;
        const size_t from = out.size();
        Sci(out, v, width);
        if (width == 26 || !std::isfinite(v) || ReadsBack<Held>(out, from, v)) return;
        out.resize(from);
    }
}

// A real in exactly w columns of a card whose fields are fixed: the card's
// own form (F(w,d), or E(w) when d < 0) when it fits and reads back as v to
// the precision of Held, otherwise the exponent form with the fewest digits
// that does ("7.85E-09", then "7.85E-9" when only that fits), right-aligned;
// a card reader takes an exponent in any real field. False, with nothing
// appended, when no form of v fits w columns with all its digits.
template <class Held = float> bool InColumns(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v)) return false;
    const size_t from = out.size();
    if (d >= 0)
        Fixed(out, v, w, d);
    else
        Sci(out, v, w);
    if (out.size() - from == size_t(w) && ReadsBack<Held>(out, from, v)) return true;
    out.resize(from);
    constexpr int mostDigits = sizeof(Held) <= 4 ? 9 : 17;
    for (int digits = 1; digits <= mostDigits; ++digits) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
        std::string text(buf, r.ptr);
        const size_t e = text.find('e');
        text[e] = 'E';
        // The exponent without its "+" and leading zeros, when the full one
        // does not fit.
        std::string shortExp = text.substr(0, e + 1);
        size_t k = e + 1;
        if (text[k] == '-') shortExp += text[k];
        if (text[k] == '-' || text[k] == '+') ++k;
        while (k + 1 < text.size() && text[k] == '0')
            ++k;
        shortExp += text.substr(k);
        for (const std::string* t : {&text, &shortExp}) {
            if (int(t->size()) > w) continue;
            out.append(size_t(w) - t->size(), ' ');
            out += *t;
            if (ReadsBack<Held>(out, from, v)) return true;
            out.resize(from);
        }
    }
    return false;
}

// F(w,d) when it reads back as the value held, otherwise ExactSci.
template <class Held = float> void ExactFixed(std::string& out, double v, int w, int d) {
    if (!FixedIfExact<Held>(out, v, w, d)) ExactSci<Held>(out, v);
}

} // namespace kelta::fields
