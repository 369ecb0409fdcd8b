#include "entry/attach.h"

#include <algorithm>
#include <utility>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/undo_history.h"
#include "entry/command_scope.h"
#include "entry/entry_texts.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

bool Listed(int group, int kind) {
    if (group == AttachLoads) return kind < 9 || kind > 13;
    if (group == AttachNonlinear) return kind != 6;
    return true;
}

bool OneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// The entry at a 0-based register position, when the list's mapping still
// names an entry of the group (the register may have changed since).
const RegisterEntry* MappedEntry(const ModelStore& s, int group, int position) {
    if (position < 0 || position >= s.Register.Count) return nullptr;
    const RegisterEntry& e = s.Register.Entry(position + 1);
    return e.Group == group ? &e : nullptr;
}

// The positions the request attaches: the chosen one, or every listed one.
std::vector<int> Chosen(const ModelStore& s, const AttachRequest& r) {
    std::vector<int> out;
    auto take = [&](int position) {
        if (MappedEntry(s, r.Group, position)) out.push_back(position);
    };
    if (r.Item == 0) {
        for (int p : r.Positions)
            take(p);
    } else if (r.Item > 0 && r.Item <= int(r.Positions.size())) {
        take(r.Positions[size_t(r.Item - 1)]);
    }
    return out;
}

// One pass over the mesh for every object whose indexes changed.
void UpdateElements(ModelStore& s, Uses<ModelViewControls, SolidViewServices> nb,
                    const std::vector<char>& changed) {
    bool any = false;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        MeshRecord& m = s.Mesh(e);
        const int src = m.SourceObject;
        if (src < 1 || src >= int(changed.size()) || !changed[size_t(src)]) continue;
        m.Section = std::as_const(s).Obj(src).Section;
        m.Material = std::as_const(s).Obj(src).Material;
    }
    for (char c : changed)
        any = any || c;
    if (!any) return;
    s.Settings.MeshStale = 1;
    if (nb.Get<ModelViewControls>().SolidViewOn()) {
        nb.Get<SolidViewServices>().ReleaseSolidView(s);
        nb.Get<ModelViewControls>().Repaint();
    }
}

void Detach(ModelObject& o, int position) {
    o.Registers.Exclude(position);
}

QString KindName(const ModelStore& s, int kind) {
    static const EntryText names[] = {
        {"Punkty", "Points"}, {"Linie", "Lines"}, {"Powierzchnie", "Surfaces"}, {"Bryły", "Bodies"}};
    return kind >= 1 && kind <= 4 ? Tr(s, names[kind - 1]) : QString();
}

QString UntypedQuestion(const ModelStore& s, int kind, int num) {
    if (s.Language == 1) return QStringLiteral("First attach type of object. Continue?");
    const QChar cr(u'\r');
    return QStringLiteral("Zaznaczyłeś ") + KindName(s, kind) + QStringLiteral(" nr ") + QString::number(num) +
           QStringLiteral(" który nie ma typu.") + cr +
           QStringLiteral("Najprawdopodoniej źle zaznaczyłeś. W zaznaczaniu pomocny jest panel TYP OBIEKTU, "
                          "użyj go.") +
           cr + QStringLiteral("Najpierw przydziel typ obiektu, a potem materiały i parametry!!.") + cr +
           QStringLiteral("Typ to wskazanie, przykładowo, która linia jest belką, czy powierzchnia płytą lub "
                          "tarczą. W tym celu kliknij PRZYDZIEL -> TYPY.ELEM") +
           cr + QStringLiteral("Jeżeli dalej nie rozumiesz to daj sobie spokój.") + cr +
           QStringLiteral("Czy kontynuować?");
}

bool NeedsType(int group) {
    return group == AttachMaterials || group == AttachParameters || group == AttachNonlinear;
}

// A load entry of another scheme goes as a copy of its own.
bool NeedsCopy(const ModelStore& s, int position, int scheme) {
    return s.Register.Entry(position + 1).Cells[1].trimmed().toInt() != scheme;
}

