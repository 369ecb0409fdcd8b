/*
 * Parses the text results of a finite element run held in memory, checking them strictly and
 * refusing bad input by throwing TextResultsError with a line number and Polish and English texts.
 * ReadHead comes first: it reads the fixed header lines, scans the rest once to note where each
 * known marker line starts and where its block ends, then parses the head sections into head_.
 * ReadNodeSet, ReadLoadSet and ReadElementSet later use head_ and markers_ to jump straight to set
 * k without another scan. Blocks are read through a Cursor bounded by the next marker, so a short
 * block cannot run into its neighbour. Values go to the caller's buffer or callbacks, and a paging
 * window keeps the touched part of the text small.
 */
#include "analysis/text_results.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/codepage.h"
#include "core/element_types.h"
#include "core/language.h"

namespace kelta {

namespace {

using Sv = std::string_view;

[[noreturn]] void Fail(long long line, const QString& pl, const QString& en) {
    throw TextResultsError(line, pl, en);
}

// Blanks of the text: space, tab, carriage return, form feed, vertical tab.
constexpr auto BlankTable = [] {
    // The line feed is left out on purpose: Token and ExpectBlankRest meet it separately so that
    // they can count lines.
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\t', '\r', '\f', '\v'}) t[c] = true;
    return t;
}();

// The cast keeps the index in 0..255, since Windows-1250 letters are negative where char is
// signed.
inline bool IsBlank(char c) {
    return BlankTable[static_cast<unsigned char>(c)];
}

// Returns a view into the same bytes, so the result lives as long as the text does. A string of
// blanks gives an empty view, which the number parsers refuse.
Sv Trim(Sv s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts a token only when it is a number to its last character, so "12a" fails. The leading "+"
// is dropped here because std::from_chars does not take one.
bool ToInt(Sv t, long long& v) {
    if (t.empty()) return false;
    if (t.front() == '+') t.remove_prefix(1);
    // Up to 18 digits cannot overflow: taken digit by digit.
    const char* p = t.data();
    const char* end = p + t.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // A lone "-" leaves no digits and falls through to from_chars, which refuses it.
    if (p < end && end - p <= 18) {
        long long x = 0;
        for (; p < end; ++p) {
            // Characters below '0' wrap round to large unsigned values, so one comparison refuses
            // both sides of the digit range.
            const unsigned d = unsigned(*p - '0');
            if (d > 9) return false;
            x = x * 10 + d;
        }
        v = negative ? -x : x;
        return true;
    }
    // Longer digit strings come here. from_chars reports a value beyond the range of long long,
    // and the pointer test refuses trailing characters.
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common forms of the module's reals ("-1.2345678E+0003", "0.5", "3")
// without the general conversion: when the digits fit in 53 bits and the
// power of ten is exact, one multiplication or division gives the correctly
// rounded double, the same value the general conversion gives. Anything else
// (more digits, far exponents, other forms) returns false and is left to it.
bool FastDecimal(Sv t, double& out) {
    const char* p = t.data();
    const char* end = p + t.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // The number is gathered as an integer m times a power of ten. "-1.2345678E+0003" gives m =
    // 12345678 and exponent -7 + 3 = -4, so the result is -(12345678 / 1e4) = -1234.5678.
    uint64_t m = 0;
    int digits = 0, exponent = 0;
    const char* intStart = p;
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++digits) m = m * 10 + unsigned(*p - '0');
    // Nineteen digits still fit in 64 bits. A longer integer part wraps m, but that is harmless
    // because the digit count sends the token to the general conversion before m is used.
    if (p == intStart || digits > 19) return false;
    if (p < end && *p == '.') {
        ++p;
        const char* fracStart = p;
        for (; p < end && unsigned(*p - '0') < 10 && digits < 19; ++p, ++digits, --exponent)
            m = m * 10 + unsigned(*p - '0');
        // Refuses a point without digits after it, such as "3.", and a fraction cut off at the
        // nineteenth digit; the general conversion decides about both.
        if (p == fracStart || (p < end && unsigned(*p - '0') < 10)) return false;
    }
    if (p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        const bool minus = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        const char* expStart = p;
        int e = 0;
        // The cap keeps e below 1000000, so a long run of exponent digits cannot overflow the int;
        // the digits past it are still consumed.
        for (; p < end && unsigned(*p - '0') < 10; ++p)
            if (e < 100000) e = e * 10 + int(*p - '0');
        if (p == expStart) return false;
        exponent += minus ? -e : e;
    }
    // An integer up to 2^53 converts to double without rounding, which leaves a single rounding in
    // the step below.
    if (p != end || m > (uint64_t(1) << 53)) return false;
    double v = double(m);
    // A zero skips the exponent test, so "0.0E+0400" is accepted as 0 here.
    if (m != 0) {
        if (exponent < -22 || exponent > 22) return false;
        // A negative exponent divides by the exact power instead of multiplying by its inverse:
        // 1e-4 has no exact double, and using it would round twice.
        v = exponent < 0 ? v / ExactPowersOfTen[-exponent] : v * ExactPowersOfTen[exponent];
    }
    out = negative ? -v : v;
    return true;
}

// A real as the module prints it ("1.2345E+0003", "-0.5", "3"); false for
// anything else, infinities and not-a-number included, and for values a
// single-precision field cannot hold.
bool ToReal(Sv t, float& out) {
    if (t.empty()) return false;
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    if (!FastDecimal(t, v)) {
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    }
    // The range is tested on the double, before narrowing, because converting a value outside
    // float's range is undefined. Small values pass and lose digits or become 0, as 1E-60 does.
    // The finite test also catches "inf" and "nan", which from_chars accepts.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) return false;
    out = float(v);
    return true;
}

// Folds ASCII letters by hand, so the result does not depend on the locale and bytes above 127 are
// compared unchanged.
bool StartsWithNoCase(Sv line, Sv marker) {
    if (line.size() < marker.size()) return false;
    for (size_t i = 0; i < marker.size(); ++i) {
        char a = line[i], b = marker[i];
        if (a >= 'a' && a <= 'z') a = char(a - 32);
        if (b >= 'a' && b <= 'z') b = char(b - 32);
        if (a != b) return false;
    }
    return true;
}

// Characters first..last (1-based, both included) of a line, or fewer when the
// line is shorter.
Sv Columns(Sv line, size_t first, size_t last) {
    // A line that ends before the first column gives an empty view, and the number parsers then
    // fail. For columns 12 to 21 of a 15-character line the result is characters 12 to 15.
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(line.size(), last) - (first - 1));
}

[[noreturn]] void LineTooLong(long long line) {
    Fail(line, QStringLiteral("wiersz jest dłuższy niż %1 znaków").arg(qulonglong(MaxResultsLineLength)),
         QStringLiteral("the line is longer than %1 characters").arg(qulonglong(MaxResultsLineLength)));
}

// The length of the line starting at b (at most rest bytes away from the
// text's end) and whether a line end follows it; a line longer than the
// bound is refused without looking further.
size_t LineLength(const char* b, size_t rest, long long line, bool& ended) {
    // Looks one byte past the bound so that the line end after a line of exactly the greatest
    // length is still found.
    const void* nl = std::memchr(b, '\n', std::min(rest, MaxResultsLineLength + 1));
    ended = nl != nullptr;
    // Without a line end but with no more than the bound left, this is the last line of the text
    // and its length is all that remains.
    if (!nl && rest > MaxResultsLineLength) LineTooLong(line);
    return nl ? size_t(static_cast<const char*>(nl) - b) : rest;
}

// The paging of one pass through [from, limit): the window ahead of the
// pass is read ahead, the windows behind it let go, so the memory holding
// the text stays bounded whatever the size of the text.
class Window {
  public:
    // 32 MiB. Window starts are multiples of this size, whatever position the pass begins at.
    static constexpr size_t Size = size_t(32) << 20;
    Window(const TextPaging* paging, size_t from, size_t limit) : p_(paging), limit_(limit) {
        // Without paging next_ stays at SIZE_MAX, so At never moves and costs one comparison in
        // practice.
        if (!p_) return;
        // Rounds down to a window start: a pass beginning at 40 MiB gets the window from 32 to 64
        // MiB, cut at limit_.
        from_ = from / Size * Size;
        next_ = from_ + Size;
        if (p_->Ahead) p_->Ahead(from_, std::min(next_, limit_) - from_);
    }
    ~Window() {
        // Lets the last window go, also when a parse error unwinds the pass. The limit test leaves
        // out an empty window, which arises when the pass ended exactly on a window boundary.
        if (p_ && p_->Behind && limit_ > from_) p_->Behind(from_, std::min(next_, limit_) - from_);
    }
    // A copy would let the same window go a second time on destruction. This makes Cursor
    // non-copyable too, so helpers take it by reference.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Called for each step of a pass, so the common case stays a comparison and the work is in
    // Move. Positions are expected to grow.
    void At(size_t pos) {
        if (pos >= next_ && p_) Move(pos);
    }

