#include "entry/quick_supports.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "entry/entry_register.h"
#include "entry/entry_texts.h"
#include "register/register_kinds.h"
#include "register/register_ops.h"

namespace kelta {

namespace {

constexpr uint8_t BadNumberMessage = 16;
constexpr uint8_t BadSchemeMessage = 20;

const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");

QString YesNo(bool on) {
    return on ? Yes : No;
}

bool Model2D(const ModelStore& store) {
    return store.Units.Model3D == 0;
}

bool Selected(const ModelObject& o) {
    return o.Selected == 1 && o.Kind != KindDeleted;
}

void AttachToSelected(ModelStore& store, int entry) {
    for (int i = 1; i <= store.Header.N; ++i)
        if (Selected(store.Obj(i))) store.Obj(i).Registers.Include(entry - 1);
}

// Appends an entry of group.kind with its default cells, unnamed; 0 (and the
// refusal shown) when the register is full.
int Append(ModelStore& store, Uses<MessagePresenter> nb, int group, int kind) {
    const int n = AppendPendingEntry(store, nb, group, kind);
    if (n != 0) store.Register.Entry(n).Cells[0].clear(); // the caller names it
    return n;
}

bool RoomFor(ModelStore& store, Uses<MessagePresenter> nb, int entries) {
    if (store.Register.Count + entries <= RegisterSize) return true;
    ShowEntryMessage(store, nb, MessageKind::Error, RegisterFullMessage(store.Language));
    return false;
}

// X, Y, Z, fiX, fiY, fiZ of a support button at a counter.
std::array<bool, 6> SupportRestraints(int button, int counter, bool model2D) {
    const bool odd = counter % 2 == 1;
    switch (button) {
    case FixedSupport:
        return model2D ? std::array<bool, 6>{true, true, true, true, true, false}
                       : std::array<bool, 6>{true, true, true, false, false, false};
    case SlidingSupport:
        return {odd, !odd, true, model2D, model2D, false};
    case ClampedSupport:
        return {true, true, true, true, true, true};
    case GuidedSupport:
        return {!odd, odd, true, true, true, true};
    default: // RotationSupport
        return {false, false, true, true, true, true};
    }
}

struct LoadDirection {
    const char* Direction;
    bool Negative;
};

LoadDirection LoadDirectionAt(int button, int c, bool model2D) {
    static const char* const planeDistributed[4] = {"x", "y", "normal-F", "tangent-F"};
    static const char* const spaceDistributed[5] = {"x", "y", "z", "normal-F", "tangent-F"};
    static const char* const axes[3] = {"x", "y", "z"};
    static const char* const rotations[3] = {"fix", "fiy", "fiz"};
    switch (button) {
    case DistributedLoad:
        if (model2D) return {planeDistributed[c % 8 % 4], c % 8 >= 4};
        return {spaceDistributed[c % 10 % 5], c % 10 >= 5};
    case MomentLoad:
        if (model2D) return {"fiz", c % 2 == 1};
        return {rotations[c % 3], c % 6 >= 3};
    default: // ForceLoad
        if (model2D) return {axes[c % 4 % 2], c % 4 >= 2};
        return {axes[c % 3], c % 6 >= 3};
    }
}

QString SignedValue(const QString& text, bool negative) {
    if (!negative) return text;
    if (text.startsWith(QLatin1Char('-'))) return QLatin1Char('+') + text.mid(1);
    return QLatin1Char('-') + text;
}

// The counters restart when the window works on another object.
void FollowObject(QuickSupportState& state, bool model2D) {
    if (state.CountedObject == state.Object) return;
    ZerujLiczniki(state, 0, model2D);
    state.CountedObject = state.Object;
}

void Advance(QuickSupportState& state, int button, bool wraps) {
    int& c = state.Counters[size_t(button)];
    c = wraps ? (c + 1) % 4 : c + 1;
}

// The entry of a scheme's name: the first of kind 3.9 named so; 0 none.
int SchemeNameEntry(const PropertyRegister& reg, const QString& name) {
    for (int n = 1; n <= reg.Count; ++n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group == 3 && e.Kind == 9 && e.Cells[0] == name) return n;
    }
    return 0;
}

bool StillMade(const ModelStore& store, const QuickSupportState& state, int kind) {
    const PropertyRegister& reg = store.Register;
    if (state.MadeEntry < 1 || state.MadeEntry > reg.Count || state.MadeObject != state.Object) return false;
    const RegisterEntry& e = reg.Entry(state.MadeEntry);
    return state.MadeKind == kind && e.Group == 3 && e.Kind == kind && e.Cells[0] == state.MadeName;
}

// The hinge cells X, Y, Z, fiX, fiY, fiZ ("Yes" released) of a routine.
std::array<bool, 6> HingeReleases(int routine, int counter) {
    const bool odd = counter % 2 == 1;
    switch (routine) {
    case 1:
        return {false, false, false, false, false, true};
    case 2:
        return {odd, !odd, false, false, false, false};
    default:
        return {!odd, odd, false, false, false, false};
    }
}

int HingeButtonOf(int routine) {
    static const int buttons[4] = {0, MomentHinge, SlidingHinge, CrossHinge};
    return buttons[routine];
}

bool IsMultiline(const ModelObject& o) {
    return o.Kind == KindLine && o.Len(2) > 1;
}

// The objects that hold each point in their point list, or each line in
// their line list, built once per click.
struct Holders {
    std::unordered_map<int, std::vector<int>> ByPoint, ByLine;
    explicit Holders(const ModelStore& store) {
        for (int i = 1; i <= store.Header.N; ++i) {
            const ModelObject& o = std::as_const(store).Obj(i);
            if (o.Kind < KindLine || IsMultiline(o)) continue;
            for (int k = 1; k <= o.Len(1); ++k)
                ByPoint[o.Ref(1, k)].push_back(i);
            if (o.Kind >= KindSurface)
                for (int k = 1; k <= o.Len(2); ++k)
                    ByLine[o.Ref(2, k)].push_back(i);
        }
    }
};

// One hinge of a routine for object o at target t; false when the register
// is full.
bool MakeHinge(ModelStore& store, Uses<MessagePresenter> nb, QuickSupportState& state, const Holders& holders,
               int routine, int o, int t) {
    const int button = HingeButtonOf(routine);
    const bool model2D = Model2D(store);
    ZerujLiczniki(state, button, model2D);
    const int counter = state.Counters[size_t(button)];
    PropertyRegister& reg = store.Register;
    int n = Append(store, nb, 2, 3);
    if (n == 0) return false;
    {
        RegisterEntry& e = reg.Entry(n);
        e.Cells[0] = NumMaterStr(reg, QStringLiteral("Hing"));
        e.Cells[1] = QString::number(t);
        const auto released = HingeReleases(routine, counter);
        for (int c = 0; c < 6; ++c)
            e.Cells[size_t(2 + c)] = YesNo(released[size_t(c)]);
        e.Cells[8] = QStringLiteral("global");
        e.Cells[9] = QString::number(counter);
    }
    // An earlier hinge at the same target that releases the same takes the
    // new cells; the X and Y hinges match whichever of X and Y they release.
    const RegisterEntry& made = reg.Entry(n);
    for (int m = 1; m < n; ++m) {
        RegisterEntry& e = reg.Entry(m);
        if (e.Group != 2 || e.Kind != 3) continue;
        bool same = e.Cells[1] == made.Cells[1];
        for (int c = routine == 1 ? 2 : 4; same && c <= 8; ++c)
            same = e.Cells[size_t(c)] == made.Cells[size_t(c)];
        if (!same) continue;
        for (int c = 0; c <= 9; ++c)
            e.Cells[size_t(c)] = made.Cells[size_t(c)];
        CancelNewEntry(reg, n);
        n = m;
        break;
    }
    const ModelObject& owner = std::as_const(store).Obj(o);
    const ModelObject& target = std::as_const(store).Obj(t);
    if (owner.Kind == target.Kind) {
        const auto& byTarget = target.Kind == KindPoint ? holders.ByPoint : holders.ByLine;
        if (const auto it = byTarget.find(t); it != byTarget.end())
            for (int i : it->second)
                if (store.Obj(i).Kind > target.Kind) store.Obj(i).Registers.Include(n - 1);
    } else {
        store.Obj(o).Registers.Include(n - 1);
    }
    return true;
}

} // namespace

