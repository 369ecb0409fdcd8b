#include "core/geometry_vectors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/model_store.h"

namespace kelta {

float OdlRecShort(const QPoint& A, const QPoint& B) {
    const double dx = double(A.x()) - B.x(), dy = double(A.y()) - B.y();
    return float(std::sqrt(dx * dx + dy * dy));
}

float VectorLengthSafe(const TPoint3D& V) {
    const float s = float(double(V.X) * V.X + double(V.Y) * V.Y + double(V.Z) * V.Z);
    return s > 0 ? std::sqrt(s) : 1e-6f;
}

void TransposeVector(TPoint3R& A, int n) {
    n = std::min<int>(n, int(A.Points.size()));
    for (int i = 1; i <= n / 2; ++i)
        std::swap(A.Points[i - 1], A.Points[n - i]);
}

void IfMinMaxData(ModelHeader& h, float t, const TPoint3D& A) {
    auto widen = [t](float c, float& lo, float& hi) {
        if (!(hi >= c)) hi = c + t;
        if (c < lo) lo = c - t;
    };
    widen(A.X, h.ExtentMin.X, h.ExtentMax.X);
    widen(A.Y, h.ExtentMin.Y, h.ExtentMax.Y);
    widen(A.Z, h.ExtentMin.Z, h.ExtentMax.Z);
}

void IfMinMaxData(ModelStore& store, const TPoint3D& A) {
    IfMinMaxData(store.Header, store.Settings.MergePrecision, A);
}

void ResetExtent(ModelHeader& h) {
    h.ExtentMin = TPoint3D(1e20f, 1e20f, 1e20f);
    h.ExtentMax = TPoint3D(-1e20f, -1e20f, -1e20f);
}

bool InAny(const SetofByte& A, const SetofByte& B) {
    return !(A * B).Empty();
}

namespace {

template <typename P> void CreateList(GrowablePointList<P>& l) {
    l.Points.assign(GrowablePointList<P>::Step, P{});
    l.Count = 0;
}

// Stores val at 1-based position num; a list without storage takes nothing.
template <typename P> bool AddToList(GrowablePointList<P>& l, int num, const P& val) {
    if (l.Points.empty() || num < 1) return false;
    size_t cap = l.Points.size();
    while (cap < size_t(num))
        cap += GrowablePointList<P>::Step;
    if (cap != l.Points.size()) l.Points.resize(cap, P{});
    l.Points[size_t(num) - 1] = val;
    return true;
}

template <typename P> void FreeList(GrowablePointList<P>& l) {
    l.Points.clear();
    l.Points.shrink_to_fit();
    l.Count = 0;
}

template <typename P> P GetFromList(const GrowablePointList<P>& l, int num) {
    if (num < 1 || size_t(num) > l.Points.size()) return P{};
    return l.Points[size_t(num) - 1];
}

} // namespace

void Pnts3D_Create(TPoint3R& Pnts) {
    CreateList(Pnts);
}
void Pnts3D_Add(TPoint3R& Pnts, int num, const TPoint3D& val) {
    AddToList(Pnts, num, val);
}
void Pnts3D_Free(TPoint3R& Pnts) {
    FreeList(Pnts);
}
TPoint3D Pnts3D_Get(const TPoint3R& Pnts, int num) {
    return GetFromList(Pnts, num);
}
int PntsCapacity(const TPoint3R& Pnts) {
    return int(Pnts.Points.size());
}

void Pnts2D_Create(TPoint2R& Pnts) {
    CreateList(Pnts);
}
TPoint2D Pnts2D_Add(TPoint2R& Pnts, int num, const TPoint2D& val) {
    return AddToList(Pnts, num, val) ? val : TPoint2D{};
}
void Pnts2D_Free(TPoint2R& Pnts) {
    FreeList(Pnts);
}
TPoint2D Pnts2D_Get(const TPoint2R& Pnts, int num) {
    return GetFromList(Pnts, num);
}

int Znak(float A) {
    return A < 0 ? -1 : 1;
}

float Limit(float Number, float threshold) {
    return std::fabs(Number) >= threshold ? Number : 0.0f;
}

} // namespace kelta
