#include "sections/elastic_section.h"

#include <limits>

namespace modul {

Eigen::Matrix<double, 6, 6> ElasticSection::BasicStiffness(double L) const {
    Eigen::Matrix<double, 6, 6> k = Eigen::Matrix<double, 6, 6>::Zero();
    k(0, 0) = ea / L;
    k(1, 1) = k(2, 2) = 4 * eiz / L;
    k(1, 2) = k(2, 1) = 2 * eiz / L;
    k(3, 3) = k(4, 4) = 4 * eiy / L;
    k(3, 4) = k(4, 3) = 2 * eiy / L;
    k(5, 5) = gj / L;
    return k;
}

void ElasticSection::Trial(const V3& de, const V3& committed, V3& forces, M3& flexibility) {
    const V3 k(ea, eiz, eiy);
    forces = committed + k.cwiseProduct(de);
    flexibility.setZero();
    for (int i = 0; i < 3; ++i)
        flexibility(i, i) = k[i] > 0 ? 1 / k[i] : std::numeric_limits<double>::infinity();
}

void ElasticSection::Commit(const V3& de) {
    committed_ += de;
}

void ElasticSection::AddEnergy(double w, double L, double& elastic, double&) const {
    elastic += 0.5 * w * L * committed_.dot(V3(ea, eiz, eiy).cwiseProduct(committed_));
}

} // namespace modul
