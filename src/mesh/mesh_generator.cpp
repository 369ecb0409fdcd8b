#include "mesh/mesh_generator.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/coincidence_grid.h"
#include "core/element_types.h"
#include "core/geometry_lines.h"
#include "core/geometry_vectors.h"
#include "core/input_wait.h"
#include "core/messages.h"
#include "core/model_file.h"
#include "core/model_store.h"
#include "core/numbers.h"
#include "core/undo_history.h"
#include "mesh/line_mesher.h"
#include "mesh/mesh_run.h"
#include "mesh/mesh_texts.h"
#include "mesh/nodal_entries.h"
#include "mesh/object_run.h"
#include "mesh/refinement.h"
#include "platform/memory_status.h"
#include "register/entry_readers.h"

namespace kelta {

namespace {

// Side division totals above this are refused.
constexpr int MostSideDivisions = 32000;

// Element types that need a material entry: all but "----" and "CONTACT".
bool NeedsMaterial(int type) {
    return type != EmptyElementType && type != 21;
}

// Surface types that need a thickness entry.
bool NeedsThickness(int type) {
    return (type >= 3 && type <= 8) || (type >= 11 && type <= 14) || type == 17 || type == 22;
}

bool IsObjectNumber(const ModelStore& s, int i) {
    return i >= 1 && i <= s.Header.N && s.HasObjectRecord(i);
}

// The element part of record from moved to record to (to < from); the
// depth value starts again from 0.
void MoveElement(ModelStore& s, int from, int to) {
    MeshRecord& b = s.Mesh(to);
    b.TakeElementPart(s.Mesh(from));
    b.EyeDistance = 0;
}

// Copies of one load entry stand for one load. The attach command gives
// every object it attaches a load of another scheme to a copy of its own,
// all alike in name and cells; "ALL" and the whole-structure gravity then
// hand one object every copy. Each object keeps the first copy it carries
// of each load, so that the load counts once. Only the run's model changes:
// the run's snapshot puts the objects back.
void OneCopyOfEachLoad(ModelStore& s) {
    const int count = std::min(s.Register.Count, RegisterSize);
    std::vector<SetofByte> alike; // the entries of one load, when there are several
    std::unordered_map<std::u16string, size_t> seen;
    for (int n = 1; n <= count; ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group != 3) continue;
        std::u16string key(1, char16_t(e.Kind));
        for (const QString& cell : e.Cells) {
            key += cell.toStdU16String();
            key += u'\x1f';
        }
        const auto [at, fresh] = seen.try_emplace(std::move(key), alike.size());
        if (fresh)
            alike.push_back(SetofByte{n - 1});
        else
            alike[at->second].Include(n - 1);
    }
    std::erase_if(alike, [](const SetofByte& copies) { return copies.Count() < 2; });
    if (alike.empty()) return;
    for (int i = 1; i <= s.Header.N; ++i)
        for (const SetofByte& copies : alike) {
            const SetofByte carried = std::as_const(s).Obj(i).Registers * copies;
            if (carried.Count() < 2) continue;
            SetofByte later = carried;
            later.Exclude(FirstEntry(carried) - 1);
            s.Obj(i).Registers = std::as_const(s).Obj(i).Registers - later;
        }
}

// Positions 1.. of an element's node list in use.
int NodesInUse(const MeshRecord& r) {
    return IsElementType(r.Type) ? ElementNodeCount(r.Type, std::max<int>(1, r.Order)) : 0;
}

// Every element's centre: the mean of its nodes, the orientation node of a
// bar left out; the drawn centre equals it.
void ComputeCentres(ModelStore& s, int first) {
    // The nodes of an element a few places ahead are asked for early: they
    // lie scattered over the records, and waiting for each in turn is most
    // of this pass.
    constexpr int Ahead = 8;
    auto prefetch = [&](int e) {
        if (e > s.Counters.NE) return;
        const MeshRecord& r = s.Mesh(e);
        for (int k = 0; k < MeshNodesPerElement; ++k) {
            const int n = r.Nodes[size_t(k)];
            if (n >= 1 && n <= s.Counters.NN && s.HasMeshRecord(n))
                __builtin_prefetch(&s.Mesh(n).Coordinates);
        }
    };
    for (int e = std::max(1, first); e <= s.Counters.NE; ++e) {
        prefetch(e + Ahead);
        MeshRecord& r = s.Mesh(e);
        if (!IsElementType(r.Type)) continue;
        const ElementTypeRow& row = ElementType(r.Type);
        const int P = std::max<int>(1, r.Order);
        const int used = NodesInUse(r);
        const int skip = row.ListLength == row.Corners + 1 ? row.ListLength - 1 : -1;
        const int divisor = row.PerOrderStep * (P - 1) + row.Corners;
        double x = 0, y = 0, z = 0;
        for (int k = 0; k < used; ++k) {
            const int n = r.Nodes[size_t(k)];
            if (k == skip || n < 1 || n > s.Counters.NN) continue;
            const TPoint3D& p = s.Mesh(n).Coordinates;
            x += p.X, y += p.Y, z += p.Z;
        }
        r.Centre =
            divisor > 0 ? TPoint3D(float(x / divisor), float(y / divisor), float(z / divisor)) : TPoint3D{};
        r.DrawnCentre = r.Centre;
    }
}

// Temporary elements (negative source object) go; later elements move down.
// Returns how many went.
int RemoveTemporaryElements(ModelStore& s) {
    int removed = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        if (s.Mesh(e).SourceObject < 0) {
            ++removed;
            continue;
        }
        if (removed) MoveElement(s, e, e - removed);
    }
    s.Counters.NE -= removed;
    return removed;
}

