#pragma once
// The line reader of the solver input and the readers of its sections' lines,
// shared by the reader of the whole file and the reader of a process's share
// of it (each process of a run reads the lines it needs, wherever they lie).

#include "base/messages.h"
#include "base/model.h"
#include "base/text_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace modul {

// No line of a valid input comes near this length (the longest, a group's
// string or an element of many nodes, holds a few hundred characters): a
// longer one, and a line holding a zero byte, mark a damaged file, refused
// where they begin without reading on through it.
constexpr size_t MaxLineBytes = size_t(1) << 20;

class LineReader {
  public:
    explicit LineReader(std::string_view text, long firstLine = 0) : text_(text), line_(firstLine) {}

    // The text of the next `count` lines cut into up to `parts` runs of
    // consecutive whole lines (each run's text and the number of lines
    // before it), or nothing when the text holds fewer lines. The reader
    // does not move.
    struct Run {
        std::string_view text;
        long long firstIndex = 0, lines = 0;
    };
    std::vector<Run> Runs(long long count, int parts) const {
        std::vector<Run> runs;
        const long long per = (count + parts - 1) / parts;
        size_t pos = pos_;
        for (long long first = 0; first < count; first += per) {
            const long long lines = std::min(per, count - first);
            const size_t start = pos;
            for (long long k = 0; k < lines; ++k) {
                if (pos >= text_.size()) return {};
                size_t end;
                // A damaged line: read in order, the section refuses it.
                if (!LineEnd(pos, end)) return {};
                pos = end < text_.size() ? end + 1 : end;
            }
            runs.push_back({text_.substr(start, pos - start), first, lines});
        }
        return runs;
    }
    // Moves past text that Runs gave.
    void Skip(const std::vector<Run>& runs) {
        for (const Run& run : runs) {
            pos_ += run.text.size();
            line_ += static_cast<long>(run.lines);
        }
    }

