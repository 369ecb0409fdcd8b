#include "core/model_cleaning.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/coincidence_grid.h"
#include "core/geometry_vectors.h"
#include "core/language.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "core/numbers.h"
#include "core/options.h"

namespace kelta {

namespace {

// Monitor and status texts, Polish and English.
struct Texts {
    const char* pl;
    const char* en;
};
constexpr Texts MergingStatus{"Scalanie modelu... ", "Merging model... "};
constexpr Texts MergingLog{"Scalanie modelu... ", "Merging model... ... "};
constexpr Texts MergingEnd{"Zakończenie scalania modelu. OK. ", "Merging model is ended. OK. "};
constexpr Texts CleaningStart{"Czyszczenie pliku danych... ", "Data file cleaning... "};
constexpr Texts CleaningEnd{"Zakończenie czyszczenia pliku. OK. ", "Data file cleaning is ended. OK. "};
constexpr Texts Rejected{"Wyrzucono %1.", "Rejected %1 objects."};
constexpr Texts MergedWith{"  z  ", "  with  "};
// What a pass merges: node, line, multiline, surface (the solid pass uses the surface text).
constexpr Texts MergedKind[4] = {{"Scalono węzeł ", "Merged node "},
                                 {"Scalono linię ", "Merged line "},
                                 {"Scalono multilinię ", "Merged multiline "},
                                 {"Scalono powierzchnię ", "Merged surface "}};

QString Tr(const ModelStore& s, const Texts& t) {
    return QString::fromUtf8(s.Language == 0 ? t.pl : t.en);
}

bool IsObject(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && s.HasObjectRecord(i);
}

// The last object number that has a record.
int LastRecord(const ModelStore& s) {
    int n = s.Header.N;
    while (n > 0 && !s.HasObjectRecord(n))
        --n;
    return n;
}

// Rewrites the object-number cells of the register through f (new number of
// an object, or -1 to leave the cell).
template <typename F> void RewriteObjectCells(ModelStore& store, F&& f) {
    const auto& table = ObjectNumberCells();
    for (int n = 1; n <= std::min(store.Register.Count, RegisterSize); ++n) {
        RegisterEntry& e = store.Register.Entry(n);
        for (const ObjectCells& row : table) {
            if (row.Group != e.Group || row.Kind != e.Kind) continue;
            auto rewrite = [&](int cell) {
                QString& text = e.Cells[size_t(cell)];
                const auto v = num::ParseInt(text);
                // Not an integer: no object named (a must-be-integer cell that
                // is not one is left as it is rather than stopping halfway).
                if (!v || *v <= 0 || *v > INT32_MAX) return;
                const int to = f(int(*v));
                if (to >= 0 && to != *v) text = QString::number(to).left(RegisterCellLength);
            };
            for (int c : row.MustBeInteger)
                rewrite(c);
            for (int c : row.MayBeText)
                rewrite(c);
        }
    }
}

// Survivor of object v after the merges so far (v itself when not merged).
int Resolve(const std::vector<int32_t>& into, int v) {
    for (int guard = 0; v > 0 && v < int(into.size()) && into[size_t(v)] && into[size_t(v)] != v; ++guard) {
        if (guard > int(into.size())) break;
        v = into[size_t(v)];
    }
    return v;
}

class Merger {
  public:
    Merger(ModelStore& s, Uses<StatusControls, RegisterWindowLink, MonitorLog> nb, const OptionsSettings& o,
           int od, int dof)
        : s_(s), nb_(nb), opt_(o), od_(std::max(1, od)), do_(std::min(dof, LastRecord(s))),
          into_(size_t(std::max(0, LastRecord(s))) + 1, 0) {
        if (opt_.AppendParameters) transfer_.Include(1), transfer_.Include(2);
        if (opt_.AppendLoads) transfer_.Include(3);
        if (opt_.AppendSupports) transfer_.Include(4);
    }

