#pragma once
// Writes small text results files in the layout the computation module
// prints: header lines with counts in fixed columns, nodes, groups, element
// definitions, loads with scheme names, then per set the displacements and
// one element block per type. Values are chosen by the test.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/element_types.h"

namespace kelta::test {

struct WynElement {
    int Number = 0;
    int Type = 2;
    int Attribute = 0;
    int MaterialWord = 1;
    int BlockWord = 0;
    std::vector<int> Nodes;     // the type's list length
    double Thickness = 0.1;     // first of the six values
    std::vector<int> Groups{0}; // groups marked with "#"
};

struct WynScheme {
    int Category = 1;
    std::string Name = "Stale";
    std::function<double(int node, int dof)> Load = [](int, int) { return 0.0; };
};

class WynBuilder {
  public:
    int Format = 1;
    int RunKind = 0;  // integer 1
    int RunSteps = 0; // integer 2
    int Language = 0; // integer 16
    std::vector<std::array<double, 3>> Nodes;
    std::vector<std::array<int, 6>> Codes; // defaults to all free
    std::vector<std::string> GroupNames;
    std::vector<WynElement> Elements;
    std::vector<WynScheme> Schemes;
    int Sets = 1;
    int VelocitySets = 0; // "$2" sets, values NodeValue + 500000
    std::vector<double> Frequencies; // eigenproblem: one per set
    bool WriteEnd = true;
    // Node value of set k (0-based), node n, dof d (0..5).
    std::function<double(int, int, int)> NodeValue = [](int k, int n, int d) { return k * 1000 + n * 10 + d; };
    // Value v (0-based) of the point entry p (1-based) of element e in set k.
    std::function<double(int, int, int, int)> PointValue = [](int k, int e, int p, int v) {
        return k * 10000 + e * 100 + p * 10 + v;
    };
    // Number of values after the point number per type (as printed).
    static int Values(int type) {
        switch (type) {
        case 1: case 18: case 19: case 21: return 7;
        case 2: case 20: return 12;
        case 3: case 4: case 7: case 8: case 11: case 12: return 14;
        case 5: case 6: case 14: return 12;
        case 13: return 9;
        case 10: case 15: case 16: return 12;
        case 17: return 8;
        case 22: return 10;
        default: return 0;
        }
    }

