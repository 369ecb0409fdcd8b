/*
 * Factorises a sparse symmetric stiffness matrix with CHOLMOD and solves with the result. The
 * analysis picks a fill-reducing order, on the graph of node blocks when blocks are given, and
 * leaves a symbolic factor and a memory prediction behind. The numeric step holds that prediction
 * against the room, factorises, and tests the pivots against K's diagonal. Analyse must therefore
 * run before Refactorize, and Refactorize before Solve. The factor and CHOLMOD's workspace live in
 * the Impl between calls, while the memory limit is one setting shared by all factors of the
 * process.
 */
#include "solvers/sparse_solver.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "solvers/memory_room.h"

#include <Eigen/CholmodSupport>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace modul {

namespace {
// Gives access to CHOLMOD's factor for the pivot checks.
class Cholesky : public Eigen::CholmodDecomposition<SparseMatrix, Eigen::Upper> {
  public:
    // Null until an analysis has produced a factor; Refactorize takes a null here as a lack of
    // memory.
    cholmod_factor* Factor() { return m_cholmodFactor; }
    // The symbolic analysis in a fill-reducing order of our own.
    void AnalyzeWithOrder(const SparseMatrix& k, Index* perm) {
        // The pointer is overwritten below, so a factor from an earlier analysis has to be freed
        // first or it would leak.
        if (m_cholmodFactor) cholmod_l_free_factor(&m_cholmodFactor, &cholmod());
        // A view on k's own arrays, marked as upper triangle; nothing is copied.
        cholmod_sparse a = Eigen::viewAsCholmod(k.selfadjointView<Eigen::Upper>());
        m_cholmodFactor = cholmod_l_analyze_p(&a, perm, nullptr, 0, &cholmod());
        // The state Eigen's own analyzePattern would leave: factorize may run, solve may not yet.
        // Success is set even when the analysis returned null, so callers must look at Factor()
        // and not at info().
        m_isInitialized = true;
        m_info = Eigen::Success;
        m_analysisIsOk = true;
        m_factorizationIsOk = false;
    }
};

// A pivot this small against its diagonal means the freedom is held by
// nothing but rounding: a mechanism.
constexpr double MechanismRatio = 1e-11;
} // namespace

// Defined here so that the header needs no CHOLMOD types.
struct StiffnessFactor::Impl {
    Cholesky llt;
};

StiffnessFactor::StiffnessFactor() : impl_(std::make_unique<Impl>()) {}
// Must stand after Impl is complete, since unique_ptr deletes it here.
StiffnessFactor::~StiffnessFactor() = default;

namespace {

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The upper pattern of the node graph: blocks b <= c joined when any entry
// of K couples an equation of b with one of c.
struct BlockGraph {
    // Compressed columns: p has one offset per block and a closing one, i the block rows of each
    // column in ascending order.
    std::vector<Index> p, i;
};

// Every entry of K is mapped to its pair of blocks and each pair is kept once. With blockStart {0,
// 3, 6}, both diagonal blocks filled and an entry at row 1, column 4, block column 0 lists {0} and
// block column 1 lists {0, 1}, so p = {0, 1, 3} and i = {0, 0, 1}. K's upper triangle gives an
// upper pattern because the blocks ascend.
BlockGraph GraphOfBlocks(const SparseMatrix& k, const std::vector<Index>& blockStart) {
    const Index nb = static_cast<Index>(blockStart.size()) - 1;
    std::vector<Index> blockOf(static_cast<size_t>(k.rows()));
    for (Index b = 0; b < nb; ++b)
        for (Index j = blockStart[b]; j < blockStart[b + 1]; ++j)
            blockOf[static_cast<size_t>(j)] = b;
    BlockGraph g;
    g.p.reserve(static_cast<size_t>(nb) + 1);
    g.i.reserve(static_cast<size_t>(k.nonZeros() / 4 + nb));
    // Holds the last block column that listed each row block, so duplicates are dropped without
    // clearing the array between columns.
    std::vector<Index> mark(static_cast<size_t>(nb), -1);
    const Index* outer = k.outerIndexPtr();
    const Index* inner = k.innerIndexPtr();
    for (Index b = 0; b < nb; ++b) {
        g.p.push_back(static_cast<Index>(g.i.size()));
        const size_t first = g.i.size();
        for (Index j = blockStart[b]; j < blockStart[b + 1]; ++j)
            for (Index q = outer[j]; q < outer[j + 1]; ++q) {
                const Index r = blockOf[static_cast<size_t>(inner[q])];
                if (mark[static_cast<size_t>(r)] != b) {
                    mark[static_cast<size_t>(r)] = b;
                    g.i.push_back(r);
                }
            }
        // The rows of a block's several columns arrive interleaved, and Analyse declares the
        // pattern sorted to CHOLMOD.
        std::sort(g.i.begin() + static_cast<std::ptrdiff_t>(first), g.i.end());
    }
    g.p.push_back(static_cast<Index>(g.i.size()));
    return g;
}

const char* OrderingName(int ordering) {
    switch (ordering) {
    case CHOLMOD_AMD:
        return "AMD";
    case CHOLMOD_METIS:
        return "METIS";
    case CHOLMOD_NESDIS:
        return "NESDIS";
    case CHOLMOD_NATURAL:
        return "natural";
    case CHOLMOD_GIVEN:
        return "given";
    case CHOLMOD_COLAMD:
        return "COLAMD";
    default:
        return "?";
    }
}

} // namespace

