// Plane elements (TR-PSN, QU-PSN, PSN-4wP, TR-PSO, QU-PSO, PSO-4wP) and the
// solids (BOD-8w, 8 and 20 nodes) in large displacements: the total
// Lagrangian formulation with a St Venant-Kirchhoff material (Bathe, Finite
// Element Procedures, ch. 6.3). Over the reference configuration, at each
// point of the element's own integration rule, F = I + Σ u_a ⊗ ∇N_a, the
// Green-Lagrange strain E = (FᵀF − I)/2, the second Piola-Kirchhoff stress
// S = D E with the element's linear elasticity D (plane stress, plane strain
// or the isotropic solid), the internal forces ∫ F S ∇N_a dV and the exact
// tangent ∫ B_Lᵀ D B_L dV + ∫ (∇N_aᵀ S ∇N_b) I dV.
//
// The 4-node quadrilateral and the 8-node brick keep their incompatible
// modes (Wilson's bubbles with Taylor's correction, as in small
// displacements) as an enhancement of the displacement gradient: the modes'
// amplitudes are found for every trial state by a Newton iteration of their
// own (their forces brought to zero) and condensed out of the tangent, so
// the element stays free of shear locking in bending. Plane elements move
// in the plane of their corners; their out-of-plane translations take no
// stiffness, as in small displacements.
//
// With a plastic law the element integrates a material point of the law at
// each integration point (plane stress, plane strain or the six-component
// point of the solids) and hands it the Green-Lagrange strain: the point's
// small-strain law gives the second Piola-Kirchhoff stress and its
// consistent tangent in place of D. Both measures are invariant under a
// rigid rotation, so the rotations may be large; the law stays the
// small-strain one, so the strains must stay small (a few per cent), where
// S and E differ from the Cauchy stress and the logarithmic strain by terms
// of the strain's order.
//
// Results from the committed state at the points the linear element writes:
// the Cauchy (true) stress σ = F S Fᵀ / det F and, for plane elements, the
// logarithmic (true) strain ½ ln(F Fᵀ), both in the element's local axes as
// they were in the reference configuration (the axes the program turns to
// global ones).

#include "elements/continuum.h"
#include "elements/continuum_element.h"
#include "elements/continuum_points.h"
#include "elements/element_table.h"
#include "elements/nonlinear_elements.h"
#include "materials/continuum_plasticity.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace modul {

