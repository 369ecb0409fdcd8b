#include "analysis/sap4_export.h"
#include "core/language.h"

#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "analysis/parallel_pieces.h"
#include "analysis/text_fields.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/file_names.h"
#include "core/geometry_vectors.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/options.h"
#include "platform/file_access.h"
#include "platform/memory_status.h"

namespace kelta {

namespace {

constexpr size_t ChunkBytes = 1 << 20;
// Elements surveyed, and node or element lines formatted, per piece of work
// on one thread: a few hundred kilobytes of text.
constexpr int64_t PieceLines = 8192;

// Tables of one entry per node or element of a large mesh, on large pages
// where the system offers them: fresh memory costs a page fault per 4 KB,
// which on a large mesh takes longer than filling the table.
template <class T> using LargeTable = std::vector<T, platform::LargeBlockAllocator<T>>;

constexpr float RigidSpring = 1.0e11f;

bool IsYes(const QString& cell) {
    return cell == QLatin1String("Yes");
}

// F(14,5) of a coordinate, or the exponent form when F(14,5) would not give
// the coordinate back (a node at 4E-06 m, or one a thousand kilometres off
// in millimetres); nullptr when no form fits 14 columns with the float's
// digits. A float times 10^5 is exact in a double, so rounding that product
// half to even gives what the general formatter gives, without its cost on
// a million lines.
char* Coordinate(char* out, float value) {
    const double scaled = double(value) * 1e5;
    const int64_t units =
        std::isfinite(scaled) && std::fabs(scaled) < 9.0e15 ? int64_t(std::fabs(std::nearbyint(scaled))) : -1;
    char digits[24];
    int n = 0;
    if (units >= 0) {
        const auto r = std::to_chars(digits, digits + sizeof digits, units);
        n = int(r.ptr - digits);
    }
    // The text is a sign, the digits and the point; the decimal it spells
    // is units / 10^5, which a reader rounds as the division does.
    const int len = (std::signbit(value) ? 1 : 0) + (n <= 5 ? 7 : n + 1);
    const double back = (std::signbit(value) ? -1.0 : 1.0) * double(units) / 1e5;
    if (units < 0 || len > 14 || float(back) != value) {
        std::string text;
        if (!fields::InColumns<float>(text, value, 14, 5)) return nullptr;
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }
    for (int k = len; k < 14; ++k)
        *out++ = ' ';
    if (std::signbit(value)) *out++ = '-';
    if (n <= 5) {
        *out++ = '0';
        *out++ = '.';
        for (int k = n; k < 5; ++k) *out++ = '0';
        std::memcpy(out, digits, size_t(n));
        out += n;
    } else {
        std::memcpy(out, digits, size_t(n - 5));
        out += n - 5;
        *out++ = '.';
        std::memcpy(out, digits + n - 5, 5);
        out += 5;
    }
    return out;
}

// One line of fixed-width fields, built in place and appended whole: the
// node and element lines of a large mesh are most of the file.
class Line {
  public:
    Line& Int(int64_t v, int w) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        const int n = int(r.ptr - digits);
        for (int k = n; k < w; ++k) *at_++ = ' ';
        std::memcpy(at_, digits, size_t(n));
        at_ += n;
        return *this;
    }
    Line& Blanks(int n) {
        std::memset(at_, ' ', size_t(n));
        at_ += n;
        return *this;
    }
    Line& Text(std::string_view t) {
        std::memcpy(at_, t.data(), t.size());
        at_ += t.size();
        return *this;
    }
    // A blank and the coordinate; a coordinate that cannot be written
    // whole leaves its columns blank and the line not whole.
    Line& Coord(float v) {
        *at_++ = ' ';
        if (char* end = Coordinate(at_, v)) {
            at_ = end;
        } else {
            Blanks(14);
            whole_ = false;
        }
        return *this;
    }
    bool Whole() const { return whole_; }
    // Appends the line and its end to out.
    void To(std::string& out) {
        *at_++ = '\r';
        *at_++ = '\n';
        out.append(text_, size_t(at_ - text_));
    }

  private:
    // The longest line: a dozen fields of at most 20 characters, a few
    // fixed texts and a thickness of up to 320 characters (a huge number
    // written with its decimals).
    char text_[1024];
    char* at_ = text_;
    bool whole_ = true;
};

// The register entries of one kind, in register order.
std::vector<int> EntriesOf(const PropertyRegister& reg, int group, int kind) {
    std::vector<int> out;
    const int count = std::min(reg.Count, RegisterSize);
    for (int n = 1; n <= count; ++n)
        if (reg.Entry(n).Group == group && reg.Entry(n).Kind == kind) out.push_back(n);
    return out;
}

// The first of the entries that a set holds, 0 none.
int FirstIn(const std::vector<int>& entries, const SetofByte& set) {
    for (int n : entries)
        if (set.Contains(n - 1)) return n;
    return 0;
}

class Writer {
  public:
    Writer(const ModelStore& s, const Sap4Sink& sink, Sap4Problems& problems, int language)
        : s_(s), reg_(s.Register), sink_(sink), problems_(problems), lang_(language) {}

    bool Run(std::vector<Sap4Boundary>& boundary);
    int Nodes() const { return nn_ + int(added_.size()); }
    int Elements() const { return s_.Counters.NE + int(added_.size()); }