// The distinct group sets met while uniting element groups into their
// nodes, each under one number, with the unions of pairs remembered: the
// pass over the elements then works on a number per node and does not
// reach into the node records, which lie scattered in memory.
class GroupSetTable {
  public:
    GroupSetTable() { sets_.emplace_back(); } // number 0: no set
    const SetofByte& Set(uint32_t id) const { return sets_[id]; }
    uint32_t Number(const SetofByte& set) {
        const auto [it, added] = numbers_.try_emplace(set.Bytes(), uint32_t(sets_.size()));
        if (added) sets_.push_back(set);
        return it->second;
    }
    uint32_t Union(uint32_t a, uint32_t b) {
        const uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
        if (const auto it = unions_.find(key); it != unions_.end()) return it->second;
        SetofByte u = sets_[a];
        u.Unite(sets_[b]);
        const uint32_t id = Number(u);
        unions_.emplace(key, id);
        return id;
    }

  private:
    std::vector<SetofByte> sets_;
    std::map<std::array<uint8_t, 32>, uint32_t> numbers_;
    std::unordered_map<uint64_t, uint32_t> unions_;
};

// Each node's group set becomes the union of the groups of the elements
// that name it (with clear, the sets are emptied first); nodes that no
// element names are removed, the survivors closing up with their data, and
// the elements follow. Returns whether any node was removed.
bool RemoveUnusedNodes(ModelStore& s, bool clear) {
    const int NN = s.Counters.NN;
    // Per node the number of the union of its elements' groups; 0 while no
    // element names it.
    std::vector<uint32_t, platform::LargeBlockAllocator<uint32_t>> united(size_t(NN) + 1, 0);
    GroupSetTable table;
    SetofByte lastGroups;
    uint32_t lastId = 0;
    for (int e = 1; e <= s.Counters.NE; ++e) {
        const MeshRecord& r = s.Mesh(e);
        const int used = NodesInUse(r);
        if (used <= 0) continue;
        // Neighbouring elements mostly share their groups.
        if (!lastId || !(r.ElementGroups == lastGroups)) {
            lastGroups = r.ElementGroups;
            lastId = table.Number(lastGroups);
        }
        for (int k = 0; k < used; ++k) {
            const int n = r.Nodes[size_t(k)];
            if (n < 1 || n > NN) continue;
            uint32_t& u = united[size_t(n)];
            if (u != lastId) u = u ? table.Union(u, lastId) : lastId;
        }
    }
    // A node named only by elements of no group still serves them: it stays.
    int kept = 0;
    for (int n = 1; n <= NN; ++n) {
        MeshRecord& node = s.Mesh(n);
        if (clear)
            node.NodeGroups = table.Set(united[size_t(n)]);
        else if (united[size_t(n)])
            node.NodeGroups.Unite(table.Set(united[size_t(n)]));
        if (united[size_t(n)] || !node.NodeGroups.Empty()) ++kept;
    }
    if (kept == NN) return false;
    std::vector<int, platform::LargeBlockAllocator<int>> map(size_t(NN) + 1, 0);
    kept = 0;
    for (int n = 1; n <= NN; ++n)
        if (united[size_t(n)] || !s.Mesh(n).NodeGroups.Empty()) map[size_t(n)] = ++kept;
    MoveNodesInRange(s, std::span<const int>(map).subspan(1), 1);
    s.Counters.NN = kept;
    RenumberElementNodesInRange(s, 1, s.Counters.NE, std::span<const int>(map).subspan(1), 1);
    return true;
}

// The name of scheme number scheme in the register (its first kind-3.9
// entry); empty when no entry has that number.
QString SpinSchemeName(const ModelStore& s, int scheme) {
    for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group == 3 && e.Kind == 9 && SchemeNumber(e) == scheme) return e.Cells[0];
    }
    return {};
}

} // namespace

int ElementNodesInUse(const MeshRecord& r) {
    return NodesInUse(r);
}

void ComputeElementCentres(ModelStore& s, int firstElement) {
    ComputeCentres(s, firstElement);
}

MeshGenerator::MeshGenerator(Services nb) : Meshers(&defaultMeshers_), Loads(&defaultLoads_), nb_(nb) {
    clock_.start();
}

void MeshGenerator::ZerujMES(ModelStore& store) {
    ForgetSilentRun();
    store.ClearMesh();
}

bool MeshGenerator::AskToSave(ModelStore& s) {
    if (!nb_.Get<ModelFileControls>().SaveButtonDown() && !ModelDiffersFromSaved(s)) {
        s.Settings.ModelModifiedMark = 0;
        return true;
    }
    switch (MessageOut(s, nb_, 10)) {
    case mrYes:
        // The mark is cleared only by a save that happened.
        if (!nb_.Get<ModelFileControls>().SaveModel()) return false;
        s.Settings.ModelModifiedMark = 0;
        return true;
    case mrNo:
        s.Settings.ModelModifiedMark = 1;
        return true;
    default:
        return false;
    }
}

