#include "mesh/bandwidth.h"
#include "core/language.h"

#include <QString>
#include <algorithm>
#include <new>

#include "core/coincidence_grid.h"
#include "core/element_types.h"
#include "core/messages.h"
#include "core/model_store.h"
#include "core/neighbours.h"

namespace kelta {

int RealNodePositions(int type, int order, std::array<int, MeshNodesPerElement>& positions) {
    if (!IsElementType(type)) return 0;
    const ElementTypeRow& row = ElementType(type);
    const int all = ElementNodeCount(type, std::max(order, 1));
    const int orientation = row.ListLength == row.Corners + 1 ? row.ListLength - 1 : -1;
    int n = 0;
    for (int k = 0; k < all; ++k)
        if (k != orientation) positions[size_t(n++)] = k;
    return n;
}

namespace {

// The real nodes of an element that lie in 1..nodeCount, written to out.
int RealNodes(const MeshRecord& e, int nodeCount, std::array<int32_t, MeshNodesPerElement>& out) {
    std::array<int, MeshNodesPerElement> pos;
    const int n = RealNodePositions(e.Type, e.Order, pos);
    int m = 0;
    for (int k = 0; k < n; ++k) {
        const int32_t node = e.Nodes[size_t(pos[size_t(k)])];
        if (node >= 1 && node <= nodeCount) out[size_t(m++)] = node;
    }
    return m;
}

} // namespace

HalfBandwidthResult HalfBandwidth(const ModelStore& store, std::span<const int32_t> map) {
    HalfBandwidthResult r;
    const int nodeCount = map.empty() ? store.Counters.NN : int(map.size()) - 1;
    std::array<int32_t, MeshNodesPerElement> nodes;
    for (int e = 1; e <= store.Counters.NE && store.HasMeshRecord(e); ++e) {
        const int n = RealNodes(store.Mesh(e), nodeCount, nodes);
        if (n == 0) continue;
        // Smallest and largest start from the element's own first real node,
        // so no node count is too large for them.
        int32_t lo = map.empty() ? nodes[0] : map[size_t(nodes[0])];
        int32_t hi = lo;
        for (int k = 1; k < n; ++k) {
            const int32_t v = map.empty() ? nodes[size_t(k)] : map[size_t(nodes[size_t(k)])];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi - lo + 1 >= r.Width) r = {hi - lo + 1, hi, lo};
    }
    return r;
}

NodeAdjacency BuildNodeAdjacency(int32_t nodeCount, const ElementNodeLists& elements) {
    const size_t n = size_t(std::max(0, nodeCount));
    auto inRange = [&](int32_t v) { return v >= 1 && size_t(v) <= n; };
    // The elements of each node, in element order.
    std::vector<int64_t> incStart(n + 2, 0);
    for (int32_t v : elements.Nodes)
        if (inRange(v)) ++incStart[size_t(v) + 1];
    for (size_t i = 1; i < incStart.size(); ++i)
        incStart[i] += incStart[i - 1];
    std::vector<int32_t> incidence(size_t(incStart.back()));
    {
        std::vector<int64_t> fill(incStart.begin(), incStart.end() - 1);
        for (size_t k = 0; k < elements.Count(); ++k)
            for (int64_t j = elements.Start[k]; j < elements.Start[k + 1]; ++j) {
                const int32_t v = elements.Nodes[size_t(j)];
                if (inRange(v)) incidence[size_t(fill[size_t(v)]++)] = int32_t(k);
            }
    }
    // Each node's neighbours as its elements name them; the mark keeps a
    // neighbour from being listed twice.
    NodeAdjacency g;
    g.NodeCount = int32_t(n);
    g.Start.assign(n + 2, 0);
    std::vector<int32_t> mark(n + 1, 0);
    for (size_t a = 1; a <= n; ++a) {
        g.Start[a] = int64_t(g.List.size());
        mark[a] = int32_t(a);
        int32_t previous = -1;
        for (int64_t i = incStart[a]; i < incStart[a + 1]; ++i) {
            const int32_t k = incidence[size_t(i)];
            if (k == previous) continue; // the node twice in one element
            previous = k;
            for (int64_t j = elements.Start[size_t(k)]; j < elements.Start[size_t(k) + 1]; ++j) {
                const int32_t b = elements.Nodes[size_t(j)];
                if (inRange(b) && mark[size_t(b)] != int32_t(a)) {
                    mark[size_t(b)] = int32_t(a);
                    g.List.push_back(b);
                }
            }
        }
    }
    g.Start[n + 1] = int64_t(g.List.size());
    return g;
}

int64_t BudujSasiedztwoWezlow(ModelStore& store, Uses<MessagePresenter> nb, NodeAdjacency& adjacency) {
    try {
        ElementNodeLists elements;
        std::array<int32_t, MeshNodesPerElement> nodes;
        for (int e = 1; e <= store.Counters.NE && store.HasMeshRecord(e); ++e) {
            const int n = RealNodes(store.Mesh(e), store.Counters.NN, nodes);
            if (n >= 2) elements.Add({nodes.data(), size_t(n)});
        }
        adjacency = BuildNodeAdjacency(store.Counters.NN, elements);
    } catch (const std::bad_alloc&) {
        adjacency = NodeAdjacency{};
        nb.Get<MessagePresenter>().ShowMessage(
            MessageKind::Error, MessageTitle(MessageKind::Error, store.Language),
            QStringLiteral("Błąd w procedurze optymalizacji!!!"), mbOK, store.Language);
        store.MeshErrorFlag = 1;
        return 0;
    }
    return int64_t(adjacency.List.size());
}

namespace {

constexpr int32_t W1 = 1;
constexpr int32_t W2 = 2;
constexpr int32_t Inactive = -2;
constexpr int32_t Preactive = -1;
constexpr int32_t Active = 0;

// A rooted level structure: the nodes level by level from the root, and
// where each level starts. Abandoned when a level reaches the width limit.
struct LevelStructure {
    std::vector<int32_t> Nodes;
    std::vector<int64_t> LevelStart; // Depth + 1 entries when complete
    int32_t Width = 0;
    bool Complete = false;
    int Depth() const { return int(LevelStart.size()) - 1; }
    std::span<const int32_t> LastLevel() const {
        return {Nodes.data() + LevelStart[LevelStart.size() - 2],
                size_t(LevelStart.back() - LevelStart[LevelStart.size() - 2])};
    }
};

class LevelBuilder {
  public:
    explicit LevelBuilder(const NodeAdjacency& g) : g_(g), mark_(size_t(g.NodeCount) + 1, 0) {}