  private:
    void Move(size_t pos) {
        const size_t from = pos / Size * Size;
        // Releases everything from the old window's start to the new one's, so a jump across
        // several windows leaves none behind.
        if (p_->Behind) p_->Behind(from_, from - from_);
        from_ = from;
        next_ = from + Size;
        if (p_->Ahead && from < limit_) p_->Ahead(from, std::min(next_, limit_) - from);
    }
    const TextPaging* p_;
    // limit_ bounds the read-ahead, from_ and next_ are the start and end of the current window.
    // The paging object behind p_ is borrowed and must outlive the pass.
    size_t limit_, from_ = 0, next_ = SIZE_MAX;
};

// A window of the text [pos, limit) read line by line and token by token,
// counting lines for the messages.
class Cursor {
  public:
    // line is the number of the line before pos, because TakeLine adds one as it takes a line.
    // Callers that start at a marker therefore pass at.Line - 1. The bytes are not copied, so
    // tokens and lines are views into the text.
    Cursor(const char* data, size_t pos, size_t limit, long long line, const TextPaging* paging = nullptr)
        : d_(data), pos_(pos), limit_(limit), line_(line), window_(paging, pos, limit) {}

    long long Line() const { return line_; }
    size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= limit_; }

    // The current line without its end, and the cursor moved to the next line.
    Sv TakeLine(const char* pl, const char* en) {
        // An empty line is a valid result; just the end of the window is an error. The two
        // descriptions are UTF-8 and name what was being read.
        if (AtEnd()) Fail(line_, QStringLiteral("sekcja kończy się przedwcześnie (%1)").arg(QString::fromUtf8(pl)),
                          QStringLiteral("the section ends early (%1)").arg(QString::fromUtf8(en)));
        const char* b = d_ + pos_;
        bool ended = false;
        // The counter still stands on the previous line, so a line that is too long is reported
        // with line_ + 1.
        const size_t len = LineLength(b, limit_ - pos_, line_ + 1, ended);
        pos_ += len + (ended ? 1 : 0);
        window_.At(pos_);
        ++line_;
        Sv s(b, len);
        // Takes off the carriage return of a CR LF line end, so column checks and names do not see
        // it.
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        return s;
    }
    void SkipLines(int n, const char* pl, const char* en) {
        for (int i = 0; i < n; ++i) TakeLine(pl, en);
    }
    // The next blank-separated token, across line ends.
    Sv Token(const char* pl, const char* en) {
        // Blanks and line ends are skipped in turn until a token starts or the window ends, so
        // blank lines and wrapped records are accepted between tokens.
        for (;;) {
            while (pos_ < limit_ && IsBlank(d_[pos_]))
                window_.At(++pos_);
            if (pos_ >= limit_) Fail(line_, QStringLiteral("brak liczby: %1").arg(QString::fromUtf8(pl)),
                                     QStringLiteral("a number is missing: %1").arg(QString::fromUtf8(en)));
            if (d_[pos_] == '\n') {
                ++pos_;
                ++line_;
                continue;
            }
            break;
        }
        const size_t b = pos_;
        // The scan stops one character past the token bound: enough to prove the token too long
        // without running through a huge unbroken run.
        const size_t end = limit_ - b > MaxResultsTokenLength ? b + MaxResultsTokenLength + 1 : limit_;
        // The character that ends the token is left in place, so a line end is counted by the next
        // call and Pos() points right after the token, which the group columns of an element line
        // rely on.
        while (pos_ < end && !IsBlank(d_[pos_]) && d_[pos_] != '\n')
            ++pos_;
        if (pos_ - b > MaxResultsTokenLength)
            Fail(line_, QStringLiteral("zbyt długi ciąg znaków: %1").arg(QString::fromUtf8(pl)),
                 QStringLiteral("too long a run of characters: %1").arg(QString::fromUtf8(en)));
        window_.At(pos_);
        return Sv(d_ + b, pos_ - b);
    }
    long long Int(const char* pl, const char* en) {
        Sv t = Token(pl, en);
        long long v = 0;
        if (!ToInt(t, v))
            Fail(line_, QStringLiteral("nie jest liczbą całkowitą: %1").arg(QString::fromUtf8(pl)),
                 QStringLiteral("not an integer: %1").arg(QString::fromUtf8(en)));
        return v;
    }
    float Real(const char* pl, const char* en) {
        Sv t = Token(pl, en);
        float v = 0;
        if (!ToReal(t, v))
            Fail(line_, QStringLiteral("nie jest skończoną liczbą: %1").arg(QString::fromUtf8(pl)),
                 QStringLiteral("not a finite number: %1").arg(QString::fromUtf8(en)));
        return v;
    }
    // Only blanks and line ends may be left.
    void ExpectBlankRest(const char* pl, const char* en) {
        // Runs to the window's limit, the next marker line for a block. A block with more records
        // than its count announces is refused here instead of being cut short silently.
        while (pos_ < limit_) {
            char c = d_[pos_];
            if (c == '\n') ++line_;
            else if (!IsBlank(c))
                Fail(line_, QStringLiteral("nadmiarowe dane po sekcji %1").arg(QString::fromUtf8(pl)),
                     QStringLiteral("unexpected data after the %1 section").arg(QString::fromUtf8(en)));
            window_.At(++pos_);
        }
    }