void MeshGenerator::GenerujSiatke(ModelStore& s) {
    Generate(s, nb_.Get<MeshDisplayControls>().MeshButtonDown());
}

void MeshGenerator::Generate(ModelStore& s, bool down) {
    if (!(s.Settings.MeshStale || down) || s.Header.N < 1) return;
    ForgetSilentRun();

    // A run while the mesh of a full run is shown starts from the model that
    // run snapshotted: what it added to the model must not be meshed again.
    const bool again = down && s.Settings.MeshView == 1 && s.Settings.ModelView == 0 && runSnapshot_ > 0 &&
                       runSnapshot_ == s.Undo.Position();
    if (down && !again && !AskToSave(s)) {
        nb_.Get<MeshDisplayControls>().SetMeshButtonDown(false);
        return;
    }
    if (again) s.Undo.RestoreCurrent(s);

    ZerujMES(s);
    MeshRun run(s, nb_, down);
    run.Begin();
    s.MeshErrorFlag = 0;
    s.Counters.NE = 0;
    s.Counters.NN = 0;
    s.Counters.NLS = 0;
    s.Settings.MeshStale = 0;
    run.Refinement = false;

    if (down) PrepareFullRun(s, run, again);
    run.Nodes.Build();
    if (!MeshObjects(s, run)) {
        Stop(s, run);
        return;
    }
    Finish(s, run);
}

void MeshGenerator::PrepareFullRun(ModelStore& s, MeshRun& run, bool again) {
    if (!again) {
        // What the run adds to the model (the copied loads, the gravity of
        // the whole structure) is not the user's: a save while the mesh is
        // shown writes the model as it was before the run.
        HoldBuiltModel(s);
        s.UndoEnabled = true;
        KopiaDanych(s, nb_);
        runSnapshot_ = s.Undo.Position();
    }
    nb_.Get<ProgressTrayServices>().ClearStop();
    nb_.Get<ProgressTrayServices>().SetProgress(0);
    const MeshTrayText wait = MeshingTrayText(s.Language);
    nb_.Get<ProgressTrayServices>().Open(wait.Title, wait.RunCaption, wait.Text, wait.CloseCaption);
    lastEvents_ = clock_.elapsed();

    nb_.Get<MeshDisplayControls>().ShowMeshDisplay(true);
    nb_.Get<SolidViewServices>().ReleaseSolidView(s);
    nb_.Get<PointerState>().Mouse.HoverMarkShown = 0;
    s.Settings.MeshView = 1;
    s.Settings.ModelView = 0;

    // The schemes the loads name, and the refinement switch.
    int count = 0;
    for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group == 4 && e.Kind == 5) run.Refinement = true;
        if (e.Group != 3 || e.Kind == 7) continue;
        const auto scheme = SchemeNumber(e);
        if (!scheme) {
            run.CellError(n, QStringLiteral("1"));
            continue;
        }
        int last = *scheme;
        if (e.Kind == 11) {
            // The entry covers this many consecutive schemes.
            const auto steps = run.Integer(n, 2, 0, 1, MaxSchemeNumber + 1 - last);
            if (!steps) continue;
            last += int(*steps) - 1;
        }
        count = std::max(count, last);
    }
    if (run.Refinement) CollectRefinementTargets(run);
    s.Counters.NLS = count;
    if (count > 0) nb_.Get<SchemeListControls>().SetSchemeSpinRange(1, count);
    nb_.Get<StatusControls>().SetStatusText(run.Polish() ? QStringLiteral("Generowanie siatki...")
                                                         : QStringLiteral("Mesh generation..."));
    s.Counters.ResultSetCount = count;
    nb_.Get<SchemeListControls>().SetSchemeCountLabel(
        (run.Polish() ? QStringLiteral("z %1") : QStringLiteral("of %1")).arg(count));
}

bool MeshGenerator::StopAsked(MeshRun& run) {
    if (!run.Interactive) return false;
    const int64_t now = clock_.elapsed();
    if (now - lastEvents_ >= 100) {
        nb_.Get<ProgressTrayServices>().ProcessEvents();
        lastEvents_ = clock_.elapsed();
    }
    return nb_.Get<ProgressTrayServices>().StopRequested();
}

bool MeshGenerator::MeshObjects(ModelStore& s, MeshRun& run, int first) {
    const int N = s.Header.N;
    for (int i = std::max(1, first); i <= N; ++i) {
        const ModelObject& o = std::as_const(s).Obj(i);
        const bool skipped = o.Kind == KindDeleted || (o.Kind == KindLine && o.Len(2) > 1) ||
                             !IsElementType(o.ElementType) || o.Kind > KindSolid;
        if (!skipped) {
            ObjectRun obj;
            obj.Object = i;
            PrepareObject(run, obj);
            bool meshed = false;
            switch (o.Kind) {
            case KindPoint:
                meshed = MeshPoint(run, obj);
                break;
            case KindLine:
                meshed = MeshLine(run, obj);
                break;
            case KindSurface:
                meshed = MeshSurfaceObject(run, obj);
                break;
            default:
                meshed = MeshSolidObject(run, obj);
                break;
            }
            if (meshed) {
                run.Nodes.Merge(obj.K + 1, obj.L + 1, obj.Touched);
            } else {
                run.Nodes.Drop(obj.K + 1);
                s.Counters.NN = obj.K;
                s.Counters.NE = obj.L;
                s.Settings.ShownElementCount = obj.L;
            }
        }
        if (run.Interactive)
            nb_.Get<ProgressTrayServices>().SetProgress(int(num::Round(double(i) * 100 / N)));
        if (StopAsked(run)) return false;
    }
    return true;
}

