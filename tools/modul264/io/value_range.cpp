#include "io/value_range.h"

#include "elements/element_table.h"
#include "io/messages.h"
#include "io/text_format.h"

namespace modul {

namespace {

// Zero, or a magnitude single precision holds without losing it to zero.
bool SingleRange(double v) {
    return v == 0 || (std::fabs(v) >= FLT_MIN && std::fabs(v) <= FLT_MAX);
}

std::string Number(double v) {
    return FormatE(v, 12);
}

[[noreturn]] void RefuseElement(int e, const std::string& pl, const std::string& en, double v) {
    throw ModuleError(CodeModelData,
                      "Element nr " + std::to_string(e) + ": " + pl + " =" + Number(v) +
                          " poza zakresem liczb pojedynczej precyzji",
                      "Element no. " + std::to_string(e) + ": " + en + " =" + Number(v) +
                          " is out of the range of single precision");
}

bool Bar(int type) {
    return type == TRUS3D || type == BEAM3D || type == SPRING;
}

} // namespace

void CheckGroupNames(const Model& m) {
    for (int g = 1; g <= m.groupCount; ++g) {
        const std::string& name = m.groupNames[static_cast<size_t>(g - 1)];
        if (!name.empty() && (name[0] == '$' || name.rfind("%%%%", 0) == 0))
            throw ModuleError(CodeModelData,
                              "Nazwa grupy " + std::to_string(g) + " zaczyna się od „$” lub „%%%%”: zmień ją",
                              "The name of group " + std::to_string(g) +
                                  " begins with \"$\" or \"%%%%\": rename it");
    }
}

void CheckValueRanges(const Model& m) {
    for (int n = 1; n <= m.nodeCount; ++n) {
        const double* c = m.Coord(n);
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(c[k]) <= CoordinateLimit))
                throw ModuleError(CodeModelData,
                                  "Węzeł nr " + std::to_string(n) + ": współrzędna" + Number(c[k]) +
                                      " poza zakresem ±1e18",
                                  "Node no. " + std::to_string(n) + ": the coordinate" + Number(c[k]) +
                                      " is out of the range ±1e18");
    }
    for (const LoadScheme& s : m.schemes) {
        for (size_t i = 0; i < s.loads.size(); ++i)
            if (!SingleRange(s.loads[i]))
                throw ModuleError(
                    CodeModelData,
                    "Schemat " + std::to_string(s.number) + ", węzeł nr " + std::to_string(i / 6 + 1) +
                        ": wartość" + Number(s.loads[i]) + " poza zakresem liczb pojedynczej precyzji",
                    "Scheme " + std::to_string(s.number) + ", node no. " + std::to_string(i / 6 + 1) +
                        ": the value" + Number(s.loads[i]) + " is out of the range of single precision");
        for (const auto& row : s.timeRows)
            for (double v : row)
                if (!SingleRange(v))
                    throw ModuleError(CodeModelData,
                                      "Schemat " + std::to_string(s.number) + ": wartość funkcji czasu" +
                                          Number(v) + " poza zakresem liczb pojedynczej precyzji",
                                      "Scheme " + std::to_string(s.number) + ": the time function value" +
                                          Number(v) + " is out of the range of single precision");
    }
    static const char* valuePl[6] = {"V1", "V2", "V3", "V4", "V5", "V6"};
    for (int e = 1; e <= m.elementCount; ++e) {
        const Element& el = m.Elem(e);
        for (int k = 0; k < 6; ++k)
            if (!SingleRange(el.value[k])) RefuseElement(e, valuePl[k], valuePl[k], el.value[k]);
        const int ordinal = el.MaterialOrdinal();
        if (el.type == BRZEG3D || el.type == CONTACT || el.type == EMPTY || ordinal < 1 ||
            ordinal > m.materialCount)
            continue;
        const Material& mat = m.materials[static_cast<size_t>(ordinal - 1)];
        for (int k = 0; k < 9; ++k)
            if (!SingleRange(mat.cell[k]))
                RefuseElement(e, "wartość " + std::to_string(k + 1) + " materiału",
                              "material value " + std::to_string(k + 1), mat.cell[k]);
        // The stiffness products: E with the section values of a bar, E
        // with the thickness of a surface.
        const int products = Bar(el.type) ? 4 : (el.type == BOD8W ? 0 : 1);
        for (int k = 0; k < products; ++k)
            if (!SingleRange(mat.E() * el.value[k]))
                RefuseElement(e, std::string("E·") + valuePl[k], std::string("E·") + valuePl[k],
                              mat.E() * el.value[k]);
    }
}

void BadValue::Note(uint64_t place, double v, const std::string& pl, const std::string& en) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (found_ && place_ <= place) return;
    found_ = true;
    place_ = place;
    value_ = v;
    pl_ = pl;
    en_ = en;
}

void BadValue::ThrowIfFound() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!found_) return;
    throw ModuleError(CodeInternal,
                      "Wynik poza zakresem liczb pojedynczej precyzji: " + pl_ + " =" + Number(value_) +
                          "; zbioru wyników nie zapisano",
                      "A result out of the range of single precision: " + en_ + " =" + Number(value_) +
                          "; no results file was written");
}

} // namespace modul