  private:
    const char* d_;
    size_t pos_, limit_;
    long long line_;
    Window window_;
};

// The 17 skipped lines, 27 integers and 7 reals that ReadCountsAndRunValues takes: 17 + 27 + 7 =
// 51. FindMarkers starts its line count from it, so the two must change together.
constexpr int HeaderLines = 51;

// NN lines of a node number (k on line k) and six values, then nothing.
void ReadNodeLines(Cursor& n, int NN, float* out) {
    // Fills out with NN * 6 floats, component d of node i at (i - 1) * 6 + d, d counting from 0.
    // The caller provides the room; after a failure the buffer is partly written.
    for (int i = 1; i <= NN; ++i) {
        if (n.Int("numer węzła", "node number") != i)
            Fail(n.Line(), QStringLiteral("oczekiwano węzła nr %1").arg(i), QStringLiteral("node %1 expected").arg(i));
        for (int d = 0; d < 6; ++d) *out++ = n.Real("wartość węzłowa", "node value");
    }
    n.ExpectBlankRest("wartości węzłowych", "node values");
}

} // namespace

// Where the blocks of the text lie, filled by FindMarkers and used by the later steps and the set
// readers. Each list is in file order, so an index in a list is the number of the set or block
// counted from 0.
struct TextResultsReader::Markers {
    struct At {
        size_t Pos = 0;   // start of the marker line
        size_t Limit = 0; // start of the next marker line (or the end)
        long long Line = 0;
    };
    // Sets[0], Sets[1] and Sets[2] belong to the "$1", "$2" and "$3" markers; ReadNodeSet picks
    // one by its family's number less one.
    std::vector<At> Spectrum, Nodes, Groups, Definitions, Sets[3], Loads, Schemes, Frequencies, Results;
    size_t End = 0;          // the "%%%%" line, or the end of the file
    bool Closed = false;     // "%%%%" was found
    long long LineCount = 0; // lines up to End
};

// Gives callers outside the anonymous namespace the same number rules the reader applies.
bool ParseResultReal(std::string_view text, float& out) {
    return ToReal(text, out);
}

bool ParseResultInt(std::string_view text, long long& out) {
    return ToInt(text, out);
}

// Language 1 gives the English text, any other value the Polish one.
QString TextResultsError::Describe(int language) const {
    const QString& what = language == 1 ? WhatEn : WhatPl;
    if (Line <= 0) return what;
    return (language == 1 ? QStringLiteral("line %1: %2") : QStringLiteral("wiersz %1: %2")).arg(Line).arg(what);
}

// Depends on TypeOrder, which ReadElementDefinitions fills. With no types listed, as after
// ReadRunHead, the answer is true.
bool TextResultsHead::BarsOnly() const {
    for (int t : TypeOrder)
        if (t != 1 && t != 2 && t != 18 && t != 19) return false;
    return true;
}

// How many reals follow a point's number in a result block. The terms are the parts in file order
// as StorePointEntry takes them: type 3 has 4 stresses, 6 displacements and 4 strains, 14 in all.
// That is the largest sum, and the buffer of 16 in ReadElementSet must stay at least as large. A
// type without a case, such as 9, gives 0.
int PointValueCount(int type) {
    switch (type) {
    case 1: case 18: case 19: case 21: return 1 + 6;
    case 2: case 20: return 6 + 6;
    case 3: case 4: case 7: case 8: case 11: case 12: return 4 + 6 + 4;
    case 5: case 6: case 14: return 6 + 6;
    case 13: return 3 + 6;
    case 10: case 15: case 16: return 6 + 6;
    case 17: return 2 + 6;
    case 22: return 4 + 3 + 3;
    default: return 0;
    }
}

// Spreads one point's reals over the record's numbered slots; p and the slots count from 1, v from
// 0. s is thickness squared over 6 and matters just to types 5, 6, 13 and 14, where it must not be
// zero. Slots a type does not set keep their old content, so the caller clears the record first.
void StorePointEntry(int type, int p, const float* v, float s, ElementResultRecord& r) {
    auto disp = [&](const float* d) {
        for (int k = 0; k < 6; ++k) r.Displacement(p, k + 1) = d[k];
    };
    switch (type) {
    case 1: case 18: case 19: case 21:
        r.Stress(p, 1) = v[0];
        disp(v + 1);
        break;
    case 2: case 20:
        for (int k = 0; k < 6; ++k) r.Stress(p, k + 1) = v[k];
        disp(v + 6);
        break;
    case 3: case 4: case 7: case 8: case 11: case 12:
        for (int k = 0; k < 4; ++k) {
            r.Stress(p, 7 + k) = v[k];
            // The strains come last in the file, after 4 stresses and 6 displacements, hence the
            // offset of 10.
            r.Strain(p, 7 + k) = v[10 + k];
        }
        // There are no moments to add here, so slots 1 to 3 and 4 to 6 receive the same stresses.
        for (int k = 0; k < 3; ++k) r.Stress(p, 1 + k) = r.Stress(p, 4 + k) = v[k];
        disp(v + 4);
        break;
    case 5: case 6: case 14: {
        // The reals are two normal stresses and a shear, then the moments mxx, myy and mxy. The
        // shear goes to slot 10, passing over slot 9.
        const float sx = v[0], sy = v[1], mxx = v[3], myy = v[4];
        r.Stress(p, 7) = sx;
        r.Stress(p, 8) = sy;
        r.Stress(p, 10) = v[2];
        r.Stress(p, 16) = mxx;
        r.Stress(p, 17) = myy;
        r.Stress(p, 18) = v[5]; // mxy, in the slot of mzz, which a shell has not
        // Membrane stress plus bending in slots 1 and 2, minus bending in 4 and 5. With thickness
        // 0.2, s is 0.04 / 6 = 0.00667; sx = 100 and mxx = 2 then give a bending part of 300, so
        // slot 1 holds 400 and slot 4 holds -200.
        r.Stress(p, 1) = sx + mxx / s;
        r.Stress(p, 2) = sy + myy / s;
        r.Stress(p, 4) = sx - mxx / s;
        r.Stress(p, 5) = sy - myy / s;
        disp(v + 6);
        break;
    }
    case 13: {
        // Moments without membrane stresses, so the two faces get equal values of opposite sign.
        const float mxx = v[0], myy = v[1];
        r.Stress(p, 16) = mxx;
        r.Stress(p, 17) = myy;
        r.Stress(p, 18) = v[2]; // mxy
        r.Stress(p, 1) = mxx / s;
        r.Stress(p, 2) = myy / s;
        r.Stress(p, 4) = -mxx / s;
        r.Stress(p, 5) = -myy / s;
        disp(v + 3);
        break;
    }
    case 10: case 15: case 16:
        for (int k = 0; k < 6; ++k) r.Stress(p, 7 + k) = v[k];
        disp(v + 6);
        break;
    case 17: {
        // Points 3 and 4 are stored with the opposite sign to points 1 and 2, in both slots.
        const float sign = (p == 3 || p == 4) ? -1.0f : 1.0f;
        r.Stress(p, 2) = sign * v[0];
        r.Stress(p, 6) = sign * v[1];
        disp(v + 2);
        break;
    }
    case 22:
        // No displacements are stored for type 22: its last six reals are a position and
        // displacements, which ReadElementSet hands to the sub-node callback.
        for (int k = 0; k < 4; ++k) r.Stress(p, 7 + k) = v[k];
        for (int k = 0; k < 3; ++k) r.Stress(p, 1 + k) = r.Stress(p, 4 + k) = v[k];
        break;
    default:
        break;
    }
}