int CounterStart(int button, bool model2D) {
    if (!model2D) return 0;
    if (button == DistributedLoad) return 5;
    if (button == ForceLoad) return 3;
    return 0;
}

void ZerujLiczniki(QuickSupportState& state, int button, bool model2D) {
    for (int b = 1; b < int(state.Counters.size()); ++b)
        if (b != button) state.Counters[size_t(b)] = CounterStart(b, model2D);
}

QuickOutcome SupportClick(ModelStore& store, Uses<RegisterWindowLink, MessagePresenter> nb,
                          QuickSupportState& state, int button) {
    if (state.Object < 1 || state.Object > store.Header.N) return QuickOutcome::Nothing;
    const bool model2D = Model2D(store);
    FollowObject(state, model2D);
    ZerujLiczniki(state, button, model2D);
    if (!RoomFor(store, nb, 1)) return QuickOutcome::Refused;
    // The picked object's rigid supports go first: a second click replaces.
    KasujPS(store, nb, state.Object, 4, 1, 0);
    const int n = Append(store, nb, 4, 1);
    if (n == 0) return QuickOutcome::Refused;
    RegisterEntry& e = store.Register.Entry(n);
    const int counter = state.Counters[size_t(button)];
    e.Cells[0] = NumMaterStr(store.Register, QStringLiteral("Sup"));
    const auto restraints = SupportRestraints(button, counter, model2D);
    for (int c = 0; c < 6; ++c)
        e.Cells[size_t(1 + c)] = YesNo(restraints[size_t(c)]);
    e.Cells[7] = QString::number(counter);
    AttachToSelected(store, n);
    Advance(state, button, true);
    store.Settings.MeshStale = 1; // the node codes follow
    return QuickOutcome::SupportsMade;
}

