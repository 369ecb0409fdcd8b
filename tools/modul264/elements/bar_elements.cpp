// The one bar element: its checked data, the end releases of its parts in
// their basic systems, the elastic response, and the element itself, which
// carries each part's response through its geometry to the nodes.

#include "elements/bar_elements.h"

#include "base/messages.h"
#include "base/nonlinear_entries.h"
#include "elements/element_table.h"
#include "elements/linear_element.h"
#include "elements/nonlinear_elements.h"

#include <Eigen/Eigenvalues>
#include <cmath>
#include <limits>

namespace modul {

using V3 = Eigen::Vector3d;
using M3 = Eigen::Matrix3d;
using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;

BarKinematics KinematicsOf(bool large, bool pdelta) {
    if (large) return BarKinematics::Corotational;
    return pdelta ? BarKinematics::PDelta : BarKinematics::Linear;
}

// ------------------------------------------------------------- the data

namespace {

[[noreturn]] void RefuseElement(int code, int number, const std::string& pl, const std::string& en) {
    throw ModuleError(code, "Element nr " + std::to_string(number) + ": " + pl,
                      "Element no. " + std::to_string(number) + ": " + en);
}

const Material& MaterialOf(const ElementContext& c, const ElementRecord& e, int number) {
    const Material& mat = c.model.materials[static_cast<size_t>(e.MaterialOrdinal() - 1)];
    if (mat.kind != 1)
        RefuseElement(CodeModelData, number, "materiał nie jest izotropowy", "its material is not isotropic");
    return mat;
}

// The local y axis of a bar from node 1 towards the orientation node: the unit
// vector perpendicular to the bar in the plane of the three points. When the
// orientation node is missing or lies on the bar's axis, the default of the
// mesh generator is taken: -X for a bar without extent in X, else -Y (or the
// other one when that runs along the bar).
V3 BarYAxis(const ElementContext& c, int number, const V3& p1, const V3& p2, int orientationNode) {
    const V3 x = (p2 - p1).normalized();
    if (orientationNode >= 1) {
        const V3 p3 = Position(c.model, orientationNode);
        const V3 u = p1 - p2;
        const V3 n = u.cross(p2 - p3);
        const V3 y = -n.cross(u);
        if (y.norm() > 1e-9 * u.squaredNorm() && n.norm() > 1e-12 * u.norm() * (p3 - p2).norm())
            return y.normalized();
    }
    if (c.diagnostics) c.diagnostics->Note("orientation", number);
    V3 o = std::fabs(p2.x() - p1.x()) <= 1e-3 ? V3(-1, 0, 0) : V3(0, -1, 0);
    V3 y = o - o.dot(x) * x;
    if (y.norm() < 1e-6) {
        o = o.x() != 0 ? V3(0, -1, 0) : V3(-1, 0, 0);
        y = o - o.dot(x) * x;
    }
    return y.normalized();
}

// The checks of the values both a beam and a truss take.
void CheckModulus(int number, double e) {
    if (!(e > 0))
        RefuseElement(CodeModelData, number, "moduł E materiału nie jest dodatni",
                      "the material's E is not positive");
}
void CheckArea(int number, double a) {
    if (!(a > 0))
        RefuseElement(CodeModelData, number, "pole przekroju A nie jest dodatnie",
                      "the section area A is not positive");
}
void CheckDensity(int number, double rho) {
    if (rho < 0)
        RefuseElement(CodeModelData, number, "gęstość masy jest ujemna", "the mass density is negative");
}

double Length(int number, const V3& p1, const V3& p2, double scale) {
    const double l = (p2 - p1).norm();
    if (!(l > 1e-9 * scale))
        RefuseElement(CodeModelData, number, "węzły końcowe się pokrywają (pręt o długości zero)",
                      "its end nodes coincide (a bar of zero length)");
    return l;
}

double ModelScale(const V3& p1, const V3& p2) {
    return std::max({1.0, p1.cwiseAbs().maxCoeff(), p2.cwiseAbs().maxCoeff()});
}

static_assert(MaxBeamOrder + 1 <= static_cast<int>(sizeof(FreedomNodes::node) / sizeof(int)),
              "a beam's chain must fit the freedom nodes");

// BEAM-3D and FRICT: a chain of `order` parts, its axes from the
// orientation node, its section and material, its end releases.
void BeamData(const ElementContext& c, int number, BarData& b) {
    const Model& m = c.model;
    const ElementRecord& e = m.Elem(number);
    const int32_t* nodes = m.Nodes(e);
    const int order = e.Order();
    if (order > MaxBeamOrder)
        RefuseElement(CodeElementType, number, "rząd " + std::to_string(order) + " nie jest obliczany",
                      "element order " + std::to_string(order) + " is not computed");
    b.chain.resize(static_cast<size_t>(order) + 1);
    b.chain[0] = nodes[0];
    for (int g = 1; g < order; ++g)
        b.chain[static_cast<size_t>(g)] = nodes[2 + g];
    b.chain[static_cast<size_t>(order)] = nodes[1];
    const V3 p1 = Position(m, nodes[0]);
    const V3 p2 = Position(m, nodes[1]);
    const double scale = ModelScale(p1, p2);
    Length(number, p1, p2, scale);
    for (int g = 0; g < order; ++g)
        Length(number, Position(m, b.chain[static_cast<size_t>(g)]),
               Position(m, b.chain[static_cast<size_t>(g) + 1]), scale);
    const V3 x = (p2 - p1).normalized(), y = BarYAxis(c, number, p1, p2, nodes[2]);
    b.axes.row(0) = x;
    b.axes.row(1) = y;
    b.axes.row(2) = x.cross(y);
    const Material& mat = MaterialOf(c, e, number);
    b.E = mat.E();
    b.G = mat.G();
    b.rho = mat.MassDensity();
    b.alpha = mat.Alpha();
    b.A = e.value[0];
    b.Js = e.value[1];
    b.Jy = e.value[2];
    b.Jz = e.value[3];
    CheckModulus(number, b.E);
    if (!(b.G > 0))
        RefuseElement(CodeModelData, number, "moduł G materiału nie jest dodatni",
                      "the material's G is not positive");
    CheckDensity(number, b.rho);
    CheckArea(number, b.A);
    if (b.Js < 0 || b.Jy < 0 || b.Jz < 0)
        RefuseElement(CodeModelData, number, "moment bezwładności przekroju jest ujemny",
                      "a moment of inertia of the section is negative");
    const long long w1 = e.release[0];
    b.releaseLocal = w1 < 0 || e.release[1] < 0;
    const unsigned long long bits = static_cast<unsigned long long>(w1 < 0 ? -w1 : w1);
    b.release[0] = static_cast<unsigned>(bits & 63u);
    b.release[1] = static_cast<unsigned>((bits >> 6) & 63u);
}

// TRUS-3D and SPRING. The stiffness of a SPRING element is the initial
// stiffness Ko of the first "spring stiffness" entry (nonlinear kind 7)
// that its second type word names, otherwise E A / L of its material and
// section; a spring carries no mass and no thermal load.
void AxialData(const ElementContext& c, int number, BarData& b) {
    const Model& m = c.model;
    const ElementRecord& e = m.Elem(number);
    const int32_t* nodes = m.Nodes(e);
    const V3 p1 = Position(m, nodes[0]), p2 = Position(m, nodes[1]);
    const double L = Length(number, p1, p2, ModelScale(p1, p2));
    b.axial = true;
    b.chain = {nodes[0], nodes[1]};
    b.axes = AxesAlong(p1, p2);
    b.spring = e.type == SPRING;
    if (b.spring) {
        if (const int ordinal = NonlinearEntryOfKind(m, e, KindSpring)) {
            b.stiffness = m.nonlinear[static_cast<size_t>(ordinal - 1)].cell[0];
            if (!(b.stiffness >= 0))
                RefuseElement(CodeModelData, number, "sztywność sprężyny Ko jest ujemna",
                              "the spring stiffness Ko is negative");
            return;
        }
    }
    const Material& mat = MaterialOf(c, e, number);
    b.A = e.value[0];
    b.E = mat.E();
    CheckModulus(number, b.E);
    CheckArea(number, b.A);
    b.stiffness = b.E * b.A / L;
    if (b.spring) return;
    CheckDensity(number, mat.MassDensity());
    b.rho = mat.MassDensity();
    b.alpha = mat.Alpha();
}

} // namespace

BarData BarDataOf(const ElementContext& c, int number) {
    BarData b;
    const int type = c.model.Elem(number).type;
    if (type == TRUS3D || type == SPRING)
        AxialData(c, number, b);
    else
        BeamData(c, number, b);
    return b;
}

// ---------------------------------------------------------- the releases

namespace {

// The pseudo-inverse of a small symmetric matrix: released deformations
// that the part does not resist at all (a part whose torsion is released
// at both ends) take nothing from the others.
Mat PseudoInverse(const Mat& a) {
    Eigen::SelfAdjointEigenSolver<Mat> es(a);
    const double top = es.eigenvalues().cwiseAbs().maxCoeff();
    Vec inv = es.eigenvalues();
    for (Eigen::Index i = 0; i < inv.size(); ++i)
        inv[i] = std::fabs(inv[i]) > 1e-12 * top && top > 0 ? 1.0 / inv[i] : 0.0;
    return es.eigenvectors() * inv.asDiagonal() * es.eigenvectors().transpose();
}

} // namespace

BarReleases::BarReleases(const BarData& b, int index, double L) : length_(L), local_(b.releaseLocal) {
    std::vector<EndVector> freedoms;
    for (int end = 0; end < 2; ++end) {
        // Only the bar's first part has its end 1, its last its end 2.
        if ((end == 0 && index != 0) || (end == 1 && index + 1 != b.Parts())) continue;
        for (int bit = 0; bit < 6; ++bit) {
            if (!((b.release[end] >> bit) & 1u)) continue;
            // The released direction in local axes.
            const V3 d = b.releaseLocal ? V3(V3::Unit(bit % 3)) : V3(b.axes * V3::Unit(bit % 3));
            EndVector r = EndVector::Zero();
            r.segment<3>(6 * end + (bit < 3 ? 0 : 3)) = d;
            freedoms.push_back(r);
            released_.push_back(6 * end + bit);
        }
    }
    if (freedoms.empty()) return;
    const Eigen::Index n = static_cast<Eigen::Index>(freedoms.size());
    freedoms_.resize(12, n);
    for (Eigen::Index i = 0; i < n; ++i)
        freedoms_.col(i) = freedoms[static_cast<size_t>(i)];
    directions_ = BasicOfLocal(L) * freedoms_;
    kept_ = Mat::Identity(6, 6) -
            directions_ * PseudoInverse(directions_.transpose() * directions_) * directions_.transpose();
    // A basic deformation the releases take whole (an end's turn or the
    // twist where its rotation is released: a hinge) is projected out
    // exactly, so that nothing works on it after rounding (see FreeWhole).
    for (int i = 0; i < 6; ++i)
        if (kept_(i, i) <= 1e-12) {
            kept_.row(i).setZero();
            kept_.col(i).setZero();
        }
}

namespace {

// The basic deformations the releases take whole (a zero on the diagonal of
// the projection `kept`) carry no stiffness and no force, exactly: the
// condensation leaves them its rounding (some 1e-16 of the bending
// stiffness), a spring that would hold a hinged bar swinging freely, hide
// its mechanism from the solvers and give it a finite, meaningless
// displacement.
template <typename M> void FreeWhole(const Mat& kept, M& m) {
    for (int i = 0; i < 6; ++i)
        if (kept(i, i) == 0) {
            m.row(i).setZero();
            if constexpr (M::ColsAtCompileTime != 1) m.col(i).setZero();
        }
}

} // namespace

BasicMatrix BarReleases::Condense(const BasicMatrix& k) const {
    if (!Any()) return k;
    const Mat kg = k * directions_;
    BasicMatrix c = k - kg * PseudoInverse(directions_.transpose() * kg) * kg.transpose();
    FreeWhole(kept_, c);
    return c;
}

BasicVector BarReleases::Released(const BasicMatrix& k, const BasicVector& q) const {
    if (!Any()) return q;
    const Mat kg = k * directions_;
    BasicVector r = q - kg * (PseudoInverse(directions_.transpose() * kg) * (directions_.transpose() * q));
    FreeWhole(kept_, r);
    return r;
}

EndMatrix BarReleases::Global(const M3& axes, EndMatrix k) const {
    auto zero = [&](EndMatrix& m) {
        for (int i : released_) {
            m.row(i).setZero();
            m.col(i).setZero();
        }
    };
    if (local_) zero(k);
    k = GlobalOfLocal(axes, k);
    if (!local_) zero(k);
    return k;
}

BasicVector BarReleases::Kept(const BasicVector& v) const {
    if (!Any()) return v;
    return kept_ * v;
}

void BarReleases::Ends(const BasicMatrix& k, const BasicVector& q0, EndVector& u, BasicVector& v) const {
    if (Any()) u -= freedoms_ * (freedoms_.transpose() * u);
    v = BasicOfLocal(u, length_);
    if (!Any()) return;
    const Vec t =
        PseudoInverse(directions_.transpose() * k * directions_) * (directions_.transpose() * (q0 - k * v));
    u += freedoms_ * t;
    v += directions_ * t;
}

// ------------------------------------------------------- elastic response

namespace {

// An elastic part: its basic forces k v, the bending its geometry adds
// where the part bends as the geometry assumes.
class ElasticResponse : public BarResponse {
  public:
    ElasticResponse(const BasicMatrix& k, bool bends) : k_(k), bends_(bends) {}
    bool Trial(const BarGeometry& g, const BasicVector& v, BasicVector& q, BasicMatrix* k, bool) override {
        if (k) *k = k_;
        if (!bends_) {
            q = k_ * v;
            return true;
        }
        q = k_ * g.Bend(v);
        g.Unbend(v, q, k);
        return true;
    }
    BasicVector Committed(const BarGeometry& g, const BasicVector& v) const override {
        BasicVector q;
        const_cast<ElasticResponse*>(this)->Trial(g, v, q, nullptr, false);
        return q;
    }
    // In large displacements: the energy of its section's deformations; no
    // work is dissipated. In small ones the engine counts its forces' work.
    bool Energy(const BarGeometry& g, const BasicVector& v, double& elastic,
                double& dissipated) const override {
        if (g.Kinematics() != BarKinematics::Corotational) return false;
        const BasicVector s = bends_ ? g.Bend(v) : v;
        elastic = 0.5 * s.dot(k_ * s);
        dissipated = 0;
        return true;
    }
    bool LinearResults() const override { return true; }