// Keeps the pointer without copying, so the text must stay in place as long as the reader is used.
TextResultsReader::TextResultsReader(const char* data, size_t size, TextPaging paging)
    : data_(data), size_(size), paging_(std::move(paging)) {}

// Defined here, where the markers' type is complete.
TextResultsReader::~TextResultsReader() = default;

int32_t TextResultsReader::FormatNumber(const char* data, size_t size) {
    Cursor c(data, 0, size, 1);
    Sv line = c.TakeLine("wiersz 1", "line 1");
    Sv t = Trim(line);
    size_t n = 0;
    while (n < t.size() && !IsBlank(t[n])) ++n;
    long long v = 0;
    if (!ToInt(t.substr(0, n), v) || v < INT32_MIN || v > INT32_MAX)
        Fail(1, QStringLiteral("wiersz 1 nie zaczyna się numerem formatu"),
             QStringLiteral("line 1 does not begin with the format number"));
    return int32_t(v);
}

// The head is read in steps, each with its own checks: the counts and run
// values of lines 18 to 51, one pass over the rest for the marker lines, the
// counts against the file, then nodes, group names, element definitions,
// sets, scheme names and the element result blocks.
const TextResultsHead& TextResultsReader::ReadRunHead() {
    // Resets the head and fills in just the format, counts and run values. The markers are not
    // built here, so the set readers need ReadHead. The returned reference is to the member that
    // the next head read overwrites.
    head_ = TextResultsHead();
    head_.Format = FormatNumber(data_, size_);
    ReadCountsAndRunValues();
    return head_;
}

// The order of the steps matters: the group count must be known before the marker scan, the
// markers before the count checks, and the checked counts before tables are sized. The set count
// must exist before names and result blocks are checked. A failure leaves the head partly filled.
const TextResultsHead& TextResultsReader::ReadHead() {
    TextResultsHead& h = head_;
    h = TextResultsHead();
    h.Format = FormatNumber(data_, size_);
    if (h.Format != 1)
        Fail(1, QStringLiteral("nieobsługiwany format %1").arg(h.Format),
             QStringLiteral("unsupported format %1").arg(h.Format));
    const size_t bodyStart = ReadCountsAndRunValues();
    const int groupCount = h.GroupCount();
    if (groupCount < 0 || groupCount > 255)
        Fail(23, QStringLiteral("liczba grup %1 poza zakresem 0-255").arg(groupCount),
             QStringLiteral("group count %1 outside 0-255").arg(groupCount));
    FindMarkers(bodyStart, groupCount);
    CheckCounts();
    ReadNodes();
    // With no groups the "$6" section may be missing and is not read.
    if (groupCount > 0) ReadGroupNames(groupCount);
    ReadElementDefinitions(groupCount);
    CountSets();
    ReadSchemeNames();
    CheckResultBlocks();
    return head_;
}

namespace {

// The one marker of a kind: a second is refused, and a missing one when it
// is required (null when it is not).
const TextResultsReader::Markers::At* Single(const std::vector<TextResultsReader::Markers::At>& list,
                                             const char* name, bool required) {
    // The pointer returned points into the marker list and is good until FindMarkers replaces the
    // markers.
    if (list.size() > 1)
        Fail(list[1].Line, QStringLiteral("drugi znacznik %1").arg(QString::fromUtf8(name)),
             QStringLiteral("a second %1 marker").arg(QString::fromUtf8(name)));
    if (list.empty()) {
        if (required)
            Fail(0, QStringLiteral("brak znacznika %1").arg(QString::fromUtf8(name)),
                 QStringLiteral("the %1 marker is missing").arg(QString::fromUtf8(name)));
        return nullptr;
    }
    return &list[0];
}

} // namespace

// Lines 18 to 51: counts, run integers and reals in fixed columns. Returns
// where the rest of the file starts.
size_t TextResultsReader::ReadCountsAndRunValues() {
    TextResultsHead& h = head_;
    Cursor c(data_, 0, size_, 0, &paging_);
    c.SkipLines(17, "nagłówek", "header");
    for (int i = 0; i < 27; ++i) {
        Sv line = c.TakeLine("nagłówek", "header");
        long long v = 0;
        if (!ToInt(Trim(Columns(line, 12, 21)), v) || v < INT32_MIN || v > INT32_MAX)
            Fail(c.Line(), QStringLiteral("brak liczby całkowitej w kolumnach 12-21"),
                 QStringLiteral("no integer in columns 12-21"));
        if (i < 11) h.Counts[size_t(i)] = int32_t(v);
        else h.RunIntegers[size_t(i - 11)] = int32_t(v);
    }
    for (int i = 0; i < 7; ++i) {
        Sv line = c.TakeLine("nagłówek", "header");
        float v = 0;
        // Columns 12 to 22 in files of earlier modules (three significant
        // digits), a wider field from column 12 on in today's.
        if (!ToReal(Trim(Columns(line, 12, line.size())), v))
            Fail(c.Line(), QStringLiteral("brak liczby od kolumny 12"),
                 QStringLiteral("no number from column 12 on"));
        h.RunReals[size_t(i)] = v;
    }
    return c.Pos();
}