    void Build(int32_t root, int64_t widthLimit, LevelStructure& ls) {
        ++stamp_;
        ls.Nodes.clear();
        ls.LevelStart.assign(1, 0);
        ls.Nodes.push_back(root);
        mark_[size_t(root)] = stamp_;
        ls.Width = 1;
        ls.Complete = false;
        if (ls.Width >= widthLimit) return;
        size_t begin = 0;
        while (begin < ls.Nodes.size()) {
            const size_t end = ls.Nodes.size();
            ls.LevelStart.push_back(int64_t(end));
            for (size_t i = begin; i < end; ++i)
                for (int32_t b : g_.Row(ls.Nodes[i]))
                    if (mark_[size_t(b)] != stamp_) {
                        mark_[size_t(b)] = stamp_;
                        ls.Nodes.push_back(b);
                    }
            const int64_t width = int64_t(ls.Nodes.size() - end);
            if (width >= widthLimit) return;
            ls.Width = std::max<int32_t>(ls.Width, int32_t(width));
            begin = end;
        }
        ls.Complete = true;
    }

  private:
    const NodeAdjacency& g_;
    std::vector<int32_t> mark_;
    int32_t stamp_ = 0;
};

// The queue of Sloan's numbering. Taking a node picks the highest priority,
// the first in queue order among equals, and fills its place with the last
// entry; a heap ordered by (priority, queue place) finds that node without
// scanning the queue.
class SloanQueue {
  public:
    SloanQueue(size_t n, const std::vector<int32_t>& priority)
        : prio_(priority), place_(n + 1, 0), heapAt_(n + 1, -1), queue_(1, 0) {}

