/*
 * Turns the mesh, register, groups and load schemes of a ModelStore into the text input file of
 * the solver module. EksportToKelta builds one Writer, and its Run calls the steps in the order of
 * the file's sections, each step adding text to a shared buffer that is flushed to the output
 * file. PrepareSupports comes first because the nodes, springs and group names it adds are counted
 * and written by nearly every later step. A step that returns false ends the export, and the
 * output is cancelled instead of committed. Problems are reported to the monitor, the status bar
 * and the message boxes.
 */
#include "analysis/solver_input.h"
#include "core/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/explosion_curve.h"
#include "analysis/results_record.h"
#include "analysis/run_parameters.h"
#include "analysis/text_fields.h"
#include "core/codepage.h"
#include "core/element_types.h"
#include "core/file_names.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/language.h"
#include "core/line_text.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "platform/file_access.h"
#include "platform/program_launch.h"
#include "register/entry_readers.h"
#include "register/register_kinds.h"
#include "register/unit_factors.h"

namespace kelta {

namespace {

constexpr int ContactType = 21;
// Goes into Values[0] of each spring made here. A prescribed displacement is multiplied by the
// same number to give its force, so force divided by stiffness returns the displacement; both uses
// must keep sharing one constant.
constexpr float SpringStiffness = 1.0e10f;
// The highest group number. It fits the byte that blocks_ keeps for each element, and the
// 256-character group string of WriteElements has a place for it; 0 stands for no group.
constexpr int MaxGroup = 255;

// A time-function row is a time and a value; nothing a row needs is longer.
constexpr int TimeLineLimit = 4096;

// Opens a time-function file, trying again a moment later while another
// program may still hold it; a path that is no regular file never becomes one.
bool OpenTimeFunction(platform::InputFile& file, const QString& path) {
    using platform::FileFault;
    // Three tries have two waits of 100 ms between them, so a file that stays locked delays the
    // export by about 0.2 s before it is refused.
    constexpr int Tries = 3;
    for (int t = 0; t < Tries; ++t) {
        const FileFault f = file.Open(path);
        if (f == FileFault::None) return true;
        // Waiting cannot mend these faults, so they end the tries at once; the remaining ones may
        // come from another program and are tried again.
        if (f == FileFault::NotRegularFile || f == FileFault::TooLarge || f == FileFault::NotEnoughMemory ||
            f == FileFault::Missing)
            return false;
        if (t + 1 < Tries) platform::SleepMs(100);
    }
    return false;
}

enum class TimeRowWords { None, One, Two };

// The first two words of a row, separated by blanks, tabs or semicolons;
// wordsEnd is the offset just after the last word found.
TimeRowWords SplitTimeRow(const QByteArray& line, QByteArray (&words)[2], qsizetype& wordsEnd) {
    // The carriage return counts as a separator, so a row from a file with CR LF line ends does
    // not carry it into the second word.
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == ';' || c == '\f' || c == '\v' || c == '\r'; };
    const char* p = line.constData();
    const char* end = p + line.size();
    int count = 0;
    // Reading stops after two words and whatever follows them is ignored. The row "0.5;12.3 kPa"
    // gives "0.5" and "12.3" with wordsEnd 8. On a row without words wordsEnd keeps the caller's
    // value, so the caller must set it beforehand.
    while (count < 2) {
        while (p < end && separator(*p)) ++p;
        if (p == end) break;
        const char* start = p;
        while (p < end && !separator(*p)) ++p;
        words[count++] = QByteArray(start, p - start);
        wordsEnd = p - line.constData();
    }
    return count == 0 ? TimeRowWords::None : count == 1 ? TimeRowWords::One : TimeRowWords::Two;
}

// The match is exact: an empty cell, another spelling or other letter case counts as no.
bool IsYes(const QString& cell) {
    return cell == QLatin1String("Yes");
}

// A node and a boundary spring made for the file only.
struct SupportSpring {
    // Built as the rotational flag plus the kind shifted by 8 bits. A translational spring of kind
    // 1 gives 256 and a rotational one of kind 3 gives 3 * 256 + 1 = 769, so the word is above
    // zero and WriteTypes counts the spring.
    int32_t MaterialWord = 0; // byte 0 rotational, byte 1 the spring kind
    int32_t Node1 = 0, Node2 = 0;
    int Group = 0; // 0: no group bit
    std::array<float, 6> Values{};
};

// The entries of a register kind, in register order.
std::vector<int> EntriesOf(const PropertyRegister& reg, int group, int kind) {
    // Entry numbers are 1-based, while the register sets of nodes and elements hold 0-based
    // positions; this is why callers test Contains(n - 1). Kind 0 takes every kind of the group.
    // The order of the result matters, since materials and group 5 entries are numbered by their
    // place in it.
    std::vector<int> out;
    const int count = std::min(reg.Count, RegisterSize);
    for (int n = 1; n <= count; ++n)
        if (reg.Entry(n).Group == group && (kind == 0 || reg.Entry(n).Kind == kind)) out.push_back(n);
    return out;
}

// What the scheme scan of the register found for one load scheme.
struct SchemeInfo {
    int Code = -1;          // -1: nothing claimed
    bool Conflict = false;
    bool Moving = false;    // covered by a position function
    int Rows = 0;           // > 0 time-function rows, -3003 the explosion curve
    int TimeEntry = 0;      // the time-function entry that set the rows
    int ExplosionEntry = 0;
    int NameEntry = 0;      // the first 3.9 entry of the scheme
};

// Holds the state of one export. Run may be called once per object, because the material count,
// added nodes, springs and hinges are built up and not cleared first. The store and the settings
// are kept by reference and must outlive the writer.
class Writer {
  public:
    Writer(ModelStore& s, Uses<StatusControls, MonitorLog, AnalysisWindows, MessagePresenter> nb,
           const SolverInputSettings& settings)
        : s_(s), nb_(nb), settings_(settings), lang_(s.Language) {}

    SolverInputResult Run();

  private:
    // ---- reporting ----
    void Monitor(const QString& line) { nb_.Get<MonitorLog>().MonitorAppend(line); }
    void Status(const QString& text) { nb_.Get<StatusControls>().SetStatusText(text); }
    int32_t ShowMessage(MessageKind kind, const QString& text, MessageButtons buttons) {
        return nb_.Get<MessagePresenter>().ShowMessage(kind, MessageTitle(kind, lang_), text, buttons, lang_);
    }
    void NumberedMessage(uint8_t code) {
        const MessageEntry& m = FindMessage(code);
        ShowMessage(m.Kind, MessageText(code, lang_), MessageButtonsFor(code, lang_));
    }
    // A register cell that must be a number and is not.
    bool NotANumber(int entry, int cell) {
        // Names the entry and cell in the monitor before the numbered message appears. It returns
        // false so that a caller can refuse the export with it.
        EntryCellError e{entry, s_.Register.Entry(entry).Cells[0], cell};
        Monitor(e.Message(lang_));
        NumberedMessage(16);
        return false;
    }
    // Reads a cell with a decimal comma parser. Text that is no number, and a number that is not
    // finite, are both reported here, so the caller only has to stop on an empty result without a
    // message of its own.
    std::optional<double> Number(int entry, int cell) {
        const auto v = num::ParseComma(s_.Register.Entry(entry).Cells[size_t(cell)]);
        if (!v || !std::isfinite(*v)) {
            NotANumber(entry, cell);
            return std::nullopt;
        }
        return v;
    }
    std::optional<int64_t> Integer(int entry, int cell) {
        const auto v = num::ParseInt(s_.Register.Entry(entry).Cells[size_t(cell)]);
        if (!v) NotANumber(entry, cell);
        return v;
    }