// One pass over the rest: the marker lines up to "%%%%". A head read again
// starts its markers afresh.
void TextResultsReader::FindMarkers(size_t bodyStart, int groupCount) {
    markers_ = std::make_unique<Markers>();
    Markers& m = *markers_;
    size_t pos = bodyStart;
    long long line = HeaderLines;
    // Points to the list that got the latest marker, not to the marker itself, since a push_back
    // may move a vector's elements.
    std::vector<Markers::At>* last = nullptr;
    int groupLinesLeft = 0; // group names may hold anything
    m.End = size_;
    Window window(&paging_, pos, size_);
    while (pos < size_) {
        const char* b = data_ + pos;
        bool ended = false;
        const size_t len = LineLength(b, size_ - pos, line + 1, ended);
        const void* nl = ended ? b + len : nullptr;
        ++line;
        Sv s(b, len);
        std::vector<Markers::At>* list = nullptr;
        // Comes before the other tests, so a group called "$1" or "%%%%" is not taken for a
        // marker.
        if (groupLinesLeft > 0) {
            --groupLinesLeft;
        } else if (s.size() >= 4 && std::memcmp(b, "%%%%", 4) == 0) {
            m.End = pos;
            m.Closed = true;
            break;
        } else if (!s.empty() && s[0] == '$') {
            // "$GR" opens element definitions and "$ GR" element results; the blank alone tells
            // them apart. A "$" line that matches none of these prefixes stays part of the block
            // before it.
            if (StartsWithNoCase(s, "$GR")) list = &m.Definitions;
            else if (StartsWithNoCase(s, "$ GR")) list = &m.Results;
            else if (StartsWithNoCase(s, "$ SC")) list = &m.Schemes;
            else if (StartsWithNoCase(s, "$1")) list = &m.Sets[0];
            else if (StartsWithNoCase(s, "$2")) list = &m.Sets[1];
            else if (StartsWithNoCase(s, "$3")) list = &m.Sets[2];
            else if (StartsWithNoCase(s, "$4")) list = &m.Loads;
            else if (StartsWithNoCase(s, "$5")) list = &m.Nodes;
            else if (StartsWithNoCase(s, "$6")) {
                list = &m.Groups;
                // The heading line after "$6" and then one line per group, so 3 groups shield 4
                // lines. ReadGroupNames reads the same layout.
                groupLinesLeft = 1 + groupCount;
            }
        } else if (s.size() >= 13 && Columns(s, 6, 13) == "Czestosc") {
            list = &m.Frequencies;
        } else if (s.size() >= 8 && s.substr(0, 8) == "Lp OKRES") {
            list = &m.Spectrum;
        }
        if (list) {
            // Closes the previous block at this line's start. It must happen before the push_back:
            // when both markers are of one kind, back() would otherwise be the new entry.
            if (last && !last->empty()) last->back().Limit = pos;
            list->push_back({pos, 0, line});
            last = list;
        }
        pos += len + (nl ? 1 : 0);
        window.At(pos);
    }
    // The last block ends at the "%%%%" line, or at the end of the text when there is none.
    if (last && !last->empty()) last->back().Limit = m.End;
    m.LineCount = line;
}

// The counts against the file.
void TextResultsReader::CheckCounts() {
    const TextResultsHead& h = head_;
    const Markers& m = *markers_;
    // idx is the count's place in the header and gives the line to report.
    auto countCheck = [&](int idx, int32_t v, long long most, const char* name) {
        if (v < 0 || v > most)
            Fail(18 + idx, QStringLiteral("liczba %1 = %2 poza zakresem").arg(QString::fromUtf8(name)).arg(v),
                 QStringLiteral("count %1 = %2 out of range").arg(QString::fromUtf8(name)).arg(v));
    };
    // A node's line holds ten numbers and an element's more, with blanks
    // between them: at least 20 bytes each. A count its blocks cannot hold
    // is refused before a table of that count is made.
    constexpr size_t MinRecordLineBytes = 20;
    // Adds up the bytes of the blocks and divides by the shortest record: 2000 bytes of "$5"
    // blocks can hold at most 100 nodes, so NN = 101 is refused before its table is allocated.
    auto recordsHeld = [](const std::vector<Markers::At>& blocks) {
        size_t bytes = 0;
        for (const Markers::At& b : blocks)
            bytes += b.Limit - b.Pos;
        return (long long)(bytes / MinRecordLineBytes);
    };
    countCheck(0, h.NN(), std::min(m.LineCount, recordsHeld(m.Nodes)), "NN");
    countCheck(6, h.NE(), std::min(m.LineCount, recordsHeld(m.Definitions)), "NE");
    countCheck(8, h.NLS(), m.LineCount, "NLS");
    countCheck(3, h.UnusedNodes(), h.NN(), "unused nodes");
    countCheck(4, h.TypesPresent(), 21, "types");
}

void TextResultsReader::ReadNodes() {
    TextResultsHead& h = head_;
    const int NN = h.NN();
    const Markers::At* at = Single(markers_->Nodes, "$5", true);
    Cursor n(data_, at->Pos, at->Limit, at->Line - 1, &paging_);
    // The marker line and three heading lines.
    n.SkipLines(4, "węzły", "nodes");
    h.Nodes.resize(size_t(NN));
    for (int k = 1; k <= NN; ++k) {
        TextNode& node = h.Nodes[size_t(k - 1)];
        // Numbers must run 1, 2, 3 and so on without gaps, which is why k - 1 can serve as the
        // index from here on.
        if (n.Int("numer węzła", "node number") != k)
            Fail(n.Line(), QStringLiteral("oczekiwano węzła nr %1").arg(k),
                 QStringLiteral("node %1 expected").arg(k));
        for (int d = 0; d < 6; ++d) {
            long long code = n.Int("kod węzła", "node code");
            if (code != 0 && code != 1)
                Fail(n.Line(), QStringLiteral("kod węzła %1 nie jest 0 ani 1").arg(code),
                     QStringLiteral("node code %1 is neither 0 nor 1").arg(code));
            node.Codes[size_t(d)] = uint8_t(code);
        }
        node.Position.X = n.Real("współrzędna", "coordinate");
        node.Position.Y = n.Real("współrzędna", "coordinate");
        node.Position.Z = n.Real("współrzędna", "coordinate");
    }
    n.ExpectBlankRest("węzłów", "nodes");
}

void TextResultsReader::ReadGroupNames(int groupCount) {
    TextResultsHead& h = head_;
    const Markers::At* at = Single(markers_->Groups, "$6", true);
    Cursor g(data_, at->Pos, at->Limit, at->Line - 1, &paging_);
    g.SkipLines(2, "grupy", "groups");
    for (int k = 1; k <= groupCount; ++k) {
        Sv line = g.TakeLine("nazwy grup", "group names");
        // Keeps at most 20 bytes of the line. Windows-1250 has one byte per character, so the cut
        // cannot split one. Group k ends up at index k - 1.
        h.GroupNames.push_back(cp1250::Decode(QByteArray(line.data(), qsizetype(std::min<size_t>(line.size(), 20)))));
    }
    g.ExpectBlankRest("grup", "groups");
}