  private:
    // A register cell read as a number; a text that is none stops the export.
    std::optional<double> Cell(int entry, int cell);
    bool AddBoundary();
    void Survey(int64_t piece, struct SurveyPiece& out);
    bool Resolve();
    bool Hinges();
    void NodeLines();
    void Truss();
    void Beam();
    void Surface(int type);
    std::pair<int, int> EndCodes(const MeshRecord& r) const;
    // Names the value that lost its digits and ends the export.
    bool RefuseDigits();

    void Eol() {
        buf_ += "\r\n";
        if (buf_.size() >= ChunkBytes) Flush();
    }
    void Flush() {
        if (ok_ && !buf_.empty() && !sink_(buf_.data(), buf_.size())) ok_ = false;
        buf_.clear();
    }
    void Blanks(int n) { buf_.append(size_t(n), ' '); }
    void BlankLines(int lines, int width) {
        for (int k = 0; k < lines; ++k) {
            Blanks(width);
            Eol();
        }
    }
    void I(int64_t v, int w) { fields::Int(buf_, v, w); }
    // A real field of a material or section line: a blank and E(14), or
    // F(w,d), each with its value's digits in its columns; a value that
    // cannot have them stops the export, named by what(). The line is
    // written out only with the file, which a refusal does not keep.
    template <class What> void E14(double v, const What& what) {
        buf_ += ' ';
        Field(v, 14, -1, what);
    }
    template <class What> void F(double v, int w, int d, const What& what) { Field(v, w, d, what); }
    template <class What> void Field(double v, int w, int d, const What& what) {
        if (!fields::InColumns<float>(buf_, v, w, d)) {
            Refuse(0, what(), v, w);
            buf_.append(size_t(w), ' ');
        }
    }
    // A value with too many digits for its columns: the first such (by
    // order: a node's number, or 0 for the tables) is named. Safe on the
    // formatting threads.
    void Refuse(int64_t order, const QString& field, double value, int width) {
        std::lock_guard<std::mutex> lock(refusalMutex_);
        if (refusal_ && refusal_->Order <= order) return;
        refusal_ = Refusal{order, field, value, width};
    }
    bool Refused() const { return refusal_.has_value(); }
    // The name of an entry's value: "E (wpis 3, Stal)".
    QString EntryValue(const char* pl, const char* en, int entry) const {
        return Tr(lang_, "%1 (wpis %2, %3)", "%1 (entry %2, %3)")
            .arg(Tr(lang_, pl, en))
            .arg(entry)
            .arg(reg_.Entry(entry).Cells[0]);
    }
    void Text(const char* t) { buf_ += t; }
    // Pieces 0 .. pieces - 1 of lines, piece(p, out) appending piece p's:
    // formatted on several threads and written in order.
    template <class PieceFn> void Lines(int64_t pieces, const PieceFn& piece);
    // The line of each element of type t, line(ordinal, e, out), in element
    // order, ordinals from 1.
    template <class LineFn> void ElementLines(int t, const LineFn& line);
    // f(e) for the elements of type t in element order.
    template <class Fn> void ForType(int t, const Fn& f) const {
        for (int e = 1; e <= ne_; ++e)
            if (int(packed_[size_t(e)] & 0xFF) == t) f(e);
    }
    // An element's material, and its section (bars) or thickness (plane
    // and plate elements) entry.
    int MaterialOf(int e) const { return int(packed_[size_t(e)] >> 8) & 0x1FF; }
    int SectionOf(int e) const { return int(packed_[size_t(e)] >> 17) & 0x1FF; }

    const ModelStore& s_;
    const PropertyRegister& reg_;
    const Sap4Sink& sink_;
    Sap4Problems& problems_;
    int lang_;
    std::string buf_;
    bool ok_ = true;
    int nn_ = 0;
    std::vector<Sap4Boundary> added_;

    int ne_ = 0;
    // Per element (1-based) of types 1..6: the type in bits 0..7, the
    // material entry in bits 8..16 and the section or thickness entry in
    // bits 17..25 (register positions run to 256, one more than a byte
    // holds); 0 for the other elements.
    LargeTable<uint32_t> packed_;
    // Elements of types 1..6 per piece of PieceLines elements, and in all.
    std::vector<std::array<int, 7>> pieceCounts_;
    std::array<int, 7> typeCounts_{};
    // The number of distinct types among all elements.
    int types_ = 0;
    // NodeDofMask: per node (1-based) the directions no element works in.
    LargeTable<uint8_t> mask_;
    bool sharedMask_ = false; // cleared by several threads at once
    // The buffers of the pieces being formatted, kept from one part of the
    // file to the next.
    std::vector<std::string> pieces_;
    // The material (1.1), section (2.2) and thickness (2.1) entries.
    std::array<std::vector<int>, 3> entries_;
    // The numbers of the entries' cells the groups write, read once.
    std::map<int, std::array<double, 7>> values_;

    struct Refusal {
        int64_t Order = 0;
        QString Field;
        double Value = 0;
        int Width = 0;
    };
    std::mutex refusalMutex_;
    std::optional<Refusal> refusal_;

