#include "distributed/distributed_input.h"

#include "base/file_text.h"
#include "base/messages.h"
#include "distributed/share_partition.h"
#include "elements/element_table.h"
#include "io/input_reader.h"
#include "solvers/process_group.h"

#include <mpi.h>
#include <petscsys.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <unordered_map>

namespace modul {

namespace {

constexpr long long MarkEvery = 1024;

// Where the lines of the file start: every process marks the starts in its
// range of bytes, the marks of all are shared.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text) : text_(text) {
        const int size = Size(), rank = Rank();
        const size_t lo = text.size() * static_cast<size_t>(rank) / static_cast<size_t>(size);
        const size_t hi = text.size() * static_cast<size_t>(rank + 1) / static_cast<size_t>(size);
        std::vector<long long> mine; // local index, offset
        long long count = 0;
        size_t pos = lo;
        if (pos < hi && pos > 0 && text[pos - 1] != '\n') pos = Next(pos);
        while (pos < hi) {
            if (count % MarkEvery == 0) mine.push_back(count), mine.push_back(static_cast<long long>(pos));
            ++count;
            pos = Next(pos);
        }
        std::vector<long long> counts(static_cast<size_t>(size));
        MPI_Allgather(&count, 1, MPI_LONG_LONG, counts.data(), 1, MPI_LONG_LONG, PETSC_COMM_WORLD);
        long long before = 0;
        for (int r = 0; r < rank; ++r)
            before += counts[static_cast<size_t>(r)];
        for (const long long c : counts)
            lines_ += c;
        for (size_t i = 0; i < mine.size(); i += 2)
            mine[i] += before;
        const int n = static_cast<int>(mine.size());
        std::vector<int> sizes(static_cast<size_t>(size)), at(static_cast<size_t>(size), 0);
        MPI_Allgather(&n, 1, MPI_INT, sizes.data(), 1, MPI_INT, PETSC_COMM_WORLD);
        for (int r = 1; r < size; ++r)
            at[static_cast<size_t>(r)] = at[static_cast<size_t>(r - 1)] + sizes[static_cast<size_t>(r - 1)];
        std::vector<long long> all(static_cast<size_t>(at.back() + sizes.back()));
        MPI_Allgatherv(mine.data(), n, MPI_LONG_LONG, all.data(), sizes.data(), at.data(), MPI_LONG_LONG,
                       PETSC_COMM_WORLD);
        for (size_t i = 0; i < all.size(); i += 2)
            marks_.push_back({all[i], static_cast<size_t>(all[i + 1])});
    }

    // The offset of line k (0-based), or the end of the text when the file
    // has fewer lines.
    size_t Offset(long long k) const {
        if (k >= lines_) return text_.size();
        auto it = std::upper_bound(marks_.begin(), marks_.end(), k,
                                   [](long long v, const Mark& m) { return v < m.line; });
        --it; // the first mark is line 0
        size_t pos = it->offset;
        for (long long line = it->line; line < k; ++line)
            pos = Next(pos);
        return pos;
    }
    // A reader at line k.
    LineReader At(long long k) const { return LineReader(text_.substr(Offset(k)), static_cast<long>(k)); }

  private:
    struct Mark {
        long long line;
        size_t offset;
    };
    // The start of the line after the one at pos, or the end of the text.
    size_t Next(size_t pos) const {
        const void* nl = std::memchr(text_.data() + pos, '\n', text_.size() - pos);
        return nl ? static_cast<size_t>(static_cast<const char*>(nl) - text_.data()) + 1 : text_.size();
    }

    std::string_view text_;
    std::vector<Mark> marks_;
    long long lines_ = 0;
};

// Reads lines in ascending order: forward from where it is when the line
// wanted is near, from the index when it is far.
class LineCursor {
  public:
    explicit LineCursor(const LineIndex& index) : index_(index), reader_(index.At(0)) {}
    LineReader& At(long long k) {
        if (k < reader_.LineNumber() || k - reader_.LineNumber() > MarkEvery) reader_ = index_.At(k);
        while (reader_.LineNumber() < k)
            reader_.Line("", "");
        return reader_;
    }

  private:
    const LineIndex& index_;
    LineReader reader_;
};

// The first refusal this process met, by the line it met it at.
struct Refusal {
    long long line = LLONG_MAX;
    int code = 0;
    std::string pl, en;
};

