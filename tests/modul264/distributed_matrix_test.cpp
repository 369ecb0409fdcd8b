// The stiffness matrix the iterative and distributed statics assemble into
// their own compressed rows: the same matrix the direct solver's assembly
// makes entry by entry, and the rigid-body motions given to the multigrid
// as its near null space: six orthonormal vectors that a free model's matrix
// turns into no force. Each store of the one assembly target (one process's
// upper triangle, PETSc's rows, a subdomain's matrix) holds the elements'
// matrices summed densely here and the directions no element stiffens,
// each held by the largest stiffness of its node's group.

#include "base/messages.h"
#include "element_axes.h"
#include "solvers/assembly_target.h"
#include "solvers/distributed_matrix.h"
#include "solvers/process_group.h"
#include "solvers/subdomain_matrix.h"

#include <Eigen/Dense>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace testziv;

namespace {

// A free shell plate, tilted out of every coordinate plane, with a beam
// stiffener along one edge: nodes of six freedoms.
Model ShellsAndBeams() {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    const int n = 4;
    auto at = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.AddNode(3 + 0.5 * i, -1 + 0.4 * j + 0.1 * i, 2 + 0.3 * j - 0.2 * i);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddElement(m, modul::QUSHELL, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, steel,
                       0.02);
    const int up = m.AddNode(0, 0, 100);
    for (int i = 0; i < n; ++i)
        m.Beam(at(i, 0), at(i + 1, 0), up, steel, 4e-3, 1e-7, 2e-5, 8e-6);
    m.AddScheme(0, 1, "P");
    return m;
}

// A free block of 2 x 2 x 2 bricks: nodes of three freedoms.
Model Bricks() {
    Model m;
    const int concrete = m.AddMaterial(30e9, 0.2);
    const int b = 2;
    auto at = [&](int i, int j, int k) { return 1 + i + (b + 1) * (j + (b + 1) * k); };
    for (int k = 0; k <= b; ++k)
        for (int j = 0; j <= b; ++j)
            for (int i = 0; i <= b; ++i)
                m.AddNode(10 + 0.4 * i, 0.5 * j, 0.3 * k + 0.05 * i);
    for (int k = 0; k < b; ++k)
        for (int j = 0; j < b; ++j)
            for (int i = 0; i < b; ++i)
                AddElement(m, modul::BOD8W,
                           {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k),
                            at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1),
                            at(i, j + 1, k + 1)},
                           concrete, 0);
    m.AddScheme(0, 1, "P");
    return m;
}

// A supported frame with a hinge, a spring between two nodes and support
// springs: fixed freedoms, released ends and elements of two nodes.
Model HingedFrame() {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const int a = m.AddNode(0, 0, 0, fixed), b = m.AddNode(0, 0, 3), c = m.AddNode(4, 0, 3),
              d = m.AddNode(4, 0, 0), o = m.AddNode(2, 5, 1.5, fixed);
    m.Beam(a, b, o, steel, 5e-3, 1e-7, 4e-5, 2e-5);
    const int beam = m.Beam(b, c, o, steel, 5e-3, 1e-7, 4e-5, 2e-5);
    m.elements[static_cast<size_t>(beam - 1)].release = {0x30, 0};
    m.Beam(c, d, o, steel, 5e-3, 1e-7, 4e-5, 2e-5);
    m.BoundarySpring(d, {0, 0, -1}, 1e8);
    m.BoundarySpring(d, {1, 0, 0}, 1e7);
    m.BoundarySpring(d, {0, 1, 0}, 1e7);
    m.BoundarySpring(d, {0, 1, 0}, 1e6, true);
    m.BoundarySpring(d, {1, 0, 0}, 1e6, true);
    m.BoundarySpring(d, {0, 0, 1}, 1e6, true);
    m.Truss(a, c, steel, 1e-4);
    m.AddScheme(0, 1, "P");
    return m;
}

// Two trusses in one tilted line meeting at a free node loaded along them:
// the node's two translations across the line are stiffened by no element
// (held, not refused), in directions that mix X, Y and Z.
Model CollinearTrusses() {
    Model m;
    const int steel = m.AddMaterial(210e9, 0.3);
    const std::array<int, 6> fixed = {1, 1, 1, 1, 1, 1};
    const int a = m.AddNode(0, 0, 0, fixed), b = m.AddNode(2, 1, 0.5), c = m.AddNode(4, 2, 1, fixed);
    m.Truss(a, b, steel, 1e-3);
    m.Truss(b, c, steel, 2e-3);
    m.AddScheme(0, 1, "P").loads[b] = {2000, 1000, 500, 0, 0, 0};
    return m;
}

// The module's model, its freedoms and its matrix on this one process.
struct Assembled {
    modul::Model model;
    modul::Diagnostics diagnostics;
    modul::ElementContext ctx;
    modul::FreedomMap map;
    modul::Adjacency adj;
    modul::Layout layout;
    modul::DistributedStiffness stiffness;

