#pragma once
// A model computed as a plane (2D) one holds the movement along Z and the
// turns about X and Y at every node. A load that acts in one of those
// directions then goes into the holds, and a structure that leaves the XY
// plane is held where it leaves it: the results come out wrong (often all
// zero) without a word. Before a 2D model is computed, its full mesh is
// searched for both, so that the user is told and can switch the model to
// 3D.

#include <QString>

namespace kelta {

class ModelStore;

struct PlaneModelLeak {
    // A load into the holds: its scheme (0: none found), its direction
    // (3 along Z, 4 about X, 5 about Y), the node where it acts, and the
    // register entry and the object that carry it (0 when none could be
    // named).
    int Scheme = 0;
    int Direction = 0;
    int LoadNode = 0;
    int Entry = 0;
    int LoadObject = 0;
    // An element node off the plane of the others (0: none found), the
    // object whose element uses it, its Z and the plane's.
    int OffNode = 0;
    int OffObject = 0;
    float Z = 0, PlaneZ = 0;

    bool Found() const { return Scheme > 0 || OffNode > 0; }
};

// In the generated full mesh of a 2D model: the first load of a force
// scheme (one that kinds 3.1 to 3.4 claim, not a scheme of masses,
// kinematic loads or temperatures) with a nodal value along Z or about X or
// Y, and the first element node farther than the merge precision from the
// plane of the first (the orientation nodes of bars and the support springs
// left out). Nothing for a 3D model. Nodal values below a millionth of the
// largest are taken for rounding.
PlaneModelLeak FindPlaneModelLeak(const ModelStore& store);

// The question asked before the computation, in the store's language: what
// was found; Yes switches the model to 3D, No computes it as it is, Cancel
// computes nothing.
QString PlaneModelQuestion(const ModelStore& store, const PlaneModelLeak& leak);

} // namespace kelta