void MeshGenerator::PrepareObject(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const int i = obj.Object;
    const ModelObject& o = std::as_const(s).Obj(i);
    const RegisterIndex& reg = run.Entries;
    obj.K = s.Counters.NN;
    obj.L = s.Counters.NE;
    obj.NonlinearWord = 0;
    obj.MaterialWord = -1;
    obj.SourceWord = 0;
    obj.ObjectEntries = o.Registers;
    obj.NodeEntries = o.Registers * (reg.Group[4] + reg.Kind[3][6] + reg.Kind[3][8]);

    if (const int material = FirstEntry(o.Registers * reg.Group[1])) {
        obj.MaterialWord = (material - 1) + 256 * o.Section;
    } else if (NeedsMaterial(o.ElementType)) {
        s.MeshErrorFlag = 1;
        run.Log(QStringLiteral("BŁĄd: Nie przydzielono materiału. Obiekt nr. %1").arg(i),
                QStringLiteral("ERROR: Material was not attached. Object no. %1").arg(i));
    }
    if (obj.MaterialWord >= 0) {
        // Gauss points by the object's kind (the type row of that number),
        // degree 1; a parameter entry (kind 2.6) gives both.
        uint32_t gauss = uint32_t(ElementType(o.Kind).Integration), degree = 1;
        if (const int n = FirstEntry(o.Registers * reg.Kind[2][6])) {
            const auto g = run.Integer(n, 1, i, 0, 255);
            const auto d = run.Integer(n, 2, i, 0, 255);
            if (g && d) gauss = uint32_t(*g), degree = uint32_t(*d);
        }
        obj.MaterialWord = int32_t((uint32_t(obj.MaterialWord) & 0xFFFFu) | (gauss << 16) | (degree << 24));
    }
    obj.SourceWord = int32_t(uint32_t(i) << 8);
}

bool MeshGenerator::MeshPoint(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const ModelObject& o = std::as_const(s).Obj(obj.Object);
    // Contact entries (kind 5.3) only.
    ForEachEntry(o.Registers * run.Entries.Kind[5][3], [&](int n) {
        PackByteIntoWord(uint8_t(std::min(run.Entries.Group5Ordinal[size_t(n)], 255)), obj.NonlinearWord);
    });
    const int node = run.NewNode(o.Point);
    const int e = run.NewElement();
    MeshRecord& r = s.Mesh(e);
    r.Type = o.ElementType;
    r.NonlinearWord = obj.NonlinearWord;
    r.MaterialWord = obj.MaterialWord;
    r.BlockWord = obj.SourceWord;
    r.Nodes = {};
    r.Nodes[0] = node;
    r.Nodes[1] = node;
    r.ElementGroups = o.Groups;
    r.ElementRegisters = obj.ObjectEntries;
    r.Section = o.Section;
    r.Material = o.Material;
    s.Mesh(node).NodeRegisters = s.Mesh(node).NodeRegisters + obj.NodeEntries;
    return true;
}

namespace {

// The degree of approximation and the section values that the attached
// parameter and nonlinearity entries give a surface or a solid.
struct SurfaceValues {
    int P = 1;
    int DegreeEntry = 0;
};

SurfaceValues ReadTemperatureAndNonlinear(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const ModelObject& o = std::as_const(s).Obj(obj.Object);
    SurfaceValues v;
    ForEachEntry(o.Registers, [&](int n) {
        if (n > std::min(s.Register.Count, RegisterSize)) return;
        const RegisterEntry& e = s.Register.Entry(n);
        if (e.Group == 2 && e.Kind == 4) {
            const auto t1 = run.Number(n, 1, obj.Object), t2 = run.Number(n, 2, obj.Object);
            if (t1 && t2) obj.V[4] = float(*t1), obj.V[5] = float(*t2);
        } else if (e.Group == 5) {
            if (e.Kind == 1 || e.Kind == 2 || e.Kind == 4 || e.Kind == 8)
                PackByteIntoWord(uint8_t(std::min(run.Entries.Group5Ordinal[size_t(n)], 255)),
                                 obj.NonlinearWord);
        } else if (e.Group == 2 && e.Kind == 6) {
            if (const auto p = run.Integer(n, 2, obj.Object, INT32_MIN, INT32_MAX)) {
                v.P = int(*p);
                v.DegreeEntry = n;
            }
        }
    });
    return v;
}

} // namespace

