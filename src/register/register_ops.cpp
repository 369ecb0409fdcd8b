#include "register/register_ops.h"

#include <QHash>
#include <limits>
#include <utility>
#include <vector>

#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/undo_history.h"
#include "platform/file_access.h"
#include "platform/program_launch.h"

namespace kelta {

namespace {

bool IsSectionKind(const RegisterEntry& e) {
    return e.Group == 2 && (e.Kind == 1 || e.Kind == 2);
}
bool IsMaterial(const RegisterEntry& e) {
    return e.Group == 1;
}

bool NameTaken(const PropertyRegister& reg, const QString& name) {
    for (int n = 1; n <= reg.Count; ++n)
        if (reg.Entry(n).Cells[0] == name) return true;
    return false;
}

// The number an object's section or material byte holds after entry nn + 1
// is deleted; 0 when it named the deleted entry.
uint8_t Renumbered(uint8_t number, int nn) {
    return number > nn + 1 ? uint8_t(number - 1) : number;
}

} // namespace

void StoreCell(RegisterEntry& entry, int cell, const QString& text) {
    if (cell < 0 || cell >= RegisterCells) return;
    entry.Cells[cell] = text.left(RegisterCellLength);
}

int NumMater(const PropertyRegister& reg, const QString& name, const QString& cell1) {
    for (int n = 1; n <= reg.Count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Cells[0] == name && e.Cells[1] == cell1) return n;
    }
    return 0;
}

QString FreeName(const PropertyRegister& reg, const QString& prefix, int first) {
    // At most 256 names are taken, so a free one is found within 257 tries.
    for (int n = std::max(1, first);; ++n) {
        QString candidate = prefix + QString::number(n);
        if (!NameTaken(reg, candidate)) return candidate;
    }
}

QString NumMaterStr(const PropertyRegister& reg, const QString& prefix) {
    return FreeName(reg, prefix, 1);
}

QString IsNameofMaterial(const PropertyRegister& reg, const QString& txt, int mat) {
    if (reg.Count <= 1 || mat < 0 || mat >= reg.Count) return txt;
    const QString& name = reg.Entry(mat + 1).Cells[0];
    for (int j = 0; j < reg.Count; ++j)
        if (j != mat && reg.Entry(j + 1).Cells[0] == name) return txt + QStringLiteral("-1");
    return txt;
}

int RepeatedMaterial(const PropertyRegister& reg, const SetofByte& groups, int mat) {
    if (reg.Count <= 1 || mat < 0 || mat >= reg.Count) return 0;
    const RegisterEntry& e = reg.Entry(mat + 1);
    for (int j = 0; j < reg.Count; ++j) {
        if (j == mat) continue;
        const RegisterEntry& other = reg.Entry(j + 1);
        if (!groups.Contains(other.Group)) continue;
        bool same = true;
        for (int c = 1; c <= 9 && same; ++c)
            same = other.Cells[c] == e.Cells[c];
        if (same) return j + 1;
    }
    return 0;
}

bool NotUsedMaterials(ModelStore& store, RegisterOpsUses nb, const SetofByte& groups, bool erase) {
    const PurgeFinding f = FindUnusedEntries(store, groups, erase);
    if (!f.Deleted.Empty()) DeleteEntries(store, nb.Get<RegisterWindowLink>(), f.Deleted);
    if (f.Found && erase) KopiaDanych(store, nb);
    return f.Found;
}

bool PurgeReplacedEntries(ModelStore& store, RegisterWindowLink& registerWindow, const SetofByte& replaced) {
    if (replaced.Empty()) return false;
    // Judged against the register as it stays, every other entry in place.
    const PurgeFinding f = FindUnusedEntries(store, SetofByte{1, 2, 3, 4, 5}, false);
    SetofByte gone;
    for (int i = 0; i < store.Register.Count; ++i) {
        if (!replaced.Contains(i) || !f.Unused.Contains(i)) continue;
        // A material that some entry continues through cell 10 stays, as
        // the register's own purge keeps it.
        const RegisterEntry& e = store.Register.Entry(i + 1);
        bool continued = false;
        for (int n = 1; n <= store.Register.Count && !continued; ++n)
            continued = store.Register.Entry(n).Cells[10] == e.Cells[0];
        if (!(IsMaterial(e) && continued)) gone.Include(i);
    }
    DeleteEntries(store, registerWindow, gone);
    return !gone.Empty();
}

