// Node renumbering for a small bandwidth, against Boost.Graph: Sloan's
// ordering (weights 1 and 2) and the reverse Cuthill-McKee ordering, on node
// graphs of three kinds (a 2D quadrangle grid, a 3D brick block, an irregular
// frame of bars joining random points to their nearest neighbours), each at
// about 10,000, 100,000 and 1,000,000 nodes, numbered at random to start.
//
// For each numbering: the half-bandwidth, the profile, the largest wavefront
// and the time of the ordering alone (ours from its adjacency, Boost's from
// its graph). The time to build our adjacency is printed apart.
//
// Usage: bandwidth [largest size: 10000 | 100000 | 1000000] (default all).

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/cuthill_mckee_ordering.hpp>
#include <boost/graph/properties.hpp>
#include <boost/graph/sloan_ordering.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "mesh/bandwidth.h"
#include "mesh/bandwidth_figures.h"

using namespace kelta;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Elements whose nodes go through a random renumbering (fixed seed).
struct Mesh {
    // Node numbers run from 1 to this count, and slot 0 of the per-node arrays is a filler.
    int32_t nodes = 0;
    ElementNodeLists elements;
    std::vector<int32_t> shuffle; // shuffle[v]: the starting number of node v
    // Must run before the first Add, which looks every node up in the shuffle. The shuffle starts
    // at the second entry, so slot 0 keeps its 0 and the values 1 to n stay a permutation of the
    // node numbers. The seed is passed in, so each graph starts from the same numbering on every
    // run with the same library.
    void Prepare(int32_t n, unsigned seed) {
        nodes = n;
        shuffle.resize(size_t(n) + 1);
        std::iota(shuffle.begin(), shuffle.end(), 0);
        std::mt19937 rng(seed);
        std::shuffle(shuffle.begin() + 1, shuffle.end(), rng);
    }
    // Takes the nodes by their natural numbers, counted from 1, and stores the element under the
    // shuffled ones. The buffer holds eight nodes, the size of a brick, so a longer list would
    // write past its end.
    void Add(std::initializer_list<int32_t> natural) {
        std::array<int32_t, 8> v{};
        size_t k = 0;
        for (int32_t n : natural)
            v[k++] = shuffle[size_t(n)];
        elements.Add({v.data(), k});
    }
};

Mesh QuadGrid(int side) {
    Mesh m;
    m.Prepare(side * side, 2);
    // Natural numbers run along i first. With side 100, at(0, 0) is 1 and at(99, 99) is 1 + 9900 +
    // 99 = 10,000, the last node.
    auto at = [&](int i, int j) { return 1 + j * side + i; };
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i)
            m.Add({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    return m;
}

// A side of 22 gives 10,648 nodes and 21 x 21 x 21 = 9,261 bricks. Each brick lists its lower face
// and then its upper face, both in the same turning order.
Mesh BrickBlock(int side) {
    Mesh m;
    m.Prepare(side * side * side, 3);
    auto at = [&](int i, int j, int k) { return 1 + (k * side + j) * side + i; };
    for (int k = 0; k + 1 < side; ++k)
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
                m.Add({at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k), at(i, j, k + 1),
                       at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)});
    return m;
}

// Points scattered at random in a 4 x 2 x 1 box, each joined by bars to its
// three nearest neighbours; the pieces are then joined into one by a bar
// from each piece to the nearest point of another, until one is left.
class Frame {
  public:
    explicit Frame(int n) : n_(n), p_(static_cast<size_t>(n)) {
        std::mt19937 rng(4);
        std::uniform_real_distribution<double> x(0, 4), y(0, 2), z(0, 1);
        for (auto& q : p_)
            q = {x(rng), y(rng), z(rng)};
        // The box has a volume of 8, so cbrt(8 / n) is the mean spacing of the points, and a cell
        // is one and a half spacings wide. For n = 10,000 this gives h of about 0.139 and 29 x 15
        // x 8 cells, or about three points in a cell.
        h_ = std::cbrt(8.0 / n) * 1.5;
        for (int a = 0; a < 3; ++a)
            cells_[size_t(a)] = std::max(1, int(std::ceil(std::array{4.0, 2.0, 1.0}[size_t(a)] / h_)));
        // A counting sort of the points by cell. Counts go one slot late, so that after the
        // running sum cellStart_[c] is the first item of cell c and cellStart_[c + 1] is its end;
        // the extra slot closes the last cell.
        cellStart_.assign(size_t(cells_[0] * cells_[1] * cells_[2]) + 1, 0);
        for (int i = 0; i < n; ++i)
            ++cellStart_[size_t(CellOf(i)) + 1];
        std::partial_sum(cellStart_.begin(), cellStart_.end(), cellStart_.begin());
        cellItems_.resize(size_t(n));
        // A copy serves as the write positions, because Nearest still needs the starts in
        // cellStart_ unchanged.
        std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
        for (int i = 0; i < n; ++i)
            cellItems_[size_t(fill[size_t(CellOf(i))]++)] = i;
    }