    bool Empty() const { return heap_.empty(); }
    bool Holds(int32_t v) const { return heapAt_[size_t(v)] >= 0; }

    void Push(int32_t v) {
        queue_.push_back(v);
        place_[size_t(v)] = int32_t(queue_.size() - 1);
        heapAt_[size_t(v)] = int32_t(heap_.size());
        heap_.push_back(v);
        Up(heap_.size() - 1);
    }
    // The priority of a queued node went up.
    void Raised(int32_t v) { Up(size_t(heapAt_[size_t(v)])); }

    int32_t Take() {
        const int32_t v = heap_[0];
        const int32_t last = heap_.back();
        heap_.pop_back();
        heapAt_[size_t(v)] = -1;
        if (!heap_.empty() && last != v) {
            heap_[0] = last;
            heapAt_[size_t(last)] = 0;
            Down(0);
        }
        const int32_t at = place_[size_t(v)];
        const int32_t moved = queue_.back();
        queue_.pop_back();
        if (moved != v) {
            queue_[size_t(at)] = moved;
            place_[size_t(moved)] = at;
            Up(size_t(heapAt_[size_t(moved)])); // an earlier place ranks it higher
        }
        return v;
    }

  private:
    bool Before(int32_t a, int32_t b) const {
        const int32_t pa = prio_[size_t(a)], pb = prio_[size_t(b)];
        return pa > pb || (pa == pb && place_[size_t(a)] < place_[size_t(b)]);
    }
    void Set(size_t i, int32_t v) {
        heap_[i] = v;
        heapAt_[size_t(v)] = int32_t(i);
    }
    void Up(size_t i) {
        const int32_t v = heap_[i];
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (!Before(v, heap_[parent])) break;
            Set(i, heap_[parent]);
            i = parent;
        }
        Set(i, v);
    }
    void Down(size_t i) {
        const int32_t v = heap_[i];
        const size_t n = heap_.size();
        for (;;) {
            size_t c = 2 * i + 1;
            if (c >= n) break;
            if (c + 1 < n && Before(heap_[c + 1], heap_[c])) ++c;
            if (!Before(heap_[c], v)) break;
            Set(i, heap_[c]);
            i = c;
        }
        Set(i, v);
    }

    const std::vector<int32_t>& prio_;
    std::vector<int32_t> place_;  // place of a queued node, 1-based
    std::vector<int32_t> heapAt_; // its index in the heap, -1 when not queued
    std::vector<int32_t> queue_;  // queue order; entry 0 unused
    std::vector<int32_t> heap_;
};

// Degrees of the last level ascending (equal degrees in their order), one
// node of each degree.
std::vector<int32_t> ShrunkenLevel(const NodeAdjacency& g, std::span<const int32_t> level) {
    std::vector<int32_t> nodes(level.begin(), level.end());
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&](int32_t a, int32_t b) { return g.Degree(a) < g.Degree(b); });
    nodes.erase(std::unique(nodes.begin(), nodes.end(),
                            [&](int32_t a, int32_t b) { return g.Degree(a) == g.Degree(b); }),
                nodes.end());
    return nodes;
}

} // namespace