    int Run() {
        grid_.InitXYMac(s_);
        std::vector<GridItem> items;
        items.reserve(size_t(std::max(0, s_.Header.N)));
        for (int i = 1; i <= s_.Header.N && s_.HasObjectRecord(i); ++i)
            if (std::as_const(s_).Obj(i).Kind > 0) items.push_back({i, std::as_const(s_).Obj(i).Point});
        grid_.EnterMany(items);
        nb_.Get<StatusControls>().SetStatusText(Tr(s_, MergingStatus));
        nb_.Get<MonitorLog>().MonitorAppend(Tr(s_, MergingLog));

        PassPoints();
        PassLines(false);
        PassLines(true);
        PassSurfaces();
        PassSolids();
        grid_.FreeXYMac();

        if (merged_) {
            RewriteObjectCells(s_, [&](int v) { return v < int(into_.size()) ? Resolve(into_, v) : -1; });
        }
        // The register is left whole: an entry the user typed and has not
        // attached yet is his work, and a merge is no reason to lose it
        // (the register's "CLEAR" removes unused entries when asked to).
        nb_.Get<RegisterWindowLink>().ResetRegisterWindow();
        nb_.Get<MonitorLog>().MonitorAppend(Tr(s_, MergingEnd));
        nb_.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
        if (!nb_.Get<MonitorLog>().MonitorVisible()) nb_.Get<MonitorLog>().Monitor();
        return merged_;
    }

  private:
    bool InRange(int i) const { return i >= od_ && i <= do_; }

    std::vector<int32_t> ListOf(int obj, int l) const {
        const ModelObject& o = std::as_const(s_).Obj(obj);
        std::vector<int32_t> v;
        for (int k = 1; k <= std::min<int>(o.Len(l), ObjectListSize); ++k)
            v.push_back(o.Ref(l, k));
        return v;
    }

    // The points of the objects named in list 2, object by object.
    std::vector<int32_t> SidePoints(int obj) const {
        std::vector<int32_t> v;
        for (int32_t side : ListOf(obj, 2))
            if (IsObject(s_, side))
                for (int32_t p : ListOf(side, 1))
                    v.push_back(p);
        return v;
    }

    void Merge(int b, int s, int text) {
        ModelObject& ob = s_.Obj(b);
        ModelObject& os = s_.Obj(s);
        os.Groups = os.Groups + ob.Groups;
        if (opt_.AppendParameters) os.ElementType = ob.ElementType;
        for (int n = 1; n <= RegisterSize; ++n)
            if (ob.Registers.Contains(n - 1) && transfer_.Contains(s_.Register.Entry(n).Group))
                os.Registers.Include(n - 1);
        ob.Kind = KindDeleted;
        if (s != b) into_[size_t(b)] = s;
        ++merged_;
        passMerged_ = true;
        nb_.Get<MonitorLog>().MonitorAppend(
            QStringLiteral("%1%2%3%4.").arg(Tr(s_, MergedKind[text])).arg(b).arg(Tr(s_, MergedWith)).arg(s));
    }

    // Points references to merged objects of this pass at their survivors,
    // in list l of the objects in range that pick accepts.
    template <typename Pick> void Redirect(int l, Pick&& pick) {
        if (!passMerged_) return;
        passMerged_ = false;
        for (int i = od_; i <= do_; ++i) {
            ModelObject& o = s_.Obj(i);
            if (!pick(o)) continue;
            for (int k = 1; k <= std::min<int>(o.Len(l), ObjectListSize); ++k) {
                int32_t& r = o.Ref(l, k);
                if (r > 0 && r < int32_t(into_.size())) r = Resolve(into_, r);
            }
        }
    }

    void PassPoints() {
        for (int b = od_; b <= do_; ++b) {
            if (std::as_const(s_).Obj(b).Kind != KindPoint) continue;
            const int s = SprawdzPunkt2(s_, grid_, std::as_const(s_).Obj(b).Point, b);
            if (s > 0) Merge(b, s, 0);
        }
        Redirect(1, [](const ModelObject& o) { return o.Kind >= KindLine && o.Kind <= KindSolid; });
    }

    // Simple lines (fewer than two members), then multilines (not one member).
    void PassLines(bool multilines) {
        const float t = s_.Settings.MergePrecision;
        users_.Build(s_, KindLine);
        for (int b = od_; b <= do_; ++b) {
            const ModelObject& o = std::as_const(s_).Obj(b);
            if (o.Kind != KindLine) continue;
            if (multilines ? o.Len(2) == 1 : o.Len(2) >= 2) continue;
            const std::vector<int32_t> items = ListOf(b, 1);
            int s = SprawdzLinie2(s_, grid_, users_, o.Point, b, items);
            if (!multilines && o.Len(1) >= 2 && IsObject(s_, o.Ref(1, 1)) && IsObject(s_, o.Ref(1, 2)) &&
                OdlRec(std::as_const(s_).Obj(o.Ref(1, 1)).Point, std::as_const(s_).Obj(o.Ref(1, 2)).Point) <=
                    t)
                s = b; // its two ends coincide: the line goes
            if (s > 0) Merge(b, s, multilines ? 2 : 1);
        }
        if (multilines)
            Redirect(2, [](const ModelObject& o) { return o.Kind == KindSurface || o.Kind == KindSolid; });
        else
            Redirect(2, [](const ModelObject& o) {
                return o.Kind > KindPoint && !(o.Kind == KindLine && o.Len(2) == 1);
            });
    }