    // ---- output ----
    void Eol() {
        buf_.append("\r\n");
        // The size is tested at line ends only, so the buffer can pass 4 MiB by the rest of a
        // line. Run reserves 5 MiB to leave room for that.
        if (buf_.size() >= (4u << 20)) Flush();
    }
    // After the first failed write the text is thrown away and fault_ keeps that failure. The
    // steps therefore run on without checking each line, and Run reports the fault before it would
    // commit the file.
    void Flush() {
        if (!buf_.empty() && fault_ == platform::FileFault::None)
            fault_ = file_.Write(buf_.data(), int64_t(buf_.size()));
        buf_.clear();
    }
    // A name from the register or the groups, on a line of its own or at a
    // line's end: a line break in it would end that line and give the
    // module lines of its own, so control characters go as blanks.
    void Text(const QString& t) { buf_.append(cp1250::Encode(LineControlsBlanked(t)).toStdString()); }

    // ---- steps ----
    bool PrepareSupports();
    bool CheckMaterials();
    void WriteCounts();
    void WriteNodes();
    void WriteMaterials();
    void WriteTypes();
    void WriteGroups();
    bool AssignBlocks();
    bool PrepareHinges();
    void WriteElements();
    bool ScanSchemes();
    bool WriteSchemes();
    void WriteInitialValues();
    void WriteNonlinear();
    void WriteSectionShapes();

    int32_t ExportWord(int e) const;
    std::pair<int32_t, int32_t> ReleaseMasks(const MeshRecord& r) const;
    bool HingeHits(int hinge, const TPoint3D& node) const;
    bool ObjectHits(int object, const TPoint3D& node) const;

    // Both counts include the nodes and springs added for supports, so they are final only after
    // PrepareSupports has returned true.
    int NodeCount() const { return nn_ + int(added_.size()); }
    int ElementCount() const { return ne_ + int(springs_.size()); }
    // Added nodes are numbered on from the mesh nodes: with 100 mesh nodes, node 101 is added_[0].
    // The number must lie between 1 and NodeCount().
    const TPoint3D& NodeAt(int n) const {
        return n <= nn_ ? s_.Mesh(n).Coordinates : added_[size_t(n - nn_ - 1)];
    }

    ModelStore& s_;
    Uses<StatusControls, MonitorLog, AnalysisWindows, MessagePresenter> nb_;
    const SolverInputSettings& settings_;
    const int lang_;
    // Beside the model, where others may write: a link planted at the
    // input's name is replaced, never written through.
    platform::OutputFile file_;
    std::string buf_;
    platform::FileFault fault_ = platform::FileFault::None;

    int nn_ = 0, ne_ = 0;
    std::vector<TPoint3D> added_;
    std::vector<SupportSpring> springs_;
    std::vector<QString> groupNames_; // 0..group count, with the system groups
    // If the register holds a section, a material, a section and a material, this begins 0, 1, 0,
    // 2. Run fills it before any step, since ExportWord and CheckMaterials look materials up by
    // the 0-based position in an element's word.
    std::vector<int> materialOrdinal_; // by register position (0-based), 0 none
    int materialCount_ = 0;
    // Indexed by the element number from 1, springs included; place 0 is unused. It is filled only
    // when the options list blocks, so blocksSet_ must be tested before reading it.
    std::vector<uint8_t> blocks_;      // block number per element, when blocks are set
    bool blocksSet_ = false;

