#pragma once
// Writes a model of the module (as read from its solver input) as a CalculiX
// input, runs ccx on it and reads the printed results back, so that the
// module's answers can be compared with an independent program on the same
// model. Used by the module's tests and by the solver benchmark.
//
// Bars: each BEAM-3D becomes one B32R with a middle node of its own (CalculiX
// expands it into a 3D beam of bricks), with a rectangular or a pipe section
// given by the caller; TRUS-3D becomes T3D2; SPRING and translational
// BRZEG-3D become SPRINGA. An end release becomes a node of its own tied to
// the joint by equations on the freedoms that stay joined. Surfaces and
// solids: QU-SHELL/SH-4wP S4, TR-SHELL S3, QU-PSN CPS4, QU-PSO CPE4, TR-PSN
// CPS3, TR-PSO CPE3, BOD-8w C3D8I. Every static load scheme is one step.

#include "base/model.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ccxref {

// The section of a bar for CalculiX: a rectangle with its extent along the
// bar's local y and z, or a pipe of outer radius r and wall t.
struct Section {
    enum Shape { Rect, Pipe } shape = Rect;
    double a = 0, b = 0; // Rect: extent along local y, along local z; Pipe: r, t
};

struct Options {
    std::map<int, Section> sections;            // by element number (BEAM-3D)
    std::map<int, std::array<double, 3>> yAxis; // local y of each beam (global)
    int subdivide = 4;                          // CalculiX beams per bar
    bool quadraticBeams = false;                // B32R also for rectangles (pipes always)
    int frequencies = 0;                        // > 0: a frequency step instead of statics
    bool printStresses = false;                 // solid and surface stresses at the integration points
    std::string nodeSet;                        // empty: all nodes printed
    std::vector<int> printNodes;
    // Direct integration (*DYNAMIC, average acceleration) of the static
    // schemes applied suddenly at the start, instead of statics: the step,
    // the time, and every how many increments the nodes are printed.
    struct Dynamic {
        double step = 0, time = 0;
        int every = 1;
        // The loads' time function (time, factor); empty: applied suddenly.
        std::vector<std::array<double, 2>> rows;
    } dynamic;
    // > 0: the statics in large displacements (NLGEOM) in this many equal
    // increments.
    int nlgeomIncrements = 0;
    // > 0 (and no NLGEOM): the statics in small displacements as a load
    // path, printed at this many equal load levels (time points). CalculiX
    // chooses its increments, none larger than a level, and cuts one back
    // when it does not converge, so a plastic path does not stop at the
    // first hard increment as a fixed (DIRECT) one does.
    int loadLevels = 0;
    // The element BOD-8w becomes: C3D8I (incompatible modes, as the module's
    // 8-node brick) unless given, e.g. "C3D8".
    std::string brick = "C3D8I";
    // *PLASTIC rows (stress, plastic strain) of every material: isotropic
    // hardening of von Mises.
    std::vector<std::array<double, 2>> plastic;
    // The equation solver of the statics ("SPOOLES", "ITERATIVE CHOLESKY");
    // empty: CalculiX's default.
    std::string solver;
};

inline std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.12g", v);
    return b;
}

