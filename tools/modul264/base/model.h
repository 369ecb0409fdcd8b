#pragma once
// The model as the solver input gives it: nodes with their fixed freedoms,
// materials, element type counts, groups, elements, load schemes and the
// nonlinear entries. Numbering is the input's own (1-based at the accessors).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace modul {

struct Material {
    int kind = 1; // 1 isotropic, 2 orthotropic, 3 friction, 4 vent
    // Cells 1..9: E, v, unit weight, mass density, alpha, G (-1 for "auto"),
    // then three values the bar elements do not use.
    std::array<double, 9> cell{};
    long long continuation = 0;

    double E() const { return cell[0]; }
    double Poisson() const { return cell[1]; }
    double MassDensity() const { return cell[3]; }
    double Alpha() const { return cell[4]; }
    // G of cell 6, or E / (2 (1 + v)) when the cell reads "auto" (-1).
    double G() const { return cell[5] < 0 ? cell[0] / (2.0 * (1.0 + cell[1])) : cell[5]; }
};

struct ElementRecord {
    int type = 0;
    int32_t attribute = 0;    // the word after the type (nonlinear entries)
    int32_t materialWord = 0; // byte 0 material ordinal, byte 3 order
    int32_t blockWord = 0;
    uint32_t nodeStart = 0; // into Model::elementNodes
    uint32_t nodeCount = 0;
    std::array<double, 6> value{}; // V1..V6: section values, thickness, spring values
    std::array<int32_t, 2> release{};
    uint32_t groups = 0; // index into Model::groupStrings

    int MaterialOrdinal() const { return materialWord & 0xFF; }
    int Order() const {
        const int o = (materialWord >> 24) & 0xFF;
        return o < 1 ? 1 : o;
    }
};

// Scheme codes of the solver input.
enum SchemeCode { SchemeStatic = 0, SchemeMasses = 1, SchemeKinematic = 4, SchemeTemperature = 6 };

struct LoadScheme {
    int number = 0;
    int rows = 0;
    int code = 0;
    int category = 0;
    bool hasCategory = false;
    std::string name;          // as in the input (Windows-1250 bytes)
    std::vector<double> loads; // 6 per node
    std::vector<std::array<double, 2>> timeRows;
};

// A node's initial values for a dynamics run (section 9), kept only where
// they are not all zero: block 0 displacements, 1 velocities, 2
// accelerations.
struct InitialValue {
    int node = 0;
    int block = 0;
    std::array<double, 6> v{};
};

struct NonlinearEntry {
    int kind = 0;
    std::array<double, 10> cell{};
    // Whether the cell was written as a typed number (with a decimal point or
    // an exponent); pick-list positions, names (their negative ordinals) and
    // empty cells (0) are written as integers.
    std::array<bool, 10> number{};
};

// A section's shape (section 11, written only for the sections of bars with
// a physical entry): the section entry's register ordinal, the model's
// length per millimetre (0 when the length unit has none) and the section
// definition text.
struct SectionShape {
    int ordinal = 0;
    double lengthPerMm = 0;
    std::string text;
};

struct Model {
    int nodeCount = 0;
    int elementCount = 0;
    int typesPresent = 0;
    int reserved = 0;
    int materialCount = 0;
    int schemeCount = 0;
    int groupCount = 0;
    int unusedNodes = 0;

    std::vector<double> xyz;      // 3 per node
    std::vector<uint8_t> dofCode; // 6 per node: 1 fixed, 0 free
    std::vector<Material> materials;
    std::array<int, 23> typeCount{}; // elements per type, section 5
    std::vector<std::string> groupNames;
    std::vector<ElementRecord> elements;
    std::vector<int32_t> elementNodes;
    std::vector<std::string> groupStrings; // distinct 256-character strings
    std::vector<LoadScheme> schemes;
    std::vector<InitialValue> initial; // in the order of the file
    std::vector<NonlinearEntry> nonlinear;
    std::vector<SectionShape> shapes; // section 11, empty when the file has none
    // Per element (index e - 1): 1 + the index of its shape, 0 for none;
    // empty when the file has no section 11.
    std::vector<int> elementShape;

    const double* Coord(int node) const { return &xyz[3 * static_cast<size_t>(node - 1)]; }
    bool Fixed(int node, int dof) const { return dofCode[6 * static_cast<size_t>(node - 1) + dof] != 0; }
    const int32_t* Nodes(const ElementRecord& e) const { return &elementNodes[e.nodeStart]; }
    const ElementRecord& Elem(int number) const { return elements[static_cast<size_t>(number - 1)]; }
};

// Reads the solver input file whole; throws ModuleError (codes 2 and 3)
// naming the line and what is wrong. Nothing is computed from a file that
// fails any check.
Model ReadSolverInput(const std::string& path);
Model ParseSolverInput(std::string_view text);

// The one-node input of a spectral analysis, as the analysis dialog writes it
// from an accelerogram: the counts (nine or ten), node 1, the 22 type rows
// (six values or nine), scheme 1 with node 1's load (the multiplier) and the
// accelerogram as its time-function rows; what follows (the initial values)
// is not read. Throws ModuleError (codes 2 and 3) as the reader above.
Model ReadSpectralInput(const std::string& path);
Model ParseSpectralInput(std::string_view text);

} // namespace modul
