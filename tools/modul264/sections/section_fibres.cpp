#include "sections/section_fibres.h"

#include "base/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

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

// Composite Simpson's rule over [a, b] in `strips` strips: 2 strips + 1
// points, the ends among them, and their weights (all positive).
void Simpson(double a, double b, int strips, std::vector<double>& at, std::vector<double>& weight) {
    at.clear();
    weight.clear();
    const double d = (b - a) / strips;
    for (int k = 0; k <= 2 * strips; ++k) {
        at.push_back(a + 0.5 * d * k);
        weight.push_back(d / 6 * (k == 0 || k == 2 * strips ? 1 : (k % 2 ? 4 : 2)));
    }
}

// Each rectangle's fibres are the points of Simpson's rule in both
// directions, 10 strips along its longer side and an even number, at least
// 2, across: the rule is exact for the area, the centroid and the moments
// of inertia, so a section's elastic stiffness is its outline's whatever
// the count, and its outer fibres lie on its faces, so they yield at the
// section's first-yield moment f_y I / c. With an even number of strips a
// symmetric section's neutral axis falls between strips, where the rule
// is exact for the plastic moment as well. (Fibres at the centres of equal
// cells, as before, made a flat bar's four fibres across 6.25 % too soft
// and its first yield 25 % late.)
void AddRect(SectionFibres& s, const Rect& r) {
    const double w = r.y1 - r.y0, h = r.z1 - r.z0;
    if (!(w > 0) || !(h > 0)) return;
    const double lo = std::min(w, h), hi = std::max(w, h);
    const int along = 10, across = std::max(2, 2 * static_cast<int>(std::ceil(along * lo / hi / 2)));
    std::vector<double> y, wy, z, wz;
    Simpson(r.y0, r.y1, w >= h ? along : across, y, wy);
    Simpson(r.z0, r.z1, w >= h ? across : along, z, wz);
    for (size_t i = 0; i < y.size(); ++i)
        for (size_t j = 0; j < z.size(); ++j)
            s.fibre.push_back({y[i], z[j], wy[i] * wz[j]});
}

