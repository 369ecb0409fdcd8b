#include "elements/section_fibres.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace modul {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Rect {
    double y0, y1, z0, z1;
};

// A number with a decimal comma (or point), the whole text.
std::optional<double> Number(std::string s) {
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (s.empty()) return std::nullopt;
    std::replace(s.begin(), s.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> Split(const std::string& s, char c) {
    std::vector<std::string> out(1);
    for (char ch : s)
        if (ch == c)
            out.emplace_back();
        else
            out.back().push_back(ch);
    return out;
}

// Each rectangle in 20 fibres along its longer side and at least 4 across
// (an I section gets some 250): the outer fibres of a flange lie within an
// eighth of its thickness of its face.
void AddRect(SectionFibres& s, const Rect& r) {
    const double w = r.y1 - r.y0, h = r.z1 - r.z0;
    if (!(w > 0) || !(h > 0)) return;
    const double lo = std::min(w, h), hi = std::max(w, h);
    const int along = 20, across = std::max(4, static_cast<int>(std::ceil(along * lo / hi)));
    const int ny = w >= h ? along : across, nz = w >= h ? across : along;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nz; ++j)
            s.fibre.push_back({r.y0 + (i + 0.5) * w / ny, r.z0 + (j + 0.5) * h / nz, w * h / (ny * nz)});
}

// A ring between the radii a < b in sectors, each fibre at its sector's
// centroid.
void AddRing(SectionFibres& s, double a, double b, int rings, int sectors) {
    for (int i = 0; i < rings; ++i) {
        const double r0 = a + (b - a) * i / rings, r1 = a + (b - a) * (i + 1) / rings;
        const double dth = 2 * Pi / sectors;
        const double area = 0.5 * dth * (r1 * r1 - r0 * r0);
        const double rc =
            (2.0 / 3.0) * (r1 * r1 * r1 - r0 * r0 * r0) / (r1 * r1 - r0 * r0) * std::sin(dth / 2) / (dth / 2);
        for (int k = 0; k < sectors; ++k) {
            const double th = (k + 0.5) * dth;
            s.fibre.push_back({rc * std::cos(th), rc * std::sin(th), area});
        }
    }
}

// The I section of height h, flange width b, flange thickness t, web tw.
void AddI(SectionFibres& s, double h, double b, double t, double tw) {
    AddRect(s, {-b / 2, b / 2, -h / 2, -h / 2 + t});
    AddRect(s, {-b / 2, b / 2, h / 2 - t, h / 2});
    AddRect(s, {-tw / 2, tw / 2, -h / 2 + t, h / 2 - t});
}

// The root fillets of a rolled section: the area the catalogue has beyond
// the outline, in lumps at the corners (y0 ± a, ±(h / 2 - t - a)) where a
// is the centroid distance of a fillet of that area from its corner.
void AddFillets(SectionFibres& s, double extra, double h, double t, const std::vector<double>& webFaces) {
    if (!(extra > 0) || webFaces.empty()) return;
    const double each = extra / (2.0 * static_cast<double>(webFaces.size()));
    const double r = std::sqrt(each / (1 - Pi / 4));
    const double a = r * (10 - 3 * Pi) / (12 - 3 * Pi);
    for (double face : webFaces)
        for (double side : {-1.0, 1.0})
            s.fibre.push_back({face + (face >= 0 ? a : -a), side * (h / 2 - t - a), each});
}

std::optional<SectionFibres> Profile(const std::string& body, double lengthPerMm, double area) {
    const size_t dash = body.find('-');
    if (dash == std::string::npos || !(lengthPerMm > 0)) return std::nullopt;
    const auto family = Number(body.substr(0, dash));
    if (!family || *family != std::floor(*family)) return std::nullopt;
    const int k = static_cast<int>(*family);
    const std::vector<std::string> tokens = Split(body.substr(dash + 1), 'x');
    std::vector<double> v; // the recorded dimensions in model units
    bool pair = false;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.size() >= 5 && t[0] == 'd' && t.compare(2, 3, " = ") == 0) {
            pair = t[1] != '0';
            continue;
        }
        const size_t eq = t.find(" = "), mm = t.rfind(" mm");
        if (eq == std::string::npos || mm == std::string::npos || mm < eq) return std::nullopt;
        const auto x = Number(t.substr(eq + 3, mm - eq - 3));
        if (!x || !(*x > 0)) return std::nullopt;
        v.push_back(*x * lengthPerMm);
    }
    SectionFibres s;
    if ((k == 0 || k == 1) && v.size() == 3) { // angle: legs b (height) and a, thickness g
        const double b = v[0], a = v[1], g = v[2];
        AddRect(s, {0, g, 0, b});
        AddRect(s, {g, a, 0, g});
    } else if (k == 11 && v.size() == 2) { // tube D, g
        AddRing(s, v[0] / 2 - v[1], v[0] / 2, 4, 32);
    } else if (v.size() == 4 && k >= 2 && k <= 10 && !pair) {
        const double h = v[0], b = v[1], t = v[2], g = v[3];
        const double outline = 2 * b * t + (h - 2 * t) * g;
        if (k == 2 || k == 3) { // channel: web at the back, flanges one way
            AddRect(s, {0, b, -h / 2, -h / 2 + t});
            AddRect(s, {0, b, h / 2 - t, h / 2});
            AddRect(s, {0, g, -h / 2 + t, h / 2 - t});
            AddFillets(s, area - outline, h, t, {g});
        } else if (k == 4) { // T: flange on top, web below
            AddRect(s, {-b / 2, b / 2, h / 2 - t, h / 2});
            AddRect(s, {-g / 2, g / 2, -h / 2, h / 2 - t});
        } else if (k == 5) { // Z: flanges to either side of the web
            AddRect(s, {-g / 2, g / 2, -h / 2, h / 2});
            AddRect(s, {g / 2, b - g / 2, h / 2 - t, h / 2});
            AddRect(s, {g / 2 - b, -g / 2, -h / 2, -h / 2 + t});
        } else { // IPN, IPE, HE, HD, HP
            AddI(s, h, b, t, g);
            AddFillets(s, area - outline, h, t, {-g / 2, g / 2});
        }
    } else {
        return std::nullopt;
    }
    return s;
}