QuickOutcome LoadClick(ModelStore& store, Uses<MessagePresenter> nb, QuickSupportState& state, int button,
                       const LoadChoice& choice) {
    if (choice.Scheme <= 0) {
        MessageOut(store, nb, BadSchemeMessage);
        return QuickOutcome::Refused;
    }
    if (!num::ParseComma(choice.Value)) {
        MessageOut(store, nb, BadNumberMessage);
        return QuickOutcome::Refused;
    }
    const bool model2D = Model2D(store);
    FollowObject(state, model2D);
    ZerujLiczniki(state, button, model2D);
    const int kind = button == DistributedLoad ? 2 : 1;
    int& counter = state.Counters[size_t(button)];
    const int start = CounterStart(button, model2D);
    // A later click turns the entry this window made for this object; any
    // other newest entry is left alone and the cycle starts again.
    const bool turn = counter != start && StillMade(store, state, kind);
    if (!turn) counter = start;
    PropertyRegister& reg = store.Register;
    const bool nameMissing = SchemeNameEntry(reg, choice.SchemeName) == 0;
    if (!RoomFor(store, nb, int(nameMissing) + int(!turn))) return QuickOutcome::Refused;
    if (nameMissing) {
        const int s = Append(store, nb, 3, 9);
        RegisterEntry& e = reg.Entry(s);
        e.Cells[0] = choice.SchemeName;
        e.Cells[1] = QString::number(choice.Scheme);
        e.Cells[2] = choice.Category;
    }
    int n = state.MadeEntry;
    if (!turn) {
        n = Append(store, nb, 3, kind);
        static const char* const prefixes[16] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, "q",     "M",     "P"};
        RegisterEntry& e = reg.Entry(n);
        e.Cells[0] = NumMaterStr(reg, QString::fromLatin1(prefixes[button]));
        e.Cells[1] = QString::number(choice.Scheme);
        state.MadeEntry = n;
        state.MadeKind = kind;
        state.MadeObject = state.Object;
        state.MadeName = e.Cells[0];
    }
    const LoadDirection d = LoadDirectionAt(button, counter, model2D);
    RegisterEntry& e = reg.Entry(n);
    e.Cells[2] = SignedValue(choice.Value, d.Negative);
    e.Cells[3] = QString::fromLatin1(d.Direction);
    AttachToSelected(store, n);
    Advance(state, button, false);
    store.Settings.MeshStale = 1; // the nodal loads follow
    return QuickOutcome::LoadsMade;
}

