/*
 * Stops a model, or a set of results, holding numbers that single precision cannot carry, by
 * throwing a ModuleError with a Polish and an English text. The input checks walk the model in a
 * fixed order: nodes, schemes, initial values, elements with their materials, then nonlinear
 * entries and section shapes. The first value refused ends the walk, so one error is reported at a
 * time. Products such as E times a section value are formed in double and tested too, as two
 * accepted factors can give a refused product. For results, BadValue gathers findings under a
 * mutex and throws later, when asked.
 */
#include "io/value_range.h"

#include "base/messages.h"
#include "base/text_format.h"
#include "elements/element_table.h"
#include "elements/nonlinear_model.h"
#include "sections/section_fibres.h"

#include <algorithm>
#include <map>
#include <utility>

namespace modul {

namespace {

// Zero, or a magnitude single precision holds without losing it to zero.
bool SingleRange(double v) {
    // NaN fails both comparisons and infinity fails the second, so neither passes. The lower bound
    // is the smallest normal float, about 1.18e-38: 1e-40 is refused although a float could still
    // hold it with fewer digits.
    return v == 0 || (std::fabs(v) >= FLT_MIN && std::fabs(v) <= FLT_MAX);
}

// A value out of range in the scientific form of the solver input, where
// it was read; with the decimal comma in a Polish message.
std::string ValueText(double v) {
    return FormatE(v, 12);
}
std::string CommaValueText(double v) {
    return CommaE(v, 12);
}

// Throws unconditionally; the caller has already made the test. pl and en label the same value in
// the two languages, and e is the element number counted from 1.
[[noreturn]] void RefuseElement(int e, const std::string& pl, const std::string& en, double v) {
    throw ModuleError(CodeModelData,
                      "Element nr " + std::to_string(e) + ": " + pl + " =" + CommaValueText(v) +
                          " poza zakresem liczb pojedynczej precyzji",
                      "Element no. " + std::to_string(e) + ": " + en + " =" + ValueText(v) +
                          " is out of the range of single precision");
}

} // namespace

// Groups are numbered from 1 and their names stored from 0, so groupNames must hold at least
// groupCount entries. An empty name is accepted, and is tested first so that name[0] is read only
// where there is a character.
void CheckGroupNames(const Model& m) {
    for (int g = 1; g <= m.groupCount; ++g) {
        const std::string& name = m.groupNames[static_cast<size_t>(g - 1)];
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test. Four percent signs are needed: "%%%" passes, and so does a "$" further
        // along the name.
        if (!name.empty() && (name[0] == '$' || name.rfind("%%%%", 0) == 0))
            throw ModuleError(CodeModelData,
                              "Nazwa grupy " + std::to_string(g) + " zaczyna się od „$” lub „%%%%”: zmień ją",
                              "The name of group " + std::to_string(g) +
                                  " begins with \"$\" or \"%%%%\": rename it");
    }
}

// The order of the blocks matters: coordinates and element values are settled before the nonlinear
// checks at the end compute with them.
void CheckValueRanges(const Model& m) {
    for (int n = 1; n <= m.nodeCount; ++n) {
        // Coordinates have only an upper limit on their magnitude, so a tiny one such as 1e-50
        // passes here. The negated comparison also refuses NaN, which a plain "greater than" test
        // would let through.
        const double* c = m.Coord(n);
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(c[k]) <= CoordinateLimit))
                throw ModuleError(CodeModelData,
                                  "Węzeł nr " + std::to_string(n) + ": współrzędna" + CommaValueText(c[k]) +
                                      " poza zakresem ±1e18",
                                  "Node no. " + std::to_string(n) + ": the coordinate" + ValueText(c[k]) +
                                      " is out of the range ±1e18");
    }
    for (const LoadScheme& s : m.schemes) {
        // Loads lie in one row, six to a node, so the node number comes from the index: i = 13
        // gives 13 / 6 + 1 = 3, the second value of node 3.
        for (size_t i = 0; i < s.loads.size(); ++i)
            if (!SingleRange(s.loads[i]))
                throw ModuleError(CodeModelData,
                                  "Schemat " + std::to_string(s.number) + ", węzeł nr " +
                                      std::to_string(i / 6 + 1) + ": wartość" + CommaValueText(s.loads[i]) +
                                      " poza zakresem liczb pojedynczej precyzji",
                                  "Scheme " + std::to_string(s.number) + ", node no. " +
                                      std::to_string(i / 6 + 1) + ": the value" + ValueText(s.loads[i]) +
                                      " is out of the range of single precision");
        for (const auto& row : s.timeRows)
            for (double v : row)
                if (!SingleRange(v))
                    throw ModuleError(CodeModelData,
                                      "Schemat " + std::to_string(s.number) + ": wartość funkcji czasu" +
                                          CommaValueText(v) + " poza zakresem liczb pojedynczej precyzji",
                                      "Scheme " + std::to_string(s.number) + ": the time function value" +
                                          ValueText(v) + " is out of the range of single precision");
    }
    // Section 9: the initial displacements, velocities and accelerations,
    // which the dynamics start from as they stand.
    static const char* initialPl[3] = {"przemieszczenie początkowe", "prędkość początkowa",
                                       "przyspieszenie początkowe"};
    static const char* initialEn[3] = {"the initial displacement", "the initial velocity",
                                       "the initial acceleration"};
    // block selects the label from the two tables above, so it must be 0, 1 or 2.
    for (const InitialValue& iv : m.initial)
        for (int k = 0; k < 6; ++k)
            if (!SingleRange(iv.v[static_cast<size_t>(k)]))
                throw ModuleError(CodeModelData,
                                  "Węzeł nr " + std::to_string(iv.node) + ": " + initialPl[iv.block] + " " +
                                      DirectionName(k) + " =" + CommaValueText(iv.v[static_cast<size_t>(k)]) +
                                      " poza zakresem liczb pojedynczej precyzji",
                                  "Node no. " + std::to_string(iv.node) + ": " + initialEn[iv.block] + " " +
                                      DirectionName(k) + " =" + ValueText(iv.v[static_cast<size_t>(k)]) +
                                      " is out of the range of single precision");
    static const char* valuePl[6] = {"V1", "V2", "V3", "V4", "V5", "V6"};
    for (int e = 1; e <= m.elementCount; ++e) {
        const ElementRecord& el = m.Elem(e);
        for (int k = 0; k < 6; ++k)
            if (!SingleRange(el.value[k])) RefuseElement(e, valuePl[k], valuePl[k], el.value[k]);
        const int ordinal = el.MaterialOrdinal();
        // Without a usable material ordinal only V1 to V6 are checked. A material is examined
        // through the elements that refer to it: a bad cell is reported under the first such
        // element, and a material no element uses is not looked at here.
        if (!NamesMaterial(el.type) || ordinal < 1 || ordinal > m.materialCount) continue;
        const Material& mat = m.materials[static_cast<size_t>(ordinal - 1)];
        for (int k = 0; k < 9; ++k)
            if (!SingleRange(mat.cell[k]))
                RefuseElement(e, "wartość " + std::to_string(k + 1) + " materiału",
                              "material value " + std::to_string(k + 1), mat.cell[k]);
        // The stiffness products: E with the section values of a bar, E
        // with the thickness of a surface.
        const int products = FamilyOf(el.type) == FamilyBar ? 4 : (el.type == BOD8W ? 0 : 1);
        // A bar tests E with V1 to V4, BOD8W tests no product, other types test E with V1 alone.
        // For example E = 1e30 and V1 = 1e10 each pass, but their product 1e40 is above the float
        // maximum of about 3.4e38.
        for (int k = 0; k < products; ++k)
            if (!SingleRange(mat.E() * el.value[k]))
                RefuseElement(e, std::string("E·") + valuePl[k], std::string("E·") + valuePl[k],
                              mat.E() * el.value[k]);
    }
    CheckNonlinearValueRanges(m);
}