inline std::string Input(const modul::Model& m, const Options& o) {
    std::ostringstream s;
    s << "*NODE\n";
    for (int n = 1; n <= m.nodeCount; ++n) {
        const double* c = m.Coord(n);
        s << n << "," << Num(c[0]) << "," << Num(c[1]) << "," << Num(c[2]) << "\n";
    }
    int extra = m.nodeCount;
    int extraElement = m.elementCount;
    std::ostringstream elements, props, equations;
    const modul::Material& mat = m.materials.at(0);
    auto materialOf = [&](const modul::ElementRecord& e) {
        return std::string("M").append(std::to_string(e.MaterialOrdinal()));
    };
    auto elementLine = [&](const char* type, const std::string& set, int number,
                           std::initializer_list<int> nodes) {
        elements << "*ELEMENT,TYPE=" << type << ",ELSET=" << set << "\n" << number;
        for (int n : nodes)
            elements << "," << n;
        elements << "\n";
    };
    for (int e = 1; e <= m.elementCount; ++e) {
        const modul::ElementRecord& el = m.Elem(e);
        const int32_t* nd = m.Nodes(el);
        const std::string set = std::string("E").append(std::to_string(e));
        switch (el.type) {
        case 2: {
            int ends[2] = {nd[0], nd[1]};
            const long long w = el.release[0] < 0 ? -static_cast<long long>(el.release[0]) : el.release[0];
            for (int k = 0; k < 2; ++k) {
                const unsigned bits = static_cast<unsigned>((w >> (6 * k)) & 63);
                if (!bits) continue;
                const double* c = m.Coord(ends[k]);
                s << ++extra << "," << Num(c[0]) << "," << Num(c[1]) << "," << Num(c[2]) << "\n";
                for (int d = 0; d < 6; ++d)
                    if (!(bits & (1u << d)))
                        equations << "2\n"
                                  << extra << "," << d + 1 << ",1.," << ends[k] << "," << d + 1 << ",-1.\n";
                ends[k] = extra;
            }
            // Sub-elements along the bar: the expanded beams of CalculiX
            // converge to slender-beam theory only on a fine division.
            const Section sec = o.sections.at(e);
            const bool quadratic = sec.shape == Section::Pipe || o.quadraticBeams;
            const int parts = o.subdivide * (quadratic ? 2 : 1);
            const int steps = parts * (quadratic ? 2 : 1);
            const double* p = m.Coord(nd[0]);
            const double* q = m.Coord(nd[1]);
            std::vector<int> chain = {ends[0]};
            for (int k = 1; k < steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                s << ++extra << "," << Num(p[0] + t * (q[0] - p[0])) << "," << Num(p[1] + t * (q[1] - p[1]))
                  << "," << Num(p[2] + t * (q[2] - p[2])) << "\n";
                chain.push_back(extra);
            }
            chain.push_back(ends[1]);
            elements << "*ELEMENT,TYPE=" << (quadratic ? "B32R" : "B31") << ",ELSET=" << set << "\n";
            for (int k = 0; k < parts; ++k) {
                elements << (k == 0 ? e : ++extraElement);
                for (int j = 0; j <= (quadratic ? 2 : 1); ++j)
                    elements << "," << chain[static_cast<size_t>(k * (quadratic ? 2 : 1) + j)];
                elements << "\n";
            }
            const auto y = o.yAxis.at(e);
            if (sec.shape == Section::Rect)
                props << "*BEAM SECTION,ELSET=" << set << ",MATERIAL=" << materialOf(el) << ",SECTION=RECT\n"
                      << Num(sec.a) << "," << Num(sec.b) << "\n";
            else
                props << "*BEAM SECTION,ELSET=" << set << ",MATERIAL=" << materialOf(el) << ",SECTION=PIPE\n"
                      << Num(sec.a) << "," << Num(sec.b) << "\n";
            props << Num(y[0]) << "," << Num(y[1]) << "," << Num(y[2]) << "\n";
            break;
        }
        case 1:
            elementLine("T3D2", set, e, {nd[0], nd[1]});
            props << "*SOLID SECTION,ELSET=" << set << ",MATERIAL=" << materialOf(el) << "\n"
                  << Num(el.value[0]) << "\n";
            break;
        case 18:
        case 19: {
            elementLine("SPRINGA", set, e, {nd[0], nd[1]});
            double k = el.value[0];
            if (el.type == 18) {
                const double* p = m.Coord(nd[0]);
                const double* q = m.Coord(nd[1]);
                const double L = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                           (p[2] - q[2]) * (p[2] - q[2]));
                const modul::Material& sm = m.materials.at(static_cast<size_t>(el.MaterialOrdinal() - 1));
                k = sm.E() * el.value[0] / L;
            }
            props << "*SPRING,ELSET=" << set << "\n\n" << Num(k) << "\n";
            break;
        }
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 12:
        case 13:
        case 14: {
            const int corners = (el.type == 3 || el.type == 5 || el.type == 7) ? 3 : 4;
            const char* type = nullptr;
            bool shell = false;
            switch (el.type) {
            case 3:
                type = "CPS3";
                break;
            case 7:
                type = "CPE3";
                break;
            case 4:
            case 11:
                type = "CPS4";
                break;
            case 8:
            case 12:
                type = "CPE4";
                break;
            case 5:
                type = "S3";
                shell = true;
                break;
            default:
                type = "S4";
                shell = true;
                break;
            }
            elements << "*ELEMENT,TYPE=" << type << ",ELSET=" << set << "\n" << e;
            for (int k = 0; k < corners; ++k)
                elements << "," << nd[k];
            elements << "\n";
            props << (shell ? "*SHELL SECTION" : "*SOLID SECTION") << ",ELSET=" << set
                  << ",MATERIAL=" << materialOf(el) << "\n"
                  << Num(el.value[0]) << "\n";
            break;
        }
        case 10:
            elements << "*ELEMENT,TYPE=" << o.brick << ",ELSET=" << set << "\n" << e;
            for (int k = 0; k < 8; ++k)
                elements << "," << nd[k];
            elements << "\n";
            props << "*SOLID SECTION,ELSET=" << set << ",MATERIAL=" << materialOf(el) << "\n";
            break;
        default:
            break;
        }
    }
    s << elements.str();
    for (size_t k = 0; k < m.materials.size(); ++k) {
        const modul::Material& mm = m.materials[k];
        s << "*MATERIAL,NAME=M" << k + 1 << "\n*ELASTIC\n" << Num(mm.E()) << "," << Num(mm.Poisson()) << "\n";
        if (!o.plastic.empty()) {
            s << "*PLASTIC\n";
            for (const auto& row : o.plastic)
                s << Num(row[0]) << "," << Num(row[1]) << "\n";
        }
        if (mm.MassDensity() > 0) s << "*DENSITY\n" << Num(mm.MassDensity()) << "\n";
        if (mm.Alpha() > 0) s << "*EXPANSION\n" << Num(mm.Alpha()) << "\n";
    }
    (void)mat;
    s << props.str();
    if (!equations.str().empty()) s << "*EQUATION\n" << equations.str();
    if (o.printNodes.empty()) {
        s << "*NSET,NSET=NPRINT,GENERATE\n1," << m.nodeCount << ",1\n";
    } else {
        s << "*NSET,NSET=NPRINT\n";
        for (int n : o.printNodes)
            s << n << "\n";
    }
    if (o.printStresses) s << "*ELSET,ELSET=EPRINT,GENERATE\n1," << m.elementCount << ",1\n";
    // Rotations exist in CalculiX only at nodes of beams and shells.
    std::vector<char> turns(static_cast<size_t>(m.nodeCount) + 1, 0);
    for (int e = 1; e <= m.elementCount; ++e) {
        const modul::ElementRecord& el = m.Elem(e);
        if (el.type != 2 && el.type != 5 && el.type != 6 && el.type != 13 && el.type != 14) continue;
        for (uint32_t k = 0; k < el.nodeCount; ++k)
            if (m.Nodes(el)[k] > 0) turns[static_cast<size_t>(m.Nodes(el)[k])] = 1;
    }
    s << "*BOUNDARY\n";
    for (int n = 1; n <= m.nodeCount; ++n)
        for (int d = 0; d < (turns[static_cast<size_t>(n)] ? 6 : 3); ++d)
            if (m.Fixed(n, d)) s << n << "," << d + 1 << "," << d + 1 << "\n";
    if (o.frequencies > 0) {
        s << "*STEP\n*FREQUENCY\n" << o.frequencies << "\n*NODE PRINT,NSET=NPRINT\nU\n*END STEP\n";
        return s.str();
    }
    if (o.dynamic.time > 0) {
        // ALPHA=0: Newmark's average acceleration, no numerical damping.
        s << "*AMPLITUDE,NAME=SUDDEN\n";
        if (o.dynamic.rows.empty()) s << "0.,1.," << Num(10 * o.dynamic.time) << ",1.\n";
        for (const auto& r : o.dynamic.rows)
            s << Num(r[0]) << "," << Num(r[1]) << "\n";
        s << "*STEP," << (o.nlgeomIncrements > 0 ? "NLGEOM," : "")
          << "INC=1000000\n*DYNAMIC,ALPHA=0.,DIRECT\n"
          << Num(o.dynamic.step) << "," << Num(o.dynamic.time) << "\n*CLOAD,AMPLITUDE=SUDDEN\n";
        for (const modul::LoadScheme& sc : m.schemes) {
            if (sc.code != modul::SchemeStatic) continue;
            for (int n = 1; n <= m.nodeCount; ++n)
                for (int d = 0; d < 6; ++d) {
                    const double v = sc.loads[6 * static_cast<size_t>(n - 1) + static_cast<size_t>(d)];
                    if (v != 0) s << n << "," << d + 1 << "," << Num(v) << "\n";
                }
        }
        s << "*NODE PRINT,NSET=NPRINT,FREQUENCY=" << o.dynamic.every << "\nU\n*END STEP\n";
        return s.str();
    }
    for (const modul::LoadScheme& sc : m.schemes) {
        const std::string solver = o.solver.empty() ? std::string() : ",SOLVER=" + o.solver;
        std::string print = "*NODE PRINT,NSET=NPRINT";
        if (o.nlgeomIncrements > 0)
            s << "*STEP,NLGEOM,INC=1000\n*STATIC,DIRECT" << solver << "\n"
              << Num(1.0 / o.nlgeomIncrements) << ",1.\n*CLOAD,OP=NEW\n";
        else if (o.loadLevels > 0) {
            const double level = 1.0 / o.loadLevels;
            s << "*TIME POINTS,NAME=LEVELS\n";
            for (int k = 1; k <= o.loadLevels; ++k)
                s << Num(k * level) << "\n";
            s << "*STEP,INC=10000\n*STATIC" << solver << "\n"
              << Num(level) << ",1.," << Num(level * 1e-6) << "," << Num(level) << "\n*CLOAD,OP=NEW\n";
            print += ",TIME POINTS=LEVELS";
        } else
            s << "*STEP\n*STATIC" << solver << "\n*CLOAD,OP=NEW\n";
        for (int n = 1; n <= m.nodeCount; ++n)
            for (int d = 0; d < 6; ++d) {
                const double v = sc.loads[6 * static_cast<size_t>(n - 1) + static_cast<size_t>(d)];
                if (v != 0) s << n << "," << d + 1 << "," << Num(v) << "\n";
            }
        s << print << "\nU\n" << print << "\nRF\n";
        if (o.printStresses) s << "*EL PRINT,ELSET=EPRINT\nS,COORD\n";
        s << "*END STEP\n";
    }
    return s.str();
}

