#pragma once
// Builds solver input texts for the module's tests, written field by field
// in the layout the program's writer uses, and reads the module's text
// results back by their markers and columns.

#include "elements/element_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testziv {

// An element's material word as the mesher writes it: byte 0 the material's
// ordinal, byte 2 the integration rule (1; the module does not read it),
// byte 3 the element's order.
inline int MaterialWord(int material, int order = 1) {
    return material | (1 << 16) | (order << 24);
}

// A support spring's (BRZEG-3D) material word: byte 0 1 when it acts about
// its line, byte 1 its kind (1 reaction, 2 elastic support, 3 prescribed
// displacement), byte 2 the integration rule.
inline int SupportWord(bool rotational, int kind) {
    return (rotational ? 1 : 0) | (kind << 8) | (1 << 16);
}

// The kinds of the nonlinear entries (section 10), numbered as the
// register's nonlinearity kinds.
struct EntryKind {
    static constexpr int Physical = 1, Geometrical = 2, Contact = 3, PDelta = 4, Friction = 5,
                         Characteristic = 6, SpringStiffness = 7, FreeMoving = 8;
};

// An element's nonlinear word: up to four 1-based ordinals of the nonlinear
// entries (section 10), packed from the lowest byte.
inline int NonlinearWord(std::initializer_list<int> entries) {
    int word = 0, shift = 0;
    for (int e : entries) {
        word |= e << shift;
        shift += 8;
    }
    return word;
}

// A nonlinear entry's ten cells (section 10), the ones not given empty (0).
inline std::array<double, 10> Cells(std::initializer_list<double> v) {
    std::array<double, 10> c{};
    std::copy(v.begin(), v.end(), c.begin());
    return c;
}

struct Node {
    double x = 0, y = 0, z = 0;
    std::array<int, 6> fixed{};
};

struct Material {
    int kind = 1;
    double E = 0, v = 0, gamma = 0, rho = 0, alpha = 0, G = -1;
};

struct Element {
    int type = 0;
    int attribute = 0;
    int materialWord = 0;
    int block = 0;
    std::vector<int> nodes;
    std::array<double, 6> value{};
    std::array<long long, 2> release{};
    std::string groups;
};

struct Scheme {
    int code = 0;
    int category = -1; // -1: no category and no name
    std::string name;
    std::map<int, std::array<double, 6>> loads;
    std::vector<std::array<double, 2>> rows;
};

inline std::string E14(double v) {
    char b[64];
    if (v == 0) return " 0.00000E+0000";
    std::snprintf(b, sizeof b, "%.5E", v);
    // "1.23456E+03" -> " 1.23456E+0003"
    std::string s(b);
    const size_t e = s.find('E');
    std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    char t[64];
    std::snprintf(t, sizeof t, "%s%sE%c%04d", v < 0 ? "" : " ", mant.c_str(), exp < 0 ? '-' : '+',
                  exp < 0 ? -exp : exp);
    return t;
}

inline std::string I(long long v, int w) {
    char b[64];
    std::snprintf(b, sizeof b, "%*lld", w, v);
    return b;
}

inline std::string F(double v, int w, int d) {
    char b[64];
    std::snprintf(b, sizeof b, "%*.*f", w, d, v);
    return b;
}

struct Model {
    std::vector<Node> nodes;
    std::vector<Material> materials;
    std::vector<Element> elements;
    std::vector<std::string> groupNames;
    std::vector<Scheme> schemes;
    std::vector<std::pair<int, std::array<double, 10>>> nonlinear;
    // Cells of section 10 (entry index from 0, cell index from 0) typed as
    // numbers: written with an exponent even when a whole number <= 0.
    std::set<std::pair<size_t, size_t>> numberCells;
    // Initial displacements, velocities and accelerations of a dynamics run
    // (section 9), by node; the nodes not named start at rest.
    std::map<int, std::array<double, 6>> initial[3];
    // Text after section 10 (section 11, the shapes of sections), as written.
    std::string after;

