#pragma once
// The one bar element of TRUS-3D, BEAM-3D, FRICT and SPRING: each part of
// the bar (its order's sub-bars along its chain of nodes) is a geometry
// (bar_geometry.h: linear, P-Delta, corotational) times a basic response
// (the elastic section, the fibre sections with their integration, a
// uniaxial law, a force-deformation curve, the friction slip), its end
// releases condensed once in its basic system. The linear bar is the
// linear geometry with the elastic section: every bar answers its initial
// stiffness, mass, rotary inertia, equivalent loads and linear results as
// that bar, from its own data, whatever its response.
//
// The responses live beside their laws: the elastic one here, the fibre
// beam and the uniaxial law in plastic_bars.cpp, the curve in
// curve_springs.cpp, the friction slip in friction_bar.cpp.

#include "elements/bar_geometry.h"
#include "elements/element.h"
#include "sections/elastic_section.h"

#include <functional>
#include <memory>
#include <vector>

namespace modul {

// The geometry the entries of an element ask for: large displacements
// (geometric, free motion), else P-Delta, else linear.
BarKinematics KinematicsOf(bool large, bool pdelta);

// The checked data of a bar: its chain of nodes, its axes, its section and
// material values, its end releases; refuses bad data naming the element.
struct BarData {
    std::vector<int> chain; // nodes from end 1 to end 2 (order + 1)
    // A truss or spring: along its line, its ends' translations alone.
    bool axial = false;
    bool spring = false;
    Eigen::Matrix3d axes; // rows: the local x, y, z axes in global coordinates
    double E = 0, G = 0, A = 0, Js = 0, Jy = 0, Jz = 0, rho = 0, alpha = 0;
    // A truss's or spring's axial stiffness: E A / L, or a spring's Ko.
    double stiffness = 0;
    // The releases of each end: six bits X Y Z fiX fiY fiZ, in the bar's
    // local axes when `releaseLocal`, else in global axes.
    unsigned release[2] = {0, 0};
    bool releaseLocal = false;

    int Parts() const { return static_cast<int>(chain.size()) - 1; }
    bool Released() const { return release[0] != 0 || release[1] != 0; }
    // The elastic section of a beam's material and section values.
    ElasticSection Section() const { return ElasticSection(E, G, A, Jz, Jy, Js); }
};
BarData BarDataOf(const ElementContext& c, int number);

// The row block of node g (0 to parts) of a bar's chain in the bar's
// freedoms: its ends first (blocks 0 and 1), then the internal nodes.
inline int ChainNodeBlock(int g, int parts) {
    return g == 0 ? 0 : (g == parts ? 1 : g + 1);
}

// The end releases of a bar part in its basic system. A released end
// freedom is a motion of that end alone; the basic deformation it gives
// the part (its column of the basic transformation: along the bar the
// elongation, across it the chord's turn, a turn the end's rotation about
// that axis, and any direction a sum of those) is taken by the release,
// and the basic forces work nothing on it. Condensing those deformations
// out of the basic stiffness is the static condensation of the released
// freedoms out of the part's end stiffness, exactly, so one rule holds
// every release in every geometry; the directions turn with the part's
// chord in large displacements, as the hinge or slide built into its end.
class BarReleases {
  public:
    // No releases, of a part of length L.
    explicit BarReleases(double L = 1) : length_(L) {}
    // The releases of part `index` (of the bar's parts) of length L.
    BarReleases(const BarData& b, int index, double L);
    bool Any() const { return directions_.cols() > 0; }
    // The basic stiffness with the released deformations condensed out:
    // k - k g (gᵀ k g)⁺ gᵀ k, g the released deformations.
    BasicMatrix Condense(const BasicMatrix& k) const;
    // The basic forces of a part held at its ends (its thermal forces) with
    // the released ends let go: q - k g (gᵀ k g)⁺ gᵀ q.
    BasicVector Released(const BasicMatrix& k, const BasicVector& q) const;
    // The part of a basic deformation its releases do not take (the
    // released directions projected out).
    BasicVector Kept(const BasicVector& v) const;
    // The part's end stiffness k (local axes) in global axes, the rows and
    // columns of its released freedoms exactly zero in the axes the
    // releases are given in (where a node's every direction is released,
    // rounding would leave it a stiffness that hides its freedom).
    EndMatrix Global(const Eigen::Matrix3d& axes, EndMatrix k) const;
    // The linear part's ends: its local end displacements u, the released
    // freedoms' own motions found (so that the basic forces work nothing
    // on them) for its basic stiffness k and thermal forces q0; out: the
    // local end displacements with those motions, and its basic
    // deformations.
    void Ends(const BasicMatrix& k, const BasicVector& q0, EndVector& u, BasicVector& v) const;