// One integration point: its global coordinates (when printed with COORD)
// and its stresses sxx syy szz sxy syz sxz. A shell's points are those of
// the brick CalculiX expands it into, on two levels through the thickness.
struct Point {
    std::array<double, 3> at{};
    std::array<double, 6> stress{};
};

// What ccx printed: per step the nodal vectors (node -> three values) of
// each printed quantity, and the eigenfrequencies in Hz.
struct Printed {
    std::vector<std::map<int, std::array<double, 3>>> displacements, forces;
    // Per step, per element: the mean over its integration points of
    // sxx syy szz sxy syz sxz.
    std::vector<std::map<int, std::array<double, 6>>> stresses;
    // Per step, per element: every integration point in CalculiX's order.
    std::vector<std::map<int, std::vector<Point>>> points;
    std::vector<double> frequencies;
    bool ok = false;
    bool stopped = false; // the time limit ended the run
    double seconds = 0;
};

inline Printed ReadDat(const std::string& path) {
    Printed p;
    std::ifstream f(path);
    std::string line;
    std::map<int, std::array<double, 3>>* into = nullptr;
    bool eigen = false;
    std::map<int, std::array<double, 6>>* stress = nullptr;
    std::map<int, std::vector<Point>>* points = nullptr;
    bool coordinates = false;
    std::map<int, int> counts;
    while (std::getline(f, line)) {
        if (line.find("displacements (vx,vy,vz)") != std::string::npos) {
            stress = nullptr;
            p.displacements.emplace_back();
            into = &p.displacements.back();
            eigen = false;
            coordinates = false;
            continue;
        }
        if (line.find("forces (fx,fy,fz)") != std::string::npos) {
            stress = nullptr;
            p.forces.emplace_back();
            into = &p.forces.back();
            eigen = false;
            coordinates = false;
            continue;
        }
        if (line.find("E I G E N V A L U E   O U T P U T") != std::string::npos) {
            into = nullptr;
            eigen = true;
            coordinates = false;
            continue;
        }
        if (line.find("stresses (elem, integ.pnt.") != std::string::npos) {
            p.stresses.emplace_back();
            p.points.emplace_back();
            into = nullptr;
            eigen = false;
            stress = &p.stresses.back();
            points = &p.points.back();
            coordinates = false;
            counts.clear();
            continue;
        }
        if (line.find("global coordinates (elem, integ.pnt.") != std::string::npos) {
            // Printed after the stresses of the same step, point by point.
            stress = nullptr;
            coordinates = points != nullptr;
            counts.clear();
            continue;
        }
        if (line.find("P A R T I C I P A T I O N") != std::string::npos) {
            into = nullptr;
            eigen = false;
            stress = nullptr;
            coordinates = false;
            continue;
        }
        std::istringstream in(line);
        if (coordinates) {
            int element, point;
            std::array<double, 3> x{};
            if (in >> element >> point >> x[0] >> x[1] >> x[2]) {
                auto& list = (*points)[element];
                if (point >= 1 && static_cast<size_t>(point) <= list.size())
                    list[static_cast<size_t>(point - 1)].at = x;
            }
            continue;
        }
        if (stress) {
            int element, point;
            double v[6];
            if (in >> element >> point >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) {
                auto& a = (*stress)[element];
                const int c = ++counts[element];
                // CalculiX prints sxy sxz syz; kept as sxy syz sxz.
                const double ordered[6] = {v[0], v[1], v[2], v[3], v[5], v[4]};
                for (int k = 0; k < 6; ++k)
                    a[static_cast<size_t>(k)] += (ordered[k] - a[static_cast<size_t>(k)]) / c;
                auto& list = (*points)[element];
                if (static_cast<int>(list.size()) < point) list.resize(static_cast<size_t>(point));
                if (point >= 1)
                    for (int k = 0; k < 6; ++k)
                        list[static_cast<size_t>(point - 1)].stress[static_cast<size_t>(k)] = ordered[k];
            }
            continue;
        }
        if (eigen) {
            int mode;
            double ev, rad, cyc, imag;
            if (in >> mode >> ev >> rad >> cyc >> imag) p.frequencies.push_back(cyc);
            continue;
        }
        if (!into) continue;
        int node;
        std::array<double, 3> v{};
        if (in >> node >> v[0] >> v[1] >> v[2]) (*into)[node] = v;
    }
    p.ok = !p.displacements.empty() || !p.frequencies.empty();
    return p;
}

