#include "sections/fibre_section.h"

#include <algorithm>
#include <cmath>

namespace modul {

namespace {

// The share of its elastic stiffness that a section keeps in its tangent
// across its flow (its flexibility in the element's iteration and the
// element's matrix, never its forces). Every fibre of a fully yielded
// section is on its plateau, so the fibres' tangent is zero in every
// direction, though the section's is zero along its plastic flow alone:
// its thin elastic core at the neutral axis (2 f_y / (E κ) deep), which the
// fibres' points miss, lets the neutral axis move along the interaction
// curve (the axial force change with the moment). With no stiffness there
// a hinge lost its axial stiffness: a column's vertical motion under its
// constant load, or a weak beam's axial one, had none in the structure's
// matrix, and a push-over stopped (a tangent not positive definite with
// P-Delta, forces that were no numbers without). The share is the core's
// order at a hinge's moderate curvature; along the flow the section keeps
// nothing, so a mechanism under load still shows as one. The equilibrium
// states are the fibres' alone.
constexpr double KeptShare = 1e-3;

} // namespace

FibreSection::FibreSection(std::shared_ptr<const std::vector<Fibre>> fibres, const PhysicalLaw& law, double e)
    : fibres_(std::move(fibres)), law_(law, e), eps_(fibres_->size(), 0.0) {
    ks0_.setZero();
    for (const Fibre& f : *fibres_) {
        const V3 r(1, -f.y, f.z);
        ks0_ += e * f.area * r * r.transpose();
        reach_[0] = std::max(reach_[0], std::fabs(f.y));
        reach_[1] = std::max(reach_[1], std::fabs(f.z));
    }
    RefreshLinear();
}

template <class F> void FibreSection::ForEachCommitted(F&& f) const {
    size_t h = 0;
    UniaxialState s;
    for (size_t j = 0; j < eps_.size(); ++j) {
        if (h < history_.size() && history_[h].fibre == j) {
            const History& p = history_[h++];
            s = {eps_[j], p.epsP, p.kappa, p.work, p.broken, p.flowing};
        } else {
            s = UniaxialState();
            s.eps = eps_[j];
        }
        f(j, s);
    }
}

// The stiffness a section keeps across its flow, the deformation increment
// de from its committed state: KeptShare of the elastic stiffness less its
// part along de (the elastic-plastic section tangent's form,
// k0 - k0 d dᵀ k0 / dᵀ k0 d).
FibreSection::M3 FibreSection::KeptCore(const V3& de) const {
    M3 kept = KeptShare * ks0_;
    const V3 kd = ks0_ * de;
    const double dkd = de.dot(kd);
    if (dkd > 0) kept -= KeptShare * kd * kd.transpose() / dkd;
    return kept;
}

void FibreSection::Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility) {
    const std::vector<Fibre>& fibres = *fibres_;
    tried_ = true;
    // Every fibre within its linear range: the section answers with its
    // committed forces and linear stiffness.
    if (std::fabs(de[0]) + reach_[0] * std::fabs(de[1]) + reach_[1] * std::fabs(de[2]) < linear_.margin) {
        forces = committed + linear_.k * de;
        flexibility = linear_.f;
        return;
    }
    // A fibre whose strain increment stays within its own linear range
    // answers from its committed stress; only the fibres that leave it
    // compute their trial, a fibre loading on along the plateau its
    // hardening ended on by that plateau's stress alone. The stiffness of
    // the fibres that have a linear range is kept from the commit; a fibre
    // that leaves its range has its share taken out and its tangent put in.
    // Its forces are summed fibre by fibre: a yielded section's trial
    // deformations may be huge on the way, and a kept sum would lose the
    // fibres' stresses in their round-off. The sums are kept in scalars of
    // the loop, each a fibre's share added as the vector and matrix sums
    // of its lever r = (1, -y, z) would add it.
    Sums sum;
    sum.Start(1e-9 * ks0_ + linear_.kRanged + KeptCore(de));
    UniaxialState scratch;
    ForEachCommitted([&](size_t j, const UniaxialState& c) {
        const Fibre& fb = fibres[j];
        const double d = de[0] - fb.y * de[1] + fb.z * de[2];
        double lo = 0, hi = 0, modulus = 0;
        const bool ranged = law_.LinearRange(c, lo, hi, modulus);
        if (ranged && d >= lo && d <= hi) {
            sum.Force((law_.Stress(c) + modulus * d) * fb.area, fb);
            return;
        }
        double sigma = 0, et = 0;
        if (!law_.PlateauStress(c, d, sigma)) law_.Trial(c, d, scratch, &sigma, &et);
        if (ranged) et -= modulus;
        sum.Force(sigma * fb.area, fb);
        sum.Stiffness(et * fb.area, fb);
    });
    forces = V3(sum.s[0], sum.s[1], sum.s[2]);
    flexibility = sum.K().inverse();
}