    // Nearness is not mutual, so a bar may be found from one end or from both. Storing the smaller
    // index first makes the two finds equal: points 2 and 7 choosing each other both give (2, 7),
    // and the sort and unique keep one.
    Mesh Build() {
        std::vector<std::pair<int, int>> bars;
        for (int i = 0; i < n_; ++i)
            for (int j : Nearest(i, 3, [](int) { return true; }))
                bars.emplace_back(std::min(i, j), std::max(i, j));
        std::sort(bars.begin(), bars.end());
        bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
        parent_.resize(size_t(n_));
        std::iota(parent_.begin(), parent_.end(), 0);
        for (auto [a, b] : bars)
            Join(a, b);
        // The pieces are a snapshot taken at the start of a pass, while Root follows the joins
        // made during it. With c pieces a pass makes c - 1 joins, each between two trees that are
        // separate at that moment, so the next pass finds a single piece and leaves the loop.
        for (;;) {
            std::vector<std::vector<int>> pieces(static_cast<size_t>(n_));
            for (int i = 0; i < n_; ++i)
                pieces[size_t(Root(i))].push_back(i);
            size_t largest = 0, count = 0;
            for (size_t r = 0; r < pieces.size(); ++r)
                if (!pieces[r].empty()) {
                    ++count;
                    if (pieces[r].size() > pieces[largest].size()) largest = r;
                }
            if (count <= 1) break;
            for (size_t r = 0; r < pieces.size(); ++r) {
                if (pieces[r].empty() || r == largest) continue;
                // Larger than any squared distance in the box, which cannot exceed 16 + 4 + 1 =
                // 21, so the first candidate is always taken.
                double best = 1e300;
                std::pair<int, int> bar{-1, -1};
                for (int i : pieces[r]) {
                    // Read afresh for each point, since an earlier join in this pass may have
                    // merged the piece with others; the search must then look outside the whole
                    // merged group. At least one other group still exists here, so a bar is always
                    // found and the -1 pair is never stored.
                    const int root = Root(i);
                    for (int j : Nearest(i, 1, [&](int k) { return Root(k) != root; }))
                        if (Distance2(i, j) < best)
                            best = Distance2(i, j), bar = {std::min(i, j), std::max(i, j)};
                }
                bars.push_back(bar);
                Join(bar.first, bar.second);
            }
        }
        Mesh m;
        m.Prepare(n_, 5);
        // Points count from 0 and mesh nodes from 1.
        for (auto [a, b] : bars)
            m.Add({a + 1, b + 1});
        return m;
    }

