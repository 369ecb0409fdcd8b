#include "solvers/assembly.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "base/threads.h"
#include "elements/element_table.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <numeric>

namespace modul {

FreedomMap NumberFreedoms(const ElementContext& c, const Log& log) {
    const Model& m = c.model;
    FreedomMap map;
    map.elementStart.resize(static_cast<size_t>(m.elementCount) + 1);
    map.dofs.resize(static_cast<size_t>(m.elementCount));
    std::vector<uint8_t> worked(6 * static_cast<size_t>(m.nodeCount), 0);
    map.elements = std::make_shared<const ElementList>(BuildLinearElements(c));
    for (int e = 1; e <= m.elementCount; ++e) {
        const FreedomNodes& fn = map.ElementObject(e).Freedoms();
        map.elementStart[static_cast<size_t>(e - 1)] = static_cast<uint32_t>(map.nodes.size());
        map.dofs[static_cast<size_t>(e - 1)] = static_cast<uint8_t>(fn.dofs);
        for (int i = 0; i < fn.count; ++i) {
            map.nodes.push_back(fn.node[i]);
            for (int d = 0; d < fn.dofs; ++d)
                worked[6 * static_cast<size_t>(fn.node[i] - 1) + d] = 1;
        }
    }
    map.elementStart.back() = static_cast<uint32_t>(map.nodes.size());

    map.equation.assign(6 * static_cast<size_t>(m.nodeCount), -1);
    long orphans = 0;
    int firstNode = 0, firstDof = 0;
    int64_t next = 0;
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 0; d < 6; ++d) {
            const size_t i = 6 * static_cast<size_t>(n - 1) + d;
            if (m.dofCode[i] != 0) continue;
            if (worked[i]) {
                map.equation[i] = next++;
                continue;
            }
            // A free freedom no element works: nothing can hold a load there.
            for (const LoadScheme& s : m.schemes) {
                if (s.code != SchemeMasses && s.code != SchemeTemperature && s.loads[i] != 0) {
                    throw ModuleError(CodeMechanism,
                                      "Mechanizm: węzeł " + std::to_string(n) +
                                          " może się swobodnie przemieszczać w kierunku " + DirectionName(d) +
                                          " (żaden element go nie usztywnia, a działa tam obciążenie)",
                                      "Mechanism: node " + std::to_string(n) +
                                          " is free to move in direction " + DirectionName(d) +
                                          " (no element stiffens it, and a load acts there)");
                }
            }
            if (orphans++ == 0) firstNode = n, firstDof = d;
        }
    }
    if (next > INT32_MAX) throw ModuleError(CodeModelData, "Za dużo równań", "Too many equations");
    map.equations = static_cast<int>(next);
    map.owner.resize(static_cast<size_t>(next));
    for (size_t i = 0; i < map.equation.size(); ++i)
        if (map.equation[i] >= 0) map.owner[static_cast<size_t>(map.equation[i])] = static_cast<int64_t>(i);
    if (orphans > 0) {
        log.Line("Zablokowano " +
                     PolishCount(orphans, "swobodny stopień swobody, którego",
                                 "swobodne stopnie swobody, których", "swobodnych stopni swobody, których") +
                     " nie usztywnia żaden element (pierwszy: węzeł " + std::to_string(firstNode) +
                     ", kierunek " + DirectionName(firstDof) + ")",
                 "Fixed " + std::to_string(orphans) +
                     " free freedoms that no element stiffens (the first: node " + std::to_string(firstNode) +
                     ", direction " + DirectionName(firstDof) + ")");
    }
    return map;
}

Adjacency NodeElements(const Model& m, const FreedomMap& map) {
    Adjacency a;
    a.start.assign(static_cast<size_t>(m.nodeCount) + 2, 0);
    for (int32_t n : map.nodes)
        ++a.start[static_cast<size_t>(n) + 1];
    for (size_t i = 1; i < a.start.size(); ++i)
        a.start[i] += a.start[i - 1];
    a.element.resize(map.nodes.size());
    std::vector<int64_t> fill(a.start.begin(), a.start.end());
    for (int e = 1; e <= m.elementCount; ++e)
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i)
            a.element[static_cast<size_t>(fill[static_cast<size_t>(map.nodes[i])]++)] = e;
    return a;
}