    struct Hinge {
        int Entry = 0;
        // The sign tells the two uses apart: 7 is object 7 and -7 is group 7. Zero means that the
        // hinge's target was not found.
        int Target = 0; // object number, or -group
        std::vector<int> Objects;
        std::array<bool, 6> Directions{};
        bool Local = false;
    };
    std::vector<Hinge> hinges_;
    // Indexed by the scheme number from 1; place 0 is unused.
    std::vector<SchemeInfo> schemes_;
};

// Gives the word that WriteTypes tests and WriteElements writes. Numbers above ne_ are the added
// springs, whose word is ready as it stands.
int32_t Writer::ExportWord(int e) const {
    if (e > ne_) return springs_[size_t(e - ne_ - 1)].MaterialWord;
    const MeshRecord& r = s_.Mesh(e);
    int32_t w = r.MaterialWord;
    if (r.Type != BoundarySpringType) {
        // The material position becomes its ordinal among the materials; a
        // word that names no material is written negated, as the writer's
        // double negation leaves it.
        const int ordinal = w >= 0 ? materialOrdinal_[size_t(w & 0xFF)] : 0;
        // Only the low byte changes and the upper bytes are kept. If the material at position 2 is
        // the first material of the register, the word 0x0502 becomes 0x0501.
        if (ordinal > 0)
            w = int32_t((uint32_t(w) & ~0xFFu) | uint32_t(ordinal));
        else
            w = -w;
    }
    return w;
}

bool Writer::PrepareSupports() {
    const PropertyRegister& reg = s_.Register;
    const int groups = std::clamp(s_.Counters.GroupCount, 0, MaxGroup);
    // Name 0 is stored too, so that a group's number is its index in the list. The system groups
    // are appended after the model's own, and the number of groups is the size less one.
    groupNames_.clear();
    for (int g = 0; g <= groups; ++g)
        groupNames_.push_back(reg.GroupName(g));
    // Returns the new group's number, or 0 when all 255 are taken. The springs are still written
    // in that case, just without a group bit.
    auto newGroup = [&](const char* polish, const char* english) {
        if (int(groupNames_.size()) - 1 >= MaxGroup) return 0;
        groupNames_.push_back(Tr(s_, polish, english));
        return int(groupNames_.size()) - 1;
    };
    // Appends an added node and its spring together. The returned pointer leads into springs_, so
    // it is valid only until the next call, which may move the vector.
    auto addSpring = [&](int node, const TPoint3D& at, bool rotational, int kind, int group) {
        added_.push_back(at);
        SupportSpring sp;
        sp.MaterialWord = (rotational ? 1 : 0) | (kind << 8);
        sp.Node1 = node;
        // The node has been appended by now, so the size already counts it: with 100 mesh nodes
        // the first added one gets 101, the number by which NodeAt finds it.
        sp.Node2 = nn_ + int(added_.size());
        sp.Group = group;
        sp.Values[0] = SpringStiffness;
        springs_.push_back(sp);
        return &springs_.back();
    };

    // Reactions (4.2): a spring to a node offset by dX, dY, dZ.
    const std::vector<int> reactions = EntriesOf(reg, 4, 2);
    std::vector<std::array<float, 3>> offsets;
    // All offsets are read before any spring is made. A bad cell therefore refuses the export even
    // when no node carries that reaction, and it is reported once, not for each node.
    for (int n : reactions) {
        std::array<float, 3> d{};
        for (int c = 1; c <= 3; ++c) {
            const auto v = Number(n, c);
            if (!v) return false;
            d[size_t(c - 1)] = float(*v);
        }
        offsets.push_back(d);
    }
    const size_t before = springs_.size();
    int reactionGroup = 0;
    // The springs need their group number before it is known whether there will be any, and an
    // empty system group must not be created. So the number the next group would get is taken now:
    // with names 0 to 3 in the list it is 4, and newGroup below appends at that same index. No
    // group may be added in between.
    const int reactionSlot = int(groupNames_.size()) <= MaxGroup ? int(groupNames_.size()) : 0;
    for (int node = 1; node <= nn_; ++node) {
        const MeshRecord& r = s_.Mesh(node);
        for (size_t k = 0; k < reactions.size(); ++k) {
            // A node that carries several reaction entries gets an added node and a spring for
            // each of them.
            if (!r.NodeRegisters.Contains(reactions[k] - 1)) continue;
            const TPoint3D at(r.Coordinates.X + offsets[k][0], r.Coordinates.Y + offsets[k][1],
                              r.Coordinates.Z + offsets[k][2]);
            addSpring(node, at, IsYes(reg.Entry(reactions[k]).Cells[4]), 1, reactionSlot);
        }
    }
    if (springs_.size() > before) reactionGroup = newGroup("Reakcje-Sys", "Reactions-Sys");

    // 2D supports (4.1): springs along -X, -Y and about Z in place of the
    // fixed directions X, Y and fiZ.
    if (s_.Units.Model3D == 0) {
        // Only in a 2D model do rigid supports become springs; in a 3D model WriteNodes turns the
        // same entries into fixed direction codes.
        const std::vector<int> supports = EntriesOf(reg, 4, 1);
        const TPoint3D span = s_.Header.ExtentMax - s_.Header.ExtentMin;
        // The length of the support springs is a twentieth of the diagonal of the model's extent:
        // an extent of 30 by 40 gives a diagonal of 50 and a length of 2.5.
        const float d = std::sqrt(span.X * span.X + span.Y * span.Y + span.Z * span.Z) / 20;
        // The supports share the reactions' system group when there is one. Otherwise they take
        // the next free number, and the group is created after the loop only if a spring was made.
        const int group = reactionGroup ? reactionGroup
                          : int(groupNames_.size()) <= MaxGroup ? int(groupNames_.size())
                                                                : 0;
        const size_t start = springs_.size();
        for (int node = 1; node <= nn_; ++node) {
            const MeshRecord& r = s_.Mesh(node);
            for (int n : supports) {
                if (!r.NodeRegisters.Contains(n - 1)) continue;
                const RegisterEntry& e = reg.Entry(n);
                TPoint3D p = r.Coordinates;
                if (IsYes(e.Cells[1])) addSpring(node, TPoint3D(p.X - d, p.Y, p.Z), false, 1, group);
                if (IsYes(e.Cells[2])) addSpring(node, TPoint3D(p.X, p.Y - d, p.Z), false, 1, group);
                // The spring about Z stands off along Z, out of the model's plane, while the other
                // two lie along their own axes.
                if (IsYes(e.Cells[6])) addSpring(node, TPoint3D(p.X, p.Y, p.Z + d), true, 1, group);
            }
        }
        if (springs_.size() > start && !reactionGroup) newGroup("Reakcje-Sys", "Reactions-Sys");
    }

    // Prescribed displacements (4.4): a spring whose values give the force
    // that pushes the node by the displacement.
    const std::vector<int> displacements = EntriesOf(reg, 4, 4);
    // The values are read as double and in advance, so a bad cell ends the export before any
    // displacement spring exists.
    std::vector<std::array<double, 3>> values;
    for (int n : displacements) {
        std::array<double, 3> v{};
        for (int c = 1; c <= 3; ++c) {
            const auto x = Number(n, c);
            if (!x) return false;
            v[size_t(c - 1)] = *x;
        }
        values.push_back(v);
    }
    // This is taken after the reactions and the 2D supports have added their group, as the number
    // would otherwise be theirs.
    const int displacementSlot = int(groupNames_.size()) <= MaxGroup ? int(groupNames_.size()) : 0;
    const size_t start = springs_.size();
    for (int node = 1; node <= nn_; ++node) {
        const MeshRecord& r = s_.Mesh(node);
        for (size_t k = 0; k < displacements.size(); ++k) {
            if (!r.NodeRegisters.Contains(displacements[k] - 1)) continue;
            const bool rotational = IsYes(reg.Entry(displacements[k]).Cells[4]);
            for (int dir = 0; dir < 3; ++dir) {
                const double v = values[k][size_t(dir)];
                // A component this small counts as not prescribed and gets no spring. Each
                // remaining component has its own node and spring, so one entry can give up to
                // three at a node.
                if (std::fabs(v) <= 1e-7) continue;
                TPoint3D at = r.Coordinates;
                (dir == 0 ? at.X : dir == 1 ? at.Y : at.Z) += float(v);
                SupportSpring* sp = addSpring(node, at, rotational, 3, displacementSlot);
                // The component goes one place after its direction, because Values[0] holds the
                // stiffness. A displacement of 0.002 along Y moves the added node by 0.002 in Y
                // and sets Values[2] to 0.002 * 1.0e10 = 2.0e7.
                sp->Values[size_t(dir + 1)] = float(v * SpringStiffness);
            }
        }
    }
    if (springs_.size() > start) newGroup("Przemieszczenia-Sys", "Displacements-Sys");
    return true;
}

bool Writer::CheckMaterials() {
    // Every element that computes needs a material; none is dropped from
    // the computation in silence.
    int missing = 0;
    for (int e = 1; e <= ne_; ++e) {
        const MeshRecord& r = s_.Mesh(e);
        // The mesh generator asks no material of the point types "----" and
        // "CONTACT"; the springs carry their own stiffness.
        if (r.Type == ContactType || r.Type == BoundarySpringType || r.Type == EmptyElementType) continue;
        // The sign is tested first because a negative word names no material and must not be used
        // for the lookup.
        if (r.MaterialWord >= 0 && materialOrdinal_[size_t(r.MaterialWord & 0xFF)] > 0) continue;
        // The monitor gets at most 100 lines, while the count goes on for the summary: 130
        // elements without material give 100 lines and then "30 more".
        if (++missing <= 100)
            Monitor(
                Tr(s_, "Nie podano materiału dla elementu nr ", "There is not material for element no. ") +
                QString::number(e));
    }
    if (missing > 100)
        Monitor(s_.Language == LanguageEnglish
                    ? QStringLiteral("... and %1 more").arg(missing - 100)
                    : QStringLiteral("... i %1")
                          .arg(PolishCount(missing - 100, "kolejny", "kolejne", "kolejnych")));
    return missing == 0;
}

void Writer::WriteCounts() {
    // Counts the different element types in use, not the elements. The added springs bring in the
    // boundary spring type even when the mesh has none of it.
    std::array<bool, ElementTypeCount + 1> present{};
    for (int e = 1; e <= ne_; ++e)
        if (IsElementType(s_.Mesh(e).Type)) present[size_t(s_.Mesh(e).Type)] = true;
    if (!springs_.empty()) present[BoundarySpringType] = true;
    const int types = int(std::count(present.begin(), present.end(), true));
    // The group count leaves out name 0, which WriteGroups does not write either. These numbers
    // must agree with the lines the later steps write, so anything that adds nodes, springs or
    // groups has to happen before this call.
    const int counts[] = {NodeCount(), types, ElementCount(), 0, materialCount_, s_.Counters.NLS, 6,
                          ElementTypeCount, int(groupNames_.size()) - 1, s_.Counters.UnusedNodeCount};
    for (int c : counts) {
        fields::Int(buf_, c, 5);
        buf_.push_back(' ');
    }
    Eol();
}

void Writer::WriteNodes() {
    const int count = NodeCount();
    // Bit k (1..6) stays set while no element works in direction k at the node.
    std::vector<uint8_t> mask(size_t(count) + 1, 126);
    // Takes away the directions in which an element works at its nodes. Starting from 126, a type
    // with DofMask 14 leaves 112, and the codes of the node become 0 0 0 1 1 1. A node that no
    // element uses keeps 126 and is fixed in all six directions.
    auto clear = [&](int type, int order, const int32_t* nodes) {
        const ElementTypeRow& row = ElementType(type);
        const int all = ElementNodeCount(type, order);
        for (int k = 0; k < all; ++k) {
            if (k >= row.Corners && k < row.ListLength) continue; // the orientation node
            const int n = nodes[k];
            // A node number outside the file's range is passed over, as it would index past the
            // mask.
            if (n >= 1 && n <= count) mask[size_t(n)] &= uint8_t(~row.DofMask);
        }
    };
    for (int e = 1; e <= ne_; ++e) {
        const MeshRecord& r = s_.Mesh(e);
        // An order below 1 is taken as 1, as WriteElements does, so both go through the same
        // number of nodes.
        if (IsElementType(r.Type)) clear(r.Type, std::max<int>(1, r.Order), r.Nodes.data());
    }
    // The springs free directions at both ends, so a mesh node on a spring and its added node are
    // not left fixed in the directions the spring works in.
    for (const SupportSpring& sp : springs_) {
        const int32_t nodes[2] = {sp.Node1, sp.Node2};
        clear(BoundarySpringType, 1, nodes);
    }
    // Fixed directions of the rigid supports; in a 2D model X, Y and fiZ
    // became springs and Z, fiX, fiY are fixed everywhere.
    const bool model2D = s_.Units.Model3D == 0;
    const std::vector<int> supports = EntriesOf(s_.Register, 4, 1);
    for (int n = 1; n <= count; ++n) {
        std::array<int, 6> code{};
        for (int k = 1; k <= 6; ++k)
            code[size_t(k - 1)] = ((mask[size_t(n)] >> k) & 1) || (model2D && k >= 3 && k <= 5);
        // Added nodes are no part of the mesh and have no register set to ask. At a mesh node with
        // several supports the fixed directions add up; an entry can set a code to 1 but does not
        // clear one.
        if (n <= nn_ && !model2D) {
            const SetofByte& regs = s_.Mesh(n).NodeRegisters;
            for (int entry : supports)
                if (regs.Contains(entry - 1))
                    for (int k = 1; k <= 6; ++k)
                        if (IsYes(s_.Register.Entry(entry).Cells[size_t(k)])) code[size_t(k - 1)] = 1;
        }
        fields::Int(buf_, n, 5);
        buf_.push_back(' ');
        for (int c : code) {
            fields::Int(buf_, c, 5);
            buf_.push_back(' ');
        }
        const TPoint3D& p = NodeAt(n);
        for (double v : {double(p.X), double(p.Y), double(p.Z), 0.0}) {
            fields::ExactFixed(buf_, v, 14, 5);
            buf_.push_back(' ');
        }
        Eol();
    }
}

void Writer::WriteMaterials() {
    const PropertyRegister& reg = s_.Register;
    // This list and the ordinals made in Run both follow the register order, so the k-th line
    // written here is the material that elements name by ordinal k.
    const std::vector<int> materials = EntriesOf(reg, 1, 0);
    const int count = std::min(reg.Count, RegisterSize);
    for (int n : materials) {
        const RegisterEntry& e = reg.Entry(n);
        fields::Int(buf_, e.Kind, 3);
        buf_.push_back(' ');
        for (int c = 1; c <= 9; ++c) {
            const QString& cell = e.Cells[size_t(c)];
            // Unlike the cells read through Number, a cell that is empty or no number is no error
            // here and goes out as 0; "auto" goes out as -1.
            double v = 0;
            if (cell == QLatin1String("auto"))
                v = -1.0;
            else if (const auto x = num::ParseComma(cell); x && std::isfinite(*x))
                v = *x;
            fields::ExactSci(buf_, v);
            buf_.push_back(' ');
        }
        // The continuation: the ordinal of the material named in cell 10
        // (counting materials up to it), all materials when none has the name.
        int64_t continuation = 0;
        const QString& next = e.Cells[10];
        if (!next.isEmpty()) {
            // Starts from the value for a name that is not found. With materials at entries 2, 5
            // and 9, naming entry 5 gives 2 and an unknown name gives 3; an empty cell has given 0
            // already.
            continuation = materialCount_;
            int ordinal = 0;
            for (int m = 1; m <= count; ++m) {
                if (reg.Entry(m).Group == 1) ++ordinal;
                if (reg.Entry(m).Cells[0] == next) {
                    continuation = ordinal;
                    break;
                }
            }
        }
        fields::Int(buf_, continuation, 14);
        Eol();
    }
}

void Writer::WriteTypes() {
    std::array<int, ElementTypeCount + 1> count{};
    // Counts only elements whose exported word is above zero, so the sum over the types can be
    // smaller than the element count of WriteCounts.
    for (int e = 1; e <= ElementCount(); ++e) {
        const int type = e <= ne_ ? s_.Mesh(e).Type : BoundarySpringType;
        if (IsElementType(type) && ExportWord(e) > 0) ++count[size_t(type)];
    }
    // Every type gets its line, also one with no elements, so the number of lines is the
    // ElementTypeCount written in the counts.
    for (int t = 1; t <= ElementTypeCount; ++t) {
        const ElementTypeRow& row = ElementType(t);
        const int values[] = {count[size_t(t)], row.ListLength, row.Corners, row.DofPerNode, row.SolverA,
                              row.Family,       row.PerOrderStep, row.SolverB, row.Integration};
        for (size_t k = 0; k < std::size(values); ++k) {
            if (k) buf_.push_back(' ');
            fields::Int(buf_, values[k], 5);
        }
        Eol();
    }
}

void Writer::WriteGroups() {
    for (size_t g = 1; g < groupNames_.size(); ++g) {
        // Control characters are blanked before the test, so a name that starts with one is
        // recognised as starting with a blank. Such a name, or an empty one, is replaced by "##",
        // and the group still has its line and its number.
        const QString name = LineControlsBlanked(groupNames_[g]);
        Text(name.isEmpty() || name.startsWith(QLatin1Char(' ')) ? QStringLiteral("##") : name);
        Eol();
    }
}

// Gives each element, springs included, the number of the block group it belongs to. It needs the
// complete list of group names and must run before WriteElements, which puts the numbers into the
// block words.
bool Writer::AssignBlocks() {
    const QStringList& list = s_.Options.Blocks;
    if (list.isEmpty()) return true;
    blocksSet_ = true;
    SetofByte blockGroups;
    for (const QString& item : list) {
        // The group name is what follows the first colon, so a name may itself contain colons. An
        // item without a colon is ignored, and a name shared by several groups selects all of
        // them.
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString name = item.mid(colon + 1);
        for (size_t g = 0; g < groupNames_.size(); ++g)
            if (groupNames_[g] == name) blockGroups.Include(int(g));
    }
    blocks_.assign(size_t(ElementCount()) + 1, 0);
    bool yesToAll = false;
    for (int e = 1; e <= ElementCount(); ++e) {
        SetofByte groups;
        if (e <= ne_)
            groups = s_.Mesh(e).ElementGroups;
        else if (const int g = springs_[size_t(e - ne_ - 1)].Group)
            groups.Include(g);
        const SetofByte both = groups * blockGroups;
        int block = 0;
        // An element in one block group gets that group's number. One in no block group, or in two
        // of them, ends with 0 and leads to the question below: groups 3 and 7 set 3 first and
        // then 0.
        if (!both.Empty())
            for (int g = 1; g <= MaxGroup; ++g)
                if (both.Contains(g)) block = block == 0 ? g : 0;
        blocks_[size_t(e)] = uint8_t(block);
        // After "yes to all" the loop goes on without asking, because the elements that follow
        // still need their block numbers.
        if (block != 0 || yesToAll) continue;
        const QString text = Tr(s_, "Rozwiązywacz blokowy - błąd przydziału grup. Czy kontynuowac?",
                                "Block solver - error in group defining. Continue?");
        // Without the callback the plain question is used. It has no "yes to all" answer, so it
        // comes again for each such element.
        const int32_t answer = settings_.AskYesNoAll
                                   ? settings_.AskYesNoAll(text)
                                   : ShowMessage(MessageKind::Information, text, mbYes | mbNo);
        if (answer == mrYesToAll) yesToAll = true;
        // With a yes the element keeps block 0 and the export continues.
        if (answer == mrNo || answer == mrCancel) {
            Status(Tr(s_, "Eksport przerwano !", "Eksport aborted !"));
            return false;
        }
    }
    return true;
}

// Resolves the hinge entries (2.3) into object lists before the elements are written, so that
// ReleaseMasks only has to compare positions. It needs the group names, system groups included.
bool Writer::PrepareHinges() {
    const PropertyRegister& reg = s_.Register;
    for (int n : EntriesOf(reg, 2, 3)) {
        const RegisterEntry& e = reg.Entry(n);
        Hinge h;
        h.Entry = n;
        // A whole number in the cell is taken as an object number. Text, or the number 0, is
        // looked up among the group names instead, and the first group of that name is stored as
        // its negative number.
        const auto target = num::ParseInt(e.Cells[1]);
        h.Target = target ? int(std::clamp<int64_t>(*target, INT32_MIN, INT32_MAX)) : 0;
        if (h.Target == 0)
            for (size_t g = 0; g < groupNames_.size(); ++g)
                if (groupNames_[g] == e.Cells[1]) {
                    h.Target = -int(g);
                    break;
                }
        if (h.Target == 0) {
            // Only a hinge that some element uses needs its target; the
            // message comes when such an element is written.
            hinges_.push_back(h);
            continue;
        }
        if (h.Target > 0) {
            h.Objects.push_back(h.Target);
        } else {
            // A group is spelled out into the objects that belong to it now; an empty group gives
            // a hinge that releases nothing.
            for (int i = 1; i <= s_.Header.N; ++i)
                if (std::as_const(s_).Obj(i).Groups.Contains(-h.Target)) h.Objects.push_back(i);
        }
        // Cells 2 to 7 answer for the six directions, stored from index 0.
        for (int c = 0; c < 6; ++c)
            h.Directions[size_t(c)] = IsYes(e.Cells[size_t(c + 2)]);
        h.Local = e.Cells[8] == QLatin1String("local");
        hinges_.push_back(h);
    }
    // A hinge that names no object nor group stops the export when an
    // element carries it.
    for (const Hinge& h : hinges_) {
        // The test is made over the whole mesh before any element line is written, so an
        // unresolved hinge that nobody uses does not stop the export.
        if (h.Target != 0) continue;
        for (int e = 1; e <= ne_; ++e)
            if (s_.Mesh(e).ElementRegisters.Contains(h.Entry - 1)) {
                NumberedMessage(19);
                Monitor(Tr(s_, "Przegub %1 (%2): brak grupy lub obiektu o tej nazwie",
                           "Hinge %1 (%2): no group nor object of that name")
                            .arg(h.Entry)
                            .arg(reg.Entry(h.Entry).Cells[0]));
                return false;
            }
    }
    return true;
}

// Tells whether a node lies on an object, within the merge precision. Only points and lines can be
// hit; other kinds, and object numbers outside the model, give false.
bool Writer::ObjectHits(int object, const TPoint3D& node) const {
    if (object < 1 || object > s_.Header.N) return false;
    const ModelObject& o = std::as_const(s_).Obj(object);
    const float t = s_.Settings.MergePrecision;
    if (o.Kind == KindPoint) return OdlRec(o.Point, node) <= t;
    if (o.Kind != KindLine || o.Len(1) < 2) return false;
    // A line is measured by its first two point references. Both are checked against the number of
    // objects before they are used.
    const int a = o.Ref(1, 1), b = o.Ref(1, 2);
    if (a < 1 || a > s_.Header.N || b < 1 || b > s_.Header.N) return false;
    float x, y, z, offset;
    // Only the returned distance counts here; the coordinates and the offset are outputs the call
    // requires.
    return Rzut_Punktu_na_Prosta(s_.Settings, std::as_const(s_).Obj(a).Point, std::as_const(s_).Obj(b).Point, node, x, y, z, offset) <= t;
}

bool Writer::HingeHits(int hinge, const TPoint3D& node) const {
    // The argument is an index into hinges_, not a register entry number. One object hit is
    // enough, and a hinge without objects never hits.
    for (int object : hinges_[size_t(hinge)].Objects)
        if (ObjectHits(object, node)) return true;
    return false;
}

std::pair<int32_t, int32_t> Writer::ReleaseMasks(const MeshRecord& r) const {
    int32_t first = 0, second = 0;
    if (!IsElementType(r.Type)) return {0, 0};
    const int corners = ElementType(r.Type).Corners;
    for (size_t h = 0; h < hinges_.size(); ++h) {
        const Hinge& hinge = hinges_[h];
        if (!r.ElementRegisters.Contains(hinge.Entry - 1)) continue;
        for (int k = 1; k <= corners && k <= MeshNodesPerElement; ++k) {
            const int n = r.Nodes[size_t(k - 1)];
            // Only nodes lying on one of the hinge's objects are released, so a hinge on an
            // element can act at one end and leave the other alone.
            if (n < 1 || n > nn_ || !HingeHits(int(h), s_.Mesh(n).Coordinates)) continue;
            for (int c = 1; c <= 6; ++c) {
                if (!hinge.Directions[size_t(c - 1)]) continue;
                // Each corner node has six bits, one per direction, with four corners to a mask.
                // Corner 2 in direction 5 sets bit 6 * 1 + 4 = 10, which is 1024; corner 5 in
                // direction 1 begins again with bit 0 of the second mask.
                if (k <= 4)
                    first |= int32_t(1u << (6 * (k - 1) + c - 1));
                else
                    second |= int32_t(1u << (6 * (k - 5) + c - 1));
            }
        }
        first = hinge.Local ? -std::abs(first) : std::abs(first);
        second = hinge.Local ? -std::abs(second) : std::abs(second);
    }
    return {first, second};
}

// Writes one line per element, the mesh's first and then the added springs, which continue the
// numbering. Both branches only fill the same set of variables, so that the two sorts of element
// share one line layout.
void Writer::WriteElements() {
    SetofByte lastGroups;
    std::string lastString;
    for (int e = 1; e <= ElementCount(); ++e) {
        int type, order;
        int32_t second, block;
        const int32_t* nodes;
        const float* values;
        SetofByte groups;
        std::pair<int32_t, int32_t> masks{0, 0};
        int32_t springNodes[2];
        if (e <= ne_) {
            const MeshRecord& r = s_.Mesh(e);
            type = r.Type;
            order = std::max<int>(1, r.Order);
            second = r.NonlinearWord;
            block = r.BlockWord;
            nodes = r.Nodes.data();
            values = r.SpringStiffness.data();
            groups = r.ElementGroups;
            if (!hinges_.empty()) masks = ReleaseMasks(r);
        } else {
            const SupportSpring& sp = springs_[size_t(e - ne_ - 1)];
            type = BoundarySpringType;
            order = 1;
            second = 0;
            block = 0;
            // Copied into a local pair because the line is written from a pointer to consecutive
            // node numbers. The pair lives as long as the loop pass that uses it.
            springNodes[0] = sp.Node1;
            springNodes[1] = sp.Node2;
            nodes = springNodes;
            values = sp.Values.data();
            if (sp.Group) groups.Include(sp.Group);
        }
        // Only the low byte is replaced: a block word of 0x0305 in block 7 becomes 0x0307.
        if (blocksSet_) block = int32_t((uint32_t(block) & ~0xFFu) | blocks_[size_t(e)]);
        const int32_t word = ExportMaterialWord(type, ExportWord(e));
        fields::Int(buf_, e, 5);
        buf_.push_back(' ');
        for (int32_t v : {int32_t(type), second, word, block}) {
            fields::Int(buf_, v, 10);
            buf_.push_back(' ');
        }
        const int count = ElementNodeCount(type, order);
        for (int k = 0; k < count; ++k) {
            fields::Int(buf_, nodes[k], 5);
            buf_.push_back(' ');
        }
        for (int k = 0; k < 6; ++k) {
            fields::ExactSci(buf_, values[k]);
            buf_.push_back(' ');
        }
        fields::Int(buf_, masks.first, 12);
        buf_.push_back(' ');
        fields::Int(buf_, masks.second, 12);
        buf_.push_back(' ');
        // The text of 256 marks is rebuilt only when the groups differ from the previous
        // element's. The test for an empty text is needed for the first element: with no groups it
        // would equal the initial lastGroups and be written without its marks.
        if (lastString.empty() || !(groups == lastGroups)) {
            lastGroups = groups;
            lastString.clear();
            // The mark at offset g belongs to group g, and offset 0 is written as well.
            for (int g = 0; g < 256; ++g)
                lastString.push_back(groups.Contains(g) ? '#' : '-');
        }
        buf_.append(lastString);
        Eol();
    }
}

// Collects what the register's group 3 entries say about each scheme, so that WriteSchemes can go
// scheme by scheme. It also refuses bad numbers and contradictory schemes before the first scheme
// is written.
bool Writer::ScanSchemes() {
    const PropertyRegister& reg = s_.Register;
    const int count = std::min(reg.Count, RegisterSize);
    const int nls = s_.Counters.NLS;
    schemes_.assign(size_t(std::max(nls, 0)) + 1, {});
    int firstName = 0;
    for (int n = 1; n <= count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group != 3 || e.Kind == 7) continue;
        // The scheme number must be readable in every entry that gets here, even in one whose
        // scheme is later found to be out of range and skipped.
        const auto scheme = Integer(n, 1);
        if (!scheme) return false;
        // Taken before the range check, so the name kept for covered schemes may come from an
        // entry whose own scheme is outside 1 to NLS.
        if (e.Kind == 9 && !firstName) firstName = n;
        if (*scheme < 1 || *scheme > nls) continue;
        SchemeInfo& info = schemes_[size_t(*scheme)];
        // Load entries claim a code for their scheme. Kinds 1 to 4 share code 0 and can be mixed
        // in one scheme; kind 2 together with kind 8 claims 0 and 1 and is refused. Kinds that
        // only add names, rows or movement claim nothing.
        int claim = -1;
        switch (e.Kind) {
        case 1: case 2: case 3: case 4: claim = 0; break;
        case 5: claim = 6; break;
        case 6: claim = 4; break;
        case 8: claim = 1; break;
        case 9:
            if (!info.NameEntry) info.NameEntry = n;
            break;
        case 10: {
            const auto rows = Integer(n, 3);
            if (!rows) return false;
            // The multiplier is only checked here; WriteSchemes reads the cell again when it
            // scales the rows.
            if (!Number(n, 4)) return false;
            info.Rows = int(std::clamp<int64_t>(*rows, INT32_MIN, INT32_MAX));
            // A scheme has one source of rows. This entry and the explosion entry (kind 12) each
            // clear the other, so the later one in the register wins.
            info.TimeEntry = n;
            info.ExplosionEntry = 0;
            break;
        }
        case 11: {
            // The range is cut at the last scheme: with 6 schemes, a load that starts at 5 with 4
            // steps marks 5 and 6.
            const auto steps = Integer(n, 2);
            if (!steps) return false;
            // The moving load fills its own scheme and the steps - 1 after it.
            for (int64_t k = 0; k < *steps && *scheme + k <= nls; ++k)
                schemes_[size_t(*scheme + k)].Moving = true;
            break;
        }
        case 12:
            info.Rows = -ExplosionRowCount;
            info.ExplosionEntry = n;
            info.TimeEntry = 0;
            break;
        default:
            break;
        }
        if (claim < 0) continue;
        if (info.Code >= 0 && info.Code != claim) {
            ShowMessage(MessageKind::Information,
                        Tr(s_, "Numer schematu obciążeń już został zarezerwowany -> ",
                           "Load scheme number already was reserved -> ") +
                            QString::number(*scheme),
                        mbOK);
            return false;
        }
        info.Code = claim;
    }
    // A covered scheme without a name of its own takes the first one at all.
    for (int sc = 1; sc <= nls; ++sc)
        if (schemes_[size_t(sc)].Moving && !schemes_[size_t(sc)].NameEntry)
            schemes_[size_t(sc)].NameEntry = firstName;
    return true;
}