std::vector<int32_t> OptymalizujNumeracje(const NodeAdjacency& g) {
    const size_t n = size_t(std::max(0, g.NodeCount));
    // status: 0 unnumbered; during a component -2 inactive, -1 preactive,
    // 0 active; the new number once numbered. It is the map returned.
    std::vector<int32_t> status(n + 1, 0);
    if (n == 0) return status;

    // Nodes by degree, then by number: the first unnumbered one is the first
    // node of smallest degree among those left.
    std::vector<int32_t> byDegree(n);
    {
        int32_t maxDegree = 0;
        for (size_t i = 1; i <= n; ++i)
            maxDegree = std::max(maxDegree, g.Degree(int(i)));
        std::vector<int64_t> at(size_t(maxDegree) + 2, 0);
        for (size_t i = 1; i <= n; ++i)
            ++at[size_t(g.Degree(int(i))) + 1];
        for (size_t d = 1; d < at.size(); ++d)
            at[d] += at[d - 1];
        for (size_t i = 1; i <= n; ++i)
            byDegree[size_t(at[size_t(g.Degree(int(i)))]++)] = int32_t(i);
    }

    LevelBuilder builder(g);
    LevelStructure startLs, endLs, trial;
    std::vector<int32_t> priority(n + 1, 0);
    SloanQueue queue(n, priority);
    auto raise = [&](int32_t v) {
        priority[size_t(v)] += W2;
        if (queue.Holds(v)) queue.Raised(v);
    };
    auto activate = [&](int32_t v) {
        if (status[size_t(v)] != Inactive) return;
        status[size_t(v)] = Preactive;
        queue.Push(v);
    };
    int32_t numbered = 0;
    size_t cursor = 0;
    while (size_t(numbered) < n) {
        while (status[size_t(byDegree[cursor])] != 0)
            ++cursor;
        int32_t start = byDegree[cursor];
        builder.Build(start, int64_t(n) + 1, startLs);
        const int64_t size = int64_t(startLs.Nodes.size());

        // Pseudo-peripheral pair: a deeper structure from the far end makes
        // a new start; otherwise the narrowest completed one gives the end
        // node, whose structure is kept for the distances.
        for (bool again = true; again;) {
            again = false;
            int64_t w = size + 1;
            for (int32_t candidate : ShrunkenLevel(g, startLs.LastLevel())) {
                builder.Build(candidate, w, trial);
                if (!trial.Complete) continue;
                if (trial.Depth() > startLs.Depth()) {
                    start = candidate;
                    std::swap(startLs, trial);
                    again = true;
                    break;
                }
                if (trial.Width < w) {
                    w = trial.Width;
                    std::swap(endLs, trial);
                }
            }
        }

        // Priorities from the distances to the end node.
        for (int level = 0; level < endLs.Depth(); ++level)
            for (int64_t i = endLs.LevelStart[size_t(level)]; i < endLs.LevelStart[size_t(level) + 1]; ++i) {
                const int32_t v = endLs.Nodes[size_t(i)];
                priority[size_t(v)] = W1 * level - W2 * (g.Degree(v) + 1);
                status[size_t(v)] = Inactive;
            }

        // Numbering from the start node.
        status[size_t(start)] = Preactive;
        queue.Push(start);
        while (!queue.Empty()) {
            const int32_t next = queue.Take();
            if (status[size_t(next)] == Preactive)
                for (int32_t b : g.Row(next)) {
                    raise(b);
                    activate(b);
                }
            status[size_t(next)] = ++numbered;
            for (int32_t b : g.Row(next)) {
                if (status[size_t(b)] != Preactive) continue;
                raise(b);
                status[size_t(b)] = Active;
                for (int32_t c : g.Row(b)) {
                    raise(c);
                    activate(c);
                }
            }
        }
    }
    return status;
}

} // namespace kelta