bool MeshGenerator::MeshSurfaceObject(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const int i = obj.Object;
    const ModelObject& o = std::as_const(s).Obj(i);

    obj.V = {};
    const int thicknessEntry = FirstEntry(o.Registers * run.Entries.Kind[2][1]);
    bool thickness = false;
    if (thicknessEntry) {
        if (const EntryRead<ThicknessEntry> t = ReadThicknessEntry(s.Register, thicknessEntry)) {
            for (int c = 0; c < 4; ++c)
                obj.V[size_t(c)] = float(t->T[size_t(c)]);
            thickness = true;
        } else {
            run.CellError(thicknessEntry, QString::number(t.Error.Cell), i);
        }
    }
    if (!thickness && NeedsThickness(o.ElementType)) {
        s.MeshErrorFlag = 1;
        run.Log(QStringLiteral("Nie podano grubości dla powierzchni nr. %1").arg(i),
                QStringLiteral("Thickness was not given for surface no. %1").arg(i));
    }
    const SurfaceValues sv = ReadTemperatureAndNonlinear(run, obj);
    obj.P = sv.P;
    // Degree 2 is the only higher degree the midside nodes build.
    if (obj.P < 1 || obj.P > 2) {
        run.CellError(sv.DegreeEntry, QStringLiteral("2"), i);
        return false;
    }

    // Division totals of the sides.
    auto side = [&](int k) { return k <= o.Len(2) ? LineDivisionTotal(run, o.Ref(2, k)) : 0; };
    const bool four = o.Len(1) == 4;
    int d[4] = {side(1), side(2), side(3), four ? side(4) : 0};
    if (s.Settings.ModelView) {
        auto straight = [&](int k) {
            const int l = k <= o.Len(2) ? o.Ref(2, k) : 0;
            return IsObjectNumber(s, l) && std::as_const(s).Obj(l).Len(1) == 2 &&
                   std::as_const(s).Obj(l).Len(2) <= 1;
        };
        if (!four) {
            const int m = straight(1) && straight(2) && straight(3) ? 1 : std::max({d[0], d[1], d[2]});
            d[0] = d[1] = d[2] = d[3] = m;
        } else if (straight(1) && straight(2) && straight(3) && straight(4)) {
            d[0] = d[1] = d[2] = d[3] = 1;
        } else {
            d[0] = d[2] = std::max(d[0], d[2]);
            d[1] = d[3] = std::max(d[1], d[3]);
        }
    }
    if (std::max({d[0], d[1], d[2], d[3]}) > MostSideDivisions) {
        s.MeshErrorFlag = 1;
        MessageOut(s, nb_, 39);
        run.Log(QStringLiteral("no. %1").arg(i));
        return false;
    }

    const int objectsBefore = s.Header.N;
    try {
        Meshers->MeshSurface(run, i, obj.NonlinearWord, obj.SourceWord, obj.MaterialWord, d[0], d[1], d[2],
                             d[3]);
    } catch (const std::exception&) {
        s.MeshErrorFlag = 1;
        run.Log(QStringLiteral("no. %1").arg(i));
    }
    if (s.Settings.ModelView) {
        s.Header.N = objectsBefore;
        s.TruncateObjects(objectsBefore);
    }
    if (s.MeshErrorFlag == 1) return false;

    if (run.Refinement) RefineObject(run, obj);
    for (int n = obj.K + 1; n <= s.Counters.NN; ++n)
        s.Mesh(n).NodeRegisters.Unite(obj.NodeEntries);
    for (int e = obj.L + 1; e <= s.Counters.NE; ++e) {
        if (obj.IsForeign(e)) continue;
        MeshRecord& r = s.Mesh(e);
        r.SpringStiffness = obj.V;
        r.ElementRegisters = obj.ObjectEntries;
        r.SourceObject = i;
        r.Order = uint8_t(obj.P);
        r.Mark = uint8_t(IsElementType(r.Type) ? ElementType(r.Type).Corners : 0);
    }
    if (obj.P == 2) AddMidsideNodes(run, obj);
    return true;
}

void MeshGenerator::AddMidsideNodes(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const ModelObject& o = std::as_const(s).Obj(obj.Object);
    const SetofByte supports = run.Entries.Group[4];
    const int last = s.Counters.NE;
    for (int e = obj.L + 1; e <= last; ++e) {
        if (obj.IsForeign(e) || !IsElementType(s.Mesh(e).Type)) continue;
        const ElementTypeRow& row = ElementType(s.Mesh(e).Type);
        // Types without midside nodes keep their corners only.
        if (row.PerOrderStep == 0 || row.Corners < 2) continue;
        const int edges = row.PerOrderStep;
        int R = s.Mesh(e).Nodes[size_t(row.Corners - 1)];
        for (int H = 1; H <= edges && row.ListLength + H <= MeshNodesPerElement; ++H) {
            const int U = s.Mesh(e).Nodes[size_t(H - 1)];
            const TPoint3D mid = PointAlong(s.Mesh(R).Coordinates, s.Mesh(U).Coordinates, 1, 2);
            int m = run.Nodes.Lowest(mid);
            if (!m) m = run.NewNode(mid);
            s.Mesh(m).MidsideNode = 1;
            s.Mesh(e).Nodes[size_t(row.ListLength + H - 1)] = m;
            // The side before the edge lends the node its boundary conditions
            // when the node lies on that side's line.
            const int sideIndex = H == 1 ? std::min<int>(row.Corners, o.Len(2)) : H - 1;
            const int sideLine = sideIndex >= 1 && sideIndex <= o.Len(2) ? o.Ref(2, sideIndex) : 0;
            if (IsObjectNumber(s, sideLine) && std::as_const(s).Obj(sideLine).Len(1) >= 2) {
                const ModelObject& l = std::as_const(s).Obj(sideLine);
                const int a = l.Ref(1, 1), b = l.Ref(1, 2);
                if (IsObjectNumber(s, a) && IsObjectNumber(s, b)) {
                    float x, y, z, off;
                    if (Rzut_Punktu_na_Prosta(s.Settings, std::as_const(s).Obj(a).Point,
                                              std::as_const(s).Obj(b).Point, s.Mesh(m).Coordinates, x, y, z,
                                              off) <= s.Settings.MergePrecision)
                        s.Mesh(m).NodeRegisters = s.Mesh(m).NodeRegisters + (l.Registers * supports);
                }
            }
            R = U;
        }
        s.Mesh(e).Mark = uint8_t(ElementNodeCount(s.Mesh(e).Type, 2));
    }
}