// A ring between the radii a < b: Simpson's rule in the radius (4 strips,
// the weight r dr) and around (32 points, every eighth on an axis), exact
// for the area and the moments of inertia, the outer fibres on the axes at
// the outer radius. The centre of a full circle carries no area.
void AddRing(SectionFibres& s, double a, double b) {
    std::vector<double> r, wr, th, wt;
    Simpson(a, b, 4, r, wr);
    Simpson(0, 2 * Pi, 16, th, wt);
    // The last angle is the first: its weight goes to it.
    wt.front() += wt.back();
    th.pop_back();
    wt.pop_back();
    for (size_t i = 0; i < r.size(); ++i) {
        if (!(r[i] > 0)) continue;
        for (size_t k = 0; k < th.size(); ++k)
            s.fibre.push_back({r[i] * std::cos(th[k]), r[i] * std::sin(th[k]), wr[i] * r[i] * wt[k]});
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

// A number for a message, with a decimal comma and as many digits as
// printf's shortest form gives.
std::string Text(double v) {
    return CommaNumber(v, "%g");
}

void Flaw(SectionFlaw* flaw, const std::string& pl, const std::string& en) {
    if (flaw) *flaw = {pl, en};
}

// A rolled profile from the dimensions its definition records (in mm),
// refused when they are not those of the family's shape: a dimension not
// above zero, flanges thicker than the height, a web wider than the
// flanges, legs thinner than their thickness, a tube's wall thicker than
// its radius (their rectangles would overlap, and be counted twice, or
// have a negative size).
std::optional<SectionFibres> Profile(const std::string& body, double lengthPerMm, double area,
                                     SectionFlaw* flaw) {
    const size_t dash = body.find('-');
    if (dash == std::string::npos || !(lengthPerMm > 0)) return std::nullopt;
    const auto family = Number(body.substr(0, dash));
    if (!family || *family != std::floor(*family)) return std::nullopt;
    const int k = static_cast<int>(*family);
    const std::vector<std::string> tokens = Split(body.substr(dash + 1), 'x');
    std::vector<double> v, mm; // the recorded dimensions in model units, and in mm
    bool pair = false;
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.size() >= 5 && t[0] == 'd' && t.compare(2, 3, " = ") == 0) {
            pair = t[1] != '0';
            continue;
        }
        const size_t eq = t.find(" = "), unit = t.rfind(" mm");
        if (eq == std::string::npos || unit == std::string::npos || unit < eq) return std::nullopt;
        const auto x = Number(t.substr(eq + 3, unit - eq - 3));
        if (!x) return std::nullopt;
        if (!(*x > 0)) {
            Flaw(flaw, "wymiar " + t + " nie jest dodatni", "the dimension " + t + " is not above zero");
            return std::nullopt;
        }
        v.push_back(*x * lengthPerMm);
        mm.push_back(*x);
    }
    SectionFibres s;
    if ((k == 0 || k == 1) && v.size() == 3) { // angle: legs b (height) and a, thickness g
        const double b = v[0], a = v[1], g = v[2];
        if (g > a || g > b) {
            Flaw(flaw,
                 "ramię " + Text(std::min(mm[0], mm[1])) + " mm jest cieńsze niż grubość g = " + Text(mm[2]) +
                     " mm",
                 "a leg of " + Text(std::min(mm[0], mm[1])) +
                     " mm is thinner than the thickness g = " + Text(mm[2]) + " mm");
            return std::nullopt;
        }
        AddRect(s, {0, g, 0, b});
        AddRect(s, {g, a, 0, g});
    } else if (k == 11 && v.size() == 2) { // tube D, g
        if (2 * v[1] > v[0]) {
            Flaw(flaw,
                 "ścianka g = " + Text(mm[1]) + " mm jest grubsza niż promień D / 2 = " + Text(mm[0] / 2) +
                     " mm",
                 "the wall g = " + Text(mm[1]) + " mm is thicker than the radius D / 2 = " + Text(mm[0] / 2) +
                     " mm");
            return std::nullopt;
        }
        AddRing(s, v[0] / 2 - v[1], v[0] / 2);
    } else if (v.size() == 4 && k >= 2 && k <= 10 && !pair) {
        const double h = v[0], b = v[1], t = v[2], g = v[3];
        // A T has one flange, the others two (a Z's at either end of its web).
        const int flanges = k == 4 ? 1 : 2;
        if (flanges * t > h) {
            const std::string t2 = (flanges == 1 ? "t = " : "2 t = ") + Text(flanges * mm[2]) + " mm";
            const std::string h2 = "h = " + Text(mm[0]) + " mm";
            if (flanges == 1)
                Flaw(flaw, "półka (" + t2 + ") jest grubsza niż wysokość " + h2,
                     "the flange (" + t2 + ") is thicker than the height " + h2);
            else
                Flaw(flaw, "półki (" + t2 + ") są grubsze niż wysokość " + h2,
                     "the flanges (" + t2 + ") are thicker than the height " + h2);
            return std::nullopt;
        }
        if (g > b) {
            Flaw(flaw, "środnik g = " + Text(mm[3]) + " mm jest szerszy niż półki s = " + Text(mm[1]) + " mm",
                 "the web g = " + Text(mm[3]) + " mm is wider than the flanges s = " + Text(mm[1]) + " mm");
            return std::nullopt;
        }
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

// The five shapes of the section window, refused by the window's own rules:
// a dimension below zero, a rectangle, circle or pipe of zero size, a box
// whose webs are wider than it (b < 2 tw), a box or T-shape whose flanges
// are thicker than its height (h < t1 + t2), one of no area, a pipe whose
// bore is not smaller than it (d >= D).
std::optional<SectionFibres> Shape(const std::string& word, const std::string& body, SectionFlaw* flaw) {
    auto is = [&](const char* pl, const char* en) {
        return word.rfind(pl, 0) == 0 || word.rfind(en, 0) == 0;
    };
    static const std::vector<std::string> rectangle = {"b", "h"}, box = {"b", "h", "t1", "t2", "tw"},
                                          tee = {"b1", "h", "t1", "t2", "tw", "b2"}, circle = {"D"},
                                          pipe = {"D", "d"};
    const std::vector<std::string>* names = is("Pros", "Rect")   ? &rectangle
                                            : is("Skrz", "Box")  ? &box
                                            : is("Teow", "T-sh") ? &tee
                                            : is("Ko", "Circ")   ? &circle
                                            : is("Ruro", "Pipe") ? &pipe
                                                                 : nullptr;
    const std::vector<std::string> fields = Split(body, 'x');
    if (!names || fields.size() != names->size()) return std::nullopt;
    std::vector<double> v;
    for (const std::string& t : fields) {
        const auto x = Number(t);
        if (!x) return std::nullopt;
        v.push_back(*x);
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] < 0) {
            const std::string d = (*names)[i] + " = " + Text(v[i]);
            Flaw(flaw, "wymiar " + d + " jest ujemny", "the dimension " + d + " is below zero");
            return std::nullopt;
        }
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == 0 && names != &box && names != &tee && !(names == &pipe && i == 1)) {
            Flaw(flaw, (*names)[i] + " = 0: przekrój nie ma pola",
                 (*names)[i] + " = 0: the section has no area");
            return std::nullopt;
        }
    auto thicker = [&](double h, double t1, double t2) {
        if (h >= t1 + t2) return false;
        Flaw(flaw, "półki (t1 + t2 = " + Text(t1 + t2) + ") są grubsze niż wysokość h = " + Text(h),
             "the flanges (t1 + t2 = " + Text(t1 + t2) + ") are thicker than the height h = " + Text(h));
        return true;
    };
    auto noArea = [&](double a) {
        if (a > 0) return false;
        Flaw(flaw, "przekrój nie ma pola", "the section has no area");
        return true;
    };
    SectionFibres s;
    if (names == &rectangle) {
        AddRect(s, {-v[0] / 2, v[0] / 2, -v[1] / 2, v[1] / 2});
    } else if (names == &box) {
        const double b = v[0], h = v[1], t1 = v[2], t2 = v[3], tw = v[4];
        if (b < 2 * tw) {
            Flaw(flaw, "ścianki (2 tw = " + Text(2 * tw) + ") są szersze niż skrzynka b = " + Text(b),
                 "the webs (2 tw = " + Text(2 * tw) + ") are wider than the box b = " + Text(b));
            return std::nullopt;
        }
        if (thicker(h, t1, t2) || noArea(2 * tw * (h - t1 - t2) + (t1 + t2) * b)) return std::nullopt;
        AddRect(s, {-b / 2, b / 2, -h / 2, -h / 2 + t1});
        AddRect(s, {-b / 2, b / 2, h / 2 - t2, h / 2});
        AddRect(s, {-b / 2, -b / 2 + tw, -h / 2 + t1, h / 2 - t2});
        AddRect(s, {b / 2 - tw, b / 2, -h / 2 + t1, h / 2 - t2});
    } else if (names == &tee) {
        const double b1 = v[0], h = v[1], t1 = v[2], t2 = v[3], tw = v[4], b2 = v[5];
        if (thicker(h, t1, t2) || noArea(b1 * t1 + b2 * t2 + (h - t1 - t2) * tw)) return std::nullopt;
        AddRect(s, {-b1 / 2, b1 / 2, -h / 2, -h / 2 + t1});
        AddRect(s, {-b2 / 2, b2 / 2, h / 2 - t2, h / 2});
        AddRect(s, {-tw / 2, tw / 2, -h / 2 + t1, h / 2 - t2});
    } else if (names == &circle) {
        AddRing(s, 0, v[0] / 2);
    } else {
        if (v[1] >= v[0]) {
            Flaw(flaw,
                 "średnica wewnętrzna d = " + Text(v[1]) +
                     " nie jest mniejsza od zewnętrznej D = " + Text(v[0]),
                 "the inner diameter d = " + Text(v[1]) + " is not below the outer D = " + Text(v[0]));
            return std::nullopt;
        }
        AddRing(s, v[1] / 2, v[0] / 2);
    }
    return s;
}

} // namespace

