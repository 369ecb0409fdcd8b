/*
 * Divides the model's elements among the processes and derives from that the owner and the matrix
 * block row of each node, every process working on the block of nodes and elements it has read.
 * PlanShares runs the stages in a fixed order: element lists at the nodes, a part for each
 * element, the node owners, the block rows, then the shares sent to their owners. All of them fill
 * one SharePlan, and later stages read what earlier ones left in it. LookUpNodes then answers from
 * the finished plan. Data moves between processes through Exchange, so all processes must make the
 * same calls in the same order.
 */
#include "distributed/share_partition.h"

#include "distributed/distributed_input.h"
#include "solvers/process_group.h"

#include <petscmat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace modul {

namespace {

using Outbox = std::vector<std::vector<int>>;

// Sends each process the numbers listed for it; returns those received,
// by the process they came from.
Outbox Exchange(const Outbox& out) {
    // Collective: a process with nothing to send must still call it with one list, possibly empty,
    // for each process. Numbers from one sender keep the order they were listed in, which
    // LookUpNodes relies on.
    const int size = Size();
    std::vector<int> sendCount(static_cast<size_t>(size)), recvCount(static_cast<size_t>(size));
    std::vector<int> sendAt(static_cast<size_t>(size), 0), recvAt(static_cast<size_t>(size), 0);
    std::vector<int> send;
    for (int r = 0; r < size; ++r) {
        sendAt[static_cast<size_t>(r)] = static_cast<int>(send.size());
        sendCount[static_cast<size_t>(r)] = static_cast<int>(out[static_cast<size_t>(r)].size());
        send.insert(send.end(), out[static_cast<size_t>(r)].begin(), out[static_cast<size_t>(r)].end());
    }
    // The counts travel first, so that each receiver can size its buffer and place the senders'
    // pieces one after another by rank.
    MPI_Alltoall(sendCount.data(), 1, MPI_INT, recvCount.data(), 1, MPI_INT, PETSC_COMM_WORLD);
    for (int r = 1; r < size; ++r)
        recvAt[static_cast<size_t>(r)] =
            recvAt[static_cast<size_t>(r - 1)] + recvCount[static_cast<size_t>(r - 1)];
    std::vector<int> in(static_cast<size_t>(recvAt.back() + recvCount.back()));
    MPI_Alltoallv(send.data(), sendCount.data(), sendAt.data(), MPI_INT, in.data(), recvCount.data(),
                  recvAt.data(), MPI_INT, PETSC_COMM_WORLD);
    // Frees the flat send copy before the received numbers are copied once more, which lowers the
    // peak memory.
    send = {};
    Outbox by(static_cast<size_t>(size));
    for (int r = 0; r < size; ++r) {
        const auto from = in.begin() + recvAt[static_cast<size_t>(r)];
        by[static_cast<size_t>(r)].assign(from, from + recvCount[static_cast<size_t>(r)]);
    }
    return by;
}

// The distinct readers of an element's nodes.
void ReadersOf(const ElementBlock& b, size_t i, int nodes, std::vector<int>& to) {
    // The list is emptied here, so callers can reuse one vector over a loop. It comes back
    // ascending, and SplitContiguous takes its front as the lowest reader.
    to.clear();
    for (int64_t k = b.start[i]; k < b.start[i + 1]; ++k)
        to.push_back(NodeOwner(b.nodes[static_cast<size_t>(k)], nodes, Size()));
    std::sort(to.begin(), to.end());
    to.erase(std::unique(to.begin(), to.end()), to.end());
}

// Each node of this process's block with its elements: [start[k], start[k + 1]).
struct NodeLists {
    std::vector<int64_t> start;
    std::vector<int> element;
};

// Sends a pair (node, element) to the node's reader for each node an element names, then sorts the
// received pairs into compressed lists by counting. On return each node's elements are ascending
// and distinct; a node that no element names has an empty list.
NodeLists GatherNodeLists(const ElementBlock& b, int nodes, int firstNode, int count) {
    Outbox out(static_cast<size_t>(Size()));
    for (size_t i = 0; i + 1 < b.start.size(); ++i) {
        const int e = b.first + static_cast<int>(i);
        for (int64_t k = b.start[i]; k < b.start[i + 1]; ++k) {
            const int n = b.nodes[static_cast<size_t>(k)];
            auto& to = out[static_cast<size_t>(NodeOwner(n, nodes, Size()))];
            to.push_back(n), to.push_back(e);
        }
    }
    const Outbox in = Exchange(out);
    out = {};
    NodeLists l;
    // Counts go one slot above their node, so the running sum turns them into starts: counts 2, 0,
    // 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    l.start.assign(static_cast<size_t>(count) + 1, 0);
    for (const std::vector<int>& v : in)
        for (size_t k = 0; k < v.size(); k += 2)
            ++l.start[static_cast<size_t>(v[k] - firstNode) + 1];
    for (size_t k = 1; k < l.start.size(); ++k)
        l.start[k] += l.start[k - 1];
    l.element.resize(static_cast<size_t>(l.start.back()));
    // A moving copy of the starts takes the insertions, because the starts themselves are still
    // needed to delimit the lists below.
    std::vector<int64_t> fill(l.start.begin(), l.start.end() - 1);
    for (const std::vector<int>& v : in)
        for (size_t k = 0; k < v.size(); k += 2)
            l.element[static_cast<size_t>(fill[static_cast<size_t>(v[k] - firstNode)]++)] = v[k + 1];
    // An element that names a node twice is listed once.
    std::vector<int64_t> kept(l.start.size(), 0);
    // The lists are compacted in place: the write position never passes the start of the list
    // being read, so no unread element is overwritten. The old starts stay in use until the loop
    // ends, hence the separate new ones.
    size_t at = 0;
    for (size_t k = 0; k + 1 < l.start.size(); ++k) {
        const auto b0 = l.element.begin() + l.start[k], b1 = l.element.begin() + l.start[k + 1];
        std::sort(b0, b1);
        const auto end = std::unique(b0, b1);
        for (auto it = b0; it != end; ++it)
            l.element[at++] = *it;
        kept[k + 1] = static_cast<int64_t>(at);
    }
    l.element.resize(at);
    l.start = std::move(kept);
    return l;
}

// Full pairing grows with the square of the list: 64 elements at a node make 64 * 63 = 4032
// directed edges. Above the limit only neighbours in the list are joined, so 65 elements make 128
// edges and still hang together in the graph.
constexpr int64_t ChainAbove = 64;

// Calls edge(a, b) for each pair of neighbours a, b (both ways) that one
// node's elements l[0..count) make.
template <class Edge> void EdgesAt(const int* l, int64_t count, const Edge& edge) {
    if (count > ChainAbove) {
        for (int64_t i = 0; i + 1 < count; ++i)
            edge(l[i], l[i + 1]), edge(l[i + 1], l[i]);
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        for (int64_t j = 0; j < count; ++j)
            if (i != j) edge(l[i], l[j]);
}

// The element graph's rows of this process's elements: each node's list of
// elements is sent once to each reader of those elements, which takes the
// edges of its own. Compressed rows as MatCreateMPIAdj takes them (PETSc's
// arrays, which the graph frees).
void GraphRows(const NodeLists& lists, int elements, int rows, int first, PetscInt*& ia, PetscInt*& ja) {
    // Every receiver gets the node's whole sorted list and so derives the same pairs from it. The
    // reader of a keeps a to b and the reader of b keeps b to a, which makes the distributed graph
    // symmetric.
    const int size = Size();
    Outbox out(static_cast<size_t>(size));
    std::vector<int> to;
    for (size_t k = 0; k + 1 < lists.start.size(); ++k) {
        const int* l = lists.element.data() + lists.start[k];
        const int64_t count = lists.start[k + 1] - lists.start[k];
        // A single element has no neighbour at this node, so there is nothing to send.
        if (count < 2) continue;
        to.clear();
        // The rule that gives a node's reader also gives an element's when handed the element
        // count. It has to agree with the block's first number and row count, since edges outside
        // those rows are dropped on arrival.
        for (int64_t i = 0; i < count; ++i)
            to.push_back(NodeOwner(l[i], elements, size));
        std::sort(to.begin(), to.end());
        to.erase(std::unique(to.begin(), to.end()), to.end());
        for (const int r : to) {
            out[static_cast<size_t>(r)].push_back(static_cast<int>(count));
            out[static_cast<size_t>(r)].insert(out[static_cast<size_t>(r)].end(), l, l + count);
        }
    }
    const Outbox in = Exchange(out);
    out = {};
    // Each message is a run of records, a count followed by that many element numbers, hence the
    // step of 1 + count. The walk is made twice, to count the edges and then to place them, and
    // both passes must yield the same edges or the second would overrun its rows.
    const auto eachEdge = [&](const auto& edge) {
        for (const std::vector<int>& v : in)
            for (size_t k = 0; k < v.size(); k += 1 + static_cast<size_t>(v[k]))
                EdgesAt(v.data() + k + 1, v[k], [&](int a, int b) {
                    if (a >= first && a < first + rows) edge(a - first, b);
                });
    };
    std::vector<int64_t> start(static_cast<size_t>(rows) + 1, 0);
    eachEdge([&](int a, int) { ++start[static_cast<size_t>(a) + 1]; });
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<PetscInt> column(static_cast<size_t>(start.back()));
    std::vector<int64_t> fill(start.begin(), start.end() - 1);
    // Columns are counted from 0 while elements are numbered from 1. With first = 1, a node
    // listing elements 3, 5 and 9 gives row 2 the columns 4 and 8.
    eachEdge([&](int a, int b) { column[static_cast<size_t>(fill[static_cast<size_t>(a)]++)] = b - 1; });
    PetscMalloc1(static_cast<size_t>(rows) + 1, &ia);
    ia[0] = 0;
    size_t at = 0;
    for (size_t r = 0; r + 1 < start.size(); ++r) {
        // Two elements that share several nodes produce the same edge once for each of them;
        // sorting and merging leaves one entry a neighbour, in ascending columns.
        const auto b0 = column.begin() + start[r], b1 = column.begin() + start[r + 1];
        std::sort(b0, b1);
        const auto end = std::unique(b0, b1);
        for (auto it = b0; it != end; ++it)
            column[at++] = *it;
        ia[r + 1] = static_cast<PetscInt>(at);
    }
    // One entry more than needed, so the array is a real allocation even when this process has no
    // edges.
    PetscMalloc1(at + 1, &ja);
    std::copy_n(column.begin(), at, ja);
}

// PT-Scotch's part of each of this process's elements; false (on every
// process) when it failed anywhere.
bool PartitionGraph(const NodeLists& lists, int elements, const ElementBlock& b, std::vector<int>& part,
                    double& seconds) {
    const int rows = static_cast<int>(b.start.size()) - 1;
    PetscInt *ia = nullptr, *ja = nullptr;
    GraphRows(lists, elements, rows, b.first, ia, ja);
    Mat graph = nullptr;
    MatPartitioning mp = nullptr;
    IS is = nullptr;
    PetscErrorCode e = MatCreateMPIAdj(PETSC_COMM_WORLD, rows, elements, ia, ja, nullptr, &graph);
    // The graph takes over both arrays only when it is created; after a failure they are still
    // ours to free.
    if (e) PetscFree(ia), PetscFree(ja);
    // Errors are carried along in e instead of thrown, because a failure here leads to the
    // contiguous split and not to the end of the run.
    if (!e) e = MatPartitioningCreate(PETSC_COMM_WORLD, &mp);
    if (!e) e = MatPartitioningSetAdjacency(mp, graph);
    if (!e) e = MatPartitioningSetType(mp, MATPARTITIONINGPTSCOTCH);
    if (!e) e = MatPartitioningSetNParts(mp, Size());
    const auto t0 = std::chrono::steady_clock::now();
    if (!e) e = MatPartitioningApply(mp, &is);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int ok = e == 0 ? 1 : 0;
    // The minimum of the flags makes all processes take the same branch: one failure turns the
    // result to false everywhere, even where the local partitioning succeeded.
    MPI_Allreduce(MPI_IN_PLACE, &ok, 1, MPI_INT, MPI_MIN, PETSC_COMM_WORLD);
    if (ok) {
        const PetscInt* p = nullptr;
        ISGetIndices(is, &p);
        part.assign(p, p + rows);
        ISRestoreIndices(is, &p);
    }
    if (is) ISDestroy(&is);
    if (mp) MatPartitioningDestroy(&mp);
    if (graph) MatDestroy(&graph);
    return ok != 0;
}

// The contiguous split: an element to the lowest reader of its nodes.
std::vector<int> SplitContiguous(const ElementBlock& b, int nodes) {
    std::vector<int> part(b.start.size() - 1, 0), to;
    for (size_t i = 0; i + 1 < b.start.size(); ++i) {
        ReadersOf(b, i, nodes, to);
        // An element without nodes has no reader to go to and stays with the process that read it.
        // Otherwise, nodes read by processes 1 and 3 put the element in part 1.
        part[i] = to.empty() ? Rank() : to.front();
    }
    return part;
}

// The parts of the elements at this process's nodes, sent by their readers:
// (element, part), ascending.
std::vector<std::pair<int, int>> PartsAtNodes(const ElementBlock& b, int nodes,
                                              const std::vector<int>& part) {
    // An element's part goes to the same processes that GatherNodeLists sent the element to, so
    // each element in a node list has its entry here. The readers are distinct, so it arrives
    // once.
    Outbox out(static_cast<size_t>(Size()));
    std::vector<int> to;
    for (size_t i = 0; i + 1 < b.start.size(); ++i) {
        ReadersOf(b, i, nodes, to);
        for (const int r : to)
            out[static_cast<size_t>(r)].push_back(b.first + static_cast<int>(i)),
                out[static_cast<size_t>(r)].push_back(part[i]);
    }
    const Outbox in = Exchange(out);
    std::vector<std::pair<int, int>> parts;
    for (const std::vector<int>& v : in)
        for (size_t k = 0; k < v.size(); k += 2)
            parts.push_back({v[k], v[k + 1]});
    // The order is required by the binary searches in OwnNodes and SendShares.
    std::sort(parts.begin(), parts.end());
    return parts;
}

// Owners of this process's nodes, and the nodes on the parts' borders.
void OwnNodes(const NodeLists& lists, const std::vector<std::pair<int, int>>& parts, bool contiguous,
              SharePlan& plan) {
    const int rank = Rank();
    // INT_MIN sorts before any part, so the search lands on the element's own pair. The result is
    // used unchecked: the element must be present in parts.
    auto partOf = [&](int e) {
        return std::lower_bound(parts.begin(), parts.end(), std::pair<int, int>{e, INT_MIN})->second;
    };
    plan.readOwner.assign(static_cast<size_t>(plan.nodeCount), rank);
    long long border = 0;
    for (size_t k = 0; k < static_cast<size_t>(plan.nodeCount); ++k) {
        // A node without elements keeps these limits, so it is not counted as a border node and
        // stays with its reader.
        int low = INT_MAX, high = INT_MIN;
        for (int64_t i = lists.start[k]; i < lists.start[k + 1]; ++i) {
            const int p = partOf(lists.element[static_cast<size_t>(i)]);
            low = std::min(low, p), high = std::max(high, p);
        }
        if (low < high) ++border;
        // The lowest part among the node's elements becomes its owner, so parts 2, 5 and 2 give
        // owner 2 and a border node. In the contiguous split the reader remains the owner.
        if (!contiguous && low != INT_MAX) plan.readOwner[k] = low;
    }
    MPI_Allreduce(&border, &plan.borderNodes, 1, MPI_LONG_LONG, MPI_SUM, PETSC_COMM_WORLD);
}

// The block rows of this process's nodes: part by part, in each part in the
// order of the numbers (the readers' blocks in turn).
void NumberBlocks(SharePlan& plan) {
    const int size = Size(), rank = Rank();
    std::vector<int> mine(static_cast<size_t>(size), 0), all(static_cast<size_t>(size) * size);
    for (const int o : plan.readOwner)
        ++mine[static_cast<size_t>(o)];
    // Every process gets the full table of reader against owner, from which each works out its own
    // numbers without further messages.
    MPI_Allgather(mine.data(), size, MPI_INT, all.data(), size, MPI_INT, PETSC_COMM_WORLD);
    auto count = [&](int reader, int owner) { return all[static_cast<size_t>(reader * size + owner)]; };
    std::vector<int> next(static_cast<size_t>(size), 0);
    int start = 0;
    for (int o = 0; o < size; ++o) {
        if (o == rank) plan.firstBlock = start;
        int before = 0;
        for (int r = 0; r < rank; ++r)
            before += count(r, o);
        // With two readers giving 3 and 1 nodes, and 2 and 4 nodes, to owners 0 and 1, owner 0 has
        // rows 0 to 4 and owner 1 rows 5 to 9. Reader 1 then numbers from 3 for owner 0 and from 5
        // + 1 = 6 for owner 1.
        next[static_cast<size_t>(o)] = start + before;
        for (int r = 0; r < size; ++r)
            start += count(r, o);
    }
    plan.readBlock.resize(plan.readOwner.size());
    for (size_t k = 0; k < plan.readOwner.size(); ++k)
        plan.readBlock[k] = next[static_cast<size_t>(plan.readOwner[k])]++;
}

// Each process's elements, ghosts and nodes, sent by the readers.
void SendShares(const ElementBlock& b, const NodeLists& lists, const std::vector<int>& part,
                const std::vector<std::pair<int, int>>& parts, SharePlan& plan) {
    Outbox out(static_cast<size_t>(Size()));
    // Records are triples: kind 0 is an element with its part, kind 1 a node with its block row.
    // The receiving loop steps by three and depends on this layout.
    auto put = [&](int to, int kind, int number, int value) {
        auto& v = out[static_cast<size_t>(to)];
        v.push_back(kind), v.push_back(number), v.push_back(value);
    };
    // Sent to the part directly, because a part may own none of its element's nodes when lower
    // parts share them all, and the node loop below would then miss it.
    for (size_t i = 0; i + 1 < b.start.size(); ++i)
        put(part[i], 0, b.first + static_cast<int>(i), part[i]);
    for (size_t k = 0; k < static_cast<size_t>(plan.nodeCount); ++k) {
        const int owner = plan.readOwner[k];
        put(owner, 1, plan.firstNode + static_cast<int>(k), plan.readBlock[k]);
        // The node's owner needs every element at the node to complete its rows; those whose part
        // is another process are its ghosts.
        for (int64_t i = lists.start[k]; i < lists.start[k + 1]; ++i) {
            const int e = lists.element[static_cast<size_t>(i)];
            put(owner, 0, e,
                std::lower_bound(parts.begin(), parts.end(), std::pair<int, int>{e, INT_MIN})->second);
        }
    }
    const Outbox in = Exchange(out);
    out = {};
    for (const std::vector<int>& v : in)
        for (size_t k = 0; k < v.size(); k += 3)
            (v[k] == 0 ? plan.elements : plan.ownedNodes).push_back({v[k + 1], v[k + 2]});
    // An element arrives once for each owned node it touches, and possibly once more from its
    // reader. The copies carry the same part, so comparing numbers alone is enough to drop the
    // repeats.
    for (std::vector<SharePlan::Item>* items : {&plan.elements, &plan.ownedNodes}) {
        std::sort(items->begin(), items->end(),
                  [](const SharePlan::Item& a, const SharePlan::Item& c) { return a.number < c.number; });
        items->erase(std::unique(items->begin(), items->end(),
                                 [](const SharePlan::Item& a, const SharePlan::Item& c) {
                                     return a.number == c.number;
                                 }),
                     items->end());
    }
}

} // namespace

// Only the exact, lower-case value counts; an unset variable or any other text gives false.
bool ContiguousSplitAsked() {
    const char* v = std::getenv("MODUL_PARTITION");
    return v && std::strcmp(v, "contiguous") == 0;
}

// Called by every process together, with the same counts and the same choice of split, since the
// partitioning is itself collective. The node range includes lastNode, so an empty block has
// lastNode = firstNode - 1.
SharePlan PlanShares(const ElementBlock& block, int nodes, int elements, int firstNode, int lastNode,
                     bool contiguous) {
    const auto t0 = std::chrono::steady_clock::now();
    SharePlan plan;
    plan.firstNode = firstNode;
    plan.nodeCount = lastNode - firstNode + 1;
    const NodeLists lists = GatherNodeLists(block, nodes, firstNode, plan.nodeCount);
    std::vector<int> part;
    // Fewer than four elements a process are not worth partitioning: on 8 processes 31 elements
    // are split contiguously, 32 go to the partitioner.
    contiguous = contiguous || Size() == 1 || elements < 4 * Size();
    if (!contiguous) contiguous = !PartitionGraph(lists, elements, block, part, plan.scotchSeconds);
    if (contiguous) part = SplitContiguous(block, nodes);
    // Tells what was really used, so it is false also when the partitioner failed and the
    // contiguous split took its place.
    plan.partitioned = !contiguous;
    const std::vector<std::pair<int, int>> parts = PartsAtNodes(block, nodes, part);
    OwnNodes(lists, parts, contiguous, plan);
    NumberBlocks(plan);
    SendShares(block, lists, part, parts, plan);
    plan.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return plan;
}

// Collective, also for a process that wants no nodes, as it may have to answer others. It needs a
// finished plan. Repeated numbers in the list are allowed, each being asked and answered
// separately.
void LookUpNodes(const SharePlan& plan, int nodes, const std::vector<int>& wanted, std::vector<int>& owner,
                 std::vector<int>& block) {
    const int size = Size();
    Outbox ask(static_cast<size_t>(size));
    for (const int n : wanted)
        ask[static_cast<size_t>(NodeOwner(n, nodes, size))].push_back(n);
    Outbox reply = Exchange(ask);
    // Each question is replaced by its pair (owner, block row) in the slot of the process that
    // asked, so the same lists serve as the return post.
    for (std::vector<int>& v : reply) {
        std::vector<int> answer;
        answer.reserve(2 * v.size());
        for (const int n : v) {
            const size_t k = static_cast<size_t>(n - plan.firstNode);
            answer.push_back(plan.readOwner[k]), answer.push_back(plan.readBlock[k]);
        }
        v = std::move(answer);
    }
    const Outbox answers = Exchange(reply);
    // The answers come back in the order asked, process by process.
    owner.resize(wanted.size()), block.resize(wanted.size());
    // One reading position for each answering process. If the wanted nodes are read by processes
    // 1, 0 and 1, the third takes entries 2 and 3 of process 1's answers.
    std::vector<size_t> next(static_cast<size_t>(size), 0);
    for (size_t i = 0; i < wanted.size(); ++i) {
        const size_t r = static_cast<size_t>(NodeOwner(wanted[i], nodes, size));
        owner[i] = answers[r][next[r]++];
        block[i] = answers[r][next[r]++];
    }
}

} // namespace modul
