/*
 * Turns the whole result text into a Results value in one pass of Read, which the tests then query
 * by set, node and element. Read first splits the text into lines and takes the header counts,
 * since these say how many nodes, groups, element blocks and load schemes to expect further down.
 * Markers then locate the sections, and the small per-type tables give the length of an element's
 * record. Displacements must be read before frequencies and element results, because their number
 * of blocks is taken as the number of sets. Malformed rows that are detected throw
 * std::runtime_error.
 */
#pragma once
// Reads the module's text results the way the program's conversion does:
// markers at the start of lines, counts in fixed columns, the rest as free
// numbers. Written from the layout alone, so a test sees what the program
// would see.

#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testwyn {

struct Results {
    std::vector<std::string> lines;
    // Read steers by index 0 (nodes), 4 (element blocks, one type each), 5 (group names) and 8
    // (load schemes).
    long counts[11] = {};
    long intParams[16] = {};
    double realParams[7] = {};
    std::vector<std::array<int, 6>> nodeCodes;
    std::vector<std::array<double, 3>> xyz;
    // Element data is keyed by the number printed in the row, so elements need not be consecutive;
    // a repeated number overwrites the earlier entry.
    std::map<int, int> elementType;
    std::map<int, std::vector<long long>> elementInts;
    std::map<int, std::array<double, 6>> elementReals;
    std::map<int, std::string> elementRest;
    std::vector<std::string> groupNames;
    std::vector<std::vector<std::array<double, 6>>> displacements; // set, node
    std::vector<std::vector<std::array<double, 6>>> velocities, accelerations;
    // The spectrum table: per row the period and its eleven values.
    std::vector<std::array<double, 12>> spectrum;
    std::vector<std::vector<std::array<double, 6>>> loads;
    std::vector<std::pair<int, std::string>> schemeNames;
    // Kept as text, so a test can check the printed form as well as the number.
    std::vector<std::pair<std::string, std::string>> frequencyColumns;
    // set -> element -> points -> values (N.. then the six displacements)
    std::vector<std::map<int, std::vector<std::vector<double>>>> element;

    int NN() const { return static_cast<int>(counts[0]); }
    int NE() const { return static_cast<int>(counts[6]); }
    // A value the results do not hold (a run that failed wrote none) throws
    // std::out_of_range, which fails the test that asked for it.
    double Disp(int set, int node, int k) const {
        // Sets and components k count from 0, nodes from 1. Subtracting 1 is enough to find a node
        // because Read insists on rows numbered 1, 2, 3 and so on.
        return displacements.at(static_cast<size_t>(set))
            .at(static_cast<size_t>(node - 1))
            .at(static_cast<size_t>(k));
    }
    // The element is looked up by its number, while point is its 1-based position in the record,
    // not the point number printed there.
    double Value(int set, int e, int point, int k) const {
        return element.at(static_cast<size_t>(set))
            .at(e)
            .at(static_cast<size_t>(point - 1))
            .at(static_cast<size_t>(k));
    }
};

// Table index is the element type, 0 to 22. Read adds three to this length to get the integers in
// an element's definition row: type 1 has 3 + 3 = 6.
inline int ListLength(int t) {
    static const int l[23] = {0, 3, 3, 3, 4, 3, 4, 3, 4, 0, 8, 4, 4, 4, 4, 8, 8, 4, 2, 2, 3, 1, 4};
    return l[t];
}
// Points per element in the result blocks. It differs from ListLength for types 1, 2 and 20, which
// list three entries but report two points.
inline int Corners(int t) {
    static const int c[23] = {0, 2, 2, 3, 4, 3, 4, 3, 4, 0, 8, 4, 4, 4, 4, 8, 8, 4, 2, 2, 2, 1, 4};
    return c[t];
}
// Only the total is used, to know where a point's record ends. An element of type 1 thus takes 1 +
// 2 * (1 + 7) = 17 numbers: its own, then for both points a number and seven values. An unlisted
// type gives points without values.
inline int ValuesPerPoint(int t) {
    switch (t) {
    case 1:
    case 18:
    case 19:
    case 21:
        return 1 + 6;
    case 2:
    case 20:
        return 6 + 6;
    case 3:
    case 4:
    case 7:
    case 8:
    case 11:
    case 12:
        return 4 + 6 + 4;
    case 5:
    case 6:
    case 14:
        return 6 + 6;
    case 13:
        return 3 + 6;
    case 10:
    case 15:
    case 16:
        return 6 + 6;
    case 17:
        return 2 + 6;
    default:
        return 0;
    }
}

