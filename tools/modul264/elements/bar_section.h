#pragma once
// What the nonlinear bar formulations take from the linear BEAM-3D: its
// chain of nodes, axes, section and material values, end releases, and its
// elastic section.

#include "elements/elements.h"
#include "sections/elastic_section.h"

#include <Eigen/Dense>
#include <vector>

namespace modul {

struct BarSection {
    std::vector<int> chain; // nodes from end 1 to end 2 (order + 1)
    Eigen::Matrix3d axes;   // rows: the local x, y, z axes in global coordinates
    double E = 0, G = 0, A = 0, Js = 0, Jy = 0, Jz = 0;
    bool released = false; // any end release
    // The releases of each end: six bits X Y Z fiX fiY fiZ, in the bar's
    // local axes when `releaseLocal`, else in global axes.
    unsigned release[2] = {0, 0};
    bool releaseLocal = false;
};

// The checked data of a BEAM-3D (or FRICT) element; refuses bad data as the
// linear element does.
BarSection BeamSectionOf(const ElementContext& c, int number);

// The row block of node g (0 to parts) of a bar's chain in the bar's
// freedoms: its ends first (blocks 0 and 1), then the internal nodes.
inline int ChainNodeBlock(int g, int parts) {
    return g == 0 ? 0 : (g == parts ? 1 : g + 1);
}

// The elastic section of a bar's material and section values.
inline ElasticSection ElasticSectionOf(const BarSection& b) {
    return ElasticSection(b.E, b.G, b.A, b.Jz, b.Jy, b.Js);
}

} // namespace modul