    QByteArray Text() const {
        std::string s;
        auto line = [&](const std::string& l) { s += l + "\r\n"; };
        auto pad = [](std::string l, size_t col) {
            if (l.size() < col) l.resize(col, ' ');
            return l;
        };
        auto num = [](long long v, int w) {
            char b[32];
            std::snprintf(b, sizeof b, "%*lld", w, v);
            return std::string(b);
        };
        auto real = [](double v) {
            char b[40];
            std::snprintf(b, sizeof b, " %15.7E", v);
            return std::string(b);
        };
        std::vector<int> types;
        for (int t = 1; t <= 22; ++t)
            for (const auto& e : Elements)
                if (e.Type == t) {
                    types.push_back(t);
                    break;
                }
        line(std::to_string(Format) + "    KELTA test results");
        for (int l = 2; l <= 17; ++l) line("");
        const long long counts[11] = {(long long)Nodes.size(), 0, Sets, 0, (long long)types.size(),
                                      (long long)GroupNames.size(), (long long)Elements.size(), 1,
                                      (long long)Schemes.size(), 6, 22};
        for (long long c : counts) line(pad("COUNT", 11) + num(c, 10));
        for (int k = 1; k <= 16; ++k) {
            long long v = k == 1 ? RunKind : k == 2 ? RunSteps : k == 16 ? Language : 0;
            line(pad("i" + std::to_string(k), 11) + num(v, 10));
        }
        for (int k = 1; k <= 7; ++k) {
            char b[40];
            std::snprintf(b, sizeof b, "%11.3E", 0.5 * k);
            line(pad("r" + std::to_string(k), 11) + b);
        }
        line("$5 WEZLY / NODES");
        line("     Nr  X Y Z");
        line("");
        line("");
        for (size_t n = 0; n < Nodes.size(); ++n) {
            std::string l = num((long long)(n + 1), 8);
            for (int d = 0; d < 6; ++d) l += " " + std::to_string(Codes.empty() ? 1 : Codes[n][size_t(d)]);
            for (double c : Nodes[n]) l += real(c);
            line(l);
        }
        if (!GroupNames.empty()) {
            line("$6 GRUPY / GROUPS");
            line("");
            for (const auto& g : GroupNames) line(g);
        }
        for (int t : types) {
            int count = 0;
            for (const auto& e : Elements) count += e.Type == t;
            line(pad(pad("$Gr ELEMENTY", 32) + num(t, 3), 68) + num(count, 10));
            line("     Nr  ...");
            line("");
            line("");
            for (const auto& e : Elements) {
                if (e.Type != t) continue;
                std::string l = num(e.Number, 8) + " " + num(e.Attribute, 11) + " " + num(e.MaterialWord, 11) +
                                " " + num(e.BlockWord, 11);
                for (int n : e.Nodes) l += " " + num(n, 7);
                l += real(e.Thickness);
                for (int v = 1; v < 6; ++v) l += real(0);
                std::string g(256, '-');
                for (int gr : e.Groups) g[size_t(gr)] = '#';
                l += " " + g;
                line(l);
            }
        }
        if (!Schemes.empty() || RunKind != 1) {
            line("$4 OBCIAZENIA / LOADS");
            for (size_t k = 0; k < Schemes.size(); ++k) {
                line("$ Sc SCHEMAT / SCHEME" + num((long long)(k + 1), 8));
                line(std::to_string(Schemes[k].Category) + " " + Schemes[k].Name);
                line("     Nr   Px ...");
                line("");
                line("");
                for (size_t n = 0; n < Nodes.size(); ++n) {
                    std::string l = num((long long)(n + 1), 8);
                    for (int d = 0; d < 6; ++d) l += real(Schemes[k].Load(int(n + 1), d));
                    line(l);
                }
            }
        }
        if (!Frequencies.empty()) {
            line("     Czestosc wlasna / Eigenfrequency");
            line("   Postac / Mode");
            for (size_t k = 0; k < Frequencies.size(); ++k) {
                char b[120];
                std::snprintf(b, sizeof b, "%8d%16s%13.6E%5s%13.6E", int(k + 1), "", Frequencies[k], "",
                              1.0 / Frequencies[k]);
                line(b);
            }
        }
        for (int k = 0; k < VelocitySets; ++k) {
            line("$2 PREDKOSCI / VELOCITIES" + num(k + 1, 8));
            for (int l = 0; l < 4; ++l) line("");
            for (size_t n = 0; n < Nodes.size(); ++n) {
                std::string l = num((long long)(n + 1), 8);
                for (int d = 0; d < 6; ++d) l += real(500000 + NodeValue(k, int(n + 1), d));
                line(l);
            }
        }
        for (int k = 0; k < Sets; ++k) {
            line("$1 PRZEMIESZCZENIA / DISPLACEMENTS   ZESTAW / SET" + num(k + 1, 8));
            line("     Nr   Ux ...");
            line("");
            line("");
            line("");
            for (size_t n = 0; n < Nodes.size(); ++n) {
                std::string l = num((long long)(n + 1), 8);
                for (int d = 0; d < 6; ++d) l += real(NodeValue(k, int(n + 1), d));
                line(l);
            }
            for (int t : types) {
                int count = 0;
                for (const auto& e : Elements) count += e.Type == t;
                line(pad(pad("$ Gr WYNIKI / RESULTS", 33) + num(t, 3), 69) + num(count, 10));
                line("");
                line("");
                const int points = t == 22 ? 36 : ElementType(t).Corners;
                for (const auto& e : Elements) {
                    if (e.Type != t) continue;
                    line(num(e.Number, 8));
                    for (int p = 1; p <= points; ++p) {
                        std::string l = num(t == 22 ? (p - 1) % 4 + 1 : p, 4);
                        for (int v = 0; v < Values(t); ++v) l += real(PointValue(k, e.Number, p, v));
                        line(l);
                    }
                }
            }
        }
        if (WriteEnd) line("%%%%");
        return QByteArray::fromStdString(s);
    }
};

// Two BEAM-3D bars and a BRZEG-3D spring on three nodes, one load scheme and
// two result sets: the small file most tests start from.
inline WynBuilder SmallFrame() {
    WynBuilder b;
    b.Nodes = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {0, 0, 0}};
    b.Codes = {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
    b.GroupNames = {"Slupy", "Rygle"};
    b.Elements = {{1, 2, 0, 0x01000201, 1 << 8, {1, 2, 3}, 0.1, {0, 1}},
                  {2, 2, 0, 0x01000201, 2 << 8, {2, 3, 1}, 0.1, {0, 2}},
                  {3, 19, 0, 0x00000300, 0, {4, 1}, 0.0, {0}}};
    b.Schemes = {{1, "Ciezar wlasny", [](int n, int d) { return n * 1.0 + d * 0.1; }},
                 {2, "Wiatr  z lewej", [](int n, int d) { return -n * 1.0 - d * 0.1; }}};
    b.Sets = 2;
    return b;
}

// The small frame's eigenproblem: three modes of 2, 5 and 107.56 Hz, whose
// names ("n = 1.075600E+02 Hz   T = 9.297137E-03 s") are the longest a set
// has.
inline WynBuilder SmallFrameModes() {
    WynBuilder b = SmallFrame();
    b.RunKind = 1;
    b.Frequencies = {2.0, 5.0, 107.56};
    b.Sets = 3;
    return b;
}

// A chain of bars along X over the given number of nodes, one load scheme
// and sets result sets: some megabytes of text for a few thousand nodes.
inline WynBuilder BarChain(int nodes, int sets) {
    WynBuilder b;
    for (int i = 0; i < nodes; ++i)
        b.Nodes.push_back({double(i), 0, 0});
    for (int e = 1; e < nodes; ++e)
        b.Elements.push_back({e, 2, 0, 0x01000201, e << 8, {e, e + 1, 1}, 0.1, {0}});
    b.Schemes = {{1, "Ciezar wlasny"}};
    b.Sets = sets;
    return b;
}

} // namespace kelta::test
