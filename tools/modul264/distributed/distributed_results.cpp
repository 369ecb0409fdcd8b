#include "distributed/distributed_results.h"

#include "base/file_text.h"
#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "elements/element_table.h"
#include "solvers/process_group.h"

#include <mpi.h>
#include <petscsys.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>

namespace modul {

namespace {

// Items gathered to rank 0 at a time: node numbers (a node's line is about
// 100 bytes) and element numbers (an element's results up to about 2.6 kB).
constexpr long long NodeBlock = 65536, ElementBlock = 8192;

// This process's items of a section, in the order of their numbers in the
// file: their local numbers and their file numbers.
struct Items {
    std::vector<int> local, number;
};

Items ByFileNumber(const std::vector<int>& local, const std::vector<int>& global) {
    std::vector<size_t> order(local.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto numberOf = [&](size_t i) { return global[static_cast<size_t>(local[i] - 1)]; };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numberOf(a) < numberOf(b); });
    Items items;
    for (const size_t i : order) {
        items.local.push_back(local[i]);
        items.number.push_back(numberOf(i));
    }
    return items;
}

} // namespace

struct SharedResultsWriter::Impl {
    // What a formatting thread keeps of its own between items.
    struct Scratch {
        std::vector<int32_t> nodes;
        Eigen::VectorXd u;
        PointResults r;
    };
    using Format = std::function<void(size_t item, TextBuffer& out, Scratch& scratch)>;

    Impl(const std::string& p, const ProcessModel& s, const FreedomMap& f, const RunParameters& r,
         long long eq)
        : path(p), share(s), m(s.model), map(f), params(r), equations(eq) {
        if (Rank() == 0) file = std::make_unique<AtomicFile>(path);
        nodes = ByFileNumber(OwnedNodes(share), share.nodeGlobal);
        const Items elements = ByFileNumber(OwnedElements(share), share.elementGlobal);
        byType.assign(TypeCount + 1, {});
        for (size_t i = 0; i < elements.local.size(); ++i) {
            Items& of = byType[static_cast<size_t>(m.Elem(elements.local[i]).type)];
            of.local.push_back(elements.local[i]);
            of.number.push_back(elements.number[i]);
        }
        for (int t = 1; t <= TypeCount; ++t)
            typeCount[static_cast<size_t>(t)] =
                static_cast<long long>(byType[static_cast<size_t>(t)].local.size());
        MPI_Allreduce(MPI_IN_PLACE, typeCount.data(), TypeCount + 1, MPI_LONG_LONG, MPI_SUM,
                      PETSC_COMM_WORLD);
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw ModuleError(CodeWriteFailed, "Nie można zapisać zbioru wyników " + path + ": " + why,
                          "Cannot write the results file " + path + ": " + why);
    }

    // Rank 0 writes the lines collected so far; the others drop theirs.
    void Flush() {
        if (file) file->Write(lines);
        lines.clear();
    }

    void Gather(long long count, long long block, const Items& items, const Format& format);
    void FormatAhead(size_t need, const Items& items, const Format& format);
    void Place(long long first, long long last);

    std::string path;
    const ProcessModel& share;
    const Model& m;
    const FreedomMap& map;
    const RunParameters& params;
    long long equations = 0;
    std::unique_ptr<AtomicFile> file; // rank 0's
    Items nodes;
    std::vector<Items> byType;
    std::array<long long, TypeCount + 1> typeCount{}; // the whole model's elements of each type
    BadValue bad;
    int section = 0;
    long long set = 0;
    std::string lines;
    // This process's lines formatted ahead of the blocks that take them:
    // the items [sent, formatted) of the section, their text and (number,
    // length) of each from `aheadFirst` on.
    TextBuffer text;
    std::vector<int> meta;
    size_t sent = 0, formatted = 0, aheadFirst = 0, sentBytes = 0;
    std::vector<TextBuffer> threadText;
    std::vector<std::vector<int>> threadMeta;
    std::vector<Scratch> scratch;
    // On rank 0 the block's lines and (number, length) of every process.
    std::vector<int> allMeta, counts, metaCount, metaAt, textCount, textAt;
    std::vector<char> allText;
    std::vector<std::pair<const char*, size_t>> slot;
};

