#include "solvers/unstiffened.h"

#include "base/messages.h"
#include "elements/element_table.h"
#include "elements/nonlinear_model.h"

#include <algorithm>
#include <cmath>

namespace modul {

namespace {

// Below this share of its group's largest stiffness a direction is held by
// rounding alone (a hinge's released rotation, the normal of an exactly
// flat wall: some 1e-16).
constexpr double FreeRatio = 1e-10;
// At a node that only plane elements (and springs) work, the wall's normal:
// its coordinates come in five decimals, so the elements around a node of a
// tilted wall lean by up to some 1e-3 radians against each other, which
// leaves the normal a stiffness of their square, 1e-6, against the wall's
// own. A fold of the wall much sharper than that stiffens it for real.
constexpr double PlaneFreeRatio = 1e-6;
// A load along such a direction is a mechanism; a component of less than
// this share of the node's load is the wall's rounding and is carried by the
// stiffness that holds the direction.
constexpr double LoadRatio = 1e-3;

} // namespace

// Nodes whose translations only plane elements and springs work (and at
// least one plane element does).
std::vector<char> PlaneOnlyNodes(const Model& m, const FreedomMap& map) {
    std::vector<char> plane(static_cast<size_t>(m.nodeCount) + 1, 0), other(plane.size(), 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        const int type = m.Elem(e).type;
        const bool spring = SpringType(type);
        for (uint32_t i = map.elementStart[static_cast<size_t>(e - 1)];
             i < map.elementStart[static_cast<size_t>(e)]; ++i) {
            const size_t n = static_cast<size_t>(map.nodes[i]);
            if (PlaneType(type))
                plane[n] = 1;
            else if (!spring)
                other[n] = 1;
        }
    }
    for (size_t n = 0; n < plane.size(); ++n)
        plane[n] = plane[n] && !other[n];
    return plane;
}

namespace {

// The entry of the upper triangle at (row, col) of K's pattern, which holds
// every pair of equations of one node and of neighbouring nodes.
double* Entry(SparseMatrix& k, int64_t row, int64_t col) {
    if (row > col) std::swap(row, col);
    Index* inner = k.innerIndexPtr();
    const Index* b = inner + k.outerIndexPtr()[col];
    const Index* e = inner + k.outerIndexPtr()[col + 1];
    const Index* p = std::lower_bound(b, e, static_cast<Index>(row));
    return p != e && *p == row ? &k.valuePtr()[p - inner] : nullptr;
}

double At(SparseMatrix& k, int64_t row, int64_t col) {
    const double* v = Entry(k, row, col);
    return v ? *v : 0.0;
}

} // namespace

void FindAtNode(int node, int c, const int64_t* eq, const Eigen::Matrix3d& block, bool planeOnly,
                std::vector<UnstiffenedDirection>& dirs) {
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(block.topLeftCorner(c, c));
    const double top = es.eigenvalues().cwiseAbs().maxCoeff();
    const double ratio = planeOnly ? PlaneFreeRatio : FreeRatio;
    for (int i = 0; i < c; ++i) {
        if (top > 0 && es.eigenvalues()[i] > ratio * top) continue;
        UnstiffenedDirection u;
        u.node = node;
        u.count = c;
        const Eigen::VectorXd v = es.eigenvectors().col(i);
        for (int j = 0; j < c; ++j)
            u.equation[j] = eq[j], u.v[j] = v[j];
        // Components below rounding are exactly zero, so that an axis
        // direction stays one.
        for (int j = 0; j < c; ++j)
            if (std::fabs(u.v[j]) < 1e-12) u.v[j] = 0;
        u.stiffness = top > 0 ? top : 1.0;
        dirs.push_back(u);
    }
}

// The direction named in messages: the node's freedom along which it runs
// the most.
std::string DescribeDirection(const FreedomMap& map, const UnstiffenedDirection& u, bool polish) {
    int best = 0;
    for (int j = 1; j < u.count; ++j)
        if (std::fabs(u.v[j]) > std::fabs(u.v[best])) best = j;
    const int64_t owner = map.owner[static_cast<size_t>(u.equation[best])];
    const char* dir = DirectionName(static_cast<int>(owner % 6));
    return polish ? "węzeł " + std::to_string(u.node) + " w kierunku " + dir
                  : "node " + std::to_string(u.node) + " in direction " + dir;
}

namespace {
bool LoadAlong(const FreedomMap& map, const UnstiffenedDirection& u, const LoadScheme& s) {
    double along = 0, size = 0;
    for (int j = 0; j < u.count; ++j) {
        const double f = s.loads[static_cast<size_t>(map.owner[static_cast<size_t>(u.equation[j])])];
        along += f * u.v[j];
        size += f * f;
    }
    return std::fabs(along) > LoadRatio * std::sqrt(size);
}

[[noreturn]] void RefuseMechanism(const FreedomMap& map, const UnstiffenedDirection& u) {
    throw ModuleError(CodeMechanism,
                      "Mechanizm: " + DescribeDirection(map, u, true) +
                          " może się swobodnie przemieszczać pod obciążeniem",
                      "Mechanism: " + DescribeDirection(map, u, false) + " is free to move under a load");
}
} // namespace

void CheckLoadsAlong(const Model& m, const FreedomMap& map, const std::vector<UnstiffenedDirection>& dirs) {
    for (const UnstiffenedDirection& u : dirs) {
        if (u.path) continue;
        for (const LoadScheme& s : m.schemes) {
            if (s.code == SchemeMasses || s.code == SchemeTemperature) continue;
            if (LoadAlong(map, u, s)) RefuseMechanism(map, u);
        }
    }
}

std::vector<char> PathStiffenedNodes(const Model& m) {
    std::vector<char> nodes;
    bool prescribed = false;
    for (int e = 1; e <= m.elementCount && !prescribed; ++e) {
        const ElementRecord& el = m.Elem(e);
        prescribed = el.type == BRZEG3D && (el.value[1] != 0 || el.value[2] != 0 || el.value[3] != 0);
    }
    if (!prescribed) return nodes;
    nodes.assign(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord& el = m.Elem(e);
        if (!NonlinearEntryOfKind(m, el, KindGeometric)) continue;
        const int32_t* n = m.Nodes(el);
        // A bar's third node orients it.
        const bool bar = OrientedBar(el.type);
        for (uint32_t i = 0; i < el.nodeCount; ++i)
            if (!(bar && i == 2) && n[i] >= 1 && n[i] <= m.nodeCount) nodes[static_cast<size_t>(n[i])] = 1;
    }
    return nodes;
}

void CheckStiffenedAlongPath(const Model& m, const FreedomMap& map, const LoadScheme& scheme,
                             const SparseMatrix& tangent, const std::vector<UnstiffenedDirection>& dirs) {
    SparseMatrix k = tangent;
    for (const UnstiffenedDirection& u : dirs) {
        if (!u.path || !LoadAlong(map, u, scheme)) continue;
        // The stiffness along the direction against the largest of its
        // node's translations.
        Eigen::Matrix3d block = Eigen::Matrix3d::Zero();
        Eigen::Vector3d v = Eigen::Vector3d::Zero();
        for (int i = 0; i < u.count; ++i) {
            v[i] = u.v[i];
            for (int j = 0; j < u.count; ++j)
                block(i, j) = At(k, u.equation[i], u.equation[j]);
        }
        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(block.topLeftCorner(u.count, u.count));
        const double top = es.eigenvalues().cwiseAbs().maxCoeff();
        if (!(top > 0) || !(v.dot(block * v) > FreeRatio * top)) RefuseMechanism(map, u);
    }
    (void)m;
}

void RemoveMassAlong(const std::vector<UnstiffenedDirection>& dirs, SparseMatrix& mass) {
    if (dirs.empty()) return;
    const Index n = mass.rows();
    // P = I - sum v v^T, block-diagonal by node.
    std::vector<Eigen::Triplet<double, Index>> t;
    std::vector<char> touched(static_cast<size_t>(n), 0);
    for (const UnstiffenedDirection& u : dirs)
        for (int a = 0; a < u.count; ++a) {
            touched[static_cast<size_t>(u.equation[a])] = 1;
            for (int b = 0; b < u.count; ++b)
                t.emplace_back(u.equation[a], u.equation[b], -u.v[a] * u.v[b]);
        }
    for (Index j = 0; j < n; ++j)
        t.emplace_back(j, j, 1.0);
    SparseMatrix p(n, n);
    p.setFromTriplets(t.begin(), t.end());
    const SparseMatrix full = mass.selfadjointView<Eigen::Upper>();
    const SparseMatrix projected = (p * full * p).pruned();
    // Back into the pattern, only the columns the projection touched.
    for (Index j = 0; j < n; ++j) {
        bool any = touched[static_cast<size_t>(j)] != 0;
        for (SparseMatrix::InnerIterator it(full, j); it && !any; ++it)
            any = touched[static_cast<size_t>(it.row())] != 0;
        if (!any) continue;
        for (Index q = mass.outerIndexPtr()[j]; q < mass.outerIndexPtr()[j + 1]; ++q)
            mass.valuePtr()[q] = 0;
        for (SparseMatrix::InnerIterator it(projected, j); it; ++it)
            if (it.row() <= j)
                if (double* e = Entry(mass, it.row(), j)) *e = it.value();
    }
}

void RemoveAlong(const std::vector<UnstiffenedDirection>& dirs, double* x) {
    for (const UnstiffenedDirection& u : dirs) {
        double along = 0;
        for (int a = 0; a < u.count; ++a)
            along += x[u.equation[a]] * u.v[a];
        for (int a = 0; a < u.count; ++a)
            x[u.equation[a]] -= along * u.v[a];
    }
}

} // namespace modul
