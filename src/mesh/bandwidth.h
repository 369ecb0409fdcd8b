#pragma once
// Bandwidth reduction: the mesh nodes are renumbered so that the half-bandwidth
// of the stiffness matrix gets smaller. The nodes that elements use come
// first and the others behind them; the used nodes are then numbered by
// Sloan's profile and wavefront algorithm, and that numbering is kept only
// when it narrows the band.
//
// Node numbers are 1-based everywhere; a map holds the new number of old
// node i at index i (index 0 unused).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/model_records.h"
#include "core/neighbours.h"

namespace kelta {

class ModelStore;

// The node-list positions (0-based) of an element's real nodes: every place
// of its node count (list length + edges x (order - 1)) except the
// orientation node of a bar, which stands at the last place of the order-1
// list when that list is one longer than the corners. Returns how many
// positions were written; 0 for a type outside the table.
int RealNodePositions(int type, int order, std::array<int, MeshNodesPerElement>& positions);

struct HalfBandwidthResult {
    int32_t Width = 0;    // the half-bandwidth, 0 without elements
    int32_t Largest = 0;  // largest and smallest mapped real node of the last
    int32_t Smallest = 0; // element that reached it
};

// The largest (largest - smallest + 1) over the elements 1..NE of the mapped
// numbers of their real nodes. An empty map is the identity. Node numbers
// outside 1..NN (outside the map) are passed over.
HalfBandwidthResult HalfBandwidth(const ModelStore& store, std::span<const int32_t> map = {});

// The node graph in compressed rows: the neighbours of node i (1..NodeCount)
// are List[Start[i] .. Start[i + 1] - 1], in the order the elements (and,
// within an element, the node positions) first name them.
struct NodeAdjacency {
    int32_t NodeCount = 0;
    std::vector<int64_t> Start; // NodeCount + 2 entries; Start[0] unused
    std::vector<int32_t> List;
    std::span<const int32_t> Row(int i) const {
        return {List.data() + Start[size_t(i)], size_t(Start[size_t(i) + 1] - Start[size_t(i)])};
    }
    int32_t Degree(int i) const { return int32_t(Start[size_t(i) + 1] - Start[size_t(i)]); }
};

// The real nodes of each element, in element order: element k (0-based)
// holds Nodes[Start[k] .. Start[k + 1] - 1].
struct ElementNodeLists {
    std::vector<int64_t> Start{0};
    std::vector<int32_t> Nodes;
    void Add(std::span<const int32_t> nodes) {
        Nodes.insert(Nodes.end(), nodes.begin(), nodes.end());
        Start.push_back(int64_t(Nodes.size()));
    }
    size_t Count() const { return Start.size() - 1; }
};

// Joins every two different real nodes of an element. Nodes outside
// 1..nodeCount are passed over; a node named twice in one element (a
// triangle's repeated corner) is not its own neighbour. May throw
// std::bad_alloc.
NodeAdjacency BuildNodeAdjacency(int32_t nodeCount, const ElementNodeLists& elements);

// The adjacency of the used nodes 1..NN from the real nodes of elements
// 1..NE. Returns its entry count, 0 when no element joins two nodes or when
// memory ran out; the latter shows the error box "Błąd w procedurze
// optymalizacji!!!" and sets MeshErrorFlag to 1.
int64_t BudujSasiedztwoWezlow(ModelStore& store, Uses<MessagePresenter> nb, NodeAdjacency& adjacency);

// Sloan's numbering of the graph (weights 1 and 2), component after
// component; returns the map (NodeCount + 1 entries).
std::vector<int32_t> OptymalizujNumeracje(const NodeAdjacency& adjacency);

struct BandwidthOutcome {
    bool Ok = false;         // the adjacency was built and the numbering tried
    bool Renumbered = false; // Sloan's numbering was adopted
    int32_t Initial = 0;     // half-bandwidth after the used-first numbering
    int32_t Final = 0;       // half-bandwidth in force at the end
};

using BandwidthUses =
    Uses<SchemeListControls, MeshDisplayControls, StatusControls, MonitorLog, MessagePresenter>;
// The model window's "Redukuj półpasmo macierzy" and the compute command:
// disables that action and "Scalaj", numbers the used nodes first (the
// others behind, counted in UnusedNodeCount), then adopts Sloan's numbering
// when it gives a strictly smaller half-bandwidth. Node data move with their
// nodes, and the shown loads follow the scheme shown in the model window.
// Logs the initial and final widths. Reports failure by its result (and
// MeshErrorFlag for the error box), never by an exception.
BandwidthOutcome Optymalizujpolpasmo2(ModelStore& store, BandwidthUses nb);

} // namespace kelta