    void PassSurfaces() {
        users_.Build(s_, KindSurface);
        for (int b = od_; b <= do_; ++b) {
            if (std::as_const(s_).Obj(b).Kind != KindSurface) continue;
            const int s =
                SprawdzPowierzchnie2(s_, grid_, users_, std::as_const(s_).Obj(b).Point, b, SidePoints(b));
            if (s > 0) Merge(b, s, 3);
        }
        Redirect(3, [](const ModelObject& o) { return o.Kind == KindSolid; });
    }

    void PassSolids() {
        users_.Build(s_, KindSolid);
        for (int b = od_; b <= do_; ++b) {
            if (std::as_const(s_).Obj(b).Kind != KindSolid) continue;
            const int s = SprawdzBryly2(s_, grid_, users_, std::as_const(s_).Obj(b).Point, b, SidePoints(b));
            if (s > 0) Merge(b, s, 3);
        }
        Redirect(3, [](const ModelObject& o) { return o.Kind == KindSolid; });
    }

    ModelStore& s_;
    Uses<StatusControls, RegisterWindowLink, MonitorLog> nb_;
    const OptionsSettings& opt_;
    int od_, do_;
    std::vector<int32_t> into_; // into_[b]: the survivor b was merged into (0 none)
    SetofByte transfer_;
    XYGridIndex grid_;
    PointUsers users_; // the objects of the pass under way by their points
    int merged_ = 0;
    bool passMerged_ = false;
};

// The register entries that are thicknesses or sections (kinds 2.1 and 2.2),
// as a set of register bits.
SetofByte SectionEntries(const ModelStore& s) {
    SetofByte set;
    const int count = std::min(s.Register.Count, RegisterSize);
    for (int n = 1; n <= count; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group == 2 && (e.Kind == 1 || e.Kind == 2)) set.Include(n - 1);
    }
    return set;
}

// An object without a valid section entry takes the first attached thickness
// or section entry (kinds 2.1 and 2.2). Returns the lowest object repaired,
// 0 when none was.
int RepairSections(ModelStore& s) {
    const int count = std::min(s.Register.Count, RegisterSize);
    const SetofByte sections = SectionEntries(s);
    if (sections.Empty()) return 0; // nothing any object could take
    int first = 0;
    // Read through the const store: only the records repaired count as changed.
    const ModelStore& cs = s;
    for (int i = 1; i <= s.Header.N && s.HasObjectRecord(i); ++i) {
        const ModelObject& o = cs.Obj(i);
        const bool simpleLine = o.Kind == KindLine && o.Len(2) == 1;
        if (!simpleLine && o.Kind != KindSurface) continue;
        if (o.Section >= 1 && o.Section <= count) continue;
        const SetofByte attached = o.Registers * sections;
        for (int n = 1; n <= count; ++n)
            if (attached.Contains(n - 1)) {
                s.Obj(i).Section = uint8_t(n);
                if (!first) first = i;
                break;
            }
    }
    return first;
}

// Which of objects 1..N stay: live objects in some group, less every object
// built on one that goes. A position in a reference list has a meaning (an
// arc's end and centre, a surface's side i at corner i, a solid's faces), so
// a line, surface or solid that loses a reference goes with it instead of
// being reshaped; objects built on it follow in turn.
std::vector<char> KeptObjects(const ModelStore& store, int N) {
    std::vector<char> keep(size_t(N) + 1, 0);
    for (int o = 1; o <= N; ++o) {
        const ModelObject& r = std::as_const(store).Obj(o);
        keep[size_t(o)] = r.Kind > 0 && !r.Groups.Empty();
    }
    auto losesReference = [&](const ModelObject& r) {
        for (int l = 1; l <= 4; ++l)
            for (int j = 1; j <= std::min<int>(r.Len(l), ObjectListSize); ++j) {
                const int32_t v = r.Ref(l, j);
                if (v >= 1 && v <= N && !keep[size_t(v)]) return true;
            }
        return false;
    };
    // A chain point -> line -> multiline -> surface -> solid is a few links
    // long, so this settles in a few sweeps.
    for (bool changed = true; changed;) {
        changed = false;
        for (int o = 1; o <= N; ++o) {
            if (!keep[size_t(o)] || std::as_const(store).Obj(o).Kind < KindLine) continue;
            if (losesReference(std::as_const(store).Obj(o))) keep[size_t(o)] = 0, changed = true;
        }
    }
    return keep;
}

int RoundUpCapacity(int k) {
    return k <= 0 ? 0 : ((k + ObjectCapacityStep - 1) / ObjectCapacityStep) * ObjectCapacityStep;
}

// Object o goes to its new number map[o] (nothing when it is removed) and its
// references follow the map. Every reference of a kept object names a kept
// object, so the lists keep their length and every position its meaning.
void MoveAndRenumber(ModelStore& store, const std::vector<int32_t>& map, int N, int o) {
    const int to = map[size_t(o)];
    if (!to) return;
    if (to == o) {
        // An object that keeps its number is written only when a reference
        // of it changes, so that the records left as they were count as
        // unchanged.
        const ModelObject& r = std::as_const(store).Obj(o);
        bool renumbered = false;
        for (int l = 1; l <= 4 && !renumbered; ++l)
            for (int j = 1; j <= std::min<int>(r.Len(l), ObjectListSize); ++j) {
                const int32_t v = r.Ref(l, j);
                if (v >= 1 && v <= N && map[size_t(v)] != v) {
                    renumbered = true;
                    break;
                }
            }
        if (!renumbered) return;
    }
    if (to < o) store.Obj(to) = store.Obj(o);
    ModelObject& r = store.Obj(to);
    for (int l = 1; l <= 4; ++l)
        for (int j = 1; j <= std::min<int>(r.Len(l), ObjectListSize); ++j) {
            int32_t& v = r.Ref(l, j);
            if (v >= 1 && v <= N) v = map[size_t(v)];
        }
}

// After the objects were moved: the register follows, the count and the
// storage shrink to the k objects kept.
void Packed(ModelStore& store, Uses<RegisterWindowLink> nb, const std::vector<int32_t>& map, int k) {
    RenumberRegisterObjects(store, map);
    nb.Get<RegisterWindowLink>().ResetRegisterWindow();
    store.Header.N = k;
    const int capacity = RoundUpCapacity(k);
    if (capacity < store.Header.ObjectCapacity) {
        store.TruncateObjects(capacity);
        store.Header.ObjectCapacity = capacity;
    }
}

int CleaningEnded(ModelStore& store, Uses<StatusControls, MonitorLog> nb, std::vector<int32_t>&& map, int N,
                  int k, std::vector<int32_t>* oldToNew) {
    if (oldToNew) *oldToNew = std::move(map);
    const int removed = N - k;
    nb.Get<MonitorLog>().MonitorAppend(Tr(store, CleaningEnd));
    nb.Get<MonitorLog>().MonitorAppend(Tr(store, Rejected)
                                           .arg(store.Language == LanguageEnglish
                                                    ? QString::number(removed)
                                                    : PolishCount(removed, "obiekt", "obiekty", "obiektów")));
    nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
    nb.Get<StatusControls>().SetStatusText(QStringLiteral(" OK."));
    return removed;
}

// Calls f(v) for every object number in the lists of object r.
template <typename F> void ForEachReference(const ModelObject& r, F&& f) {
    for (int l = 1; l <= 4; ++l)
        for (int j = 1; j <= std::min<int>(r.Len(l), ObjectListSize); ++j)
            f(r.Ref(l, j));
}

bool Names(const ModelObject& r, int32_t v) {
    bool found = false;
    ForEachReference(r, [&](int32_t x) { found = found || x == v; });
    return found;
}

} // namespace