std::optional<SectionFibres> FibresOfDefinition(const std::string& text, double lengthPerMm, double area,
                                                SectionFlaw* flaw) {
    if (flaw) *flaw = SectionFlaw();
    const size_t space = text.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string word = text.substr(0, space);
    const size_t start = text.find_first_not_of(' ', space);
    if (start == std::string::npos) return std::nullopt;
    const std::string body = text.substr(start);
    const bool profile = word.rfind("Profil", 0) == 0;
    std::optional<SectionFibres> s =
        profile ? Profile(body, lengthPerMm, area, flaw) : Shape(word, body, flaw);
    if (!s) return std::nullopt;
    // About the centroid.
    double a = 0, ay = 0, az = 0;
    for (const Fibre& f : s->fibre) {
        a += f.area;
        ay += f.area * f.y;
        az += f.area * f.z;
    }
    if (!(a > 0) || !std::isfinite(a)) {
        Flaw(flaw, "przekrój nie ma pola", "the section has no area");
        return std::nullopt;
    }
    for (Fibre& f : s->fibre) {
        f.y -= ay / a;
        f.z -= az / a;
    }
    s->area = a;
    return s;
}

std::shared_ptr<const std::vector<Fibre>> SharedFibres(std::vector<Fibre> fibres) {
    // Equal fibres, value by value, are one set.
    struct Less {
        bool operator()(const std::vector<Fibre>& a, const std::vector<Fibre>& b) const {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](const Fibre& p, const Fibre& q) {
                                                    if (p.y != q.y) return p.y < q.y;
                                                    if (p.z != q.z) return p.z < q.z;
                                                    return p.area < q.area;
                                                });
        }
    };
    static std::mutex mutex;
    static std::map<std::vector<Fibre>, std::weak_ptr<const std::vector<Fibre>>, Less> held;
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = held.find(fibres);
    if (it != held.end())
        if (auto kept = it->second.lock()) return kept;
    // Sets no section holds any more are let go as new ones come.
    for (auto e = held.begin(); e != held.end();)
        e = e->second.expired() ? held.erase(e) : std::next(e);
    auto shared = std::make_shared<const std::vector<Fibre>>(fibres);
    held[std::move(fibres)] = shared;
    return shared;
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