// Lines formatted ahead of the blocks: at most this much text a process,
// but always what the next block needs.
constexpr size_t AheadBytes = size_t(256) << 20;

// Items numbered 1..count, each owned by one process, written in the order
// of their numbers: `block` numbers at a time rank 0 gathers the lines of
// every process's items among them and writes them. A process formats its
// items well ahead of the blocks, on its threads, up to AheadBytes of text
// at a time: a share's items crowd in some ranges of numbers (a share of a
// plate is a piece of it), so formatting block by block left the processes
// whose items a block did not hold waiting on the others.
void SharedResultsWriter::Impl::Gather(long long count, long long block, const Items& items,
                                       const Format& format) {
    Flush();
    const int size = Size();
    text.Clear();
    meta.clear();
    sent = formatted = aheadFirst = sentBytes = 0;
    for (long long first = 1; first <= count; first += block) {
        const long long last = std::min(count, first + block - 1);
        size_t upto = sent;
        while (upto < items.number.size() && items.number[upto] <= last)
            ++upto;
        Together([&] {
            if (upto > formatted) FormatAhead(upto, items, format);
        });
        size_t bytes = 0;
        for (size_t i = sent; i < upto; ++i)
            bytes += static_cast<size_t>(meta[2 * (i - aheadFirst) + 1]);
        const int mine[2] = {static_cast<int>(2 * (upto - sent)), static_cast<int>(bytes)};
        counts.resize(2 * static_cast<size_t>(size));
        MPI_Gather(mine, 2, MPI_INT, counts.data(), 2, MPI_INT, 0, PETSC_COMM_WORLD);
        if (file) {
            metaCount.assign(static_cast<size_t>(size), 0), metaAt.assign(static_cast<size_t>(size), 0);
            textCount.assign(static_cast<size_t>(size), 0), textAt.assign(static_cast<size_t>(size), 0);
            long long metaAll = 0, textAll = 0;
            for (size_t r = 0; r < static_cast<size_t>(size); ++r) {
                metaCount[r] = counts[2 * r], textCount[r] = counts[2 * r + 1];
                metaAt[r] = static_cast<int>(metaAll), textAt[r] = static_cast<int>(textAll);
                metaAll += metaCount[r], textAll += textCount[r];
            }
            allMeta.resize(static_cast<size_t>(metaAll));
            allText.resize(static_cast<size_t>(textAll));
        }
        MPI_Gatherv(meta.data() + 2 * (sent - aheadFirst), mine[0], MPI_INT, allMeta.data(), metaCount.data(),
                    metaAt.data(), MPI_INT, 0, PETSC_COMM_WORLD);
        MPI_Gatherv(text.Data() + sentBytes, mine[1], MPI_CHAR, allText.data(), textCount.data(), textAt.data(),
                    MPI_CHAR, 0, PETSC_COMM_WORLD);
        sent = upto;
        sentBytes += bytes;
        if (file) Place(first, last);
    }
}

// Formats this process's items from `formatted` on, at least up to `need`
// and on while the text ahead stays under AheadBytes, each round a run of
// items split over the threads. What was sent is dropped first.
void SharedResultsWriter::Impl::FormatAhead(size_t need, const Items& items, const Format& format) {
    if (sentBytes > 0) {
        text.DropFront(sentBytes);
        meta.erase(meta.begin(), meta.begin() + static_cast<std::ptrdiff_t>(2 * (sent - aheadFirst)));
        aheadFirst = sent;
        sentBytes = 0;
    }
    const int threads = WorkThreads();
    threadText.resize(static_cast<size_t>(threads));
    threadMeta.resize(static_cast<size_t>(threads));
    scratch.resize(static_cast<size_t>(threads));
    const size_t round = 2048 * static_cast<size_t>(threads), total = items.number.size();
    while (formatted < total && (formatted < need || text.Size() < AheadBytes)) {
        const size_t from = formatted, to = std::min(total, std::max(need, from + round));
        const size_t share = (to - from + static_cast<size_t>(threads) - 1) / static_cast<size_t>(threads);
        RunOnThreads(threads, [&](int t) {
            TextBuffer& out = threadText[static_cast<size_t>(t)];
            std::vector<int>& lengths = threadMeta[static_cast<size_t>(t)];
            out.Clear();
            lengths.clear();
            const size_t a = std::min(to, from + share * static_cast<size_t>(t)), b = std::min(to, a + share);
            for (size_t i = a; i < b; ++i) {
                const size_t before = out.Size();
                format(i, out, scratch[static_cast<size_t>(t)]);
                lengths.push_back(items.number[i]);
                lengths.push_back(static_cast<int>(out.Size() - before));
            }
        });
        for (int t = 0; t < threads; ++t) {
            const TextBuffer& out = threadText[static_cast<size_t>(t)];
            text.Append(std::string_view(out.Data(), out.Size()));
            meta.insert(meta.end(), threadMeta[static_cast<size_t>(t)].begin(),
                        threadMeta[static_cast<size_t>(t)].end());
        }
        formatted = to;
    }
}