// What the last cleaning left: every object 1..N was then live, in a group,
// with a valid section entry (for the register's count of then) and no
// reference to an object removed; and for each object, which objects name
// it. The lists may hold objects that no longer name it (a reader checks),
// but never miss one: every object written since the sync point is in a
// piece the store marks changed, and the cleaning adds what those name.
struct CleanTable {
    uint64_t Serial = 0, SyncPoint = 0;
    int N = 0, RegisterCount = 0;
    SetofByte Sections; // the register's thickness and section entries
    // Objects 1..Listed have their namers in By[Start[x] .. Start[x + 1]).
    int Listed = 0;
    std::vector<int32_t> Start, By;
    // Namers added since the lists were built, by the object named.
    std::unordered_map<int32_t, std::vector<int32_t>> More;
    size_t MoreCount = 0;

    void Add(int32_t named, int32_t namer) {
        More[named].push_back(namer);
        ++MoreCount;
    }
    // Calls f(r) for each object r that may name x (r in 1..N, perhaps twice).
    template <typename F> void ForEachNamer(int x, F&& f) const {
        if (x >= 1 && x <= Listed)
            for (int32_t k = Start[size_t(x)]; k < Start[size_t(x) + 1]; ++k)
                f(By[size_t(k)]);
        if (const auto it = More.find(x); it != More.end())
            for (int32_t r : it->second)
                f(r);
    }
};