// Runs `step` unless a refusal came before; a refusal it throws is kept
// with the line it names (a section cut short names the line after the
// reader's last), else the line the reader stood at.
template <class Step> void Checked(Refusal& f, const LineReader& reader, const Step& step) {
    if (f.code != 0) return;
    try {
        step();
    } catch (const ModuleError& e) {
        f.line = reader.FailedLine() ? reader.FailedLine() : reader.LineNumber();
        f.code = e.Code(), f.pl = e.Text(0), f.en = e.Text(1);
    }
}

// Every process throws the refusal met at the lowest line (the lowest
// process on a tie), or none.
void RaiseFirst(const Refusal& f) {
    long long line = f.code ? f.line : LLONG_MAX, first = 0;
    MPI_Allreduce(&line, &first, 1, MPI_LONG_LONG, MPI_MIN, PETSC_COMM_WORLD);
    if (first == LLONG_MAX) return;
    int mine = line == first ? Rank() : INT_MAX, who = 0;
    MPI_Allreduce(&mine, &who, 1, MPI_INT, MPI_MIN, PETSC_COMM_WORLD);
    std::string bytes;
    int code = f.code;
    if (Rank() == who) bytes = f.pl + '\0' + f.en;
    MPI_Bcast(&code, 1, MPI_INT, who, PETSC_COMM_WORLD);
    unsigned long long n = bytes.size();
    MPI_Bcast(&n, 1, MPI_UNSIGNED_LONG_LONG, who, PETSC_COMM_WORLD);
    bytes.resize(n);
    MPI_Bcast(bytes.data(), static_cast<int>(n), MPI_CHAR, who, PETSC_COMM_WORLD);
    const size_t cut = bytes.find('\0');
    throw ModuleError(code, bytes.substr(0, cut), bytes.substr(cut + 1));
}

// The line numbers (0-based) where the sections start.
struct Places {
    long long nodes = 2, materials = 0, elements = 0, schemes = 0;
    std::vector<long long> scheme; // each scheme's head
};

} // namespace

int NodeOwner(long long n, long long nodes, int processes) {
    // Node n belongs to the r with first(r) <= n - 1 < first(r + 1),
    // first(r) = nodes r / processes.
    const long long k = n - 1;
    int r = static_cast<int>((k * processes + processes - 1) / std::max(1LL, nodes));
    r = std::min(r, processes - 1);
    while (r > 0 && nodes * r / processes > k)
        --r;
    while (r + 1 < processes && nodes * (r + 1) / processes <= k)
        ++r;
    return r;
}