    explicit Assembled(const Model& m) : model(modul::ParseSolverInput(m.Text())), ctx{model, &diagnostics} {
        modul::StartProcessGroup(nullptr, nullptr);
        modul::Log quiet;
        quiet.Silence(true);
        map = modul::NumberFreedoms(ctx, quiet);
        adj = modul::NodeElements(model, map);
        layout =
            modul::MakeLayout(model, map, adj, std::vector<int>(static_cast<size_t>(model.elementCount), 0));
        stiffness.Assemble(ctx, map, layout, adj);
    }
    double At(PetscInt row, PetscInt col) const {
        PetscScalar v = 0;
        MatGetValues(stiffness.Matrix(), 1, &row, 1, &col, &v);
        return v;
    }
};

} // namespace

// Every free freedom's row and column equal the matrix assembled entry by
// entry for the direct solver; every fixed freedom's row is the identity.
TEST(DistributedMatrix, SameMatrixAsTheDirectAssembly) {
    for (const auto& [what, model] :
         {std::pair{"shells and beams", ShellsAndBeams()}, std::pair{"bricks", Bricks()},
          std::pair{"hinged frame with springs", HingedFrame()}}) {
        Assembled a(model);
        modul::SparseMatrix k = modul::Pattern(a.model, a.map);
        modul::AssembleStiffness(*a.map.elements, a.map, k);
        const Eigen::MatrixXd upper = k.toDense();
        const Eigen::MatrixXd full = upper.selfadjointView<Eigen::Upper>();
        double top = full.cwiseAbs().maxCoeff();
        for (Eigen::Index i = 0; i < full.rows(); ++i)
            for (Eigen::Index j = 0; j < full.cols(); ++j)
                ASSERT_NEAR(a.At(modul::RowOf(a.map, a.layout, i), modul::RowOf(a.map, a.layout, j)),
                            full(i, j), 1e-14 * top)
                    << what << ", equations " << i << ", " << j;
        for (int n : a.layout.ownedNodes)
            for (int d = 0; d < a.layout.bs; ++d) {
                if (a.map.Equation(n, d) >= 0) continue;
                const PetscInt row = a.layout.nodeRow[static_cast<size_t>(n)] + d;
                PetscInt count = 0;
                const PetscInt* cols = nullptr;
                const PetscScalar* values = nullptr;
                MatGetRow(a.stiffness.Matrix(), row, &count, &cols, &values);
                for (PetscInt c = 0; c < count; ++c)
                    EXPECT_EQ(values[c], cols[c] == row ? 1.0 : 0.0) << what << ", node " << n << ", " << d;
                MatRestoreRow(a.stiffness.Matrix(), row, &count, &cols, &values);
            }
    }
}

// Six orthonormal vectors in the near null space, each strain-free against
// the matrix of a model without supports, for nodes of six and of three
// freedoms.
TEST(DistributedMatrix, RigidBodyModesAreOrthonormalAndStrainFree) {
    for (const auto& [what, model] :
         {std::pair{"shells and beams", ShellsAndBeams()}, std::pair{"bricks", Bricks()}}) {
        Assembled a(model);
        const Mat k = a.stiffness.Matrix();
        std::vector<modul::VecHolder> modes = modul::RigidBodyModes(a.model, a.map, a.layout, k);
        modul::SetNearNullSpace(modes, k);
        MatNullSpace space = nullptr;
        MatGetNearNullSpace(k, &space);
        ASSERT_NE(space, nullptr) << what;
        PetscBool constant = PETSC_FALSE;
        PetscInt count = 0;
        const Vec* v = nullptr;
        MatNullSpaceGetVecs(space, &constant, &count, &v);
        ASSERT_EQ(count, 6) << what;
        Vec diagonal = nullptr, force = nullptr;
        MatCreateVecs(k, &diagonal, &force);
        MatGetDiagonal(k, diagonal);
        PetscReal largest = 0;
        VecNorm(diagonal, NORM_INFINITY, &largest);
        for (PetscInt i = 0; i < count; ++i) {
            for (PetscInt j = 0; j < count; ++j) {
                PetscScalar dot = 0;
                VecDot(v[i], v[j], &dot);
                EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12) << what << ", vectors " << i << ", " << j;
            }
            // Strain energy of the unit motion against the largest stiffness.
            MatMult(k, v[i], force);
            PetscScalar energy = 0;
            VecDot(v[i], force, &energy);
            EXPECT_LT(std::fabs(energy), 1e-10 * largest) << what << ", vector " << i;
        }
        VecDestroy(&diagonal);
        VecDestroy(&force);
    }
}

namespace {

// The element matrices summed over the free equations entry by entry into
// a dense matrix.
Eigen::MatrixXd DenseSum(const modul::FreedomMap& map, int elements) {
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(map.equations, map.equations);
    Eigen::MatrixXd ke;
    std::vector<int64_t> eq;
    for (int e = 1; e <= elements; ++e) {
        map.ElementObject(e).InitialStiffness(ke);
        modul::ElementEquations(map, e, eq);
        for (size_t r = 0; r < eq.size(); ++r)
            for (size_t c = 0; c < eq.size(); ++c)
                if (eq[r] >= 0 && eq[c] >= 0)
                    k(eq[r], eq[c]) += ke(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c));
    }
    return k;
}

