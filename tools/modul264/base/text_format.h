#pragma once
// Number forms of the module's text files, and a fast tokenizer for reading
// them. The forms are those the program writes and reads: integers right
// aligned in w columns, fixed reals F(w, d), and the scientific form E(w)
// (sign column, one digit, ".", w - 9 digits, "E", exponent sign and four
// exponent digits).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace modul {

// Appends the scientific form E(w), w from 10 to 26, rounded to w - 8
// significant digits. Infinities and not-a-number values are written "+Inf",
// "-Inf" and "Nan", right-aligned.
void AppendE(std::string& out, double v, int w);
// The same forms written at `out`, which has room for them (WriteEMax
// characters for E(w); w or 20 characters, whichever is more, for an
// integer); each returns the end of what it wrote.
constexpr int WriteEMax = 32;
char* WriteE(char* out, double v, int w);
char* WriteI(char* out, long long v, int w);
// Appends an integer right-aligned in w columns (wider when it needs more).
void AppendI(std::string& out, long long v, int w);
// Appends a fixed real with d decimals, right-aligned in w columns.
void AppendF(std::string& out, double v, int w, int d);
// Pads out with blanks until it holds n characters.
void PadTo(std::string& out, size_t n);

std::string FormatE(double v, int w);
// The same with the decimal comma, for a Polish text that quotes a value as
// the solver input gave it.
std::string CommaE(double v, int w);

// Numbers in the log and in messages, in a printf form: six significant
// digits unless another form is given ("%.3g" for a residual, "%.0f" for
// megabytes). Each form has a twin that writes the same digits with the
// decimal comma ("1,5e-07", "-0,25"): every real number in a Polish text
// goes through a Comma twin, and every twin through DecimalComma. English
// texts and the files keep the point, but for the few English texts that
// quote a value as the program's windows show it (a load factor, a section's
// dimension), which take the comma too.
std::string Number(double v, const char* form = "%.6g");
std::string CommaNumber(double v, const char* form = "%.6g");
// The same with three significant digits unless another form is given, as
// the solvers' lines give residuals and times.
inline std::string LogNumber(double v, const char* form = "%.3g") {
    return Number(v, form);
}
inline std::string CommaLogNumber(double v, const char* form = "%.3g") {
    return CommaNumber(v, form);
}
// A number written with the point, rewritten with the decimal comma; an
// integer, an infinity or not-a-number stays as it is.
std::string DecimalComma(std::string number);
// A count and its noun in the Polish form the count takes: `one` for 1,
// `few` for 2-4, 22-24, 32-34 ... (not 12-14), `many` otherwise ("1 krok",
// "3 kroki", "5 kroków", "12 kroków", "22 kroki"). The forms are whole
// phrases so that an adjective agrees too ("krok zbieżny", "kroki zbieżne",
// "kroków zbieżnych").
std::string PolishCount(long long n, const char* one, const char* few, const char* many);
// A fixed number with the given decimals, as the log gives times and sizes.
std::string Fixed(double v, int decimals);
std::string CommaFixed(double v, int decimals);

// Two sizes in bytes compared in a refusal ("it needs a, b are free"), both
// in the unit that suits the smaller of them (B, kB, MB or GB), both
// rounded to the nearest, with as many decimals as it takes (up to two,
// then the next smaller unit) for sizes that differ to read differently:
// "100 kB" and "98 kB", never "1 MB" and "1 MB". Each ends with its unit.
// `leastUnit` (0 B, 1 kB, 2 MB, 3 GB) is the smallest unit taken while the
// two read differently in it: memory is told in MB, "0 MB" rather than "1 B".
void FormatSizes(double a, double b, std::string& aText, std::string& bText, int leastUnit = 0);
// The same with the decimal comma, for a Polish text.
void CommaSizes(double a, double b, std::string& aText, std::string& bText, int leastUnit = 0);

// A value that names a result set (a load factor, a time) in fixed form
// with `point` as the decimal separator: at least `minDecimals` decimals,
// and as many more as it takes to show the value exactly on the decimal
// grid (within round-off), up to SetValueDigits significant digits and at
// least enough for values `spacing` apart to read differently with a tenth
// of the spacing to spare. λ = 0.025 of 40 steps reads "0,025", never
// "0,03", a time of 0.0015625 reads so, not "0.0016", and two sets never
// share a name.
constexpr int SetValueDigits = 12;
std::string SetValueText(double v, double spacing, int minDecimals, char point);

// A growing text buffer written through raw pointers: Room(n) makes sure n
// more characters fit and returns where they go, Commit(end) keeps what was
// written up to end. Growing copies but never clears, and Clear keeps the
// memory for the next use.
class TextBuffer {
  public:
    char* Room(size_t n) {
        if (size_ + n > capacity_) Grow(size_ + n);
        return data_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
    void Append(std::string_view s);
    void Clear() { size_ = 0; }
    // Drops the first n characters, moving the rest to the front.
    void DropFront(size_t n);
    const char* Data() const { return data_.get(); }
    size_t Size() const { return size_; }

  private:
    void Grow(size_t need);
    std::unique_ptr<char[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

// Parses a whole token as an integer or a real; false when the token is not
// one (trailing characters, empty, out of range).
bool ParseInt(std::string_view token, long long& v);
bool ParseReal(std::string_view token, double& v);

// Splits text into tokens separated by blanks, tabs and line ends.
class Tokens {
  public:
    explicit Tokens(std::string_view line) : line_(line) {}
    // The next token, or an empty view at the end of the line.
    std::string_view Next();
    // The rest of the line after the current position, without the one
    // blank that separates it from the previous token.
    std::string_view Rest() const;
    bool AtEnd();

  private:
    std::string_view line_;
    size_t pos_ = 0;
};

} // namespace modul
