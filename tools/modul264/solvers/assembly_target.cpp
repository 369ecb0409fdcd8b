/*
 * Turns element matrices into entries of a sparse matrix over the equations. For each pair of
 * nodes the scatter asks the store where that block lies, then adds the free entries straight into
 * the store's value array. The batch loop computes matrices on threads and adds them part by part,
 * the parts being disjoint ranges of columns. Once the elements are in, the diagonal block of each
 * node is read back to find directions without stiffness, and these are held by adding small node
 * matrices through the same scatter. The sparsity pattern has to exist beforehand, since adding
 * values inserts no entries.
 */
#include "solvers/assembly_target.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace modul {

// Elements count from 1, so element e's nodes run from elementStart[e - 1] up to elementStart[e].
// The result only points into the map and `equations`; both must outlive it.
ElementFreedoms FreedomsOf(const FreedomMap& map, int e, const int64_t* equations) {
    const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                   en = map.elementStart[static_cast<size_t>(e)];
    return {map.nodes.data() + b, static_cast<int>(en - b), map.dofs[static_cast<size_t>(e - 1)], equations};
}

// The result points into `eq`, so the vector must not be resized or refilled while the result is
// in use.
ElementFreedoms FreedomsOf(const FreedomMap& map, int e, std::vector<int64_t>& eq) {
    ElementEquations(map, e, eq);
    return FreedomsOf(map, e, eq.data());
}

// Goes over both (p, q) and (q, p), so in an upper store each coupled pair is offered twice and
// kept once, where row <= column. Matrix rows follow the element's order: with 3 freedoms a node,
// freedom 2 of the second node is row 1 * 3 + 2 = 5.
void Scatter(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke, MatrixValues& into,
             int part, int parts) {
    // HoldAlong passes an empty matrix when only forces are wanted; without this return the loops
    // would read outside it.
    if (ke.size() == 0) return;
    const int n = f.dofs;
    BlockPlace b;
    for (int q = 0; q < f.count; ++q)
        for (int p = 0; p < f.count; ++p) {
            if (!into.Place(f, p, q, part, parts, b)) continue;
            for (int c = 0; c < n; ++c) {
                double* column = b.column[c];
                const int64_t j = f.equations[q * n + c];
                if (!column || j < 0) continue;
                const Eigen::Index kc = q * n + c;
                for (int d = 0; d < n; ++d) {
                    const int64_t i = f.equations[p * n + d];
                    if (i < 0 || (into.upper && i > j)) continue;
                    const Eigen::Index kr = p * n + d;
                    // Only one of the two mirrored entries reaches the upper triangle, so the mean
                    // is formed here: 4 and 2 give 3. On the diagonal both are the same entry.
                    const double v =
                        into.symmetricPart && i != j ? 0.5 * (ke(kr, kc) + ke(kc, kr)) : ke(kr, kc);
                    if (v != 0.0) column[b.row[d]] += v;
                }
            }
        }
}

