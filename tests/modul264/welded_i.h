#pragma once
// A doubly symmetric welded I section of a steel yielding at fy, for the
// frame tests of fibre beams: its properties, its plastic moment under an
// axial force, and its definition text as the section window writes it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace testziv {

// Height h, flanges b × t, web tw; fy the yield stress.
struct WeldedI {
    double h, b, t, tw, fy = 235e6;
    double Web() const { return h - 2 * t; }
    double Area() const { return 2 * b * t + Web() * tw; }
    double Inertia() const { return (b * h * h * h - (b - tw) * Web() * Web() * Web()) / 12; }
    double Weak() const { return (2 * t * b * b * b + Web() * tw * tw * tw) / 12; }
    // The plastic moment under the axial force n: the web's middle, then
    // the flanges' inner bands carry n, the rest of the section bends.
    double PlasticMoment(double n) const {
        n = std::fabs(n);
        const double webForce = fy * tw * Web();
        if (n <= webForce) return fy * (b * t * (h - t) + tw * Web() * Web() / 4) - n * n / (4 * tw * fy);
        const double c = std::min(t, (n - webForce) / (2 * fy * b)); // each flange's band
        return fy * b * (t - c) * (h - t + c);
    }
    // As the section window's two-flanged T-shape writes it: b1 x h x t1 x
    // t2 x tw x b2, in metres with a decimal comma.
    std::string Text() const {
        char s[160];
        std::snprintf(s, sizeof s, "T-shape %gx%gx%gx%gx%gx%g", b, h, t, t, tw, b);
        std::string out(s);
        for (char& c : out)
            if (c == '.') c = ',';
        return out;
    }
};

} // namespace testziv
