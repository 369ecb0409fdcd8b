#include "sections/shell_section.h"

#include <algorithm>

namespace modul {

LayeredShellSection::LayeredShellSection(double t, const PhysicalLaw& law, double e, double nu) {
    const double h = t / (Layers - 1);
    for (int i = 0; i < Layers; ++i) {
        z_[i] = -0.5 * t + i * h;
        w_[i] = h / 3 * (i == 0 || i == Layers - 1 ? 1 : (i % 2 ? 4 : 2));
        layers_.push_back(MakePlaneStressPoint(law, e, nu));
    }
}

LayeredShellSection::V6 LayeredShellSection::Trial(const V6& step, M6& c) {
    V6 r = V6::Zero();
    c.setZero();
    Eigen::Vector3d de, sigma;
    Eigen::Matrix<double, 3, 3, Eigen::RowMajor> d;
    for (int l = 0; l < Layers; ++l) {
        const double z = z_[l], w = w_[l];
        de = step.head<3>() + z * step.tail<3>();
        layers_[static_cast<size_t>(l)]->Trial(de.data(), sigma.data(), d.data());
        r.head<3>() += w * sigma;
        r.tail<3>() += w * z * sigma;
        c.topLeftCorner<3, 3>() += w * d;
        c.topRightCorner<3, 3>() += w * z * d;
        c.bottomLeftCorner<3, 3>() += w * z * d;
        c.bottomRightCorner<3, 3>() += w * z * z * d;
    }
    return r;
}

void LayeredShellSection::Commit() {
    for (auto& p : layers_)
        p->Commit();
}

void LayeredShellSection::Revert() {
    for (auto& p : layers_)
        p->Revert();
}

void LayeredShellSection::Reset() {
    for (auto& p : layers_)
        p->Reset();
}

double LayeredShellSection::PlasticStrain() const {
    double m = 0;
    for (const auto& p : layers_)
        m = std::max(m, p->PlasticStrain());
    return m;
}

} // namespace modul
