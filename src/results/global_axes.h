#pragma once
// Element results in global axes: each element's local axes from its
// undeformed nodes and the rotation of its 8 x 18 result block.

#include <array>
#include <cstdint>

namespace kelta {

class ModelStore;

using AxesRotation3 = std::array<std::array<double, 3>, 3>;
using Matrix6 = std::array<std::array<double, 6>, 6>;
using ResultBlock = std::array<float, 144>; // 8 points x 18 components

// The element's local axes as the rows of R and the 6 x 6 stress
// transformation M built from them (order xx, yy, zz, xy, yz, xz). False when
// no axes can be built (coincident nodes, a reference in line with x, a
// CONTACT element); R and M are then zero.
bool Trans(const ModelStore& store, int typ, int n, Matrix6& T, AxesRotation3& TT);

// Turns the block of element num (type typ) from local to global axes; local
// and global may be the same block. An element without axes gets an all-zero
// block, and each corner keeps its own values. A plate's or shell's moment
// tensor (mxx, myy and mxy, kept in the slot of mzz) turned gives six
// components: the normal ones go to 16 to 18, and the three others (mxy,
// myz, mxz) to momentShears, 3 a point, when it is given (zeros for the
// other element types).
using MomentShears = std::array<float, 24>;
void SigmaToGlob(const ModelStore& store, int typ, int num, const ResultBlock& local, ResultBlock& global,
                 MomentShears* momentShears = nullptr);

} // namespace kelta