// Runs ccx on the input in the folder; false when ccx is missing or fails.
inline bool Available() {
    return std::system("command -v ccx >/dev/null 2>&1") == 0;
}

// threads: OpenMP's and the equation solver's; limitSeconds > 0 stops ccx
// after that long (`stopped` then says so).
inline Printed Run(const std::string& folder, const std::string& input, int threads = 2,
                   int limitSeconds = 0) {
    {
        std::ofstream f(folder + "/ref.inp");
        f << input;
    }
    const std::string limit = limitSeconds > 0 ? "timeout -s KILL " + std::to_string(limitSeconds) + " " : "";
    const std::string cmd = "cd '" + folder + "' && OMP_NUM_THREADS=" + std::to_string(threads) +
                            " CCX_NPROC_EQUATION_SOLVER=" + std::to_string(threads) +
                            " CCX_NPROC_RESULTS=" + std::to_string(threads) + " " + limit +
                            "ccx -i ref >ref.log 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Printed p;
    if (rc == 0) p = ReadDat(folder + "/ref.dat");
    // timeout's status for a killed command is 128 + 9.
    p.stopped = limitSeconds > 0 && rc != 0 && (WEXITSTATUS(rc) == 137 || WEXITSTATUS(rc) == 124);
    p.seconds = secs;
    return p;
}

} // namespace ccxref