    struct Hinge {
        int Entry = 0;
        std::vector<TPoint3D> Points; // the target points
        std::array<bool, 6> Released{};
    };
    std::vector<Hinge> hinges_;
};

std::optional<double> Writer::Cell(int entry, int cell) {
    const auto v = num::ParseComma(reg_.Entry(entry).Cells[size_t(cell)]);
    if (!v) {
        problems_.Message = NotANumber;
        problems_.Monitor << Tr(lang_, "Wpis %1 (%2), komórka %3: to nie jest liczba",
                                "Entry %1 (%2), cell %3: not a number")
                                 .arg(entry)
                                 .arg(reg_.Entry(entry).Cells[0])
                                 .arg(cell);
    }
    return v;
}

bool Writer::AddBoundary() {
    const std::vector<int> reactions = EntriesOf(reg_, 4, 2);
    const std::vector<int> elastic = EntriesOf(reg_, 4, 3);
    const std::vector<int> displacements = EntriesOf(reg_, 4, 4);
    std::vector<int> springs; // 4.2 and 4.3 in register order
    std::merge(reactions.begin(), reactions.end(), elastic.begin(), elastic.end(), std::back_inserter(springs));
    if (springs.empty() && displacements.empty()) return true;
    for (int n = 1; n <= nn_; ++n) {
        const MeshRecord& r = s_.Mesh(n);
        for (int e : springs) {
            if (!r.NodeRegisters.Contains(e - 1)) continue;
            Sap4Boundary b;
            b.Node = n;
            b.Position = r.Coordinates;
            for (int k = 1; k <= 3; ++k) {
                const auto v = Cell(e, k);
                if (!v) return false;
                (k == 1 ? b.Position.X : k == 2 ? b.Position.Y : b.Position.Z) += float(*v);
            }
            b.MaterialWord = IsYes(reg_.Entry(e).Cells[4]) ? 1 : 0;
            if (reg_.Entry(e).Kind == 2) {
                b.Springs[0] = RigidSpring;
            } else {
                const auto k = Cell(e, 5);
                if (!k) return false;
                b.Springs[0] = float(*k);
            }
            added_.push_back(b);
        }
    }
    for (int n = 1; n <= nn_; ++n) {
        const MeshRecord& r = s_.Mesh(n);
        for (int e : displacements) {
            if (!r.NodeRegisters.Contains(e - 1)) continue;
            for (int k = 1; k <= 3; ++k) {
                const auto v = Cell(e, k);
                if (!v) return false;
                if (std::fabs(*v) <= 1e-8) continue;
                Sap4Boundary b;
                b.Node = n;
                b.Position = r.Coordinates;
                (k == 1 ? b.Position.X : k == 2 ? b.Position.Y : b.Position.Z) += float(*v);
                b.MaterialWord = IsYes(reg_.Entry(e).Cells[4]) ? 1 : 0;
                b.Springs[0] = RigidSpring;
                b.Springs[size_t(k)] = float(*v * double(RigidSpring));
                added_.push_back(b);
            }
        }
    }
    for (size_t k = 0; k < added_.size(); ++k) added_[k].AddedNode = nn_ + int(k) + 1;
    return true;
}

// What one piece of the elements gives: they are surveyed on several
// threads, and the pieces put together in element order.
struct SurveyPiece {
    std::array<int, 7> Count{};
    std::array<bool, 256> TypeSeen{};
    std::array<std::vector<int>, 3> Missing; // material, section, thickness
    // The entries the written groups use.
    std::array<bool, RegisterSize + 1> UsedM{}, TrussS{}, BeamS{}, UsedT{};
};

// One pass over the elements of a piece: the types present, each written
// element's material, section or thickness entry, and the directions the
// elements work in at their corners (cleared in the shared mask).
void Writer::Survey(int64_t piece, SurveyPiece& out) {
    const std::vector<int>& m = entries_[0];
    const std::vector<int>& sc = entries_[1];
    const std::vector<int>& th = entries_[2];
    const int first = int(piece * PieceLines) + 1;
    const int last = int(std::min<int64_t>(ne_, piece * PieceLines + PieceLines));
    // Elements of one object share their register set: the last set looked
    // up answers again.
    SetofByte lastSet;
    int lastM = -1, lastS = -1, lastT = -1;
    for (int e = first; e <= last; ++e) {
        const MeshRecord& r = s_.Mesh(e);
        const int t = r.Type;
        if (t >= 0 && t < 256) out.TypeSeen[size_t(t)] = true;
        if (IsElementType(t)) {
            const ElementTypeRow& row = ElementType(t);
            const int corners = std::min(row.Corners, MeshNodesPerElement);
            const uint8_t keep = uint8_t(~row.DofMask);
            for (int k = 0; k < corners; ++k) {
                const int n = r.Nodes[size_t(k)];
                if (n < 1 || n > nn_) continue;
                if (sharedMask_) std::atomic_ref<uint8_t>(mask_[size_t(n)]).fetch_and(keep, std::memory_order_relaxed);
                else mask_[size_t(n)] &= keep;
            }
        }
        if (t < 1 || t > 6) continue;
        ++out.Count[size_t(t)];
        if (lastM < 0 || !(r.ElementRegisters == lastSet)) {
            lastSet = r.ElementRegisters;
            lastM = FirstIn(m, lastSet);
            lastS = FirstIn(sc, lastSet);
            lastT = FirstIn(th, lastSet);
        }
        out.UsedM[size_t(lastM)] = true;
        if (!lastM) out.Missing[0].push_back(e);
        int second = 0;
        if (t <= 2) {
            second = lastS;
            (t == 1 ? out.TrussS : out.BeamS)[size_t(lastS)] = true;
            if (!lastS) out.Missing[1].push_back(e);
        } else {
            second = lastT;
            out.UsedT[size_t(lastT)] = true;
            if (!lastT) out.Missing[2].push_back(e);
        }
        packed_[size_t(e)] = uint32_t(t) | uint32_t(lastM) << 8 | uint32_t(second) << 17;
    }
}

// Every element of a written group needs its material and its section or
// thickness; each missing one is listed, and the export refused.
bool Writer::Resolve() {
    entries_ = {EntriesOf(reg_, 1, 1), EntriesOf(reg_, 2, 2), EntriesOf(reg_, 2, 1)};
    packed_.assign(size_t(ne_) + 1, 0);
    mask_.assign(size_t(nn_) + 1, 126);
    const int64_t pieces = (int64_t(ne_) + PieceLines - 1) / PieceLines;
    std::vector<SurveyPiece> done(static_cast<size_t>(pieces));
    const int workers = PieceWorkers(pieces);
    sharedMask_ = workers > 1;
    ForEachPiece(pieces, [&](int64_t p) { Survey(p, done[size_t(p)]); }, workers);
    struct Missing {
        const char* Pl;
        const char* En;
        std::vector<int> Elements;
    };
    Missing missing[3] = {{"Nie podano materiału dla elementu nr ", "There is not material for element no. ", {}},
                          {"Nie podano przekroju dla elementu nr ", "There is not section for element no. ", {}},
                          {"Nie podano grubości dla elementu nr ", "There is not thickness for element no. ", {}}};
    std::array<bool, 256> typeSeen{};
    std::array<bool, RegisterSize + 1> usedM{}, trussS{}, beamS{}, usedT{};
    for (SurveyPiece& piece : done) {
        pieceCounts_.push_back(piece.Count);
        for (int t = 1; t <= 6; ++t) typeCounts_[size_t(t)] += piece.Count[size_t(t)];
        for (int k = 0; k < 3; ++k)
            missing[k].Elements.insert(missing[k].Elements.end(), piece.Missing[size_t(k)].begin(),
                                       piece.Missing[size_t(k)].end());
        for (size_t t = 0; t < typeSeen.size(); ++t) typeSeen[t] = typeSeen[t] || piece.TypeSeen[t];
        for (size_t n = 0; n < usedM.size(); ++n) {
            usedM[n] = usedM[n] || piece.UsedM[n];
            trussS[n] = trussS[n] || piece.TrussS[n];
            beamS[n] = beamS[n] || piece.BeamS[n];
            usedT[n] = usedT[n] || piece.UsedT[n];
        }
    }
    types_ = int(std::count(typeSeen.begin(), typeSeen.end(), true));
    // The boundary springs count as type 7.
    if (!added_.empty() && !typeSeen[7]) ++types_;
    bool ok = true;
    for (const Missing& m : missing) {
        // A long list stops at a thousand lines and says how many are left.
        const size_t shown = std::min<size_t>(m.Elements.size(), 1000);
        for (size_t k = 0; k < shown; ++k)
            problems_.Monitor << Tr(lang_, m.Pl, m.En) + QString::number(m.Elements[k]);
        if (m.Elements.size() > shown)
            problems_.Monitor << (lang_ == LanguageEnglish
                                      ? QStringLiteral("... and %1 more").arg(m.Elements.size() - shown)
                                      : QStringLiteral("... i %1")
                                            .arg(PolishCount(qint64(m.Elements.size() - shown), "dalszy",
                                                             "dalsze", "dalszych")));
        if (!m.Elements.empty()) ok = false;
    }
    if (!ok) return false;

    // The cells the groups write, read once for each entry used.
    auto read = [this](int entry, std::initializer_list<int> cells) {
        if (!entry) return true;
        auto& v = values_[entry];
        for (int c : cells) {
            const auto x = Cell(entry, c);
            if (!x) return false;
            v[size_t(c)] = *x;
        }
        return true;
    };
    // A bar needs the area; a beam also the torsion and bending constants.
    for (int n = 1; n <= RegisterSize; ++n)
        if ((usedM[size_t(n)] && !read(n, {1, 2, 3, 4, 5})) || (trussS[size_t(n)] && !read(n, {1})) ||
            (beamS[size_t(n)] && !read(n, {1, 4, 5, 6})) || (usedT[size_t(n)] && !read(n, {1})))
            return false;
    return true;
}

bool Writer::Hinges() {
    for (int n : EntriesOf(reg_, 2, 3)) {
        const RegisterEntry& e = reg_.Entry(n);
        Hinge h;
        h.Entry = n;
        const auto object = num::ParseInt(e.Cells[1]);
        int group = 0;
        if (!object)
            for (int g = 1; g <= s_.Counters.GroupCount && g < 256; ++g)
                if (reg_.GroupName(g) == e.Cells[1]) {
                    group = g;
                    break;
                }
        if (!object && !group) {
            // Only a hinge that a beam carries needs its target.
            bool used = false;
            for (int el = 1; el <= s_.Counters.NE && !used; ++el)
                used = s_.Mesh(el).Type == 2 && s_.Mesh(el).ElementRegisters.Contains(n - 1);
            if (!used) continue;
            problems_.Message = 19;
            problems_.Monitor << Tr(lang_, "Przegub %1 (%2): brak grupy lub obiektu o tej nazwie",
                                    "Hinge %1 (%2): no group nor object of that name")
                                     .arg(n)
                                     .arg(e.Cells[0]);
            return false;
        }
        auto point = [this](int i) { return i >= 1 && i <= s_.Header.N && std::as_const(s_).Obj(i).Kind == KindPoint; };
        if (object) {
            if (point(int(*object))) h.Points.push_back(std::as_const(s_).Obj(int(*object)).Point);
        } else {
            for (int i = 1; i <= s_.Header.N; ++i)
                if (point(i) && std::as_const(s_).Obj(i).Groups.Contains(group)) h.Points.push_back(std::as_const(s_).Obj(i).Point);
        }
        if (h.Points.empty()) continue; // no point to release at
        for (int c = 0; c < 6; ++c) h.Released[size_t(c)] = IsYes(e.Cells[size_t(c + 2)]);
        hinges_.push_back(std::move(h));
    }
    return true;
}

std::pair<int, int> Writer::EndCodes(const MeshRecord& r) const {
    int codes[2] = {0, 0};
    const float t = s_.Settings.MergePrecision;
    for (const Hinge& h : hinges_) {
        if (!r.ElementRegisters.Contains(h.Entry - 1)) continue;
        codes[0] = codes[1] = 0;
        for (int k = 0; k < 2; ++k) {
            const int n = r.Nodes[size_t(k)];
            if (n < 1 || n > nn_) continue;
            const TPoint3D& at = s_.Mesh(n).Coordinates;
            bool hit = false;
            for (const TPoint3D& p : h.Points) hit = hit || OdlRec(p, at) <= t;
            if (!hit) continue;
            for (int c = 0, power = 1; c < 6; ++c, power *= 10)
                if (h.Released[size_t(c)]) codes[k] += power;
        }
    }
    return {codes[0], codes[1]};
}

template <class PieceFn> void Writer::Lines(int64_t pieces, const PieceFn& piece) {
    Flush();
    if (!ok_) return;
    ok_ = FormatPiecesInOrder(pieces, piece, [this](const std::string& text) { return sink_(text.data(), text.size()); },
                              pieces_);
}

template <class LineFn> void Writer::ElementLines(int t, const LineFn& line) {
    // Piece p holds the lines of its elements of type t; the ordinals go on
    // from the pieces before it.
    std::vector<int> firstOrdinal(pieceCounts_.size() + 1, 1);
    for (size_t p = 0; p < pieceCounts_.size(); ++p) firstOrdinal[p + 1] = firstOrdinal[p] + pieceCounts_[p][size_t(t)];
    Lines(int64_t(pieceCounts_.size()), [&](int64_t p, std::string& out) {
        if (!pieceCounts_[size_t(p)][size_t(t)]) return;
        int ordinal = firstOrdinal[size_t(p)];
        const int last = int(std::min<int64_t>(ne_, p * PieceLines + PieceLines));
        for (int e = int(p * PieceLines) + 1; e <= last; ++e)
            if (int(packed_[size_t(e)] & 0xFF) == t) line(ordinal++, e, out);
    });
}

void Writer::NodeLines() {
    // A direction fixed by a support entry (4.1) or in which no element
    // works at the node (mask_) is fixed.
    std::vector<std::pair<int, uint8_t>> fixedEntries;
    for (int e : EntriesOf(reg_, 4, 1)) {
        uint8_t bits = 0;
        for (int c = 1; c <= 6; ++c)
            if (IsYes(reg_.Entry(e).Cells[size_t(c)])) bits |= uint8_t(1u << c);
        fixedEntries.emplace_back(e, bits);
    }
    auto line = [this](std::string& out, int n, uint8_t fixedBits, const TPoint3D& p) {
        Line l;
        l.Int(n, 5);
        for (int c = 1; c <= 6; ++c)
            l.Text((fixedBits >> c) & 1 ? "    1" : "    0");
        l.Coord(p.X).Coord(p.Y).Coord(p.Z).Text("        0.00000");
        l.To(out);
        if (l.Whole()) return;
        // The first coordinate of the node that lost its digits.
        const float xyz[3] = {p.X, p.Y, p.Z};
        for (int k = 0; k < 3; ++k) {
            char text[32];
            if (Coordinate(text, xyz[k])) continue;
            Refuse(n,
                   Tr(lang_, "współrzędna %1 węzła %2", "coordinate %1 of node %2")
                       .arg(QLatin1Char("xyz"[k]))
                       .arg(n),
                   double(xyz[k]), 14);
            return;
        }
    };
    // The added nodes follow the mesh's; they carry no element of the mesh:
    // fixed in every direction.
    const int64_t count = int64_t(nn_) + int64_t(added_.size());
    Lines((count + PieceLines - 1) / PieceLines, [&](int64_t p, std::string& out) {
        const int64_t end = std::min(count, p * PieceLines + PieceLines);
        for (int64_t i = p * PieceLines; i < end; ++i) {
            if (i >= nn_) {
                const Sap4Boundary& b = added_[size_t(i - nn_)];
                line(out, b.AddedNode, 126, b.Position);
                continue;
            }
            const int n = int(i) + 1;
            const MeshRecord& r = s_.Mesh(n);
            uint8_t bits = mask_[size_t(n)];
            for (const auto& [e, fixed] : fixedEntries)
                if (r.NodeRegisters.Contains(e - 1)) bits |= fixed;
            line(out, n, bits, r.Coordinates);
        }
    });
}

// Numbers the distinct keys (register positions, or pairs of them, below
// Size) in the order they first appear; a key's number is looked up again
// when its element is written, so no list per element is kept.
template <int Size> struct FirstSeen {
    std::vector<int> Number = std::vector<int>(size_t(Size), 0);
    std::vector<int> Order;
    void operator()(int key) {
        int& n = Number[size_t(key)];
        if (!n) {
            Order.push_back(key);
            n = int(Order.size());
        }
    }
    int Of(int key) const { return Number[size_t(key)]; }
};

void Writer::Truss() {
    // A set is a pair (material, section).
    constexpr int Span = RegisterSize + 1;
    auto key = [this](int e) { return MaterialOf(e) * Span + SectionOf(e); };
    FirstSeen<Span * Span> sets;
    ForType(1, [&](int e) { sets(key(e)); });
    Text("    1");
    I(typeCounts_[1], 5);
    I(int64_t(sets.Order.size()), 5);
    Eol();
    for (size_t i = 0; i < sets.Order.size(); ++i) {
        const int mEntry = sets.Order[i] / Span, sEntry = sets.Order[i] % Span;
        const auto& m = values_[mEntry];
        const auto& sct = values_[sEntry];
        I(int64_t(i) + 1, 5);
        E14(m[1], [&] { return EntryValue("E", "E", mEntry); });
        E14(m[5], [&] { return EntryValue("alfa", "alpha", mEntry); });
        E14(m[4], [&] { return EntryValue("gęstość masy", "mass density", mEntry); });
        E14(sct[1], [&] { return EntryValue("A", "A", sEntry); });
        E14(m[3], [&] { return EntryValue("ciężar objętościowy", "unit weight", mEntry); });
        Eol();
    }
    BlankLines(3, 40);
    Text("       1.0");
    Blanks(30);
    Eol();
    ElementLines(1, [&](int k, int e, std::string& out) {
        const MeshRecord& r = s_.Mesh(e);
        Line l;
        l.Int(k, 5).Int(r.Nodes[0], 5).Int(r.Nodes[1], 5).Int(sets.Of(key(e)), 5);
        l.Text("       0.0").Blanks(8);
        l.To(out);
    });
}

void Writer::Beam() {
    FirstSeen<RegisterSize + 1> materials, sections;
    ForType(2, [&](int e) {
        materials(MaterialOf(e));
        sections(SectionOf(e));
    });
    Text("    2");
    I(typeCounts_[2], 5);
    I(int64_t(sections.Order.size()), 5);
    Text("    0");
    I(int64_t(materials.Order.size()), 5);
    Eol();
    for (size_t i = 0; i < materials.Order.size(); ++i) {
        const int entry = materials.Order[i];
        const auto& m = values_[entry];
        I(int64_t(i) + 1, 5);
        E14(m[1], [&] { return EntryValue("E", "E", entry); });
        E14(m[2], [&] { return EntryValue("v", "v", entry); });
        E14(m[4], [&] { return EntryValue("gęstość masy", "mass density", entry); });
        E14(m[3], [&] { return EntryValue("ciężar objętościowy", "unit weight", entry); });
        Eol();
    }
    for (size_t i = 0; i < sections.Order.size(); ++i) {
        const int entry = sections.Order[i];
        const auto& sct = values_[entry];
        I(int64_t(i) + 1, 5);
        // A, two zeros, then the torsion and the two bending constants.
        E14(sct[1], [&] { return EntryValue("A", "A", entry); });
        E14(0.0, [] { return QString(); });
        E14(0.0, [] { return QString(); });
        E14(sct[4], [&] { return EntryValue("Js", "Js", entry); });
        E14(sct[5], [&] { return EntryValue("Jy", "Jy", entry); });
        E14(sct[6], [&] { return EntryValue("Jz", "Jz", entry); });
        Eol();
    }
    BlankLines(3, 40);
    ElementLines(2, [&](int k, int e, std::string& out) {
        const MeshRecord& r = s_.Mesh(e);
        Line l;
        l.Int(k, 5);
        for (int j = 0; j < 3; ++j) l.Int(r.Nodes[size_t(j)], 5);
        l.Int(materials.Of(MaterialOf(e)), 5).Int(sections.Of(SectionOf(e)), 5);
        l.Blanks(20);
        const auto [c1, c2] = hinges_.empty() ? std::pair<int, int>{0, 0} : EndCodes(r);
        l.Int(c1, 6).Int(c2, 6).Blanks(8);
        l.To(out);
    });
}

// A plane group (types 3 and 4) or a plate and shell group (types 5 and 6):
// one group per type, each numbering its own materials. Their layouts differ
// only in the material lines and in a few fixed fields.
void Writer::Surface(int type) {
    const bool shell = type >= 5;
    FirstSeen<RegisterSize + 1> materials, thicknesses;
    ForType(type, [&](int e) {
        materials(MaterialOf(e));
        thicknesses(SectionOf(e));
    });
    Text(shell ? "    6" : "    3");
    I(typeCounts_[size_t(type)], 5);
    I(int64_t(materials.Order.size()), 5);
    if (!shell) Text("    1         1    0");
    Eol();
    for (size_t i = 0; i < materials.Order.size(); ++i) {
        const int entry = materials.Order[i];
        const auto& m = values_[entry];
        const double E = m[1], v = m[2];
        auto named = [&](const char* pl, const char* en) {
            return [=, this] { return EntryValue(pl, en, entry); };
        };
        if (shell) {
            I(int64_t(i) + 1, 10);
            Blanks(20);
            buf_ += ' ';
            F(m[4], 10, 5, named("gęstość masy", "mass density"));
            for (int k = 0; k < 3; ++k)
                F(m[5], 10, 7, named("alfa", "alpha"));
            Eol();
            const double d = E / (1 - v * v);
            E14(d, named("E/(1-v²)", "E/(1-v²)"));
            E14(v * d, named("vE/(1-v²)", "vE/(1-v²)"));
            E14(0.0, named("", ""));
            E14(d, named("E/(1-v²)", "E/(1-v²)"));
            E14(0.0, named("", ""));
            E14(0.5 * E / (1 + v), named("E/(2(1+v))", "E/(2(1+v))"));
            Eol();
        } else {
            I(int64_t(i) + 1, 5);
            Text("    1");
            E14(m[3], named("ciężar objętościowy", "unit weight"));
            E14(m[4], named("gęstość masy", "mass density"));
            Text("            0.0");
            Eol();
            Text("            0.0");
            for (int k = 0; k < 3; ++k)
                E14(E, named("E", "E"));
            for (int k = 0; k < 3; ++k)
                E14(v, named("v", "v"));
            E14(E / (2 * (1 + v)), named("E/(2(1+v))", "E/(2(1+v))"));
            Eol();
            for (int k = 0; k < 3; ++k)
                F(m[5], 10, 7, named("alfa", "alpha"));
            Eol();
        }
    }
    if (shell) BlankLines(1, 50);
    Text("       1.0");
    Blanks(40);
    Eol();
    BlankLines(3, 50);
    // The thickness of each thickness entry the group's elements use,
    // formatted once in the element line's F(10,6). The other entries read
    // (materials, the bars' sections) have fields of their own forms.
    std::vector<std::string> thickness(size_t(RegisterSize) + 1);
    for (int n : thicknesses.Order) {
        const double t = values_[n][1];
        if (!fields::InColumns<float>(thickness[size_t(n)], t, 10, 6)) {
            Refuse(0, EntryValue("grubość", "thickness", n), t, 10);
            thickness[size_t(n)].assign(10, ' ');
        }
    }
    if (Refused()) return;
    ElementLines(type, [&](int k, int e, std::string& out) {
        const MeshRecord& r = s_.Mesh(e);
        Line l;
        l.Int(k, 5);
        for (int j = 0; j < 4; ++j) l.Int(r.Nodes[size_t(j)], 5);
        if (shell) l.Blanks(5);
        l.Int(materials.Of(MaterialOf(e)), 5).Text(shell ? "     " : "       0.0       0.0          ");
        l.Text(thickness[size_t(SectionOf(e))]);
        if (shell) l.Text("       0.0       0.0       0.0");
        l.To(out);
    });
}

bool Writer::RefuseDigits() {
    const Refusal& r = *refusal_;
    const QString text =
        Tr(lang_,
           "Eksport do SAP4 przerwano: %1 = %2 nie mieści się w %3 kolumnach pola ze wszystkimi cyframi.",
           "The SAP4 export was stopped: %1 = %2 does not fit the field's %3 columns with all its digits.")
            .arg(r.Field, num::FormatGeneralComma(r.Value, 9))
            .arg(r.Width);
    problems_.Monitor << text;
    problems_.Box = text;
    buf_.clear();
    ok_ = false;
    return false;
}

bool Writer::Run(std::vector<Sap4Boundary>& boundary) {
    nn_ = s_.Counters.NN;
    ne_ = s_.Counters.NE;
    if (!AddBoundary() || !Resolve() || !Hinges()) return false;
    buf_.reserve(ChunkBytes + 4096);
    I(2, 5);
    Eol();
    I(Nodes(), 5);
    I(types_, 5);
    I(s_.Counters.NLS, 5);
    Eol();
    NodeLines();
    if (Refused()) return RefuseDigits();
    const int groups = std::clamp(s_.Counters.GroupCount, 0, 255);
    I(groups, 5);
    Eol();
    for (int g = 1; g <= groups; ++g) {
        const QByteArray name = cp1250::Encode(reg_.GroupName(g));
        buf_.append(name.constData(), size_t(name.size()));
        Eol();
    }
    for (int t = 1; t <= 6 && !Refused(); ++t) {
        if (!typeCounts_[size_t(t)]) continue;
        if (t == 1) Truss();
        else if (t == 2) Beam();
        else Surface(t);
    }
    if (Refused()) return RefuseDigits();
    Flush();
    boundary = added_;
    return ok_;
}

} // namespace