void TextResultsReader::ReadElementDefinitions(int groupCount) {
    TextResultsHead& h = head_;
    const Markers& m = *markers_;
    const int NN = h.NN(), NE = h.NE(), T = h.TypesPresent();
    if (int(m.Definitions.size()) != T)
        Fail(22, QStringLiteral("%1 $Gr, a nagłówek podaje %2")
                         .arg(PolishCount(qint64(m.Definitions.size()), "blok", "bloki", "bloków"))
                         .arg(T),
             QStringLiteral("%1 $Gr blocks while the header gives %2").arg(m.Definitions.size()).arg(T));
    // A type of 0 marks an element not yet defined; the repeat check below depends on it, as
    // elements may come in any order of number.
    h.Elements.assign(size_t(NE), TextElement());
    {
        bool seenType[ElementTypeCount + 1] = {};
        long long total = 0;
        for (const Markers::At& at : m.Definitions) {
            Cursor g(data_, at.Pos, at.Limit, at.Line - 1, &paging_);
            Sv head = g.TakeLine("$Gr", "$Gr");
            long long type = 0, count = 0;
            if (!ToInt(Trim(Columns(head, 33, 35)), type) || !ToInt(Trim(Columns(head, 69, 78)), count))
                Fail(at.Line, QStringLiteral("brak typu (kolumny 33-35) lub liczby elementów (69-78)"),
                     QStringLiteral("no type (columns 33-35) or element count (69-78)"));
            if (type < 1 || type > ElementTypeCount || seenType[type])
                Fail(at.Line, QStringLiteral("nieprawidłowy lub powtórzony typ elementów %1").arg(type),
                     QStringLiteral("invalid or repeated element type %1").arg(type));
            seenType[type] = true;
            // Written as a subtraction so that a huge count cannot overflow the sum.
            if (count < 0 || count > NE - total)
                Fail(at.Line, QStringLiteral("liczba elementów %1 przekracza NE").arg(count),
                     QStringLiteral("element count %1 exceeds NE").arg(count));
            total += count;
            // Keeps the types in file order; ReadElementSet accepts result blocks of these types
            // alone.
            h.TypeOrder.push_back(int(type));
            const ElementTypeRow& row = ElementType(int(type));
            const int L = row.ListLength;
            g.SkipLines(3, "$Gr", "$Gr");
            for (long long i = 0; i < count; ++i) {
                Sv line = g.TakeLine("definicje elementów", "element definitions");
                const long long lineNo = g.Line();
                // A cursor over this one line, so a record with missing numbers fails instead of
                // taking them from the next line. Its positions count from the line's start, which
                // is what the substr for the groups needs.
                Cursor t(line.data(), 0, line.size(), lineNo);
                long long e = t.Int("numer elementu", "element number");
                if (e < 1 || e > NE)
                    Fail(lineNo, QStringLiteral("numer elementu %1 poza 1..NE").arg(e),
                         QStringLiteral("element number %1 outside 1..NE").arg(e));
                TextElement& el = h.Elements[size_t(e - 1)];
                if (el.Type != 0)
                    Fail(lineNo, QStringLiteral("element %1 zdefiniowany ponownie").arg(e),
                         QStringLiteral("element %1 defined again").arg(e));
                el.Type = int32_t(type);
                long long words[3];
                for (auto& w : words) {
                    w = t.Int("słowo elementu", "element word");
                    if (w < INT32_MIN || w > INT32_MAX)
                        Fail(lineNo, QStringLiteral("słowo elementu poza zakresem"), QStringLiteral("element word out of range"));
                }
                el.Attribute = int32_t(words[0]);
                el.MaterialWord = int32_t(words[1]);
                el.BlockWord = int32_t(words[2]);
                for (int k = 0; k < L; ++k) {
                    long long node = t.Int("numer węzła", "node number");
                    // The corner places need a real node, while places after them in the list may
                    // hold 0.
                    const long long lowest = k < row.Corners ? 1 : 0;
                    if (node < lowest || node > NN)
                        Fail(lineNo, QStringLiteral("węzeł %1 elementu %2 poza zakresem").arg(node).arg(e),
                             QStringLiteral("node %1 of element %2 out of range").arg(node).arg(e));
                    el.Nodes[size_t(k)] = int32_t(node);
                }
                float values[6];
                // Six reals must be present and valid, though just the first, the thickness, is
                // kept.
                for (float& v : values) v = t.Real("wartość elementu", "element value");
                el.Thickness = values[0];
                // These are the four types whose moments StorePointEntry divides by thickness
                // squared over 6, so a zero here would become a division by zero there. The
                // negated form treats whatever is not greater than zero as bad.
                if ((type == 5 || type == 6 || type == 13 || type == 14) && !(values[0] > 0))
                    Fail(lineNo, QStringLiteral("grubość elementu %1 nie jest dodatnia").arg(e),
                         QStringLiteral("thickness of element %1 is not positive").arg(e));
                // The rest of the line: position 1 is the character after the
                // last value, position p >= 2 with "#" is group p - 2.
                Sv rest = line.substr(t.Pos());
                // Group 0 holds each element whatever its marks say. If the rest of the line is "
                // .#.#", the marks at positions 3 and 5 put the element in groups 1 and 3 as well.
                el.Groups.Include(0);
                for (size_t p = 2; p <= rest.size(); ++p) {
                    if (rest[p - 1] != '#') continue;
                    if (int(p) > groupCount + 2)
                        Fail(lineNo, QStringLiteral("element %1 w grupie %2 spoza listy grup").arg(e).arg(p - 2),
                             QStringLiteral("element %1 in group %2, which is not in the group list").arg(e).arg(p - 2));
                    el.Groups.Include(int(p - 2));
                }
                if (type == 22) ++h.Type22Elements;
            }
            g.ExpectBlankRest("$Gr", "$Gr");
        }
        // Since numbers lie in 1..NE and none repeats, a total equal to NE proves that no element
        // is left undefined.
        if (total != NE)
            Fail(0, QStringLiteral("bloki $Gr definiują %1, a NE = %2")
                        .arg(PolishCount(total, "element", "elementy", "elementów"))
                        .arg(NE),
                 QStringLiteral("the $Gr blocks define %1 elements while NE = %2").arg(total).arg(NE));
        // Type 22 elements get extra nodes and elements numbered after the file's own. The sums
        // are done in 64 bits so that the later int numbering in ReadElementSet is known to fit.
        if (int64_t(NN) + int64_t(SubNodesPerType22) * h.Type22Elements + 2 > INT32_MAX ||
            int64_t(NE) + int64_t(SubElementsPerType22) * h.Type22Elements > INT32_MAX)
            Fail(0, QStringLiteral("za dużo elementów typu 22"), QStringLiteral("too many type 22 elements"));
    }

}

void TextResultsReader::CountSets() {
    TextResultsHead& h = head_;
    const Markers& m = *markers_;
    // The sets are counted from the markers found, not taken from the header. Velocity and
    // acceleration sets may be fewer or absent; ReadNodeSet then gives zeros.
    h.Sets = int32_t(m.Sets[0].size());
    h.VelocitySets = int32_t(m.Sets[1].size());
    h.AccelerationSets = int32_t(m.Sets[2].size());
    if (h.Sets < 1 && !h.Spectral())
        Fail(0, QStringLiteral("brak zestawów przemieszczeń ($1)"), QStringLiteral("no displacement sets ($1)"));

}