bool MeshGenerator::MeshSolidObject(MeshRun& run, ObjectRun& obj) {
    ModelStore& s = run.Store;
    const int i = obj.Object;
    const ModelObject& o = std::as_const(s).Obj(i);
    obj.V = {};
    const SurfaceValues sv = ReadTemperatureAndNonlinear(run, obj);
    obj.P = 1;
    // Solids are of degree 1: a parameter entry asking for another degree
    // makes the solid produce nothing.
    if (sv.DegreeEntry && sv.P != 1) {
        run.CellError(sv.DegreeEntry, QStringLiteral("2"), i);
        return false;
    }
    auto failed = [&] {
        s.MeshErrorFlag = 1;
        run.Log(QStringLiteral("Błąd generacji bryły nr %1").arg(i),
                QStringLiteral("Error of generation of body no. %1").arg(i));
        return false;
    };
    if (ElementType(o.ElementType).ListLength != 8 || o.Len(1) != 8 || o.Len(2) < 12) return failed();
    // Three families of four parallel edges, each of one division count.
    auto edge = [&](int k) { return LineDivisionTotal(run, o.Ref(2, k)); };
    const int d1 = edge(1), d2 = edge(2), d3 = edge(9);
    for (int k : {3, 5, 7})
        if (edge(k) != d1) return failed();
    for (int k : {4, 6, 8})
        if (edge(k) != d2) return failed();
    for (int k : {10, 11, 12})
        if (edge(k) != d3) return failed();

    const int objectsBefore = s.Header.N;
    try {
        Meshers->MeshBody(run, i, d1, d2, d3, 1, obj.NonlinearWord, obj.SourceWord, obj.MaterialWord);
    } catch (const std::exception&) {
        if (s.Settings.ModelView) {
            s.Header.N = objectsBefore;
            s.TruncateObjects(objectsBefore);
        }
        return failed();
    }
    if (s.Settings.ModelView) {
        s.Header.N = objectsBefore;
        s.TruncateObjects(objectsBefore);
    }
    for (int n = obj.K + 1; n <= s.Counters.NN; ++n)
        s.Mesh(n).NodeRegisters.Unite(obj.NodeEntries);
    for (int e = obj.L + 1; e <= s.Counters.NE; ++e) {
        MeshRecord& r = s.Mesh(e);
        if (r.Type == o.ElementType) r.SpringStiffness = obj.V;
        const bool solid = IsElementType(r.Type) && ElementType(r.Type).Family == 4;
        if (solid)
            r.ElementRegisters = obj.ObjectEntries;
        else
            r.MaterialWord = -1; // a temporary face element
        if (r.SourceObject == 0) r.SourceObject = i;
        r.Order = uint8_t(obj.P);
        r.Mark = uint8_t(IsElementType(r.Type) ? ElementType(r.Type).Corners : 0);
    }
    return true;
}

bool MeshGenerator::GenerateLoads(ModelStore& s, MeshRun& run) {
    s.Settings.ShownElementCount = s.Counters.NE;
    nb_.Get<ModelViewControls>().Repaint();
    nb_.Get<ProgressTrayServices>().Wait(100);
    nb_.Get<ProgressTrayServices>().SetProgress(0);
    const MeshTrayText loads = LoadsTrayText(s.Language);
    nb_.Get<ProgressTrayServices>().Open(loads.Title, loads.RunCaption, loads.Text, loads.CloseCaption);
    nb_.Get<StatusControls>().SetStatusText(
        run.Polish() ? QStringLiteral("Generowanie obciążeń i warunków brzegowych...")
                     : QStringLiteral("Loads and boundary generation..."));
    // Gravity for the whole structure: every gravity entry, of every scheme,
    // acts on every object that carries elements (the scheme shown must not
    // change the loads). Points, and the lines and surfaces without an
    // element type (edges and faces of solids, load surfaces), have no
    // weight of their own to give it. The copies of a gravity entry then
    // give the structure's weight once, as every copied load.
    if (s.Register.Count > 0 && s.Options.GravityWholeStructure) {
        const SetofByte gravity = run.Entries.Kind[3][4];
        for (int i = 1; i <= s.Header.N; ++i) {
            ModelObject& o = s.Obj(i);
            if (o.Kind != KindDeleted && o.ElementType != 0 && o.ElementType != EmptyElementType)
                o.Registers = o.Registers + gravity;
        }
    }
    OneCopyOfEachLoad(s);
    auto merge = [&](int result) {
        if (s.MeshErrorFlag == 0)
            s.MeshErrorFlag = result;
        else if (s.MeshErrorFlag == 2)
            s.MeshErrorFlag = result | 2;
    };
    const int N = s.Header.N;
    int step = 0;
    for (auto generate : {+[](LoadGenerators&g, MeshRun&r, int) { return g.BodyLoads(r); },
                          +[](LoadGenerators&g, MeshRun&r, int) { return g.SurfaceLoads(r); },
                          +[](LoadGenerators&g, MeshRun&r, int) { return g.LineLoads(r); },
                          +[](LoadGenerators&g, MeshRun&r, int n) { return g.PointLoads(r, 1, n); }}) {
        nb_.Get<ProgressTrayServices>().SetProgress(20 * ++step);
        if (s.MeshErrorFlag == 0 || s.MeshErrorFlag == 2) merge(generate(*Loads, run, N));
        if (StopAsked(run)) return false;
    }
    nb_.Get<ProgressTrayServices>().SetProgress(100);
    return true;
}