bool Writer::WriteSchemes() {
    const PropertyRegister& reg = s_.Register;
    const int nls = s_.Counters.NLS;
    const bool eigen = settings_.AnalysisKind == EigenproblemKind;
    for (int sc = 1; sc <= nls; ++sc) {
        // A copy, so the code and the rows can be changed for writing while schemes_ keeps what
        // the scan found.
        SchemeInfo info = schemes_[size_t(sc)];
        // The time-function file must be there before anything else is asked.
        platform::InputFile timeFile;
        QString timePath;
        if (info.TimeEntry) {
            timePath = reg.Entry(info.TimeEntry).Cells[2];
            // A name given relatively lies beside the model, in the working
            // folder, whatever the program's current folder is.
            if (QFileInfo(timePath).isRelative() && !s_.WorkingFolder.isEmpty() &&
                QFileInfo::exists(QDir(s_.WorkingFolder).filePath(timePath)))
                timePath = QDir(s_.WorkingFolder).filePath(timePath);
            if (!OpenTimeFunction(timeFile, timePath)) {
                NumberedMessage(28);
                Monitor(Tr(s_, "Brak zbioru z funkcją czasu: ", "Data file is missing: ") + timePath);
                return false;
            }
        }
        // A covered scheme gets code 0 whatever was claimed for it, and it needs no load entry of
        // its own.
        if (info.Moving) {
            info.Code = 0;
        } else if (info.Code < 0) {
            // For an eigenproblem a scheme without loads is accepted without asking; any other
            // analysis needs a yes.
            if (!eigen) {
                const QString text =
                    Tr(s_, "Nie zdefiniowano schematu obciążeń -> ", "Load scheme number not defined -> ") +
                    QString::number(sc) + Tr(s_, ". Czy kontynuować?", ". Continue?");
                if (ShowMessage(MessageKind::Information, text, mbYes | mbNo) != mrYes) {
                    Status(Tr(s_, "Eksport przerwano !", "Eksport aborted !"));
                    if (settings_.ReleaseMeshButton) settings_.ReleaseMeshButton();
                    return false;
                }
            }
            info.Code = 0;
            // With no rows both branches below are passed over, so a time function or an explosion
            // curve of an undefined scheme is not written.
            info.Rows = 0;
        }
        // The rows, read and checked before the scheme is written.
        std::vector<std::pair<double, double>> timeRows;
        std::optional<std::vector<ExplosionRow>> curve;
        if (info.TimeEntry && info.Rows != 0) {
            auto refuse = [&](long line) {
                const QString text =
                    lang_ == 1
                        ? QStringLiteral("Time function file %1, line %2: two numbers expected (%3 rows)")
                              .arg(timePath)
                              .arg(line)
                              .arg(info.Rows)
                        : QStringLiteral("Zbiór funkcji czasu %1, wiersz %2: oczekiwano dwóch liczb (%3)")
                              .arg(timePath)
                              .arg(line)
                              .arg(PolishCount(info.Rows, "wiersz", "wiersze", "wierszy"));
                ShowMessage(MessageKind::Error, text, mbOK);
                Monitor(text);
                return false;
            };
            if (info.Rows < 0) return refuse(0);
            // ScanSchemes has already refused a cell that is no number, so the value 1.0 is only a
            // fallback.
            const double multiplier = num::ParseComma(reg.Entry(info.TimeEntry).Cells[4]).value_or(1.0);
            // A line at a time with its length bounded: the time and the value
            // lead the line, and a line cut at the bound is taken only when
            // both numbers end before the cut.
            platform::TextLines lines(timeFile, TimeLineLimit);
            QByteArray text;
            // The counter goes up only for rows that are taken, not for lines read. With 3 rows
            // wanted and a blank line after the second, four lines are read; lines after the last
            // wanted row are not looked at. A file that ends early is refused.
            for (long line = 1; line <= info.Rows;) {
                if (!lines.Next(text)) return refuse(lines.LineNumber() + 1);
                QByteArray words[2];
                qsizetype wordsEnd = 0;
                const TimeRowWords found = SplitTimeRow(text, words, wordsEnd);
                if (found == TimeRowWords::None && !lines.Cut()) continue; // a blank line
                // Of a cut line, the value must end before the cut to be whole.
                if (found != TimeRowWords::Two || (lines.Cut() && wordsEnd >= text.size()))
                    return refuse(lines.LineNumber());
                // The file is read with a decimal point, while the register cells take a comma.
                const auto t = num::ParsePoint(QString::fromLatin1(words[0]));
                const auto v = num::ParsePoint(QString::fromLatin1(words[1]));
                // The product is tested, not just the value, so a number that overflows when
                // multiplied is refused too.
                if (!t || !v || !std::isfinite(*t) || !std::isfinite(*v * multiplier))
                    return refuse(lines.LineNumber());
                timeRows.emplace_back(*t, *v * multiplier);
                ++line;
            }
        } else if (info.ExplosionEntry && info.Rows == -ExplosionRowCount) {
            ExplosionFault fault;
            const auto input = ReadExplosionInput(reg, info.ExplosionEntry, sc, fault);
            if (input) curve = ExplosionCurve(input->Gas, input->Vents);
            if (!curve) {
                // The input was readable but gave no curve, so the fault is laid on cell 3 of the
                // explosion entry. When the input itself failed, the reader has filled in the
                // fault.
                if (input) fault = {info.ExplosionEntry, 3, false};
                const QString text = fault.Message(reg, lang_);
                Monitor(text);
                if (fault.NotANumber)
                    NumberedMessage(16);
                else
                    ShowMessage(MessageKind::Error, text, mbOK);
                return false;
            }
        }

        fields::Int(buf_, sc, 3);
        buf_.push_back(' ');
        // The sign of an explosion scheme's rows serves only this code, so the count goes out as a
        // positive number. It must equal the number of rows written after the node loads.
        fields::Int(buf_, std::abs(int64_t(info.Rows)), 5);
        buf_.push_back(' ');
        fields::Int(buf_, info.Code, 3);
        buf_.push_back(' ');
        if (info.NameEntry) {
            const RegisterEntry& name = reg.Entry(info.NameEntry);
            // The category by what the cell names, whichever language wrote it.
            const int position = SchemeCategoryOfName(name.Cells[2]);
            // When the cell names no category the field is left out and the name follows the code
            // directly.
            if (position >= 0) {
                fields::Int(buf_, position, 3);
                buf_.push_back(' ');
            }
            Text(name.Cells[0]);
        }
        Eol();
        // A node's loads lie in one flat list with six values per scheme, so scheme 3 starts at
        // index 12.
        const size_t at = size_t(sc - 1) * 6;
        // The text of a zero load is made once and appended for each zero value, which saves
        // formatting it for every node and direction.
        std::string zeroLoad;
        fields::Fixed(zeroLoad, 0.0, 14, 7);
        zeroLoad.push_back(' ');
        for (int n = 1; n <= NodeCount(); ++n) {
            fields::Int(buf_, n, 5);
            buf_.push_back(' ');
            const MeshRecord* r = n <= nn_ ? &s_.Mesh(n) : nullptr;
            // Added nodes, nodes without loads and nodes whose list is too short for this scheme
            // all get zeros, so each node has its line in every scheme.
            const bool has = r && r->SchemeLoads && r->SchemeLoads->size() >= at + 6;
            for (size_t k = 0; k < 6; ++k) {
                const float v = has ? (*r->SchemeLoads)[at + k] : 0.0f;
                if (v == 0.0f)
                    buf_.append(zeroLoad);
                else {
                    fields::ExactFixed(buf_, v, 14, 7);
                    buf_.push_back(' ');
                }
            }
            Eol();
        }
        for (const auto& [t, v] : timeRows) {
            fields::ExactFixed(buf_, t, 12, 6);
            buf_.push_back(' ');
            fields::ExactSci(buf_, v);
            Eol();
        }
        if (curve)
            for (const ExplosionRow& row : *curve) {
                fields::ExactFixed(buf_, row.Time, 12, 6);
                buf_.push_back(' ');
                fields::ExactSci(buf_, row.Overpressure);
                Eol();
            }
    }
    return true;
}