// Loads, scheme names and categories; an eigenproblem's sets are named by
// their frequencies and periods.
void TextResultsReader::ReadSchemeNames() {
    TextResultsHead& h = head_;
    const Markers& m = *markers_;
    const Markers::At* loads = Single(m.Loads, "$4", false);
    // Without a "$4" section there are no load sets, and ReadLoadSet answers with zeros.
    h.LoadSets = loads ? h.NLS() : 0;
    if (loads) {
        if (int(m.Schemes.size()) != h.NLS())
            Fail(loads->Line, QStringLiteral("%1 $ Sc, a NLS = %2")
                                 .arg(PolishCount(qint64(m.Schemes.size()), "blok", "bloki", "bloków"))
                                 .arg(h.NLS()),
                 QStringLiteral("%1 $ Sc blocks while NLS = %2").arg(m.Schemes.size()).arg(h.NLS()));
    } else if (!m.Schemes.empty()) {
        Fail(m.Schemes[0].Line, QStringLiteral("blok $ Sc bez sekcji $4"), QStringLiteral("a $ Sc block without a $4 section"));
    }
    for (const Markers::At& at : m.Schemes) {
        // loads is not null here: scheme blocks without a "$4" section were refused above.
        if (at.Pos < loads->Pos)
            Fail(at.Line, QStringLiteral("blok $ Sc przed sekcją $4"), QStringLiteral("a $ Sc block before the $4 section"));
        Cursor n(data_, at.Pos, at.Limit, at.Line - 1, &paging_);
        n.TakeLine("$ Sc", "$ Sc");
        Sv nameLine = n.TakeLine("nazwa schematu", "scheme name");
        // The line holds the category and then the name. "2 Wind" gives category 2 and the name "
        // Wind", with the blank kept.
        Sv t = nameLine;
        while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
        size_t len = 0;
        while (len < t.size() && !IsBlank(t[len])) ++len;
        long long cat = -1;
        if (!ToInt(t.substr(0, len), cat) || cat < 0 || cat > 5)
            Fail(n.Line(), QStringLiteral("kategoria schematu nie jest liczbą 0-5"), QStringLiteral("the scheme category is no number 0-5"));
        Sv name = t.substr(len);
        if (name.size() > 80) name = name.substr(0, 80);
        // In an eigenproblem the scheme blocks are still checked, but their names are dropped,
        // since the sets are modes and are named below.
        if (!h.Eigenproblem()) {
            h.SetCategories.push_back(uint8_t(cat));
            h.SetNames.push_back(cp1250::Decode(QByteArray(name.data(), qsizetype(name.size()))));
        }
    }
    if (h.Eigenproblem()) {
        const Markers::At* at = Single(m.Frequencies, "Czestosc", false);
        if (at) {
            Cursor n(data_, at->Pos, at->Limit, at->Line - 1, &paging_);
            n.SkipLines(2, "Czestosc", "Czestosc");
            for (int k = 0; k < h.Sets; ++k) {
                Sv line = n.TakeLine("częstości własne", "eigenfrequencies");
                auto text = [&](size_t a, size_t b) {
                    Sv s = Columns(line, a, b);
                    return cp1250::Decode(QByteArray(s.data(), qsizetype(s.size())));
                };
                // A time unit of "s" gives "Hz"; another unit, say "min", gives "1/min".
                const QString frequency =
                    timeUnit_ == QLatin1String("s") ? QStringLiteral("Hz") : QStringLiteral("1/") + timeUnit_;
                QString name = QStringLiteral("n = ") + text(25, 37) + QLatin1Char(' ') + frequency +
                               QStringLiteral("   T = ") + text(43, 55) + QLatin1Char(' ') + timeUnit_;
                h.SetNames.push_back(name.left(80));
                h.SetCategories.push_back(0);
            }
            n.ExpectBlankRest("Czestosc", "Czestosc");
        }
    }
    // Fills up with blank names and category 0, so that an index below Sets is valid in both lists
    // even when the file names fewer sets.
    while (int(h.SetNames.size()) < h.Sets) {
        h.SetNames.push_back(QStringLiteral("  "));
        h.SetCategories.push_back(0);
    }

}

// Element result blocks: one per type present in every set, each between
// its set's "$1" line and the next.
void TextResultsReader::CheckResultBlocks() const {
    const TextResultsHead& h = head_;
    const Markers& m = *markers_;
    const int T = h.TypesPresent();
    // Multiplied in 64 bits, since the set count comes from the file and the product could pass
    // the int range.
    const long long expectedBlocks = (long long)h.Sets * T;
    if ((long long)m.Results.size() != expectedBlocks)
        Fail(m.Results.empty() ? 0 : m.Results.back().Line,
             QStringLiteral("%1 $ Gr, oczekiwano %2 (%3 po %4)")
                 .arg(PolishCount(qint64(m.Results.size()), "blok", "bloki", "bloków"))
                 .arg(expectedBlocks)
                 .arg(PolishCount(h.Sets, "zestaw", "zestawy", "zestawów"))
                 .arg(PolishCount(T, "typie", "typy", "typów")),
             QStringLiteral("%1 $ Gr blocks, %2 expected (%3 sets of %4 types)")
                 .arg(m.Results.size())
                 .arg(expectedBlocks)
                 .arg(h.Sets)
                 .arg(T));
    // The blocks of a set must follow its "$1" line and precede the next one.
    for (int k = 0; k < h.Sets; ++k)
        for (int b = 0; b < T; ++b) {
            // Block b of set k is at k * T + b: with 3 types, the last block of the second set is
            // number 5. ReadElementSet uses the same formula and relies on this check having
            // passed.
            const Markers::At& r = m.Results[size_t(k) * size_t(T) + size_t(b)];
            const bool after = r.Pos > m.Sets[0][size_t(k)].Pos;
            const bool before = k + 1 >= h.Sets || r.Pos < m.Sets[0][size_t(k) + 1].Pos;
            if (!after || !before)
                Fail(r.Line, QStringLiteral("blok $ Gr poza swoim zestawem"), QStringLiteral("a $ Gr block outside its set"));
        }
}

// Call after ReadHead. k counts from 0, and out must have room for NN * 6 floats.
void TextResultsReader::ReadNodeSet(NodeFamily family, int k, float* out) const {
    const auto& list = markers_->Sets[int(family) - 1];
    const int NN = head_.NN();
    // A set the file does not have is given as zeros, not as an error, so a caller can ask for
    // velocities or accelerations without testing for them.
    if (k < 0 || size_t(k) >= list.size()) {
        std::fill(out, out + size_t(NN) * 6, 0.0f);
        return;
    }
    const Markers::At& at = list[size_t(k)];
    Cursor n(data_, at.Pos, at.Limit, at.Line - 1, &paging_);
    // The marker line and four more before the first node.
    n.SkipLines(5, "zestaw węzłowy", "node set");
    ReadNodeLines(n, NN, out);
}