PurgeFinding FindUnusedEntries(const ModelStore& store, const SetofByte& groups, bool erase) {
    const PropertyRegister& reg = store.Register;
    // Every entry that an object carries, in one pass over the objects.
    SetofByte carried;
    for (int o = 1; o <= store.Header.N; ++o)
        if (store.HasObjectRecord(o)) carried = carried + std::as_const(store).Obj(o).Registers;
    const bool anyObject = store.Header.N >= 1;

    // The texts of cells 1 to 10 of the entries still in the register, and
    // of their cells 10, counted, so that a name is looked up at once.
    // Deleting an entry takes its texts away, as the entries after it see it.
    QHash<QString, int> named, continued;
    for (int n = 1; n <= reg.Count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        for (int c = 1; c < RegisterCells; ++c)
            ++named[e.Cells[c]];
        ++continued[e.Cells[10]];
    }
    auto forget = [&](const RegisterEntry& e) {
        for (int c = 1; c < RegisterCells; ++c)
            --named[e.Cells[c]];
        --continued[e.Cells[10]];
    };

    PurgeFinding f;
    for (int i = 0; i < reg.Count; ++i) {
        const RegisterEntry& e = reg.Entry(i + 1);
        if (!groups.Contains(e.Group)) {
            // A record with no valid group is damage: it goes whatever erase says.
            if (e.Group < 1 || e.Group > RegisterGroupCount) {
                f.Deleted.Include(i);
                forget(e);
            }
            continue;
        }
        const QString& name = e.Cells[0];
        int own = 0;
        for (int c = 1; c < RegisterCells; ++c)
            own += e.Cells[c] == name;
        const auto it = named.constFind(name);
        const bool namedElsewhere = it != named.constEnd() && *it - own > 0;
        const bool used =
            carried.Contains(i) || (anyObject && e.Kind >= 9 && e.Kind <= 13) || namedElsewhere;
        if (used) continue;
        f.Found = true;
        f.Unused.Include(i);
        // A material that some entry (itself included) continues through
        // cell 10 is reported but never erased.
        const bool continuedMaterial = IsMaterial(e) && continued.value(name) > 0;
        if (erase && !continuedMaterial) {
            f.Deleted.Include(i);
            forget(e);
        }
    }
    return f;
}

void DeleteEntries(ModelStore& store, RegisterWindowLink& registerWindow, const SetofByte& positions) {
    PropertyRegister& reg = store.Register;
    std::vector<int> gone; // positions, increasing
    for (int p = 0; p < reg.Count; ++p)
        if (positions.Contains(p)) gone.push_back(p);
    if (gone.empty()) return;
    // What each entry is, for the section and material numbers of objects.
    std::array<uint8_t, 257> sectionKind{}, material{};
    for (int n = 1; n <= reg.Count; ++n) {
        sectionKind[size_t(n)] = IsSectionKind(reg.Entry(n));
        material[size_t(n)] = IsMaterial(reg.Entry(n));
    }

    // An object's section and material numbers after the deletions, as one
    // deletion after another leaves them; worked out once per pair met.
    struct Numbers {
        uint8_t Section, Material, Cleared;
    };
    std::vector<int32_t> memo(256 * 256, -1);
    auto renumber = [&](uint8_t section, uint8_t mat) {
        int32_t& m = memo[size_t(section) * 256 + mat];
        if (m < 0) {
            Numbers r{section, mat, 0};
            for (size_t k = 0; k < gone.size() && !r.Cleared; ++k) {
                const int original = gone[k];
                const int nn = original - int(k); // its position when it goes
                if ((sectionKind[size_t(original + 1)] && r.Section == nn + 1) ||
                    (material[size_t(original + 1)] && r.Material == nn + 1)) {
                    r = {0, 0, 1};
                } else {
                    r.Section = Renumbered(r.Section, nn);
                    r.Material = Renumbered(r.Material, nn);
                }
            }
            m = r.Section | (r.Material << 8) | (r.Cleared << 16);
        }
        return Numbers{uint8_t(m & 0xff), uint8_t((m >> 8) & 0xff), uint8_t(m >> 16)};
    };

    // Register sets: the deleted bits go, the bits above them move down.
    std::array<int16_t, 256> bitTo{};
    for (int b = 0, next = 0; b < 256; ++b)
        bitTo[size_t(b)] = positions.Contains(b) && b < reg.Count ? int16_t(-1) : int16_t(next++);
    const int lowest = gone.front();
    auto compact = [&](SetofByte& set) {
        auto& bytes = set.Bytes();
        bool above = false;
        for (int j = lowest >> 3; j < 32 && !above; ++j)
            above = bytes[size_t(j)] >> (j == lowest >> 3 ? (lowest & 7) : 0);
        if (!above) return;
        SetofByte out;
        for (int j = 0; j < 32; ++j)
            for (unsigned b = bytes[size_t(j)]; b; b &= b - 1) {
                const int bit = j * 8 + __builtin_ctz(b);
                if (bitTo[size_t(bit)] >= 0) out.Include(bitTo[size_t(bit)]);
            }
        set = out;
    };

    for (int o = 1; o <= store.Header.N; ++o) {
        if (!store.HasObjectRecord(o)) continue;
        ModelObject& obj = store.Obj(o);
        if (obj.Section > lowest || obj.Material > lowest) {
            const Numbers r = renumber(obj.Section, obj.Material);
            if (r.Cleared) obj.ElementType = 0;
            obj.Section = r.Section;
            obj.Material = r.Material;
        }
        compact(obj.Registers);
    }
    const int last = std::max(store.Counters.NN, store.Counters.NE);
    for (int m = 1; m <= last; ++m) {
        if (!store.HasMeshRecord(m)) continue;
        MeshRecord& rec = store.Mesh(m);
        if (m <= store.Counters.NE) compact(rec.ElementRegisters);
        if (m <= store.Counters.NN) compact(rec.NodeRegisters);
    }

    // The surviving entries move down; the group-name slots and reserved
    // bytes belong to the record positions and stay.
    int to = 0;
    for (int from = 0; from < reg.Count; ++from) {
        if (positions.Contains(from)) continue;
        if (to != from) {
            RegisterEntry& t = reg.Entry(to + 1);
            const RegisterEntry& f = reg.Entry(from + 1);
            t.Group = f.Group;
            t.Kind = f.Kind;
            t.Cells = f.Cells;
        }
        ++to;
    }
    for (int p = to; p < reg.Count; ++p) {
        RegisterEntry& e = reg.Entry(p + 1);
        e.Group = 0;
        e.Kind = 0;
        for (auto& c : e.Cells)
            c.clear();
    }
    reg.Count = to;
    registerWindow.RefreshRegisterWindow();
}