namespace {

// The sections every process reads whole, this process's block of node
// lines and of element lines, checked. Returns the block's elements' nodes.
ElementBlock ReadFirstSections(const LineIndex& index, long long lineLimit, Model& head, Places& at,
                               ProcessModel& share) {
    const int size = Size(), rank = Rank();
    {
        LineReader r = index.At(0);
        ReadCounts(r, head, lineLimit); // the same on every process: thrown on every one
    }
    share.nodes = head.nodeCount, share.elements = head.elementCount;
    share.firstNode = static_cast<int>(static_cast<long long>(head.nodeCount) * rank / size) + 1;
    share.lastNode = static_cast<int>(static_cast<long long>(head.nodeCount) * (rank + 1) / size);
    Refusal f;
    LineReader reader = index.At(at.nodes + share.firstNode - 1);
    Checked(f, reader, [&] {
        uint8_t dof[6];
        double xyz[3];
        for (int n = share.firstNode; n <= share.lastNode; ++n)
            ReadNodeLine(reader, n, dof, xyz);
        LinesParsed().nodes += std::max(0, share.lastNode - share.firstNode + 1);
    });
    at.materials = at.nodes + head.nodeCount;
    Checked(f, reader, [&] {
        reader = index.At(at.materials);
        ReadMaterialsTypesGroups(reader, head);
        at.elements = reader.LineNumber();
    });
    // Each process's block of element lines.
    const int firstElement = static_cast<int>(static_cast<long long>(head.elementCount) * rank / size) + 1;
    const int lastElement = static_cast<int>(static_cast<long long>(head.elementCount) * (rank + 1) / size);
    std::array<int, 23> counted{};
    std::array<bool, 23> present{};
    ElementBlock block;
    block.first = firstElement;
    Checked(f, reader, [&] {
        reader = index.At(at.elements + firstElement - 1);
        std::vector<int32_t> nodes;
        ElementRecord el;
        for (int e = firstElement; e <= lastElement; ++e) {
            nodes.clear();
            ReadElementLine(reader, head, e, el, nodes);
            if (el.materialWord > 0) ++counted[static_cast<size_t>(el.type)];
            present[static_cast<size_t>(el.type)] = true;
            // The graph, the nodes' owners and the ghosts follow the nodes
            // whose freedoms the element works: a bar's orientation node,
            // which many bars may name, makes no neighbours.
            const bool oriented = OrientedBar(el.type);
            for (size_t k = 0; k < nodes.size(); ++k)
                if (nodes[k] > 0 && !(oriented && k == 2)) block.nodes.push_back(nodes[k]);
            block.start.push_back(static_cast<int64_t>(block.nodes.size()));
        }
        LinesParsed().elements += std::max(0, lastElement - firstElement + 1);
    });
    RaiseFirst(f);
    // The materials and the lines after them were read by every process:
    // the section places are the same on all.
    MPI_Allreduce(MPI_IN_PLACE, counted.data(), 23, MPI_INT, MPI_SUM, PETSC_COMM_WORLD);
    std::array<int, 23> any{};
    for (size_t t = 0; t < 23; ++t)
        any[t] = present[t] ? 1 : 0;
    MPI_Allreduce(MPI_IN_PLACE, any.data(), 23, MPI_INT, MPI_MAX, PETSC_COMM_WORLD);
    for (size_t t = 0; t < 23; ++t)
        present[t] = any[t] != 0;
    CheckTypeCounts(head, counted, present);
    at.schemes = at.elements + head.elementCount;
    return block;
}

// Section 8 and what follows: every process reads the scheme heads, time
// rows and the last sections, and checks the load and initial value lines of
// its block of nodes.
void ReadLastSections(const LineIndex& index, long long lineLimit, Model& head, Places& at,
                      const ProcessModel& share) {
    Refusal f;
    LineReader reader = index.At(at.schemes);
    head.schemes.resize(static_cast<size_t>(head.schemeCount));
    long long line = at.schemes;
    for (int s = 1; s <= head.schemeCount && f.code == 0; ++s) {
        LoadScheme& sc = head.schemes[static_cast<size_t>(s - 1)];
        at.scheme.push_back(line);
        Checked(f, reader, [&] {
            reader = index.At(line);
            ReadSchemeHead(reader, s, lineLimit, sc);
            double load[6];
            reader = index.At(line + share.firstNode);
            for (int n = share.firstNode; n <= share.lastNode; ++n)
                ReadLoadLine(reader, n, load);
            reader = index.At(line + 1 + head.nodeCount);
            ReadTimeRows(reader, sc);
        });
        line += 1 + head.nodeCount + sc.rows;
    }
    InitialValue iv;
    for (int b = 0; b < 3; ++b)
        Checked(f, reader, [&] {
            reader = index.At(line + static_cast<long long>(b) * head.nodeCount + share.firstNode - 1);
            for (int n = share.firstNode; n <= share.lastNode; ++n)
                ReadInitialLine(reader, n, b, iv);
        });
    Checked(f, reader, [&] {
        reader = index.At(line + 3LL * head.nodeCount);
        ReadNonlinearToEnd(reader, head);
    });
    RaiseFirst(f);
    head.shapes.clear();
    head.elementShape = {};
}

// The share as a model of its own: the elements the plan gives this
// process, read again from their lines, and their nodes.
void BuildShare(const LineIndex& index, const Model& head, const Places& at, const SharePlan& plan,
                ProcessModel& share) {
    Model& m = share.model;
    m.typesPresent = head.typesPresent, m.reserved = head.reserved, m.materialCount = head.materialCount;
    m.schemeCount = head.schemeCount, m.groupCount = head.groupCount, m.unusedNodes = head.unusedNodes;
    m.materials = head.materials, m.typeCount = head.typeCount, m.groupNames = head.groupNames;
    m.nonlinear = head.nonlinear;
    share.owner = Rank();
    const size_t held = plan.elements.size();
    share.elementGlobal.resize(held);
    share.elementOwner.resize(held);
    m.elementCount = static_cast<int>(held);
    m.elements.resize(held);
    LineCursor cursor(index);
    std::unordered_map<std::string_view, uint32_t> groups;
    share.ownedElements = 0;
    for (size_t i = 0; i < held; ++i) {
        const int e = plan.elements[i].number;
        share.elementGlobal[i] = e;
        share.elementOwner[i] = plan.elements[i].value;
        if (share.elementOwner[i] == share.owner) ++share.ownedElements;
        ElementRecord& el = m.elements[i];
        const std::string_view gs =
            ReadElementLine(cursor.At(at.elements + e - 1), head, e, el, m.elementNodes);
        auto it = groups.find(gs);
        if (it == groups.end()) {
            m.groupStrings.emplace_back(gs);
            it = groups.emplace(gs, static_cast<uint32_t>(m.groupStrings.size() - 1)).first;
        }
        el.groups = it->second;
    }
    LinesParsed().elements += static_cast<long long>(held);
    // The nodes: this process's own and those of its elements.
    std::vector<int>& g = share.nodeGlobal;
    for (const SharePlan::Item& n : plan.ownedNodes)
        g.push_back(n.number);
    for (const int32_t n : m.elementNodes)
        if (n > 0) g.push_back(n);
    std::sort(g.begin(), g.end());
    g.erase(std::unique(g.begin(), g.end()), g.end());
    LookUpNodes(plan, head.nodeCount, g, share.nodeOwner, share.nodeBlock);
    share.ownedNodes = static_cast<int>(plan.ownedNodes.size());
    share.firstBlock = plan.firstBlock;
    m.nodeCount = static_cast<int>(g.size());
    m.xyz.resize(3 * g.size());
    m.dofCode.resize(6 * g.size());
    for (size_t i = 0; i < g.size(); ++i)
        ReadNodeLine(cursor.At(at.nodes + g[i] - 1), g[i], &m.dofCode[6 * i], &m.xyz[3 * i]);
    LinesParsed().nodes += static_cast<long long>(g.size());
    for (int32_t& n : m.elementNodes)
        if (n > 0) n = static_cast<int32_t>(std::lower_bound(g.begin(), g.end(), n) - g.begin()) + 1;
    // Loads at this process's nodes only: the rows it owns. The temperatures
    // of a temperature scheme act through the elements: their ghost nodes'
    // too.
    m.schemes = head.schemes;
    for (size_t s = 0; s < m.schemes.size(); ++s) {
        std::vector<double>& loads = m.schemes[s].loads;
        loads.assign(6 * g.size(), 0.0);
        const bool all = m.schemes[s].code == SchemeTemperature;
        for (size_t i = 0; i < g.size(); ++i)
            if (all || share.nodeOwner[i] == share.owner)
                ReadLoadLine(cursor.At(at.scheme[s] + g[i]), g[i], &loads[6 * i]);
    }
}

} // namespace