namespace {

// The table after a whole cleaning: who names whom, in two passes.
void RecordCleanTable(ModelStore& store) {
    auto t = std::make_shared<CleanTable>();
    const int N = store.Header.N;
    const ModelStore& cs = store;
    t->Serial = store.Serial();
    t->N = N;
    t->RegisterCount = store.Register.Count;
    t->Sections = SectionEntries(store);
    t->Listed = N;
    t->Start.assign(size_t(N) + 2, 0);
    for (int r = 1; r <= N && store.HasObjectRecord(r); ++r)
        ForEachReference(cs.Obj(r), [&](int32_t v) {
            if (v >= 1 && v <= N) ++t->Start[size_t(v) + 1];
        });
    for (size_t x = 1; x < t->Start.size(); ++x)
        t->Start[x] += t->Start[x - 1];
    t->By.resize(size_t(t->Start.back()));
    std::vector<int32_t> at(t->Start.begin(), t->Start.end() - 1);
    for (int r = 1; r <= N && store.HasObjectRecord(r); ++r)
        ForEachReference(cs.Obj(r), [&](int32_t v) {
            if (v >= 1 && v <= N) t->By[size_t(at[size_t(v)]++)] = r;
        });
    t->SyncPoint = store.ObjectSyncPoint();
    store.Cleaned = std::move(t);
}

// The cleaning of a table that was clean at the last cleaning, examining only
// the objects written since, those they remove and those numbered after the
// first removed. Returns -1 (nothing changed) where the table cannot tell or
// the work would be most of the table's: the whole cleaning then runs.
int CleaningByChanges(ModelStore& store, Uses<StatusControls, RegisterWindowLink, MonitorLog> nb,
                      std::vector<int32_t>* oldToNew, int* firstRepaired) {
    CleanTable* t = store.Cleaned.get();
    const int N = LastRecord(store);
    if (!t || t->Serial != store.Serial() || N != store.Header.N || N < t->N ||
        store.Register.Count != t->RegisterCount || !(SectionEntries(store) == t->Sections))
        return -1;
    const ModelStore& cs = store;
    // The objects written since: whole pieces, and those appended.
    std::vector<int> written;
    const size_t pieces = (size_t(t->N) + ObjectPieceRecords - 1) / ObjectPieceRecords;
    size_t changedPieces = 0;
    for (size_t p = 0; p < pieces; ++p) {
        if (!store.ChangedSince(p, t->SyncPoint)) continue;
        if (++changedPieces * 4 > pieces + 4) return -1;
        const int from = int(p * ObjectPieceRecords) + 1;
        for (int o = from; o <= std::min(t->N, from + int(ObjectPieceRecords) - 1); ++o)
            written.push_back(o);
    }
    for (int o = t->N + 1; o <= N; ++o)
        written.push_back(o);
    if (written.size() > size_t(N) / 4 + ObjectPieceRecords) return -1;

    for (int o : written)
        ForEachReference(cs.Obj(o), [&](int32_t v) {
            if (v >= 1 && v <= N && v != o) t->Add(v, o);
        });

    // What goes: the dead and group-less among the written objects, then
    // every line, surface or solid that names one that goes, in turn.
    std::vector<char> keep(size_t(N) + 1, 1);
    std::vector<int> gone;
    for (int o : written) {
        const ModelObject& r = cs.Obj(o);
        if (r.Kind == 0 || r.Groups.Empty()) keep[size_t(o)] = 0, gone.push_back(o);
    }
    for (size_t k = 0; k < gone.size(); ++k) {
        const int v = gone[k];
        t->ForEachNamer(v, [&](int32_t r) {
            if (r < 1 || r > N || !keep[size_t(r)]) return;
            const ModelObject& o = cs.Obj(r);
            if (o.Kind >= KindLine && Names(o, v)) keep[size_t(r)] = 0, gone.push_back(r);
        });
    }
    int first = N + 1;
    for (int o : gone)
        first = std::min(first, o);
    // Objects from the first removed on are renumbered; beyond an eighth of
    // the table the whole cleaning is as quick and leaves fresh lists.
    if (size_t(N - first + 1) > size_t(N) / 8 + ObjectPieceRecords) return -1;

    // Sections: only a written object can have lost its entry (the table
    // is decided first: a repair counts as a change the whole cleaning
    // would have to see).
    int repaired = 0;
    const int count = std::min(store.Register.Count, RegisterSize);
    const SetofByte& sections = t->Sections;
    if (!sections.Empty())
        for (int o : written) {
            const ModelObject& r = cs.Obj(o);
            const bool simpleLine = r.Kind == KindLine && r.Len(2) == 1;
            if ((!simpleLine && r.Kind != KindSurface) || (r.Section >= 1 && r.Section <= count)) continue;
            const SetofByte attached = r.Registers * sections;
            for (int n = 1; n <= count; ++n)
                if (attached.Contains(n - 1)) {
                    store.Obj(o).Section = uint8_t(n);
                    if (!repaired) repaired = o;
                    break;
                }
        }
    if (firstRepaired) *firstRepaired = repaired;
    std::vector<int32_t> map(size_t(N) + 1, 0);
    for (int o = 1; o < first; ++o)
        map[size_t(o)] = o;
    int k = first - 1;
    for (int o = first; o <= N; ++o)
        if (keep[size_t(o)]) map[size_t(o)] = ++k;
    // The older objects that name a renumbered one, each once.
    std::vector<int> namers;
    for (int x = first; x <= N; ++x)
        if (map[size_t(x)] != x)
            t->ForEachNamer(x, [&](int32_t r) {
                if (r >= 1 && r < first && Names(cs.Obj(r), x)) namers.push_back(r);
            });
    std::sort(namers.begin(), namers.end());
    namers.erase(std::unique(namers.begin(), namers.end()), namers.end());
    if (k < N) {
        for (int o : namers)
            MoveAndRenumber(store, map, N, o);
        for (int o = first; o <= N; ++o)
            MoveAndRenumber(store, map, N, o);
        Packed(store, nb, map, k);
        // The lists of the renumbered objects start afresh from what the
        // moved and rewritten objects name now.
        t->Listed = std::min(t->Listed, first - 1);
        for (auto it = t->More.begin(); it != t->More.end();)
            if (it->first >= first) {
                t->MoreCount -= it->second.size();
                it = t->More.erase(it);
            } else {
                ++it;
            }
        auto relist = [&](int o) {
            ForEachReference(cs.Obj(o), [&](int32_t v) {
                if (v >= 1 && v <= k && v != o) t->Add(v, o);
            });
        };
        for (int o : namers)
            relist(o);
        for (int o = first; o <= k; ++o)
            relist(o);
    }
    t->N = store.Header.N;
    t->SyncPoint = store.ObjectSyncPoint();
    // Lists grown past the table's size are dropped: the next cleaning is
    // whole and lists afresh.
    if (t->MoreCount > size_t(store.Header.N) / 2 + ObjectPieceRecords) store.Cleaned.reset();
    return CleaningEnded(store, nb, std::move(map), N, k, oldToNew);
}

} // namespace