  private:
    double length_ = 1;
    bool local_ = false;
    std::vector<int> released_;  // the released end freedoms, 0 to 11, in the releases' axes
    Eigen::MatrixXd directions_; // 6 x released: the basic deformation of each
    Eigen::MatrixXd freedoms_;   // 12 x released: each released end freedom, local axes
    Eigen::MatrixXd kept_;       // 6 x 6 where any: the released directions projected out
};

// The basic response of a bar part: its basic forces and tangent for its
// chord's basic deformations, from its committed state, with its history.
class BarResponse {
  public:
    virtual ~BarResponse() = default;
    // The basic forces q and, when k is given, the tangent (or, where the
    // response has one and `secant` asks for it, the secant) at the chord's
    // deformations v of the geometry g. False when no state answers them
    // (the element's forces are then no numbers and the step is cut).
    virtual bool Trial(const BarGeometry& g, const BasicVector& v, BasicVector& q, BasicMatrix* k,
                       bool secant) = 0;
    // The basic forces of the committed state at the chord's deformations v
    // (for the results).
    virtual BasicVector Committed(const BarGeometry& g, const BasicVector& v) const = 0;
    virtual void Commit() {}
    virtual void Revert() {}
    virtual void Reset() {}
    // The energy stored and the work dissipated in the committed state;
    // false where the response does not split its work.
    virtual bool Energy(const BarGeometry& g, const BasicVector& v, double& elastic,
                        double& dissipated) const {
        (void)g, (void)v, (void)elastic, (void)dissipated;
        return false;
    }
    // The largest equivalent plastic strain of its points (committed);
    // negative for a response without points that can yield.
    virtual double PlasticStrain() const { return -1; }
    // Whether the bar's results are those of the linear bar from the
    // nodes' displacements (the elastic bar in small displacements: the
    // released freedoms' own motions, the temperatures' forces taken off).
    virtual bool LinearResults() const { return false; }
};

// What a part's response is made for.
struct BarPart {
    const BarData& bar;
    int index = 0; // 0 .. parts - 1
    double length = 0;
    const BarReleases& releases;
    BarKinematics kinematics = BarKinematics::Linear;
};
using ResponseMaker = std::function<std::unique_ptr<BarResponse>(const BarPart&)>;

// The bar element of `number`, its data given, in the geometry `kind`, each
// part's response made by `make`.
std::unique_ptr<Element> MakeBar(const ElementContext& c, int number, BarData data, BarKinematics kind,
                                 const ResponseMaker& make);

// The elastic part: its basic stiffness k (its elastic section's exact
// integral over the part, or a truss's or spring's axial stiffness, the
// releases condensed out), bending with its geometry where `bends`.
std::unique_ptr<BarResponse> MakeElasticResponse(const BasicMatrix& k, bool bends);
// The part's elastic basic stiffness, its releases condensed out.
BasicMatrix ElasticBasicStiffness(const BarPart& p);

// The elastic bar (TRUS-3D, SPRING, BEAM-3D, FRICT as BEAM-3D) in the given
// geometry.
std::unique_ptr<Element> MakeElasticBar(const ElementContext& c, int number, BarKinematics kind);

} // namespace modul