void Writer::WriteInitialValues() {
    // Every line has the same six zeros, so their text is made once. It begins with a blank
    // because the node number before it has none after it.
    std::string zeros;
    for (int k = 0; k < 6; ++k) {
        zeros.push_back(' ');
        fields::Fixed(zeros, 0.0, 14, 5);
    }
    zeros.push_back(' ');
    // Each block covers the added nodes as well, so the section has three times NodeCount() lines.
    for (int block = 0; block < 3; ++block)
        for (int n = 1; n <= NodeCount(); ++n) {
            fields::Int(buf_, n, 5);
            buf_.append(zeros);
            Eol();
        }
}

// Writes the group 5 entries, numbered by their order in the register. The four bytes of an
// element's nonlinear word refer to these numbers.
void Writer::WriteNonlinear() {
    const PropertyRegister& reg = s_.Register;
    const std::vector<int> entries = EntriesOf(reg, 5, 0);
    const QStringList directions = PickListItems(PickListId::YieldDirection, lang_);
    const QStringList criteria = PickListItems(PickListId::YieldCriterion, lang_);
    fields::Int(buf_, int64_t(entries.size()), 5);
    Eol();
    for (size_t i = 0; i < entries.size(); ++i) {
        const RegisterEntry& e = reg.Entry(entries[i]);
        fields::Int(buf_, int64_t(i + 1), 5);
        buf_.append("  ");
        fields::Int(buf_, e.Kind, 5);
        buf_.append("  ");
        for (int c = 1; c <= 10; ++c) {
            const QString& cell = e.Cells[size_t(c)];
            // A cell that holds a number goes out as a value. Any other text becomes a
            // whole-number code, negative when the text is recognised and 0 when it is not.
            if (const auto v = num::ParseComma(cell); v && std::isfinite(*v)) {
                fields::ExactSci(buf_, *v);
            } else {
                int64_t code = 0;
                // The lists are tried in a fixed order: yield directions, yield criteria, then the
                // names of the entries themselves. The code is the place counted from 1 and
                // negated, so the second direction gives -2. An entry named like a list item
                // cannot be reached by that name.
                if (const qsizetype d = directions.indexOf(cell); d >= 0)
                    code = -(d + 1);
                else if (const qsizetype k = criteria.indexOf(cell); k >= 0)
                    code = -(k + 1);
                else
                    for (size_t j = 0; j < entries.size(); ++j)
                        if (reg.Entry(entries[j]).Cells[0] == cell) {
                            code = -int64_t(j + 1);
                            break;
                        }
                fields::Int(buf_, code, 14);
            }
            buf_.append("  ");
        }
        Eol();
    }
}

