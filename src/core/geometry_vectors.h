#pragma once
// The small numerical kernel under all geometry: distances, normalisation,
// point lists, the model extent box, group-set overlap and the sign and zero
// threshold of results. Nothing here keeps state; the few routines that need
// the model read it from the store they are given.
//
// Point lists are numbered from 1 at this interface: position num lives in
// Points[num - 1] of the list.

#include <QPoint>
#include <cmath>

#include "core/point3d.h"
#include "core/set_of_byte.h"

namespace kelta {

class ModelStore;
struct ModelHeader;

// The distance, normalisation and products are inline: the meshers call them
// several times for every node they make.

// Euclidean distance of two points, computed in double and rounded to single.
inline float OdlRec(const TPoint3D& A, const TPoint3D& B) {
    const double dx = double(A.X) - B.X, dy = double(A.Y) - B.Y, dz = double(A.Z) - B.Z;
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}
// Distance of two screen points.
float OdlRecShort(const QPoint& A, const QPoint& B);
// |V|; exactly 1e-6 for a zero vector, so that callers may divide by it.
float VectorLengthSafe(const TPoint3D& V);
// Scales A to unit length; a zero vector stays as it is.
inline void NormalizeVector(TPoint3D& A) {
    const float l = OdlRec(A, TPoint3D());
    if (l > 0) A = A / double(l);
}
// Dot and cross products in double precision.
inline double Dot(const TPoint3D& a, const TPoint3D& b) {
    return double(a.X) * b.X + double(a.Y) * b.Y + double(a.Z) * b.Z;
}
inline TPoint3D Cross(const TPoint3D& a, const TPoint3D& b) {
    return {float(double(a.Y) * b.Z - double(a.Z) * b.Y), float(double(a.Z) * b.X - double(a.X) * b.Z),
            float(double(a.X) * b.Y - double(a.Y) * b.X)};
}

// Reverses points 1..n of the list in place; points beyond n stay.
void TransposeVector(TPoint3R& A, int n);

// Widens the model extent box to hold A with the margin of the merge
// precision: a maximum below the coordinate becomes coordinate + t, then a
// minimum above it becomes coordinate - t. A point inside changes nothing.
void IfMinMaxData(ModelStore& store, const TPoint3D& A);
void IfMinMaxData(ModelHeader& header, float mergePrecision, const TPoint3D& A);
// The empty box that IfMinMaxData fills again (min +1e20, max -1e20).
void ResetExtent(ModelHeader& header);

// True when some value 0..255 is in both sets.
bool InAny(const SetofByte& A, const SetofByte& B);

// Point lists: 256 zeroed points at creation, growth by 256 with the new
// points zeroed, and a freed list that stores nothing until created again.
void Pnts3D_Create(TPoint3R& Pnts);
void Pnts3D_Add(TPoint3R& Pnts, int num, const TPoint3D& val);
void Pnts3D_Free(TPoint3R& Pnts);
// Point at position num (1-based) of a list; (0, 0, 0) beyond its capacity.
TPoint3D Pnts3D_Get(const TPoint3R& Pnts, int num);
// Capacity of a list in points (0 once freed).
int PntsCapacity(const TPoint3R& Pnts);

void Pnts2D_Create(TPoint2R& Pnts);
// Stores val at position num and returns the point now stored there (val, or
// (0, 0) when the list has no storage).
TPoint2D Pnts2D_Add(TPoint2R& Pnts, int num, const TPoint2D& val);
void Pnts2D_Free(TPoint2R& Pnts);
TPoint2D Pnts2D_Get(const TPoint2R& Pnts, int num);

// -1 for a negative number, otherwise 1 (zero gives 1).
int Znak(float A);
// Number when |Number| >= threshold, otherwise 0: results below the zero
// threshold of the options show as 0.
constexpr float DefaultZeroThreshold = 0.000001f;
float Limit(float Number, float threshold = DefaultZeroThreshold);

} // namespace kelta