    int AddNode(double x, double y, double z, std::array<int, 6> fixed = {}) {
        nodes.push_back({x, y, z, fixed});
        return static_cast<int>(nodes.size());
    }
    int AddMaterial(double E, double v, double rho = 0, double alpha = 0, double G = -1) {
        Material m;
        m.E = E, m.v = v, m.rho = rho, m.alpha = alpha, m.G = G;
        materials.push_back(m);
        return static_cast<int>(materials.size());
    }
    static std::string AllGroup() { return "#" + std::string(255, '-'); }
    int Add(Element e) {
        if (e.groups.empty()) e.groups = AllGroup();
        elements.push_back(e);
        return static_cast<int>(elements.size());
    }
    int Beam(int n1, int n2, int n3, int mat, double A, double Js, double Jy, double Jz, int order = 1,
             std::vector<int> inner = {}) {
        Element e;
        e.type = modul::BEAM3D;
        e.materialWord = MaterialWord(mat, order);
        e.nodes = {n1, n2, n3};
        for (int n : inner)
            e.nodes.push_back(n);
        e.value = {A, Js, Jy, Jz, 0, 0};
        return Add(e);
    }
    int Truss(int n1, int n2, int mat, double A) {
        Element e;
        e.type = modul::TRUS3D;
        e.materialWord = MaterialWord(mat);
        e.nodes = {n1, n2, 0};
        e.value = {A, 0, 0, 0, 0, 0};
        return Add(e);
    }
    // A support spring to a new fixed node at offset d; kind 1 reaction, 2
    // elastic support, 3 prescribed displacement (forces f).
    int BoundarySpring(int node, std::array<double, 3> d, double k, bool rotational = false, int kind = 1,
                       std::array<double, 3> f = {}) {
        const Node& n = nodes[static_cast<size_t>(node - 1)];
        const int other = AddNode(n.x + d[0], n.y + d[1], n.z + d[2], {1, 1, 1, 1, 1, 1});
        Element e;
        e.type = modul::BRZEG3D;
        e.materialWord = SupportWord(rotational, kind);
        e.nodes = {node, other};
        e.value = {k, f[0], f[1], f[2], 0, 0};
        return Add(e);
    }
    // A constant force P pressing `node` down (-Y) whatever a scheme's
    // factor (a scheme's loads grow together): a SPRING of material `mat`
    // from the node to a new node 1 m above it, its characteristic flat at P
    // past 0.1 mm (the curve entry `ConstantForceCurve` adds, one for every
    // spring of that P), the new node driven down by `drive` through a stiff
    // prescribed-displacement support spring. Driven 20 mm a step, the
    // spring's force is P from the first step on.
    int ConstantForceCurve(double P) {
        constexpr double eps1 = 1e-4;
        nonlinear.push_back({EntryKind::SpringStiffness, {P / eps1, 0, eps1, 0, 0, 0, 0, 0, 0, 0}});
        return static_cast<int>(nonlinear.size());
    }
    void HoldDown(int node, int mat, int curve, double drive) {
        constexpr double k = 1e12;
        const Node& n = nodes[static_cast<size_t>(node - 1)];
        const int driven = AddNode(n.x, n.y + 1, n.z, {1, 0, 1, 1, 1, 1});
        Element s;
        s.type = modul::SPRING;
        s.attribute = curve;
        s.materialWord = MaterialWord(mat);
        s.nodes = {node, driven};
        s.value = {1e-4, 0, 0, 0, 0, 0};
        Add(s);
        BoundarySpring(driven, {0, -drive, 0}, k, false, 3, {0, -drive * k, 0});
    }
    Scheme& AddScheme(int code = 0, int category = 0, const std::string& name = "") {
        Scheme s;
        s.code = code;
        s.category = category;
        s.name = name;
        schemes.push_back(s);
        return schemes.back();
    }