  private:
    BasicMatrix k_;
    bool bends_;
};

} // namespace

std::unique_ptr<BarResponse> MakeElasticResponse(const BasicMatrix& k, bool bends) {
    return std::make_unique<ElasticResponse>(k, bends);
}

namespace {

// The elastic basic stiffness of a part of length L, before its releases:
// the elastic section's exact integral over the prismatic part, or a
// truss's or spring's axial stiffness.
BasicMatrix ElasticBasic(const BarData& b, double L) {
    if (!b.axial) return b.Section().BasicStiffness(L);
    BasicMatrix k = BasicMatrix::Zero();
    k(0, 0) = b.stiffness;
    return k;
}

} // namespace

BasicMatrix ElasticBasicStiffness(const BarPart& p) {
    return p.releases.Condense(ElasticBasic(p.bar, p.length));
}

// ------------------------------------------------------------- the bar

namespace {

using V12 = EndVector;
using M12 = EndMatrix;

// The local mass of a beam part (consistent: the cubic shape's in bending,
// linear along the bar and in torsion; lumped: half the mass at each end).
M12 BeamLocalMass(const BarData& b, double L, bool lumped) {
    M12 m = M12::Zero();
    const double mass = b.rho * b.A * L;
    if (lumped) {
        for (int i : {0, 1, 2, 6, 7, 8})
            m(i, i) = mass / 2;
        return m;
    }
    m(0, 0) = m(6, 6) = mass / 3;
    m(0, 6) = m(6, 0) = mass / 6;
    const double it = b.rho * (b.Jy + b.Jz) * L;
    m(3, 3) = m(9, 9) = it / 3;
    m(3, 9) = m(9, 3) = it / 6;
    const double c = mass / 420.0;
    // (v1, rz1, v2, rz2) and (w1, ry1, w2, ry2) with the signs of their slopes.
    const int v[4] = {1, 5, 7, 11};
    const int w[4] = {2, 4, 8, 10};
    const double base[4][4] = {{156, 22 * L, 54, -13 * L},
                               {22 * L, 4 * L * L, 13 * L, -3 * L * L},
                               {54, 13 * L, 156, -22 * L},
                               {-13 * L, -3 * L * L, -22 * L, 4 * L * L}};
    const double sw[4] = {1, -1, 1, -1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            m(v[i], v[j]) = c * base[i][j];
            m(w[i], w[j]) = c * base[i][j] * sw[i] * sw[j];
        }
    return m;
}

// The local mass of a truss (a spring has none): half at each end, or the
// linear shape's m / 3 and m / 6 in every direction.
M12 AxialLocalMass(const BarData& b, double L, bool lumped) {
    M12 m = M12::Zero();
    const double mass = b.rho * b.A * L;
    for (int i = 0; i < 3; ++i) {
        if (lumped) {
            m(i, i) = m(6 + i, 6 + i) = mass / 2;
            continue;
        }
        m(i, i) = m(6 + i, 6 + i) = mass / 3;
        m(i, 6 + i) = m(6 + i, i) = mass / 6;
    }
    return m;
}

class Bar final : public Element {
  public:
    Bar(const ElementContext& c, int number, BarData data, BarKinematics kind, const ResponseMaker& make)
        : Element(c, number), data_(std::move(data)) {
        const int parts = data_.Parts();
        freedoms_.dofs = data_.axial ? 3 : 6;
        freedoms_.count = parts + 1;
        // Ends first, then the internal nodes.
        freedoms_.node[0] = data_.chain.front();
        freedoms_.node[1] = data_.chain.back();
        for (int g = 1; g < parts; ++g)
            freedoms_.node[1 + g] = data_.chain[static_cast<size_t>(g)];
        parts_.resize(static_cast<size_t>(parts));
        const double polar = data_.axial ? 0 : (data_.Jy + data_.Jz) / data_.A;
        for (int g = 0; g < parts; ++g) {
            Part& p = parts_[static_cast<size_t>(g)];
            const V3 x1 = Position(c.model, Node(g)), x2 = Position(c.model, Node(g + 1));
            p.geometry = MakeBarGeometry(kind, data_.axes, x1, x2, polar, data_.axial);
            // A truss's or spring's release words are not read: its ends
            // are pins, its force along it.
            const double L = p.geometry->Length();
            p.releases = data_.axial ? BarReleases(L) : BarReleases(data_, g, L);
            p.response = make(BarPart{data_, g, p.geometry->Length(), p.releases, kind});
        }
    }