NodePattern NodeNeighbours(const FreedomMap& map, const Adjacency& adj, const std::vector<int>& rows,
                           const std::vector<int32_t>* column, const std::vector<char>* take, int threads) {
    const size_t count = rows.size();
    threads =
        static_cast<int>(std::clamp<size_t>(count / 1024, 1, static_cast<size_t>(std::max(1, threads))));
    auto col = [&](int n) { return column ? (*column)[static_cast<size_t>(n)] : static_cast<int32_t>(n); };
    NodePattern g;
    g.start.assign(count + 1, 0);
    std::vector<std::vector<int32_t>> part(static_cast<size_t>(threads));
    RunOnThreads(threads, [&](int t) {
        const size_t lo = count * static_cast<size_t>(t) / static_cast<size_t>(threads),
                     hi = count * static_cast<size_t>(t + 1) / static_cast<size_t>(threads);
        std::vector<int32_t>& out = part[static_cast<size_t>(t)];
        for (size_t i = lo; i < hi; ++i) {
            const int n = rows[i];
            const size_t before = out.size();
            out.push_back(col(n));
            for (int64_t k = adj.start[static_cast<size_t>(n)]; k < adj.start[static_cast<size_t>(n) + 1];
                 ++k) {
                const int e = adj.element[static_cast<size_t>(k)];
                if (take && !(*take)[static_cast<size_t>(e - 1)]) continue;
                for (uint32_t j = map.elementStart[static_cast<size_t>(e - 1)];
                     j < map.elementStart[static_cast<size_t>(e)]; ++j)
                    out.push_back(col(map.nodes[j]));
            }
            const auto b = out.begin() + static_cast<std::ptrdiff_t>(before);
            std::sort(b, out.end());
            out.erase(std::unique(b, out.end()), out.end());
            g.start[i + 1] = static_cast<int64_t>(out.size() - before);
        }
    });
    for (size_t i = 0; i < count; ++i)
        g.start[i + 1] += g.start[i];
    if (threads == 1) {
        g.columns = std::move(part[0]);
        g.columns.shrink_to_fit();
        return g;
    }
    g.columns.reserve(static_cast<size_t>(g.start[count]));
    for (std::vector<int32_t>& p : part) {
        g.columns.insert(g.columns.end(), p.begin(), p.end());
        p = {};
    }
    return g;
}

SparseMatrix Pattern(const Model& m, const FreedomMap& map) {
    const int nn = m.nodeCount;
    // Each node's neighbours through the elements, ascending; the column of
    // equation j (node b, freedom d) holds the equations of the neighbours
    // a < b and those of b itself up to j.
    NodePattern g;
    {
        std::vector<int> nodes(static_cast<size_t>(nn));
        std::iota(nodes.begin(), nodes.end(), 1);
        g = NodeNeighbours(map, NodeElements(m, map), nodes, nullptr, nullptr, WorkThreads());
    }
    auto row = [&](int n) { return static_cast<size_t>(n - 1); };
    const Index neq = map.equations;
    SparseMatrix k(neq, neq);
    int64_t nnz = 0;
    for (int n = 1; n <= nn; ++n) {
        int64_t rowsBefore = 0;
        for (int64_t p = g.start[row(n)]; p < g.start[row(n) + 1]; ++p) {
            const int a = g.columns[static_cast<size_t>(p)];
            if (a >= n) break;
            for (int d = 0; d < 6; ++d)
                rowsBefore += map.Equation(a, d) >= 0;
        }
        int own = 0;
        for (int d = 0; d < 6; ++d)
            if (map.Equation(n, d) >= 0) nnz += rowsBefore + ++own;
    }
    k.resizeNonZeros(nnz);
    Index* outer = k.outerIndexPtr();
    Index* inner = k.innerIndexPtr();
    double* values = k.valuePtr();
    std::fill(values, values + nnz, 0.0);
    int64_t pos = 0;
    for (int n = 1; n <= nn; ++n) {
        for (int d = 0; d < 6; ++d) {
            const int64_t j = map.Equation(n, d);
            if (j < 0) continue;
            outer[j] = pos;
            for (int64_t p = g.start[row(n)]; p < g.start[row(n) + 1]; ++p) {
                const int a = g.columns[static_cast<size_t>(p)];
                if (a > n) break;
                for (int e = 0; e < 6; ++e) {
                    const int64_t i = map.Equation(a, e);
                    if (i >= 0 && i <= j) inner[pos++] = i;
                }
            }
        }
    }
    outer[neq] = pos;
    return k;
}

void ElementEquations(const FreedomMap& map, int e, std::vector<int64_t>& eq) {
    const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                   en = map.elementStart[static_cast<size_t>(e)];
    const int dofs = map.dofs[static_cast<size_t>(e - 1)];
    eq.clear();
    for (uint32_t i = b; i < en; ++i)
        for (int d = 0; d < dofs; ++d)
            eq.push_back(map.Equation(map.nodes[i], d));
}