// Searches each column once, for the row node's first free equation, and reaches the node's other
// rows by their distance from it. This relies on a node's free equations being consecutive, and
// stored side by side in the column. Row equations {7, -1, 8} with 7 found at position 20 give
// offsets {0, 0, 1}, so 8 is at position 21.
bool CompressedColumns::Place(const ElementFreedoms& f, int p, int q, int part, int parts, BlockPlace& b) {
    const int n = f.dofs;
    const int64_t* rows = f.equations + static_cast<std::ptrdiff_t>(p) * n;
    const int64_t* cols = f.equations + static_cast<std::ptrdiff_t>(q) * n;
    // The row node's first free equation: its others follow it in every
    // column that holds it.
    int64_t first = -1;
    for (int d = 0; d < n && first < 0; ++d)
        first = rows[d];
    if (first < 0) return false;
    const Index size = k_.cols();
    // The ranges meet without gap or overlap: 10 columns in 3 parts give [0, 3), [3, 6) and [6,
    // 10).
    const Index from = size * part / parts, to = size * (part + 1) / parts;
    const Index* outer = k_.outerIndexPtr();
    const Index* inner = k_.innerIndexPtr();
    double* values = k_.valuePtr();
    bool any = false;
    for (int c = 0; c < n; ++c) {
        b.column[c] = nullptr;
        const int64_t j = cols[c];
        // A fixed column (-1) falls out through j < from. In an upper store a column left of the
        // node's first row holds nothing of the block; where the diagonal cuts through the block,
        // the caller must skip rows below it.
        if (j < from || j >= to || (upper && first > j)) continue;
        const Index* begin = inner + outer[j];
        const Index* end = inner + outer[j + 1];
        const Index* at = std::lower_bound(begin, end, static_cast<Index>(first));
        // A pair outside the pattern is left out: the pattern holds every
        // pair an element couples.
        if (at == end || *at != first) continue;
        b.column[c] = values + (at - inner);
        any = true;
#ifndef NDEBUG
        for (int d = 0; d < n; ++d)
            if (rows[d] >= 0 && (!upper || rows[d] <= j))
                assert(at + (rows[d] - first) < end && at[rows[d] - first] == rows[d]);
#endif
    }
    if (!any) return false;
    // A fixed row's offset 0 is a filler that coincides with the first free row, so callers must
    // test the equation before using it.
    for (int d = 0; d < n; ++d)
        b.row[d] = rows[d] >= 0 ? static_cast<std::ptrdiff_t>(rows[d] - first) : 0;
    return true;
}

// Needs the values complete, since an element added later could stiffen a direction reported here.
// Freedoms 0 to 2 and 3 to 5 of a node are judged as separate groups.
std::vector<UnstiffenedDirection> AssemblyTarget::FindUnstiffened(MatrixValues& values, const FreedomMap& map,
                                                                  const std::vector<int>& nodes,
                                                                  const HoldRules& rules) {
    // A missing list, or one too short for the node, counts as unmarked. The lists are indexed by
    // the node number itself, not by number - 1.
    const auto marked = [](const std::vector<char>* v, int n) {
        return v && static_cast<size_t>(n) < v->size() && (*v)[static_cast<size_t>(n)];
    };
    std::vector<UnstiffenedDirection> dirs;
    BlockPlace b;
    for (const int node : nodes) {
        const int64_t* equations = map.equation.data() + 6 * static_cast<size_t>(node - 1);
        for (int group = marked(rules.freeNodes, node) ? 1 : 0; group < 2; ++group) {
            int64_t eq[3];
            int at[3];
            int c = 0;
            // Packs the free freedoms together: with freedom 4 fixed, the rotation group has at =
            // {3, 5} and c = 2.
            for (int d = 3 * group; d < 3 * group + 3; ++d)
                if (equations[d] >= 0) eq[c] = equations[d], at[c++] = d;
            if (c == 0) continue;
            // The node's diagonal block over the group's free freedoms.
            const ElementFreedoms f{&node, 1, 3 * group + 3, equations};
            // Stays zero when the store holds nothing of the block, which then counts as a group
            // without stiffness.
            Eigen::Matrix3d block = Eigen::Matrix3d::Zero();
            if (values.Place(f, 0, 0, 0, 1, b)) {
                const auto value = [&](int i, int j) {
                    const double* column = b.column[at[j]];
                    return column ? column[b.row[at[i]]] : 0.0;
                };
                // An upper store is read only where i <= j and mirrored; below the diagonal the
                // offsets would lead to values of something else.
                for (int i = 0; i < c; ++i)
                    for (int j = 0; j < c; ++j)
                        if (!values.upper)
                            block(i, j) = value(i, j);
                        else if (i <= j)
                            block(i, j) = block(j, i) = value(i, j);
            }
            // Marks where this group's directions begin, so the changes below leave those of
            // earlier groups and nodes alone.
            const size_t found = dirs.size();
            FindAtNode(node, c, eq, block, group == 0 && marked(rules.planeOnly, node), dirs);
            // Applies only to a block that is exactly zero; a result of 0 keeps the stiffness
            // FindAtNode chose.
            if (rules.emptyGroup && found < dirs.size() && block.cwiseAbs().maxCoeff() == 0)
                if (const double top = rules.emptyGroup(node, c, eq); top > 0)
                    for (size_t i = found; i < dirs.size(); ++i)
                        dirs[i].stiffness = top;
            if (group == 0 && marked(rules.pathNodes, node))
                for (size_t i = found; i < dirs.size(); ++i)
                    dirs[i].path = true;
        }
    }
    return dirs;
}