namespace kelta {

namespace {

// The new numbers of the nodes: those that elements name (at any position)
// first, in their order, then the others in theirs. Returns the used count.
int32_t UsedFirst(const ModelStore& s, std::vector<int32_t>& map) {
    const int32_t nn = s.Counters.NN;
    std::vector<uint8_t> used(size_t(nn) + 1, 0);
    for (int e = 1; e <= s.Counters.NE && s.HasMeshRecord(e); ++e) {
        const MeshRecord& r = s.Mesh(e);
        const int n = ElementNodeCount(r.Type, r.Order);
        for (int k = 0; k < n; ++k) {
            const int32_t v = r.Nodes[size_t(k)];
            if (v >= 1 && v <= nn) used[size_t(v)] = 1;
        }
    }
    map.assign(size_t(nn) + 1, 0);
    int32_t next = 0;
    for (int32_t i = 1; i <= nn; ++i)
        if (used[size_t(i)]) map[size_t(i)] = ++next;
    const int32_t usedCount = next;
    for (int32_t i = 1; i <= nn; ++i)
        if (!used[size_t(i)]) map[size_t(i)] = ++next;
    return usedCount;
}

// Node data and element node lists follow the map. The move allocates its
// working arrays before it changes anything, so running out of memory there
// leaves the numbering as it was.
void Renumber(ModelStore& s, const std::vector<int32_t>& map) {
    if (MoveNodes(s, map)) RenumberElementNodes(s, 1, s.Counters.NE, map, 1);
}

// A half-bandwidth line of the log, its count of nodes in the form Polish
// gives it.
QString BandwidthLine(const ModelStore& store, const char* polish, const char* english, int nodes) {
    if (store.Language == LanguageEnglish) return QString::fromUtf8(english).arg(nodes);
    return QString::fromUtf8(polish).arg(PolishCount(nodes, "węzeł", "węzły", "węzłów"));
}

} // namespace

BandwidthOutcome Optymalizujpolpasmo2(ModelStore& store, BandwidthUses nb) {
    BandwidthOutcome out;
    nb.Get<MeshDisplayControls>().SetBandwidthReductionEnabled(false);
    nb.Get<MeshDisplayControls>().SetMergeEnabled(false);
    nb.Get<StatusControls>().SetStatusText(QStringLiteral("Optymalizacja półpasma..."));

    const int32_t allNodes = store.Counters.NN;
    try {
        std::vector<int32_t> map;
        const int32_t used = UsedFirst(store, map);
        store.Counters.UnusedNodeCount = allNodes - used;
        Renumber(store, map);
        store.Counters.NN = used;

        out.Initial = out.Final = HalfBandwidth(store).Width;
        nb.Get<MonitorLog>().MonitorAppend(BandwidthLine(store, "Szerokość początkowa półpasma = %1",
                                                         "Initial bandwidth = %1 nodes", out.Initial));

        NodeAdjacency adjacency;
        if (BudujSasiedztwoWezlow(store, nb, adjacency) > 0) {
            out.Ok = true;
            map = OptymalizujNumeracje(adjacency);
            adjacency = NodeAdjacency{};
            const int32_t width = HalfBandwidth(store, map).Width;
            if (width < out.Initial) {
                Renumber(store, map);
                out.Final = width;
                out.Renumbered = true;
            }
        }
    } catch (const std::bad_alloc&) {
        // Memory ran out in the numbering: the used-first order (or the
        // numbering in force before) stays, as after a failed adjacency.
        store.MeshErrorFlag = 1;
        out.Ok = false;
        out.Renumbered = false;
        out.Final = out.Initial;
    }
    store.Counters.NN = allNodes;
    if (store.Counters.NLS > 0) ShowSchemeLoads(store, nb.Get<SchemeListControls>().CurrentScheme());

    if (!out.Ok) {
        nb.Get<MonitorLog>().MonitorAppend(
            Tr(store, "Optymalizacja półpasma nie powiodła się!", "Optimization of bandwidth interrupted!"));
        nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
        return out;
    }
    nb.Get<MonitorLog>().MonitorAppend(BandwidthLine(store, "Szerokość końcowa półpasma = %1",
                                                     "Calculated bandwidth = %1 nodes", out.Final));
    nb.Get<MonitorLog>().MonitorAppend(QStringLiteral("=>"));
    nb.Get<StatusControls>().SetStatusText(QStringLiteral("OK"));
    return out;
}

} // namespace kelta
