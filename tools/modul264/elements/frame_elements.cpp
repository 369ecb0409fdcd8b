// Bar elements: TRUS-3D (axial bar), BEAM-3D (Euler-Bernoulli frame element
// with end releases by static condensation, of order p as p sub-elements),
// SPRING (axial spring) and BRZEG-3D (support spring along its line, or about
// it, with the penalty forces of a prescribed displacement).

#include "base/messages.h"
#include "elements/bar_section.h"
#include "elements/element_table.h"
#include "elements/elements.h"
#include "elements/linear_element.h"
#include "elements/nonlinear_model.h"

#include <Eigen/Eigenvalues>
#include <cmath>

namespace modul {

namespace {

using Mat = Eigen::MatrixXd;
using Vec = Eigen::VectorXd;
using M3 = Eigen::Matrix3d;
using V3 = Eigen::Vector3d;
using M12 = Eigen::Matrix<double, 12, 12>;
using V12 = Eigen::Matrix<double, 12, 1>;

V3 Point(const Model& m, int node) {
    const double* p = m.Coord(node);
    return V3(p[0], p[1], p[2]);
}

[[noreturn]] void RefuseElement(int code, int number, const std::string& pl, const std::string& en) {
    throw ModuleError(code, "Element nr " + std::to_string(number) + ": " + pl,
                      "Element no. " + std::to_string(number) + ": " + en);
}

const Material& MaterialOf(const ElementContext& c, const Element& e, int number) {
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
        const V3 p3 = Point(c.model, orientationNode);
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

// Rows of R are the local axes in global coordinates.
M3 BarAxes(const V3& p1, const V3& p2, const V3& y) {
    const V3 x = (p2 - p1).normalized();
    M3 r;
    r.row(0) = x;
    r.row(1) = y;
    r.row(2) = x.cross(y);
    return r;
}

double Length(const ElementContext&, int number, const V3& p1, const V3& p2, double scale) {
    const double l = (p2 - p1).norm();
    if (!(l > 1e-9 * scale))
        RefuseElement(CodeModelData, number, "węzły końcowe się pokrywają (pręt o długości zero)",
                      "its end nodes coincide (a bar of zero length)");
    return l;
}

double ModelScale(const V3& p1, const V3& p2) {
    return std::max({1.0, p1.cwiseAbs().maxCoeff(), p2.cwiseAbs().maxCoeff()});
}

// Pseudo-inverse of a small symmetric block: freedoms that the element does not
// resist at all (a bar whose torsion is released at both ends) stay free.
Mat PseudoInverse(const Mat& a) {
    Eigen::SelfAdjointEigenSolver<Mat> es(a);
    const double top = es.eigenvalues().cwiseAbs().maxCoeff();
    Vec inv = es.eigenvalues();
    for (int i = 0; i < inv.size(); ++i)
        inv[i] = std::fabs(inv[i]) > 1e-12 * top && top > 0 ? 1.0 / inv[i] : 0.0;
    return es.eigenvectors() * inv.asDiagonal() * es.eigenvectors().transpose();
}

// ---------------------------------------------------------------- BEAM-3D

struct BeamData {
    int chain[MaxBeamOrder + 1] = {}; // nodes from end 1 to end 2 (the reader caps the order)
    int parts = 1;
    M3 r;
    double E = 0, G = 0, A = 0, Js = 0, Jy = 0, Jz = 0, rho = 0, alpha = 0;
    bool releaseLocal = false;
    unsigned release1 = 0, release2 = 0; // six bits each: X Y Z fiX fiY fiZ
};

static_assert(MaxBeamOrder + 1 <= static_cast<int>(sizeof(FreedomNodes::node) / sizeof(int)),
              "a beam's chain must fit the freedom nodes");

BeamData Beam(const ElementContext& c, int number) {
    const Model& m = c.model;
    const Element& e = m.Elem(number);
    const int32_t* nodes = m.Nodes(e);
    BeamData b;
    const int order = e.Order();
    if (order > MaxBeamOrder)
        RefuseElement(CodeElementType, number, "rząd " + std::to_string(order) + " nie jest obliczany",
                      "element order " + std::to_string(order) + " is not computed");
    b.parts = order;
    b.chain[0] = nodes[0];
    for (int g = 1; g < order; ++g)
        b.chain[g] = nodes[2 + g];
    b.chain[order] = nodes[1];
    const V3 p1 = Point(m, nodes[0]);
    const V3 p2 = Point(m, nodes[1]);
    const double scale = ModelScale(p1, p2);
    Length(c, number, p1, p2, scale);
    for (int g = 0; g < order; ++g)
        Length(c, number, Point(m, b.chain[g]), Point(m, b.chain[g + 1]), scale);
    b.r = BarAxes(p1, p2, BarYAxis(c, number, p1, p2, nodes[2]));
    const Material& mat = MaterialOf(c, e, number);
    b.E = mat.E();
    b.G = mat.G();
    b.rho = mat.MassDensity();
    b.alpha = mat.Alpha();
    b.A = e.value[0];
    b.Js = e.value[1];
    b.Jy = e.value[2];
    b.Jz = e.value[3];
    if (!(b.E > 0))
        RefuseElement(CodeModelData, number, "moduł E materiału nie jest dodatni",
                      "the material's E is not positive");
    if (!(b.G > 0))
        RefuseElement(CodeModelData, number, "moduł G materiału nie jest dodatni",
                      "the material's G is not positive");
    if (b.rho < 0)
        RefuseElement(CodeModelData, number, "gęstość masy jest ujemna", "the mass density is negative");
    if (!(b.A > 0))
        RefuseElement(CodeModelData, number, "pole przekroju A nie jest dodatnie",
                      "the section area A is not positive");
    if (b.Js < 0 || b.Jy < 0 || b.Jz < 0)
        RefuseElement(CodeModelData, number, "moment bezwładności przekroju jest ujemny",
                      "a moment of inertia of the section is negative");
    const long long w1 = e.release[0];
    b.releaseLocal = w1 < 0 || e.release[1] < 0;
    const unsigned long long bits = static_cast<unsigned long long>(w1 < 0 ? -w1 : w1);
    b.release1 = static_cast<unsigned>(bits & 63u);
    b.release2 = static_cast<unsigned>((bits >> 6) & 63u);
    return b;
}

M12 BeamLocalStiffness(const BeamData& b, double L) {
    M12 k = M12::Zero();
    const double ea = b.E * b.A / L, gj = b.G * b.Js / L;
    const double z = b.E * b.Jz, y = b.E * b.Jy;
    const double L2 = L * L, L3 = L2 * L;
    k(0, 0) = k(6, 6) = ea;
    k(0, 6) = -ea;
    k(3, 3) = k(9, 9) = gj;
    k(3, 9) = -gj;
    // v and rotation about z: E Jz
    k(1, 1) = k(7, 7) = 12 * z / L3;
    k(1, 7) = -12 * z / L3;
    k(1, 5) = k(1, 11) = 6 * z / L2;
    k(5, 7) = k(7, 11) = -6 * z / L2;
    k(5, 5) = k(11, 11) = 4 * z / L;
    k(5, 11) = 2 * z / L;
    // w and rotation about y: E Jy
    k(2, 2) = k(8, 8) = 12 * y / L3;
    k(2, 8) = -12 * y / L3;
    k(2, 4) = k(2, 10) = -6 * y / L2;
    k(4, 8) = k(8, 10) = 6 * y / L2;
    k(4, 4) = k(10, 10) = 4 * y / L;
    k(4, 10) = 2 * y / L;
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            k(j, i) = k(i, j);
    return k;
}

M12 BeamLocalMass(const BeamData& b, double L, bool lumped) {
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

M12 Transform(const M3& r) {
    M12 t = M12::Zero();
    for (int k = 0; k < 4; ++k)
        t.block<3, 3>(3 * k, 3 * k) = r;
    return t;
}

// One sub-element with its releases condensed, in the basis of the releases.
struct Part {
    M12 kb; // uncondensed stiffness in the basis
    V12 fb; // load vector in the basis
    M12 kc; // condensed stiffness in global axes
    V12 fc; // condensed load vector in global axes
    std::vector<int> released, kept;
    Mat kccInv;
    bool local = false;
};

Part BeamPart(const BeamData& b, double L, unsigned rel1, unsigned rel2, const V12& f0Local) {
    Part p;
    const M12 kl = BeamLocalStiffness(b, L);
    const M12 t = Transform(b.r);
    p.local = b.releaseLocal;
    if (p.local) {
        p.kb = kl;
        p.fb = f0Local;
    } else {
        p.kb = t.transpose() * kl * t;
        p.fb = t.transpose() * f0Local;
    }
    for (int i = 0; i < 12; ++i) {
        const bool rel = i < 6 ? (rel1 >> i) & 1u : (rel2 >> (i - 6)) & 1u;
        (rel ? p.released : p.kept).push_back(i);
    }
    M12 kcb = p.kb;
    V12 fcb = p.fb;
    if (!p.released.empty()) {
        const int nr = static_cast<int>(p.released.size());
        Mat kcc(nr, nr);
        for (int i = 0; i < nr; ++i)
            for (int j = 0; j < nr; ++j)
                kcc(i, j) = p.kb(p.released[i], p.released[j]);
        p.kccInv = PseudoInverse(kcc);
        Mat krc(12, nr);
        Vec fcv(nr);
        for (int j = 0; j < nr; ++j) {
            krc.col(j) = p.kb.col(p.released[j]);
            fcv[j] = p.fb[p.released[j]];
        }
        kcb = p.kb - krc * p.kccInv * krc.transpose();
        fcb = p.fb - krc * (p.kccInv * fcv);
        for (int i : p.released) {
            kcb.row(i).setZero();
            kcb.col(i).setZero();
            fcb[i] = 0;
        }
    }
    if (p.local) {
        p.kc = t.transpose() * kcb * t;
        p.fc = t.transpose() * fcb;
    } else {
        p.kc = kcb;
        p.fc = fcb;
    }
    return p;
}

// The end forces of a part (local axes) and its end displacements (global),
// the released freedoms recovered from the kept ones.
void PartForces(const BeamData& b, const Part& p, const V12& ug, V12& fLocal, V12& uGlobal) {
    const M12 t = Transform(b.r);
    V12 ub = p.local ? V12(t * ug) : ug;
    if (!p.released.empty()) {
        const int nr = static_cast<int>(p.released.size());
        Vec rhs(nr);
        for (int j = 0; j < nr; ++j) {
            double s = p.fb[p.released[j]];
            for (int i : p.kept)
                s -= p.kb(p.released[j], i) * ub[i];
            rhs[j] = s;
        }
        const Vec uc = p.kccInv * rhs;
        for (int j = 0; j < nr; ++j)
            ub[p.released[j]] = uc[j];
    }
    const V12 fb = p.kb * ub - p.fb;
    fLocal = p.local ? fb : V12(t * fb);
    uGlobal = p.local ? V12(t.transpose() * ub) : ub;
}

// Thermal load of a bar (local axes): a uniform change dt elongates it, a
// difference dtz between its +z and -z faces bends it about y over the depth
// of the rectangle with the same A and Jy.
V12 ThermalLocal(const BeamData& b, double dt, double dtz) {
    V12 f = V12::Zero();
    const double n = b.E * b.A * b.alpha * dt;
    f[0] = -n;
    f[6] = n;
    if (dtz != 0 && b.Jy > 0) {
        const double h = std::sqrt(12.0 * b.Jy / b.A);
        const double mt = b.E * b.Jy * b.alpha * dtz / h;
        f[4] = -mt;
        f[10] = mt;
    }
    return f;
}

class BeamElement final : public LinearElement {
  public:
    BeamElement(const ElementContext& c, int number) : LinearElement(c, number) {
        const BeamData b = Beam(c, number);
        freedoms_.dofs = 6;
        freedoms_.count = b.parts + 1;
        // Corners first, then the internal nodes.
        freedoms_.node[0] = b.chain[0];
        freedoms_.node[1] = b.chain[b.parts];
        for (int g = 1; g < b.parts; ++g)
            freedoms_.node[1 + g] = b.chain[g];
    }

    void Assemble(const LoadCase* lc, Mat* k, Vec* f) const {
        const BeamData b = Beam(ctx_, number_);
        const int n = 6 * (b.parts + 1);
        if (k) k->setZero(n, n);
        if (f) f->setZero(n);
        const V12 f0 = lc ? Thermal(b, *lc) : V12::Zero();
        for (int g = 0; g < b.parts; ++g) {
            const double L = (Point(ctx_.model, b.chain[g + 1]) - Point(ctx_.model, b.chain[g])).norm();
            const Part p = BeamPart(b, L, g == 0 ? b.release1 : 0u, g == b.parts - 1 ? b.release2 : 0u, f0);
            const int bi[2] = {6 * ChainNodeBlock(g, b.parts), 6 * ChainNodeBlock(g + 1, b.parts)};
            for (int i = 0; i < 2; ++i) {
                if (f) f->segment<6>(bi[i]) += p.fc.segment<6>(6 * i);
                if (k)
                    for (int j = 0; j < 2; ++j)
                        k->block<6, 6>(bi[i], bi[j]) += p.kc.block<6, 6>(6 * i, 6 * j);
            }
        }
    }

    V12 Thermal(const BeamData& b, const LoadCase& lc) const {
        if (!lc.thermal || !lc.scheme) return V12::Zero();
        const Element& e = ctx_.model.Elem(number_);
        const int32_t* nodes = ctx_.model.Nodes(e);
        const double dt = e.value[4] + 0.5 * (NodeTemperature(*lc.scheme, nodes[0]) +
                                              NodeTemperature(*lc.scheme, nodes[1]));
        return ThermalLocal(b, dt, e.value[5]);
    }

    void InitialStiffness(Mat& k) const override { Assemble(nullptr, &k, nullptr); }

    void Mass(bool lumped, Mat& m) const override {
        const BeamData b = Beam(ctx_, number_);
        const int n = 6 * (b.parts + 1);
        m.setZero(n, n);
        const M12 t = Transform(b.r);
        for (int g = 0; g < b.parts; ++g) {
            const double L = (Point(ctx_.model, b.chain[g + 1]) - Point(ctx_.model, b.chain[g])).norm();
            const M12 mg = t.transpose() * BeamLocalMass(b, L, lumped) * t;
            const int bi[2] = {6 * ChainNodeBlock(g, b.parts), 6 * ChainNodeBlock(g + 1, b.parts)};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    m.block<6, 6>(bi[i], bi[j]) += mg.block<6, 6>(6 * i, 6 * j);
        }
    }

    // Each end turns with the inertia of its half of the bar about it: rho A
    // h^3 / 3 + rho J h across the bar, rho (Jy + Jz) h about its axis (h the
    // half length), turned to global axes and kept on the diagonal.
    bool RotaryInertia(Vec& m) const override {
        const BeamData b = Beam(ctx_, number_);
        m.setZero(6 * (b.parts + 1));
        for (int g = 0; g < b.parts; ++g) {
            const double h = 0.5 * (Point(ctx_.model, b.chain[g + 1]) - Point(ctx_.model, b.chain[g])).norm();
            const double across = b.rho * b.A * h * h * h / 3;
            const V3 local(b.rho * (b.Jy + b.Jz) * h, across + b.rho * b.Jy * h, across + b.rho * b.Jz * h);
            for (int end = 0; end < 2; ++end)
                for (int d = 0; d < 3; ++d) {
                    double v = 0;
                    for (int k = 0; k < 3; ++k)
                        v += b.r(k, d) * b.r(k, d) * local[k];
                    m[6 * ChainNodeBlock(g + end, b.parts) + 3 + d] += v;
                }
        }
        return b.rho > 0;
    }

    bool Loads(const LoadCase& lc, Vec& f) const override {
        if (!lc.thermal || !lc.scheme) return false;
        Assemble(&lc, nullptr, &f);
        return f.size() > 0 && f.cwiseAbs().maxCoeff() > 0;
    }

    void LinearResults(const LoadCase& lc, const Vec& u, PointResults& out) const override {
        const BeamData b = Beam(ctx_, number_);
        const V12 f0 = Thermal(b, lc);
        out.points = 2;
        out.values = 6;
        V12 fl, uGlobal;
        for (int end = 0; end < 2; ++end) {
            const int g = end == 0 ? 0 : b.parts - 1;
            // A bar of one part gives both ends from the same part.
            if (end == 0 || b.parts > 1) {
                const double L = (Point(ctx_.model, b.chain[g + 1]) - Point(ctx_.model, b.chain[g])).norm();
                const Part p =
                    BeamPart(b, L, g == 0 ? b.release1 : 0u, g == b.parts - 1 ? b.release2 : 0u, f0);
                V12 ug;
                ug.segment<6>(0) = u.segment<6>(6 * ChainNodeBlock(g, b.parts));
                ug.segment<6>(6) = u.segment<6>(6 * ChainNodeBlock(g + 1, b.parts));
                PartForces(b, p, ug, fl, uGlobal);
            }
            // Point 1: the internal forces at end 1 (minus the end forces);
            // point 2: the internal forces at end 2 negated, which are again
            // minus the end forces there.
            for (int k = 0; k < 6; ++k) {
                out.value[end][k] = -fl[6 * end + k];
                out.disp[end][k] = uGlobal[6 * end + k];
            }
        }
    }
};

// ---------------------------------------------------------------- TRUS-3D

// The freedoms of an element between its two nodes: the first `dofs` of
// each.
FreedomNodes EndNodes(const ElementContext& c, int number, int dofs) {
    const int32_t* nodes = c.model.Nodes(c.model.Elem(number));
    FreedomNodes out;
    out.dofs = dofs;
    out.count = 2;
    out.node[0] = nodes[0];
    out.node[1] = nodes[1];
    return out;
}

struct AxialData {
    V3 x;
    double L = 0;
    double k = 0;    // axial stiffness
    double mass = 0; // total mass
    double EAalpha = 0;
};

// TRUS-3D and SPRING. The stiffness of a SPRING element is the initial
// stiffness Ko of the first "spring stiffness" entry (nonlinear kind 7)
// that its second type word names, otherwise E A / L of its material and
// section; a spring carries no mass and no thermal load.
class AxialElement final : public LinearElement {
  public:
    AxialElement(const ElementContext& c, int number) : LinearElement(c, number) {
        Data();
        freedoms_ = EndNodes(c, number, 3);
    }

    AxialData Data() const {
        const Model& m = ctx_.model;
        const Element& e = m.Elem(number_);
        const int32_t* nodes = m.Nodes(e);
        const V3 p1 = Point(m, nodes[0]), p2 = Point(m, nodes[1]);
        AxialData d;
        d.L = Length(ctx_, number_, p1, p2, ModelScale(p1, p2));
        d.x = (p2 - p1) / d.L;
        const bool spring = e.type == SPRING;
        if (spring) {
            if (const int ordinal = NonlinearEntryOfKind(m, e, KindSpring)) {
                d.k = m.nonlinear[static_cast<size_t>(ordinal - 1)].cell[0];
                if (!(d.k >= 0))
                    RefuseElement(CodeModelData, number_, "sztywność sprężyny Ko jest ujemna",
                                  "the spring stiffness Ko is negative");
                return d;
            }
        }
        const Material& mat = MaterialOf(ctx_, e, number_);
        const double A = e.value[0];
        if (!(mat.E() > 0))
            RefuseElement(CodeModelData, number_, "moduł E materiału nie jest dodatni",
                          "the material's E is not positive");
        if (!(A > 0))
            RefuseElement(CodeModelData, number_, "pole przekroju A nie jest dodatnie",
                          "the section area A is not positive");
        d.k = mat.E() * A / d.L;
        if (spring) return d;
        if (mat.MassDensity() < 0)
            RefuseElement(CodeModelData, number_, "gęstość masy jest ujemna", "the mass density is negative");
        d.mass = mat.MassDensity() * A * d.L;
        d.EAalpha = mat.E() * A * mat.Alpha();
        return d;
    }

    void InitialStiffness(Mat& k) const override {
        const AxialData d = Data();
        const M3 xx = d.k * d.x * d.x.transpose();
        k.setZero(6, 6);
        k.block<3, 3>(0, 0) = xx;
        k.block<3, 3>(3, 3) = xx;
        k.block<3, 3>(0, 3) = -xx;
        k.block<3, 3>(3, 0) = -xx;
    }

    void Mass(bool lumped, Mat& m) const override {
        const AxialData d = Data();
        m.setZero(6, 6);
        if (lumped) {
            m.diagonal().setConstant(d.mass / 2);
            return;
        }
        for (int i = 0; i < 3; ++i) {
            m(i, i) = m(3 + i, 3 + i) = d.mass / 3;
            m(i, 3 + i) = m(3 + i, i) = d.mass / 6;
        }
    }

    double ThermalForce(const AxialData& d, const LoadCase& lc) const {
        if (!lc.thermal || !lc.scheme || d.EAalpha == 0) return 0;
        const Element& e = ctx_.model.Elem(number_);
        const int32_t* nodes = ctx_.model.Nodes(e);
        const double dt = e.value[4] + 0.5 * (NodeTemperature(*lc.scheme, nodes[0]) +
                                              NodeTemperature(*lc.scheme, nodes[1]));
        return d.EAalpha * dt;
    }

    bool Loads(const LoadCase& lc, Vec& f) const override {
        const AxialData d = Data();
        const double nt = ThermalForce(d, lc);
        if (nt == 0) return false;
        f.setZero(6);
        f.segment<3>(0) = -nt * d.x;
        f.segment<3>(3) = nt * d.x;
        return true;
    }

    void LinearResults(const LoadCase& lc, const Vec& u, PointResults& out) const override {
        const AxialData d = Data();
        const double n = d.k * d.x.dot(u.segment<3>(3) - u.segment<3>(0)) - ThermalForce(d, lc);
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end) {
            for (int k = 0; k < 3; ++k)
                out.disp[end][k] = u[3 * end + k];
            for (int k = 3; k < 6; ++k)
                out.disp[end][k] = 0;
        }
    }
};

// ---------------------------------------------------------------- BRZEG-3D

class BoundarySpringElement final : public LinearElement {
  public:
    struct Data {
        V3 d;
        double k = 0;
        int offset = 0; // 0 translations, 3 rotations
        V3 force = V3::Zero();
    };

    Data Get() const {
        const Model& m = ctx_.model;
        const Element& e = m.Elem(number_);
        const int32_t* nodes = m.Nodes(e);
        const V3 p1 = Point(m, nodes[0]), p2 = Point(m, nodes[1]);
        const double l = (p2 - p1).norm();
        if (!(l > 1e-9 * ModelScale(p1, p2)))
            RefuseElement(CodeModelData, number_,
                          "węzły sprężyny BRZEG-3D się pokrywają: sprężyna nie ma kierunku",
                          "the nodes of the BRZEG-3D spring coincide: the spring has no direction");
        Data d;
        d.d = (p2 - p1) / l;
        d.k = e.value[0];
        if (!(d.k >= 0))
            RefuseElement(CodeModelData, number_, "sztywność sprężyny jest ujemna",
                          "the spring stiffness is negative");
        d.offset = (e.materialWord & 0xFF) == 1 ? 3 : 0;
        if (((e.materialWord >> 8) & 0xFF) == 3) d.force = V3(e.value[1], e.value[2], e.value[3]);
        return d;
    }

    BoundarySpringElement(const ElementContext& c, int number) : LinearElement(c, number) {
        Get();
        freedoms_ = EndNodes(c, number, 6);
    }

    void InitialStiffness(Mat& k) const override {
        const Data d = Get();
        const M3 dd = d.k * d.d * d.d.transpose();
        k.setZero(12, 12);
        k.block<3, 3>(d.offset, d.offset) = dd;
        k.block<3, 3>(6 + d.offset, 6 + d.offset) = dd;
        k.block<3, 3>(d.offset, 6 + d.offset) = -dd;
        k.block<3, 3>(6 + d.offset, d.offset) = -dd;
    }

    void Mass(bool, Mat& m) const override { m.setZero(12, 12); }

    // The penalty forces of a prescribed displacement act at the supported node.
    bool Loads(const LoadCase& lc, Vec& f) const override {
        if (!lc.penalty) return false;
        const Data d = Get();
        if (d.force.isZero()) return false;
        f.setZero(12);
        f.segment<3>(d.offset) = d.force;
        return true;
    }

    // N: the force the spring and its penalty load exert on the supported node
    // along the spring's line (towards node 2 positive): the reaction.
    void LinearResults(const LoadCase& lc, const Vec& u, PointResults& out) const override {
        const Data d = Get();
        double n = d.k * d.d.dot(u.segment<3>(6 + d.offset) - u.segment<3>(d.offset));
        if (lc.penalty) n += lc.factor * d.force.dot(d.d);
        out.points = 2;
        out.values = 1;
        out.value[0][0] = n;
        out.value[1][0] = -n;
        for (int end = 0; end < 2; ++end)
            for (int k = 0; k < 6; ++k)
                out.disp[end][k] = u[6 * end + k];
    }
};

} // namespace

BarSection BeamSectionOf(const ElementContext& c, int number) {
    const BeamData b = Beam(c, number);
    BarSection s;
    s.chain.assign(b.chain, b.chain + b.parts + 1);
    s.axes = b.r;
    s.E = b.E, s.G = b.G, s.A = b.A, s.Js = b.Js, s.Jy = b.Jy, s.Jz = b.Jz;
    s.released = b.release1 != 0 || b.release2 != 0;
    s.release[0] = b.release1, s.release[1] = b.release2;
    s.releaseLocal = b.releaseLocal;
    return s;
}

std::unique_ptr<LinearElement> MakeLinearBar(const ElementContext& c, int number) {
    switch (c.model.Elem(number).type) {
    case TRUS3D:
    case SPRING:
        return std::make_unique<AxialElement>(c, number);
    case BRZEG3D:
        return std::make_unique<BoundarySpringElement>(c, number);
    default: // BEAM-3D, and FRICT as BEAM-3D
        return std::make_unique<BeamElement>(c, number);
    }
}

} // namespace modul
