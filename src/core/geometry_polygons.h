#pragma once
// Flat faces and solids: whether a point lies in a polygon (on the screen,
// in space, or on the face of a mesh element), the tributary areas of the
// corner nodes of a mesh element, and the area of a surface and the volume
// of a solid.
//
// Projected area vectors hold the areas of a figure's projections on the
// three coordinate planes. Fan order (the mesh routines): X = Y-Z plane,
// Y = X-Z plane, Z = X-Y plane. Surface order (ObliczPowierzchnie): X = X-Y,
// Y = X-Z, Z = Y-Z.

#include "core/point3d.h"

namespace kelta {

class ModelStore;
struct ModelSettings;

// (x, y) inside the screen polygon of the first n points of P (n >= 3),
// edges included; false when the first three corners are collinear.
bool If_wewnatrz_Wielokata_2D(const TPoint2R& P, int n, float x, float y, double t);

// xy near the plane of the flat polygon P[1..n] and inside it, edges
// included. The distance from the plane is compared with the merge
// precision in model units, whatever the model's size. P is not changed.
bool If_wewnatrz_Wielokata_3D(const ModelSettings& s, const TPoint3R& P, int n, const TPoint3D& xy);

// xy inside the face of mesh element Num: the fan area around xy equals the
// fan area around the element's drawn centre within the merge precision times
// the element's longest edge (an area against an area). The distance from
// the face's plane is not looked at; callers test it first.
bool If_wewnatrz_Wielokata_3D_Mesh(const ModelStore& store, int Num, const TPoint3D& xy);

// Tributary area vector (fan order) of each corner node of mesh element Num
// around WElem: corner k's share goes to xx[k]; positions 5..16 of xx take
// working values. Returns the element's projected area vector (the sum of the
// shares). An element outside the mesh or of an unknown type gives zero.
TPoint3D ObliczPoleNaWezelMesh(const ModelStore& store, int Num, const TPoint3D& WElem, TPoint3R& xx);

// Area of the triangle w1 w2 w3 (n = 3) or the quadrilateral w1..w4 (any
// other n); WYN takes the projected area vector in surface order.
float ObliczPowierzchnie(int n, const TPoint3D& w1, const TPoint3D& w2, const TPoint3D& w3,
                         const TPoint3D& w4, TPoint3D& WYN);

// Volume of the hexahedron w1..w8 (n = 8; w1..w4 one face, w(i+4) opposite
// w(i)) or of the tetrahedron w1..w4 (n = 4); 0 for any other n.
float ObliczObjetosc(int n, const TPoint3D& w1, const TPoint3D& w2, const TPoint3D& w3, const TPoint3D& w4,
                     const TPoint3D& w5, const TPoint3D& w6, const TPoint3D& w7, const TPoint3D& w8);

} // namespace kelta