    // ------------------------------------------------ the initial answers

    void InitialStiffness(Mat& k) const override {
        Zero(nullptr, &k);
        for (int g = 0; g < Parts(); ++g) {
            const Part& p = parts_[static_cast<size_t>(g)];
            const double L = p.geometry->Length();
            const Eigen::Matrix<double, 6, 12> b = BasicOfLocal(L);
            const M12 ke = p.releases.Global(data_.axes,
                                             b.transpose() * p.releases.Condense(ElasticBasic(data_, L)) * b);
            Scatter(g, nullptr, &ke, nullptr, &k);
        }
    }

    void Mass(bool lumped, Mat& m) const override {
        Zero(nullptr, &m);
        for (int g = 0; g < Parts(); ++g) {
            const double L = parts_[static_cast<size_t>(g)].geometry->Length();
            // A truss's mass is the same in every direction.
            const M12 me = data_.axial ? AxialLocalMass(data_, L, lumped)
                                       : GlobalOfLocal(data_.axes, BeamLocalMass(data_, L, lumped));
            Scatter(g, nullptr, &me, nullptr, &m);
        }
    }

    // Each end of a beam turns with the inertia of its half of the part
    // about it: rho A h^3 / 3 + rho J h across the bar, rho (Jy + Jz) h
    // about its axis (h the half length), turned to global axes and kept
    // on the diagonal.
    bool RotaryInertia(Vec& m) const override {
        if (data_.axial) return false;
        Zero(&m, nullptr);
        const BarData& b = data_;
        for (int g = 0; g < Parts(); ++g) {
            const double h = 0.5 * parts_[static_cast<size_t>(g)].geometry->Length();
            const double across = b.rho * b.A * h * h * h / 3;
            const V3 local(b.rho * (b.Jy + b.Jz) * h, across + b.rho * b.Jy * h, across + b.rho * b.Jz * h);
            V12 r = V12::Zero();
            for (int d = 0; d < 3; ++d) {
                double v = 0;
                for (int k = 0; k < 3; ++k)
                    v += b.axes(k, d) * b.axes(k, d) * local[k];
                r[3 + d] = r[9 + d] = v;
            }
            Scatter(g, &r, nullptr, &m, nullptr);
        }
        return b.rho > 0;
    }