// Rank 0: the block's lines in the order of their numbers, runs of lines
// that lie together in what came written at once.
void SharedResultsWriter::Impl::Place(long long first, long long last) {
    slot.assign(static_cast<size_t>(last - first + 1), {nullptr, 0});
    for (size_t r = 0; r < metaCount.size(); ++r) {
        const char* p = allText.data() + textAt[r];
        for (int i = metaAt[r]; i < metaAt[r] + metaCount[r]; i += 2) {
            const size_t length = static_cast<size_t>(allMeta[static_cast<size_t>(i) + 1]);
            slot[static_cast<size_t>(allMeta[static_cast<size_t>(i)] - first)] = {p, length};
            p += length;
        }
    }
    const char* run = nullptr;
    size_t length = 0;
    for (const auto& [p, n] : slot) {
        if (!p) continue;
        if (run && run + length == p) {
            length += n;
            continue;
        }
        if (run) file->Write(run, length);
        run = p, length = n;
    }
    if (run) file->Write(run, length);
}

SharedResultsWriter::SharedResultsWriter(const std::string& path, const ProcessModel& share,
                                         const FreedomMap& map, const RunParameters& p, long long equations)
    : impl_(std::make_unique<Impl>(path, share, map, p, equations)) {}

SharedResultsWriter::~SharedResultsWriter() = default;

std::string SharedResultsWriter::TemporaryPath() const {
    return impl_->file ? impl_->file->TemporaryPath() : std::string();
}

void SharedResultsWriter::CheckDiskSpace(long long sets) const {
    const Impl& w = *impl_;
    double elementBytes = 0;
    for (int t = 1; t <= TypeCount; ++t)
        elementBytes += static_cast<double>(w.typeCount[static_cast<size_t>(t)]) * ForecastElementBytes(t);
    const double need = ForecastResultsBytes(w.share.nodes, w.share.elements, w.m.groupCount, elementBytes,
                                             sets, sets, false);
    Together([&] {
        if (w.file) CheckResultsSpace(w.path, need);
    });
}