void RemoveAndShiftDown(SetofByte& set, int n) {
    if (n < 0 || n > 255) return;
    auto& b = set.Bytes();
    const int byte = n >> 3, bit = n & 7;
    auto carry = [&](int j) { return j < 31 ? uint8_t((b[j + 1] & 1u) << 7) : uint8_t(0); };
    const unsigned cur = b[byte];
    const unsigned low = cur & ((1u << bit) - 1u);
    const unsigned high = (cur >> (bit + 1)) << bit;
    b[byte] = uint8_t(low | high | carry(byte));
    for (int j = byte + 1; j < 32; ++j)
        b[j] = uint8_t((b[j] >> 1) | carry(j));
}

bool UsunMaterial(ModelStore& store, RegisterWindowLink& registerWindow, int nn) {
    PropertyRegister& reg = store.Register;
    if (nn < 0 || nn >= reg.Count) return false;
    const RegisterEntry deleted = reg.Entry(nn + 1);

    // Objects: the numbers of their section and material entries follow the
    // entries they name; an object whose section (2.1, 2.2) or material
    // (group 1) entry goes loses its element type, section and material.
    for (int o = 1; o <= store.Header.N; ++o) {
        if (!store.HasObjectRecord(o)) continue;
        ModelObject& obj = store.Obj(o);
        const bool lostSection = IsSectionKind(deleted) && obj.Section == nn + 1;
        const bool lostMaterial = IsMaterial(deleted) && obj.Material == nn + 1;
        if (lostSection || lostMaterial) {
            obj.ElementType = 0;
            obj.Section = 0;
            obj.Material = 0;
        } else {
            obj.Section = Renumbered(obj.Section, nn);
            obj.Material = Renumbered(obj.Material, nn);
        }
        RemoveAndShiftDown(obj.Registers, nn);
    }

    // Mesh records: node and element sets; their section bytes and material
    // words follow when the mesh is regenerated.
    const int last = std::max(store.Counters.NN, store.Counters.NE);
    for (int m = 1; m <= last; ++m) {
        if (!store.HasMeshRecord(m)) continue;
        MeshRecord& rec = store.Mesh(m);
        if (m <= store.Counters.NE) RemoveAndShiftDown(rec.ElementRegisters, nn);
        if (m <= store.Counters.NN) RemoveAndShiftDown(rec.NodeRegisters, nn);
    }

    // The later entries move down; the group-name slots and the reserved
    // bytes belong to the record positions and stay.
    for (int i = nn + 1; i < reg.Count; ++i) {
        RegisterEntry& to = reg.Entry(i);
        const RegisterEntry& from = reg.Entry(i + 1);
        to.Group = from.Group;
        to.Kind = from.Kind;
        to.Cells = from.Cells;
    }
    RegisterEntry& lastEntry = reg.Entry(reg.Count);
    lastEntry.Group = 0;
    lastEntry.Kind = 0;
    for (auto& c : lastEntry.Cells)
        c.clear();
    --reg.Count;

    registerWindow.RefreshRegisterWindow();
    return true;
}