    // The temperatures' equivalent loads: each part's thermal basic forces
    // held at its ends, its released ends let go.
    bool Loads(const LoadCase& lc, Vec& f) const override {
        const BasicVector q0 = Thermal(lc);
        if (q0.isZero()) return false;
        Zero(&f, nullptr);
        for (int g = 0; g < Parts(); ++g) {
            const Part& p = parts_[static_cast<size_t>(g)];
            const double L = p.geometry->Length();
            const V12 fe =
                GlobalOfLocal(data_.axes, LocalOfBasic(p.releases.Released(ElasticBasic(data_, L), q0), L));
            Scatter(g, &fe, nullptr, &f, nullptr);
        }
        return f.size() > 0 && f.cwiseAbs().maxCoeff() > 0;
    }

    // Point 1: the internal forces at end 1 (minus the end forces); point
    // 2: the internal forces at end 2 negated, which are again minus the
    // end forces there (local axes). The six displacements of each point
    // are the bar's own ends' (a released end turns on its own), global.
    void LinearResults(const LoadCase& lc, const Vec& u, PointResults& out) const override {
        const BasicVector q0 = Thermal(lc);
        const int dofs = freedoms_.dofs, parts = Parts();
        out.points = 2;
        out.values = data_.axial ? 1 : 6;
        V12 fl, ug;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : parts - 1;
            // A bar of one part gives both ends from the same part.
            if (end == 0 || parts > 1) {
                const Part& p = parts_[static_cast<size_t>(g)];
                const double L = p.geometry->Length();
                ug.setZero();
                for (int i = 0; i < 2; ++i)
                    ug.segment(6 * i, dofs) = u.segment(dofs * ChainNodeBlock(g + i, parts), dofs);
                const V12 ul = LocalOfGlobal(data_.axes, ug);
                V12 ue = ul;
                BasicVector v;
                const BasicMatrix k = ElasticBasic(data_, L);
                p.releases.Ends(k, q0, ue, v);
                fl = LocalOfBasic(k * v - q0, L);
                // The released freedoms' own motions.
                if (p.releases.Any()) ug += GlobalOfLocal(data_.axes, V12(ue - ul));
            }
            for (int k = 0; k < out.values; ++k)
                out.value[end][k] = -fl[6 * end + k];
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = ug[6 * end + k];
        }
    }