DeadLoadResult DeadLoadClick(ModelStore& store, Uses<RegisterWindowLink, MessagePresenter> nb, bool down,
                             const LoadChoice& choice) {
    if (choice.Scheme <= 0) {
        MessageOut(store, nb, BadSchemeMessage);
        return {};
    }
    PropertyRegister& reg = store.Register;
    int last = 0;
    for (int n = 1; n <= reg.Count; ++n)
        if (reg.Entry(n).Group == 3 && reg.Entry(n).Kind == 4) last = n;
    if (store.Units.GeneralUnits) return {};
    DeadLoadResult r{false, true};
    if (down) {
        const bool permanent =
            choice.Category == QStringLiteral("Stałe") || choice.Category == QStringLiteral("Permanent");
        if (permanent && last == 0) {
            const int n = Append(store, nb, 3, 4);
            if (n == 0) return {};
            RegisterEntry& e = reg.Entry(n);
            e.Cells[0] = QStringLiteral("G");
            e.Cells[1] = QString::number(choice.Scheme);
            e.Cells[2] = QString::fromLatin1(SelfWeightFactor);
            e.Cells[3] = Model2D(store) ? QStringLiteral("y") : QStringLiteral("z");
            for (int i = 1; i <= store.Header.N; ++i)
                if (store.Obj(i).Kind != KindDeleted) store.Obj(i).Registers.Include(n - 1);
            r.Down = true;
        }
    } else if (last != 0) {
        UsunMaterial(store, nb.Get<RegisterWindowLink>(), last - 1);
    }
    return r;
}

QuickOutcome UstawPrzegub(ModelStore& store, Uses<MessagePresenter> nb, QuickSupportState& state,
                          int targetKind) {
    const int routine = state.HingeButton;
    if (routine < 1 || routine > 3) return QuickOutcome::Nothing;
    if (!RoomFor(store, nb, 1)) return QuickOutcome::Refused;
    FollowObject(state, Model2D(store));
    const Holders holders(store);
    std::vector<int> selected;
    for (int i = 1; i <= store.Header.N; ++i)
        if (Selected(std::as_const(store).Obj(i))) selected.push_back(i);
    for (int o : selected) {
        const ModelObject& owner = std::as_const(store).Obj(o);
        const int list = targetKind == 1 ? 1 : 2;
        std::vector<int> targets;
        for (int k = 1; k <= owner.Len(list); ++k)
            targets.push_back(owner.Ref(list, k));
        for (int t : targets) {
            if (t < 1 || t > store.Header.N) continue;
            if (!MakeHinge(store, nb, state, holders, routine, o, t)) return QuickOutcome::HingesMade;
        }
    }
    Advance(state, HingeButtonOf(routine), true);
    return QuickOutcome::HingesMade;
}

void KasujPS(ModelStore& store, Uses<RegisterWindowLink> nb, int object, int group, int kind, int scheme) {
    if (object < 1 || object > store.Header.N) return;
    if (group == 2 && kind != 3) return;
    PropertyRegister& reg = store.Register;
    for (int n = reg.Count; n >= 1; --n) {
        const RegisterEntry& e = reg.Entry(n);
        if (!std::as_const(store).Obj(object).Registers.Contains(n - 1) || e.Group != group) continue;
        if (kind != 0 && e.Kind != kind) continue;
        if (group == 3 && e.Cells[1] != QString::number(scheme)) continue;
        bool heldElsewhere = false;
        for (int i = 1; i <= store.Header.N && !heldElsewhere; ++i) {
            const ModelObject& o = std::as_const(store).Obj(i);
            heldElsewhere = o.Kind != KindDeleted && o.Selected != 1 && o.Registers.Contains(n - 1);
        }
        if (heldElsewhere) {
            for (int i = 1; i <= store.Header.N; ++i)
                if (store.Obj(i).Selected == 1) store.Obj(i).Registers.Exclude(n - 1);
        } else {
            UsunMaterial(store, nb.Get<RegisterWindowLink>(), n - 1);
        }
    }
}

bool DeleteSupports(ModelStore& store, Uses<RegisterWindowLink> nb, int object) {
    if (object < 1 || object > store.Header.N) return false;
    KasujPS(store, nb, object, 4, 0, 0);
    return true;
}

bool DeleteHinges(ModelStore& store, Uses<RegisterWindowLink> nb, int object) {
    if (object < 1 || object > store.Header.N) return false;
    if (std::as_const(store).Obj(object).Kind != KindPoint) {
        KasujPS(store, nb, object, 2, 3, 0);
        return true;
    }
    PropertyRegister& reg = store.Register;
    for (int n = reg.Count; n >= 1; --n) {
        const RegisterEntry& e = reg.Entry(n);
        if (e.Group == 2 && e.Kind == 3 && e.Cells[1] == QString::number(object))
            UsunMaterial(store, nb.Get<RegisterWindowLink>(), n - 1);
    }
    return true;
}

bool DeleteLoads(ModelStore& store, Uses<RegisterWindowLink> nb, int object, int scheme) {
    if (object < 1 || object > store.Header.N) return false;
    KasujPS(store, nb, object, 3, 0, scheme);
    return true;
}

} // namespace kelta
