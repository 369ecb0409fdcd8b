#include "base/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace modul {

namespace {

// Writes the sign column, the mantissa digits, "E", the exponent sign and
// four exponent digits at p; returns the end.
char* WriteScientific(char* p, bool negative, uint64_t digits, int count, int exp) {
    *p++ = negative ? '-' : ' ';
    char d[24];
    for (int k = count - 1; k >= 0; --k) {
        d[k] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    *p++ = d[0];
    *p++ = '.';
    for (int k = 1; k < count; ++k)
        *p++ = d[k];
    *p++ = 'E';
    *p++ = exp < 0 ? '-' : '+';
    const int a = exp < 0 ? -exp : exp;
    *p++ = static_cast<char>('0' + a / 1000 % 10);
    *p++ = static_cast<char>('0' + a / 100 % 10);
    *p++ = static_cast<char>('0' + a / 10 % 10);
    *p++ = static_cast<char>('0' + a % 10);
    return p;
}

// The digits of |v| rounded to `count` (at most 9) significant digits.
// |v| times a power of ten up to 10^22 is rounded once, to half a unit in
// the last place of a number below 10^9 (less than 6e-8), so the digits are
// the exact ones unless the value lies within 1e-6 of a rounding tie: false
// then (and for powers beyond 10^22), and the caller takes the exact
// conversion.
bool FastDigits(double v, int count, uint64_t& digits, int& exp) {
    static const double Pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double a = std::fabs(v);
    int b = 0;
    std::frexp(a, &b);                                                   // 2^(b-1) <= a < 2^b
    int e = static_cast<int>(std::floor((b - 1) * 0.30102999566398120)); // about log10(a)
    auto scaled = [&](int e10, double& m) {
        const int k = count - 1 - e10; // a * 10^k has `count` digits before the point
        if (k > 22 || k < -22) return false;
        m = k >= 0 ? a * Pow10[k] : a / Pow10[-k];
        return true;
    };
    const double low = Pow10[count - 1], high = Pow10[count];
    double m;
    if (!scaled(e, m)) return false;
    for (int step = 0; step < 2 && (m < low || m >= high); ++step) {
        e += m < low ? -1 : 1;
        if (!scaled(e, m)) return false;
    }
    if (m < low || m >= high) return false;
    const double whole = std::floor(m);
    const double frac = m - whole;
    if (std::fabs(frac - 0.5) < 1e-6) return false;
    digits = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
    if (static_cast<double>(digits) >= high) {
        digits /= 10;
        ++e;
    }
    exp = e;
    return true;
}

} // namespace

char* WriteE(char* out, double v, int w) {
    if (w < 10) w = 10;
    if (w > 26) w = 26;
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? "Nan" : (v > 0 ? "+Inf" : "-Inf");
        const size_t n = std::strlen(t);
        std::memset(out, ' ', static_cast<size_t>(w) - n);
        std::memcpy(out + (static_cast<size_t>(w) - n), t, n);
        return out + w;
    }
    const int decimals = w - 9;
    if (v == 0) return WriteScientific(out, false, 0, decimals + 1, 0);
    uint64_t digits;
    int exp;
    if (decimals <= 8 && FastDigits(v, decimals + 1, digits, exp))
        return WriteScientific(out, v < 0, digits, decimals + 1, exp);
    char buf[64];
    // to_chars gives the correctly rounded digits of the requested
    // precision, e.g. "1.2345e+03"; the exponent is rewritten in four digits.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, decimals);
    char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<size_t>(res.ptr - buf)));
    const size_t mant = static_cast<size_t>(e - buf);
    int ex = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, ex);
    char* p = out;
    *p++ = v < 0 ? '-' : ' ';
    std::memcpy(p, buf, mant);
    p += mant;
    *p++ = 'E';
    *p++ = ex < 0 ? '-' : '+';
    const int a = ex < 0 ? -ex : ex;
    *p++ = static_cast<char>('0' + a / 1000 % 10);
    *p++ = static_cast<char>('0' + a / 100 % 10);
    *p++ = static_cast<char>('0' + a / 10 % 10);
    *p++ = static_cast<char>('0' + a % 10);
    return p;
}

char* WriteI(char* out, long long v, int w) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    const int n = static_cast<int>(res.ptr - buf);
    if (n < w) {
        std::memset(out, ' ', static_cast<size_t>(w - n));
        out += w - n;
    }
    std::memcpy(out, buf, static_cast<size_t>(n));
    return out + n;
}

void AppendE(std::string& out, double v, int w) {
    char buf[WriteEMax];
    out.append(buf, static_cast<size_t>(WriteE(buf, v, w) - buf));
}

void AppendI(std::string& out, long long v, int w) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    const int n = static_cast<int>(res.ptr - buf);
    if (n < w) out.append(static_cast<size_t>(w - n), ' ');
    out.append(buf, static_cast<size_t>(n));
}