    // --------------------------------------------- the nonlinear answers

    void Trial(const ModelState& s, Vec& f, Mat* k, bool secant) override {
        Zero(&f, k);
        BasicVector q;
        BasicMatrix kb;
        V12 fe;
        M12 ke;
        for (int g = 0; g < Parts(); ++g) {
            Part& p = parts_[static_cast<size_t>(g)];
            const NodeState& a = s.Node(Node(g));
            const NodeState& b = s.Node(Node(g + 1));
            if (!p.response->Trial(*p.geometry, p.geometry->Deformations(a, b), q, k ? &kb : nullptr,
                                   secant)) {
                f.setConstant(std::numeric_limits<double>::quiet_NaN());
                if (k) k->setConstant(std::numeric_limits<double>::quiet_NaN());
                return;
            }
            p.geometry->Forces(a, b, q, kb, fe, k ? &ke : nullptr);
            Scatter(g, &fe, k ? &ke : nullptr, &f, k);
        }
    }
    void Commit() override {
        for (Part& p : parts_)
            p.response->Commit();
    }
    void Revert() override {
        for (Part& p : parts_)
            p.response->Revert();
    }
    void Reset() override {
        for (Part& p : parts_)
            p.response->Reset();
    }

    // As the linear results, from the committed state: the basic forces
    // carried by the parts' geometries (their current frames in large
    // displacements, the axial force's end forces in P-Delta), the nodes'
    // own displacements. The elastic bar in small displacements gives the
    // linear bar's results (its released ends' own turns, the
    // temperatures' forces taken off) with the end forces of its P-Delta.
    void Results(const ModelState& s, const LoadCase& lc, PointResults& out) const override {
        const int parts = Parts();
        const BarKinematics kind = parts_.front().geometry->Kinematics();
        const bool linear = parts_.front().response->LinearResults() && kind != BarKinematics::Corotational;
        if (linear) {
            LinearResults(lc, GatherState(s, freedoms_), out);
            if (data_.axial || kind == BarKinematics::Linear) return;
        }
        out.points = 2;
        out.values = data_.axial ? 1 : 6;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : parts - 1;
            const Part& p = parts_[static_cast<size_t>(g)];
            const NodeState& a = s.Node(Node(g));
            const NodeState& b = s.Node(Node(g + 1));
            const BasicVector v = p.geometry->Deformations(a, b);
            const BasicVector q = p.response->Committed(*p.geometry, v);
            V12 fl = p.geometry->LocalEndForces(a, b, q);
            if (linear) {
                // The end forces the geometry adds to the linear bar's.
                const double L = p.geometry->Length();
                fl -= LocalOfBasic(p.releases.Condense(ElasticBasic(data_, L)) * v, L);
                for (int k = 0; k < 6; ++k)
                    out.value[end][k] -= fl[6 * end + k];
                continue;
            }
            const NodeState& n = end == 0 ? a : b;
            for (int k = 0; k < out.values; ++k)
                out.value[end][k] = -fl[6 * end + k];
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = k < 3 ? n.u[k] : (data_.axial ? 0.0 : n.theta[k - 3]);
        }
    }