// Section 11, only when an element with a physical entry (kind 5.1) has a
// section entry: the module's fibre bars need the section's shape, which
// the values of section 7 do not give. A count and per section entry its
// register ordinal, the model's length per millimetre (0 for the general
// unit) and its definition text; a count and per such element its number
// and its section's ordinal. Files without it read as before.
void Writer::WriteSectionShapes() {
    const PropertyRegister& reg = s_.Register;
    const std::vector<int> entries = EntriesOf(reg, 5, 0);
    std::vector<std::pair<int, int>> bars; // element, section entry
    std::vector<int> sections;
    for (int e = 1; e <= ne_; ++e) {
        const MeshRecord& r = s_.Mesh(e);
        const int section = r.Section;
        if (section < 1 || section > std::min(reg.Count, RegisterSize)) continue;
        const RegisterEntry& se = reg.Entry(section);
        // Only an entry of kind 2.2 counts as a section with a shape here.
        if (se.Group != 2 || se.Kind != 2) continue;
        bool physical = false;
        for (int b = 0; b < 4; ++b) {
            // The word holds four ordinals of group 5 entries, one per byte, with 0 for none:
            // 0x0201 names entries 1 and 2. The unsigned cast keeps the shift well defined for a
            // negative word. The ordinals match WriteNonlinear because both use the same list.
            const int o = int((uint32_t(r.NonlinearWord) >> (8 * b)) & 0xFFu);
            if (o >= 1 && o <= int(entries.size()) && reg.Entry(entries[size_t(o - 1)]).Kind == 1) physical = true;
        }
        if (!physical) continue;
        bars.push_back({e, section});
        // Each section is listed once, in the order in which the elements first use it.
        if (std::find(sections.begin(), sections.end(), section) == sections.end()) sections.push_back(section);
    }
    // Not even a zero count is written, so the file then ends with the nonlinear section.
    if (bars.empty()) return;
    const double perMm = MillimetreFactor(s_.Units.LengthUnit).value_or(0.0);
    fields::Int(buf_, int64_t(sections.size()), 5);
    Eol();
    for (int section : sections) {
        fields::Int(buf_, section, 5);
        buf_.append("  ");
        fields::ExactSci(buf_, perMm);
        buf_.append("  ");
        Text(reg.Entry(section).Cells[9]);
        Eol();
    }
    fields::Int(buf_, int64_t(bars.size()), 5);
    Eol();
    for (const auto& [e, section] : bars) {
        fields::Int(buf_, e, 5);
        buf_.push_back(' ');
        fields::Int(buf_, section, 5);
        Eol();
    }
}