    // The next line without its line end; refuses when the file has ended.
    std::string_view Line(const char* sectionPl, const char* sectionEn) {
        if (pos_ >= text_.size()) {
            failedLine_ = line_ + 1;
            throw ModuleError(CodeInputDamaged,
                              std::string("Zbiór danych uszkodzony: urwana sekcja ") + sectionPl +
                                  " (wiersz " + std::to_string(line_ + 1) + ")",
                              std::string("Damaged input file: section ") + sectionEn +
                                  " is cut short (line " + std::to_string(line_ + 1) + ")");
        }
        size_t end;
        const bool whole = LineEnd(pos_, end);
        ++line_;
        if (!whole) {
            const std::string_view head = text_.substr(pos_, std::min(end - pos_, MaxLineBytes));
            if (head.find('\0') != std::string_view::npos)
                Fail("wiersz zawiera bajty zerowe: zbiór nie jest tekstem (uszkodzony lub urwany)",
                     "the line holds zero bytes: the file is no text (damaged or cut off)");
            Fail("wiersz dłuższy niż " + std::to_string(MaxLineBytes) + " bajtów",
                 "the line is longer than " + std::to_string(MaxLineBytes) + " bytes");
        }
        std::string_view l = text_.substr(pos_, end - pos_);
        pos_ = end < text_.size() ? end + 1 : text_.size();
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        return l;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The bytes of the text after the lines read.
    size_t Remaining() const { return text_.size() - std::min(pos_, text_.size()); }
    long LineNumber() const { return line_; }
    // The line the last refusal of this reader named (a section cut short
    // names the line after the last), 0 when it refused none: readers of
    // the parts of one file compare it to find the first damaged line.
    long FailedLine() const { return failedLine_; }

    [[noreturn]] void Fail(const std::string& pl, const std::string& en) const {
        failedLine_ = line_;
        throw ModuleError(CodeInputDamaged,
                          "Zbiór danych uszkodzony, wiersz " + std::to_string(line_) + ": " + pl,
                          "Damaged input file, line " + std::to_string(line_) + ": " + en);
    }

    long long Int(Tokens& t, const char* whatPl, const char* whatEn) {
        std::string_view tok = t.Next();
        long long v;
        if (!ParseInt(tok, v))
            Fail(std::string(whatPl) + " nie jest liczbą całkowitą („" + std::string(tok.substr(0, 20)) +
                     "”)",
                 std::string(whatEn) + " is not an integer (\"" + std::string(tok.substr(0, 20)) + "\")");
        return v;
    }
    double Real(Tokens& t, const char* whatPl, const char* whatEn) {
        std::string_view tok = t.Next();
        double v;
        if (!ParseReal(tok, v))
            Fail(std::string(whatPl) + " nie jest liczbą („" + std::string(tok.substr(0, 20)) + "”)",
                 std::string(whatEn) + " is not a number (\"" + std::string(tok.substr(0, 20)) + "\")");
        if (!std::isfinite(v))
            Fail(std::string(whatPl) + " nie jest liczbą skończoną",
                 std::string(whatEn) + " is not a finite number");
        return v;
    }
    int Count(Tokens& t, const char* whatPl, const char* whatEn, long long limit) {
        // A limit from the size of a large file still gives an int.
        limit = std::min<long long>(limit, INT_MAX);
        long long v = Int(t, whatPl, whatEn);
        if (v < 0 || v > limit)
            Fail(std::string(whatPl) + " poza zakresem: " + std::to_string(v),
                 std::string(whatEn) + " out of range: " + std::to_string(v));
        return static_cast<int>(v);
    }
    void ExpectEnd(Tokens& t) {
        if (!t.AtEnd()) Fail("nadmiarowe dane w wierszu", "unexpected data at the end of the line");
    }

  private:
    // The end of the line at pos (its '\n', or the text's end): false when
    // the line holds a zero byte or is longer than MaxLineBytes, with end
    // then where the look stopped. Never reads more than MaxLineBytes on.
    bool LineEnd(size_t pos, size_t& end) const {
        const size_t window = std::min(text_.size() - pos, MaxLineBytes + 1);
        const char* b = text_.data() + pos;
        const void* nl = std::memchr(b, '\n', window);
        const size_t length = nl ? static_cast<size_t>(static_cast<const char*>(nl) - b) : window;
        end = pos + length;
        if (std::memchr(b, '\0', length)) return false;
        return nl || (length <= MaxLineBytes && end == text_.size());
    }

    std::string_view text_;
    size_t pos_ = 0;
    long line_ = 0;
    mutable long failedLine_ = 0;
};

constexpr int GroupStringLength = 256;

// Sections 1 and 2: the format flag and the counts.
void ReadCounts(LineReader& r, Model& m, long long lineLimit);
// Line n of section 3: the node's freedom codes and coordinates.
void ReadNodeLine(LineReader& r, int n, uint8_t* dofCode, double* xyz);
// Sections 4, 5 and 6: materials, the type table, group names.
void ReadMaterialsTypesGroups(LineReader& r, Model& m);
// Line e of section 7 into `el`: its node numbers appended to `nodes`
// (el.nodeStart their offset there), its group string returned (a view of
// the line: el.groups is left for the caller to set).
std::string_view ReadElementLine(LineReader& r, const Model& m, int e, ElementRecord& el,
                                 std::vector<int32_t>& nodes);
// Section 8: the head line of scheme s, a node's load line, the time rows.
void ReadSchemeHead(LineReader& r, int s, long long lineLimit, LoadScheme& sc);
void ReadLoadLine(LineReader& r, int n, double* six);
void ReadTimeRows(LineReader& r, LoadScheme& sc);
// Line n of block b of section 9: true (and the value) when not all zero.
bool ReadInitialLine(LineReader& r, int n, int b, InitialValue& iv);
// Section 10, section 11 when present, and blank lines to the end.
void ReadNonlinearToEnd(LineReader& r, Model& m);
// The node and element lines this process has parsed, over all its reads:
// the log of a run on several processes shows that none read them all.
struct ParsedLines {
    std::atomic<long long> nodes{0}, elements{0};
};
ParsedLines& LinesParsed();
// Opens the solver input (refusals with code 2 as the whole file's reader).
class MappedFile;
std::string_view MapInput(MappedFile& text, const std::string& path);
// The element counts per type of section 5 against the elements read.
void CheckTypeCounts(const Model& m, const std::array<int, 23>& counted, const std::array<bool, 23>& present);

} // namespace modul