double Entry(Mat a, PetscInt row, PetscInt col) {
    PetscScalar v = 0;
    MatGetValues(a, 1, &row, 1, &col, &v);
    return v;
}

} // namespace

// Each store of the one assembly target holds the elements' matrices
// summed densely here, and the same held directions: each a unit vector
// along which its node's group (translations or rotations) of that sum is
// not stiff, held by the group's largest stiffness (1 where it has none),
// each store then holding the sum plus the stiffness along each direction.
// One process's upper triangle is added in parts on threads, PETSc's rows
// in ranges of nodes, a subdomain's matrix (all elements one process's) in
// ranges of its nodes.
TEST(DistributedMatrix, EachStoreHoldsTheElementsAndTheHeldDirections) {
    for (const auto& [what, model] :
         {std::pair{"shells and beams", ShellsAndBeams()}, std::pair{"bricks", Bricks()},
          std::pair{"hinged frame with springs", HingedFrame()},
          std::pair{"collinear trusses", CollinearTrusses()}}) {
        SCOPED_TRACE(what);
        Assembled a(model);
        modul::Log quiet;
        quiet.Silence(true);
        const Eigen::MatrixXd sum = DenseSum(a.map, a.model.elementCount);
        const double top = sum.cwiseAbs().maxCoeff();
        modul::SparseMatrix upper = modul::Pattern(a.model, a.map);
        modul::AssembleStiffness(*a.map.elements, a.map, upper);
        const Eigen::MatrixXd before = upper.toDense();
        for (Eigen::Index j = 0; j < sum.cols(); ++j)
            for (Eigen::Index i = 0; i <= j; ++i)
                ASSERT_NEAR(before(i, j), sum(i, j), 1e-14 * top) << "equations " << i << ", " << j;

        const std::vector<modul::UnstiffenedDirection> held =
            modul::EquationMatrix(a.map, upper).Hold(a.model, quiet);
        Eigen::MatrixXd expected = sum;
        for (const modul::UnstiffenedDirection& u : held) {
            Eigen::MatrixXd group(u.count, u.count);
            Eigen::VectorXd v(u.count);
            for (int i = 0; i < u.count; ++i) {
                v[i] = u.v[i];
                for (int j = 0; j < u.count; ++j)
                    group(i, j) = sum(u.equation[i], u.equation[j]);
            }
            const double largest =
                Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd>(group).eigenvalues().cwiseAbs().maxCoeff();
            EXPECT_NEAR(v.norm(), 1.0, 1e-12) << "node " << u.node;
            EXPECT_LE(v.dot(group * v), 1e-6 * std::max(largest, 1.0)) << "node " << u.node;
            EXPECT_NEAR(u.stiffness, largest > 0 ? largest : 1.0, 1e-12 * std::max(largest, 1.0))
                << "node " << u.node;
            for (int i = 0; i < u.count; ++i)
                for (int j = 0; j < u.count; ++j)
                    expected(u.equation[i], u.equation[j]) += u.stiffness * v[i] * v[j];
        }
        if (std::string(what) == "collinear trusses") {
            ASSERT_EQ(held.size(), 2U);
        }
        const Eigen::MatrixXd after = upper.toDense();
        for (Eigen::Index j = 0; j < sum.cols(); ++j)
            for (Eigen::Index i = 0; i <= j; ++i)
                ASSERT_NEAR(after(i, j), expected(i, j), 1e-14 * top) << "equations " << i << ", " << j;

        // PETSc's rows, then the subdomain of every element.
        a.stiffness.Hold(quiet);
        const modul::SubdomainMatrix subdomain(a.stiffness);
        Mat gathered = nullptr;
        ASSERT_EQ(MatConvert(subdomain.Matrix(), MATAIJ, MAT_INITIAL_MATRIX, &gathered), 0);
        for (const auto& [store, m, found] : {std::tuple{"rows", a.stiffness.Matrix(), &a.stiffness.Held()},
                                              std::tuple{"subdomain", gathered, &subdomain.Held()}}) {
            ASSERT_EQ(found->size(), held.size()) << store;
            for (size_t k = 0; k < held.size(); ++k) {
                const modul::UnstiffenedDirection &u = held[k], &w = (*found)[k];
                EXPECT_EQ(w.node, u.node) << store;
                EXPECT_NEAR(w.stiffness, u.stiffness, 1e-12 * u.stiffness) << store;
                double along = 0;
                for (int i = 0; i < u.count; ++i)
                    along += u.v[i] * w.v[i];
                EXPECT_NEAR(std::fabs(along), 1.0, 1e-12) << store << ", node " << u.node;
            }
            for (Eigen::Index i = 0; i < sum.rows(); ++i)
                for (Eigen::Index j = 0; j < sum.cols(); ++j)
                    ASSERT_NEAR(Entry(m, modul::RowOf(a.map, a.layout, i), modul::RowOf(a.map, a.layout, j)),
                                expected(i, j), 1e-14 * top)
                        << store << ", equations " << i << ", " << j;
        }
        MatDestroy(&gathered);
    }
}