// Runs the whole export and gives the result. The path is filled in even after a failure, while
// the counts are set only on success.
SolverInputResult Writer::Run() {
    SolverInputResult result;
    result.Path = settings_.Path.isEmpty() ? ReplaceExtension(s_.ModelFileName, QStringLiteral(".ZIV"))
                                           : settings_.Path;
    Status(QStringLiteral(" Eksport do KELTA..."));
    nb_.Get<AnalysisWindows>().SetAnalysisInputName(result.Path);
    nn_ = s_.Counters.NN;
    ne_ = s_.Counters.NE;

    bool ok = false;
    try {
        // Material ordinals by register position.
        materialOrdinal_.assign(RegisterSize, 0);
        // The ordinals must exist before the first step, because CheckMaterials, WriteTypes and
        // WriteElements all look them up.
        for (int n = 1; n <= std::min(s_.Register.Count, RegisterSize); ++n)
            if (s_.Register.Entry(n).Group == 1) materialOrdinal_[size_t(n - 1)] = ++materialCount_;

        fault_ = file_.Open(result.Path);
        if (fault_ != platform::FileFault::None) {
            const QString text = Tr(s_, "Nie można utworzyć zbioru ", "Cannot create the file ") +
                                 result.Path + QStringLiteral(" (") + platform::FileFaultText(fault_, lang_) +
                                 QStringLiteral(")");
            Monitor(text);
            ShowMessage(MessageKind::Error, text, mbOK);
        } else {
            buf_.reserve(5u << 20);
            buf_.append("    1");
            Eol();
            // The supports are prepared with only the first line in the buffer, as the counts of
            // the second line depend on them.
            ok = PrepareSupports();
            if (ok) {
                WriteCounts();
                WriteNodes();
                // Checked after the nodes have been put out, which does no harm: a refusal cancels
                // the file and none of that text is kept.
                ok = CheckMaterials();
            }
            if (ok) {
                WriteMaterials();
                WriteTypes();
                WriteGroups();
                ok = AssignBlocks() && PrepareHinges();
            }
            if (ok) {
                WriteElements();
                // The scan must succeed as a whole before the first scheme is written, since a
                // later register entry can change what holds for an earlier scheme.
                ok = ScanSchemes() && WriteSchemes();
            }
            if (ok) {
                WriteInitialValues();
                WriteNonlinear();
                WriteSectionShapes();
                // The rest of the buffer must be written before the commit, and its own failure
                // has to be seen by the test that follows.
                Flush();
                if (fault_ == platform::FileFault::None) fault_ = file_.Commit();
                if (fault_ != platform::FileFault::None) {
                    const QString text = Tr(s_, "Błąd zapisu zbioru ", "Cannot write the file ") +
                                         result.Path + QStringLiteral(" (") +
                                         platform::FileFaultText(fault_, lang_) + QStringLiteral(")");
                    Monitor(text);
                    ShowMessage(MessageKind::Error, text, mbOK);
                    ok = false;
                }
            }
            // Covers every refusal and the failed commit, so no part-written input is put in
            // place.
            if (!ok) file_.Cancel();
        }
    } catch (const std::bad_alloc&) {
        // Only a lack of memory is caught here; the export then ends like a refused one, with the
        // warning and a result that is not Ok.
        file_.Cancel();
        Monitor(Tr(s_, "Brak pamięci przy eksporcie", "Out of memory in the export"));
        ok = false;
    }

    if (ok) {
        result.Ok = true;
        // The model's own input starts a run of the model as it is now: the
        // record beside it says so until the run's results are written.
        const QString model = s_.ModelFileName;
        // An export to another path leaves the record alone. If the record cannot be written, the
        // monitor says so, but the export still counts as successful.
        if (!model.isEmpty() && SameFilePath(result.Path, ReplaceExtension(model, QStringLiteral(".ZIV"))) &&
            !RecordRunStarted(model, ModelContentDigest(s_), settings_.AnalysisKind))
            Monitor(Tr(s_, "Nie można zapisać zbioru ", "Cannot write the file ") + ResultsRecordPath(model));
        result.Nodes = NodeCount();
        result.Elements = ElementCount();
        result.Schemes = s_.Counters.NLS;
        s_.Settings.SolverFormatFlag = 1;
        Status(Tr(s_, "Eksport OK", "Export OK"));
        Monitor(Tr(s_, "Zapisano w formacie KELTa w zbiorze ", "Wrote to KELTA in file    ") + result.Path);
        Monitor(Tr(s_, "Liczba węzłów             ", "Number of nodes           ") +
                QString::number(result.Nodes));
        Monitor(Tr(s_, "Liczba elementów          ", "Number of elements        ") +
                QString::number(result.Elements));
        Monitor(Tr(s_, "Liczba schematów obciążeń ", "Number of load schemes    ") +
                QString::number(result.Schemes));
    } else {
        const QString warning = Tr(s_, "Eksport - OSTRZEŻENIE !", "Export - WARNING !");
        Status(warning);
        Monitor(warning);
        // After a failure the monitor is brought up if it is hidden, because the reasons are
        // listed there.
        if (!nb_.Get<MonitorLog>().MonitorVisible()) nb_.Get<MonitorLog>().Monitor();
    }
    // Called after success and failure alike, if the caller has given it.
    if (settings_.DisableExportAction) settings_.DisableExportAction();
    Monitor(QStringLiteral("=>"));
    return result;
}

} // namespace

// Makes a new writer for each export, so nothing of an earlier one, such as added springs or
// material ordinals, can get into the next.
SolverInputResult EksportToKelta(ModelStore& store, SolverInputUses nb, const SolverInputSettings& settings) {
    Writer writer(store, nb, settings);
    return writer.Run();
}

} // namespace kelta
