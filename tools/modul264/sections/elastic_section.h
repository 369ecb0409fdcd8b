#pragma once
// An elastic beam section: its axial, bending (about the bar's local z and
// y) and torsion stiffness, E A, E Jz, E Jy and G Js, handed to the elastic
// beam and the friction bar as the fibre section is handed to the fibre
// beam. Its basic stiffness over a prismatic part is the exact integral of
// its flexibility along the part (PrismaticBasicStiffness).

#include <Eigen/Dense>

namespace modul {

struct ElasticSection {
    double ea = 0, eiz = 0, eiy = 0, gj = 0;

    ElasticSection() = default;
    // E and G of the material; A, Jz, Jy and Js of the section.
    ElasticSection(double e, double g, double a, double jz, double jy, double js)
        : ea(e * a), eiz(e * jz), eiy(e * jy), gj(g * js) {}
};

// The basic stiffness of a part of length L whose section is `s` all along
// it, in the basic forces' order N, Mz1, Mz2, My1, My2, T (end moments of
// the end rotations relative to the chord). The integration is exact: the
// section forces vary linearly along the part, so its flexibility
// integrates to L / EA, L / (6 EI) [2 -1; -1 2] and L / GJ, whose inverse
// is E A / L, E I / L [4 2; 2 4] and G J / L.
Eigen::Matrix<double, 6, 6> PrismaticBasicStiffness(const ElasticSection& s, double L);

} // namespace modul