  private:
    int CellIndex(int cx, int cy, int cz) const { return (cz * cells_[1] + cy) * cells_[0] + cx; }
    std::array<int, 3> CellCoords(int i) const {
        std::array<int, 3> c{};
        // The clamp keeps a point on the far face of the box, or one pushed over by rounding, in
        // the last cell.
        for (int a = 0; a < 3; ++a)
            c[size_t(a)] = std::clamp(int(p_[size_t(i)][size_t(a)] / h_), 0, cells_[size_t(a)] - 1);
        return c;
    }
    int CellOf(int i) const {
        const auto c = CellCoords(i);
        return CellIndex(c[0], c[1], c[2]);
    }
    // Left squared, as it is only compared with other squares; Nearest squares its ring distance
    // to match.
    double Distance2(int i, int j) const {
        double d = 0;
        for (int a = 0; a < 3; ++a)
            d += (p_[size_t(i)][size_t(a)] - p_[size_t(j)][size_t(a)]) *
                 (p_[size_t(i)][size_t(a)] - p_[size_t(j)][size_t(a)]);
        return d;
    }
    // The k nearest points that pass the test, by rings of cells around i.
    template <class Test> std::vector<int> Nearest(int i, size_t k, Test test) const {
        // Pairs sort by squared distance first and by point index on a tie, so the choice among
        // equally near points is fixed.
        std::vector<std::pair<double, int>> found;
        const auto c = CellCoords(i);
        // Enough rings to reach every cell from any starting cell, so a strict test still sees all
        // the points before the search gives up.
        const int maxRing = std::max({cells_[0], cells_[1], cells_[2]});
        for (int ring = 0; ring <= maxRing; ++ring) {
            for (int dz = -ring; dz <= ring; ++dz)
                for (int dy = -ring; dy <= ring; ++dy)
                    for (int dx = -ring; dx <= ring; ++dx) {
                        // Visits just the shell of the cube: for ring 2, 98 of its 125 cells. The
                        // inner ones were read in earlier rings, and reading them again would list
                        // their points twice.
                        if (std::max({std::abs(dx), std::abs(dy), std::abs(dz)}) != ring) continue;
                        const int x = c[0] + dx, y = c[1] + dy, z = c[2] + dz;
                        if (x < 0 || y < 0 || z < 0 || x >= cells_[0] || y >= cells_[1] || z >= cells_[2])
                            continue;
                        const int cell = CellIndex(x, y, z);
                        for (int t = cellStart_[size_t(cell)]; t < cellStart_[size_t(cell) + 1]; ++t) {
                            const int j = cellItems_[size_t(t)];
                            if (j != i && test(j)) found.emplace_back(Distance2(i, j), j);
                        }
                    }
            // Having k points is not enough to stop, since a point in the next ring may be closer
            // than the k-th. At ring 0 the bound is zero, so normally ring 1 is read too; there,
            // with h = 0.139, the k-th squared distance must be at most about 0.0194. Dropping the
            // points after the k-th loses nothing, as further rings can only push kept ones out.
            // If fewer than k points pass in the whole grid, they are returned unsorted.
            if (found.size() >= k) {
                std::partial_sort(found.begin(), found.begin() + long(k), found.end());
                found.resize(k);
                // Points beyond this ring lie at least ring * h away.
                if (found.back().first <= double(ring) * h_ * double(ring) * h_) break;
            }
        }
        std::vector<int> out;
        for (auto& f : found)
            out.push_back(f.second);
        return out;
    }
    // Shortens the path while walking it by hanging each visited point on its grandparent. For the
    // chain 1, 2, 3, 4 with root 4, point 1 is moved under 3 and the walk goes on from 3 to 4.
    // Needs parent_ as filled in Build.
    int Root(int i) {
        while (parent_[size_t(i)] != i)
            i = parent_[size_t(i)] = parent_[size_t(parent_[size_t(i)])];
        return i;
    }
    // Links root to root, so whole trees merge; if both points share a root, it is assigned to
    // itself and nothing changes.
    void Join(int a, int b) { parent_[size_t(Root(a))] = Root(b); }

    int n_;
    std::vector<std::array<double, 3>> p_;
    double h_ = 1;
    std::array<int, 3> cells_{};
    std::vector<int> cellStart_, cellItems_;
    // Union-find forest over the points: a root is its own parent, and two points are in one piece
    // exactly when their roots are equal.
    std::vector<int> parent_;
};

using BoostGraph = boost::compressed_sparse_row_graph<boost::directedS>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// Boost's graph of the same adjacency: vertex v - 1 for node v, its
// out-edges in our row order (both directions of every edge).
BoostGraph ToBoost(const NodeAdjacency& g) {
    // The constructor tagged edges_are_sorted requires the edges grouped by ascending source,
    // which the loop over v provides.
    std::vector<std::pair<Vertex, Vertex>> edges;
    edges.reserve(g.List.size());
    for (int v = 1; v <= g.NodeCount; ++v)
        for (int32_t w : g.Row(v))
            edges.emplace_back(Vertex(v - 1), Vertex(w - 1));
    return BoostGraph(boost::edges_are_sorted, edges.begin(), edges.end(), size_t(g.NodeCount));
}

// The new number of each node from Boost's order (vertices in new order).
std::vector<int32_t> FromOrder(const std::vector<Vertex>& order) {
    // Inverts the order: order {2, 0, 1} gives map[3] = 1, map[1] = 2 and map[2] = 3. Slot 0 stays
    // 0, matching the numbering from 1 used by our own ordering.
    std::vector<int32_t> map(order.size() + 1, 0);
    for (size_t k = 0; k < order.size(); ++k)
        map[size_t(order[k]) + 1] = int32_t(k + 1);
    return map;
}

