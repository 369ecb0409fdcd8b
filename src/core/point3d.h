#pragma once
// The basic value types of all geometry: a point or vector of three single
// precision coordinates, and the growable point lists used by the drawing.

#include <cstddef>
#include <vector>

namespace kelta {

struct TPoint3D {
    float X = 0, Y = 0, Z = 0;

    constexpr TPoint3D() = default;
    constexpr TPoint3D(float x, float y, float z) : X(x), Y(y), Z(z) {}

    constexpr TPoint3D operator+(const TPoint3D& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
    constexpr TPoint3D operator-(const TPoint3D& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    constexpr TPoint3D operator-() const { return {-X, -Y, -Z}; }
    // Component-wise product.
    constexpr TPoint3D operator*(const TPoint3D& o) const { return {X * o.X, Y * o.Y, Z * o.Z}; }
    constexpr TPoint3D operator*(double s) const {
        return {float(X * s), float(Y * s), float(Z * s)};
    }
    // Division by a factor; a factor of 0 leaves the point as it is, so a
    // degenerate scale never turns coordinates into infinities.
    constexpr TPoint3D operator/(double s) const {
        if (s == 0) return *this;
        return {float(X / s), float(Y / s), float(Z / s)};
    }
    TPoint3D& operator+=(const TPoint3D& o) { return *this = *this + o; }
    TPoint3D& operator-=(const TPoint3D& o) { return *this = *this - o; }
    constexpr bool operator==(const TPoint3D&) const = default;
};

struct TPoint2D {
    double X = 0, Y = 0;
};

// A counted list of points that starts with 256 zeroed points and grows in
// steps of 256; Count says how many are in use.
template <typename P>
struct GrowablePointList {
    static constexpr std::size_t Step = 256;
    std::vector<P> Points = std::vector<P>(Step);
    int Count = 0;

    // Makes index i usable (0-based storage; callers decide their base).
    void Ensure(std::size_t i) {
        if (i >= Points.size()) Points.resize((i / Step + 1) * Step);
    }
    P& operator[](std::size_t i) {
        Ensure(i);
        return Points[i];
    }
    const P& operator[](std::size_t i) const { return Points[i]; }
    void Clear() {
        Points.assign(Step, P{});
        Count = 0;
    }
};

using TPoint3R = GrowablePointList<TPoint3D>;
using TPoint2R = GrowablePointList<TPoint2D>;

} // namespace kelta