bool WriteSap4(const ModelStore& store, const Sap4Sink& sink, Sap4Problems& problems, int language,
               std::vector<Sap4Boundary>* boundary, int* nodes, int* elements) {
    Writer w(store, sink, problems, language);
    std::vector<Sap4Boundary> added;
    const bool ok = w.Run(added);
    if (boundary) *boundary = std::move(added);
    if (nodes) *nodes = w.Nodes();
    if (elements) *elements = w.Elements();
    return ok;
}

Sap4Result EksportToSAP4(ModelStore& store, Sap4ExportUses nb, const QString& path) {
    Sap4Result result;
    const int lang = store.Language;
    try {
        result.Path = path.isEmpty() ? ReplaceExtension(store.ModelFileName, QStringLiteral(".ZIV")) : path;
        nb.Get<StatusControls>().SetStatusText(QStringLiteral(" Eksport do SAP4..."));
        // The file may be held for a moment by another program: a few tries.
        // Beside the model, where others may write: a link planted at its
        // name is replaced, never written through.
        platform::OutputFile file;
        platform::FileFault fault = platform::FileFault::WriteFailed;
        for (int attempt = 0; attempt < 5 && fault != platform::FileFault::None; ++attempt) {
            if (attempt) QThread::msleep(200);
            fault = file.Open(result.Path);
        }
        auto refuse = [&](const QString& text) {
            nb.Get<MonitorLog>().MonitorAppend(text);
            nb.Get<StatusControls>().SetStatusText(Tr(lang, "Eksport przerwano !", "Eksport aborted !"));
            return result;
        };
        // The file could not be written: said in a message and in the monitor.
        auto unwritable = [&] {
            const QString text =
                Tr(lang, "Nie można zapisać zbioru %1: %2", "The file %1 cannot be written: %2")
                    .arg(result.Path, platform::FileFaultText(fault, lang));
            nb.Get<MessagePresenter>().ShowMessage(MessageKind::Error, QString(), text, mbOK, lang);
            result.Boundary.clear();
            return refuse(text);
        };
        if (fault != platform::FileFault::None) return unwritable();
        Sap4Problems problems;
        const bool ok = WriteSap4(
            store,
            [&](const char* data, size_t size) {
                fault = file.Write(data, int64_t(size));
                return fault == platform::FileFault::None;
            },
            problems, lang, &result.Boundary, &result.Nodes, &result.Elements);
        if (!ok) {
            file.Cancel();
            for (const QString& line : problems.Monitor)
                nb.Get<MonitorLog>().MonitorAppend(line);
            nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
            if (problems.Message) MessageOut(store, nb, uint8_t(problems.Message));
            if (!problems.Box.isEmpty())
                nb.Get<MessagePresenter>().ShowMessage(
                    MessageKind::Error, MessageTitle(MessageKind::Error, lang), problems.Box, mbOK, lang);
            if (problems.Refused()) {
                if (!nb.Get<MonitorLog>().MonitorVisible()) nb.Get<MonitorLog>().Monitor();
                nb.Get<StatusControls>().SetStatusText(Tr(lang, "Eksport przerwano !", "Eksport aborted !"));
                result.Boundary.clear();
                return result;
            }
        }
        if (ok) fault = file.Commit();
        if (!ok && fault == platform::FileFault::None) fault = platform::FileFault::WriteFailed;
        if (fault != platform::FileFault::None) return unwritable();
        // The materials of the register (group 1, of any kind).
        int materials = 0;
        for (int n = 1; n <= std::min(store.Register.Count, RegisterSize); ++n)
            if (store.Register.Entry(n).Group == 1) ++materials;
        store.Counters.MaterialCount = materials;
        // The analysis dialog's input now names a file our module does not read.
        store.Settings.SolverFormatFlag = 2;
        nb.Get<AnalysisWindows>().SetAnalysisInputName(result.Path);
        result.Schemes = store.Counters.NLS;
        result.Ok = true;
        nb.Get<StatusControls>().SetStatusText(QStringLiteral("OK"));
        nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("Zapisano w formacie SAP4 w zbiorze ") +
                                           result.Path);
        nb.Get<MonitorLog>().MonitorAppend(QString::fromUtf8("Liczba węzłów             ") +
                                           QString::number(result.Nodes));
        nb.Get<MonitorLog>().MonitorAppend(QString::fromUtf8("Liczba elementów          ") +
                                           QString::number(result.Elements));
        nb.Get<MonitorLog>().MonitorAppend(QString::fromUtf8("Liczba schematów obciążeń ") +
                                           QString::number(result.Schemes));
        nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
    } catch (const std::exception& e) {
        result = Sap4Result();
        nb.Get<MonitorLog>().MonitorAppend(QString::fromUtf8(e.what()));
        nb.Get<StatusControls>().SetStatusText(Tr(lang, "Eksport przerwano !", "Eksport aborted !"));
    }
    return result;
}

} // namespace kelta