// Every fibre's state from its committed one under the strain increment of
// the last trial (the deformation increment de that trial was given): what
// that trial computed for the fibres that left their range, and what it
// deferred for the others. The linear range is summed in the same pass; a
// section not tried since its last commit keeps its states and its range.
void FibreSection::Commit(const V3& de) {
    if (!tried_) return;
    tried_ = false;
    // Gathered in a buffer of the thread and copied to its exact size: a
    // vector grown fibre by fibre would keep up to twice the room.
    thread_local std::vector<History> history;
    history.clear();
    linear_ = Linear();
    double margin = INFINITY;
    Sums ranged;
    UniaxialState t;
    ForEachCommitted([&](size_t j, const UniaxialState& c) {
        const Fibre& fb = (*fibres_)[j];
        const double d = de[0] - fb.y * de[1] + fb.z * de[2];
        double sigma = 0;
        law_.Trial(c, d, t, &sigma, nullptr);
        eps_[j] = t.eps;
        if (t.epsP != 0 || t.kappa != 0 || t.work != 0 || t.broken || t.flowing)
            history.push_back({t.epsP, t.kappa, t.work, static_cast<uint32_t>(j), t.broken, t.flowing});
        AddRange(j, t, margin, ranged);
    });
    history_.assign(history.begin(), history.end());
    linear_.kRanged = ranged.K();
    TakeMargin(margin);
}

void FibreSection::Revert() {
    tried_ = false;
}

void FibreSection::Reset() {
    std::fill(eps_.begin(), eps_.end(), 0.0);
    history_.clear();
    tried_ = false;
    RefreshLinear();
}

// A fibre's part in the linear range of its committed state c: its
// stiffness share, and the bound it sets on the margin (0 where it cannot
// say).
void FibreSection::AddRange(size_t j, const UniaxialState& c, double& margin, Sums& ranged) {
    double lo = 0, hi = 0, e = 0;
    if (!law_.LinearRange(c, lo, hi, e)) {
        margin = 0;
        return;
    }
    const Fibre& fb = (*fibres_)[j];
    ranged.Stiffness(e * fb.area, fb);
    margin = std::min({margin, -lo, hi});
}

// The margin that bounds |de0| + y_max |dkz| + z_max |dky| (a fibre's
// strain increment is at most that) while every fibre stays linear, and
// the section's stiffness there.
void FibreSection::TakeMargin(double margin) {
    // A margin of round-off is none.
    if (!(margin > 1e-12) || !std::isfinite(margin)) return;
    Linear& l = linear_;
    l.margin = margin;
    l.k = 1e-9 * ks0_ + l.kRanged;
    l.f = l.k.inverse();
}

// The linear range from the fibres' committed states.
void FibreSection::RefreshLinear() {
    linear_ = Linear();
    double margin = INFINITY;
    Sums ranged;
    ForEachCommitted([&](size_t j, const UniaxialState& c) { AddRange(j, c, margin, ranged); });
    linear_.kRanged = ranged.K();
    TakeMargin(margin);
}

void FibreSection::AddEnergy(double w, double L, double& elastic, double& dissipated) const {
    ForEachCommitted([&](size_t j, const UniaxialState& c) {
        const double a = (*fibres_)[j].area * w * L;
        elastic += a * law_.Stored(c);
        dissipated += a * c.work;
    });
}

double FibreSection::PlasticStrain() const {
    double top = 0;
    for (const History& p : history_)
        top = std::max(top, p.kappa);
    return top;
}

} // namespace modul