std::vector<int> OwnedNodes(const ProcessModel& s) {
    std::vector<int> mine;
    for (size_t i = 0; i < s.nodeGlobal.size(); ++i)
        if (s.OwnsNode(static_cast<int>(i) + 1)) mine.push_back(static_cast<int>(i) + 1);
    return mine;
}

std::vector<int> OwnedElements(const ProcessModel& s) {
    std::vector<int> mine;
    for (size_t i = 0; i < s.elementOwner.size(); ++i)
        if (s.OwnsElement(static_cast<int>(i) + 1)) mine.push_back(static_cast<int>(i) + 1);
    return mine;
}

ProcessModel ReadProcessModel(const std::string& path) {
    MappedFile file;
    Refusal opened;
    std::string_view text;
    try {
        text = MapInput(file, path);
    } catch (const ModuleError& e) {
        opened.line = 0, opened.code = e.Code(), opened.pl = e.Text(0), opened.en = e.Text(1);
    }
    RaiseFirst(opened);
    const long long lineLimit = static_cast<long long>(text.size() / 2 + 1);
    const LineIndex index(text);
    file.Release();
    ProcessModel share;
    Model head;
    Places at;
    SharePlan plan;
    {
        const ElementBlock block = ReadFirstSections(index, lineLimit, head, at, share);
        file.Release();
        ReadLastSections(index, lineLimit, head, at, share);
        file.Release();
        plan = PlanShares(block, head.nodeCount, head.elementCount, share.firstNode, share.lastNode,
                          ContiguousSplitAsked());
    }
    share.partitioned = plan.partitioned;
    share.partitionSeconds = plan.seconds;
    share.scotchSeconds = plan.scotchSeconds;
    share.borderNodes = plan.borderNodes;
    BuildShare(index, head, at, plan, share);
    return share;
}

} // namespace modul