    bool Energy(const ModelState& s, double& elastic, double& dissipated) const override {
        elastic = dissipated = 0;
        for (int g = 0; g < Parts(); ++g) {
            const Part& p = parts_[static_cast<size_t>(g)];
            double e = 0, d = 0;
            const BasicVector v = p.geometry->Deformations(s.Node(Node(g)), s.Node(Node(g + 1)));
            if (!p.response->Energy(*p.geometry, v, e, d)) return false;
            elastic += e;
            dissipated += d;
        }
        return true;
    }

    double BarPlasticStrain() const override {
        double top = -1;
        for (const Part& p : parts_)
            top = std::max(top, p.response->PlasticStrain());
        return top;
    }

  private:
    struct Part {
        std::unique_ptr<BarGeometry> geometry;
        std::unique_ptr<BarResponse> response;
        BarReleases releases;
    };

    int Parts() const { return static_cast<int>(parts_.size()); }
    int Node(int g) const { return data_.chain[static_cast<size_t>(g)]; }

    // The element's vector and matrix over its freedoms, zero.
    void Zero(Vec* f, Mat* k) const {
        const Eigen::Index n = freedoms_.dofs * freedoms_.count;
        if (f) f->setZero(n);
        if (k) k->setZero(n, n);
    }

    // The one scatter of a part's end vector and matrix (its two ends' six
    // freedoms each) into the element's: each end to its node's block of
    // the chain, the first `dofs` freedoms of each (a truss's and a
    // spring's translations).
    void Scatter(int g, const V12* fe, const M12* ke, Vec* f, Mat* k) const {
        const int dofs = freedoms_.dofs, parts = Parts();
        const int at[2] = {dofs * ChainNodeBlock(g, parts), dofs * ChainNodeBlock(g + 1, parts)};
        for (int i = 0; i < 2; ++i) {
            if (fe && f) f->segment(at[i], dofs) += fe->segment(6 * i, dofs);
            if (ke && k)
                for (int j = 0; j < 2; ++j)
                    k->block(at[i], at[j], dofs, dofs) += ke->block(6 * i, 6 * j, dofs, dofs);
        }
    }