// Columns count from 1 and include both ends: 12 to 21 becomes substr(11, 10). A blank field makes
// std::stol throw.
inline long Column(const std::string& line, int first, int last) {
    if (static_cast<int>(line.size()) < last) throw std::runtime_error("short line: " + line);
    return std::stol(line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1)));
}

inline Results Read(const std::string& text) {
    Results r;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        // A carriage return left in place would count towards line lengths and end up in names.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.lines.push_back(l);
    }
    auto& L = r.lines;
    // The last header value sits on index 44 + 6 = 50, hence at least 51 lines.
    if (L.size() < 51 || L[0].rfind("1", 0) != 0) throw std::runtime_error("bad head");
    for (int k = 0; k < 11; ++k)
        r.counts[k] = Column(L[static_cast<size_t>(17 + k)], 12, 21);
    for (int k = 0; k < 16; ++k)
        r.intParams[k] = Column(L[static_cast<size_t>(28 + k)], 12, 21);
    for (int k = 0; k < 7; ++k)
        r.realParams[k] = std::stod(L[static_cast<size_t>(44 + k)].substr(11));
    // Matches only at the start of a line and gives up at the first "%%%%" line from the starting
    // point on, so a marker beyond that separator counts as absent.
    auto find = [&](size_t from, const std::string& mark) {
        for (size_t i = from; i < L.size(); ++i) {
            if (L[i].rfind("%%%%", 0) == 0) break;
            if (L[i].rfind(mark, 0) == 0) return i;
        }
        return std::string::npos;
    };
    const int nn = r.NN();
    size_t i = find(0, "$5");
    if (i == std::string::npos) throw std::runtime_error("no $5");
    i += 4;
    for (int n = 1; n <= nn; ++n, ++i) {
        std::istringstream s(L[i]);
        int num;
        std::array<int, 6> c{};
        std::array<double, 3> x{};
        s >> num >> c[0] >> c[1] >> c[2] >> c[3] >> c[4] >> c[5] >> x[0] >> x[1] >> x[2];
        if (!s || num != n) throw std::runtime_error("bad node line " + L[i]);
        r.nodeCodes.push_back(c);
        r.xyz.push_back(x);
    }
    if (r.counts[5] > 0) {
        i = find(0, "$6") + 2;
        for (long g = 0; g < r.counts[5]; ++g)
            r.groupNames.push_back(L[i++].substr(0, 20));
    }
    size_t at = 0;
    std::vector<int> typesPresent;
    for (long b = 0; b < r.counts[4]; ++b) {
        at = find(at, "$Gr");
        if (at == std::string::npos) throw std::runtime_error("missing $Gr");
        const int type = static_cast<int>(Column(L[at], 33, 35));
        const long count = Column(L[at], 69, 78);
        typesPresent.push_back(type);
        at += 4;
        // Leaves `at` just past the block's rows, so the next search finds the following block and
        // not this one again.
        for (long k = 0; k < count; ++k, ++at) {
            std::istringstream s(L[at]);
            int e;
            s >> e;
            std::vector<long long> ints(static_cast<size_t>(ListLength(type) + 3));
            for (auto& v : ints)
                s >> v;
            std::array<double, 6> re{};
            for (auto& v : re)
                s >> v;
            // One check after the last number is enough, since a failed extraction keeps the
            // stream failed.
            if (!s) throw std::runtime_error("bad element line " + L[at]);
            std::string rest;
            std::getline(s, rest);
            r.elementType[e] = type;
            r.elementInts[e] = ints;
            r.elementReals[e] = re;
            r.elementRest[e] = rest;
        }
    }
    // Rows start skip + 1 lines below the marker, five for the callers here.
    auto nodeBlock = [&](size_t from, size_t skip) {
        std::vector<std::array<double, 6>> v;
        size_t j = from + skip + 1;
        for (int n = 1; n <= nn; ++n, ++j) {
            std::istringstream s(L[j]);
            int num;
            std::array<double, 6> a{};
            s >> num >> a[0] >> a[1] >> a[2] >> a[3] >> a[4] >> a[5];
            if (!s || num != n) throw std::runtime_error("bad node value line " + L[j]);
            v.push_back(a);
        }
        return v;
    };
    // Resuming one line after each marker found gives one set per block, in file order.
    for (size_t j = 0; (j = find(j, "$1")) != std::string::npos; ++j)
        r.displacements.push_back(nodeBlock(j, 4));
    for (size_t j = 0; (j = find(j, "$2")) != std::string::npos; ++j)
        r.velocities.push_back(nodeBlock(j, 4));
    for (size_t j = 0; (j = find(j, "$3")) != std::string::npos; ++j)
        r.accelerations.push_back(nodeBlock(j, 4));
    // Scans directly, not through `find`, so "%%%%" lines before the table do not hide it; after
    // its heading one ends the rows.
    for (size_t j = 0; j < L.size(); ++j) {
        if (L[j].rfind("Lp OKRES", 0) != 0) continue;
        for (size_t k = j + 4; k < L.size() && L[k].rfind("%%%%", 0) != 0; ++k) {
            std::istringstream s(L[k]);
            int number;
            std::array<double, 12> row{};
            s >> number;
            for (double& v : row)
                s >> v;
            if (!s) throw std::runtime_error("bad spectrum row " + L[k]);
            r.spectrum.push_back(row);
        }
        break;
    }
    size_t f4 = find(0, "$4");
    if (f4 != std::string::npos) {
        size_t j = f4;
        for (long s = 0; s < r.counts[8]; ++s) {
            j = find(j + 1, "$ Sc");
            std::istringstream cat(L[j + 1]);
            int c;
            cat >> c;
            std::string rest;
            std::getline(cat, rest);
            r.schemeNames.push_back({c, rest});
            r.loads.push_back(nodeBlock(j, 4));
        }
    }
    for (size_t j = 0; j < L.size(); ++j) {
        if (L[j].size() >= 13 && L[j].substr(5, 8) == "Czestosc") {
            // One row per displacement set, from two lines below the heading.
            for (size_t k = 0; k < r.displacements.size(); ++k) {
                const std::string& x = L[j + 2 + k];
                r.frequencyColumns.push_back({x.substr(24, 13), x.substr(42, 13)});
            }
            break;
        }
    }
    // Element results: per set, one "$ Gr" block per type present.
    at = 0;
    // `at` carries over between sets, so the blocks are consumed in file order: those of the first
    // set, then those of the second.
    for (size_t set = 0; set < r.displacements.size(); ++set) {
        std::map<int, std::vector<std::vector<double>>> m;
        for (size_t b = 0; b < typesPresent.size(); ++b) {
            at = find(at, "$ Gr");
            if (at == std::string::npos) throw std::runtime_error("missing $ Gr");
            // Columns lie one further right than in the "$Gr" headings, as "$ Gr" has an extra
            // space. The type is read anew, so blocks need not follow the order of the
            // definitions.
            const int type = static_cast<int>(Column(L[at], 34, 36));
            const long count = Column(L[at], 70, 79);
            // Free numbers up to the next marker.
            std::string body;
            size_t j = at + 3;
            // Joining lines with a space lets an element's record wrap over several lines without
            // two numbers running together.
            for (; j < L.size() && L[j].rfind("$", 0) != 0 && L[j].rfind("%%%%", 0) != 0; ++j)
                body += L[j] + " ";
            std::istringstream s(body);
            for (long k = 0; k < count; ++k) {
                int e;
                s >> e;
                std::vector<std::vector<double>> pts(static_cast<size_t>(Corners(type)));
                for (auto& p : pts) {
                    int pn;
                    s >> pn;
                    p.resize(static_cast<size_t>(ValuesPerPoint(type)));
                    for (auto& v : p)
                        s >> v;
                }
                if (!s) throw std::runtime_error("bad element results");
                m[e] = pts;
            }
            at = j;
        }
        r.element.push_back(m);
    }
    return r;
}

} // namespace testwyn