const std::vector<ObjectCells>& ObjectNumberCells() {
    static const std::vector<ObjectCells> table = {
        {3, 1, {}, {4}}, {3, 2, {}, {4}},     {3, 4, {}, {4}},     {3, 6, {}, {4}}, {3, 7, {}, {4}},
        {3, 8, {}, {4}}, {3, 3, {3, 5}, {7}}, {3, 5, {3, 5}, {6}}, {2, 2, {3}, {}}, {2, 3, {}, {1}},
    };
    return table;
}

void RenumberRegisterObjects(ModelStore& store, const std::vector<int32_t>& map) {
    RewriteObjectCells(store, [&](int v) { return v < int(map.size()) ? int(map[size_t(v)]) : -1; });
}

void SprawdzTabMaterialow(ModelStore& store, int co, int naco) {
    RewriteObjectCells(store, [&](int v) { return v == co ? naco : -1; });
}

int PorzadkujData(ModelStore& store, ModelCleaningUses nb, const OptionsSettings& options, int odnod,
                  int donod) {
    Merger m(store, nb, options, odnod, donod);
    return m.Run();
}

int FullCleaning(ModelStore& store, ModelCleaningUses nb, std::vector<int32_t>* oldToNew,
                 int* firstRepaired) {
    nb.Get<StatusControls>().SetStatusText(Tr(store, CleaningStart));
    nb.Get<MonitorLog>().MonitorAppend(Tr(store, CleaningStart));
    if (const int removed = CleaningByChanges(store, nb, oldToNew, firstRepaired); removed >= 0)
        return removed;
    store.Cleaned.reset();
    const int repaired = RepairSections(store);
    if (firstRepaired) *firstRepaired = repaired;
    // More than 255 groups cannot arise: the limit is kept where groups are
    // made, so the memberships are never wiped here.

    const int N = LastRecord(store);
    const std::vector<char> keep = KeptObjects(store, N);
    // One renumbering map: kept objects close up in order, the others map to 0.
    std::vector<int32_t> map(size_t(N) + 1, 0);
    int k = 0;
    for (int o = 1; o <= N; ++o)
        if (keep[size_t(o)]) map[size_t(o)] = ++k;
    if (k < N) {
        for (int o = 1; o <= N; ++o)
            MoveAndRenumber(store, map, N, o);
        Packed(store, nb, map, k);
    }
    RecordCleanTable(store);
    return CleaningEnded(store, nb, std::move(map), N, k, oldToNew);
}