namespace {
// Zero or less means no set limit: the room is then measured.
double memoryLimit = 0;

// Asked at each numeric factorisation, so a new limit takes effect at the next one, without a new
// analysis.
Room FactorRoom() {
    return memoryLimit > 0 ? Room{memoryLimit} : AvailableRoom();
}

} // namespace

void SetFactorMemoryLimit(double bytes) {
    memoryLimit = bytes;
}

void StiffnessFactor::Factorize(const SparseMatrix& k,
                                const std::function<std::pair<std::string, std::string>(int64_t)>& describe,
                                const std::vector<Index>& blockStart) {
    Analyse(k, blockStart);
    Refactorize(k, describe);
}

// Reuses the symbolic factor of the last Analyse, so k must have that pattern. The entry count and
// size of the factor are renewed only after all pivots have passed.
void StiffnessFactor::Refactorize(
    const SparseMatrix& k, const std::function<std::pair<std::string, std::string>(int64_t)>& describe) {
    Cholesky& llt = impl_->llt;
    cholmod_common& cm = llt.cholmod();
    // Refuse before the numeric factor rather than run the machine out of
    // memory: the factor and its workspace beside what is already held.
    const Room room = FactorRoom();
    // A room that is not above zero refuses nothing.
    if (room.bytes > 0 && info_.predictedBytes > room.bytes)
        throw MemoryRefusal("rozkład macierzy sztywności", "the stiffness factor", info_.predictedBytes,
                            room);
    auto t0 = std::chrono::steady_clock::now();
    if (llt.Factor()) llt.factorize(k);
    NoteBlasUsed();
    info_.numericSeconds = Since(t0);
    cholmod_factor* f = llt.Factor();
    if (!f)
        throw ModuleError(CodeOutOfMemory, "Brak pamięci na rozkład macierzy sztywności",
                          "Out of memory for the stiffness factor");
    // Comes before the pivot checks, so that a shortage of memory is not reported as a mechanism.
    if (cm.status == CHOLMOD_OUT_OF_MEMORY)
        throw ModuleError(CodeOutOfMemory, "Brak pamięci na rozkład macierzy sztywności",
                          "Out of memory for the stiffness factor");
    // Maps a column of the factor to K's equation number, the one `describe` expects.
    const Index* perm = static_cast<const Index*>(f->Perm);
    auto refuse = [&](int64_t eq) {
        auto [pl, en] = describe(eq);
        throw ModuleError(CodeMechanism,
                          "Macierz sztywności osobliwa - mechanizm: " + pl +
                              " może się swobodnie przemieszczać",
                          "Singular stiffness matrix - a mechanism: " + en + " is free to move");
    };
    if (llt.info() != Eigen::Success) {
        // CHOLMOD sets minor to the first column that failed, or to n when none did; n would lie
        // outside perm. With perm {2, 0, 1} and minor 1 the equation named is 0.
        const Index minor = static_cast<Index>(f->minor);
        refuse(perm && minor < static_cast<Index>(f->n) ? perm[minor] : minor);
    }
    // Diagonal of L against the diagonal of K.
    const Index n = static_cast<Index>(f->n);
    // Every column of k must store its diagonal, even a zero one: in an empty column the index
    // would fall on the entry before it.
    Eigen::VectorXd kd(n);
    for (Index j = 0; j < n; ++j) {
        const Index last = k.outerIndexPtr()[j + 1] - 1;
        kd[j] = k.valuePtr()[last]; // the diagonal is the last entry of an upper column
    }
    const double* lx = static_cast<const double*>(f->x);
    // The pivot is squared to compare it in K's units: for a diagonal of 1e6 the threshold is
    // 1e-5, so 0.002 (squared 4e-6) is refused and 0.01 passes. The negated comparison also
    // refuses a NaN and a zero diagonal.
    auto check = [&](Index col, double ljj) {
        const Index orig = perm ? perm[col] : col;
        if (!(ljj * ljj > MechanismRatio * kd[orig])) refuse(orig);
    };
    if (f->is_super) {
        const Index* super = static_cast<const Index*>(f->super);
        const Index* pi = static_cast<const Index*>(f->pi);
        const Index* px = static_cast<const Index*>(f->px);
        // A supernode is a dense block stored by columns, nsrow tall, so its diagonal is nsrow + 1
        // apart. With k1 = 4, nsrow = 5 and c = 6 the pivot is at px[s] + 12.
        for (Index s = 0; s < static_cast<Index>(f->nsuper); ++s) {
            const Index k1 = super[s], k2 = super[s + 1];
            const Index nsrow = pi[s + 1] - pi[s];
            for (Index c = k1; c < k2; ++c)
                check(c, lx[px[s] + (c - k1) * nsrow + (c - k1)]);
        }
        info_.factorNonzeros = 0;
        // Counts the full rectangles, including the unused part above the diagonal: 5 rows by 3
        // columns count 15, though the triangle needs 12.
        for (Index s = 0; s < static_cast<Index>(f->nsuper); ++s)
            info_.factorNonzeros +=
                static_cast<double>(pi[s + 1] - pi[s]) * static_cast<double>(super[s + 1] - super[s]);
        info_.factorBytes =
            static_cast<double>(f->xsize) * 8.0 + static_cast<double>(f->ssize) * sizeof(Index);
    } else {
        const Index* p = static_cast<const Index*>(f->p);
        // The diagonal comes first in each simplicial column. An LDL' factor stores D there, so
        // its root is taken; a negative D becomes 0 and is refused.
        for (Index c = 0; c < n; ++c) {
            const double d = f->is_ll ? lx[p[c]] : std::sqrt(std::max(0.0, lx[p[c]]));
            check(c, d);
        }
        info_.factorNonzeros = static_cast<double>(f->nzmax);
        info_.factorBytes = static_cast<double>(f->nzmax) * (8.0 + sizeof(Index));
    }
}