QString DefaultEntryName(const PropertyRegister& reg, int group, int kind) {
    const QString prefix = RegisterKindPrefix(group, kind);
    if (prefix.isEmpty()) return {};
    int ofKind = 0;
    for (int n = 1; n <= reg.Count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group == group && e.Kind == kind) ++ofKind;
    }
    return FreeName(reg, prefix, ofKind + 1);
}

NewEntry BeginNewEntry(PropertyRegister& reg, int group, int kind, const NewEntryContext& context) {
    NewEntry result;
    if (reg.Count >= RegisterSize) {
        result.Status = NewEntryStatus::RegisterFull;
        return result;
    }
    ++reg.Count;
    result.Number = reg.Count;
    reg.Entry(reg.Count).ClearEntry();
    result.Cells = DefaultCells(group, kind, context);
    if (FindRegisterKind(group, kind)) result.Cells[0] = DefaultEntryName(reg, group, kind);
    return result;
}

void CancelNewEntry(PropertyRegister& reg, int number) {
    if (number < 1 || number != reg.Count) return;
    reg.Entry(number).ClearEntry();
    --reg.Count;
}

QString RegisterFullMessage(int language) {
    if (language == 1)
        return QStringLiteral(
            "The register is full (256 entries). Delete unused entries by command CLEAR first.");
    return QStringLiteral(
        "Rejestr jest pełny (256 wpisów). Najpierw usuń nieużywane wpisy poleceniem CLEAR.");
}

QString TimeFunctionDialogCaption(int language) {
    return language == 1 ? QStringLiteral("Type name of file...")
                         : QStringLiteral("Podaj zbiór z funkcją czasu...");
}

namespace {

// The first two blank-separated words of a line.
int SplitWords(const QByteArray& line, QByteArray (&words)[2]) {
    int count = 0;
    const char* p = line.constData();
    const char* end = p + line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
    while (count < 2) {
        while (p < end && blank(*p))
            ++p;
        if (p == end) break;
        const char* start = p;
        while (p < end && !blank(*p))
            ++p;
        words[count++] = QByteArray(start, p - start);
    }
    return count;
}

} // namespace

std::optional<int> ReadTimeFunctionFile(const QString& path, platform::FileFault* fault) {
    using platform::FileFault;
    if (fault) *fault = FileFault::None;
    platform::InputFile file;
    // A file that another program is still writing may refuse a moment; a
    // path that is no regular file, or a file too large, never becomes one.
    constexpr int Tries = 3;
    FileFault opened = FileFault::None;
    for (int t = 0; t < Tries; ++t) {
        opened = file.Open(path);
        if (opened == FileFault::None || opened == FileFault::NotRegularFile ||
            opened == FileFault::TooLarge || opened == FileFault::NotEnoughMemory)
            break;
        if (t + 1 < Tries) platform::SleepMs(100);
    }
    if (opened != FileFault::None) {
        if (fault) *fault = opened;
        return std::nullopt;
    }
    // A line at a time: the time and the value lead the line, whatever
    // follows them is not kept, so even a very long line costs little memory.
    platform::TextLines lines(file, 4096);
    QByteArray line;
    QByteArray words[2];
    int pairs = 0;
    while (lines.Next(line)) {
        const int count = SplitWords(line, words);
        if (count == 0 && !lines.Cut()) continue;
        if (count < 2 || !num::ParsePoint(QString::fromLatin1(words[0])) ||
            !num::ParsePoint(QString::fromLatin1(words[1])))
            return std::nullopt;
        if (pairs == std::numeric_limits<int>::max()) return std::nullopt;
        ++pairs;
    }
    if (lines.Fault() != FileFault::None) {
        if (fault) *fault = lines.Fault();
        return std::nullopt;
    }
    return pairs;
}

} // namespace kelta