void AppendF(std::string& out, double v, int w, int d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    int n = static_cast<int>(res.ptr - buf);
    if (n < w) out.append(static_cast<size_t>(w - n), ' ');
    out.append(buf, static_cast<size_t>(n));
}

void TextBuffer::Grow(size_t need) {
    const size_t capacity = std::max(need, capacity_ + capacity_ / 2 + 4096);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
}

void TextBuffer::DropFront(size_t n) {
    n = std::min(n, size_);
    if (n > 0 && size_ > n) std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
}

void TextBuffer::Append(std::string_view s) {
    char* p = Room(s.size());
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    Commit(p + s.size());
}

void PadTo(std::string& out, size_t n) {
    if (out.size() < n) out.append(n - out.size(), ' ');
}

std::string FormatE(double v, int w) {
    std::string s;
    AppendE(s, v, w);
    return s;
}

std::string Number(double v, const char* form) {
    char b[64];
    std::snprintf(b, sizeof b, form, v);
    return b;
}

std::string DecimalComma(std::string number) {
    // A printf number holds at most one point, before its decimals.
    std::replace(number.begin(), number.end(), '.', ',');
    return number;
}

std::string CommaE(double v, int w) {
    return DecimalComma(FormatE(v, w));
}

std::string CommaNumber(double v, const char* form) {
    return DecimalComma(Number(v, form));
}

std::string Fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

std::string CommaFixed(double v, int decimals) {
    return DecimalComma(Fixed(v, decimals));
}

void CommaSizes(double a, double b, std::string& aText, std::string& bText, int leastUnit) {
    FormatSizes(a, b, aText, bText, leastUnit);
    aText = DecimalComma(aText);
    bText = DecimalComma(bText);
}

void FormatSizes(double a, double b, std::string& aText, std::string& bText, int leastUnit) {
    static const char* units[] = {"B", "kB", "MB", "GB"};
    const double smaller = std::max(0.0, std::min(a, b));
    int u = 0;
    double scale = 1;
    while (u < 3 && (smaller >= 1024 * scale || u < leastUnit)) {
        scale *= 1024;
        ++u;
    }
    const auto text = [&](double v, int decimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f %s", decimals, v / scale, units[u]);
        return std::string(buf);
    };
    // Two decimals at most in a unit; sizes that still read alike are
    // shown in the next smaller one.
    for (;;) {
        for (int decimals = 0; decimals <= (u > 0 ? 2 : 0); ++decimals) {
            aText = text(a, decimals);
            bText = text(b, decimals);
            if (a == b || aText != bText) return;
        }
        if (u == 0) return;
        --u;
        scale /= 1024;
    }
}

std::string SetValueText(double v, double spacing, int minDecimals, char point) {
    int most = minDecimals;
    if (std::isfinite(spacing) && spacing > 0)
        most = std::max(most, static_cast<int>(std::floor(-std::log10(spacing))) + 2);
    // A value off the decimal grid keeps twelve significant digits: a set's
    // name is read back for its time (the time axis of a chart over the
    // sets), and single precision needs nine.
    if (std::isfinite(v) && v != 0)
        most = std::max(most, SetValueDigits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    most = std::min(most, 24);
    int d = minDecimals;
    // A value on the decimal grid of d places within round-off is shown
    // exactly there; 0.1 * 3 is 0.3, not 0.30000000000000004.
    while (d < most && std::isfinite(v)) {
        const double scaled = v * std::pow(10.0, d);
        if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-6) break;
        ++d;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s(buf);
    if (point == ',') return DecimalComma(s);
    if (point != '.') std::replace(s.begin(), s.end(), '.', point);
    return s;
}

bool ParseInt(std::string_view t, long long& v) {
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    auto res = std::from_chars(b, e, v);
    return res.ec == std::errc() && res.ptr == e;
}

bool ParseReal(std::string_view t, double& v) {
    if (t.empty()) return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+') ++b;
    auto res = std::from_chars(b, e, v);
    return res.ec == std::errc() && res.ptr == e;
}

namespace {
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::string_view Tokens::Next() {
    while (pos_ < line_.size() && IsBlank(line_[pos_]))
        ++pos_;
    const size_t start = pos_;
    while (pos_ < line_.size() && !IsBlank(line_[pos_]))
        ++pos_;
    return line_.substr(start, pos_ - start);
}

std::string_view Tokens::Rest() const {
    size_t p = pos_;
    if (p < line_.size() && IsBlank(line_[p])) ++p;
    return line_.substr(p < line_.size() ? p : line_.size());
}

bool Tokens::AtEnd() {
    while (pos_ < line_.size() && IsBlank(line_[pos_]))
        ++pos_;
    return pos_ >= line_.size();
}

std::string PolishCount(long long n, const char* one, const char* few, const char* many) {
    const unsigned long long m =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const unsigned long long units = m % 10, tens = m % 100;
    const char* form = m == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return std::to_string(n) + " " + form;
}

} // namespace modul