// Each direction v with stiffness s becomes the matrix s v v^T, which resists movement along v and
// none across it. With s = 100 and v = (0.6, 0.8) the entries are 36, 48, 48 and 64.
void AssemblyTarget::HoldAlong(const std::vector<UnstiffenedDirection>& dirs, const FreedomMap& map,
                               bool path, bool matrices, const double* x) {
    Eigen::MatrixXd h;
    const Eigen::MatrixXd none;
    double fe[6];
    for (const UnstiffenedDirection& u : dirs) {
        if (u.path && !path) continue;
        int freedom[3];
        // An owner is 6 (node - 1) + freedom, so the remainder gives the freedom: 16 is freedom 4
        // of node 3.
        for (int a = 0; a < u.count; ++a)
            freedom[a] = static_cast<int>(map.owner[static_cast<size_t>(u.equation[a])] % 6);
        // The node's translations, or all its freedoms for its rotations.
        const int dofs = freedom[0] < 3 ? 3 : 6;
        h.setZero(dofs, dofs);
        for (int a = 0; a < u.count; ++a)
            for (int c = 0; c < u.count; ++c)
                h(freedom[a], freedom[c]) = u.stiffness * u.v[a] * u.v[c];
        // The forces are h times x, so h is built even when the matrix itself is not to be added.
        if (x) {
            std::fill(fe, fe + dofs, 0.0);
            for (int a = 0; a < u.count; ++a)
                for (int c = 0; c < u.count; ++c)
                    fe[freedom[a]] += h(freedom[a], freedom[c]) * x[u.equation[c]];
        }
        const int32_t node = u.node;
        const ElementFreedoms f{&node, 1, dofs, map.equation.data() + 6 * static_cast<size_t>(node - 1)};
        AddPart(f, matrices ? h : none, x ? fe : nullptr, 0, 1);
    }
}

// Keeps references to the map and the matrices, which must outlive this object. The full matrix
// takes entries as they are, even when the upper one takes means.
EquationMatrix::EquationMatrix(const FreedomMap& map, SparseMatrix& upper, bool symmetricPart,
                               SparseMatrix* full)
    : map_(map), upper_(upper, true, symmetricPart) {
    if (full) full_ = std::make_unique<CompressedColumns>(*full, false);
}

void EquationMatrix::AddPart(const ElementFreedoms& f, const Eigen::Ref<const Eigen::MatrixXd>& ke,
                             const double* fe, int part, int parts) {
    Scatter(f, ke, upper_, part, parts);
    if (full_) Scatter(f, ke, *full_, part, parts);
    // Forces are not split by columns, so part 0 alone adds them; otherwise they would be counted
    // once per part.
    if (!fe || !forces_ || part != 0) return;
    const int n = f.count * f.dofs;
    for (int r = 0; r < n; ++r) {
        const int64_t q = f.equations[r];
        if (q < 0) continue;
        (*forces_)[q] += fe[r];
        // Sizes do not cancel: contributions of 5 and -5 leave a force of 0 but a size of 10.
        if (sizes_) (*sizes_)[q] += std::fabs(fe[r]);
    }
}