// Appends the copy of a load entry for the scheme; its number.
int AppendLoadCopy(ModelStore& s, int position, int scheme) {
    const RegisterEntry src = s.Register.Entry(position + 1);
    const int n = ++s.Register.Count;
    RegisterEntry& e = s.Register.Entry(n);
    e.ClearEntry();
    e.Group = src.Group;
    e.Kind = src.Kind;
    e.Cells = src.Cells; // cells 2 to 10: values and, for trapezoids and temperatures, both points
    e.Cells[0] = (src.Cells[0] + QLatin1Char('.') + QString::number(scheme)).left(80);
    e.Cells[1] = QString::number(scheme);
    return n;
}

} // namespace

AttachList UstawComboBoxForm13(ModelStore& s, int group) {
    AttachList list;
    list.Items << QStringLiteral("ALL");
    for (int n = 1; n <= s.Register.Count; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group != group || !Listed(group, e.Kind)) continue;
        list.Items << e.Cells[0];
        list.Positions.push_back(n - 1);
        const int k = int(list.Positions.size());
        if (k + 1 <= RegisterSize) s.Register.Entry(k + 1).Reserved = uint8_t(n - 1);
    }
    return list;
}

bool AttachFits(int group, int kind, const ModelObject& o, bool all) {
    const int t = o.ElementType;
    switch (group) {
    case AttachParameters:
        if (all) {
            if (o.Kind == KindLine) return kind != 1;
            if (o.Kind == KindSurface) return kind != 2;
            if (o.Kind == KindSolid) return kind != 1 && kind != 2;
            return true;
        }
        if (kind == 2) return OneOf(t, {1, 2, 18, 19, 20});
        if (kind == 1) return OneOf(t, {3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 17, 22});
        return OneOf(kind, {3, 4, 6});
    case AttachLoads:
        if (o.Kind == KindPoint) return OneOf(kind, {1, 5, 6, 8, 13});
        return OneOf(kind, {2, 3, 4, 5, 6, 8});
    case AttachNonlinear:
        return OneOf(kind, {1, 2, 3, 4, 5, 7, 8});
    default:
        return true;
    }
}

// True when some object takes part; otherwise the user is told that the
// command did nothing and why.
static bool SomeObjectTakesPart(const ModelStore& s, Uses<MessagePresenter> nb, const CommandScope& scope) {
    for (int i = 1; i <= s.Header.N; ++i)
        if (std::as_const(s).Obj(i).Kind > 0 && scope.TakesPart(s, i)) return true;
    ShowEntryMessage(s, nb, MessageKind::Information, Tr(s, entry_text::NothingToAttach));
    return false;
}