void TextResultsReader::ReadLoadSet(int k, float* out) const {
    const int NN = head_.NN();
    // Follows the same rule as ReadNodeSet: a load set that does not exist is filled with zeros.
    if (k < 0 || k >= head_.LoadSets || size_t(k) >= markers_->Schemes.size()) {
        std::fill(out, out + size_t(NN) * 6, 0.0f);
        return;
    }
    const Markers::At& at = markers_->Schemes[size_t(k)];
    Cursor n(data_, at.Pos, at.Limit, at.Line - 1, &paging_);
    n.SkipLines(5, "$ Sc", "$ Sc");
    ReadNodeLines(n, NN, out);
}

// k must lie in 0..Sets - 1, as it indexes the result blocks directly. Either callback may be
// empty. They are called in file order, not by element number, and a later error can still throw
// after some calls. The record passed is reused, so a receiver copies what it wants to keep.
void TextResultsReader::ReadElementSet(int k, CallbackRef<void(int, const ElementResultRecord&)> element,
                                       CallbackRef<void(int, const SubNodeValues&)> subNode) const {
    const TextResultsHead& h = head_;
    const int T = h.TypesPresent(), NE = h.NE(), NN = h.NN();
    // Sub-elements and sub-nodes of type 22 are numbered in the order of the
    // type 22 definitions, the same in every set.
    std::vector<int32_t> type22Rank;
    // Ranks follow ascending element numbers: if elements 4 and 9 are of type 22, they get ranks 0
    // and 1. Other elements keep -1, which is never used for numbering.
    if (h.Type22Elements > 0) {
        type22Rank.assign(size_t(NE) + 1, -1);
        int32_t r = 0;
        for (int e = 1; e <= NE; ++e)
            if (h.Elements[size_t(e - 1)].Type == 22) type22Rank[size_t(e)] = r++;
    }
    std::vector<uint8_t> seen(size_t(NE) + 1, 0);
    bool seenType[ElementTypeCount + 1] = {};
    ElementResultRecord rec;
    float values[16];
    for (int b = 0; b < T; ++b) {
        const Markers::At& at = markers_->Results[size_t(k) * size_t(T) + size_t(b)];
        Cursor c(data_, at.Pos, at.Limit, at.Line - 1, &paging_);
        Sv head = c.TakeLine("$ Gr", "$ Gr");
        long long type = 0, count = 0;
        // The columns lie one to the right of those in a "$Gr" line, because "$ Gr" has one blank
        // more.
        if (!ToInt(Trim(Columns(head, 34, 36)), type) || !ToInt(Trim(Columns(head, 70, 79)), count))
            Fail(at.Line, QStringLiteral("brak typu (kolumny 34-36) lub liczby elementów (70-79)"),
                 QStringLiteral("no type (columns 34-36) or element count (70-79)"));
        if (type < 1 || type > ElementTypeCount ||
            std::find(h.TypeOrder.begin(), h.TypeOrder.end(), int(type)) == h.TypeOrder.end() || seenType[type])
            Fail(at.Line, QStringLiteral("typ %1 nie występuje w definicjach lub powtarza się w zestawie").arg(type),
                 QStringLiteral("type %1 is not defined or repeats in the set").arg(type));
        seenType[type] = true;
        long long defined = 0;
        for (const TextElement& el : h.Elements) defined += el.Type == type;
        // With the count equal to the number defined, and repeats and wrong types refused below, a
        // block that passes covers each element of its type exactly once.
        if (count != defined)
            Fail(at.Line, QStringLiteral("blok typu %1 ma %2, zdefiniowano %3")
                              .arg(type)
                              .arg(PolishCount(count, "element", "elementy", "elementów"))
                              .arg(defined),
                 QStringLiteral("the type %1 block holds %2 elements, %3 are defined").arg(type).arg(count).arg(defined));
        const ElementTypeRow& row = ElementType(int(type));
        const int nValues = PointValueCount(int(type));
        c.SkipLines(2, "$ Gr", "$ Gr");
        for (long long i = 0; i < count; ++i) {
            long long e = c.Int("numer elementu", "element number");
            if (e < 1 || e > NE || h.Elements[size_t(e - 1)].Type != type || seen[size_t(e)])
                Fail(c.Line(), QStringLiteral("element %1 nie jest typu %2 lub powtarza się").arg(e).arg(type),
                     QStringLiteral("element %1 is not of type %2 or repeats").arg(e).arg(type));
            seen[size_t(e)] = 1;
            const TextElement& el = h.Elements[size_t(e - 1)];
            const float t = el.Thickness;
            // The divisor that turns a moment into a face stress. It is 0 for types without
            // thickness, where StorePointEntry does not use it.
            const float s = t * t / 6.0f;
            // A type 22 element is written as nine blocks of four points, and another type as one
            // block with a point per corner.
            const int blocks = type == 22 ? 9 : 1;
            const int perBlock = type == 22 ? 4 : row.Corners;
            for (int blk = 0; blk < blocks; ++blk) {
                // Cleared for each block, since slots that a type does not write would otherwise
                // carry values over from the previous element.
                rec.Clear();
                for (int p = 1; p <= perBlock; ++p) {
                    if (c.Int("numer punktu", "point number") != p)
                        Fail(c.Line(), QStringLiteral("oczekiwano punktu %1 elementu %2").arg(p).arg(e),
                             QStringLiteral("point %1 of element %2 expected").arg(p).arg(e));
                    for (int v = 0; v < nValues; ++v) values[v] = c.Real("wynik elementu", "element result");
                    StorePointEntry(int(type), p, values, s, rec);
                    if (type == 22 && subNode) {
                        SubNodeValues sn;
                        // After the four stresses come the point's coordinates and then three
                        // values; the remaining three components are set to 0.
                        sn.Position = {values[4], values[5], values[6]};
                        sn.Values = {values[7], values[8], values[9], 0, 0, 0};
                        // Sub-nodes are numbered after the file's NN nodes, by element rank, then
                        // block, then point. For rank 0, point 1 of block 0 is NN + 1 and point 4
                        // of block 8 is NN + 36.
                        subNode(NN + SubNodesPerType22 * type22Rank[size_t(e)] + blk * 4 + p, sn);
                    }
                }
                if (element) {
                    // The first block goes out under the element's own number and the other eight
                    // after NE. With NE = 100, block 3 of the element with rank 0 is number 103.
                    const int number = blk == 0 ? int(e) : NE + SubElementsPerType22 * type22Rank[size_t(e)] + blk;
                    element(number, rec);
                }
            }
        }
        c.ExpectBlankRest("$ Gr", "$ Gr");
    }
}

} // namespace kelta