// Call it after all elements are added. The search and the load check come before any holding
// stiffness goes in, so both see the elements' own matrix. The returned reference is to the stored
// list, which the next call replaces.
const std::vector<UnstiffenedDirection>& EquationMatrix::Hold(const Model& m, const Log& log,
                                                              const std::vector<char>* freeNodes,
                                                              const std::vector<char>* pathNodes) {
    const std::vector<char> planeOnly = PlaneOnlyNodes(m, map_);
    std::vector<int> nodes(static_cast<size_t>(m.nodeCount));
    std::iota(nodes.begin(), nodes.end(), 1);
    HoldRules rules;
    rules.planeOnly = &planeOnly;
    rules.freeNodes = freeNodes;
    rules.pathNodes = pathNodes;
    held_ = FindUnstiffened(upper_, map_, nodes, rules);
    CheckLoadsAlong(m, map_, held_);
    HoldAlong(held_, map_, true, true, nullptr);
    if (!held_.empty())
        log.Line("Zablokowano " +
                     PolishCount(static_cast<long long>(held_.size()), "kierunek", "kierunki", "kierunków") +
                     " bez sztywności (pierwszy: " + DescribeDirection(map_, held_.front(), true) + ")",
                 "Held " + std::to_string(held_.size()) + " directions without stiffness (the first: " +
                     DescribeDirection(map_, held_.front(), false) + ")");
    return held_;
}

// Uses the stiffnesses stored in `dirs` without searching again, and leaves the stored list
// unchanged. x needs a value for every equation the directions name.
void EquationMatrix::HoldAgain(const std::vector<UnstiffenedDirection>& dirs, bool path, bool matrices,
                               const Eigen::VectorXd& x) {
    HoldAlong(dirs, map_, path, matrices, x.data());
}

void AssembleInto(AssemblyTarget& target, const FreedomMap& map, const std::vector<int>& elements,
                  int threads, const ElementMatrix& compute) {
    // Each element's matrix and equations computed on the threads, the
    // batch then added in the target's parts.
    constexpr size_t Batch = 4096;
    // Slots are reused from batch to batch: element index 5000 goes to slot 5000 % 4096 = 904.
    // This works because a batch is added before the next is computed, and because the loop is
    // given the same batch size.
    const size_t slots = std::min(Batch, elements.size());
    std::vector<Eigen::MatrixXd> ke(slots);
    std::vector<std::vector<int64_t>> eq(slots);
    ElementLoop(
        elements.size(), threads,
        [&](size_t k) {
            compute(elements[k], ke[k % Batch]);
            ElementEquations(map, elements[k], eq[k % Batch]);
        },
        [&](size_t from, size_t count) {
            const int parts = std::max(1, target.Parts(count, threads));
            const auto add = [&](int t) {
                // Every part walks the whole batch in element order and keeps just its own
                // columns, so the rounding of a sum does not depend on the number of threads.
                for (size_t k = from; k < from + count; ++k)
                    target.AddPart(FreedomsOf(map, elements[k], eq[k % Batch].data()), ke[k % Batch], nullptr,
                                   t, parts);
            };
            if (parts > 1)
                RunOnThreads(parts, add);
            else
                add(0);
        },
        Batch);
}

namespace {

// Element numbers start at 1, as the map expects: a count of 3 gives 1, 2, 3.
std::vector<int> AllElements(size_t count) {
    std::vector<int> elements(count);
    std::iota(elements.begin(), elements.end(), 1);
    return elements;
}

} // namespace

// Adds to whatever k already holds, so a caller wanting the stiffness alone must pass zeroed
// values. Directions without stiffness are not held here.
void AssembleStiffness(const ElementList& elements, const FreedomMap& map, SparseMatrix& k) {
    EquationMatrix target(map, k);
    AssembleInto(target, map, AllElements(elements.size()), WorkThreads(), [&](int e, Eigen::MatrixXd& ke) {
        elements[static_cast<size_t>(e - 1)]->InitialStiffness(ke);
    });
}

// Takes the same path as the stiffness, so a lumped mass also goes into the full coupled pattern,
// and m is likewise added to, not cleared.
void AssembleMass(const ElementList& elements, const FreedomMap& map, bool lumped, SparseMatrix& m) {
    EquationMatrix target(map, m);
    AssembleInto(target, map, AllElements(elements.size()), WorkThreads(),
                 [&](int e, Eigen::MatrixXd& me) { elements[static_cast<size_t>(e - 1)]->Mass(lumped, me); });
}

} // namespace modul