    // The basic forces that the temperatures of the load case give a part
    // held at its ends: a uniform change dt (the mean of the end nodes' and
    // the bar's own V5) its axial force - E A alpha dt, a beam's difference
    // V6 between its +z and -z faces, over the depth of the rectangle with
    // the same A and Jy, its end moments about y.
    BasicVector Thermal(const LoadCase& lc) const {
        BasicVector q = BasicVector::Zero();
        const double ea = data_.E * data_.A * data_.alpha;
        if (!lc.thermal || !lc.scheme || ea == 0 || data_.spring) return q;
        const ElementRecord& e = ctx_.model.Elem(number_);
        const double dt = e.value[4] + 0.5 * (NodeTemperature(*lc.scheme, data_.chain.front()) +
                                              NodeTemperature(*lc.scheme, data_.chain.back()));
        q[0] = ea * dt;
        if (!data_.axial && e.value[5] != 0 && data_.Jy > 0) {
            const double h = std::sqrt(12.0 * data_.Jy / data_.A);
            const double mt = data_.E * data_.Jy * data_.alpha * e.value[5] / h;
            q[3] = -mt;
            q[4] = mt;
        }
        return q;
    }

    BarData data_;
    std::vector<Part> parts_;
};

} // namespace

std::unique_ptr<Element> MakeBar(const ElementContext& c, int number, BarData data, BarKinematics kind,
                                 const ResponseMaker& make) {
    return std::make_unique<Bar>(c, number, std::move(data), kind, make);
}

std::unique_ptr<Element> MakeElasticBar(const ElementContext& c, int number, BarKinematics kind) {
    return MakeBar(c, number, BarDataOf(c, number), kind, [](const BarPart& p) {
        return MakeElasticResponse(ElasticBasicStiffness(p), !p.releases.Any());
    });
}

std::unique_ptr<Element> MakeLinearBar(const ElementContext& c, int number) {
    if (c.model.Elem(number).type == BRZEG3D) return MakeSupportSpring(c, number, nullptr);
    // BEAM-3D, FRICT as BEAM-3D, TRUS-3D and SPRING.
    return MakeElasticBar(c, number, BarKinematics::Linear);
}

} // namespace modul