void Report(const std::string& graph, const char* numbering, const NodeAdjacency& g,
            const std::vector<int32_t>& map, double seconds) {
    const NumberingFigures f = MeasureNumbering(g, map);
    const std::string p = graph + "_" + numbering + "_";
    std::printf("%shalfbandwidth: %lld nodes\n", p.c_str(), (long long)f.HalfBandwidth);
    std::printf("%sprofile: %lld entries\n", p.c_str(), (long long)f.Profile);
    std::printf("%smax_wavefront: %lld nodes\n", p.c_str(), (long long)f.MaxWavefront);
    // A negative time marks a numbering that was not computed, such as the starting one, and its
    // line is left out.
    if (seconds >= 0) std::printf("%stime: %.4f s\n", p.c_str(), seconds);
    std::fflush(stdout);
}

void Compare(const std::string& name, const Mesh& mesh) {
    std::printf("%s_nodes: %d nodes\n", name.c_str(), mesh.nodes);
    std::printf("%s_elements: %zu elements\n", name.c_str(), mesh.elements.Count());

    auto t = Clock::now();
    const NodeAdjacency g = BuildNodeAdjacency(mesh.nodes, mesh.elements);
    std::printf("%s_adjacency_time: %.4f s\n", name.c_str(), Seconds(t));
    std::printf("%s_adjacency_entries: %zu entries\n", name.c_str(), g.List.size());

    // The identity map measures the mesh as it stands, which is already the shuffled numbering.
    std::vector<int32_t> original(size_t(mesh.nodes) + 1);
    std::iota(original.begin(), original.end(), 0);
    Report(name, "original", g, original, -1);

    t = Clock::now();
    const std::vector<int32_t> ours = OptymalizujNumeracje(g);
    // The elapsed time is taken as an argument, before Report starts measuring the figures, so
    // their cost is not counted.
    Report(name, "ours", g, ours, Seconds(t));

    const BoostGraph bg = ToBoost(g);
    const size_t n = size_t(mesh.nodes);
    // The property map below only refers to this vector, so it must outlive both Boost orderings.
    std::vector<int> degree(n);
    for (size_t v = 0; v < n; ++v)
        degree[v] = g.Degree(int(v) + 1);
    const auto index = get(boost::vertex_index, bg);
    auto degreeMap = boost::make_iterator_property_map(degree.begin(), index);

    {
        // The work arrays are created before the clock starts, which keeps their allocation out of
        // the ordering's time.
        std::vector<boost::default_color_type> colour(n);
        std::vector<double> priority(n);
        std::vector<Vertex> order(n);
        t = Clock::now();
        boost::sloan_ordering(bg, order.begin(), boost::make_iterator_property_map(colour.begin(), index),
                              degreeMap, boost::make_iterator_property_map(priority.begin(), index), 1, 2);
        Report(name, "boost_sloan", g, FromOrder(order), Seconds(t));
    }
    {
        std::vector<boost::default_color_type> colour(n);
        std::vector<Vertex> order(n);
        t = Clock::now();
        // Writing through the reverse iterator is what turns Cuthill-McKee into its reverse: the
        // first vertex visited lands in the last place and gets the number n.
        boost::cuthill_mckee_ordering(bg, order.rbegin(),
                                      boost::make_iterator_property_map(colour.begin(), index), degreeMap);
        Report(name, "boost_rcm", g, FromOrder(order), Seconds(t));
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = benchcli::Read(
        argc, argv,
        {"Node renumbering (Sloan, reverse Cuthill-McKee) against Boost.Graph on grids, blocks and frames.",
         {{"LARGEST", "the largest graphs' nodes: 10000, 100000 or 1000000 (all unless given)"}},
         {}});

    const long largest = args.empty() ? 1'000'000 : benchcli::Integer(args[0], "LARGEST");
    struct Size {
        long nodes;
        const char* label;
        int quadSide, brickSide;
    };
    // Sides are chosen to come near the label, not to hit it: 316 x 316 is 99,856 nodes and 46
    // cubed is 97,336. The frame takes the exact count.
    const Size sizes[] = {{10'000, "10k", 100, 22}, {100'000, "100k", 316, 46}, {1'000'000, "1m", 1000, 100}};
    for (const Size& s : sizes) {
        // Relies on the sizes ascending. A limit between two sizes runs the smaller ones, so
        // 50,000 runs only 10k, and one below 10,000 runs nothing.
        if (s.nodes > largest) break;
        Compare(std::string("quad_grid_") + s.label, QuadGrid(s.quadSide));
        Compare(std::string("brick_block_") + s.label, BrickBlock(s.brickSide));
        Compare(std::string("frame_") + s.label, Frame(int(s.nodes)).Build());
    }
    return 0;
}