int CleaningAfterAdd(ModelStore& store, ModelCleaningUses nb, int firstNew, std::span<const int> touched,
                     std::vector<int32_t>* oldToNew) {
    const int N = LastRecord(store);
    const int start = std::clamp(firstNew, 1, N + 1);
    // Every older object must stay (live, in a group): then nothing older
    // names an object that goes, since only the new objects and the touched
    // ones name the new ones.
    for (int o = 1; o < start; ++o) {
        const ModelObject& r = std::as_const(store).Obj(o);
        if (r.Kind == 0 || r.Groups.Empty()) return FullCleaning(store, nb, oldToNew);
    }
    std::vector<char> keep(size_t(N - start + 1), 0); // keep[o - start]
    auto kept = [&](int32_t v) { return v < start || v > N || keep[size_t(v - start)]; };
    auto losesReference = [&](const ModelObject& r) {
        for (int l = 1; l <= 4; ++l)
            for (int j = 1; j <= std::min<int>(r.Len(l), ObjectListSize); ++j) {
                const int32_t v = r.Ref(l, j);
                if (v >= 1 && !kept(v)) return true;
            }
        return false;
    };
    for (int o = start; o <= N; ++o) {
        const ModelObject& r = std::as_const(store).Obj(o);
        keep[size_t(o - start)] = r.Kind > 0 && !r.Groups.Empty();
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int o = start; o <= N; ++o)
            if (keep[size_t(o - start)] && std::as_const(store).Obj(o).Kind >= KindLine &&
                losesReference(std::as_const(store).Obj(o)))
                keep[size_t(o - start)] = 0, changed = true;
    }
    for (int o : touched)
        if (o >= 1 && o < start && losesReference(std::as_const(store).Obj(o)))
            return FullCleaning(store, nb, oldToNew);

    nb.Get<StatusControls>().SetStatusText(Tr(store, CleaningStart));
    nb.Get<MonitorLog>().MonitorAppend(Tr(store, CleaningStart));
    RepairSections(store);
    std::vector<int32_t> map(size_t(N) + 1, 0);
    for (int o = 1; o < start; ++o)
        map[size_t(o)] = o;
    int k = start - 1;
    for (int o = start; o <= N; ++o)
        if (keep[size_t(o - start)]) map[size_t(o)] = ++k;
    if (k < N) {
        // Objects below start keep their numbers and name none of the new
        // objects; the touched ones may.
        for (int o : touched)
            if (o >= 1 && o < start) MoveAndRenumber(store, map, N, o);
        for (int o = start; o <= N; ++o)
            MoveAndRenumber(store, map, N, o);
        Packed(store, nb, map, k);
    }
    return CleaningEnded(store, nb, std::move(map), N, k, oldToNew);
}

} // namespace kelta