// The largest extent along one axis, not the diagonal: nodes spanning 10 by 3 by 0 give 10. With
// no nodes, or a single one, the result is 0.
double ModelSize(const Model& m) {
    double size = 0;
    for (int k = 0; k < 3 && m.nodeCount > 0; ++k) {
        double lo = m.Coord(1)[k], hi = lo;
        for (int n = 2; n <= m.nodeCount; ++n) {
            lo = std::min(lo, m.Coord(n)[k]);
            hi = std::max(hi, m.Coord(n)[k]);
        }
        size = std::max(size, hi - lo);
    }
    return size;
}

// Relies on finite coordinates and element values, which CheckValueRanges has established by the
// time it calls this. A NaN in V1 would break the ordering of the map used below.
void CheckNonlinearValueRanges(const Model& m) {
    // Section 10: every cell of every entry (a name is written as its
    // negative ordinal, which the range holds).
    for (size_t i = 0; i < m.nonlinear.size(); ++i)
        for (size_t k = 0; k < m.nonlinear[i].cell.size(); ++k) {
            const double v = m.nonlinear[i].cell[k];
            if (!SingleRange(v))
                throw ModuleError(
                    CodeModelData,
                    "Wpis nieliniowy nr " + std::to_string(i + 1) + ", komórka " + std::to_string(k + 1) +
                        ": wartość" + CommaValueText(v) + " poza zakresem liczb pojedynczej precyzji",
                    "Nonlinear entry no. " + std::to_string(i + 1) + ", cell " + std::to_string(k + 1) +
                        ": the value" + ValueText(v) + " is out of the range of single precision");
        }
    // A contact's stiffness times the model's size: the force of a
    // penetration as deep as the model is wide, a stiffness product as E A
    // is for a bar.
    const double size = ModelSize(m);
    for (size_t i = 0; i < m.nonlinear.size(); ++i) {
        // Read for entries of every kind, so each needs at least two cells. A stiffness of 1e37 in
        // a model of size 100 gives 1e39 and is refused; a model of size 0 gives 0 and passes.
        const double force = m.nonlinear[i].cell[1] * size;
        if (m.nonlinear[i].kind == KindContact && !SingleRange(force))
            throw ModuleError(CodeModelData,
                              "Wpis nieliniowy nr " + std::to_string(i + 1) +
                                  ", komórka 2: sztywność kontaktu razy rozmiar modelu" +
                                  CommaValueText(force) + " poza zakresem liczb pojedynczej precyzji",
                              "Nonlinear entry no. " + std::to_string(i + 1) +
                                  ", cell 2: the contact stiffness times the model's size" +
                                  ValueText(force) + " is out of the range of single precision");
    }
    // Section 11: the length unit of each shape, and the area and second
    // moments of each bar's fibres with their products with E, as a bar's
    // own section values are checked.
    for (const SectionShape& s : m.shapes)
        if (!SingleRange(s.lengthPerMm))
            throw ModuleError(CodeModelData,
                              "Przekrój nr " + std::to_string(s.ordinal) + " („" + s.text +
                                  "”): długość na milimetr" + CommaValueText(s.lengthPerMm) +
                                  " poza zakresem liczb pojedynczej precyzji",
                              "Section no. " + std::to_string(s.ordinal) + " (\"" + s.text +
                                  "\"): the length per millimetre" + ValueText(s.lengthPerMm) +
                                  " is out of the range of single precision");
    // Sums already computed, keyed by shape ordinal and V1. The shape fixes the text and the
    // length unit, so these two settle what the fibres are built from, and elements sharing both
    // reuse one result.
    std::map<std::pair<int, double>, std::array<double, 3>> done;
    // elementShape may be shorter than the element list; elements beyond its end are treated as
    // having no shape, like those whose ordinal is outside the shapes.
    for (int e = 1; e <= m.elementCount && static_cast<size_t>(e) <= m.elementShape.size(); ++e) {
        const int shape = m.elementShape[static_cast<size_t>(e - 1)];
        if (shape < 1 || static_cast<size_t>(shape) > m.shapes.size()) continue;
        const ElementRecord& el = m.Elem(e);
        const SectionShape& s = m.shapes[static_cast<size_t>(shape - 1)];
        auto it = done.find({shape, el.value[0]});
        if (it == done.end()) {
            std::array<double, 3> sums{}; // A, Jy, Jz
            // If no fibres come back the sums stay zero, which the range accepts, and the zeros
            // are stored so that the attempt is not repeated.
            if (const auto fibres = FibresOfDefinition(s.text, s.lengthPerMm, el.value[0]))
                for (const Fibre& f : fibres->fibre) {
                    sums[0] += f.area;
                    // Moments are taken about the origin of the fibre coordinates, without a
                    // fibre's own inertia: two fibres of area 2 at z = 3 and z = -3 give Jy = 2·9
                    // + 2·9 = 36.
                    sums[1] += f.area * f.z * f.z;
                    sums[2] += f.area * f.y * f.y;
                }
            it = done.emplace(std::make_pair(shape, el.value[0]), sums).first;
        }
        const int ordinal = el.MaterialOrdinal();
        // With no valid material E is 0, so the products become 0 and pass, leaving only the plain
        // sums to be judged.
        const double E = ordinal >= 1 && ordinal <= m.materialCount
                             ? m.materials[static_cast<size_t>(ordinal - 1)].E()
                             : 0.0;
        static const char* names[3] = {"A", "Jy", "Jz"};
        for (int k = 0; k < 3; ++k)
            for (int product = 0; product < 2; ++product) {
                // The plain sum is tested before its product with E, so when both are out of range
                // the message names the section value itself.
                const double v = (product ? E : 1.0) * it->second[static_cast<size_t>(k)];
                if (SingleRange(v)) continue;
                const std::string what = std::string(product ? "E·" : "") + names[k];
                RefuseElement(e, "przekrój nr " + std::to_string(s.ordinal) + " („" + s.text + "”): " + what,
                              "section no. " + std::to_string(s.ordinal) + " (\"" + s.text + "\"): " + what,
                              v);
            }
    }
}

// Keeps the finding with the lowest place, whatever order threads report in: places 7, 3, 5 leave
// 3, so the message does not depend on scheduling. At an equal place the earlier finding stays.
// The value is not tested here; the caller decides that it is bad.
void BadValue::Note(uint64_t place, double v, const std::string& pl, const std::string& en) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (found_ && place_ <= place) return;
    found_ = true;
    place_ = place;
    value_ = v;
    pl_ = pl;
    en_ = en;
}

// Call it once the noting is finished, since a lower place could still arrive, and before a
// results file is written, as the message says there is none. The finding is not cleared, so a
// second call throws again.
void BadValue::ThrowIfFound() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!found_) return;
    throw ModuleError(CodeInternal,
                      "Wynik poza zakresem liczb pojedynczej precyzji: " + pl_ + " =" +
                          CommaValueText(value_) + "; zbioru wyników nie zapisano",
                      "A result out of the range of single precision: " + en_ + " =" + ValueText(value_) +
                          "; no results file was written");
}

} // namespace modul