void CaseLoads(const ElementContext& c, const FreedomMap& map, const LoadCase& lc,
               const std::vector<int>* nodes, const std::vector<char>* take,
               const std::function<void(int64_t, double)>& add) {
    const Model& m = c.model;
    auto nodal = [&](int n) {
        for (int d = 0; d < 6; ++d) {
            const size_t i = 6 * static_cast<size_t>(n - 1) + static_cast<size_t>(d);
            if (map.equation[i] >= 0 && lc.scheme->loads[i] != 0) add(map.equation[i], lc.scheme->loads[i]);
        }
    };
    if (lc.scheme && !lc.thermal) {
        if (nodes)
            for (int n : *nodes)
                nodal(n);
        else
            for (int n = 1; n <= m.nodeCount; ++n)
                nodal(n);
    }
    Eigen::VectorXd fe;
    std::vector<int64_t> eq;
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord& el = m.Elem(e);
        // Only temperatures and the prescribed displacements of support
        // springs load the elements themselves.
        if ((take && !(*take)[static_cast<size_t>(e - 1)]) || (!lc.thermal && el.type != BRZEG3D)) continue;
        if (!map.ElementObject(e).Loads(lc, fe)) continue;
        ElementEquations(map, e, eq);
        for (size_t r = 0; r < eq.size(); ++r)
            if (eq[r] >= 0 && fe[static_cast<Eigen::Index>(r)] != 0)
                add(eq[r], fe[static_cast<Eigen::Index>(r)]);
    }
}

void ElementLoop(size_t count, int threads, const std::function<void(size_t k)>& compute,
                 const std::function<void(size_t from, size_t n)>& add, size_t batch, size_t chunk) {
    for (size_t from = 0; from < count; from += batch) {
        const size_t n = std::min(batch, count - from);
        std::atomic<size_t> next{0};
        std::vector<std::pair<size_t, std::exception_ptr>> failed(static_cast<size_t>(std::max(1, threads)),
                                                                  {SIZE_MAX, nullptr});
        const auto work = [&](int t) {
            for (size_t lo; (lo = next.fetch_add(chunk)) < n;)
                for (size_t k = from + lo; k < from + std::min(n, lo + chunk); ++k) {
                    try {
                        compute(k);
                    } catch (...) {
                        auto& f = failed[static_cast<size_t>(t)];
                        if (k < f.first) f = {k, std::current_exception()};
                    }
                }
        };
        if (threads > 1 && n > chunk)
            RunOnThreads(threads, work);
        else
            work(0);
        const auto first = std::min_element(failed.begin(), failed.end(),
                                            [](const auto& x, const auto& y) { return x.first < y.first; });
        if (first->second) std::rethrow_exception(first->second);
        add(from, n);
    }
}

void GatherElement(const FreedomMap& map, int e, const double* x, Eigen::VectorXd& u) {
    const uint32_t b = map.elementStart[static_cast<size_t>(e - 1)],
                   en = map.elementStart[static_cast<size_t>(e)];
    const int dofs = map.dofs[static_cast<size_t>(e - 1)];
    u.resize(static_cast<Eigen::Index>((en - b) * dofs));
    int k = 0;
    for (uint32_t i = b; i < en; ++i)
        for (int d = 0; d < dofs; ++d) {
            const int64_t q = map.Equation(map.nodes[i], d);
            u[k++] = q >= 0 ? x[q] : 0.0;
        }
}

// Equations are numbered node by node: each node's run of equations is one
// block of the ordering.
std::vector<Index> NodeBlocks(const FreedomMap& map) {
    std::vector<Index> start;
    const Index n = map.equations;
    for (Index j = 0; j < n; ++j)
        if (j == 0 || map.owner[static_cast<size_t>(j)] / 6 != map.owner[static_cast<size_t>(j - 1)] / 6)
            start.push_back(j);
    start.push_back(n);
    return start;
}

std::pair<std::string, std::string> Describe(const FreedomMap& map, int64_t eq) {
    if (eq < 0 || eq >= static_cast<int64_t>(map.owner.size()))
        return {"równanie " + std::to_string(eq), "equation " + std::to_string(eq)};
    const int64_t i = map.owner[static_cast<size_t>(eq)];
    const std::string node = std::to_string(i / 6 + 1);
    const char* dir = DirectionName(static_cast<int>(i % 6));
    return {"węzeł " + node + " w kierunku " + dir, "node " + node + " in direction " + dir};
}

SparseMatrix FullOfUpper(const SparseMatrix& upper) {
    SparseMatrix lower = upper.transpose();
    SparseMatrix full = upper + lower;
    // The diagonal counted twice: halve it.
    for (Index j = 0; j < full.outerSize(); ++j)
        for (SparseMatrix::InnerIterator it(full, j); it; ++it)
            if (it.row() == it.col()) it.valueRef() *= 0.5;
    return full;
}

} // namespace modul
