// The silent mesh after objects were removed, made again only from the first
// object that was removed or renumbered on.
//
// A silent run meshes the objects in number order, each object's new nodes
// merging into the lowest older node within the merge precision, and its
// outcome for objects 1..f-1 does not depend on the objects after them. So
// when objects f.. were removed or renumbered, the elements of objects below
// f and the nodes they made stay exactly as a whole run would make them;
// only the rest is meshed again. The conditions under which the kept part
// is vouched for are checked before anything changes; where one fails, the
// whole run makes the mesh.

#include <algorithm>
#include <utility>
#include <vector>

#include "core/geometry_vectors.h"
#include "core/model_store.h"
#include "core/neighbours.h"
#include "mesh/mesh_generator.h"
#include "mesh/mesh_run.h"

namespace kelta {

namespace {

bool SameRegister(const PropertyRegister& a, const PropertyRegister& b) {
    if (a.Count != b.Count) return false;
    for (int n = 1; n <= RegisterSize; ++n) {
        const RegisterEntry& x = a.Entry(n);
        const RegisterEntry& y = b.Entry(n);
        if (x.Group != y.Group || x.Kind != y.Kind || x.Reserved != y.Reserved || x.Cells != y.Cells ||
            x.GroupName != y.GroupName)
            return false;
    }
    return true;
}

int SourceOf(const MeshRecord& r) {
    return int(uint32_t(r.BlockWord) >> 8);
}

} // namespace

void MeshGenerator::RecordSilentRun(const ModelStore& s) {
    silent_.Valid = true;
    silent_.Serial = s.Serial();
    silent_.SyncPoint = s.ObjectSyncPoint();
    silent_.N = s.Header.N;
    silent_.NN = s.Counters.NN;
    silent_.NE = s.Counters.NE;
    silent_.MergePrecision = s.Settings.MergePrecision;
    silent_.MaxElementSize = s.Settings.MaxElementSize;
    silent_.MeshChanges = s.MeshChanges();
    silent_.Register = s.Register;
}

void MeshGenerator::ForgetSilentRun() {
    silent_.Valid = false;
    silent_.Nodes.Free();
    silent_.Elements.Clear();
}

bool MeshGenerator::SilentMeshCurrent(const ModelStore& s) const {
    const SilentRun& r = silent_;
    if (!r.Valid || r.Serial != s.Serial() || nb_.Get<MeshDisplayControls>().MeshButtonDown() ||
        !s.Settings.ModelView || s.ResultsLoaded || s.Settings.MeshStale || s.MeshErrorFlag != 0 ||
        s.Counters.NLS != 0)
        return false;
    // The mesh emptied, replaced or added to by anything but the run.
    if (s.MeshChanges() != r.MeshChanges) return false;
    if (s.Header.N != r.N || s.Counters.NN != r.NN || s.Counters.NE != r.NE ||
        s.Settings.MergePrecision != r.MergePrecision || s.Settings.MaxElementSize != r.MaxElementSize ||
        !SameRegister(s.Register, r.Register))
        return false;
    // Any piece of the object table reached for writing since the run may
    // hold a change the mesh does not show.
    const size_t pieces = (size_t(std::max(0, r.N)) + ObjectPieceRecords - 1) / ObjectPieceRecords;
    for (size_t p = 0; p < pieces; ++p)
        if (s.ChangedSince(p, r.SyncPoint)) return false;
    return true;
}

void MeshGenerator::RemeshAfterRemoval(ModelStore& s, std::span<const int32_t> oldToNew, int firstChanged) {
    if (RemeshTail(s, oldToNew, firstChanged)) return;
    s.Settings.MeshStale = 1;
    GenerujSiatke(s);
}

bool MeshGenerator::RemeshTail(ModelStore& s, std::span<const int32_t> oldToNew, int firstChanged) {
    const int oldN = int(oldToNew.size()) - 1;
    if (!silent_.Valid || nb_.Get<MeshDisplayControls>().MeshButtonDown() || !s.Settings.ModelView ||
        s.Header.N < 1 || oldN != silent_.N || s.Counters.NN != silent_.NN || s.Counters.NE != silent_.NE ||
        s.Settings.MergePrecision != silent_.MergePrecision ||
        s.Settings.MaxElementSize != silent_.MaxElementSize || s.MeshChanges() != silent_.MeshChanges)
        return false;
    // The cleaning renumbers register cells that name objects: a section's
    // direction point read by lines anywhere in the model is one of them.
    if (!SameRegister(s.Register, silent_.Register)) return false;
    const int changed = firstChanged >= 1 ? std::min(firstChanged, oldN + 1) : oldN + 1;
    int first = 1;
    while (first < changed && oldToNew[size_t(first)] == first)
        ++first;
    if (first > oldN) {
        // Nothing removed or renumbered: the mesh stays.
        s.Settings.MeshStale = 0;
        RecordSilentRun(s);
        return true;
    }
    // The objects meshed again are points and lines: their meshers add
    // nothing to older nodes but merges, and make no temporary element.
    for (int i = first; i <= s.Header.N; ++i)
        if (std::as_const(s).Obj(i).Kind > KindLine) return false;

    const int NN = s.Counters.NN, NE = s.Counters.NE;
    // Elements lie in the order of their objects: those before `first` stay.
    int keptElements = 0;
    {
        int lo = 0, hi = NE; // the first hi elements are searched
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (SourceOf(std::as_const(s).Mesh(mid)) < first)
                lo = mid;
            else
                hi = mid - 1;
        }
        keptElements = lo;
    }
    if (keptElements > 0) {
        const MeshRecord& last = std::as_const(s).Mesh(keptElements);
        if (SourceOf(last) < 1 || last.SourceObject < 0) return false;
    }
    // Which elements name each node: kept by the run, made here otherwise.
    NodeElementLists& lists = silent_.Elements;
    if (!lists.Exists() || lists.Elements() != NE || lists.Nodes() != NN) {
        if (!lists.Build(s)) return false;
    }
    // The nodes the elements that go name, each once.
    std::vector<int> named;
    for (int e = keptElements + 1; e <= NE; ++e) {
        const MeshRecord& r = std::as_const(s).Mesh(e);
        if (SourceOf(r) < first || r.SourceObject < 0) return false;
        for (int k = 0; k < ElementNodesInUse(r); ++k) {
            const int n = r.Nodes[size_t(k)];
            if (n >= 1 && n <= NN) named.push_back(n);
        }
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    // A node no kept element names was made by the objects that go: those
    // must be the last nodes, keptNodes + 1..NN (a run numbers nodes in the
    // order of their objects), and every node below them stays. A kept node
    // that an element that goes named must carry no entries that the objects
    // that go may have given it; it keeps the groups its kept elements give.
    std::vector<std::pair<int, SetofByte>> keptGroups;
    int ownNodes = 0, lowestOwn = NN + 1;
    for (int n : named) {
        if (!lists.NewestUpTo(n, keptElements)) {
            ++ownNodes;
            lowestOwn = std::min(lowestOwn, n);
            continue;
        }
        const MeshRecord& node = std::as_const(s).Mesh(n);
        if (!node.NodeRegisters.Empty() || node.MidsideNode) return false;
        SetofByte groups;
        lists.ForEachElement(n, [&](int e) {
            if (e <= keptElements) groups.Unite(std::as_const(s).Mesh(e).ElementGroups);
        });
        keptGroups.emplace_back(n, groups);
    }
    if (ownNodes != NN - lowestOwn + 1) return false;
    const int keptNodes = lowestOwn - 1;

    // From here on the mesh changes: what is left is the tail of a run.
    MeshRun run(s, nb_, false);
    run.Begin();
    silent_.Valid = false;
    // The run's node index, less the nodes that go.
    if (silent_.Nodes.Exists()) {
        run.Nodes.AdoptGrid(std::move(silent_.Nodes));
        run.Nodes.Drop(keptNodes + 1);
    } else {
        s.Counters.NN = keptNodes;
        run.Nodes.Build();
    }
    lists.Truncate(named, keptElements, keptNodes);
    for (int e = keptElements + 1; e <= NE; ++e)
        s.Mesh(e).ClearElementPart();
    for (int n = keptNodes + 1; n <= NN; ++n)
        s.Mesh(n).ClearNodePart();
    for (const auto& [n, groups] : keptGroups)
        s.Mesh(n).NodeGroups = groups;
    s.MeshErrorFlag = 0;
    s.Counters.NE = keptElements;
    s.Counters.NN = keptNodes;
    s.Settings.MeshStale = 0;
    run.Refinement = false;
    MeshObjects(s, run, first);
    XYZGridIndex nodes = run.Nodes.TakeGrid();
    Pnts3D_Free(run.Points1);
    Pnts3D_Free(run.Points2);

    // The tail of the run's end: centres, the groups of the nodes the new
    // elements name (a kept node's stay those its kept elements gave it).
    ComputeElementCentres(s, keptElements + 1);
    std::vector<char> madeNamed(size_t(s.Counters.NN - keptNodes) + 1, 0);
    for (int n = keptNodes + 1; n <= s.Counters.NN; ++n)
        s.Mesh(n).NodeGroups.Clear();
    for (int e = keptElements + 1; e <= s.Counters.NE; ++e) {
        MeshRecord& r = s.Mesh(e);
        for (int k = 0; k < ElementNodesInUse(r); ++k) {
            const int n = r.Nodes[size_t(k)];
            if (n < 1 || n > s.Counters.NN) continue;
            s.Mesh(n).NodeGroups.Unite(r.ElementGroups);
            if (n > keptNodes) madeNamed[size_t(n - keptNodes)] = 1;
        }
    }
    bool tidy = s.MeshErrorFlag == 0;
    for (int n = keptNodes + 1; n <= s.Counters.NN && tidy; ++n)
        tidy = madeNamed[size_t(n - keptNodes)];
    if (!tidy) {
        // Not what the kept part was vouched for: the whole run decides.
        s.Settings.MeshStale = 1;
        GenerujSiatke(s);
        return true;
    }
    s.ReleaseMeshBlocksAhead();
    s.Settings.ShownElementCount = s.Counters.NE;
    RecordSilentRun(s);
    silent_.Nodes = std::move(nodes);
    nodes.Free();
    if (!lists.Append(s, keptElements + 1)) lists.Clear();
    return true;
}

} // namespace kelta