std::optional<SectionFibres> Shape(const std::string& word, const std::string& body) {
    std::vector<double> v;
    for (const std::string& t : Split(body, 'x')) {
        const auto x = Number(t);
        if (!x || *x < 0) return std::nullopt;
        v.push_back(*x);
    }
    SectionFibres s;
    auto is = [&](const char* pl, const char* en) {
        return word.rfind(pl, 0) == 0 || word.rfind(en, 0) == 0;
    };
    if (is("Pros", "Rect") && v.size() == 2) {
        AddRect(s, {-v[0] / 2, v[0] / 2, -v[1] / 2, v[1] / 2});
    } else if (is("Skrz", "Box") && v.size() == 5) {
        const double b = v[0], h = v[1], t1 = v[2], t2 = v[3], tw = v[4];
        AddRect(s, {-b / 2, b / 2, -h / 2, -h / 2 + t1});
        AddRect(s, {-b / 2, b / 2, h / 2 - t2, h / 2});
        AddRect(s, {-b / 2, -b / 2 + tw, -h / 2 + t1, h / 2 - t2});
        AddRect(s, {b / 2 - tw, b / 2, -h / 2 + t1, h / 2 - t2});
    } else if (is("Teow", "T-sh") && v.size() == 6) {
        const double b1 = v[0], h = v[1], t1 = v[2], t2 = v[3], tw = v[4], b2 = v[5];
        AddRect(s, {-b1 / 2, b1 / 2, -h / 2, -h / 2 + t1});
        AddRect(s, {-b2 / 2, b2 / 2, h / 2 - t2, h / 2});
        AddRect(s, {-tw / 2, tw / 2, -h / 2 + t1, h / 2 - t2});
    } else if (is("Ko", "Circ") && v.size() == 1) {
        AddRing(s, 0, v[0] / 2, 8, 16);
    } else if (is("Ruro", "Pipe") && v.size() == 2 && v[1] < v[0]) {
        AddRing(s, v[1] / 2, v[0] / 2, 4, 32);
    } else {
        return std::nullopt;
    }
    return s;
}

} // namespace

std::optional<SectionFibres> FibresOfDefinition(const std::string& text, double lengthPerMm, double area) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string word = text.substr(0, space);
    const size_t start = text.find_first_not_of(' ', space);
    if (start == std::string::npos) return std::nullopt;
    const std::string body = text.substr(start);
    const bool profile = word.rfind("Profil", 0) == 0;
    std::optional<SectionFibres> s = profile ? Profile(body, lengthPerMm, area) : Shape(word, body);
    if (!s) return std::nullopt;
    // About the centroid.
    double a = 0, ay = 0, az = 0;
    for (const Fibre& f : s->fibre) {
        a += f.area;
        ay += f.area * f.y;
        az += f.area * f.z;
    }
    if (!(a > 0) || !std::isfinite(a)) return std::nullopt;
    for (Fibre& f : s->fibre) {
        f.y -= ay / a;
        f.z -= az / a;
    }
    s->area = a;
    return s;
}

double PlasticModulusY(const SectionFibres& s) {
    // The plastic neutral axis halves the area: bisect on z.
    double lo = 0, hi = 0;
    for (const Fibre& f : s.fibre) {
        lo = std::min(lo, f.z);
        hi = std::max(hi, f.z);
    }
    for (int it = 0; it < 100; ++it) {
        const double mid = 0.5 * (lo + hi);
        double below = 0;
        for (const Fibre& f : s.fibre)
            below += f.z < mid ? f.area : 0.0;
        (below < s.area / 2 ? lo : hi) = mid;
    }
    const double axis = 0.5 * (lo + hi);
    double w = 0;
    for (const Fibre& f : s.fibre)
        w += std::fabs(f.z - axis) * f.area;
    return w;
}

} // namespace modul