void MeshGenerator::Finish(ModelStore& s, MeshRun& run) {
    // Node group sets start empty. When no loads are generated and the
    // unused nodes are removed, nothing reads them before that pass, which
    // then sets them in the same sweep over the nodes.
    // The loads and the supports of points follow every full run that meshed
    // without error: the schemes are those the register's loads name (counted
    // at the start of the run), not the scheme list's, which counts named
    // schemes only; and a model without loads keeps the supports of its
    // points (an eigenproblem needs them as much as statics does).
    const bool loads = run.Interactive && (s.MeshErrorFlag == 0 || s.MeshErrorFlag == 2);
    const bool clearWhenUniting = !loads && (!run.Interactive || s.MeshErrorFlag != 1);
    if (!clearWhenUniting)
        for (int n = 1; n <= s.Counters.NN; ++n)
            s.Mesh(n).NodeGroups.Clear();
    ComputeCentres(s, 1);

    bool tail = true;
    bool tidy = true; // no temporary element and no unused node met
    // A silent run's node index outlives it when the run is recorded: the
    // passes below change nothing it holds unless they find something to
    // remove, and then the run is not recorded.
    XYZGridIndex nodes;
    if (run.Interactive) {
        if (loads && !GenerateLoads(s, run)) {
            Stop(s, run);
            return;
        }
        tail = s.MeshErrorFlag != 1;
    }
    if (tail) {
        s.Settings.ShownElementCount = s.Counters.NE;
        if (!run.Interactive) nodes = run.Nodes.TakeGrid();
        run.Nodes.Free();
        nb_.Get<ProgressTrayServices>().ClearStop();
        tidy = RemoveTemporaryElements(s) == 0;
        tidy = !RemoveUnusedNodes(s, clearWhenUniting) && tidy;
        if (loads && s.MeshErrorFlag != 1) {
            ApplyDirectNodalEntries(run);
            for (int scheme = 1; scheme <= std::min(s.Counters.NLS, MaxSchemeNumber); ++scheme) {
                QString name;
                for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
                    const RegisterEntry& e = s.Register.Entry(n);
                    if (e.Group == 3 && e.Kind == 9 && SchemeNumber(e) == scheme) {
                        name = e.Cells[0];
                        break;
                    }
                }
                s.Settings.SchemeNameTable[size_t(scheme)] = name;
            }
            // The name beside the spin is that of the scheme the spin holds
            // (not always the first), the one the toolbar's list shows.
            nb_.Get<SchemeListControls>().SetSchemeNameLabel(
                SpinSchemeName(s, nb_.Get<SchemeListControls>().CurrentScheme()));
        }
    }
    run.Nodes.Free();
    Pnts3D_Free(run.Points1);
    Pnts3D_Free(run.Points2);
    s.ReleaseMeshBlocksAhead();
    if (run.Interactive) {
        nb_.Get<ComputeCommands>().UstawMaxMinForce(s);
        run.Log(QStringLiteral("Liczba obiektów = %1.").arg(s.Header.N),
                QStringLiteral("Number of objects = %1.").arg(s.Header.N));
        run.Log(QStringLiteral("Liczba węzłów = %1. Liczba elementów = %2.")
                    .arg(s.Counters.NN)
                    .arg(s.Counters.NE),
                QStringLiteral("Number of nodes = %1. Number of elements = %2.")
                    .arg(s.Counters.NN)
                    .arg(s.Counters.NE));
        run.Log(QStringLiteral("=>"));
        nb_.Get<StatusControls>().SetStatusText(run.Polish() ? QStringLiteral("Rysowanie siatki...")
                                                             : QStringLiteral("Mesh drawing..."));
    }
    s.Settings.ShownElementCount = s.Counters.NE;
    if (!run.Interactive && tail && tidy && s.MeshErrorFlag == 0) {
        RecordSilentRun(s);
        silent_.Nodes = std::move(nodes);
        nodes.Free();
        silent_.Elements.Build(s);
    }
    if (run.Interactive) {
        // The work is done: the bar shows it whole under the last text.
        if (s.MeshErrorFlag != 1) {
            nb_.Get<ProgressTrayServices>().SetProgress(100);
            s.FullMeshRunMade = true;
        }
        const MeshTrayText last =
            s.MeshErrorFlag == 1 ? FailedTrayText(s.Language) : DoneTrayText(s.Language);
        nb_.Get<ProgressTrayServices>().Open(last.Title, last.RunCaption, last.Text, last.CloseCaption);
    }
}

