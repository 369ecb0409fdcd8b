#include "sections/elastic_section.h"

namespace modul {

Eigen::Matrix<double, 6, 6> PrismaticBasicStiffness(const ElasticSection& s, double L) {
    Eigen::Matrix<double, 6, 6> k = Eigen::Matrix<double, 6, 6>::Zero();
    k(0, 0) = s.ea / L;
    k(1, 1) = k(2, 2) = 4 * s.eiz / L;
    k(1, 2) = k(2, 1) = 2 * s.eiz / L;
    k(3, 3) = k(4, 4) = 4 * s.eiy / L;
    k(3, 4) = k(4, 3) = 2 * s.eiy / L;
    k(5, 5) = s.gj / L;
    return k;
}

} // namespace modul