void SharedResultsWriter::Begin(const char* title, long long sets) {
    Impl& w = *impl_;
    const Model& m = w.m;
    Together([&] {
        std::string reason;
        if (w.file && !w.file->Open(reason)) w.Fail(reason);
    });
    ResultsCounts c;
    c.nodes = w.share.nodes, c.equations = w.equations, c.sets = sets, c.unusedNodes = m.unusedNodes;
    c.groups = m.groupCount, c.elements = w.share.elements, c.materials = m.materialCount;
    c.loadBlocks = m.schemeCount;
    for (int t = 1; t <= TypeCount; ++t)
        c.typesPresent += w.typeCount[static_cast<size_t>(t)] > 0;
    AppendResultsTop(w.lines, title, c, w.params);
    w.Gather(w.share.nodes, NodeBlock, w.nodes, [&](size_t i, TextBuffer& b, Impl::Scratch&) {
        const int n = w.nodes.local[i];
        b.Commit(WriteNodeLine(b.Room(NodeLineRoom), w.nodes.number[i],
                               &m.dofCode[6 * static_cast<size_t>(n - 1)], m.Coord(n)));
    });
    if (m.groupCount > 0) AppendGroups(w.lines, m.groupNames);
    for (int t = 1; t <= TypeCount; ++t) {
        if (w.typeCount[static_cast<size_t>(t)] == 0) continue;
        const Items& items = w.byType[static_cast<size_t>(t)];
        const int listLength = TypeRowOf(t)->listLength;
        AppendElementsHead(w.lines, t, w.typeCount[static_cast<size_t>(t)]);
        w.Gather(w.share.elements, ElementBlock, items, [&](size_t i, TextBuffer& b, Impl::Scratch& s) {
            const ElementRecord& el = m.Elem(items.local[i]);
            // The nodes by their numbers in the file.
            std::vector<int32_t>& nodes = s.nodes;
            nodes.assign(m.Nodes(el), m.Nodes(el) + listLength);
            for (int32_t& n : nodes)
                if (n > 0) n = w.share.nodeGlobal[static_cast<size_t>(n - 1)];
            const std::string& groups = m.groupStrings[el.groups];
            b.Commit(WriteElementLine(b.Room(ElementLineRoom(listLength, groups.size())), items.number[i], el,
                                      nodes.data(), listLength, groups));
        });
    }
    AppendLoadsHead(w.lines);
    for (const LoadScheme& sc : m.schemes) {
        AppendLoadBlockHead(w.lines, {sc.number, sc.category, sc.name, {}});
        const int section = w.section++;
        const std::string pl = "obciążenie schematu " + std::to_string(sc.number),
                          en = "load of scheme " + std::to_string(sc.number);
        w.Gather(w.share.nodes, NodeBlock, w.nodes, [&](size_t i, TextBuffer& b, Impl::Scratch&) {
            const double* v = &sc.loads[6 * static_cast<size_t>(w.nodes.local[i] - 1)];
            b.Commit(WriteNodeValues(b.Room(NodeValuesRoom), w.nodes.number[i], v, w.bad, section, pl, en));
        });
    }
}

void SharedResultsWriter::Set(const double* x, const LoadCase& lc) {
    Impl& w = *impl_;
    const long long k = w.set++;
    AppendNodeSetHead(w.lines, NodeSet::Displacements, k);
    {
        const int section = w.section++;
        const std::string pl = "przemieszczenie, zestaw " + std::to_string(k + 1),
                          en = "displacement, set " + std::to_string(k + 1);
        w.Gather(w.share.nodes, NodeBlock, w.nodes, [&](size_t i, TextBuffer& b, Impl::Scratch&) {
            const int n = w.nodes.local[i];
            double v[6];
            for (int d = 0; d < 6; ++d) {
                const int64_t q = w.map.Equation(n, d);
                v[d] = q >= 0 ? x[q] : 0.0;
            }
            b.Commit(WriteNodeValues(b.Room(NodeValuesRoom), w.nodes.number[i], v, w.bad, section, pl, en));
        });
    }
    for (int t = 1; t <= TypeCount; ++t) {
        if (w.typeCount[static_cast<size_t>(t)] == 0) continue;
        const Items& items = w.byType[static_cast<size_t>(t)];
        AppendResultsHead(w.lines, t, w.typeCount[static_cast<size_t>(t)]);
        const int section = w.section++;
        w.Gather(w.share.elements, ElementBlock, items, [&](size_t i, TextBuffer& b, Impl::Scratch& s) {
            const int e = items.local[i], number = items.number[i];
            PointResults& r = s.r;
            LinearElementResults(w.map, e, x, lc, s.u, r);
            // The elements of a type in the order of their numbers: the
            // place of a value the program cannot hold as one process has it.
            b.Commit(WriteElementResults(b.Room(ElementResultsRoom(r)), number, r, k, w.bad, section,
                                         static_cast<size_t>(number - 1)));
        });
    }
}

void SharedResultsWriter::Finish() {
    Impl& w = *impl_;
    AppendResultsEnd(w.lines);
    w.Flush();
    // The value the program cannot hold met first in the file, over all
    // processes: no results file at all.
    unsigned long long mine = w.bad.Found() ? w.bad.Where() : UINT64_MAX, first = 0;
    MPI_Allreduce(&mine, &first, 1, MPI_UNSIGNED_LONG_LONG, MPI_MIN, PETSC_COMM_WORLD);
    if (first != UINT64_MAX)
        Together([&] {
            if (mine == first) w.bad.ThrowIfFound();
        });
    Together([&] {
        std::string reason;
        if (w.file && !w.file->Commit(reason)) w.Fail(reason);
    });
}

} // namespace modul