    std::string Text() const {
        static const int rows[22][8] = {
            {3, 2, 3, 1, 2, 1, 4, 1},  {3, 2, 6, 6, 2, 1, 2, 2},  {3, 3, 3, 2, 3, 3, 1, 3},
            {4, 4, 3, 2, 3, 4, 1, 2},  {3, 3, 6, 6, 3, 3, 1, 3},  {4, 4, 6, 6, 3, 4, 1, 2},
            {3, 3, 3, 2, 3, 3, 1, 3},  {4, 4, 3, 2, 3, 4, 1, 2},  {0, 0, 0, 0, 0, 0, 0, 0},
            {8, 8, 3, 3, 4, 12, 1, 2}, {4, 4, 3, 2, 3, 0, 3, 0},  {4, 4, 3, 2, 3, 0, 3, 0},
            {4, 4, 6, 6, 3, 0, 3, 0},  {4, 4, 6, 6, 3, 0, 3, 0},  {8, 8, 3, 3, 4, 0, 4, 0},
            {8, 8, 3, 3, 4, 0, 4, 0},  {4, 4, 3, 3, 3, 0, 4, 0},  {2, 2, 3, 1, 2, 0, 4, 0},
            {2, 2, 3, 1, 2, 0, 4, 0},  {3, 2, 6, 6, 2, 0, 15, 0}, {1, 1, 3, 1, 1, 0, 4, 0},
            {4, 4, 3, 2, 3, 0, 1, 0}};
        std::string t = "    1\r\n";
        int count[23] = {};
        bool present[23] = {};
        for (const Element& e : elements) {
            present[e.type] = true;
            if (e.materialWord > 0) ++count[e.type];
        }
        int types = 0;
        for (bool p : present)
            types += p;
        const long long fields[10] = {static_cast<long long>(nodes.size()),
                                      types,
                                      static_cast<long long>(elements.size()),
                                      0,
                                      static_cast<long long>(materials.size()),
                                      static_cast<long long>(schemes.size()),
                                      6,
                                      22,
                                      static_cast<long long>(groupNames.size()),
                                      0};
        for (long long f : fields)
            t += I(f, 5) + " ";
        t += "\r\n";
        for (size_t n = 0; n < nodes.size(); ++n) {
            t += I(static_cast<long long>(n + 1), 5) + " ";
            for (int c : nodes[n].fixed)
                t += I(c, 5) + " ";
            t += F(nodes[n].x, 14, 5) + " " + F(nodes[n].y, 14, 5) + " " + F(nodes[n].z, 14, 5) + " " +
                 F(0, 14, 5) + " \r\n";
        }
        for (const Material& m : materials) {
            t += I(m.kind, 3) + " ";
            for (double c : {m.E, m.v, m.gamma, m.rho, m.alpha, m.G, 0.0, 0.0, 0.0})
                t += E14(c) + " ";
            t += I(0, 14) + "\r\n";
        }
        for (int ty = 1; ty <= 22; ++ty) {
            t += I(count[ty], 5);
            for (int k = 0; k < 8; ++k) {
                t += ' ';
                t += I(rows[ty - 1][k], 5);
            }
            t += "\r\n";
        }
        for (const std::string& g : groupNames)
            t += g + "\r\n";
        for (size_t e = 0; e < elements.size(); ++e) {
            const Element& el = elements[e];
            t += I(static_cast<long long>(e + 1), 5) + " " + I(el.type, 10) + " " + I(el.attribute, 10) +
                 " " + I(el.materialWord, 10) + " " + I(el.block, 10) + " ";
            for (int n : el.nodes)
                t += I(n, 5) + " ";
            for (double v : el.value)
                t += E14(v) + " ";
            t += I(el.release[0], 12) + " " + I(el.release[1], 12) + " " + el.groups + "\r\n";
        }
        for (size_t s = 0; s < schemes.size(); ++s) {
            const Scheme& sc = schemes[s];
            t += I(static_cast<long long>(s + 1), 3) + " " + I(static_cast<long long>(sc.rows.size()), 5) +
                 " " + I(sc.code, 3) + " ";
            if (sc.category >= 0) t += I(sc.category, 3) + " " + sc.name;
            t += "\r\n";
            for (size_t n = 1; n <= nodes.size(); ++n) {
                t += I(static_cast<long long>(n), 5) + " ";
                auto it = sc.loads.find(static_cast<int>(n));
                for (int k = 0; k < 6; ++k)
                    t += F(it == sc.loads.end() ? 0.0 : it->second[static_cast<size_t>(k)], 14, 7) + " ";
                t += "\r\n";
            }
            for (auto& r : sc.rows)
                t += F(r[0], 12, 6) + " " + E14(r[1]) + "\r\n";
        }
        for (int b = 0; b < 3; ++b)
            for (size_t n = 1; n <= nodes.size(); ++n) {
                t += I(static_cast<long long>(n), 5) + " ";
                auto it = initial[b].find(static_cast<int>(n));
                for (int k = 0; k < 6; ++k) {
                    if (it == initial[b].end()) {
                        t += F(0, 14, 5) + " ";
                    } else {
                        char v[64];
                        std::snprintf(v, sizeof v, "%.12E ", it->second[static_cast<size_t>(k)]);
                        t += v;
                    }
                }
                t += "\r\n";
            }
        t += I(static_cast<long long>(nonlinear.size()), 5) + "\r\n";
        for (size_t i = 0; i < nonlinear.size(); ++i) {
            t += I(static_cast<long long>(i + 1), 5) + "  " + I(nonlinear[i].first, 5) + "  ";
            for (size_t k = 0; k < 10; ++k) {
                // As the program writes them: pick-list positions, names and
                // empty cells as integers, typed numbers with an exponent.
                const double c = nonlinear[i].second[k];
                const bool typed = numberCells.count({i, k}) != 0;
                t += (!typed && c <= 0 && c == std::floor(c) && c > -1e9 ? I(static_cast<long long>(c), 14)
                                                                         : E14(c)) +
                     "  ";
            }
            t += "\r\n";
        }
        return t + after;
    }
};

} // namespace testziv