void MeshGenerator::Stop(ModelStore& s, MeshRun& run) {
    run.Nodes.Free();
    Pnts3D_Free(run.Points1);
    Pnts3D_Free(run.Points2);
    // Nothing more is generated, and no partial mesh is left to compute.
    ZerujMES(s);
    s.Settings.MeshStale = 1;
    s.MeshErrorFlag = 1;
    run.Log(QStringLiteral("Generowanie siatki przerwane."), QStringLiteral("Mesh generation stopped."));
    nb_.Get<ProgressTrayServices>().ClearStop();
    nb_.Get<ProgressTrayServices>().Hide();
    nb_.Get<MeshDisplayControls>().SetMeshButtonDown(false);
    PokazModel(s, true);
}

void MeshGenerator::PokazModel(ModelStore& s, bool view) {
    nb_.Get<ModelFileControls>().SetModelWindowEnabled(false);
    if (nb_.Get<DimensionControls>().DimensionBarVisible()) {
        nb_.Get<DimensionControls>().SpeedButton30Click2();
        nb_.Get<DimensionControls>().Kasuj2Typ(s, SetofByte{0, 5, 6, 7});
    }
    const float scale = s.Header.Scale;
    const int32_t panX = s.Header.PanX, panY = s.Header.PanY;
    float angles[3];
    std::copy(std::begin(s.Header.ViewAngles), std::end(s.Header.ViewAngles), angles);

    const bool fromMesh = s.Settings.ModelView == 0;
    // The full run snapshotted the model before it changed anything: one
    // step back drops what it added, and that step cannot be redone.
    if (s.Undo.Position() > 1 && fromMesh) {
        Undelete(s, nb_);
        s.Undo.LowerRedoTop();
    }
    runSnapshot_ = 0;
    // Back from the mesh the store holds the model the user built again; the
    // results' computed model is replaced by reading the model first.
    if (fromMesh && s.ResultsLoaded == 0) ReleaseBuiltModel(s);
    if (fromMesh && s.Settings.MeshView == 1) {
        nb_.Get<UndoControls>().SetUndoButtons(s.Undo.CanUndo(), s.Undo.CanRedo());
        nb_.Get<ModelFileControls>().SetSaveButtonDown(s.Settings.ModelModifiedMark == 1);
        nb_.Get<MeshDisplayControls>().ShowEntryButtons();
        nb_.Get<MeshDisplayControls>().ShowComputeButton(false);
        nb_.Get<StatusControls>().RebuildQuickAccess();
    }

    s.Header.Scale = scale;
    s.Header.PanX = panX;
    s.Header.PanY = panY;
    std::copy(std::begin(angles), std::end(angles), std::begin(s.Header.ViewAngles));
    nb_.Get<ModelViewControls>().ShowViewAngles(QStringLiteral(" Fx=") + num::FormatFixedComma(angles[0], 1),
                                                QStringLiteral(" Fy=") + num::FormatFixedComma(angles[1], 1),
                                                QStringLiteral(" Fz=") + num::FormatFixedComma(angles[2], 1));

    nb_.Get<ModelViewControls>().ResetCursor();
    if (nb_.Get<MeshDisplayControls>().MeshButtonDown()) nb_.Get<UndoControls>().CloseOtherWindows();
    nb_.Get<PointerState>().Mouse.HoverMarkShown = 0;
    s.Settings.MeshView = 0;
    s.Settings.ModelView = 1;
    nb_.Get<MeshDisplayControls>().ShowMeshDisplay(false);

    // The spin edit reaches every scheme the loads name.
    int highest = nb_.Get<SchemeListControls>().SchemeSpinMaximum();
    const int raisedFrom = highest;
    for (int n = 1; n <= std::min(s.Register.Count, RegisterSize); ++n) {
        const RegisterEntry& e = s.Register.Entry(n);
        if (const auto scheme = SchemeNumber(e); scheme && *scheme > highest) highest = *scheme;
    }
    if (highest > raisedFrom) nb_.Get<SchemeListControls>().SetSchemeSpinRange(1, highest);
    nb_.Get<SchemeListControls>().SetSchemeCountLabel(QString::number(highest));
    // Back in the model the spin keeps the scheme chosen while the mesh was
    // shown, and is named by it.
    nb_.Get<SchemeListControls>().SetSchemeNameLabel(
        SpinSchemeName(s, nb_.Get<SchemeListControls>().CurrentScheme()));
    nb_.Get<SolidViewServices>().ReleaseSolidView(s);
    if (s.Header.SchemeCount < s.Counters.NLS && s.Header.SchemeCount >= 1) {
        nb_.Get<SchemeListControls>().SetSchemeSpinRange(1, s.Header.SchemeCount);
        nb_.Get<SchemeListControls>().SetSchemeCountLabel(QString::number(s.Header.SchemeCount));
    }
    if (!s.ResultsLoaded) s.Counters.NLS = s.Header.SchemeCount;

    if (view) {
        nb_.Get<ModelViewControls>().Repaint();
        nb_.Get<ModelFileControls>().SetModelWindowEnabled(true);
        MouseKBDClear();
    }
}

} // namespace kelta
