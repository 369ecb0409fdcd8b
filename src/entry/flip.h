#pragma once
// Reversing the orientation of objects and mesh elements (Flip): a line's
// points, a surface's corners, a solid's corners, with their line and face
// lists rearranged so that every edge and face keeps its definition; a mesh
// element's corner nodes, and its stored results point for point.

#include <cstdint>
#include <span>
#include <vector>

namespace kelta {

class ModelStore;

// Flips object i in place (a point stays as it is).
void FlipObject(ModelStore& store, int i);

// Every selected object flipped (no group or filter test). Nothing while
// results are loaded. Returns the objects flipped.
int FlipSelectedObjects(ModelStore& store);

// Every selected mesh element of a type: its first corner-count nodes
// reversed. Returns the elements flipped, in number order.
std::vector<int> FlipSelectedElements(ModelStore& store);

// The results of one element record (8 points: 6 displacements, then 8 x 18
// stresses, then 8 x 18 strains, as 336 floats) with the values of points i
// and corners - i + 1 exchanged for i = 1 .. corners / 2.
void FlipElementResults(std::span<float> record, int corners);

} // namespace kelta
