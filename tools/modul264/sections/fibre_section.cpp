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
    : fibres_(std::move(fibres)) {
    ks0_.setZero();
    for (const Fibre& f : *fibres_) {
        const V3 r(1, -f.y, f.z);
        ks0_ += e * f.area * r * r.transpose();
        reach_[0] = std::max(reach_[0], std::fabs(f.y));
        reach_[1] = std::max(reach_[1], std::fabs(f.z));
    }
    points_.reserve(fibres_->size());
    for (size_t i = 0; i < fibres_->size(); ++i)
        points_.push_back(MakeUniaxialPoint(law, e));
    RefreshLinear();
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
    // Every fibre within its linear range: the section answers with its
    // committed forces and linear stiffness, its fibres' trials left to the
    // commit.
    if (std::fabs(de[0]) + reach_[0] * std::fabs(de[1]) + reach_[1] * std::fabs(de[2]) < linear_.margin) {
        forces = committed + linear_.k * de;
        flexibility = linear_.f;
        linear_.deferred = true;
        return;
    }
    // A fibre whose strain increment stays within its own linear range
    // answers from its committed stress (its trial, too, waits for the
    // commit); only the fibres that leave it compute their trial.
    // The stiffness of the fibres that have a linear range is kept from
    // the commit; a fibre that leaves its range has its share taken out
    // and its tangent put in. Its forces are summed fibre by fibre: a
    // yielded section's trial deformations may be huge on the way, and
    // a kept sum would lose the fibres' stresses in their round-off.
    bool deferred = false;
    V3 s = V3::Zero();
    M3 ks = 1e-9 * ks0_ + linear_.kRanged + KeptCore(de);
    for (size_t j = 0; j < fibres.size(); ++j) {
        const Fibre& fb = fibres[j];
        const double d = de[0] - fb.y * de[1] + fb.z * de[2];
        const FibreRange& fr = ranges_[j];
        const V3 r(1, -fb.y, fb.z);
        if (d >= fr.lo && d <= fr.hi) {
            s += (fr.sigma + fr.modulus * d) * fb.area * r;
            deferred = true;
            continue;
        }
        double sigma = 0, et = 0;
        points_[j]->Trial(&d, &sigma, &et);
        if (fr.lo <= fr.hi) et -= fr.modulus;
        s += sigma * fb.area * r;
        ks += et * fb.area * r * r.transpose();
    }
    linear_.deferred = deferred;
    forces = s;
    flexibility = ks.inverse();
}

void FibreSection::Commit(const V3& de) {
    if (linear_.deferred)
        for (size_t j = 0; j < fibres_->size(); ++j) {
            const Fibre& fb = (*fibres_)[j];
            const double d = V3(1, -fb.y, fb.z).dot(de);
            double sigma = 0;
            points_[j]->Trial(&d, &sigma, nullptr);
        }
    for (auto& p : points_)
        p->Commit();
    RefreshLinear();
}

void FibreSection::Revert() {
    for (auto& p : points_)
        p->Revert();
    linear_.deferred = false;
}

void FibreSection::Reset() {
    for (auto& p : points_)
        p->Reset();
    linear_ = Linear();
    RefreshLinear();
}

// The linear range from the fibres' committed states: the margin that
// bounds |de0| + y_max |dkz| + z_max |dky| (a fibre's strain increment is
// at most that) while every fibre stays linear, and the section's stiffness
// there (0 margin: a fibre cannot say, or is at its limit).
void FibreSection::RefreshLinear() {
    ranges_.resize(points_.size());
    Linear& l = linear_;
    l = Linear();
    double margin = INFINITY;
    for (size_t j = 0; j < fibres_->size(); ++j) {
        FibreRange& fr = ranges_[j];
        fr = FibreRange();
        double lo = 0, hi = 0, e = 0, stress[6], strain[6];
        if (!points_[j]->LinearRange(lo, hi, e) || !points_[j]->Committed(stress, strain)) {
            margin = 0;
            continue;
        }
        fr = {lo, hi, stress[0], e};
        const Fibre& fb = (*fibres_)[j];
        const V3 r(1, -fb.y, fb.z);
        l.kRanged += e * fb.area * r * r.transpose();
        margin = std::min({margin, -lo, hi});
    }
    // A margin of round-off is none.
    if (!(margin > 1e-12) || !std::isfinite(margin)) return;
    l.margin = margin;
    l.k = 1e-9 * ks0_ + l.kRanged;
    l.f = l.k.inverse();
}

void FibreSection::AddEnergy(double w, double L, double& elastic, double& dissipated) const {
    for (size_t j = 0; j < fibres_->size(); ++j) {
        const double a = (*fibres_)[j].area * w * L;
        elastic += a * points_[j]->StoredEnergy();
        dissipated += a * points_[j]->DissipatedWork();
    }
}

double FibreSection::PlasticStrain() const {
    double top = 0;
    for (const auto& p : points_)
        top = std::max(top, p->PlasticStrain());
    return top;
}

} // namespace modul