// A full analysis that yields no factor does not throw here; Refactorize then meets the null
// pointer and refuses.
void StiffnessFactor::Analyse(const SparseMatrix& k, const std::vector<Index>& blockStart) {
    Cholesky& llt = impl_->llt;
    cholmod_common& cm = llt.cholmod();
    cm.print = 0;
    cm.supernodal = CHOLMOD_SUPERNODAL;
    cm.final_ll = 1;
    auto t0 = std::chrono::steady_clock::now();
    // A list that is empty or does not end at K's size falls back to ordering the equations
    // themselves.
    const bool blocks = blockStart.size() >= 2 && blockStart.back() == k.rows();
    if (blocks) {
        // Order the node graph: the minimum degree and the nested dissection
        // orderings are both tried and the one with the fewer operations
        // kept (CHOLMOD compares them on the node graph's own analysis).
        BlockGraph g = GraphOfBlocks(k, blockStart);
        const Index nb = static_cast<Index>(blockStart.size()) - 1;
        // Borrows the arrays of g, which must outlive the trials; they only read it, so both
        // threads can share it.
        cholmod_sparse a{};
        a.nrow = a.ncol = static_cast<size_t>(nb);
        a.nzmax = g.i.size();
        a.p = g.p.data();
        a.i = g.i.data();
        a.stype = 1;
        a.itype = CHOLMOD_LONG;
        a.xtype = CHOLMOD_PATTERN;
        a.dtype = CHOLMOD_DOUBLE;
        a.sorted = 1;
        a.packed = 1;
        // Each ordering with its own CHOLMOD workspace, on a thread of its
        // own when both are tried, so the two take the time of the slower.
        struct Trial {
            int ordering;
            cholmod_common cm{};
            cholmod_factor* f = nullptr;
        };
        // Filled before any workspace is started: growing later would move live workspaces, and
        // `best` points into it.
        std::vector<Trial> trials;
        trials.push_back({CHOLMOD_AMD});
        if (nb > 2000) trials.push_back({CHOLMOD_METIS});
        auto order = [&a](Trial& t) {
            cholmod_l_start(&t.cm);
            t.cm.print = 0;
            t.cm.supernodal = CHOLMOD_SIMPLICIAL; // the operation count is all that is needed here
            // Restricts CHOLMOD to method 0; its default would try a strategy of its own.
            t.cm.nmethods = 1;
            t.cm.method[0].ordering = t.ordering;
            t.cm.postorder = 1;
            t.f = cholmod_l_analyze(&a, &t.cm);
        };
        RunOnThreads(static_cast<int>(trials.size()), [&](int t) { order(trials[static_cast<size_t>(t)]); });
        Trial* best = nullptr;
        // A failed trial is passed over, so one success is enough; on equal counts AMD stays,
        // being first.
        for (Trial& t : trials)
            if (t.f && (!best || t.cm.fl < best->cm.fl)) best = &t;
        // Each factor goes back to the workspace that allocated it, before that workspace is
        // finished.
        auto release = [&] {
            for (Trial& t : trials) {
                if (t.f) cholmod_l_free_factor(&t.f, &t.cm);
                cholmod_l_finish(&t.cm);
            }
        };
        if (!best) {
            release();
            throw ModuleError(CodeOutOfMemory, "Brak pamięci na uporządkowanie macierzy sztywności",
                              "Out of memory for ordering the stiffness matrix");
        }
        // Taken from the trial, as the full analysis below knows its order only as a given one.
        info_.ordering = OrderingName(best->ordering);
        cholmod_factor* s = best->f;
        // Belongs to the trial's factor, so it is expanded into equations before the release. With
        // blockStart {0, 3, 6} and bp {1, 0}, perm becomes {3, 4, 5, 0, 1, 2}.
        const Index* bp = static_cast<const Index*>(s->Perm);
        std::vector<Index> perm;
        perm.reserve(static_cast<size_t>(k.rows()));
        for (Index q = 0; q < nb; ++q)
            for (Index j = blockStart[bp[q]]; j < blockStart[bp[q] + 1]; ++j)
                perm.push_back(j);
        release();
        // The full analysis takes that order as it is (still postordered).
        cm.nmethods = 1;
        cm.method[0].ordering = CHOLMOD_GIVEN;
        cm.postorder = 1;
        llt.AnalyzeWithOrder(k, perm.data());
    } else {
        if (k.rows() > 200000) {
            // Nested dissection pays for itself on large meshes.
            cm.nmethods = 1;
            cm.method[0].ordering = CHOLMOD_METIS;
            cm.postorder = 1;
        }
        llt.analyzePattern(k);
        if (llt.Factor()) info_.ordering = OrderingName(cm.method[cm.selected].ordering);
    }
    info_.analyseSeconds = Since(t0);
    info_.flops = cm.fl;
    // A simplicial factor has no supernodal sizes, so the count of L's entries serves for values
    // and indices. Example with 8-byte indices: xsize 1e6, ssize 1e5, n 1e4 and maxrank 8 give 8 +
    // 0.8 + 0.64 + 0.8 = 10.24 million bytes.
    if (const cholmod_factor* f = llt.Factor()) {
        // Supernodal values and row indices, plus CHOLMOD's workspace.
        const double values = f->is_super ? static_cast<double>(f->xsize) : cm.lnz;
        const double indices = f->is_super ? static_cast<double>(f->ssize) : cm.lnz;
        info_.predictedBytes = values * 8.0 + indices * sizeof(Index) + static_cast<double>(f->n) * 64.0 +
                               static_cast<double>(cm.maxrank + 2) * static_cast<double>(f->n) * 8.0;
    }
}

// The solution gets its own storage and is swapped in, which spares a copy back.
void StiffnessFactor::Solve(Eigen::MatrixXd& b) const {
    if (b.size() == 0) return;
    Eigen::MatrixXd x = impl_->llt.solve(b);
    b.swap(x);
}

// The size comes from the factor; both arrays must hold that many values and are wrapped, not
// copied.
void StiffnessFactor::Solve(const double* in, double* out) const {
    const Eigen::Index n = impl_->llt.rows();
    Eigen::Map<const Eigen::VectorXd> b(in, n);
    Eigen::Map<Eigen::VectorXd> x(out, n);
    x = impl_->llt.solve(b);
}

} // namespace modul