namespace {

using namespace continuum;

constexpr double BrickCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// At one point: the reference gradients of the shape functions and then of
// the incompatible modes (a column each), and the reference volume the
// point stands for.
struct RefPoint {
    Mat g;
    double dv = 0;
};

// A symmetric tensor of the plane or the solid from its strain-ordered
// components (xx yy xy, or xx yy zz xy yz xz) and back; `engineering`
// doubles the shears of the vector.
Mat Tensor(const Vec& v) {
    Mat t(v.size() == 3 ? 2 : 3, v.size() == 3 ? 2 : 3);
    if (v.size() == 3)
        t << v[0], v[2], v[2], v[1];
    else
        t << v[0], v[3], v[5], v[3], v[1], v[4], v[5], v[4], v[2];
    return t;
}

Vec Components(const Mat& t, bool engineering) {
    const double f = engineering ? 2 : 1;
    Vec v(t.rows() == 2 ? 3 : 6);
    if (t.rows() == 2)
        v << t(0, 0), t(1, 1), f * t(0, 1);
    else
        v << t(0, 0), t(1, 1), t(2, 2), f * t(0, 1), f * t(1, 2), f * t(0, 2);
    return v;
}

// The rows of the linearised Green-Lagrange strain over the translations
// of the gradient columns g (the strain's variation δE = sym(Fᵀ δu ⊗ g)).
void FillB(const Mat& F, const Mat& g, Mat& b) {
    const int dim = static_cast<int>(F.rows());
    const int count = static_cast<int>(g.cols());
    b.setZero(dim == 2 ? 3 : 6, dim * count);
    // Shear rows: the pairs of directions (i, j).
    static const int pairs2[1][2] = {{0, 1}};
    static const int pairs3[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const int shears = dim == 2 ? 1 : 3;
    for (int a = 0; a < count; ++a) {
        auto cols = b.middleCols(dim * a, dim);
        for (int i = 0; i < dim; ++i)
            cols.row(i) = g(i, a) * F.col(i).transpose();
        for (int q = 0; q < shears; ++q) {
            const int i = dim == 2 ? pairs2[q][0] : pairs3[q][0], j = dim == 2 ? pairs2[q][1] : pairs3[q][1];
            cols.row(dim + q) = g(i, a) * F.col(j).transpose() + g(j, a) * F.col(i).transpose();
        }
    }
}

// ½ ln(b) of a symmetric positive definite b (the logarithmic strain of
// the left Cauchy-Green tensor b = F Fᵀ).
M3 HalfLog(const M3& b) {
    const Eigen::SelfAdjointEigenSolver<M3> eig(b);
    const V3 l = eig.eigenvalues().cwiseMax(1e-300).array().log() * 0.5;
    return eig.eigenvectors() * l.asDiagonal() * eig.eigenvectors().transpose();
}

class TotalLagrangian : public ContinuumElement {
  public:
    // Its family (the plane elements or the solids) checks the data
    // (material, thickness, order, the shape of the element), lists the
    // freedoms and gives the initial answers, those of the undeformed,
    // virgin element.
    TotalLagrangian(const ElementContext& c, int number, const PhysicalLaw* law)
        : ContinuumElement(c, number, c.model.Elem(number).type == BOD8W ? SolidFamily : PlaneFamily) {
        const ElementRecord& e = c.model.Elem(number);
        const Material& mat = IsotropicMaterial(c, number);
        E_ = mat.E(), v_ = mat.Poisson(), alpha_ = mat.Alpha();
        plane_ = e.type != BOD8W;
        if (plane_)
            SetUpPlane(e);
        else
            SetUpSolid(e);
        modes_.setZero(dim_, modeCount_);
        committed_ = modes_;
        if (law) SetUpPoints(*law);
    }

    void Trial(const ModelState& s, Vec& f, Mat* k, bool) override {
        Mat disp(dim_, nodeCount_ + modeCount_);
        disp.leftCols(nodeCount_) = NodeDisplacements(s);
        disp.rightCols(modeCount_) = modes_;
        Vec fe;
        Mat ke;
        const int nu = dim_ * nodeCount_;
        if (modeCount_ == 0) {
            Integrate(disp, fe, k ? &ke : nullptr);
        } else {
            FindModes(disp, fe, ke);
            modes_ = disp.rightCols(modeCount_);
            // Condensed: what the modes' remaining forces and stiffness leave
            // on the nodes.
            const int na = dim_ * modeCount_;
            const Eigen::PartialPivLU<Mat> kaa(ke.bottomRightCorner(na, na));
            const Mat kua = ke.topRightCorner(nu, na);
            fe.head(nu) -= kua * kaa.solve(fe.tail(na));
            if (k) ke.topLeftCorner(nu, nu) -= kua * kaa.solve(kua.transpose());
        }
        if (!plane_) {
            f = fe.head(nu);
            if (k) *k = ke.topLeftCorner(nu, nu);
            return;
        }
        const Mat t = ToLocal();
        f = t.transpose() * fe.head(nu);
        if (k) *k = t.transpose() * ke.topLeftCorner(nu, nu) * t;
    }

    void Commit() override {
        committed_ = modes_;
        for (auto& p : points_)
            p->Commit();
        committedStrain_ = trialStrain_;
    }
    void Revert() override {
        modes_ = committed_;
        for (auto& p : points_)
            p->Revert();
        trialStrain_ = committedStrain_;
    }
    void Reset() override {
        modes_.setZero();
        committed_.setZero();
        for (auto& p : points_)
            p->Reset();
        for (auto* v : {&committedStrain_, &trialStrain_})
            for (Vec& e : *v)
                e.setZero();
    }

    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override;

    // The points' densities over their reference volumes (S and E are
    // work-conjugate per unit of the reference volume).
    bool Energy(const ModelState&, double& elastic, double& dissipated) const override {
        if (points_.empty()) return false;
        elastic = dissipated = 0;
        for (size_t q = 0; q < points_.size(); ++q) {
            elastic += rule_[q].dv * points_[q]->StoredEnergy();
            dissipated += rule_[q].dv * points_[q]->DissipatedWork();
        }
        return true;
    }

    double PlasticStrain() const override {
        double m = 0;
        for (const auto& p : points_)
            m = std::max(m, p->PlasticStrain());
        return m;
    }

  private:
    void SetUpPlane(const ElementRecord& e);
    void SetUpSolid(const ElementRecord& e);
    RefPoint At(const double* natural, double weight) const;
    Mat NodeDisplacements(const ModelState& s) const;
    Mat ToLocal() const;
    void SetUpPoints(const PhysicalLaw& law);
    void Integrate(const Mat& disp, Vec& fe, Mat* ke, bool modesOnly = false);
    void FindModes(Mat& disp, Vec& fe, Mat& ke);
    void StressAt(const RefPoint& p, const Mat& disp, double temperature, M3& cauchy, M3& strain) const;
    void PointStressAt(size_t q, const Mat& disp, M3& cauchy, M3& strain) const;

    bool plane_ = false, planeStrain_ = false;
    int dim_ = 3, nodeCount_ = 8, modeCount_ = 0, corners_ = 8;
    Shape shape_ = Shape::Q4;
    double E_ = 0, v_ = 0, alpha_ = 0, thickness_ = 1, size_ = 1;
    Mat d_;   // elasticity over the strain components
    Mat x_;   // reference coordinates (the element's plane axes, or global), a node a column
    M3 axes_; // rows: the local axes of the results
    std::vector<RefPoint> rule_, resultPoints_;
    bool extrapolate_ = false; // the result points are the Gauss points, extrapolated to the corners
    Mat modes_, committed_;    // the modes' amplitudes, dim × modes
    // A plastic law: a point at each point of rule_, the Green-Lagrange
    // strains (engineering shears) they were last handed and committed,
    // the natural coordinates of rule_ and the fit of its values to the
    // corners.
    std::vector<std::unique_ptr<MaterialPoint>> points_;
    std::vector<Vec> committedStrain_, trialStrain_;
    std::vector<std::array<double, 3>> naturals_;
    Mat cornerFit_;
};

void TotalLagrangian::SetUpPoints(const PhysicalLaw& law) {
    for (size_t q = 0; q < rule_.size(); ++q)
        points_.push_back(!plane_        ? MakeContinuumPoint(law, E_, v_)
                          : planeStrain_ ? MakePlaneStrainPoint(law, E_, v_)
                                         : MakePlaneStressPoint(law, E_, v_));
    committedStrain_.assign(rule_.size(), Vec::Zero(plane_ ? 3 : 6));
    trialStrain_ = committedStrain_;
    // The least-squares fit of a field of the corner shape functions to
    // the points' values (exact for the 2 x 2 and 2 x 2 x 2 rules).
    Mat cornerBasis(corners_, corners_), pointBasis(static_cast<Eigen::Index>(rule_.size()), corners_);
    auto basis = [&](const double* p, double* n) {
        if (plane_) {
            double dr[8], dt[8];
            ShapeFunctions(corners_ == 3 ? Shape::T3 : Shape::Q4, p[0], p[1], n, dr, dt);
        } else {
            Eigen::Matrix<double, 3, Eigen::Dynamic> dn;
            SolidShape(8, p, n, dn);
        }
    };
    double n[8];
    for (int k = 0; k < corners_; ++k) {
        double p[3] = {0, 0, 0};
        if (plane_)
            CornerCoordinates(shape_, k, p[0], p[1]);
        else
            p[0] = BrickCorner[k][0], p[1] = BrickCorner[k][1], p[2] = BrickCorner[k][2];
        basis(p, n);
        for (int j = 0; j < corners_; ++j)
            cornerBasis(k, j) = n[j];
    }
    for (size_t q = 0; q < rule_.size(); ++q) {
        basis(naturals_[q].data(), n);
        for (int j = 0; j < corners_; ++j)
            pointBasis(static_cast<Eigen::Index>(q), j) = n[j];
    }
    cornerFit_ = CornerFit(cornerBasis, pointBasis);
}

void TotalLagrangian::SetUpPlane(const ElementRecord& e) {
    const Model& m = ctx_.model;
    const bool tri = TypeRowOf(e.type)->corners == 3;
    planeStrain_ = KindOfType(e.type) == AsPlaneStrain;
    const bool quadratic = e.Order() == 2;
    shape_ = tri ? (quadratic ? Shape::T6 : Shape::T3) : (quadratic ? Shape::Q8 : Shape::Q4);
    dim_ = 2;
    nodeCount_ = NodeCount(shape_);
    corners_ = tri ? 3 : 4;
    modeCount_ = shape_ == Shape::Q4 ? 2 : 0;
    axes_ = LocalAxes(ctx_, number_, tri ? 3 : 4);
    thickness_ = Thickness(ctx_, number_);
    d_ = planeStrain_ ? PlaneStrain(E_, v_) : PlaneStress(E_, v_);
    const int32_t* nodes = m.Nodes(e);
    const V3 o = Point(m, nodes[0]);
    x_.resize(2, nodeCount_);
    size_ = 0;
    for (int i = 0; i < nodeCount_; ++i) {
        const V3 d = Point(m, nodes[i]) - o;
        x_(0, i) = axes_.row(0).dot(d);
        x_(1, i) = axes_.row(1).dot(d);
        size_ = std::max(size_, d.norm());
    }
    for (const GaussPoint& g : SurfaceRule(shape_, quadratic)) {
        const double p[2] = {g.r, g.s};
        rule_.push_back(At(p, g.w));
        naturals_.push_back({g.r, g.s, 0});
    }
    extrapolate_ = modeCount_ > 0;
    if (extrapolate_) {
        const double g = 1 / std::sqrt(3.0);
        for (int k = 0; k < 4; ++k) {
            double p[2];
            CornerCoordinates(shape_, k, p[0], p[1]);
            p[0] *= g, p[1] *= g;
            resultPoints_.push_back(At(p, 0));
        }
    } else {
        for (int k = 0; k < corners_; ++k) {
            double p[2];
            CornerCoordinates(shape_, k, p[0], p[1]);
            resultPoints_.push_back(At(p, 0));
        }
    }
}

void TotalLagrangian::SetUpSolid(const ElementRecord& e) {
    const Model& m = ctx_.model;
    dim_ = 3;
    nodeCount_ = e.Order() == 2 ? 20 : 8;
    modeCount_ = nodeCount_ == 8 ? 3 : 0;
    corners_ = 8;
    axes_ = LocalAxes(ctx_, number_, 4);
    d_ = Isotropic(E_, v_);
    const int32_t* nodes = m.Nodes(e);
    x_.resize(3, nodeCount_);
    size_ = 0;
    for (int i = 0; i < nodeCount_; ++i) {
        x_.col(i) = Point(m, nodes[i]);
        size_ = std::max(size_, (x_.col(i) - x_.col(0)).norm());
    }
    if (nodeCount_ == 8) {
        const double g = 1 / std::sqrt(3.0);
        for (const auto& c : BrickCorner) {
            const double p[3] = {c[0] * g, c[1] * g, c[2] * g};
            rule_.push_back(At(p, 1));
            naturals_.push_back({p[0], p[1], p[2]});
        }
    } else {
        const double a = std::sqrt(0.6);
        const double x[3] = {-a, 0, a}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const double p[3] = {x[i], x[j], x[k]};
                    rule_.push_back(At(p, w[i] * w[j] * w[k]));
                    naturals_.push_back({p[0], p[1], p[2]});
                }
    }
    extrapolate_ = true;
    const double g = 1 / std::sqrt(3.0);
    for (const auto& c : BrickCorner) {
        const double p[3] = {c[0] * g, c[1] * g, c[2] * g};
        resultPoints_.push_back(At(p, 0));
    }
}

// The shape functions' derivatives by the natural coordinates (dim × nodes).
Mat NaturalDerivatives(bool plane, Shape shape, int nodes, const double* p) {
    double n[20];
    if (plane) {
        double dr[8], dt[8];
        ShapeFunctions(shape, p[0], p[1], n, dr, dt);
        Mat d(2, nodes);
        for (int i = 0; i < nodes; ++i)
            d(0, i) = dr[i], d(1, i) = dt[i];
        return d;
    }
    Eigen::Matrix<double, 3, Eigen::Dynamic> d;
    SolidShape(nodes, p, n, d);
    return d;
}

RefPoint TotalLagrangian::At(const double* natural, double weight) const {
    const Mat dn = NaturalDerivatives(plane_, shape_, nodeCount_, natural);
    const Mat j = dn * x_.transpose();
    const double det = j.determinant();
    if (plane_ ? !(det > 0) : !(std::fabs(det) > 0))
        Refuse(CodeModelData, number_, "element jest zdegenerowany lub wklęsły (jakobian nie jest dodatni)",
               "the element is degenerate or concave (its Jacobian is not positive)");
    RefPoint p;
    p.g.resize(dim_, nodeCount_ + modeCount_);
    p.g.leftCols(nodeCount_) = j.inverse() * dn;
    p.dv = weight * std::fabs(det) * (plane_ ? thickness_ : 1.0);
    if (modeCount_ == 0) return p;
    // The modes 1 - r², 1 - s² (, 1 - t²) through the centre's Jacobian,
    // scaled by det J0 / det J so that they integrate to zero.
    const double centre[3] = {0, 0, 0};
    const Mat j0 = NaturalDerivatives(plane_, shape_, nodeCount_, centre) * x_.transpose();
    const Mat j0i = j0.inverse();
    const double f = j0.determinant() / det;
    for (int q = 0; q < modeCount_; ++q) {
        Vec dp = Vec::Zero(dim_);
        dp[q] = -2 * natural[q];
        p.g.col(nodeCount_ + q) = f * (j0i * dp);
    }
    return p;
}

// The translations of the nodes in the working axes, a node a column.
Mat TotalLagrangian::NodeDisplacements(const ModelState& s) const {
    Mat u(dim_, nodeCount_);
    for (int i = 0; i < nodeCount_; ++i) {
        const V3& g = s.Node(freedoms_.node[i]).u;
        if (plane_)
            u.col(i) = axes_.topRows(2) * g;
        else
            u.col(i) = g;
    }
    return u;
}

// The in-plane translations from the global ones.
Mat TotalLagrangian::ToLocal() const {
    Mat t = Mat::Zero(2 * nodeCount_, 3 * nodeCount_);
    for (int i = 0; i < nodeCount_; ++i)
        t.block(2 * i, 3 * i, 2, 3) = axes_.topRows(2);
    return t;
}

// A point's share of the tangent, bᵀ (dv d) b + the geometric part, added
// to the rows and columns of the nodes and modes from `first` on. The
// products are coefficient by coefficient (the general product's blocking
// costs more than it saves at these sizes) over inner sizes fixed at compile
// time (the strain components, the dimensions), so that each coefficient
// is an unrolled sum: with a dynamic inner size, each was a loop of its own
// and the tangent most of a solid's run. The stack buffers' 72 columns hold
// the 20-node solid's 60 freedoms and the 8-node one's 24 and 9 of its modes.
template <int Dim>
void AddPointTangent(const Mat& b, const Mat& d, const Mat& S, const RefPoint& p, int first, Mat& ke) {
    constexpr int C = Dim == 2 ? 3 : 6, MaxFreedoms = 72, MaxColumns = MaxFreedoms / Dim;
    using Strains = Eigen::Matrix<double, C, Eigen::Dynamic, Eigen::ColMajor, C, MaxFreedoms>;
    using Gradients = Eigen::Matrix<double, Dim, Eigen::Dynamic, Eigen::ColMajor, Dim, MaxColumns>;
    const int count = static_cast<int>(p.g.cols()), n = Dim * count, na = n - Dim * first;
    if (n > MaxFreedoms) throw std::logic_error("AddPointTangent: more freedoms than its buffers hold");
    const Eigen::Map<const Eigen::Matrix<double, C, Eigen::Dynamic>> full(b.data(), C, n);
    const auto bt = full.rightCols(na);
    const Eigen::Matrix<double, C, C> dd = p.dv * d;
    const Strains db = dd.lazyProduct(bt);
    ke.bottomRightCorner(na, na).noalias() += bt.transpose().lazyProduct(db);
    const Eigen::Map<const Eigen::Matrix<double, Dim, Eigen::Dynamic>> g(p.g.data(), Dim, count);
    const Eigen::Matrix<double, Dim, Dim> s = p.dv * S;
    const Gradients sg = s.lazyProduct(g);
    for (int c = first; c < count; ++c)
        for (int a = first; a < count; ++a) {
            const double v = g.col(a).dot(sg.col(c));
            for (int k = 0; k < Dim; ++k)
                ke(Dim * a + k, Dim * c + k) += v;
        }
}

// Internal forces over the translations of the nodes and the modes (dim
// components each, column by column of `disp`) and their tangent.
// The forces and, where ke is given, the tangent; with modesOnly only the
// modes' block of the tangent (the rest left zero), which is all the modes'
// own iterations use.
void TotalLagrangian::Integrate(const Mat& disp, Vec& fe, Mat* ke, bool modesOnly) {
    const int count = nodeCount_ + modeCount_, n = dim_ * count;
    const int first = modesOnly ? nodeCount_ : 0;
    fe.setZero(n);
    if (ke) ke->setZero(n, n);
    Mat b;
    const Mat identity = Mat::Identity(dim_, dim_);
    const int components = dim_ == 2 ? 3 : 6;
    Vec sv(components);
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> tangent(components, components);
    Mat d = d_;
    for (size_t q = 0; q < rule_.size(); ++q) {
        const RefPoint& p = rule_[q];
        const Mat F = identity + disp * p.g.transpose();
        const Mat green = 0.5 * (F.transpose() * F - identity);
        if (points_.empty()) {
            sv = d_ * Components(green, true);
        } else {
            // The point's law from its committed state: S and dS/dE.
            trialStrain_[q] = Components(green, true);
            const Vec step = trialStrain_[q] - committedStrain_[q];
            points_[q]->Trial(step.data(), sv.data(), tangent.data());
            d = 0.5 * (tangent + tangent.transpose()); // a non-associated flow's tangent made symmetric
        }
        const Mat S = Tensor(sv);
        const Mat forces = F * S * p.g * p.dv;
        fe += Eigen::Map<const Vec>(forces.data(), n);
        if (!ke) continue;
        FillB(F, p.g, b);
        if (dim_ == 2)
            AddPointTangent<2>(b, d, S, p, first, *ke);
        else
            AddPointTangent<3>(b, d, S, p, first, *ke);
    }
}

// The modes' amplitudes that bring their forces to zero for the nodes'
// translations in `disp` (Newton from the amplitudes there); the forces and
// tangent of the final state. The iterations need only the modes' block of
// the tangent; the whole tangent is formed once, at the state they end in.
void TotalLagrangian::FindModes(Mat& disp, Vec& fe, Mat& ke) {
    const int na = dim_ * modeCount_;
    Integrate(disp, fe, &ke, true);
    for (int it = 0; it < 30; ++it) {
        const Vec delta = -ke.bottomRightCorner(na, na).partialPivLu().solve(fe.tail(na));
        if (!delta.allFinite()) {
            fe.setConstant(std::numeric_limits<double>::quiet_NaN());
            return;
        }
        // A correction this small is left to the condensation's linear
        // term.
        if (delta.norm() <= 1e-13 * size_) break;
        disp.rightCols(modeCount_) += Eigen::Map<const Mat>(delta.data(), dim_, modeCount_);
        Integrate(disp, fe, &ke, true);
    }
    Integrate(disp, fe, &ke);
}

// The Cauchy stress and the logarithmic strain (3 × 3, working axes) at a
// point, the temperature's initial strain taken off.
void TotalLagrangian::StressAt(const RefPoint& p, const Mat& disp, double temperature, M3& cauchy,
                               M3& strain) const {
    const Mat identity = Mat::Identity(dim_, dim_);
    const Mat F = identity + disp * p.g.transpose();
    const Mat green = 0.5 * (F.transpose() * F - identity);
    const double e0 = alpha_ * temperature;
    M3 f3 = M3::Identity(), s3 = M3::Zero();
    if (plane_) {
        Vec e = Components(green, true);
        const double initial = planeStrain_ ? e0 * (1 + v_) : e0;
        e[0] -= initial, e[1] -= initial;
        const Vec sv = d_ * e;
        f3.topLeftCorner(2, 2) = F;
        s3.topLeftCorner(2, 2) = Tensor(sv);
        if (planeStrain_) {
            s3(2, 2) = v_ * (sv[0] + sv[1]) - E_ * e0;
        } else {
            // S33 = 0 gives the thickness strain of the material.
            const double e33 = -v_ / (1 - v_) * (green(0, 0) + green(1, 1)) + (1 + v_) / (1 - v_) * e0;
            f3(2, 2) = std::sqrt(std::max(1 + 2 * e33, 1e-300));
        }
    } else {
        Vec e = Components(green, true);
        e.head(3).array() -= e0;
        s3 = Tensor(d_ * e);
        f3 = F;
    }
    cauchy = f3 * s3 * f3.transpose() / f3.determinant();
    strain = HalfLog(f3 * f3.transpose());
}

// The Cauchy stress and the logarithmic strain (3 × 3, working axes) at
// point q of the rule from its material point's committed state.
void TotalLagrangian::PointStressAt(size_t q, const Mat& disp, M3& cauchy, M3& strain) const {
    const Mat F = Mat::Identity(dim_, dim_) + disp * rule_[q].g.transpose();
    double sv[6], ev[6];
    points_[q]->Committed(sv, ev);
    M3 f3 = M3::Identity(), s3;
    s3 << sv[0], sv[3], sv[5], sv[3], sv[1], sv[4], sv[5], sv[4], sv[2];
    if (plane_) {
        f3.topLeftCorner(2, 2) = F;
        // Plane stress: the point's thickness strain (Green-Lagrange).
        if (!planeStrain_) f3(2, 2) = std::sqrt(std::max(1 + 2 * ev[2], 1e-300));
    } else {
        f3 = F;
    }
    cauchy = f3 * s3 * f3.transpose() / f3.determinant();
    strain = HalfLog(f3 * f3.transpose());
}

void TotalLagrangian::Results(const ModelState& s, const LoadCase& lc, PointResults& out) const {
    Mat disp(dim_, nodeCount_ + modeCount_);
    disp.leftCols(nodeCount_) = NodeDisplacements(s);
    disp.rightCols(modeCount_) = committed_;
    // A temperature scheme's initial strain grows with the loads.
    const double temperature = lc.factor * MeanTemperature(ctx_, number_, corners_, lc);
    const size_t count = points_.empty() ? resultPoints_.size() : static_cast<size_t>(corners_);
    std::vector<M3> sigma(count, M3::Zero()), strain(count, M3::Zero());
    if (!points_.empty()) {
        // From the material points to the corners by the corner fit.
        for (size_t g = 0; g < points_.size(); ++g) {
            M3 at, eps;
            PointStressAt(g, disp, at, eps);
            for (size_t c = 0; c < count; ++c) {
                const double w = cornerFit_(static_cast<Eigen::Index>(c), static_cast<Eigen::Index>(g));
                sigma[c] += w * at;
                strain[c] += w * eps;
            }
        }
    } else {
        for (size_t q = 0; q < count; ++q)
            StressAt(resultPoints_[q], disp, temperature, sigma[q], strain[q]);
    }
    if (extrapolate_ && points_.empty()) {
        // From the Gauss points to the corners, as the linear element does.
        std::vector<M3> at(sigma), eps(strain);
        const double e = std::sqrt(3.0);
        for (int c = 0; c < corners_; ++c) {
            double n[8], p[3];
            if (plane_) {
                double dr[4], dt[4];
                CornerCoordinates(shape_, c, p[0], p[1]);
                ShapeFunctions(Shape::Q4, p[0] * e, p[1] * e, n, dr, dt);
            } else {
                for (int k = 0; k < 3; ++k)
                    p[k] = BrickCorner[c][k] * e;
                Eigen::Matrix<double, 3, Eigen::Dynamic> dn;
                SolidShape(8, p, n, dn);
            }
            sigma[static_cast<size_t>(c)].setZero();
            strain[static_cast<size_t>(c)].setZero();
            for (size_t g = 0; g < count; ++g) {
                sigma[static_cast<size_t>(c)] += n[g] * at[g];
                strain[static_cast<size_t>(c)] += n[g] * eps[g];
            }
        }
    }
    out.points = corners_;
    out.values = plane_ ? 4 : 6;
    out.valuesAfter = plane_ ? 4 : 0;
    for (int c = 0; c < corners_; ++c) {
        M3 l = sigma[static_cast<size_t>(c)], e = strain[static_cast<size_t>(c)];
        if (!plane_) l = axes_ * l * axes_.transpose();
        if (plane_) {
            const double vals[4] = {l(0, 0), l(1, 1), l(2, 2), l(0, 1)};
            const double strains[4] = {e(0, 0), e(1, 1), e(2, 2), 2 * e(0, 1)};
            for (int j = 0; j < 4; ++j)
                out.value[c][j] = vals[j], out.after[c][j] = strains[j];
        } else {
            const double vals[6] = {l(0, 0), l(1, 1), l(2, 2), l(0, 1), l(1, 2), l(0, 2)};
            for (int j = 0; j < 6; ++j)
                out.value[c][j] = vals[j];
        }
        const V3& u = s.Node(freedoms_.node[c]).u;
        for (int d = 0; d < 3; ++d)
            out.disp[c][d] = u[d];
    }
}

} // namespace

bool TotalLagrangianType(int type) {
    return PlaneType(type) || KindOfType(type) == AsBrick;
}

std::unique_ptr<Element> MakeTotalLagrangian(const ElementContext& c, int number, const PhysicalLaw* law) {
    return std::make_unique<TotalLagrangian>(c, number, law);
}

} // namespace modul