AttachOutcome PrzydzielMaterObcPar(ModelStore& s, AttachUses nb, const AttachRequest& r) {
    const CommandScope scope = CommandScope::Of(s, r.GroupText, r.Filter);
    if (!SomeObjectTakesPart(s, nb, scope)) return AttachOutcome::NoObjects;
    const std::vector<int> chosen = Chosen(s, r);
    const bool all = r.Item == 0;
    const int N = s.Header.N;
    auto entryKind = [&s](int position) { return int(s.Register.Entry(position + 1).Kind); };

    // The load copies are counted before anything is attached.
    if (r.Group == AttachLoads && !all && !chosen.empty() && NeedsCopy(s, chosen[0], r.Scheme)) {
        int copies = 0;
        for (int i = 1; i <= N; ++i)
            if (std::as_const(s).Obj(i).Kind > 0 && scope.TakesPart(s, i) && AttachFits(r.Group, entryKind(chosen[0]), std::as_const(s).Obj(i), false))
                ++copies;
        if (s.Register.Count + copies > RegisterSize) {
            ShowEntryMessage(s, nb, MessageKind::Error, RegisterFullMessage(s.Language));
            return AttachOutcome::RegisterFull;
        }
    }

    AttachOutcome outcome = AttachOutcome::Done;
    int32_t Q = 0;
    std::vector<char> changed(size_t(N) + 1, 0);
    for (int i = 1; i <= N; ++i) {
        ModelObject& o = s.Obj(i);
        if (o.Kind == 0) continue;
        if (o.ElementType == 0 && NeedsType(r.Group)) {
            if (Q != 0 || !scope.TakesPart(s, i)) continue;
            const int32_t a = ShowEntryMessage(s, nb, MessageKind::Confirmation, UntypedQuestion(s, o.Kind, i),
                                               mbYes | mbNo | mbYesToAll);
            if (a == mrYesToAll) {
                Q = a;
                continue;
            }
            if (a == mrYes) continue;
            outcome = AttachOutcome::Stopped;
            break;
        }
        if (!scope.TakesPart(s, i)) continue;
        switch (r.Group) {
        case AttachMaterials:
            for (int p = 0; p < s.Register.Count; ++p)
                if (o.Registers.Contains(p) && s.Register.Entry(p + 1).Group == AttachMaterials) Detach(o, p);
            o.Material = 0;
            for (int p : chosen) {
                o.Registers.Include(p);
                o.Material = uint8_t(p + 1);
            }
            changed[size_t(i)] = 1;
            break;
        case AttachParameters: {
            // The kinds that this attach brings are detached first (never
            // hinges); with "ALL", those of the listed entries that fit.
            std::vector<int> kinds;
            for (int p : chosen)
                if (!all || AttachFits(r.Group, entryKind(p), o, true)) kinds.push_back(entryKind(p));
            for (int p = 0; p < s.Register.Count; ++p) {
                const RegisterEntry& e = s.Register.Entry(p + 1);
                if (!o.Registers.Contains(p) || e.Group != AttachParameters || e.Kind == 3) continue;
                if (std::find(kinds.begin(), kinds.end(), int(e.Kind)) == kinds.end()) continue;
                Detach(o, p);
                if (o.Section == p + 1) o.Section = 0;
            }
            for (int p : chosen) {
                const int k = entryKind(p);
                if (!AttachFits(r.Group, k, o, all)) continue;
                o.Registers.Include(p);
                if (k == 1 || k == 2) o.Section = uint8_t(p + 1);
            }
            changed[size_t(i)] = 1;
            break;
        }
        case AttachLoads:
            for (int p : chosen) {
                if (!AttachFits(r.Group, entryKind(p), o, all)) continue;
                if (!all && NeedsCopy(s, p, r.Scheme))
                    o.Registers.Include(AppendLoadCopy(s, p, r.Scheme) - 1);
                else
                    o.Registers.Include(p);
                changed[size_t(i)] = 1; // the nodal loads follow
            }
            break;
        default: // boundary conditions and nonlinear parameters
            for (int p : chosen)
                if (AttachFits(r.Group, entryKind(p), o, all)) {
                    o.Registers.Include(p);
                    changed[size_t(i)] = 1; // the node codes, springs and nonlinear words follow
                }
            break;
        }
    }
    UpdateElements(s, nb, changed);
    s.UndoEnabled = true;
    KopiaDanych(s, nb);
    return outcome;
}

bool KasujMaterial(ModelStore& s, AttachUses nb, const AttachRequest& r) {
    const CommandScope scope = CommandScope::Of(s, r.GroupText, r.Filter);
    if (!SomeObjectTakesPart(s, nb, scope)) return false;
    int only = -1; // "ALL": every entry of the group
    if (r.Item > 0) {
        const std::vector<int> chosen = Chosen(s, r);
        if (chosen.empty()) return true;
        only = chosen[0];
    }
    const int N = s.Header.N;
    std::vector<char> changed(size_t(N) + 1, 0);
    for (int i = 1; i <= N; ++i) {
        if (std::as_const(s).Obj(i).Kind == 0 || !scope.TakesPart(s, i)) continue;
        ModelObject& o = s.Obj(i);
        for (int p = 0; p < s.Register.Count; ++p) {
            if (!o.Registers.Contains(p) || s.Register.Entry(p + 1).Group != r.Group) continue;
            if (only >= 0 && only != p) continue;
            Detach(o, p);
            // Only the index that named the detached entry goes: a hinge
            // taken off a beam leaves its section.
            if (r.Group == AttachMaterials && o.Material == p + 1) o.Material = 0;
            if (r.Group == AttachParameters && o.Section == p + 1) o.Section = 0;
            changed[size_t(i)] = 1;
        }
    }
    UpdateElements(s, nb, changed);
    s.UndoEnabled = true;
    KopiaDanych(s, nb);
    return true;
}

void AktualizujWidok3D(ModelStore& s, Uses<ModelViewControls, SolidViewServices> nb, int num) {
    if (num < 1 || num > s.Header.N) return;
    std::vector<char> changed(size_t(num) + 1, 0);
    changed[size_t(num)] = 1;
    UpdateElements(s, nb, changed);
}

} // namespace kelta
